// The target menu and the SENSOR INSPECT card drawn at 1280 x 720 over the deep-space background
// and saved as screenshot pages: the main page of a ship with APPROACH under the pointer, a
// locked pilot (UNTARGET) with FOLLOW pressed, a container out of reach (OPEN disabled) and an
// asteroid; the range page plain, while typing and after a refused range; the card with a full
// reading and with nothing to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/game_client.h"
#include "hud/targets/target_menu.h"
#include "render/ui/panel_rects.h"
#include "sim/zones/zone_bounds.h"
#include "tests/support/contact_records.h"
#include "tests/support/message_builder.h"
#include "tests/support/network_client_access.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

// Each test puts client_ into a menu state, draws it over the background as the next frame of a
// page, and counts lit or red pixels in rectangles from the menu's own layout functions. The
// checks name a frame by its number, so the order of the capture calls fixes what each one looks
// at. The rectangles follow client_ at the time of the check, not at the time of drawing.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr uint32_t kZoneInstance = 42;

constexpr ContactRef kShip{11, kContactMachineShip};
constexpr ContactRef kPilot{12, kContactPilot};
constexpr ContactRef kBox{13, kContactContainer};
constexpr ContactRef kRock{14, kContactAsteroid};

// Tests the channels' sum, so a mean above 110 counts: grey 120 gives 360 and passes, while a
// single channel at 255 does not.
bool isLit(const testing::Pixel& p) {
    return p[0] + p[1] + p[2] > 330;
}
bool isRed(const testing::Pixel& p) {
    return p[0] > 150 && p[1] < 110 && p[2] < 100;
}

class TargetMenuPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        client_.zoneInstanceId = kZoneInstance;
        zoneBounds = kOpenZoneBounds;
        client_.localContacts = {testing::contactAt(kShip, 2400), testing::contactAt(kPilot, 5200),
                                 testing::contactAt(kBox, 1800), testing::contactAt(kRock, 600)};
        testing::placeMinableAsteroid(client_, kRock.id, 600);
        client_.lockedTargets.push_back(kPilot);
        client_.menuAnchor = {0.5f, 0.5f};
        away();
    }
    // The pointer at -100 lies outside the frame and -1 matches no item number, so nothing is
    // hovered or pressed.
    void away() {
        client_.mouseX = -100;
        client_.mouseY = -100;
        client_.menuPressedItem = -1;
    }
    // Returns to the main page for a new target. It ends with away(), so a test has to set the
    // pointer and the pressed item after show(), or they are lost.
    void show(ContactRef ref) {
        client_.menuTarget = ref;
        client_.rangeSubmenuOpen = 0;
        client_.inspectOpen = 0;
        client_.rangeEditing = 0;
        client_.rangeEntryInvalid = 0;
        away();
    }
    void capture(std::vector<uint8_t>& page) {
        captureOverBackground([&] { drawTargetMenu(&client_); }, page);
    }
    UiRect item(int i) const { return targetMenuItemRect(&client_, i); }
    // Every label's ink lies inside the menu's outer disc, so no label leaves its sector.
    void expectLabelsInsideTheMenu(const std::vector<uint8_t>& page, int frame) {
        // Four strips cover the frame outside the menu's rectangle, with a margin of 2% of its
        // width. The side strips span just the menu's height, so the corners are not counted
        // twice.
        const UiRect M = targetMenuRect(&client_);
        const float pad = 0.02f * M.width;
        const UiRect outside[] = {
            {0, 0, static_cast<float>(kWidth), M.y - pad},
            {0, M.y + M.height + pad, static_cast<float>(kWidth), kHeight - M.y - M.height},
            {0, M.y, M.x - pad, M.height},
            {M.x + M.width + pad, M.y, kWidth - M.x - M.width, M.height},
        };
        // The limit is not zero because the background is in the frame as well and may have lit
        // pixels of its own.
        for (const UiRect& r : outside)
            EXPECT_LT(countIn(page, frame, r, isLit), 200u) << "frame " << frame;
    }
};

TEST_F(TargetMenuPage, MainPagesOfEachContactKind) {
    std::vector<uint8_t> page;
    show(kShip);
    testing::pointMouseInto(&client_, item(1));
    capture(page);
    show(kPilot);
    testing::pointMouseInto(&client_, item(2));
    client_.menuPressedItem = 2;
    capture(page);
    show(kBox);
    testing::pointMouseInto(&client_, item(5));
    capture(page);
    show(kRock);
    capture(page);
    ASSERT_TRUE(savePage(TARGET_MENU_PAGE, page));

    // The rock is still the menu's target, so all four frames are checked at its places for
    // sectors 0 to 3. Items 4 and 5 are compared further down with the container as the target
    // again.
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        expectLabelsInsideTheMenu(page, frame);
        for (int i = 0; i < 4; ++i)
            EXPECT_GT(countIn(page, frame, item(i), isLit), 20u) << "sector " << i << "'s label";
    }
    show(kBox);
    EXPECT_GT(countIn(page, 2, item(5), isLit), countIn(page, 2, item(4), isLit))
        << "the hovered INSPECT is brighter than the disabled OPEN";
}

TEST_F(TargetMenuPage, RangePageWhileTypingAndAfterARefusal) {
    std::vector<uint8_t> page;
    show(kShip);
    client_.rangeSubmenuOpen = 1;
    client_.rangeNavMode = NavFollow;
    client_.customRange = 2500;
    testing::pointMouseInto(&client_, item(3));
    capture(page);
    away();
    client_.rangeEditing = 1;
    client_.rangeEntryText = "1250";
    capture(page);
    // Editing and the text stay as they were, so frames 1 and 2 differ just by the refusal, and
    // that alone accounts for the red.
    client_.rangeEntryInvalid = 1;
    capture(page);
    ASSERT_TRUE(savePage(TARGET_RANGE_PAGE, page));

    for (int frame = 0; frame < 3; ++frame)
        expectLabelsInsideTheMenu(page, frame);
    const UiRect field = item(kRangeFieldItem);
    EXPECT_LT(countIn(page, 1, field, isRed), 20u);
    EXPECT_GT(countIn(page, 2, field, isRed), 200u) << "the refused range's red button";
}

TEST_F(TargetMenuPage, InspectCardWithAReadingAndWithout) {
    std::vector<uint8_t> page;
    show(kShip);
    client_.inspectOpen = 1;
    client_.inspectRequestId = 3;
    testing::MessageBuilder m(MessageType::SensorInspectResult, 51);
    // The reply repeats the request id 3, the zone instance and the ship's id and kind that
    // client_ was given. The last float starts at byte 47 and ends at 51, the message's size.
    m.u32(8, 3).u32(12, kZoneInstance).u32(16, kShip.id).u8(20, kShip.kind).u8(21, 1).u8(22, 7);
    m.f32(23, 18250).f32(27, 20000).f32(31, 6400).f32(35, 9000);
    m.f32(39, 412.5f).f32(43, 1480).f32(47, 2250);
    auto& held = testing::NetworkClientAccess::state(client_.network).sensorInspectResult;
    std::copy(m.bytes.begin(), m.bytes.end(), held.begin());
    capture(page);
    // held refers to the client's own network state, so clearing byte 21 in place turns the same
    // reply into one with nothing to show.
    held[21] = 0;
    client_.menuPressedItem = 0;
    capture(page);
    ASSERT_TRUE(savePage(SENSOR_INSPECT_PAGE, page));

    const UiRect M = targetMenuRect(&client_);
    const UiRect values{M.x + 0.49f * M.width, M.y + 0.35f * M.height, 0.46f * M.width,
                        0.42f * M.height};
    EXPECT_GT(countIn(page, 0, values, isLit), 300u) << "the values";
    EXPECT_GT(countIn(page, 1, values, isLit), 300u) << "UNAVAILABLE on every row";
    EXPECT_GT(countIn(page, 0, item(0), isLit), 20u) << "CLOSE";
}

}  // namespace
}  // namespace halcyra
