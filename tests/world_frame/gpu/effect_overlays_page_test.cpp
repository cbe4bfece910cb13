// The world's effect overlays drawn at 1280 x 720 on black and saved as effect_overlays_page.png:
// the space dust with the ship still and at speed, two harmonic fields (one around a surface
// system's NEXUS, with its distance rings), EMP rings at four ages, left to right, and two pulse
// waves, a young one on the left and an older one on the right.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "client/game_client.h"
#include "net/messages/zone_layout.h"
#include "platform/gpu/gpu_device.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "render/world/effect_rings.h"
#include "render/world/space_dust.h"
#include "render/world/zone_feature_rings.h"
#include "shell/world_reset.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/overlay_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

bool isDust(const testing::Pixel& p) {
    return p[2] > 12 && p[2] >= p[0];
}
bool isFieldGreen(const testing::Pixel& p) {
    return p[1] > 60 && p[1] > p[0] + 30 && p[1] > p[2] + 10;
}
bool isGrey(const testing::Pixel& p) {
    return p[0] > 20 && std::abs(p[0] - p[1]) < 12 && std::abs(p[1] - p[2]) < 12;
}
bool isViolet(const testing::Pixel& p) {
    return p[2] > 120 && p[0] > p[1] + 30;
}
bool isCyan(const testing::Pixel& p) {
    return p[2] > 120 && p[1] > p[0] + 30;
}

class EffectOverlaysPage : public testing::OverlayClientTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        OverlayClientTest::SetUp();
        if (HasFatalFailure()) return;
        client_.rng.seed(7u);
        resetWorld(&client_);
        client_.geometryBatch.reserve(kGeometryBatchCapacity);
        client_.outOfWorld = 0;
        client_.entities[0] = ZoneEntity{};
        client_.entities[0].alive = 1;
        client_.clientClock = 3.0f;
    }

    template <typename Draw>
    void capture(Draw drawPass, std::vector<uint8_t>& page) {
        clear(0.0f, 0.0f, 0.0f);
        flushBatchAndRestore2DStates(&client_);
        drawPass();
        flushAllLayers(&client_);
        appendFrame(page);
    }
    float s() const { return pixelsPerWorldUnit(&client_); }
    Vec2 screen(float x, float y) const { return worldToScreen(&client_, {x, y}); }
};

TEST_F(EffectOverlaysPage, DrawsEachOverlayAndSavesThem) {
    std::vector<uint8_t> page;
    const auto dust = [&] { drawSpaceDust(&client_); };
    capture(dust, page);
    client_.entities[0].vx = 900;
    client_.entities[0].vy = 300;
    client_.travelledX = 12345.5;
    client_.travelledY = -777.25;
    capture(dust, page);
    client_.entities[0].vx = client_.entities[0].vy = 0;

    ZoneLayout layout;
    layout.zoneClass = 2;
    ZoneSite nexus;
    nexus.kind = 1;
    layout.sites.push_back(nexus);
    ZoneArea field;
    field.radiusX = 1200;
    field.radiusY = 900;
    layout.areas.push_back(field);
    field.x = 2200;
    field.y = -900;
    field.radiusX = field.radiusY = 500;
    layout.areas.push_back(field);
    capture([&] { drawZoneFeatureRings(&client_, &layout); }, page);

    const float ages[] = {0.05f, 0.15f, 0.25f, 0.45f};
    for (int i = 0; i < 4; ++i)
        client_.empPulseRings.push_back({-1800.0f + 1200.0f * i, 0.0f, ages[i], 600.0f});
    capture([&] { drawEmpPulses(&client_); }, page);

    client_.pulseWaves.push_back({-1400, 0, 0.3f});
    client_.pulseWaves.push_back({1400, 300, 0.7f});
    capture([&] { drawPulseWaves(&client_); }, page);
    ASSERT_TRUE(savePage(EFFECT_OVERLAYS_PAGE, page));

    const UiRect whole = kFrameRect;
    const size_t still = countIn(page, 0, whole, isDust);
    EXPECT_GT(still, 400u) << "a still ship still shows its dust";
    EXPECT_GT(countIn(page, 1, whole, isDust), still + still / 2) << "streaks at speed";

    // The field around the NEXUS: its rim to the right of the centre, its fill faint inside,
    // and the 2500-unit distance ring beyond the rim.
    const Vec2 c = screen(0, 0);
    const float rim = 900 * s();
    EXPECT_GT(countIn(page, 2, UiRect{c.x + rim - 3, c.y - 20, 6, 40}, isFieldGreen), 10u);
    const float ring = 2500 * s();
    EXPECT_GT(countIn(page, 2, UiRect{c.x + ring - 3, c.y - 40, 6, 30}, isGrey), 10u)
        << "the NEXUS's distance ring";
    const Vec2 far = screen(2200, -900);
    EXPECT_GT(countIn(page, 2, UiRect{far.x - 500 * s() - 3, far.y - 20, 6, 40}, isFieldGreen), 10u)
        << "the other field's rim";
    EXPECT_EQ(countIn(page, 2, UiRect{far.x - 1000 * s() - 3, far.y - 20, 6, 40}, isGrey), 0u)
        << "no distance rings away from the NEXUS";

    // EMP rings at their radius for their age: violet there, dark well inside the front.
    for (int i = 0; i < 4; ++i) {
        const Vec2 e = screen(-1800.0f + 1200.0f * i, 0);
        const float q = empRingShape(ages[i]).growth * 600 * s();
        EXPECT_GT(countIn(page, 3, UiRect{e.x - 6, e.y - q - 4, 12, 8}, isViolet), 10u) << i;
        EXPECT_EQ(countIn(page, 3, UiRect{e.x - 4, e.y - 0.4f * q, 8, 4}, isViolet), 0u) << i;
    }

    // The young wave's arms reach out to its front, not beyond.
    const Vec2 w = screen(-1400, 0);
    const float front = pulseWaveShape(0.3f).outerRadius * s();
    EXPECT_GT(countIn(page, 4, UiRect{w.x + 0.6f * front, w.y - 20, 0.3f * front, 40}, isCyan),
              20u);
    EXPECT_EQ(countIn(page, 4, UiRect{w.x + front + 30, w.y - 10, 20, 20}, isCyan), 0u);
}

// A pulse wave strokes only the arms, and the runs of them, that can reach the client area; a
// wave wholly off it, wholly around it or not yet faded in strokes nothing.
TEST_F(EffectOverlaysPage, PulseWavesStrokeOnlyWhatCanReachTheClientArea) {
    const float s = this->s();
    const float halfW = 0.5f * kWidth / s, halfH = 0.5f * kHeight / s;
    struct Case {
        const char* name;
        float x, y, age;
        bool all;      // every arm whole
        bool trimmed;  // some arm cut to the part that reaches the client area
        bool none;
    } cases[] = {
        {"small, in the middle", 0, 0, 0.1f, true, false, false},
        {"crossing the left edge", -halfW, 0, 0.6f, false, true, false},
        {"off to the right", halfW + 0.6f * 12000 + 200, 0, 0.6f, false, false, true},
        {"below, beyond its front", 0, halfH + 6000, 0.45f, false, false, true},
        {"its band around the whole view", 0, 0, 1.9f, false, false, true},
        {"not yet faded in", 0, 0, 0.0f, false, false, true},
    };
    for (const Case& c : cases) {
        client_.pulseWaves.assign(1, PulseWave{c.x, c.y, c.age});
        drawPulseWaves(&client_);
        const std::vector<ShapeItem>& shapes = client_.textOverlay.queuedShapes();
        size_t whole = 0, cut = 0;
        for (const ShapeItem& item : shapes) {
            ASSERT_TRUE(item.openPath) << c.name;
            ASSERT_GE(item.points.size(), 2u) << c.name;
            (item.points.size() == 81 ? whole : cut) += 1;
        }
        EXPECT_EQ(shapes.empty(), c.none) << c.name;
        if (c.all) {
            EXPECT_EQ(whole, 12u * 3u) << c.name;
        }
        EXPECT_EQ(cut > 0, c.trimmed) << c.name;
        client_.textOverlay.clear();
    }
}

TEST_F(EffectOverlaysPage, DustAtSpeedAllocatesNothing) {
    client_.entities[0].vx = 700;
    drawSpaceDust(&client_);
    flushAllLayers(&client_);
    const int64_t before = testing::heapAllocations();
    for (int frame = 0; frame < 3; ++frame) {
        client_.clientClock += 1.0f / 60.0f;
        drawSpaceDust(&client_);
        flushAllLayers(&client_);
    }
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

TEST_F(EffectOverlaysPage, TheLiveViewShowsNoDust) {
    client_.liveViewActive = 1;
    drawSpaceDust(&client_);
    EXPECT_TRUE(client_.geometryBatch.empty());
}

}  // namespace
}  // namespace halcyra
