// The scaffold backdrop: which piece every occupied terrain cell becomes, where girders replace
// straight runs, that the pieces are rebuilt only when the tiles really changed, and which quads
// a frame draws for the pieces in view (once per repetition of a small wrapping zone).
#include "hud/chart/zone_backdrop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "sim/zones/zone_bounds.h"
#include "tests/sim/geometry_fixtures.h"

namespace halcyra {
namespace {

using testing::tileFromRows;

constexpr int32_t kStraight = 0, kCorner = 1, kTee = 2, kCross = 3, kEnd = 4, kSingle = 5;

// Piece hashes of a few global cells, worked out by hand from the cell hash (unsigned 32-bit
// products, then the two shifts and the multiply): (1, 0), (0, 1), (2, 5) and (-1, -1).
constexpr uint32_t kHash1_0 = 0xe0fcb0a5u;
constexpr uint32_t kHash0_1 = 0xf068458bu;
constexpr uint32_t kHash2_5 = 0x9e6a2f5eu;
constexpr uint32_t kHashMinus1 = 0x768dbe1du;

// A straight line of `cells` occupied cells of 100 units from (x0, y0).
TerrainTile lineTile(float x0, float y0, int cells, bool vertical) {
    return vertical ? tileFromRows(x0, y0, 100, std::vector<std::string>(cells, "#"))
                    : tileFromRows(x0, y0, 100, {std::string(static_cast<size_t>(cells), '#')});
}

std::vector<ScaffoldPiece> girdersOf(const std::vector<ScaffoldPiece>& pieces) {
    std::vector<ScaffoldPiece> girders;
    std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(girders),
                 [](const ScaffoldPiece& p) { return p.longFlag != 0; });
    return girders;
}

TEST(ScaffoldPieces, StraightRunsGetAGirderOverRunIndicesSixToNineOfEverySixteen) {
    struct Case {
        const char* what;
        float x0, y0;
        int cells;
        bool vertical;
        std::vector<float> girderCentres;  // along the line
        uint32_t runHash;                  // of the run's first inner cell
    } cases[] = {
        {"11 across: the run ends before its girder", 0, 0, 11, false, {}, kHash1_0},
        {"12 across: one girder over cells 7-10", 0, 0, 12, false, {900}, kHash1_0},
        {"27 across: the second girder would reach the end", 0, 0, 27, false, {900}, kHash1_0},
        {"28 across: girders over runs 6-9 and 22-25", 0, 0, 28, false, {900, 2500}, kHash1_0},
        {"12 down", 0, 0, 12, true, {900}, kHash0_1},
        {"12 across from (1, 5): its own run hash", 100, 500, 12, false, {900}, kHash2_5},
    };
    for (const Case& c : cases) {
        const std::vector<ScaffoldPiece> pieces =
            collectOccupiedTerrainCells({lineTile(c.x0, c.y0, c.cells, c.vertical)});
        const std::vector<ScaffoldPiece> girders = girdersOf(pieces);
        ASSERT_EQ(girders.size(), c.girderCentres.size()) << c.what;
        EXPECT_EQ(pieces.size(), static_cast<size_t>(c.cells) - 3 * girders.size()) << c.what;
        const float start = c.vertical ? c.y0 : c.x0;
        const float across = (c.vertical ? c.x0 : c.y0) + 50;
        for (size_t g = 0; g < girders.size(); ++g) {
            const ScaffoldPiece& p = girders[g];
            EXPECT_FLOAT_EQ(c.vertical ? p.y : p.x, start + c.girderCentres[g]) << c.what;
            EXPECT_FLOAT_EQ(c.vertical ? p.x : p.y, across) << c.what;
            EXPECT_EQ(p.rotation, c.vertical ? 1 : 0) << c.what;
            EXPECT_EQ(p.tile, static_cast<int32_t>((c.runHash >> 8) % 4)) << c.what;
            EXPECT_EQ(p.cellSize, 100.0f) << c.what;
            // Its light phase is its first cell's, the hash a lone cell there would have.
            const float firstAlong = (c.vertical ? p.y : p.x) - 150;
            const TerrainTile lone = c.vertical ? tileFromRows(c.x0, firstAlong - 50, 100, {"#"})
                                                : tileFromRows(firstAlong - 50, c.y0, 100, {"#"});
            EXPECT_EQ(p.hash, collectOccupiedTerrainCells({lone})[0].hash) << c.what;
        }
        // The two ends are end pieces facing inward; every other module is a straight piece.
        const ScaffoldPiece& first = pieces.front();
        const ScaffoldPiece& last = pieces.back();
        EXPECT_EQ(first.tile, kEnd) << c.what;
        EXPECT_EQ(first.rotation, c.vertical ? 3 : 2) << c.what;  // its neighbour below / right
        EXPECT_EQ(last.tile, kEnd) << c.what;
        EXPECT_EQ(last.rotation, c.vertical ? 1 : 0) << c.what;  // above / left
        for (size_t i = 1; i + 1 < pieces.size(); ++i) {
            if (pieces[i].longFlag) continue;
            EXPECT_EQ(pieces[i].tile, kStraight) << c.what << " piece " << i;
            EXPECT_EQ(pieces[i].rotation, c.vertical ? 1 : 0) << c.what << " piece " << i;
        }
    }
}

TEST(ScaffoldPieces, ACellBecomesTheModuleOfItsNeighbours) {
    // Rows from the lowest y: a cell's "up" neighbour is in the string before it.
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        float x, y;  // the cell's centre
        int32_t tile, rotation;
    } cases[] = {
        {"isolated", {"#"}, 50, 50, kSingle, 0},
        {"a full cross", {".#.", "###", ".#."}, 150, 150, kCross, 0},
        {"right and down", {"##", "#."}, 50, 50, kCorner, 3},
        {"left and up", {".#", "##"}, 150, 150, kCorner, 1},
        {"right and up", {"#.", "##"}, 50, 150, kCorner, 2},
        {"left, right and down", {"###", ".#."}, 150, 50, kTee, 0},
        {"only up", {"#", "#"}, 50, 150, kEnd, 1},
    };
    for (const Case& c : cases) {
        const std::vector<ScaffoldPiece> pieces =
            collectOccupiedTerrainCells({tileFromRows(0, 0, 100, c.rows)});
        const auto it = std::find_if(pieces.begin(), pieces.end(), [&](const ScaffoldPiece& p) {
            return p.x == c.x && p.y == c.y;
        });
        ASSERT_NE(it, pieces.end()) << c.what;
        EXPECT_EQ(it->tile, c.tile) << c.what;
        EXPECT_EQ(it->rotation, c.rotation) << c.what;
        EXPECT_EQ(it->longFlag, 0) << c.what;
    }
}

TEST(ScaffoldPieces, CellsAreKeyedByTheirGlobalIndexAndSize) {
    // Cells below the origin floor to negative indices; the hash is taken on their unsigned bits.
    const std::vector<ScaffoldPiece> corner =
        collectOccupiedTerrainCells({tileFromRows(-100, -100, 100, {"#"})});
    ASSERT_EQ(corner.size(), 1u);
    EXPECT_EQ(corner[0].hash, kHashMinus1);

    struct Case {
        const char* what;
        std::vector<TerrainTile> tiles;
        size_t pieces;
        float firstX;
    } cases[] = {
        {"one 3-cell row", {tileFromRows(0, 0, 100, {"###"})}, 3, 50},
        {"the same row twice counts once",
         {tileFromRows(0, 0, 100, {"###"}), tileFromRows(0, 0, 100, {"###"})},
         3,
         50},
        // The second tile's centres lie 20 units off but in the same cells: the first tile's
        // centres stay.
        {"an overlapping tile keeps the first tile's cells",
         {tileFromRows(0, 0, 100, {"###"}), tileFromRows(20, 0, 100, {"####"})},
         4,
         50},
        {"cells of another size are other cells",
         {tileFromRows(0, 0, 100, {"#"}), tileFromRows(0, 0, 50, {"##"})},
         3,
         25},
        {"sixteenths of a unit tell sizes apart",
         {tileFromRows(0, 0, 100, {"#"}), tileFromRows(0, 0, 100.1f, {"#"})},
         2,
         50},
    };
    for (const Case& c : cases) {
        const std::vector<ScaffoldPiece> pieces = collectOccupiedTerrainCells(c.tiles);
        ASSERT_EQ(pieces.size(), c.pieces) << c.what;
        EXPECT_FLOAT_EQ(pieces[0].x, c.firstX) << c.what;
    }
    // Cells of another size do not join a run: the 50-unit pair are ends of their own, the
    // 100-unit cell stays single.
    const std::vector<ScaffoldPiece> mixed = collectOccupiedTerrainCells(
        {tileFromRows(0, 0, 100, {"#"}), tileFromRows(100, 0, 50, {"##"})});
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(mixed[0].tile, kSingle);
}

TEST(ScaffoldPieces, BrokenTilesGiveOnlyTheCellsTheyCarry) {
    TerrainTile shortTile = tileFromRows(0, 0, 100, {"####"});
    shortTile.cells.resize(2);
    TerrainTile noSize = tileFromRows(0, 0, 0, {"##"});
    TerrainTile notANumber = tileFromRows(std::nanf(""), 0, 100, {"##"});
    TerrainTile negative = tileFromRows(0, 0, 100, {"##"});
    negative.columns = -2;
    TerrainTile hugeCells = tileFromRows(0, 0, 1.0e30f, {"##"});
    struct Case {
        const char* what;
        TerrainTile tile;
        size_t pieces;
    } cases[] = {{"fewer cells than its size", shortTile, 2},
                 {"no cell size", noSize, 0},
                 {"an origin that is not a number", notANumber, 0},
                 {"a negative column count", negative, 0},
                 {"cells too large to index", hugeCells, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(collectOccupiedTerrainCells({c.tile}).size(), c.pieces) << c.what;
}

// A client in a closed zone with the own ship at the origin, 1280 x 720.
class ZoneBackdrop : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = zoneBounds;
        zoneBounds = ZoneBounds{2600, 2600, 0, 0};
        client_.clientWidth = 1280;
        client_.clientHeight = 720;
        client_.entities[0].alive = 1;
    }
    void TearDown() override { zoneBounds = saved_; }

    // The modules' and girders' quads of the frame (24 vertices per copy of a piece).
    size_t moduleCopies() const { return client_.scaffoldSprites.size() / 24; }
    size_t girderCopies() const { return client_.scaffoldGirderSprites.size() / 24; }
    void draw(float halfWidth = 1000, float halfHeight = 700) {
        refreshZoneBackdrop(&client_, halfWidth, halfHeight);
    }

    GameClient client_;
    ZoneBounds saved_;
};

TEST_F(ZoneBackdrop, RebuildsThePiecesOnlyWhenTheNoticedTilesChanged) {
    client_.terrainTiles = {tileFromRows(0, 0, 100, {"###"})};
    draw();  // a new client takes its first tiles
    ASSERT_EQ(client_.scaffoldPieces.size(), 3u);
    EXPECT_EQ(client_.backdropRefresh, 0);

    // A notice without a change costs a hash and keeps the pieces (here a marked set).
    client_.scaffoldPieces.resize(1);
    client_.backdropRefresh = 1;
    draw();
    EXPECT_EQ(client_.scaffoldPieces.size(), 1u);
    EXPECT_EQ(client_.backdropRefresh, 0);

    struct Change {
        const char* what;
        void (*apply)(std::vector<TerrainTile>&);
    } changes[] = {
        {"a cell", [](std::vector<TerrainTile>& t) { t[0].cells[1] = 0; }},
        {"the origin", [](std::vector<TerrainTile>& t) { t[0].originX = 10; }},
        {"the cell size", [](std::vector<TerrainTile>& t) { t[0].cellSize = 90; }},
        {"the shape",
         [](std::vector<TerrainTile>& t) {
             t[0] = tileFromRows(0, 0, 100, {"#", "#", "#"});
         }},
        {"another tile",
         [](std::vector<TerrainTile>& t) { t.push_back(tileFromRows(0, 500, 100, {"#"})); }},
        {"no tiles", [](std::vector<TerrainTile>& t) { t.clear(); }},
    };
    for (const Change& c : changes) {
        client_.scaffoldPieces.clear();
        const uint64_t hash = client_.terrainHash;
        c.apply(client_.terrainTiles);
        draw();  // without a notice the change is not looked for
        EXPECT_TRUE(client_.scaffoldPieces.empty()) << c.what;
        EXPECT_EQ(client_.terrainHash, hash) << c.what;
        client_.backdropRefresh = 1;
        draw();
        EXPECT_NE(client_.terrainHash, hash) << c.what;
        EXPECT_EQ(client_.scaffoldPieces, collectOccupiedTerrainCells(client_.terrainTiles))
            << c.what;
        client_.terrainTiles = {tileFromRows(0, 0, 100, {"###"})};
        client_.backdropRefresh = 1;
        draw();
    }
}

ScaffoldPiece module(float x, float y, float s = 100) {
    ScaffoldPiece p;
    p.x = x;
    p.y = y;
    p.cellSize = s;
    p.tile = kSingle;
    return p;
}
ScaffoldPiece girder(float x, float y, int32_t rotation) {
    ScaffoldPiece p = module(x, y);
    p.longFlag = 1;
    p.tile = 2;
    p.rotation = rotation;
    return p;
}

TEST_F(ZoneBackdrop, DrawsEachPieceOncePerRepetitionThatReachesTheView) {
    struct Case {
        const char* what;
        ZoneBounds bounds;
        WorldPoint own;
        ScaffoldPiece piece;
        size_t copies;
    } cases[] = {
        {"in view", {2600, 2600, 0, 0}, {0, 0}, module(300, -200), 1},
        {"touching the view's edge", {2600, 2600, 0, 0}, {0, 0}, module(1050, 0), 1},
        {"just beyond it", {2600, 2600, 0, 0}, {0, 0}, module(1051, 0), 0},
        {"beyond it below", {2600, 2600, 0, 0}, {0, 0}, module(0, -751), 0},
        // Culled by its turned extent: 50 across, 200 along.
        {"a girder turned upright, 150 beyond its long reach",
         {2600, 2600, 0, 0},
         {0, 0},
         girder(1100, 0, 1),
         0},
        {"a girder turned upright, reaching in from below",
         {2600, 2600, 0, 0},
         {0, 0},
         girder(0, 890, 1),
         1},
        {"across the seam of a wrapping zone", {2600, 2600, 1, 1}, {2500, 0}, module(-2550, 50), 1},
        {"across the edge of a closed zone", {2600, 2600, 0, 0}, {2500, 0}, module(-2550, 50), 0},
        {"a zone smaller than the view: 3 x 3 copies", {300, 300, 1, 1}, {0, 0}, module(50, 50), 9},
        {"wrapping in x only: 3 copies", {300, 300, 1, 0}, {0, 0}, module(50, 50), 3},
    };
    for (const Case& c : cases) {
        zoneBounds = c.bounds;
        client_.entities[0].x = c.own.x;
        client_.entities[0].y = c.own.y;
        client_.backdropRefresh = 0;
        client_.scaffoldPieces = {c.piece};
        draw(1000, 700);
        EXPECT_EQ(moduleCopies() + girderCopies(), c.copies) << c.what;
        EXPECT_EQ(girderCopies(), c.piece.longFlag ? c.copies : 0u) << c.what;
    }
}

// The screen rectangle and texture range a list's vertices span.
struct Span {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
};
Span spanOf(const std::vector<SpriteVertex>& list, int width, int height) {
    Span s;
    for (const SpriteVertex& v : list) {
        const float x = (v.x + 1.0f) * 0.5f * static_cast<float>(width);
        const float y = (1.0f - v.y) * 0.5f * static_cast<float>(height);
        s.left = std::min(s.left, x);
        s.right = std::max(s.right, x);
        s.top = std::min(s.top, y);
        s.bottom = std::max(s.bottom, y);
        s.u0 = std::min(s.u0, v.u);
        s.u1 = std::max(s.u1, v.u);
        s.v0 = std::min(s.v0, v.v);
        s.v1 = std::max(s.v1, v.v);
    }
    return s;
}

TEST_F(ZoneBackdrop, AQuadShowsItsAtlasTileInTheLayerTintWithItsOwnLightPhase) {
    const float z = 0.36f * 720.0f / 1080.0f;  // the default zoom at 720 pixels high
    struct Case {
        const char* what;
        ScaffoldPiece piece;
        int32_t layer;
        float width, height;   // on screen, in world units
        float u0, u1, v0, v1;  // atlas pixels
        float r, g, b;
    } cases[] = {
        {"a single module in layer 3", module(200, -100), 3, 100, 100, 1091, 1517, 521, 941, 0.91f,
         0.97f, 1.0f},
        {"an upright girder in layer 5", girder(200, -100, 1), 5, 100, 400, 1, 1252, 646, 897,
         0.97f, 0.91f, 0.94f},
        {"a layer past 5 tints as layer 0", module(200, -100), 6, 100, 100, 1091, 1517, 521, 941,
         1.0f, 0.98f, 0.95f},
    };
    for (const Case& c : cases) {
        client_.currentZoneKind = c.layer;
        client_.clientClock = 10.0f;
        client_.backdropRefresh = 0;
        ScaffoldPiece piece = c.piece;
        piece.hash = 1024 * 7 + 100;
        client_.scaffoldPieces = {piece};
        draw();
        const std::vector<SpriteVertex>& list =
            piece.longFlag ? client_.scaffoldGirderSprites : client_.scaffoldSprites;
        ASSERT_EQ(list.size(), 24u) << c.what;
        const bool girderAtlas = piece.longFlag != 0;
        const float atlasW = girderAtlas ? 1254.0f : 1536.0f;
        const float atlasH = girderAtlas ? 1254.0f : 1024.0f;
        const Span s = spanOf(list, 1280, 720);
        EXPECT_NEAR(s.left, 640 + (200 - 0.5f * c.width) * z, 0.01f) << c.what;
        EXPECT_NEAR(s.right, 640 + (200 + 0.5f * c.width) * z, 0.01f) << c.what;
        EXPECT_NEAR(s.top, 360 + (-100 - 0.5f * c.height) * z, 0.01f) << c.what;
        EXPECT_NEAR(s.bottom, 360 + (-100 + 0.5f * c.height) * z, 0.01f) << c.what;
        EXPECT_NEAR(s.u0 * atlasW, c.u0, 1e-3f) << c.what;
        EXPECT_NEAR(s.u1 * atlasW, c.u1, 1e-3f) << c.what;
        EXPECT_NEAR(s.v0 * atlasH, c.v0, 1e-3f) << c.what;
        EXPECT_NEAR(s.v1 * atlasH, c.v1, 1e-3f) << c.what;
        for (const SpriteVertex& v : list) {
            EXPECT_FLOAT_EQ(v.r, c.r) << c.what;
            EXPECT_FLOAT_EQ(v.g, c.g) << c.what;
            EXPECT_FLOAT_EQ(v.b, c.b) << c.what;
            EXPECT_FLOAT_EQ(v.opacity, 1.0f) << c.what;
            // The sprite shader's clock mode, phased by the hash's low ten bits.
            EXPECT_FLOAT_EQ(v.glow, -(1.0f + 0.7f * 10.0f + 0.021f * 100.0f)) << c.what;
        }
    }
}

TEST_F(ZoneBackdrop, TheQuartersOfAPieceMeetAtItsAtlasCentrePoint) {
    // A corner module's atlas centre (914, 175) lies off its tile's middle: the left quarters
    // take 588-914 across and the right ones 914-1001, each a half of the piece on screen.
    client_.backdropRefresh = 0;
    ScaffoldPiece piece = module(0, 0);
    piece.tile = kCorner;
    client_.scaffoldPieces = {piece};
    draw();
    ASSERT_EQ(client_.scaffoldSprites.size(), 24u);
    for (size_t quad = 0; quad < 4; ++quad) {
        const std::vector<SpriteVertex> one(client_.scaffoldSprites.begin() + 6 * quad,
                                            client_.scaffoldSprites.begin() + 6 * quad + 6);
        const Span s = spanOf(one, 1280, 720);
        const bool left = s.right <= 640.01f;
        const bool top = s.bottom <= 360.01f;
        EXPECT_NEAR(s.u0 * 1536, left ? 588 : 914, 1e-3f) << quad;
        EXPECT_NEAR(s.u1 * 1536, left ? 914 : 1001, 1e-3f) << quad;
        EXPECT_NEAR(s.v0 * 1024, top ? 89 : 175, 1e-3f) << quad;
        EXPECT_NEAR(s.v1 * 1024, top ? 175 : 478, 1e-3f) << quad;
    }
}

}  // namespace
}  // namespace halcyra
