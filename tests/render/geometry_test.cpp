#include <gtest/gtest.h>

#include <vector>

#include "render/pictures/geometry_batch.h"
#include "tests/support/gpu_fixture.h"

namespace halcyra {
namespace {

using testing::GpuTest;
using testing::near;

TEST_F(GpuTest, TrianglesLandWhereTheyWereDrawn) {
    clear(0, 0, 0);
    drawFilledRect(&client_, {0, 0}, 32, 48, Color{1, 0, 0, 1});
    drawFilledRect(&client_, {32, 24}, 32, 24, Color{0, 1, 0, 1});
    flushGeometryBatch(&client_);
    EXPECT_TRUE(client_.geometryBatch.empty());
    EXPECT_TRUE(near(pixel(5, 5), 255, 0, 0));
    EXPECT_TRUE(near(pixel(31, 47), 255, 0, 0));
    EXPECT_TRUE(near(pixel(40, 5), 0, 0, 0));     // top right stays clear
    EXPECT_TRUE(near(pixel(40, 30), 0, 255, 0));  // y grows downwards
}

TEST_F(GpuTest, GeometryBlendsWithTheBoundState) {
    struct Case {
        platform::BlendMode mode;
        int r, g, b;
    } cases[] = {
        {platform::BlendMode::Alpha, 128, 0, 127},
        {platform::BlendMode::Opaque, 255, 0, 0},
    };
    for (const Case& c : cases) {
        clear(0, 0, 1);
        platform::setBlendMode(client_.device, c.mode);
        drawFilledRect(&client_, {0, 0}, 64, 48, Color{1, 0, 0, 0.5f});
        flushGeometryBatch(&client_);
        EXPECT_TRUE(near(pixel(10, 10), c.r, c.g, c.b));
    }
    platform::setBlendMode(client_.device, platform::BlendMode::Opaque);
}

// Discs and rings carry their shapes in a stream beside the vertices, drawn in the same call: a
// disc queued between two translucent layers of triangles is blended between them, and the
// triangles before it stay plain triangles.
TEST_F(GpuTest, ADiscBetweenTwoLayersOfTrianglesIsBlendedBetweenThem) {
    clear(0, 0, 1);
    platform::setBlendMode(client_.device, platform::BlendMode::Alpha);
    drawFilledRect(&client_, {0, 0}, 64, 48, Color{1, 0, 0, 0.5f});
    drawFilledDisc(&client_, {20, 24}, 8, Color{0, 1, 0, 0.5f}, 12);
    drawFilledRect(&client_, {16, 0}, 48, 48, Color{1, 1, 1, 0.5f});
    flushGeometryBatch(&client_);
    platform::setBlendMode(client_.device, platform::BlendMode::Opaque);
    EXPECT_TRUE(near(pixel(5, 5), 128, 0, 127));      // the first layer alone
    EXPECT_TRUE(near(pixel(20, 24), 159, 191, 159));  // first layer, disc, second layer
    EXPECT_TRUE(near(pixel(40, 40), 191, 128, 191));  // both layers, no disc
    EXPECT_TRUE(near(pixel(10, 40), 128, 0, 127));    // beside the disc
}

// A thick line's covering triangle keeps the pixels its rectangle's own two triangles cover, at
// every slope and width, thin and wide, short and long. Upright lines whose edges run through
// pixel centres keep exactly those pixels; a slanted edge may pass a pixel centre closer than the
// rasteriser's grid of corner positions resolves, so one or two pixels may fall the other way.
TEST_F(GpuTest, AThickLineCoversThePixelsOfItsRectangle) {
    struct Case {
        Vec2 a, b;
        float width;
        size_t mayDiffer;
    } cases[] = {
        {{4.3f, 5.1f}, {58.7f, 9.9f}, 1.0f, 2},
        {{6.0f, 40.0f}, {50.0f, 8.0f}, 3.3f, 2},
        {{32.2f, 4.0f}, {31.7f, 44.0f}, 2.4f, 2},
        {{10.0f, 10.0f}, {14.0f, 13.0f}, 9.0f, 2},
        {{60.0f, 40.0f}, {3.0f, 2.0f}, 0.7f, 2},
        {{10.0f, 10.0f}, {30.0f, 30.0f}, 2.0f, 2},
        {{30.0f, 10.0f}, {10.0f, 30.0f}, 2.0f, 2},
        // Edges through pixel centres, in every direction.
        {{20.5f, 24.5f}, {44.5f, 24.5f}, 6.0f, 0},
        {{44.5f, 24.5f}, {20.5f, 24.5f}, 6.0f, 0},
        {{32.0f, 5.5f}, {32.0f, 40.5f}, 3.0f, 0},
        {{32.0f, 40.5f}, {32.0f, 5.5f}, 3.0f, 0},
        {{8.0f, 20.0f}, {21.0f, 20.0f}, 3.0f, 0},
        {{21.0f, 20.0f}, {8.0f, 20.0f}, 3.0f, 0},
    };
    auto capture = [&](auto draw) {
        clear(0, 0, 0);
        draw();
        flushGeometryBatch(&client_);
        std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
        EXPECT_TRUE(platform::readTargetPixels(client_.device, 0, 0, kWidth, kHeight, rgba.data()));
        return rgba;
    };
    const Color c{1, 1, 1, 1};
    for (const Case& k : cases) {
        const auto line = capture([&] { drawThickLine(&client_, k.a, k.b, k.width, c); });
        const auto quad = capture([&] {
            const Vec2 n = normalize2({-(k.b.y - k.a.y), k.b.x - k.a.x});
            const Vec2 o{n.x * k.width / 2.0f, n.y * k.width / 2.0f};
            const Vec2 a0{k.a.x + o.x, k.a.y + o.y}, a1{k.a.x - o.x, k.a.y - o.y};
            const Vec2 b0{k.b.x + o.x, k.b.y + o.y}, b1{k.b.x - o.x, k.b.y - o.y};
            drawTriangle(&client_, a0, b1, b0, c);
            drawTriangle(&client_, a0, a1, b1, c);
        });
        size_t lit = 0, differ = 0;
        for (size_t i = 0; i < line.size(); i += 4) {
            lit += quad[i] != 0;
            differ += line[i] != quad[i];
        }
        EXPECT_GT(lit, 0u);
        EXPECT_LE(differ, k.mayDiffer) << k.a.x << "," << k.a.y << " to " << k.b.x << "," << k.b.y;
    }
}

TEST_F(GpuTest, AnOversizedBatchDrawsItsFirst120000VerticesAndEmpties) {
    clear(0, 0, 0);
    client_.geometryBatch.reserve(kGeometryBatchCapacity);
    // 40000 red triangles covering the window, then one more vertex that must be dropped.
    for (int i = 0; i < 20000; ++i)
        drawFilledRect(&client_, {0, 0}, 64, 48, Color{1, 0, 0, 1});
    client_.geometryBatch.vertices.push_back(client_.geometryBatch.vertices.back());
    ASSERT_EQ(client_.geometryBatch.size(), 120001u);
    flushGeometryBatch(&client_);
    EXPECT_TRUE(client_.geometryBatch.empty());
    EXPECT_GE(client_.geometryBatch.capacity(), kGeometryBatchCapacity);
    EXPECT_TRUE(near(pixel(20, 20), 255, 0, 0));
    flushGeometryBatch(&client_);  // an empty batch draws nothing
}

TEST(GeometryPrimitives, VertexCountsAndTheDeviceRule) {
    GameClient client;
    client.clientWidth = 200;
    client.clientHeight = 100;
    const Color c{1, 1, 1, 1};
    drawFilledRect(&client, {50, 25}, 100, 50, c);
    ASSERT_EQ(client.geometryBatch.size(), 6u);
    EXPECT_FLOAT_EQ(client.geometryBatch[0].x, -0.5f);
    EXPECT_FLOAT_EQ(client.geometryBatch[0].y, 0.5f);
    EXPECT_FLOAT_EQ(client.geometryBatch[2].x, 0.5f);
    EXPECT_FLOAT_EQ(client.geometryBatch[2].y, -0.5f);
    client.geometryBatch.clear();

    // A disc or ring goes in as covering triangles that carry the shape for the pixel shader; its
    // polygon's own triangles are what the shader reproduces.
    drawFilledDisc(&client, {10, 10}, 5, c, 3);
    ASSERT_EQ(client.geometryBatch.size(), 3u);
    EXPECT_EQ(client.geometryBatch.shapes[0].segments, 3.0f);
    EXPECT_EQ(client.geometryBatch.shapes[0].radius, 5.0f);
    client.geometryBatch.clear();
    drawFilledDiscTriangles(clientTriangles(&client), {10, 10}, 5, c, 3);
    EXPECT_EQ(client.geometryBatch.size(), 9u);
    EXPECT_TRUE(client.geometryBatch.shapes.empty());  // plain triangles carry no shape stream
    client.geometryBatch.clear();
    drawFilledDisc(&client, {10, 10}, 5, c, 0);
    EXPECT_TRUE(client.geometryBatch.empty());

    // A thick line is one covering triangle that carries its rectangle; one without length or
    // width covers no pixel and adds nothing.
    drawThickLine(&client, {10, 10}, {30, 10}, 4, c);
    ASSERT_EQ(client.geometryBatch.size(), 3u);
    EXPECT_EQ(client.geometryBatch.shapes[0].segments, 1.0f);
    EXPECT_EQ(client.geometryBatch.shapes[0].radius, 10.0f);
    EXPECT_EQ(client.geometryBatch.shapes[0].thickness, 4.0f);
    client.geometryBatch.clear();
    drawThickLine(&client, {10, 10}, {10, 10}, 4, c);
    drawThickLine(&client, {10, 10}, {30, 10}, 0, c);
    EXPECT_TRUE(client.geometryBatch.empty());

    drawRing(&client, {50, 50}, 20, 2, c, 8);
    ASSERT_FALSE(client.geometryBatch.empty());
    EXPECT_EQ(client.geometryBatch.size() % 3, 0u);
    EXPECT_EQ(client.geometryBatch.shapes[0].segments, -8.0f);
    EXPECT_EQ(client.geometryBatch.shapes[0].thickness, 2.0f);
    client.geometryBatch.clear();
    drawRingSegments(clientTriangles(&client), {50, 50}, 20, 2, c, 8);
    EXPECT_EQ(client.geometryBatch.size(), 8u * 3u);
    client.geometryBatch.clear();
    drawRing(&client, {50, 50}, 20, 0, c, 8);  // no width: nothing to see
    EXPECT_TRUE(client.geometryBatch.empty());
}

TEST(GeometryPrimitives, ShapesTravelInAStreamOfTheirOwn) {
    GameClient client;
    const Color c{1, 1, 1, 1};
    drawFilledRect(&client, {0, 0}, 10, 10, c);
    EXPECT_TRUE(client.geometryBatch.shapes.empty());  // plain triangles alone: no shape stream
    drawFilledDisc(&client, {50, 50}, 5, c, 6);
    drawTriangle(&client, {0, 0}, {1, 0}, {0, 1}, c);
    const GeometryBatch& batch = client.geometryBatch;
    ASSERT_EQ(batch.shapes.size(), batch.vertices.size());
    ASSERT_EQ(batch.size(), 6u + 3u + 3u);
    for (size_t i : {0u, 5u, 9u, 11u})
        EXPECT_EQ(batch.shapes[i].segments, 0.0f) << i;  // the plain triangles around the disc
    for (size_t i = 6; i < 9; ++i) {
        EXPECT_EQ(batch.shapes[i].segments, 6.0f);
        EXPECT_EQ(batch.shapes[i].radius, 5.0f);
    }
    // The offsets lead back to the disc's centre from where its cover's corners stand.
    const float x = (batch[6].x + 1.0f) * 0.5f * static_cast<float>(client.clientWidth);
    EXPECT_NEAR(x - batch.shapes[6].u, 50.0f, 0.01f);
    client.geometryBatch.clear();
    EXPECT_TRUE(client.geometryBatch.shapes.empty());
}

TEST(GeometryPrimitives, FeatheredRings) {
    // The polygon's segments grow with the square root of the outer radius, held to 32..256; its
    // bands are the profile's consecutive pairs, two triangles each (one from a disc's centre).
    // The covering strip carries the segment count and the profile for the pixel shader.
    struct Case {
        const char* name;
        Vec2 centre;
        float radius, thickness, feather;
        int segments;
        size_t triangles;  // of the bands
        float start, end, ramp;
    } cases[] = {
        // Band 9..11 with ramps 7..9 and 11..13: ceil(pi sqrt(12 / 0.2)) = 25, raised to 32.
        {"ring", {640, 360}, 10, 4, 2, 32, 32 * 3 * 2, 7, 13, 2},
        // A soft disc: one triangle from the centre, then the two of the edge ramp; the ramp up
        // lies before the centre, so the disc is opaque there.
        {"disc", {640, 360}, 10, 0, 2, 32, 32 * 3, -2, 11, 2},
        // Softer than it is wide: the ramp runs from the centre to the edge.
        {"disc softer than its radius", {640, 360}, 1, 0, 4, 32, 32, -3, 3, 3},
        {"feather wider than the band: no solid band",
         {640, 360},
         50,
         1,
         3,
         50,
         50 * 2 * 2,
         49,
         51,
         1},
        {"large", {640, 360}, 200, 4, 2, 100, 100 * 3 * 2, 197, 203, 2},
        {"at the limit, crossing the target",
         {-700, 360},
         1400,
         6,
         3,
         256,
         256 * 3 * 2,
         1395.5f,
         1404.5f,
         3},
    };
    for (const Case& c : cases) {
        GameClient client;
        tessellateRingTriangles(clientTriangles(&client), c.centre, c.radius, c.thickness,
                                Color{1, 1, 1, 1}, c.feather);
        EXPECT_EQ(client.geometryBatch.size(), 3 * c.triangles) << c.name;
        client.geometryBatch.clear();
        tessellateRing(c.centre, c.radius, c.thickness, Color{1, 1, 1, 1}, c.feather, &client);
        ASSERT_FALSE(client.geometryBatch.empty()) << c.name;
        EXPECT_EQ(client.geometryBatch.size() % 3, 0u) << c.name;
        EXPECT_LE(client.geometryBatch.size(), kFeatheredRingMaxVertices) << c.name;
        const ShapeVertex& shape = client.geometryBatch.shapes[0];
        EXPECT_EQ(shape.segments, static_cast<float>(c.segments)) << c.name;
        EXPECT_FLOAT_EQ(shape.thickness, c.start) << c.name;
        EXPECT_FLOAT_EQ(shape.radius, c.end) << c.name;
        EXPECT_FLOAT_EQ(shape.neighbours, -c.ramp) << c.name;
    }

    // Nothing without alpha or radius, nor for a ring wholly off the target; a ring crossing
    // the target's edge keeps only the part of its strip that can reach it.
    struct Absent {
        const char* name;
        Vec2 centre;
        float radius, alpha;
    } absent[] = {
        {"no alpha", {640, 360}, 10, 0},
        {"no radius", {640, 360}, 0, 1},
        {"left of the target", {-120, 360}, 100, 1},
        {"below the target", {640, 830}, 100, 1},
        {"past a corner", {1400, -80}, 60, 1},
        {"around the whole target", {640, 360}, 1400, 1},
    };
    for (const Absent& a : absent) {
        GameClient client;
        tessellateRing(a.centre, a.radius, 4, Color{1, 1, 1, a.alpha}, 2, &client);
        EXPECT_TRUE(client.geometryBatch.empty()) << a.name;
        tessellateRingTriangles(clientTriangles(&client), a.centre, a.radius, 4,
                                Color{1, 1, 1, a.alpha}, 2);
        EXPECT_EQ(client.geometryBatch.empty(), a.radius <= 0 || a.alpha <= 0) << a.name;
    }
    GameClient client;
    tessellateRing({640, 360}, 300, 4, Color{1, 1, 1, 1}, 2, &client);
    const size_t whole = client.geometryBatch.size();
    client.geometryBatch.clear();
    tessellateRing({-200, 360}, 300, 4, Color{1, 1, 1, 1}, 2, &client);
    EXPECT_GT(client.geometryBatch.size(), 0u);
    EXPECT_LT(client.geometryBatch.size(), whole / 2) << "the strip's far side is left out";
    client.geometryBatch.clear();

    tessellateRingTriangles(clientTriangles(&client), {0, 0}, 10, 4, Color{1, 1, 1, 0.5f}, 2);
    EXPECT_FLOAT_EQ(client.geometryBatch[0].a, 0.0f);  // at the inner ramp's start
    EXPECT_FLOAT_EQ(client.geometryBatch[1].a, 0.5f);  // at the band
    client.geometryBatch.clear();
    tessellateRing({100, 100}, 10, 4, Color{1, 1, 1, 0.5f}, 2, &client);
    EXPECT_FLOAT_EQ(client.geometryBatch[0].a, 0.5f) << "the shader applies the profile";
}

}  // namespace
}  // namespace halcyra
