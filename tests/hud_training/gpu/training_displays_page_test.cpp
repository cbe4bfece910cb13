// The training grounds displays drawn at 1280 x 720 over the deep-space background and saved as
// training_displays_page.png: the status line orienting, at the exit, sparring and in a free for
// all; the result banner after a victory, a defeat and a ring-out; the grounds panel of VIGIL
// with SPAR hovered, of QIRK'S with every button disabled, and of ANCHOR with SPECTATE pressed;
// the spectator overlay with the whole arena on screen and, following a pilot, at its corner
// with OVERVIEW pressed; and the orientation ring around the own ship.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "hud/training/arena_watch.h"
#include "hud/training/training_displays.h"
#include "hud/training/training_grounds_panel.h"
#include "platform/gpu/gpu_device.h"
#include "render/camera.h"
#include "render/ui/ui_layout.h"
#include "render/world/ship_drawing.h"
#include "sim/missions/training_arena.h"
#include "sim/station_steps/station_services.h"
#include "sim/zones/zone_bounds.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/network_client_access.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

// Draws the training displays on a real graphics device, collects the frames on one page image and
// judges them by counting pixels of a given colour inside chosen rectangles. The capture helpers
// set the client fields for one state, draw a single display and append the frame to the shared
// page. A frame is later found by its number, which is simply the order of the captures, so a
// capture added in the middle shifts the numbers used in the checks. A second test draws the
// displays together and verifies that a settled frame makes no heap allocation.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Amber and cyan cannot overlap, as one needs the first channel above 180 and the other below 150.
// Amber and red can: 200, 110, 50 passes both tests. The checks therefore set amber against cyan,
// and red against cyan, but never amber against red.
bool isAmber(const testing::Pixel& p) {
    return p[0] > 180 && p[1] > 90 && p[1] < 200 && p[2] < 100;
}
bool isCyan(const testing::Pixel& p) {
    return p[0] < 150 && p[1] > 180 && p[2] > 180;
}
bool isRed(const testing::Pixel& p) {
    return p[0] > 170 && p[1] < 130 && p[2] < 110;
}

class TrainingDisplaysPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    // Direct access to the network client's state lets the test place a zone layout without a
    // server.
    testing::NetworkClientAccess::State& net = testing::NetworkClientAccess::state(client_.network);

    void SetUp() override {
        ScreenPageTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // checked here before the test builds on it.
        if (HasFatalFailure()) return;
        enterFlight();
        // A surface system wide enough to hold the grounds far from its centre.
        zoneBounds = ZoneBounds{96000, 54000, 0, 0};
        client_.activeShipClass = 1;
        client_.clientClock = 3.0f;
    }
    void TearDown() override {
        // The bounds are a global, so they are put back for the tests that run later in the same
        // process.
        zoneBounds = kOpenZoneBounds;
        ScreenPageTest::TearDown();
    }
    // Worked out again at each call, because docking changes the zone between captures.
    WorldPoint centre() const { return trainingGroundsLayout(&client_).centre; }

    // These fields stay set after the capture; the next status capture overwrites all of them, and
    // the test switches the arena off before it goes on to the results.
    void captureStatusLine(float orientation, float exitHold, uint8_t duelist,
                           std::vector<uint8_t>& page) {
        client_.trainingArenaActive = 1;
        client_.arenaOrientationSeconds = orientation;
        client_.trainingExitSeconds = exitHold;
        client_.trainingSparring = duelist;
        captureOverBackground([&] { drawTrainingStatusLine(&client_); }, page);
    }
    void captureResult(uint8_t victory, uint8_t ringOut, std::vector<uint8_t>& page) {
        client_.trainingVictory = victory;
        client_.trainingRingOut = ringOut;
        captureOverBackground([&] { drawTrainingResult(&client_); }, page);
    }
    // The zone has to be set before the centre is read. The ship and the single site of the zone
    // layout are then put at the same point, which gives the docked ship a structure within range.
    void dockAtGrounds(int32_t zone) {
        client_.currentZoneKind = zone;
        const WorldPoint c = centre();
        client_.entities[0].x = c.x;
        client_.entities[0].y = c.y;
        net.zoneLayoutPresent = 1;
        net.zoneLayout.zoneClass = 2;
        net.zoneLayout.sites = {{31, 15, 0, c.x, c.y, 150.0f}};
        client_.docked = 1;
    }
    // The press, the pending request, the docked flag and the mouse are all put back after the
    // capture, so that no later frame inherits them.
    void capturePanel(int32_t zone, int hovered, int pressed, uint32_t depotRequest,
                      std::vector<uint8_t>& page) {
        dockAtGrounds(zone);
        client_.depotRequestPending = depotRequest;
        client_.depotPressedService = pressed;
        testing::pointMouseInto(&client_, stationServiceRect(&client_, hovered));
        captureOverBackground([&] { drawTrainingGroundsPanel(&client_); }, page);
        client_.depotPressedService = -1;
        client_.depotRequestPending = 0;
        client_.docked = 0;
        testing::pointMouseAt(&client_, {-100.0f, -100.0f});
    }
    // The offset is in world units from the arena's centre.
    void captureSpectator(float scale, WorldPoint offset, uint32_t followed, int pressed,
                          std::vector<uint8_t>& page) {
        client_.spectatorView = 1;
        client_.spectatorScale = scale;
        client_.spectatorCentre = {centre().x + offset.x, centre().y + offset.y};
        client_.spectatorFollowPilot = followed;
        client_.spectatorBarPressed = pressed;
        // -1 stands for no button, so the mouse is moved only when there is a button to point at.
        if (pressed >= 0)
            testing::pointMouseInto(&client_, spectatorBarButtonRect(&client_, pressed));
        captureOverBackground([&] { drawSpectatorOverlay(&client_); }, page);
        client_.spectatorView = 0;
        client_.spectatorBarPressed = -1;
        testing::pointMouseAt(&client_, {-100.0f, -100.0f});
    }
    void drawOwnShipOrienting() {
        client_.cameraZoom = 1.05f;  // the closest view, so the ring reads on the page
        client_.entities[0].x = centre().x;
        client_.entities[0].y = centre().y;
        // Ship sprites blend over the scene as the world pass draws them.
        platform::setBlendMode(client_.device, platform::BlendMode::Alpha);
        drawOwnShip(&client_);
        // The batch and the layers are flushed between the ship and the countdown, so that the
        // ring comes after the ship and not underneath it.
        flushBatchAndRestore2DStates(&client_);
        flushAllLayers(&client_);
        drawOrientationCountdown(&client_, centre(), client_.activeShipClass, 0, 7.4f);
    }
};

TEST_F(TrainingDisplaysPage, DrawsEveryDisplayInItsStates) {
    std::vector<uint8_t> page;
    captureStatusLine(0.2f, 0.0f, 0, page);  // 0
    captureStatusLine(0.0f, 4.1f, 0, page);  // 1
    captureStatusLine(0.0f, 0.0f, 1, page);  // 2
    captureStatusLine(0.0f, 0.0f, 0, page);  // 3
    client_.trainingArenaActive = 0;
    captureResult(1, 0, page);                                     // 4
    captureResult(0, 0, page);                                     // 5
    // The victory flag is set here too, yet the headline must be red: a ring-out outranks it.
    captureResult(1, 1, page);                                     // 6
    capturePanel(1, 8, -1, 0, page);                               // 7
    // The pending request disables every button, which makes this frame the dim counterpart of the
    // one before.
    capturePanel(6, 7, -1, 9, page);                               // 8
    capturePanel(0, 9, 9, 0, page);                                // 9
    // At 0.03 pixels per unit the arena of 24000 by 16000 units measures 720 by 480 pixels and
    // fits the frame whole.
    captureSpectator(0.03f, {0.0f, 0.0f}, 0, -1, page);            // 10
    // At 0.06 the view spans about 21333 by 12000 units. Its right edge is then about 21667 units
    // from the arena's centre and its bottom edge 13000, past the arena's 12000 and 8000, so the
    // corner is in view.
    captureSpectator(0.06f, {11000.0f, 7000.0f}, 77, 0, page);     // 11
    captureOverBackground([&] { drawOwnShipOrienting(); }, page);  // 12
    // Saved before the colour checks, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(savePage(TRAINING_DISPLAYS_PAGE, page));

    const UiRect L = letterboxRect(&client_);
    const UiRect status = subRect(L, 0.31f, 0.08f, 0.38f, 0.044f);  // the first line
    EXPECT_GT(countIn(page, 0, status, isAmber), 100u) << "orienting";
    for (int frame = 1; frame < 4; ++frame) {
        EXPECT_GT(countIn(page, frame, status, isCyan), 100u) << frame;
        EXPECT_EQ(countIn(page, frame, status, isAmber), 0u) << frame;
    }
    const UiRect headline = subRect(L, 0.2f, 0.1f, 0.6f, 0.08f);
    EXPECT_GT(countIn(page, 4, headline, isCyan), 200u) << "victory";
    EXPECT_EQ(countIn(page, 4, headline, isRed), 0u) << "victory";
    for (int frame = 5; frame < 7; ++frame) {
        EXPECT_GT(countIn(page, frame, headline, isRed), 200u) << frame;
        EXPECT_EQ(countIn(page, frame, headline, isCyan), 0u) << frame;
    }

    // The panel covers the whole letterbox; a disabled button shows dimmer than an enabled one.
    const UiRect spar = stationServiceRect(&client_, 8);
    // Frame 7 shows this button enabled and under the mouse, and frame 8 shows it disabled with
    // the mouse on service 7. Measuring the enabled one sets the limit for the other: with 400
    // bright pixels enabled, the disabled one must have fewer than 200.
    const size_t enabledInk = countIn(page, 7, spar, testing::brighterThan(450));
    EXPECT_GT(enabledInk, 50u);
    EXPECT_LT(countIn(page, 8, spar, testing::brighterThan(450)), enabledInk / 2);
    EXPECT_GT(countIn(page, 7, subRect(L, 0.07f, 0.09f, 0.86f, 0.09f), isAmber), 200u) << "title";

    // Beyond the arena the view is shaded; inside it the stars still show.
    client_.spectatorView = 1;
    // The camera of frame 10 is set up again, since the capture after it left another scale and
    // centre behind and the corners below must match that frame.
    client_.spectatorScale = 0.03f;
    client_.spectatorCentre = centre();
    const Vec2 a = worldToScreen(&client_, {centre().x - 12000.0f, centre().y - 8000.0f});
    const Vec2 b = worldToScreen(&client_, {centre().x + 12000.0f, centre().y + 8000.0f});
    client_.spectatorView = 0;
    // Ends one pixel short of the arena's left edge, so that rounding at the edge cannot let a
    // star into the count.
    const UiRect leftStrip{0.0f, 150.0f, a.x - 1.0f, 500.0f};
    EXPECT_EQ(countIn(page, 10, leftStrip, testing::brighterThan(60)), 0u);
    // Keeps 2 pixels clear of the arena's sides, 100 of its top and 4 of its bottom; the height
    // loses 104 because the start has already moved down by 100.
    EXPECT_GT(countIn(page, 10, UiRect{a.x + 2, a.y + 100, b.x - a.x - 4, b.y - a.y - 104},
                      testing::brighterThan(60)),
              0u);

    // A square of 200 pixels around 640, 360, the middle of the frame, where the own ship is
    // drawn.
    EXPECT_GT(countIn(page, 12, UiRect{540, 260, 200, 200}, isAmber), 100u) << "the ring";
}

TEST_F(TrainingDisplaysPage, SteadyFramesAllocateNothing) {
    client_.trainingArenaActive = 1;
    client_.arenaOrientationSeconds = 3.2f;
    // The spectator view is on only for its own overlay, so the panel after it is drawn in the
    // normal view.
    const auto frame = [&] {
        drawOverBackground([&] {
            drawTrainingStatusLine(&client_);
            drawTrainingResult(&client_);
            drawOrientationCountdown(&client_, {0.0f, 0.0f}, 1, 0, 3.2f);
            client_.spectatorView = 1;
            drawSpectatorOverlay(&client_);
            client_.spectatorView = 0;
            drawTrainingGroundsPanel(&client_);
        });
    };
    // The first frames may allocate while buffers grow to their working size; only the frame after
    // them is held to zero.
    for (int i = 0; i < 3; ++i)
        frame();
    const int64_t before = testing::heapAllocations();
    frame();
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

}  // namespace
}  // namespace halcyra
