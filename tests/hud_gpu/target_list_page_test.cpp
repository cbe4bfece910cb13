// The nearby-target list drawn at 1280 x 720 over the deep-space background and saved as a
// screenshot page: a busy list of twelve contacts scrolled by one (ten rows and the thumb) with
// the pointer on the header and four lock cards across the top; the header pressed with the
// filter menu open and its counts; a filtered list that fits without a thumb; and the list while
// docked, which draws nothing. The rows' contact cards are drawn by the card's own code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "client/game_client.h"
#include "hud/targets/target_list.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

bool isLit(const testing::Pixel& p) {
    return p[0] + p[1] + p[2] > 330;
}
class TargetListPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        // Pilots 1-3, machine ships 4-8, structures 9-10, a container 11 and a rock 12.
        for (uint32_t id = 1; id <= 12; ++id) {
            SensorContact c;
            c.id = id;
            c.kind = id <= 3    ? kContactPilot
                     : id <= 10 ? kContactMachineShip
                     : id == 11 ? kContactContainer
                                : kContactAsteroid;
            c.npcType = id >= 9 ? 14 : 0;
            c.distance = static_cast<uint16_t>(400 * id);
            client_.localContacts.push_back(c);
        }
        ModuleSlot& laser = client_.moduleSlots[3];
        laser.kind = kind::MiningLasers;
        laser.present = 1;
    }
    void draw() {
        drawNearbyTargetList(&client_);
        drawTargetFilterMenu(&client_);
    }
    void capture(std::vector<uint8_t>& page) {
        captureOverBackground([&] { draw(); }, page);
    }
    // The left end of what is lit in a rectangle of a frame; its right edge when nothing is.
    static float firstLitColumn(const std::vector<uint8_t>& page, int frame, const UiRect& r) {
        for (float x = r.x; x < r.x + r.width; x += 1.0f)
            if (countIn(page, frame, {x, r.y, 1.0f, r.height}, isLit) > 0) return x;
        return r.x + r.width;
    }
};

// The thumb's grey: light, and nearly equal channels.
bool isThumbGrey(const testing::Pixel& p) {
    return p[0] > 80 && p[0] < 170 && std::abs(p[0] - p[2]) < 20 && std::abs(p[0] - p[1]) < 20;
}

TEST_F(TargetListPage, DrawsTheListHeaderThumbAndFilterMenuAndSavesThem) {
    std::vector<uint8_t> page;
    const UiRect P = targetListPanelRect(&client_);
    const UiRect header = targetListHeaderRect(&client_);
    const UiRect menu = targetFilterMenuRect(&client_);

    // 0: busy, scrolled by one, the pointer on the header, four locks.
    client_.targetListScroll = 1;
    client_.lockedTargets = {{1, kContactPilot},
                             {4, kContactMachineShip},
                             {11, kContactContainer},
                             {12, kContactAsteroid}};
    client_.selectedTarget = {4, kContactMachineShip};
    testing::pointMouseInto(&client_, header);
    capture(page);
    const UiRect thumb = targetListThumbRect(&client_, 12);
    // 1: the header pressed, the menu open with "Pilots" pressed.
    client_.filterMenuOpen = 1;
    client_.pressedFilterItem = 0;
    capture(page);
    client_.pressedFilterItem = 2;
    testing::pointMouseInto(&client_, targetFilterOptionRect(&client_, 4));
    capture(page);
    // 3: filtered to pilots and structures: five rows, no thumb, the FILTERED marker.
    client_.filterMenuOpen = 0;
    client_.pressedFilterItem = -1;
    client_.contactFilterMask = kFilterPilots | kFilterStructures;
    client_.mouseX = -100;
    capture(page);
    // 4: docked: nothing.
    client_.docked = 1;
    capture(page);
    ASSERT_TRUE(savePage(TARGET_LIST_PAGE, page));

    EXPECT_EQ(client_.targetListScroll, 0) << "the filtered list fits without scrolling";
    EXPECT_GT(countIn(page, 0, header, isLit), 60u) << "the header's label";
    EXPECT_GT(countIn(page, 0, thumb, isThumbGrey), thumb.width * thumb.height / 2) << "the thumb";
    EXPECT_LT(countIn(page, 3, thumb, isThumbGrey), thumb.width * thumb.height / 4)
        << "no thumb for five rows";
    EXPECT_LT(firstLitColumn(page, 3, header), firstLitColumn(page, 0, header) - 10.0f)
        << "the FILTERED marker lengthens the centred label";
    EXPECT_LT(countIn(page, 0, menu, isLit), 20u) << "the menu is closed";
    EXPECT_GT(countIn(page, 1, menu, isLit), 800u) << "the menu's title, options and counts";
    EXPECT_LT(countIn(page, 4, P, isLit) + countIn(page, 4, header, isLit), 20u)
        << "nothing while docked";
    // The odd list rows are lighter than the even ones: scrolled by one, row 0 is list row 1.
    const auto lighter = [](const testing::Pixel& p) { return p[0] + p[1] + p[2] > 90; };
    const UiRect odd = subRect(targetListRowRect(&client_, 0), 0.2f, 0.1f, 0.5f, 0.5f);
    const UiRect even = subRect(targetListRowRect(&client_, 1), 0.2f, 0.1f, 0.5f, 0.5f);
    EXPECT_GT(countIn(page, 0, odd, lighter), countIn(page, 0, even, lighter) + 200u);
}

// Once warm, a list that does not change allocates nothing, with the menu open or closed and the
// pointer on the header or on an option.
TEST_F(TargetListPage, AnUnchangedListAllocatesNothing) {
    client_.lockedTargets = {{1, kContactPilot}, {4, kContactMachineShip}};
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "menu open" : "menu closed");
        client_.filterMenuOpen = open ? 1 : 0;
        testing::pointMouseInto(
            &client_, open ? targetFilterOptionRect(&client_, 3) : targetListHeaderRect(&client_));
        for (int i = 0; i < 3; ++i)
            drawOverBackground([&] { draw(); });
        const int64_t before = testing::heapAllocations();
        drawOverBackground([&] { draw(); });
        EXPECT_EQ(testing::heapAllocations() - before, 0);
    }
}

}  // namespace
}  // namespace halcyra
