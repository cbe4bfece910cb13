// Where the view looks and how the world is projected onto the screen, in the main window, the
// companion's live view, the spectator overview and the escort camera.
#include "render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "rules/byte_codec.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

// The first two numbers are half extents and the last two switch on wrapping in x and y. The zone
// thus runs from -2600 to 2600, and the shortest way from 2595 to -2595 is 5200 - 5190 = 10 units
// across the edge.
constexpr ZoneBounds kWrapping{2600, 2600, 1, 1};
constexpr ZoneBounds kWide{48000, 27000, 0, 0};

// Gives each test a 1920 x 1080 client, so the screen centre is (960, 540), with the own ship at
// (100, -50) in a small wrapping zone. zoneBounds is a global, so it is saved first and restored
// afterwards; otherwise the bounds one test sets would leak into the next.
class Camera : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = zoneBounds;
        zoneBounds = kWrapping;
        client_.clientWidth = 1920;
        client_.clientHeight = 1080;
        // Set explicitly because the countdown view only holds while this flag is 0.
        client_.outOfWorld = 0;
        placeOwnShip({100, -50});
    }
    void TearDown() override { zoneBounds = saved_; }

    // Entity 0 is the own ship, which the view follows when no other rule applies.
    void placeOwnShip(WorldPoint p) {
        client_.entities[0].x = p.x;
        client_.entities[0].y = p.y;
    }
    // Holds an escort mission status with the freighter at `freighter`.
    void holdMission(WorldPoint freighter) {
        // The position goes in as two consecutive floats at bytes 24 to 31 of the raw status. The
        // present flag is set as well, because the bytes alone do not count as a held status.
        auto& state = testing::NetworkClientAccess::state(client_.network);
        ByteWriter out(std::span<uint8_t>(state.escortMission).subspan(24, 8));
        out.f32(freighter.x);
        out.f32(freighter.y);
        state.escortMissionPresent = 1;
    }

    ZoneBounds saved_{};
    GameClient client_;
};

void expectPoint(WorldPoint actual, WorldPoint expected, const std::string& name) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << name;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << name;
}

// The rules rank from strongest to weakest: live view, spectating, escort instance, normal zoom.
// The normal scale is zoom * height / 1080, so 0.36 at 720 pixels gives 0.24. A height below 1
// counts as 1, which keeps the scale above zero. The live view goes by width instead: 1000 / 4000
// = 0.25.
TEST_F(Camera, TheScaleFollowsTheFirstRuleThatApplies) {
    struct Case {
        std::string name;
        int32_t width, height;
        float zoom, escortZoom;
        uint8_t escortInstance, spectating, liveView;
        float expected;
    };
    const std::vector<Case> cases = {
        {"1080 pixels high at zoom 0.36", 1920, 1080, 0.36f, 0.5f, 0, 0, 0, 0.36f},
        {"720 pixels high scales with the height", 1280, 720, 0.36f, 0.5f, 0, 0, 0, 0.24f},
        {"zero height counts as one pixel", 1920, 0, 0.36f, 0.5f, 0, 0, 0, 0.36f / 1080.0f},
        {"negative height counts as one pixel", 1920, -5, 1.0f, 0.5f, 0, 0, 0, 1.0f / 1080.0f},
        {"an escort instance uses the escort zoom", 1920, 1080, 0.36f, 0.5f, 1, 0, 0, 0.5f},
        {"spectating uses the stored scale", 1920, 1080, 0.36f, 0.5f, 1, 1, 0, 0.09f},
        {"the live view spans 4000 units", 1000, 700, 0.36f, 0.5f, 0, 0, 1, 0.25f},
        {"the live view ignores every zoom", 1000, 700, 1.0f, 0.9f, 1, 1, 1, 0.25f},
    };
    // Each case sets every input again, so nothing carries over from the one before.
    // spectatorScale is not among them: the 0.09 expected while spectating is the value a fresh
    // GameClient holds.
    for (const Case& c : cases) {
        client_.clientWidth = c.width;
        client_.clientHeight = c.height;
        client_.cameraZoom = c.zoom;
        client_.escortCameraZoom = c.escortZoom;
        client_.escortInstance = c.escortInstance;
        client_.spectatorView = c.spectating;
        client_.liveViewActive = c.liveView;
        EXPECT_FLOAT_EQ(pixelsPerWorldUnit(&client_), c.expected) << c.name;
    }
}

// The order is live view, spectating, countdown, own ship. The countdown only counts while its
// time is above zero and neither outOfWorld nor the uplink failure screen is set. Later rules are
// left switched on in the earlier cases, to show that the stronger rule wins.
TEST_F(Camera, TheViewCentreFollowsTheFirstRuleThatApplies) {
    const WorldPoint ship{100, -50};
    const WorldPoint live{-700, 300};
    const WorldPoint spectator{1200, 40};
    const WorldPoint countdown{-20, 900};
    struct Case {
        std::string name;
        uint8_t liveView, spectating;
        float countdownSeconds;
        uint8_t outOfWorld, uplinkFailure;
        WorldPoint expected;
    };
    const std::vector<Case> cases = {
        {"the own ship", 0, 0, 0.0f, 0, 0, ship},
        {"the live view looks at its own centre", 1, 1, 3.0f, 0, 0, live},
        {"spectating looks at the overview", 0, 1, 3.0f, 0, 0, spectator},
        {"the countdown holds its point", 0, 0, 0.5f, 0, 0, countdown},
        {"a finished countdown lets go", 0, 0, 0.0f, 0, 0, ship},
        {"not on the front end", 0, 0, 0.5f, 1, 0, ship},
        {"not behind the uplink failure screen", 0, 0, 0.5f, 0, 1, ship},
    };
    // The four candidate points all differ and stay the same throughout; just the flags change, so
    // a wrong result shows which rule was taken.
    client_.liveViewCentre = live;
    client_.spectatorCentre = spectator;
    client_.controlLockViewPoint = countdown;
    for (const Case& c : cases) {
        client_.liveViewActive = c.liveView;
        client_.spectatorView = c.spectating;
        client_.controlLockCountdown = c.countdownSeconds;
        client_.outOfWorld = c.outOfWorld;
        client_.uplinkFailureScreen = c.uplinkFailure;
        expectPoint(viewCentre(&client_), c.expected, c.name);
    }
}

TEST_F(Camera, TheCountdownViewStaysPutWhileTheShipMoves) {
    client_.controlLockCountdown = 2.0f;
    client_.controlLockViewPoint = {300, 300};
    // The point projected is the held view point itself, so it must land at (960, 540) both before
    // and after the ship moves.
    const Vec2 before = worldToScreen(&client_, {300, 300});
    placeOwnShip({-1500, 800});
    const Vec2 after = worldToScreen(&client_, {300, 300});
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_FLOAT_EQ(after.x, 960.0f);
    EXPECT_FLOAT_EQ(after.y, 540.0f);
}

TEST_F(Camera, WorldPointsLandAroundTheScreenCentre) {
    const float s = 0.36f;
    struct Case {
        std::string name;
        WorldPoint ship, point;
        float dx, dy;  // in units from the screen centre
    };
    // Offsets are the shortest way round the wrapping zone. From y 2598 to -2598 that is 5200 -
    // 5196 = 4 units downwards, or 4 * 0.36 = 1.44 pixels, instead of 5196 units upwards.
    const std::vector<Case> cases = {
        {"the centre itself", {100, -50}, {100, -50}, 0, 0},
        {"world y grows downwards on screen too", {100, -50}, {130, 0}, 30, 50},
        {"across the right edge is just to the right", {2595, 0}, {-2595, 0}, 10, 0},
        {"across the left edge is just to the left", {-2595, 0}, {2595, 0}, -10, 0},
        {"across the bottom edge is just below", {0, 2598}, {0, -2598}, 0, 4},
    };
    // At a height of 1080 the scale equals the zoom, so `s` can serve directly as pixels per unit
    // below.
    client_.cameraZoom = s;
    for (const Case& c : cases) {
        placeOwnShip(c.ship);
        const Vec2 p = worldToScreen(&client_, c.point);
        EXPECT_NEAR(p.x, 960.0f + c.dx * s, 1e-3f) << c.name;
        EXPECT_NEAR(p.y, 540.0f + c.dy * s, 1e-3f) << c.name;
    }
}

// projectionCentre leaves the view centre only when three things hold together: an escort
// instance, an own ship that is not alive, and a held mission status. The follow point then goes
// before the freighter. Without the status even a held follow point is ignored, and the live view
// overrides all of this.
TEST_F(Camera, AnEscortWithoutItsOwnShipFollowsTheConvoy) {
    const WorldPoint ship{100, -50};
    const WorldPoint freighter{-18000, 1200};
    const WorldPoint follow{5000, -300};
    const WorldPoint live{42, 24};
    struct Case {
        std::string name;
        uint8_t escortInstance, alive, missionHeld, followHeld, liveView;
        WorldPoint expected;
    };
    const std::vector<Case> cases = {
        {"own ship destroyed: the freighter", 1, 0, 1, 0, 0, freighter},
        {"a held follow point wins", 1, 0, 1, 1, 0, follow},
        {"no mission status: the view centre", 1, 0, 0, 1, 0, ship},
        {"own ship alive: the ship", 1, 1, 1, 1, 0, ship},
        {"not an escort instance: the ship", 0, 0, 1, 1, 0, ship},
        {"the live view keeps its own centre", 1, 0, 1, 0, 1, live},
    };
    // The freighter at x -18000 lies far outside the fixture's 2600 units, where wrapping would
    // fold its position back, so the escort zone's own bounds are used.
    zoneBounds = kEscortZoneBounds;
    placeOwnShip(ship);
    client_.liveViewCentre = live;
    client_.escortFollowPoint = follow;
    auto& state = testing::NetworkClientAccess::state(client_.network);
    for (const Case& c : cases) {
        client_.entities[0].alive = c.alive;
        client_.escortInstance = c.escortInstance;
        client_.escortFollowActive = c.followHeld;
        client_.liveViewActive = c.liveView;
        if (c.missionHeld) holdMission(freighter);
        // Must come after holdMission, which always sets the flag to 1. When a case has no
        // mission, this clears the flag while the bytes of an earlier case stay behind, so stale
        // data must not be used.
        state.escortMissionPresent = c.missionHeld;
        expectPoint(projectionCentre(&client_), c.expected, c.name);
        // The projection, and so every world drawing, puts that point mid-screen.
        const Vec2 middle = worldToScreen(&client_, c.expected);
        EXPECT_FLOAT_EQ(middle.x, 960.0f) << c.name;
        EXPECT_FLOAT_EQ(middle.y, 540.0f) << c.name;
    }
}

// The order is follow point, then freighter, then the origin. Unlike projectionCentre, this
// function returns a held follow point even when there is no mission status.
TEST_F(Camera, TheFocusPointPrefersTheHeldFollowPoint) {
    holdMission({-18000, 1200});
    const EscortMissionStatusImage* mission = client_.network.escortMission();
    ASSERT_NE(mission, nullptr);
    expectPoint(cameraFocusPoint(&client_, mission), {-18000, 1200}, "the freighter");
    expectPoint(cameraFocusPoint(&client_, nullptr), {0, 0}, "no status: the origin");
    client_.escortFollowActive = 1;
    client_.escortFollowPoint = {7, 8};
    expectPoint(cameraFocusPoint(&client_, mission), {7, 8}, "the follow point");
    expectPoint(cameraFocusPoint(&client_, nullptr), {7, 8}, "the follow point without status");
}

TEST_F(Camera, TheLiveViewShowsOnlyWhatTheShipSees) {
    // In the fixture's wrapping zone, 5200 units across, a point 12010 units away would come round
    // to a near one. The wide zone does not wrap, so distances are plain.
    zoneBounds = kWide;
    struct Case {
        std::string name;
        uint8_t liveView, escortMode, wreckageField;
        WorldPoint point;
        bool expected;
    };
    // The own ship sits at (100, -50); a stock sensor array sees 12000 units.
    const std::vector<Case> cases = {
        {"outside the live view everything passes", 0, 0, 0, {40000, 20000}, true},
        {"within the sensor range", 1, 0, 0, {100 + 11990, -50}, true},
        {"beyond the sensor range", 1, 0, 0, {100 + 12010, -50}, false},
        {"escort mode sees 4400 units", 1, 1, 0, {100, -50 + 4399}, true},
        {"escort mode sees no further", 1, 1, 0, {100, -50 + 4401}, false},
        {"the wreckage field sees 4400 units", 1, 0, 1, {100 - 4401, -50}, false},
        {"a point that is not a number is never in range", 1, 0, 0, {std::nanf(""), 0}, false},
    };
    // The test measures from the ship, not from where the live view looks.
    client_.liveViewCentre = {-30000, 20000};
    client_.activeShipClass = 1;
    for (const Case& c : cases) {
        client_.liveViewActive = c.liveView;
        client_.escortMode = c.escortMode;
        client_.inAlienWreckageField = c.wreckageField;
        EXPECT_EQ(inLiveViewRange(&client_, c.point), c.expected) << c.name;
    }
}

// Straight across, the two points are 5180 units apart, beyond the 4400 of escort mode. Over the
// edge they are 5200 - 5180 = 20 apart, so only the wrapped distance passes.
TEST_F(Camera, TheLiveViewRangeIsMeasuredAcrossTheSeam) {
    client_.liveViewActive = 1;
    client_.escortMode = 1;
    placeOwnShip({2590, 0});
    EXPECT_TRUE(inLiveViewRange(&client_, {-2590, 0}));
}

TEST_F(Camera, CaptionsStandTheirOffsetFromThePoint) {
    struct Case {
        std::string name;
        float scale, offset;
        float expectedDy;  // pixels below the point's screen position
    };
    // Offsets are in world units and y grows downwards, so the shift in pixels is offset * scale:
    // -350 * 0.5 = -175 puts the caption above the point, while x stays the same.
    const std::vector<Case> cases = {
        {"negative offsets place it above", 0.5f, -350, -175},
        {"positive offsets place it below", 0.5f, 165, 82.5f},
        {"the offset scales with the view", 0.25f, -350, -87.5f},
        {"no offset: on the point", 0.5f, 0, 0},
    };
    // Spectating takes its scale straight from spectatorScale, whatever the window height or zoom,
    // so each case can set it directly.
    client_.spectatorView = 1;
    client_.spectatorCentre = {0, 0};
    for (const Case& c : cases) {
        client_.spectatorScale = c.scale;
        const Vec2 point = worldToScreen(&client_, {200, 100});
        const Vec2 anchor = worldPointCaptionAnchor(&client_, {200, 100}, c.offset);
        EXPECT_FLOAT_EQ(anchor.x, point.x) << c.name;
        EXPECT_FLOAT_EQ(anchor.y, point.y + c.expectedDy) << c.name;
    }
    // The caption itself is not drawn yet; placing it must still be harmless.
    drawWorldPointCaption(&client_, "TRADING OUTPOST", {200, 100}, -350, {1, 0.62f, 0.18f, 1});
}

// The result is the corner plus fraction times size, with no clamping: x = 10 - 0.5 * 200 = -90
// and y = 20 + 1.5 * 100 = 170.
TEST(RectPoint, FractionsOfTheRectangle) {
    const UiRect r{10, 20, 200, 100};
    struct Case {
        const char* name;
        float fx, fy, x, y;
    } cases[] = {
        {"top left corner", 0, 0, 10, 20},
        {"bottom right corner", 1, 1, 210, 120},
        {"middle", 0.5f, 0.5f, 110, 70},
        {"fractions outside the rectangle extend it", -0.5f, 1.5f, -90, 170},
    };
    for (const Case& c : cases) {
        const Vec2 p = rectPointAt(r, c.fx, c.fy);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.name;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.name;
    }
}

}  // namespace
}  // namespace halcyra
