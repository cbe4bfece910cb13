// The passes a frame runs in each of its branches, in order, and what reaches the window: the
// threat tint, a shot, a shield flash, a contact on the scope and one across the zone's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "render/frame_composer.h"
#include "render/frozen_frame.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/sensor_scope.h"
#include "render/world/world_markers.h"
#include "sim/zones/zone_bounds.h"
#include "tests/support/overlay_page.h"

namespace halcyra {
namespace {

using Trace = std::vector<std::string>;

// No texture catalogue: the window shows only what the passes draw themselves.
class FramePasses : public testing::OverlayClientTest<1280, 720> {
protected:
    void SetUp() override {
        OverlayClientTest::SetUp();
        if (HasFatalFailure()) return;
        zoneBounds = kOpenZoneBounds;
        client_.outOfWorld = 0;
        client_.activeShipClass = 1;
        for (ZoneEntity& e : client_.entities)
            e.alive = 0;
        client_.entities[0].alive = 1;
        client_.tracePasses = 1;
        client_.passTrace.reserve(64);
    }
    void TearDown() override {
        releaseFrozenFrame(&client_);
        OverlayClientTest::TearDown();
    }
    Trace frame(bool present = false) {
        client_.passTrace.clear();
        drawFrame(&client_, present);
        return Trace(client_.passTrace.begin(), client_.passTrace.end());
    }
};

TEST_F(FramePasses, EachBranchRunsItsPassesInOrder) {
    struct Case {
        const char* name;
        void (*setUp)(GameClient*);
        bool present;
        Trace expected;
    };
    const Trace world = {"riftGates", "scenery", "structures", "stars", "effects", "ships"};
    auto plus = [](Trace a, const Trace& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"in flight", [](GameClient*) {}, true,
         plus(world, {"hud", "scope", "moduleBar", "panels", "modals", "present"})},
        {"zone chart",
         [](GameClient* c) { c->zoneChartOpen = 1; },
         true,
         {"fullScreenOverlay", "present"}},
        {"zone chart unpresented",
         [](GameClient* c) { c->zoneChartOpen = 1; },
         false,
         {"fullScreenOverlay"}},
        {"uplink failure",
         [](GameClient* c) { c->uplinkFailureScreen = 1; },
         true,
         {"fullScreenOverlay", "present"}},
        {"out of the world", [](GameClient* c) { c->outOfWorld = 1; }, true, {"outOfWorld"}},
        {"casino", [](GameClient* c) { c->inCasino = 1; }, true, {"casino"}},
        {"live view",
         [](GameClient* c) {
             c->liveViewActive = 1;
             c->zoneChartOpen = 1;  // the chart belongs to the main window only
             c->inCasino = 1;
         },
         true,
         {"riftGates", "scenery", "structures", "effects", "ships", "liveViewRing"}},
        {"control lock", [](GameClient* c) { c->controlLockCountdown = 2.0f; }, true,
         plus(world, {"trainingResult", "present"})},
        {"spectating", [](GameClient* c) { c->spectatorView = 1; }, true,
         plus(world, {"spectator", "present"})},
        // The hub covers the window: nothing is drawn under it.
        {"docked",
         [](GameClient* c) { c->docked = 1; },
         true,
         {"docked", "hangar", "checkpointBanner", "itemActionMenu", "panels", "modals", "present"}},
        {"docked at the outpost",
         [](GameClient* c) {
             c->docked = 1;
             c->tradingOutpostPresent = 1;
             c->tradingOutpostPoint = {c->entities[0].x, c->entities[0].y};
         },
         true,
         // The outpost covers the letterbox as the hub does: nothing of the world under it.
         {"docked", "tradingOutpost", "panels", "modals", "present"}},
        {"own ship lost", [](GameClient* c) { c->entities[0].alive = 0; }, false,
         plus(world, {"hud", "scope", "panels", "modals"})},
        {"ship panel open and fading",
         [](GameClient* c) {
             c->shipInfoOpen = 1;
             c->screenFadeLevel = 0.2f;
             c->screenFadeText = "ENTERING ZONE";
         },
         false, plus(world, {"hud", "scope", "panels", "modals", "fade"})},
        {"threat tint", [](GameClient* c) { c->zoneIntensity = 0.4f; }, false,
         plus(plus({"tint"}, world), {"hud", "scope", "moduleBar", "panels", "modals"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameClient& client = client_;
        client.zoneChartOpen = client.uplinkFailureScreen = client.inCasino = 0;
        client.outOfWorld = client.liveViewActive = client.spectatorView = client.docked = 0;
        client.controlLockCountdown = 0;
        client.entities[0].alive = 1;
        client.tradingOutpostPresent = 0;
        client.shipInfoOpen = 0;
        client.screenFadeLevel = 0;
        client.zoneIntensity = 0;
        c.setUp(&client);
        EXPECT_EQ(frame(c.present), c.expected);
    }
}

TEST_F(FramePasses, ADeviceLessClientDrawsNothing) {
    GameClient headless;
    headless.tracePasses = 1;
    drawFrame(&headless, true);
    EXPECT_TRUE(headless.passTrace.empty());
}

TEST_F(FramePasses, TheLiveViewLeavesTheWorldGeneratorAsItFoundIt) {
    client_.liveViewActive = 1;
    const std::mt19937 before = client_.rng;
    frame();
    EXPECT_TRUE(client_.rng == before);
}

TEST_F(FramePasses, TheThreatTintWashesTheWindow) {
    client_.zoneIntensity = 0.4f;  // the red row, alpha 0.21
    client_.tracePasses = 0;
    drawFrame(&client_, false);
    flushAllLayers(&client_);
    // (0.5, 0.015, 0.13) at 0.21 over the background, which this fixture leaves black (it loads
    // no pictures), away from the zone status line in the top left corner.
    EXPECT_TRUE(testing::near(pixel(400, 200), 27, 1, 7, 3));
}

TEST_F(FramePasses, ShotAndShieldFlashShowTheirColours) {
    clear(0, 0, 0);
    drawShotMarker(&client_, {200, 200}, {1, 0}, true, 0.0f);
    drawShotMarker(&client_, {400, 200}, {1, 0}, false, 0.0f);
    flushGeometryBatch(&client_);
    EXPECT_TRUE(testing::near(pixel(200, 200), 255, 133, 122, 3));  // hostile core
    EXPECT_TRUE(testing::near(pixel(400, 200), 140, 230, 255, 3));  // friendly core
    EXPECT_TRUE(testing::near(pixel(190, 200), 255, 14, 19, 3));    // the hostile trail

    // A full-strength flash around the view centre: the outer ring's colour at its radius.
    client_.entities[0].x = 0;
    client_.entities[0].y = 0;
    clear(0, 0, 0);
    platform::setBlendMode(client_.device, platform::BlendMode::Alpha);  // as the world pass has it
    drawShieldFlash(&client_, {0, 0}, 200.0f, 1.0f);
    flushGeometryBatch(&client_);
    const float r = 200.0f * 0.36f * 720.0f / 1080.0f;
    const auto ring = pixel(640 + static_cast<int>(r) - 1, 360);
    EXPECT_GT(ring[2], 200);
    EXPECT_GT(ring[1], 110);
    const auto inside = pixel(640, 360);  // only the faint disc
    EXPECT_LT(inside[2], 50);
    EXPECT_GT(inside[2], 20);
}

TEST_F(FramePasses, AnEliteContactShowsInItsScopeCell) {
    client_.tracePasses = 0;
    client_.entities[0].x = 2590;  // beside the wrapping edge
    ZoneEntity& elite = client_.entities[5];
    elite = ZoneEntity{};
    elite.alive = 1;
    elite.elite = 1;
    const ScopeGeometry scope = scopeGeometry(&client_);
    elite.x = -2590;                               // 20 units right, across the edge
    elite.y = -0.5f * scope.radius / scope.scale;  // halfway up, clear of the own-ship mark
    const Vec2 p = scopePoint(scope, {elite.x, elite.y});
    ASSERT_GT(p.x, scope.centre.x);
    ASSERT_LT(p.x - scope.centre.x, 10.0f);
    drawFrame(&client_, false);
    flushAllLayers(&client_);
    // The 10 x 10 sand box with its dark 4 x 4 centre.
    const auto edge = pixel(static_cast<int>(p.x + 3.5f), static_cast<int>(p.y));
    EXPECT_TRUE(testing::near(edge, 211, 204, 186, 12));
    const auto core = pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_LT(core[0], 40);
    // Nothing of it where a zone width away would have put it.
    const auto away = pixel(static_cast<int>(p.x + 3.5f), static_cast<int>(p.y + 14));
    EXPECT_FALSE(testing::near(away, 211, 204, 186, 12));
}

}  // namespace
}  // namespace halcyra
