// The convoy HUD and the escort route drawn at 1280 x 720 over the deep-space background and
// saved as convoy_hud_page.png: a calm run (the panel with UPGRADE, the freighter with its shield
// bar, a midway base caption); an attacked run with the own ship lost (the panel in its alert
// colours with UPGRADED, the freighter on its hull bar and both captions under it); the mining
// depot's three structures with beams to their asteroids and the pickup caption; the delivery
// outpost's caption; and the companion's live view on the freighter, first from beyond the ship's
// sensors (no freighter) and then from within them.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "hud/escort/convoy_hud.h"
#include "hud/escort/escort_route_markers.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "render/world/world_pass.h"
#include "sim/zones/zone_objects.h"
#include "tests/hud_escort/convoy_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

bool isAmber(const testing::Pixel& p) {
    return p[0] > 180 && p[1] > 110 && p[2] < 90;
}
bool isBeamGreen(const testing::Pixel& p) {
    return p[1] > 90 && p[1] > p[0] + 40 && p[1] > p[2] + 20;
}
bool isShieldBlue(const testing::Pixel& p) {
    return p[2] > 150 && p[2] > p[0] + 80;
}

UiRect around(Vec2 p, float half) {
    return {p.x - half, p.y - half, 2 * half, 2 * half};
}

class ConvoyHudPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    testing::EscortZoneBounds bounds;
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        testing::enterEscortFlight(client_);
        client_.zoneBackdropIndex = 2;
        client_.clientClock = 4.2f;
    }
    // The zone's asteroids under the route, as the world pass draws them first.
    void drawConvoy() {
        drawZoneScenery(&client_);
        flushAllLayers(&client_);
        drawEscortRouteMarkers(&client_);
        flushAllLayers(&client_);
        drawConvoyHud(&client_, nullptr);
    }
    void placeOwnShip(WorldPoint p) {
        client_.entities[0].x = p.x;
        client_.entities[0].y = p.y;
    }
    static WorldObstacle fieldRock(float x, float y, uint8_t active) {
        WorldObstacle o;
        o.x = x;
        o.y = y;
        o.radius = 40.0f;
        o.shapeKind = 0x10;
        o.active = active;
        o.placed = 1;
        return o;
    }
};

TEST_F(ConvoyHudPage, DrawsThePanelTheCaptionsAndTheRoute) {
    std::vector<uint8_t> page;
    // 0: calm.
    testing::ConvoyStatus calm;
    testing::holdConvoyStatus(client_, calm);
    client_.midwayBasePoints = {{-11000.0f, 500.0f}};
    captureOverBackground([&] { drawConvoy(); }, page);
    const Vec2 calmFreighter = worldToScreen(&client_, calm.freighter);

    // 1: attacked, the own ship lost, the upgrade taken, the shields down.
    testing::ConvoyStatus alert;
    alert.seconds = 88.9f;
    alert.enemyLocks = 5;
    alert.underAttack = 1;
    alert.upgradeTaken = 1;
    alert.shields = 0.0f;
    alert.hull = 900.0f;
    testing::holdConvoyStatus(client_, alert);
    client_.entities[0].alive = 0;
    captureOverBackground([&] { drawConvoy(); }, page);
    const Vec2 alertFreighter = worldToScreen(&client_, alert.freighter);
    client_.entities[0].alive = 1;

    // 2: the depot at the pickup, its field asteroids around it (one spent), the freighter
    // leaving it on its smoothed track.
    testing::holdConvoyStatus(client_, calm);
    placeOwnShip({-20400.0f, 0.0f});
    client_.midwayBasePoints.clear();
    client_.obstacles = {fieldRock(-20500.0f, -600.0f, 1), fieldRock(-20900.0f, 500.0f, 1),
                         fieldRock(-19800.0f, -900.0f, 0)};
    client_.freighterTrack = FreighterTrack{};
    client_.freighterTrack.position = {-19200.0f, -400.0f};
    client_.freighterTrack.heading = 0.5f;
    client_.freighterTrack.valid = 1;
    captureOverBackground([&] { drawConvoy(); }, page);
    const Vec2 depot = worldToScreen(&client_, depotStructurePoint(client_.escortPickupPoint, 0));

    // 3: the delivery outpost and a midway base on the way to it.
    placeOwnShip({19800.0f, 0.0f});
    client_.obstacles.clear();
    client_.midwayBasePoints = {{18200.0f, 700.0f}};
    client_.freighterTrack = FreighterTrack{};
    client_.freighterTrack.position = {19300.0f, -300.0f};
    client_.freighterTrack.heading = 0.1f;
    client_.freighterTrack.valid = 1;
    captureOverBackground([&] { drawConvoy(); }, page);

    // 4: the companion's live view looking at the freighter from beyond the ship's sensors: only
    // the freighter goes.
    client_.liveViewActive = 1;
    client_.liveViewCentre = {19300.0f, -300.0f};
    placeOwnShip({-19000.0f, 0.0f});
    captureOverBackground([&] { drawEscortRouteMarkers(&client_); }, page);
    const Vec2 hiddenFreighter = worldToScreen(&client_, {19300.0f, -300.0f});
    placeOwnShip({19000.0f, 0.0f});
    captureOverBackground([&] { drawEscortRouteMarkers(&client_); }, page);
    client_.liveViewActive = 0;
    ASSERT_TRUE(savePage(CONVOY_HUD_PAGE, page));

    const UiRect panel = convoyHudPanelRect(&client_);
    EXPECT_GT(countIn(page, 0, panel, isShieldBlue), 40u) << "the shield bar";
    EXPECT_GT(countIn(page, 1, panel, isAmber), countIn(page, 0, panel, isAmber))
        << "the alert timer and locks";
    EXPECT_GT(countIn(page, 0, around(calmFreighter, 80), testing::brighterThan(200)), 200u)
        << "the freighter";
    const float s = pixelsPerWorldUnit(&client_);
    const UiRect captions{alertFreighter.x - 150, alertFreighter.y + 160 * s, 300, 110 * s};
    EXPECT_GT(countIn(page, 1, captions, isAmber), 100u) << "both attack captions";
    EXPECT_GT(countIn(page, 1, captions, isAmber), countIn(page, 0, captions, isAmber) + 100)
        << "no captions while calm";
    EXPECT_GT(countIn(page, 2, around(depot, 140), isBeamGreen), 30u) << "a depot beam";
    EXPECT_LT(countIn(page, 4, around(hiddenFreighter, 60), testing::brighterThan(200)) + 100,
              countIn(page, 5, around(hiddenFreighter, 60), testing::brighterThan(200)))
        << "the live view leaves out the freighter the ship cannot see";
    EXPECT_GT(countIn(page, 5, around(hiddenFreighter, 60), testing::brighterThan(200)), 200u);
}

TEST_F(ConvoyHudPage, SteadyFramesAllocateNothing) {
    testing::ConvoyStatus s;
    s.underAttack = 1;
    testing::holdConvoyStatus(client_, s);
    client_.midwayBasePoints = {{-11000.0f, 500.0f}};
    client_.obstacles = {fieldRock(-9000.0f, 0.0f, 1)};
    client_.escortPickupPoint = {-9400.0f, 900.0f};
    EXPECT_EQ(testing::allocationsOnceWarm([&] { drawOverBackground([&] { drawConvoy(); }); }), 0);
}

}  // namespace
}  // namespace halcyra
