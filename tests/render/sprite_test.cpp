/*
 * Draws sprites on the fixture's device and reads single pixels back to check orientation,
 * opacity, glow, mip choice and long vertex lists; a last case checks quad geometry with no device
 * at all. The order is clear, draw, read, so a reading shows the cleared colour wherever nothing
 * was drawn. Sizes given to the drawing calls are half extents in pixels, and colours go to
 * clear() as 0 to 1 but are compared as 0 to 255. A test releases the textures it makes, except
 * that one placed in a catalogue slot goes with the catalogue's releaseAll().
 */
#include <gtest/gtest.h>

#include <vector>

#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "tests/support/gpu_fixture.h"

namespace halcyra {
namespace {

using testing::GpuTest;
using testing::near;

// Builds a texture whose mip levels each have one flat colour, so the colour read back tells which
// level was sampled. Level i has side size >> i, but at least 1: size 64 with seven colours gives
// 64, 32, 16, 8, 4, 2 and 1. The caller owns the result.
platform::GpuTexture* solidLevels(GameClient* client, std::vector<std::array<uint8_t, 4>> colours,
                                  int size) {
    std::vector<std::vector<uint8_t>> data;
    std::vector<platform::TextureLevel> levels;
    for (size_t i = 0; i < colours.size(); ++i) {
        const int s = std::max(1, size >> i);
        std::vector<uint8_t> texels(static_cast<size_t>(s) * s * 4);
        for (size_t t = 0; t < texels.size(); t += 4)
            std::copy(colours[i].begin(), colours[i].end(), texels.begin() + t);
        data.push_back(std::move(texels));
    }
    // The levels hold bare pointers into `data`, so they are taken once all buffers are filled,
    // and `data` has to live until createTexture returns.
    for (size_t i = 0; i < colours.size(); ++i) {
        const int s = std::max(1, size >> i);
        levels.push_back({s, s, data[i].data()});
    }
    uint32_t code = 0;
    return platform::createTexture(client->device, levels, &code);
}

TEST_F(GpuTest, ASpriteShowsItsTextureTheRightWayUp) {
    // 2 x 2: red, green on the top row; blue, white below.
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const platform::TextureLevel level{2, 2, texels};
    uint32_t code = 0;
    platform::GpuTexture* texture = platform::createTexture(client_.device, {&level, 1}, &code);
    ASSERT_NE(texture, nullptr);
    clear(0, 0, 0);
    // Half size 24 around (32, 24) covers x 8 to 56 and y 0 to 48. The four readings lie about 5%
    // in from the edges, well away from the middle where filtering could mix the four texels.
    drawSprite(&client_, {32, 24}, 24, texture, 1.0f);
    EXPECT_TRUE(near(pixel(10, 2), 255, 0, 0));
    EXPECT_TRUE(near(pixel(53, 2), 0, 255, 0));
    EXPECT_TRUE(near(pixel(10, 45), 0, 0, 255));
    EXPECT_TRUE(near(pixel(53, 45), 255, 255, 255));
    EXPECT_TRUE(near(pixel(4, 24), 0, 0, 0));  // outside the quad
    // A quarter turn clockwise puts the top edge (red, green) on the right.
    clear(0, 0, 0);
    drawRotatedSprite(&client_, {32, 24}, 20, 20, texture, 1.0f, 3.1415927f / 2);
    EXPECT_TRUE(near(pixel(48, 10), 255, 0, 0));
    EXPECT_TRUE(near(pixel(48, 38), 0, 255, 0));
    platform::releaseTexture(texture);
}

// Opacity is held to 0..1 before blending red over blue: -0.5 leaves pure blue, 1.7 gives pure
// red, and 0.5 gives about half of each, 128 and 127.
TEST_F(GpuTest, OpacityIsClampedAndBlended) {
    platform::GpuTexture* red = solidLevels(&client_, {{255, 0, 0, 255}}, 1);
    platform::setBlendMode(client_.device, platform::BlendMode::Alpha);
    struct Case {
        float opacity;
        int r, b;
    } cases[] = {{-0.5f, 0, 255}, {0.5f, 128, 127}, {1.7f, 255, 0}};
    for (const Case& c : cases) {
        clear(0, 0, 1);
        drawSprite(&client_, {32, 24}, 30, red, c.opacity);
        EXPECT_TRUE(near(pixel(32, 24), c.r, 0, c.b)) << c.opacity;
    }
    // The blend mode is device state that outlasts the draw, so it is put back to opaque.
    platform::setBlendMode(client_.device, platform::BlendMode::Opaque);
    platform::releaseTexture(red);
}

TEST_F(GpuTest, ANullTextureDrawsNothing) {
    platform::setBlendMode(client_.device, platform::BlendMode::Alpha);
    clear(0, 1, 0);
    drawSprite(&client_, {32, 24}, 30, nullptr, 1.0f);
    // The region call has its own path to the texture, so it must withstand null as well; the
    // green of the clear has to survive both calls.
    drawSpriteRegion(&client_, {32, 24}, 30, 20, 0, 0, 1, 1, nullptr, 1.0f);
    EXPECT_TRUE(near(pixel(32, 24), 0, 255, 0));
    platform::setBlendMode(client_.device, platform::BlendMode::Opaque);
}

TEST_F(GpuTest, GlowDimsGreyAndLightsPaint) {
    platform::GpuTexture* grey = solidLevels(&client_, {{128, 128, 128, 255}}, 1);
    platform::GpuTexture* red = solidLevels(&client_, {{255, 0, 0, 255}}, 1);
    for (auto [texture, r, g] : {std::tuple{grey, 100, 100}, std::tuple{red, 117, 0}}) {
        SpriteVertex quad[6];
        // Builds the vertices by hand because drawSprite takes no glow. The last number is the
        // glow, 0.1, and with it grey 128 must read 100 while full red must read 117.
        rotatedQuadVertices(&client_, {32, 24}, 32, 24, 0.0f, 1.0f, 0.1f, quad);
        clear(0, 0, 0);
        submitSprite(&client_, quad, texture, client_.spriteSampler);
        EXPECT_TRUE(near(pixel(32, 24), r, g, g == 0 ? 0 : g));
    }
    platform::releaseTexture(grey);
    platform::releaseTexture(red);
}

// Each level has its own colour. With seven levels the reading is level 5, magenta; with three
// there is no level 5, so it is the last one, level 2, blue.
TEST_F(GpuTest, TheNebulaSamplerReadsLevelFiveOrTheSmallestThere) {
    struct Case {
        const char* name;
        std::vector<std::array<uint8_t, 4>> levels;
        int r, g, b;
    } cases[] = {
        {"full chain",
         {{255, 0, 0, 255},
          {0, 255, 0, 255},
          {0, 0, 255, 255},
          {255, 255, 0, 255},
          {0, 255, 255, 255},
          {255, 0, 255, 255},
          {255, 255, 255, 255}},
         255,
         0,
         255},
        {"limited to three levels",
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
         0,
         0,
         255},
    };
    for (const Case& c : cases) {
        platform::GpuTexture* texture = solidLevels(&client_, c.levels, 64);
        ASSERT_NE(texture, nullptr);
        client_.zoneBackdropIndex = 255;
        // From here the catalogue owns the texture, so the loop ends with releaseAll() and must
        // not call releaseTexture() too.
        client_.textures.slots[singleSlot(PicDeepSpaceBackground)] = texture;
        clear(0, 0, 0);
        drawBackground(&client_);
        EXPECT_TRUE(near(pixel(32, 24), c.r, c.g, c.b)) << c.name;
        client_.liveViewActive = 1;  // the companion's live view draws no background
        clear(0, 0, 0);
        drawBackground(&client_);
        EXPECT_TRUE(near(pixel(32, 24), 0, 0, 0)) << c.name;
        client_.liveViewActive = 0;
        client_.textures.releaseAll();
    }
}

TEST_F(GpuTest, SpriteListsGoOutInChunks) {
    platform::GpuTexture* red = solidLevels(&client_, {{255, 0, 0, 255}}, 1);
    std::vector<SpriteVertex> list;
    // Six vertices for each quad make 2049 * 6 = 12294. All quads lie on the same spot, x 24 to 40
    // and y 16 to 32, so (5, 5) stays black unless a stray vertex is drawn.
    for (int i = 0; i < 2049; ++i)
        drawRotatedQuad(&client_, &list, {32, 24}, 8, 8, 0.0f, 1.0f);
    ASSERT_EQ(list.size(), 12294u);
    clear(0, 0, 0);
    drawSpriteVertices(&client_, list, red);
    EXPECT_TRUE(near(pixel(32, 24), 255, 0, 0));
    EXPECT_TRUE(near(pixel(5, 5), 0, 0, 0));
    EXPECT_EQ(list.size(), 12294u);  // the caller's list is left as it was
    platform::releaseTexture(red);
}

TEST(SpriteGeometry, IconsAndTheSpecialShip) {
    GameClient client;
    client.clientWidth = 400;
    client.clientHeight = 200;
    SpriteVertex quad[6];
    rotatedQuadVertices(&client, {200, 100}, 100 * kSpecialShipAspect, 100, 0.0f, 1.0f, 0.0f, quad);
    // Device coordinates run from -1 to 1, two units over 400 pixels, hence 200 pixels a unit. The
    // half width is 100 * kSpecialShipAspect, so the full width of 117.67584 puts the aspect at
    // about 0.588.
    const float width = (quad[1].x - quad[0].x) * 200.0f;  // back to pixels
    EXPECT_NEAR(width, 117.67584f, 1e-3f);
}

}  // namespace
}  // namespace halcyra
