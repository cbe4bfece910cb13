/*
 * Checks a font of 5 by 7 cells, first as a table of row bits, then as triangles in a client's
 * geometry batch. The drawing tests fill the batch through drawPixelText() and then count its
 * vertices, six to a lit cell, or turn their positions back into pixels to see where the ink lies.
 * A test takes a new client where its count has to start from an empty batch.
 */
#include "render/kit/pixel_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "client/game_client.h"

namespace halcyra {
namespace {

const Color kAmber{1.0f, 0.7f, 0.2f, 1.0f};

struct Extent {
    // The bounds start inside out so that the first vertex replaces all four. An empty batch
    // leaves x0 at 1e9, above x1 at -1e9.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// The batch holds normalized device coordinates; back to client pixels.
Extent extentOf(const GameClient& client) {
    Extent e;
    for (const GeometryVertex& v : client.geometryBatch) {
        const float x = (v.x + 1.0f) * 0.5f * static_cast<float>(client.clientWidth);
        // y is flipped, since device coordinates grow upwards and client pixels downwards: y 1
        // becomes row 0 and y -1 the client height.
        const float y = (1.0f - v.y) * 0.5f * static_cast<float>(client.clientHeight);
        e.x0 = std::min(e.x0, x), e.y0 = std::min(e.y0, y);
        e.x1 = std::max(e.x1, x), e.y1 = std::max(e.y1, y);
    }
    return e;
}

TEST(PixelFont, GlyphTable) {
    // One entry per row from the top, five bits wide: 0x0E is 01110, the three middle cells, and
    // 0x1F is a full bar.
    EXPECT_EQ(pixelGlyphRows('A'), (PixelGlyph{0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}));
    EXPECT_EQ(pixelGlyphRows('a'), pixelGlyphRows('A'));
    EXPECT_EQ(pixelGlyphRows('_'), (PixelGlyph{0, 0, 0, 0, 0, 0, 0x1F}));
    EXPECT_EQ(pixelGlyphRows('@'), (PixelGlyph{0x0E, 0x11, 0x17, 0x15, 0x17, 0x10, 0x0E}));
    for (int blank : {32, 94, 10, 123, 126, 200})
        EXPECT_EQ(pixelGlyphRows(static_cast<unsigned char>(blank)), PixelGlyph{}) << blank;
    // Every listed character from ! to _ but the circumflex has ink.
    for (int c = 33; c <= 95; ++c) {
        const PixelGlyph g = pixelGlyphRows(static_cast<unsigned char>(c));
        EXPECT_EQ(g == PixelGlyph{}, c == 94) << c;
    }
}

TEST(PixelFont, TheLetterACoversItsCells) {
    GameClient client;
    drawPixelText(&client, "A", {0, 0}, 2.0f, kAmber);
    const Extent e = extentOf(client);
    EXPECT_NEAR(e.x0, 0.0f, 1e-3f);
    EXPECT_NEAR(e.x1, 10.0f, 1e-3f);
    EXPECT_NEAR(e.y0, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y1, 14.0f, 1e-3f);
    // Row by row the A lights 3 + 2 + 2 + 5 + 2 + 2 + 2 cells.
    EXPECT_EQ(client.geometryBatch.size(), 18u * 6u);  // 18 lit cells, two triangles each
    // The top row lights the cells at x 2, 4 and 6.
    std::set<int> topRow;
    // Reads the first of each cell's six vertices, which has to be an upper left corner: a lower
    // one would put the top row at y 2 and miss it. The constants 720 and 640 assume a client of
    // 1280 by 720.
    for (size_t i = 0; i < client.geometryBatch.size(); i += 6) {
        const GeometryVertex& v = client.geometryBatch[i];
        const float y = (1.0f - v.y) * 0.5f * 720.0f;
        // Rounded because a cell at 2 may come back as 1.9999, which a bare cast would make 1.
        if (std::abs(y) < 1e-3f) topRow.insert(static_cast<int>(std::lround((v.x + 1) * 640)));
    }
    EXPECT_EQ(topRow, (std::set<int>{2, 4, 6}));
}

TEST(PixelFont, CaseSpacesAndLength) {
    GameClient lower, upper;
    drawPixelText(&lower, "abc", {10, 10}, 3.0f, kAmber);
    drawPixelText(&upper, "ABC", {10, 10}, 3.0f, kAmber);
    ASSERT_EQ(lower.geometryBatch.size(), upper.geometryBatch.size());
    EXPECT_TRUE(std::equal(lower.geometryBatch.begin(), lower.geometryBatch.end(),
                           upper.geometryBatch.begin(),
                           [](const auto& a, const auto& b) { return a.x == b.x && a.y == b.y; }));

    GameClient spaced;
    drawPixelText(&spaced, "A B", {0, 0}, 1.0f, kAmber);
    const Extent e = extentOf(spaced);
    EXPECT_NEAR(e.x1, 12.0f + 5.0f, 1e-3f);  // B starts at cell 12: the space advanced 6 cells
    GameClient caret;
    drawPixelText(&caret, "^", {0, 0}, 1.0f, kAmber);
    drawPixelText(&caret, "", {0, 0}, 1.0f, kAmber);
    EXPECT_TRUE(caret.geometryBatch.empty());

    GameClient longText;
    drawPixelText(&longText, std::string(1000, 'B'), {0, 0}, 1.0f, kAmber);
    EXPECT_LE(longText.geometryBatch.size(), 210000u);
    // That is 120,000 vertices, and the four letters drawn next ask for 480 more.
    EXPECT_EQ(longText.geometryBatch.size(), 1000u * 20u * 6u);  // B lights 20 cells
    drawPixelText(&longText, "BBBB", {0, 0}, 1.0f, kAmber);
    EXPECT_GT(longText.geometryBatch.size(), kGeometryBatchCapacity);  // more than one flush draws
}

}  // namespace
}  // namespace halcyra
