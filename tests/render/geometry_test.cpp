#include <gtest/gtest.h>

#include "render/geometry_batch.h"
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

    drawThickLine(&client, {10, 10}, {10, 10}, 4, c);  // zero length: degenerate, still appended
    ASSERT_EQ(client.geometryBatch.size(), 6u);
    EXPECT_EQ(client.geometryBatch[0].x, client.geometryBatch[1].x);
    client.geometryBatch.clear();

    drawRing(&client, {50, 50}, 20, 2, c, 8);
    ASSERT_FALSE(client.geometryBatch.empty());
    EXPECT_EQ(client.geometryBatch.size() % 3, 0u);
    EXPECT_EQ(client.geometryBatch.shapes[0].segments, -8.0f);
    EXPECT_EQ(client.geometryBatch.shapes[0].thickness, 2.0f);
    client.geometryBatch.clear();
    drawRingSegments(clientTriangles(&client), {50, 50}, 20, 2, c, 8);
    EXPECT_EQ(client.geometryBatch.size(), 8u * 6u);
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
    struct Case {
        const char* name;
        float radius, thickness, feather, alpha;
        size_t vertices;
    } cases[] = {
        // Band 9..11 with ramps 7..9 and 11..13: three pairs of two triangles on 32 segments.
        {"ring", 10, 4, 2, 1, 32 * 3 * 2 * 3},
        // A soft disc: one triangle from the centre, then the two of the edge ramp.
        {"disc", 10, 0, 2, 1, 32 * 3 * 3},
        {"no alpha", 10, 4, 2, 0, 0},
        {"no radius", 0, 4, 2, 1, 0},
        {"large", 200, 4, 2, 1, 100 * 3 * 2 * 3},
    };
    for (const Case& c : cases) {
        GameClient client;
        tessellateRing({100, 100}, c.radius, c.thickness, Color{1, 1, 1, c.alpha}, c.feather,
                       &client);
        EXPECT_EQ(client.geometryBatch.size(), c.vertices) << c.name;
    }
    GameClient client;
    tessellateRing({0, 0}, 10, 4, Color{1, 1, 1, 0.5f}, 2, &client);
    EXPECT_FLOAT_EQ(client.geometryBatch[0].a, 0.0f);  // at the inner ramp's start
    EXPECT_FLOAT_EQ(client.geometryBatch[1].a, 0.5f);  // at the band
}

}  // namespace
}  // namespace halcyra
