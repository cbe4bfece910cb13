// Ships, scenery and structures on a real device: each lands where the camera puts it, a copy
// across a wrapping seam is drawn on the near side, the training grounds' exit shows only over
// charted ground, and a picture is culled only when none of it can reach the screen. The page
// test draws a whole scene with the generated pictures and saves world_scene_page.png.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/text/text_canvas.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "render/world/ship_drawing.h"
#include "render/world/world_pass.h"
#include "render/world/world_scene.h"
#include "render/world/zone_structures.h"
#include "rules/ship_classes.h"
#include "sim/missions/training_arena.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/gpu_fixture.h"
#include "tests/support/network_client_access.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

using testing::near;

platform::GpuTexture* solidTexture(GameClient* client, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> texels(8 * 8 * 4);
    for (size_t i = 0; i < texels.size(); i += 4) {
        texels[i] = r;
        texels[i + 1] = g;
        texels[i + 2] = b;
        texels[i + 3] = 255;
    }
    const platform::TextureLevel level{8, 8, texels.data()};
    uint32_t code = 0;
    return platform::createTexture(client->device, {&level, 1}, &code);
}

void holdLayout(GameClient* client, const ZoneLayout& layout) {
    auto& state = testing::NetworkClientAccess::state(client->network);
    state.zoneLayout = layout;
    state.zoneLayoutPresent = 1;
}

// A surface system of the first layer, large enough for the training grounds, wrapping on both
// axes and hiding nothing.
ZoneLayout surfaceLayerZeroLayout() {
    ZoneLayout layout;
    layout.zoneClass = 2;
    layout.classA = 0;
    layout.classB = 0;
    layout.halfWidth = 100000;
    layout.halfHeight = 100000;
    layout.flags = 3;
    return layout;
}

class WorldSceneGpu : public testing::GpuClientTest<200, 150> {
protected:
    void SetUp() override {
        GpuClientTest::SetUp();
        if (HasFatalFailure()) return;
        saved_ = zoneBounds;
        zoneBounds = ZoneBounds{100000, 100000, 1, 1};
        // One pixel per unit.
        client_.cameraZoom = 1080.0f / static_cast<float>(kHeight);
        client_.textures.slots[static_cast<size_t>(shipClassSlot(1))] =
            solidTexture(&client_, 255, 0, 0);
        client_.textures.slots[static_cast<size_t>(singleSlot(PicStationDebris))] =
            solidTexture(&client_, 0, 255, 0);
        platform::setBlendMode(client_.device, platform::BlendMode::Alpha);
        clear(0, 0, 0);
    }
    void TearDown() override {
        zoneBounds = saved_;
        GpuClientTest::TearDown();
    }

    ZoneEntity& machineShip(WorldPoint at) {
        ZoneEntity& e = client_.entities[1];
        e.alive = 1;
        e.entityNumber = 1;
        e.hullClass = 1;
        e.x = at.x;
        e.y = at.y;
        return e;
    }

    ZoneBounds saved_;
};

TEST_F(WorldSceneGpu, AShipAppearsWhereTheCameraPutsItsWorldPoint) {
    client_.entities[0].x = 500;
    client_.entities[0].y = -300;
    machineShip({540, -280});
    ASSERT_NEAR(pixelsPerWorldUnit(&client_), 1.0f, 1e-5f);
    drawEntityShips(&client_);
    const Vec2 p = worldToScreen(&client_, {540, -280});
    EXPECT_NEAR(p.x, 140.0f, 1e-3f);
    EXPECT_NEAR(p.y, 95.0f, 1e-3f);
    EXPECT_TRUE(near(pixel(140, 95), 255, 0, 0));
    // The picture ends where its class sizing puts its edge.
    const float half = shipClass(1).drawSize / 0.86f * shipSpriteScale(1).x;
    EXPECT_TRUE(near(pixel(140 - static_cast<int>(half) + 2, 95), 255, 0, 0));
    EXPECT_TRUE(near(pixel(140 - static_cast<int>(half) - 3, 95), 0, 0, 0));
}

TEST_F(WorldSceneGpu, AShipJustAcrossAWrappingSeamIsDrawnOnTheNearSide) {
    zoneBounds = ZoneBounds{1000, 1000, 1, 1};
    client_.entities[0].x = 990;
    machineShip({-990, 0});  // 20 units to the right across the seam
    drawEntityShips(&client_);
    EXPECT_TRUE(near(pixel(120, 75), 255, 0, 0));
    EXPECT_TRUE(near(pixel(20, 75), 0, 0, 0));
}

TEST_F(WorldSceneGpu, SceneryIsCulledOnlyWhenNoneOfItsPictureCanShow) {
    // The picture of radius 1000 reaches 1163 units; its centre lies 1140 units beyond the half
    // view and margin, so its left edge still covers the right edge of the window.
    const float halfView = 100.0f;
    WorldObstacle rock;
    rock.active = 1;
    rock.radius = 1000;
    rock.x = halfView + 1140.0f;
    client_.obstacles.push_back(rock);
    drawZoneScenery(&client_);
    EXPECT_TRUE(near(pixel(195, 75), 0, 255, 0));
    // A little farther, and nothing of it reaches the window: it is not drawn.
    clear(0, 0, 0);
    client_.obstacles[0].x = halfView + 1300.0f;
    drawZoneScenery(&client_);
    EXPECT_TRUE(near(pixel(195, 75), 0, 0, 0));
}

TEST_F(WorldSceneGpu, TheTrainingExitShowsOnlyOverChartedGround) {
    client_.currentZoneKind = 0;
    const TrainingArenaLayout& arena = trainingGroundsLayout(&client_);
    client_.entities[0].x = arena.innerPoint.x;
    client_.entities[0].y = arena.innerPoint.y;
    client_.cameraZoom = 0.2f * 1080.0f / static_cast<float>(kHeight);  // 0.2 pixels per unit
    ZoneLayout layout = surfaceLayerZeroLayout();
    holdLayout(&client_, layout);
    drawTrainingGrounds(&client_);
    flushGeometryBatch(&client_);
    // The exit's faint cyan disc (alpha 0.1) under the view centre.
    EXPECT_TRUE(near(pixel(100, 75), 9, 26, 26, 3));
    // Hidden uncharted ground, nothing charted: the exit is not drawn.
    clear(0, 0, 0);
    layout.flags = 3 | kLayoutCharted;
    holdLayout(&client_, layout);
    drawTrainingGrounds(&client_);
    flushGeometryBatch(&client_);
    EXPECT_TRUE(near(pixel(100, 75), 0, 0, 0));
    // The fixed overview shows everything.
    client_.spectatorView = 1;
    client_.spectatorCentre = arena.innerPoint;
    client_.spectatorScale = 0.2f;
    drawTrainingGrounds(&client_);
    flushGeometryBatch(&client_);
    EXPECT_TRUE(near(pixel(100, 75), 9, 26, 26, 3));
}

TEST_F(WorldSceneGpu, ThrustFlamesLieBehindTheShipAndReverseFlamesBeforeIt) {
    ZoneEntity& e = machineShip({0, 0});
    e.hullClass = 0;
    e.shapeKind = 0;
    e.shapeVariant = 0;
    e.thrust = 1;
    e.boost = 1;
    client_.entities[0].alive = 0;
    drawEntityThrust(&client_, e);
    flushGeometryBatch(&client_);
    const CollisionShape hull = buildHullPolygon(0, 0, 0.0f, false, false, false, -1);
    const int behind = 100 + static_cast<int>(hull.minX) - 12;
    const auto flame = pixel(behind, 75 + static_cast<int>(0.2f * (hull.maxY - hull.minY)));
    EXPECT_GT(flame[0], 200);  // orange: a machine ship's flame
    EXPECT_LT(flame[2], 120);
    clear(0, 0, 0);
    e.reverse = 1;
    drawEntityReverseThrust(&client_, e);
    flushGeometryBatch(&client_);
    EXPECT_TRUE(
        near(pixel(behind, 75 + static_cast<int>(0.2f * (hull.maxY - hull.minY))), 0, 0, 0));
    const int ahead = 100 + static_cast<int>(hull.maxX) + 8;
    EXPECT_GT(pixel(ahead, 75 + static_cast<int>(0.2f * (hull.maxY - hull.minY)))[0], 200);
}

// The page: the generated pictures at 1280 x 720.
// The left column's turret just above the arena's middle (after 15 pairs along the long sides).
constexpr size_t kLeftColumnTurret = 30 + 2 * 4;

class WorldScenePage : public testing::ScreenPageTest<1280, 720> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        saved_ = zoneBounds;
        zoneBounds = ZoneBounds{100000, 100000, 1, 1};
        buildScene();
    }
    void TearDown() override {
        zoneBounds = saved_;
        ScreenPageTest::TearDown();
    }

    void buildScene() {
        GameClient& c = client_;
        c.currentZoneKind = 0;
        c.cameraZoom = 0.5f;  // a third of a pixel per unit at 720 pixels high
        const TrainingArenaLayout& arena = trainingGroundsLayout(&c);
        const float cx = arena.outerPoint.x + 1350.0f, cy = arena.centre.y;
        centre_ = {cx, cy};
        ZoneEntity& own = c.entities[0];
        own.x = cx;
        own.y = cy;
        own.thrust = 1;
        c.activeShipClass = 4;
        c.routeCalibration = 2;
        c.calibrationCountdown = 2.0f;  // the charging layer transfer's interference
        ZoneLayout layout = surfaceLayerZeroLayout();
        layout.sites.push_back({1, 14, 0, cx - 1250.0f, cy + 1130.0f, 400.0f});
        holdLayout(&c, layout);
        // A row of ships of several classes above, flames lit, one boosting.
        const int classes[] = {1, 3, 5, 10, 14, 17, 19, 20};
        for (int i = 0; i < 8; ++i) {
            ZoneEntity& e = c.entities[static_cast<size_t>(1 + i)];
            e = ZoneEntity{};
            e.alive = 1;
            e.entityNumber = 1 + i;
            e.hullClass = static_cast<uint8_t>(classes[i]);
            e.x = cx - 1650.0f + 470.0f * i;
            e.y = cy - 830.0f;
            e.angle = 0.3f * i - 0.9f;
            e.thrust = 1;
            e.boost = i % 3 == 0;
        }
        // Machine ships: a faction gunship, a plain raider and an elite, with orange flames.
        const struct {
            uint8_t kind, variant, elite;
            float x, y;
        } machines[] = {
            {1, 2, 0, 250.0f, 600.0f}, {0, 7, 0, 600.0f, 640.0f}, {0, 7, 1, 950.0f, 600.0f}};
        for (int i = 0; i < 3; ++i) {
            ZoneEntity& e = c.entities[static_cast<size_t>(10 + i)];
            e = ZoneEntity{};
            e.alive = 1;
            e.entityNumber = 10 + i;
            e.hullClass = 0;
            e.shapeKind = machines[i].kind;
            e.shapeVariant = machines[i].variant;
            e.elite = machines[i].elite;
            e.x = cx + machines[i].x;
            e.y = cy + machines[i].y;
            e.angle = 3.1f;
            e.thrust = 1;
            e.boost = 1;
        }
        WorldObstacle rock;
        rock.active = 1;
        rock.placed = 1;
        rock.shapeKind = 33;
        rock.radius = 120;
        rock.x = cx - 350.0f;
        rock.y = cy + 700.0f;
        c.obstacles.push_back(rock);
        rock.placed = 0;
        rock.radius = 70;
        rock.x = cx + 250.0f;
        rock.y = cy + 250.0f;
        c.obstacles.push_back(rock);
        for (size_t i = 0; i < c.backdropPoints.size(); ++i)
            c.backdropPoints[i] = {cx - 2000.0f + 15.4f * i,
                                   cy - 1100.0f + 8.3f * ((i * 37) % 260)};
        c.beams.push_back({cx + 1300.0f, cy + 500.0f, cx + 1750.0f, cy + 850.0f, 0.6f, 1.0f, 1, 3});
        c.explosionFlashes.push_back({cx + 350.0f,
                                      cy - 420.0f,
                                      0.5f,
                                      1.0f,
                                      0.0f,
                                      {1.0f, 0.4f, 0.1f, 1.0f},
                                      140.0f,
                                      1.0f,
                                      0});
        c.blastRings.push_back(
            {cx + 350.0f, cy - 420.0f, 0.6f, 1.2f, 180.0f, 1, 40.0f, 0.5f, 0.3f});
        for (int i = 0; i < 12; ++i) {
            const float a = 0.52f * i;
            c.sparks.push_back({cx + 350.0f + 60.0f * std::cos(a),
                                cy - 420.0f + 60.0f * std::sin(a),
                                200.0f * std::cos(a),
                                200.0f * std::sin(a),
                                0.4f,
                                0.6f,
                                {1.0f, 0.7f, 0.2f, 1.0f}});
        }
        RingOutStrike strike;
        strike.markerX = arena.markers[kLeftColumnTurret].x;
        strike.markerY = arena.markers[kLeftColumnTurret].y;
        strike.targetX = cx + 900.0f;
        strike.targetY = cy - 250.0f;
        strike.age = 0.16f;
        strike.hullClass = 2;
        strike.sizeValue = shipClass(2).drawSize;
        c.ringOutStrikes.push_back(strike);
        // Left column turrets aim into the arena.
        c.boundaryTurretAngles.assign(arena.markers.size(), 0.4f);
    }

    // The world part of a frame, in the composer's order.
    void drawScene() {
        GameClient& c = client_;
        platform::clearTarget(c.device, 0.008f, 0.012f, 0.028f, 1.0f);
        c.textOverlay.clear();
        platform::setBlendMode(c.device, platform::BlendMode::Alpha);
        drawZoneScenery(&c);
        drawLandmarkImages(&c);
        platform::setBlendMode(c.device, platform::BlendMode::Alpha);
        flushGeometryBatch(&c);
        drawMiningDepots(&c);
        drawTrainingGrounds(&c);
        drawGraveyardSites(&c);
        drawCasinoSite(&c);
        drawBackgroundStars(&c);
        drawBeamEffects(&c);
        flushGeometryAndResetBlend(&c);
        platform::setBlendMode(c.device, platform::BlendMode::Alpha);
        drawSparkEffects(&c);
        drawBlastRingEffects(&c);
        for (const ZoneEntity& e : c.entities)
            drawEntityThrust(&c, e);
        flushGeometryBatch(&c);
        platform::setBlendMode(c.device, platform::BlendMode::Alpha);
        drawWorldObjectSprites(&c);
        drawEntityShips(&c);
        drawOwnShip(&c);
        drawOwnShipTransition(&c);
        flushBatchAndRestore2DStates(&c);
        drawExplosionFlashes(&c);
        drawDebrisEffects(&c);
        flushGeometryAndResetBlend(&c);
        drawRingOutStrikes(&c);
        for (const ZoneEntity& e : c.entities)
            drawEntityReverseThrust(&c, e);
        drawEntityCaptions(&c);
        flushAllLayers(&c);
    }

    ZoneBounds saved_;
    WorldPoint centre_;
};

TEST_F(WorldScenePage, DrawsShipsStructuresAndTheTrainingGroundsAndSavesThePage) {
    client_.clientClock = 1.37f;
    drawScene();
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(readFrame(rgba));
    ASSERT_TRUE(savePage("world_scene_page.png", rgba));
    // Not an empty page: a good share of it is brighter than the cleared background.
    EXPECT_GT(countIn(rgba, 0, kFrameRect, testing::brighterThan(120)), rgba.size() / 4 / 20);
}

TEST_F(WorldScenePage, ABusySceneAllocatesNothingOnceWarm) {
    const float clocks[] = {1.0f, 1.4f, 1.8f, 2.2f, 2.6f, 3.0f};
    for (int frame = 0; frame < 6; ++frame) {
        client_.clientClock = clocks[frame];
        const int64_t before = testing::heapAllocations();
        drawScene();
        if (frame >= 3) {
            EXPECT_EQ(testing::heapAllocations() - before, 0) << "frame " << frame;
        }
    }
}

}  // namespace
}  // namespace halcyra
