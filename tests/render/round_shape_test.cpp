#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "render/pictures/geometry_batch.h"
#include "tests/support/gpu_fixture.h"

namespace halcyra {
namespace {

// Draws a shape and the triangles it must reproduce in turn over the same backdrop, with alpha
// blending, and counts the pixels the reference drew (its blue moved off the backdrop's), those
// only one of the two drew, and those whose colours differ by more than two steps.
class ShapeTest : public testing::GpuClientTest<256, 256> {
protected:
    struct Comparison {
        int drawn = 0;
        int uncovered = 0;
        int differing = 0;
        int largest = 0;  // the largest difference of a colour channel, in steps
    };
    using Drawing = std::function<void(const TriangleTarget&)>;

    Comparison compare(const Drawing& shape, const Drawing& reference) {
        Comparison result;
        std::vector<uint8_t> pixels[2];
        platform::setBlendMode(client_.device, platform::BlendMode::Alpha);
        for (int pass = 0; pass < 2; ++pass) {
            clear(0.1f, 0.2f, 0.8f);
            (pass == 0 ? shape : reference)(clientTriangles(&client_));
            flushGeometryBatch(&client_);
            pixels[pass].resize(kWidth * kHeight * 4);
            EXPECT_TRUE(platform::readTargetPixels(client_.device, 0, 0, kWidth, kHeight,
                                                   pixels[pass].data()));
        }
        platform::setBlendMode(client_.device, platform::BlendMode::Opaque);
        const std::vector<uint8_t>& covered = pixels[0];
        const std::vector<uint8_t>& drawn = pixels[1];
        for (size_t i = 0; i < covered.size(); i += 4) {
            const bool inReference = drawn[i + 2] != 204;
            if (inReference) ++result.drawn;
            if (inReference != (covered[i + 2] != 204)) ++result.uncovered;
            for (int k = 0; k < 3; ++k)
                result.largest = std::max(result.largest, std::abs(covered[i + k] - drawn[i + k]));
            for (int k = 0; k < 3; ++k) {
                if (std::abs(covered[i + k] - drawn[i + k]) > 2) {
                    ++result.differing;
                    break;
                }
            }
        }
        return result;
    }
};

// An ellipse ring as its chords' own rectangles, two plain triangles each.
void drawEllipseQuads(const TriangleTarget& target, Vec2 centre, float radius, float verticalScale,
                      float angle, float thickness, const Color& colour, int segments) {
    const float cr = std::cos(angle), sr = std::sin(angle);
    const auto at = [&](int k) {
        const float t = static_cast<float>(k) * 2.0f * 3.1415927f / static_cast<float>(segments);
        const float x = radius * std::cos(t), y = radius * verticalScale * std::sin(t);
        return Vec2{centre.x + x * cr - y * sr, centre.y + x * sr + y * cr};
    };
    for (int i = 0; i < segments; ++i) {
        const Vec2 a = at(i), b = at(i + 1);
        const Vec2 n = normalize2({-(b.y - a.y), b.x - a.x});
        const Vec2 o{n.x * thickness / 2.0f, n.y * thickness / 2.0f};
        drawTriangle(target, {a.x + o.x, a.y + o.y}, {b.x - o.x, b.y - o.y}, {b.x + o.x, b.y + o.y},
                     colour);
        drawTriangle(target, {a.x + o.x, a.y + o.y}, {a.x - o.x, a.y - o.y}, {b.x - o.x, b.y - o.y},
                     colour);
    }
}

// A ring as its segments' own rectangles, two plain triangles each: what the covered ring and the
// segments drawn as thick lines must reproduce.
void drawRingQuads(const TriangleTarget& target, Vec2 centre, float radius, float thickness,
                   const Color& colour, int segments) {
    drawEllipseQuads(target, centre, radius, 1.0f, 0.0f, thickness, colour, segments);
}

// Discs and rings are drawn from a few covering triangles whose pixel shader keeps the polygon's
// pixels; each must land on exactly the pixels, in exactly the colours, of the polygon's own
// triangles, over a backdrop that shows how often a pixel was blended.
TEST_F(ShapeTest, CoveredShapesMatchTheirPolygonTriangles) {
    struct Case {
        const char* name;
        bool ring;
        Vec2 centre;
        float radius, thickness;
        int segments;
        float alpha;
    } cases[] = {
        {"small disc", false, {40.3f, 60.7f}, 5.5f, 0, 10, 1.0f},
        {"triangle disc", false, {128, 128}, 30, 0, 3, 1.0f},
        {"square-covered disc", false, {128.5f, 127.2f}, 60, 0, 24, 0.6f},
        {"pixel disc", false, {20.5f, 20.5f}, 1.1f, 0, 6, 1.0f},
        {"thin ring", true, {100.2f, 90.9f}, 40, 2, 30, 0.5f},
        {"ring with notches", true, {128, 128}, 50, 9, 8, 0.45f},
        {"tiny ring", true, {33.6f, 200.1f}, 3, 2.4f, 52, 0.7f},
        {"ring thicker than its radius", true, {128.3f, 128.8f}, 6, 14, 12, 0.4f},
        {"ring over its centre", true, {150, 100}, 10, 25, 6, 0.5f},
        {"explosion ring", true, {128.4f, 140.6f}, 20, 26, 72, 0.38f},
        {"negative thickness", true, {90, 160}, 20, -3, 16, 0.8f},
        {"large ring keeps its segments", true, {128, 128}, 120, 4, 40, 0.5f},
        {"large disc keeps its triangles", false, {128, 128}, 110, 0, 36, 0.5f},
    };
    const Color base{0.9f, 0.35f, 0.1f, 1.0f};
    for (const Case& c : cases) {
        const Color colour{base.r, base.g, base.b, c.alpha};
        const Comparison result = compare(
            [&](const TriangleTarget& target) {
                if (c.ring)
                    drawRing(target, c.centre, c.radius, c.thickness, colour, c.segments);
                else
                    drawFilledDisc(target, c.centre, c.radius, colour, c.segments);
            },
            [&](const TriangleTarget& target) {
                if (c.ring)
                    drawRingQuads(target, c.centre, c.radius, c.thickness, colour, c.segments);
                else
                    drawFilledDiscTriangles(target, c.centre, c.radius, colour, c.segments);
            });
        // Where a ring's segments overlap, its triangles blend the same colour several times,
        // rounding to the target's 8 bits after each blend; the shader blends once with the
        // combined opacity, so colours there may differ by a step or two. The rasteriser snaps
        // vertices to a fraction of a pixel, so a pixel centre that close to an edge may fall
        // either way: a few in a thousand.
        EXPECT_GT(result.drawn, 0) << c.name;
        EXPECT_LE(result.uncovered * 1000, result.drawn * 2)
            << c.name << ": " << result.drawn << " pixels drawn";
        EXPECT_LE(result.differing * 1000, result.drawn * 2)
            << c.name << ": " << result.drawn << " pixels drawn";
    }
}

// The blast and flash rings are turned, squashed ellipses of many wide, faint chords that overlap
// each other many times over: their covering strip must blend each pixel as often as the chords'
// own rectangles do, for flat and round ellipses, chords wider than the hole, and strips that leave
// the target.
TEST_F(ShapeTest, CoveredEllipseRingsMatchTheirChords) {
    struct Case {
        const char* name;
        Vec2 centre;
        float radius, verticalScale, angle, thickness;
        int segments;
        float alpha;
    } cases[] = {
        {"blast ring's faint outer layer", {128.4f, 127.7f}, 100, 0.55f, 0.7f, 48, 96, 0.13f},
        {"blast ring's bright core", {128.4f, 127.7f}, 100, 0.55f, 0.7f, 5, 112, 1.0f},
        {"flat ellipse", {120.2f, 130.9f}, 110, 0.2f, 2.6f, 11, 104, 0.5f},
        {"chords wider than the hole", {128, 128}, 28, 0.46f, 4.0f, 34, 96, 0.18f},
        {"circle", {100.6f, 90.1f}, 60, 1.0f, 0.0f, 9, 40, 0.45f},
        {"taller than wide", {128.3f, 128.8f}, 50, 1.6f, 1.1f, 6, 30, 0.6f},
        {"few chords", {128, 128}, 70, 0.6f, 0.3f, 12, 5, 0.5f},
        {"on one triangle", {40.3f, 200.6f}, 6, 0.5f, 0.4f, 3, 24, 0.8f},
        {"partly off the target", {230.6f, 20.3f}, 120, 0.5f, 5.9f, 22, 104, 0.36f},
        {"negative thickness", {128, 128}, 80, 0.68f, 1.9f, -5.5f, 88, 0.9f},
    };
    const Color base{1.0f, 0.28f, 0.025f, 1.0f};
    for (const Case& c : cases) {
        const Color colour{base.r, base.g, base.b, c.alpha};
        const Comparison result = compare(
            [&](const TriangleTarget& target) {
                drawEllipseRing(target, c.centre, c.radius, c.verticalScale, c.angle, c.thickness,
                                colour, c.segments);
            },
            [&](const TriangleTarget& target) {
                drawEllipseQuads(target, c.centre, c.radius, c.verticalScale, c.angle,
                                 std::fabs(c.thickness), colour, c.segments);
            });
        // A pixel that one snapped chord edge puts in or out is blended once more or less.
        // Dozens of chord edges cross each pixel where wide chords overlap, so a few pixels in a
        // thousand fall either way, and one may in the smallest ring.
        EXPECT_GT(result.drawn, 0) << c.name;
        EXPECT_LE(result.uncovered * 1000, result.drawn * 2)
            << c.name << ": " << result.drawn << " pixels drawn";
        EXPECT_LE(result.differing * 1000, result.drawn * 3 + 1000)
            << c.name << ": " << result.drawn << " pixels drawn, " << result.differing
            << " differ, by up to " << result.largest;
    }
}

// A feathered ring is drawn from a strip that covers it, whose pixel shader gives each pixel the
// alpha its bands' triangles would have blended there: the same pixels in the same colours, to a
// rounding step, for each form of its profile and size of cover, also where it leaves the target.
TEST_F(ShapeTest, FeatheredRingsMatchTheirBandTriangles) {
    struct Case {
        const char* name;
        Vec2 centre;
        float radius, thickness, feather, alpha;
    } cases[] = {
        {"thin ring", {128.3f, 127.6f}, 90, 3, 1.25f, 0.9f},
        {"wide soft ring", {120.5f, 131.2f}, 70, 16, 7, 0.58f},
        {"feather wider than the band", {128, 128}, 60, 1.5f, 4, 1.0f},
        {"soft disc", {100.7f, 90.2f}, 40, 0, 6, 0.5f},
        {"disc softer than its radius", {60.2f, 70.9f}, 3, 0, 12, 0.8f},
        {"tiny ring on one triangle", {30.4f, 200.6f}, 6, 2, 1.25f, 1.0f},
        {"ring whose hole is too small for a strip", {150, 150}, 12, 18, 2, 0.7f},
        {"partly off the target", {230.6f, 20.3f}, 110, 5, 2, 0.95f},
        {"largest, 256 segments", {-1200.5f, 128.4f}, 1400, 6, 3, 1.0f},
    };
    const Color base{0.64f, 0.24f, 1.0f, 1.0f};
    for (const Case& c : cases) {
        const Color colour{base.r, base.g, base.b, c.alpha};
        const Comparison result = compare(
            [&](const TriangleTarget& target) {
                tessellateRing(target, c.centre, c.radius, c.thickness, colour, c.feather);
            },
            [&](const TriangleTarget& target) {
                tessellateRingTriangles(target, c.centre, c.radius, c.thickness, colour, c.feather);
            });
        EXPECT_GT(result.drawn, 0) << c.name;
        EXPECT_LE(result.differing * 1000, result.drawn * 2)
            << c.name << ": " << result.drawn << " pixels drawn";
    }
}

// A shape drawn with blending off must leave the pixels around it untouched.
TEST_F(ShapeTest, CoveredShapesLeaveTheirCornersAlone) {
    clear(0, 0, 1);
    platform::setBlendMode(client_.device, platform::BlendMode::Opaque);
    drawRing(&client_, {128, 128}, 40, 3, Color{1, 0, 0, 0.5f}, 24);
    drawFilledDisc(&client_, {40, 40}, 10, Color{0, 1, 0, 1}, 12);
    flushGeometryBatch(&client_);
    EXPECT_TRUE(testing::near(pixel(128, 128), 0, 0, 255));  // the ring's hole
    EXPECT_TRUE(testing::near(pixel(128 + 40, 128), 255, 0, 0));
    EXPECT_TRUE(testing::near(pixel(90, 90), 0, 0, 255));  // inside the cover, outside the ring
    EXPECT_TRUE(testing::near(pixel(40, 40), 0, 255, 0));
    EXPECT_TRUE(testing::near(pixel(31, 31), 0, 0, 255));  // the cover's corner
}

}  // namespace
}  // namespace halcyra
