// The scaffold backdrop drawn at 1280 x 720 over the deep-space background and saved as
// zone_backdrop_page.png: a hand-built station of every module shape with girders along its long
// runs; the same station in the tint of layer 3; the generated cave zone's terrain in a whole
// world frame; and, on black, a wrapping zone smaller than the view, whose one small frame
// repeats across the screen. Once warm, the frame allocates nothing. The sensor scope's view of the
// cave's cells, far smaller than a pixel there, saved as scope_terrain_page.png beside the same
// cells filled one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "hud/chart/zone_backdrop.h"
#include "platform/gpu/gpu_device.h"
#include "render/camera.h"
#include "render/frame_composer.h"
#include "render/frozen_frame.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/sensor_scope.h"
#include "sim/zones/zone_bounds.h"
#include "tests/sim/geometry_fixtures.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"
#include "tests/world_frame/busy_world.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kCell = 120.0f;

// A station from rows of '#' (the first row is the top of the screen): rings, spurs, crossings,
// lone modules and three long runs, two of them long enough for girders.
const std::vector<std::string> kStation = {
    "...............................", ".##################........#...",
    ".#................#..#.....#...", ".#..#####.........#.###....#...",
    ".#..#...#.........#..#.....#...", ".#..#...#####.....#........#...",
    ".#..#.......#.....#...#....#...", ".#..#########.....#........#...",
    ".#................#...##...#...", ".##################........#...",
    "...........#...............#...", "...........#.....#.#.#.....#...",
    ".....#######################...", "...........#...............#...",
    "...........................#...",
};

bool isScaffold(const testing::Pixel& p) {
    return p[0] + p[1] + p[2] > 150;
}

class ZoneBackdropPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        saved_ = zoneBounds;
        enterFlight();
    }
    void TearDown() override {
        zoneBounds = saved_;
        releaseFrozenFrame(&client_);
        ScreenPageTest::TearDown();
    }

    // The station with its top-left cell at (x0, y0), the view on its middle.
    void buildStation(ZoneBounds bounds) {
        zoneBounds = bounds;
        const float x0 = -0.5f * kCell * static_cast<float>(kStation[0].size());
        const float y0 = -0.5f * kCell * static_cast<float>(kStation.size());
        client_.terrainTiles = {testing::tileFromRows(x0, y0, kCell, kStation)};
        client_.backdropRefresh = 1;
        client_.entities[0].x = 0;
        client_.entities[0].y = 0;
        client_.cameraZoom = 0.54f;
    }
    // The backdrop as the world pass draws it: blended, its view half extents with the margin.
    void drawBackdrop() {
        const float s = pixelsPerWorldUnit(&client_);
        platform::setBlendMode(client_.device, platform::BlendMode::Alpha);
        refreshZoneBackdrop(&client_, kWidth * 0.5f / s + 112.0f, kHeight * 0.5f / s + 112.0f);
        platform::setBlendMode(client_.device, platform::BlendMode::Opaque);
    }
    Vec2 cellCentre(int column, int row) const {
        const float x0 = -0.5f * kCell * static_cast<float>(kStation[0].size());
        const float y0 = -0.5f * kCell * static_cast<float>(kStation.size());
        return worldToScreen(&client_, {x0 + (column + 0.5f) * kCell, y0 + (row + 0.5f) * kCell});
    }
    UiRect around(Vec2 p, float half) const { return {p.x - half, p.y - half, 2 * half, 2 * half}; }

    ZoneBounds saved_;
};

TEST_F(ZoneBackdropPage, DrawsTheScaffoldingOverTerrainAndSavesIt) {
    std::vector<uint8_t> page;
    buildStation(ZoneBounds{2600, 2600, 0, 0});
    client_.currentZoneKind = 0;
    captureOverBackground([&] { drawBackdrop(); }, page);
    ASSERT_FALSE(client_.scaffoldGirderSprites.empty()) << "the long runs carry girders";
    client_.currentZoneKind = 3;
    captureOverBackground([&] { drawBackdrop(); }, page);

    ASSERT_TRUE(testing::buildBusyWorld(&client_, false)) << client_.startupError;
    testing::addCaveWalls(&client_);
    drawFrame(&client_, false);
    flushAllLayers(&client_);
    appendFrame(page);
    const size_t cavePieces = client_.scaffoldSprites.size() + client_.scaffoldGirderSprites.size();

    // A wrapping zone of 1440 x 960 units, smaller than the view: a frame of cells along its
    // edges around a small cross, shown again one zone width to the right and one height down.
    zoneBounds = ZoneBounds{720, 480, 1, 1};
    client_.terrainTiles = {
        testing::tileFromRows(-720, -480, kCell,
                              {"############", "#..........#", "#....#.....#", "#...###....#",
                               "#....#.....#", "#..........#", "#..........#", "############"})};
    client_.backdropRefresh = 1;
    client_.entities[0].x = 0;
    client_.entities[0].y = 0;
    client_.cameraZoom = 0.5625f;  // a zone width is a whole number of pixels
    // On black, so that the repetitions can be compared pixel for pixel.
    clear(0.0f, 0.0f, 0.0f);
    drawBackdrop();
    flushAllLayers(&client_);
    appendFrame(page);
    ASSERT_TRUE(savePage(ZONE_BACKDROP_PAGE, page));
    const float period = 1440.0f * pixelsPerWorldUnit(&client_);
    const Vec2 corner = worldToScreen(&client_, {-420, -420});  // a cell of the top edge

    // Scaffolding on the station's cells, none on its open ones.
    buildStation(ZoneBounds{2600, 2600, 0, 0});
    for (const auto& [column, row] : {std::pair{1, 1}, {8, 3}, {27, 12}, {11, 12}, {21, 3}}) {
        EXPECT_GT(countIn(page, 0, around(cellCentre(column, row), 4), isScaffold), 10u)
            << column << ", " << row;
    }
    for (const auto& [column, row] : {std::pair{14, 10}, {6, 5}, {24, 5}}) {
        EXPECT_EQ(countIn(page, 0, around(cellCentre(column, row), 6), isScaffold), 0u)
            << column << ", " << row;
    }
    EXPECT_GT(cavePieces, 24u * 20) << "the cave shows its walls";
    EXPECT_GT(countIn(page, 2, kFrameRect, isScaffold), static_cast<size_t>(kWidth) * kHeight / 20);

    // The wrapping zone's picture repeats one zone width (1440 units) to the right.
    size_t same = 0, lit = 0;
    for (int dy = -10; dy <= 10; ++dy) {
        for (int dx = -10; dx <= 10; ++dx) {
            const testing::Pixel a = pixelOf(page, 3, corner.x + dx, corner.y + dy);
            const testing::Pixel b = pixelOf(page, 3, corner.x + period + dx, corner.y + dy);
            lit += isScaffold(a) ? 1 : 0;
            same += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 24;
        }
    }
    EXPECT_GT(lit, 40u);
    EXPECT_GT(same, 21u * 21u * 9 / 10);
}

// Cells smaller than a pixel are widened to a pixel, so they overlap; where they do, the scope
// shows them blended as their own fills would blend, however it draws them. The cave's walls lie a
// little less than a pixel apart there; a dense field of cells a third of a pixel apart overlaps
// three deep.
TEST_F(ZoneBackdropPage, TheScopeBlendsOverlappingCellsAsTheirOwnFillsWould) {
    ASSERT_TRUE(testing::buildBusyWorld(&client_, false)) << client_.startupError;
    testing::addCaveWalls(&client_);
    const ScopeGeometry scope = scopeGeometry(&client_);
    ASSERT_FALSE(client_.terrainTiles.empty());
    const std::vector<TerrainTile> cave = client_.terrainTiles;
    // 200 x 200 cells around the focus, three in four solid.
    TerrainTile dense;
    dense.columns = dense.rows = 200;
    dense.cellSize = 0.3f / scope.scale;
    dense.originX = scope.focus.x - 100.0f * dense.cellSize;
    dense.originY = scope.focus.y - 100.0f * dense.cellSize;
    for (int i = 0; i < 200 * 200; ++i)
        dense.cells.push_back((i * 7 + i / 200 * 13) % 4 != 0);
    struct Case {
        const char* name;
        std::vector<TerrainTile> tiles;
        size_t inked, blended;
    };
    const Case cases[] = {{"the cave's walls", cave, 1000, 10},
                          {"cells a third of a pixel apart", {dense}, 3000, 2500}};
    constexpr Color kCell{0.45f, 0.48f, 0.52f, 0.2f};
    const float inner = scope.radius - 6.0f - 2.0f;
    std::vector<uint8_t> page;
    for (const Case& c : cases) {
        client_.terrainTiles = c.tiles;
        ASSERT_LT(c.tiles.front().cellSize * scope.scale, 1.0f) << c.name;
        const int frame = static_cast<int>(page.size() / (4 * kWidth * kHeight));
        clear(0.0f, 0.0f, 0.0f);
        drawScopeTerrain(&client_, scope);
        flushAllLayers(&client_);
        appendFrame(page);
        // Each cell wholly inside the scope as its own square of a pixel, one fill after another.
        clear(0.0f, 0.0f, 0.0f);
        for (const TerrainTile& tile : c.tiles) {
            for (int32_t row = 0; row < tile.rows; ++row) {
                for (int32_t column = 0; column < tile.columns; ++column) {
                    if (!tile.cells[static_cast<size_t>(row) * tile.columns + column]) continue;
                    const Vec2 p =
                        scopePoint(scope, {tile.originX + (column + 0.5f) * tile.cellSize,
                                           tile.originY + (row + 0.5f) * tile.cellSize});
                    if (std::hypot(p.x - scope.centre.x, p.y - scope.centre.y) > inner) continue;
                    const Vec2 square[4] = {{p.x - 0.5f, p.y - 0.5f},
                                            {p.x + 0.5f, p.y - 0.5f},
                                            {p.x + 0.5f, p.y + 0.5f},
                                            {p.x - 0.5f, p.y + 0.5f}};
                    client_.textOverlay.addPolygon(square, 4, 0.0f, kCell);
                }
            }
        }
        flushAllLayers(&client_);
        appendFrame(page);

        // Inside the rim (which cuts cells the one-by-one fills leave out), pixel for pixel: each
        // of the one-by-one fills rounds to eight bits, so a pixel a dozen cells deep drifts by a
        // few levels.
        size_t inked = 0, blended = 0, differing = 0;
        int worst = 0;
        const float compared = inner - 2.0f;
        for (int y = static_cast<int>(scope.centre.y - compared);
             y <= static_cast<int>(scope.centre.y + compared); ++y) {
            for (int x = static_cast<int>(scope.centre.x - compared);
                 x <= static_cast<int>(scope.centre.x + compared); ++x) {
                if (std::hypot(x + 0.5f - scope.centre.x, y + 0.5f - scope.centre.y) > compared)
                    continue;
                const testing::Pixel a = pixelOf(page, frame, x, y);
                const testing::Pixel b = pixelOf(page, frame + 1, x, y);
                inked += b[0] > 0;
                blended += b[2] >= 29;  // more than one cell's ink at most
                int difference = 0;
                for (int i = 0; i < 3; ++i)
                    difference = std::max(difference, std::abs(a[i] - b[i]));
                worst = std::max(worst, difference);
                differing += difference > 8;
            }
        }
        EXPECT_GT(inked, c.inked) << c.name;
        EXPECT_GT(blended, c.blended) << c.name;
        EXPECT_EQ(differing, 0u) << c.name << ": the largest difference was " << worst;
    }
    ASSERT_TRUE(savePage(SCOPE_TERRAIN_PAGE, page));
}

TEST_F(ZoneBackdropPage, AWarmFrameAllocatesNothingAndANoticeWithoutChangeRebuildsNothing) {
    buildStation(ZoneBounds{2600, 2600, 0, 0});
    drawOverBackground([&] { drawBackdrop(); });
    const ScaffoldPiece* pieces = client_.scaffoldPieces.data();
    const int64_t before = testing::heapAllocations();
    for (int frame = 0; frame < 3; ++frame) {
        client_.clientClock += 1.0f / 60.0f;
        client_.entities[0].x += 7.0f;
        client_.backdropRefresh = frame == 1;
        drawOverBackground([&] { drawBackdrop(); });
    }
    EXPECT_EQ(testing::heapAllocations() - before, 0);
    EXPECT_EQ(client_.scaffoldPieces.data(), pieces) << "the same tiles keep their pieces";
}

}  // namespace
}  // namespace halcyra
