// The arithmetic of the world's effect overlays: where the parallax dust sits as the ship flies,
// how long its streaks grow with speed, and how the EMP rings and pulse waves grow and fade.
#include <gtest/gtest.h>

#include "render/world/effect_rings.h"
#include "render/world/space_dust.h"

namespace halcyra {
namespace {

constexpr float kWidth = 1280;
constexpr float kHeight = 720;

TEST(SpaceDust, DriftsAgainstTheTravelAndWrapsOverTheMargin) {
    const struct {
        const char* about;
        double u, v, depth, travelX, travelY, s;
        float x, y;
    } cases[] = {
        {"still, at the field's corner", 0, 0, 1, 0, 0, 1, -56, -56},
        {"still, mid field", 0.5, 0.25, 1, 0, 0, 1, 640 + 56 - 56, 208 - 56},
        {"flown right: drifts left", 0.5, 0.5, 1, 100, 0, 1, 696 - 100 - 56, 416 - 56},
        {"deeper drifts faster", 0.5, 0.5, 0.5, 100, 0, 1, 696 - 50 - 56, 416 - 56},
        {"zoomed in drifts faster", 0.5, 0.5, 1, 100, 0, 2, 696 - 200 - 56, 416 - 56},
        {"past the left edge wraps to the right", 0, 0.5, 1, 10, 0, 1, 1392 - 10 - 56, 416 - 56},
        {"flown up: wraps to the bottom", 0.5, 0, 1, 0, -10, 1, 696 - 56, 10 - 56},
        {"a whole field flown comes back", 0.5, 0.5, 1, 1392, 832, 1, 696 - 56, 416 - 56},
        // Single precision loses whole pixels this far out; the drift must not.
        {"far out", 0.5, 0.5, 1, 1392.0 * 1e6 + 0.5, 0, 1, 696 - 0.5f - 56, 416 - 56},
    };
    for (const auto& c : cases) {
        const Vec2 p =
            dustScreenPoint(c.u, c.v, c.depth, c.travelX, c.travelY, c.s, kWidth, kHeight);
        EXPECT_NEAR(p.x, c.x, 1e-3) << c.about;
        EXPECT_NEAR(p.y, c.y, 1e-3) << c.about;
        EXPECT_GE(p.x, -56) << c.about;
        EXPECT_LT(p.x, kWidth + 56) << c.about;
    }
}

TEST(SpaceDust, StreaksGrowWithSpeedFromSeventyUpToTheirLimit) {
    const struct {
        float speed, depth, length;
    } cases[] = {
        {0, 1, 0},
        {70, 1, 0},
        {-500, 1, 0},
        {170, 1, 3.2f},
        {170, 0.5f, 1.6f},
        {170, 0.1f, 0.896f},  // depth is held to 0.28 at least
        {170, 2.0f, 3.776f},  // and 1.18 at most
        {1000, 1.18f, 35.1168f},
        {5000, 1, 36},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(dustStreakLength(c.speed, c.depth), c.length, 1e-4)
            << c.speed << " at depth " << c.depth;
    EXPECT_NEAR(kFleckStreakShare * dustStreakLength(1e6f, 1), 25.92f, 1e-4) << "flecks";
}

TEST(EffectRings, EmpRingsGrowOverHalfASecondAndDim) {
    const struct {
        float age, growth, fade;
    } cases[] = {{0, 0, 1}, {0.25f, 0.5f, 0.825f}, {0.5f, 1, 0.65f}, {0.8f, 1, 0.65f}, {-1, 0, 1}};
    for (const auto& c : cases) {
        const EmpRingShape shape = empRingShape(c.age);
        EXPECT_FLOAT_EQ(shape.growth, c.growth) << c.age;
        EXPECT_FLOAT_EQ(shape.fade, c.fade) << c.age;
    }
}

TEST(EffectRings, PulseWavesReachTwelveThousandAndFadeInAndOut) {
    const struct {
        float age, outer, inner, fade;
    } cases[] = {
        {0, 0, 0, 0},                // invisible as it starts
        {0.04f, 240, 0, 0.5f},       // fading in
        {0.2f, 1200, 0, 1},          // the band still reaches the centre
        {1, 6000, 4650, 1},          // full strength
        {1.9f, 11400, 10050, 0.3f},  // fading out
        {2, 12000, 10650, 0},        // spent
    };
    for (const auto& c : cases) {
        const PulseWaveShape shape = pulseWaveShape(c.age);
        EXPECT_NEAR(shape.outerRadius, c.outer, 1e-2) << c.age;
        EXPECT_NEAR(shape.innerRadius, c.inner, 1e-2) << c.age;
        EXPECT_NEAR(shape.fade, c.fade, 1e-4) << c.age;
    }
}

}  // namespace
}  // namespace halcyra
