// The zone status line, the zone transition and the rift gate labels drawn at 1280 x 720 over the
// deep-space background and saved as zone_screens_page.png: the line in ANCHOR, hovered in EMBER
// with its tooltip, pressed in a rift and hovered in an instance; the transition's static
// rising, the bars nearly shut, SIGNAL LOST, SEARCHING FOR CARRIER and SIGNAL ACQUIRED naming a
// rift; and four rift gates around the ship at depth 3 with their labels.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "hud/flight_hud_controls.h"
#include "hud/zone/zone_status_line.h"
#include "hud/zone/zone_transition_screen.h"
#include "render/ui/ui_layout.h"
#include "render/world/world_markers.h"
#include "tests/hud_zone/zone_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

// Renders ten frames into one page, saves it, and then counts coloured or bright pixels in chosen
// rectangles. The capture helpers set the client's state, draw over the background and add a
// frame, so the order of the captures fixes the frame numbers that the checks use. Counts have
// wide margins because the checks ask whether something is drawn in the right place and colour,
// not for an exact picture. A second test draws the same parts repeatedly without capturing and
// watches the heap.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The margins are relative, so dimmed edge pixels of a text still count. The line's green of about
// 77, 255, 158 passes, while a cyan of 89, 255, 255 fails because its blue is as strong as its
// green.
bool isGreen(const testing::Pixel& p) {
    return p[1] > 150 && p[1] > p[0] + 60 && p[1] > p[2] + 30;
}
bool isRed(const testing::Pixel& p) {
    return p[0] > 150 && p[1] < p[0] - 60 && p[2] < p[0] - 60;
}
// The floor of 110 for green keeps out the status line's red, about 255, 82, 56, which isRed
// accepts.
bool isAmber(const testing::Pixel& p) {
    return p[0] > 180 && p[1] > 110 && p[2] < 90;
}
bool isCyan(const testing::Pixel& p) {
    return p[0] < 140 && p[1] > 180 && p[2] > 180;
}

// Adds a zone and held layout to the screen page's client. The net reference is bound to the base
// class's client_, which is already constructed when this member is initialised.
class ZoneScreensPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    testing::NetworkClientAccess::State& net = testing::NetworkClientAccess::state(client_.network);

    void SetUp() override {
        ScreenPageTest::SetUp();
        // A fatal failure in the base SetUp ends only that function, so without this check the
        // code below would go on with a screen that was not set up.
        if (HasFatalFailure()) return;
        enterFlight();
        testing::enterZoneTestFlight(client_);
        net.currentLayerValue = 47220;
        // A fixed clock keeps whatever is animated from it at the same moment in each run.
        client_.clientClock = 12.3f;
    }
    // The pointer is placed after the zone is set. At -100, -100 it lies outside the client area,
    // so nothing is hovered, and -1 stands for no control held.
    void captureStatusLine(int32_t zone, uint8_t depth, bool hovered, bool pressed,
                           std::vector<uint8_t>& page) {
        testing::placeInZone(client_, zone, depth, 5);
        if (hovered)
            testing::pointMouseInto(&client_, zoneStatusButtonRect(&client_));
        else
            testing::pointMouseAt(&client_, {-100.0f, -100.0f});
        client_.pressedHudControl = pressed ? kHudZoneStatus : -1;
        captureOverBackground([&] { drawZoneStatusLine(&client_); }, page);
    }
    // The state goes back to 0 after the capture so that the transition does not leak into what is
    // drawn next.
    void captureTransition(int32_t state, float timer, std::vector<uint8_t>& page) {
        client_.zoneTransitionState = state;
        client_.zoneTransitionTimer = timer;
        captureOverBackground([&] { drawZoneTransition(&client_); }, page);
        client_.zoneTransitionState = 0;
    }
    // The gates are flushed before the labels are drawn, which puts the labels on top of them. The
    // four flag sets cover down, up, exit, and down with an escort.
    void drawGates() {
        const RiftGateRecord gates[] = {
            {{-420.0f, -150.0f}, 0.3f, kRiftGateDescending},
            {{420.0f, -150.0f}, 1.1f, 0},
            {{-420.0f, 230.0f}, 2.0f, kRiftGateExit},
            {{420.0f, 230.0f}, 2.7f, kRiftGateDescending | kRiftGateEscort}};
        for (const RiftGateRecord& g : gates)
            drawRiftGate(&client_, g);
        flushAllLayers(&client_);
        for (const RiftGateRecord& g : gates)
            drawRiftGateLabel(&client_, g);
    }
};

TEST_F(ZoneScreensPage, DrawsTheStatusLineTheTransitionAndTheGateLabels) {
    std::vector<uint8_t> page;
    // Frames 0 to 3 are the status line, 4 to 8 the transition and 9 the gates. A capture inserted
    // here shifts the numbers in the checks below.
    captureStatusLine(0, 0, false, false, page);
    captureStatusLine(2, 0, true, false, page);
    captureStatusLine(2, 2, true, true, page);
    captureStatusLine(7, 0, true, false, page);
    testing::placeInZone(client_, 2, 2, 5);
    captureTransition(1, 0.3f, page);
    // The timer counts down: this stage starts at 0.42 s with the bars open, so 0.05 s left leaves
    // them nearly shut.
    captureTransition(2, 0.05f, page);
    captureTransition(3, 1.0f, page);
    captureTransition(4, 10.0f, page);
    captureTransition(7, 1.0f, page);
    testing::placeInZone(client_, 2, 3, 5);
    client_.currentZoneKind = 2;
    captureOverBackground([&] { drawGates(); }, page);
    ASSERT_TRUE(savePage(ZONE_SCREENS_PAGE, page));

    // The client size stays the same throughout, so one rectangle serves the four status line
    // frames.
    const UiRect line = zoneStatusButtonRect(&client_);
    EXPECT_GT(countIn(page, 0, line, isGreen), 40u) << "ANCHOR is secure";
    for (int frame = 1; frame < 4; ++frame) {
        EXPECT_GT(countIn(page, frame, line, isRed), 20u) << frame;
        EXPECT_EQ(countIn(page, frame, line, isGreen), 0u) << frame;
    }
    // The tooltip only while hovered, in the top of HUD box 2.
    const UiRect box = subRect(hudPanelRect(&client_, 2), 0.0f, 0.24f, 0.7f, 0.16f);
    EXPECT_EQ(countIn(page, 0, box, testing::brighterThan(400)), 0u);
    for (int frame = 1; frame < 4; ++frame)
        EXPECT_GT(countIn(page, frame, box, testing::brighterThan(400)), 100u) << frame;

    const UiRect whole{0, 0, kWidth, kHeight};
    EXPECT_GT(countIn(page, 4, whole, testing::brighterThan(300)), 2000u) << "the static";
    // Nearly shut bars: black above and below a bright centre line.
    EXPECT_EQ(countIn(page, 5, UiRect{0, 20, kWidth, 200}, testing::brighterThan(30)), 0u);
    // Rows 359 and 360 are the two middle rows of the 720.
    EXPECT_GT(countIn(page, 5, UiRect{0, 359, kWidth, 2}, testing::brighterThan(500)), 1000u);
    // The black stages: text in the middle, black elsewhere.
    for (int frame = 6; frame < 8; ++frame) {
        EXPECT_EQ(countIn(page, frame, UiRect{0, 0, kWidth, 300}, testing::brighterThan(30)), 0u);
        EXPECT_GT(countIn(page, frame, UiRect{440, 340, 400, 40}, testing::brighterThan(200)), 150u)
            << frame;
    }
    EXPECT_GT(countIn(page, 8, UiRect{480, 330, 320, 30}, isGreen), 300u) << "SIGNAL ACQUIRED";
    EXPECT_GT(countIn(page, 8, UiRect{500, 374, 280, 14}, testing::brighterThan(300)), 50u);
    EXPECT_GT(countIn(page, 9, whole, isAmber), 100u) << "the descending gates' labels";
    EXPECT_GT(countIn(page, 9, whole, isCyan), 100u) << "the gate up and the exit";
}

// Draws without capturing, because a page that grows with each frame would itself allocate.
TEST_F(ZoneScreensPage, SteadyFramesAllocateNothing) {
    testing::placeInZone(client_, 2, 2, 5);
    client_.currentZoneKind = 2;
    testing::pointMouseInto(&client_, zoneStatusButtonRect(&client_));
    const auto frame = [&] {
        drawOverBackground([&] {
            drawZoneStatusLine(&client_);
            drawGates();
            // The transition is switched on after the line and the gates are drawn and off again
            // at the end, so each pass starts from the same state.
            client_.zoneTransitionState = 7;
            client_.zoneTransitionTimer = 1.0f;
            drawZoneTransition(&client_);
            client_.zoneTransitionState = 0;
        });
    };
    // The first frames may fill caches and grow buffers. The fourth must find everything in place.
    for (int i = 0; i < 3; ++i)
        frame();
    const int64_t before = testing::heapAllocations();
    frame();
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

}  // namespace
}  // namespace halcyra
