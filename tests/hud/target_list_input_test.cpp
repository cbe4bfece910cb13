// The nearby-target list under the pointer: what a press records, in which order the handlers
// take it, what the release completes, the double-click and the wheel.
#include "hud/targets/target_list_input.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "render/ui/panel_rects.h"
#include "sim/combat/target_locking.h"
#include "station/active_ship_record.h"
#include "target_list_fixture.h"

namespace halcyra {
namespace {

// One notch moves the list by one row. A negative delta goes down the list and a positive one back
// up.
constexpr int32_t kNotch = 120;
// These match the contacts added in SetUp by both id and kind, so kSecond, the pilot, is the
// contact in row 1.
constexpr ContactRef kFirst{1, kContactMachineShip};
constexpr ContactRef kSecond{2, kContactPilot};
constexpr ContactRef kThird{3, kContactMachineShip};

// Three contacts listed in rows 0-2.
struct ListClicks : ::testing::Test {
    testing::TargetListWorld w;
    // Refers into w, which must therefore be declared, and so constructed, before it.
    GameClient& c = w.client;

    void SetUp() override {
        // Several tests hold two locks at once. A failed assertion in SetUp keeps the test body
        // from running, so a lower limit shows up here and not as a puzzling lock failure later.
        ASSERT_GE(activeShipMaxTargetLocks(&c), 2) << "the sensors lock two";
        w.add(1, kContactMachineShip);
        w.add(2, kContactPilot);
        w.add(3, kContactMachineShip);
    }
    void click(Vec2 press, Vec2 release) {
        pressTargetList(&c, press.x, press.y);
        handleTargetListRelease(&c, release.x, release.y);
    }
    void click(Vec2 at) { click(at, at); }
    // Plays the events of a real double-click: a whole click, then the second press offered to the
    // double-click handler, and passed on as a plain press only if that handler declines it. The
    // last release is sent only when something is waiting for it.
    void doubleClick(Vec2 at) {
        click(at);
        if (!handleTargetListDoubleClick(&c, at.x, at.y)) pressTargetList(&c, at.x, at.y);
        if (isTargetListDragActive(&c)) handleTargetListRelease(&c, at.x, at.y);
    }
    // This is a toggle, so the tests call it only for a contact that is not locked yet. A new lock
    // also becomes the selected target.
    void lock(ContactRef ref) { toggleTargetLock(&c, ref); }
};

TEST_F(ListClicks, ClicksOnARowsLockStripCycleLockSelectUnlock) {
    struct Case {
        const char* what;
        bool locked;
        bool selected;
        bool lockedAfter;
        bool selectedAfter;
    };
    const Case cases[] = {
        {"not locked: locked and selected", false, false, true, true},
        {"locked, another selected: selected", true, false, true, true},
        {"locked and selected: unlocked", true, true, false, false},
    };
    for (const Case& k : cases) {
        // All cases share one client, so locks and selection left by the case before must go
        // first.
        c.lockedTargets.clear();
        c.selectedTarget = {};
        if (k.locked) lock(kSecond);
        // Locking the third after the second moves the selection to it. That produces the middle
        // case, where the second is locked but another target is selected.
        lock(kThird);  // selected unless the case selects the second
        if (k.selected) c.selectedTarget = kSecond;
        click(w.strip(1));
        EXPECT_EQ(isContactLocked(&c, kSecond), k.lockedAfter) << k.what;
        EXPECT_EQ(c.selectedTarget == kSecond, k.selectedAfter) << k.what;
        EXPECT_TRUE(isContactLocked(&c, kThird)) << k.what << ": the other lock stays";
        // An id of 0 means that no row press is waiting.
        EXPECT_EQ(c.pressedRowRef.id, 0u) << k.what;
    }
}

TEST_F(ListClicks, AStripPressSelectedAtThePressButNoLongerSelectsAgain) {
    lock(kSecond);
    const Vec2 p = w.strip(1);
    pressTargetList(&c, p.x, p.y);
    // The press notes whether its row was the selected target at that moment, and the release uses
    // this to choose between unlocking and selecting.
    EXPECT_EQ(c.pressedRowWasSelected, 1);
    // The selection goes away between press and release. Unlocking needs the target selected at
    // both moments, so the release selects it again and the lock stays.
    c.selectedTarget = {};
    handleTargetListRelease(&c, p.x, p.y);
    EXPECT_TRUE(isContactLocked(&c, kSecond));
    EXPECT_TRUE(c.selectedTarget == kSecond);
}

TEST_F(ListClicks, AStripReleaseOffTheStripOfThePressedRowDoesNothing) {
    const Vec2 strip = w.strip(0);
    const UiRect row = targetListRowRect(&c, 0);
    const struct {
        const char* where;
        Vec2 p;
    } releases[] = {
        {"the same row's body", w.body(0)},
        {"just right of the strip", {row.x + 0.13f * row.width, strip.y}},
        {"another row's strip", w.strip(1)},
        {"the world", {10.0f, 600.0f}},
    };
    // The press is on row 0's strip each time. A release elsewhere must lock nothing and also
    // forget the press, or the next release could still complete it.
    for (const auto& r : releases) {
        click(strip, r.p);
        EXPECT_TRUE(c.lockedTargets.empty()) << r.where;
        EXPECT_EQ(c.pressedRowRef.id, 0u) << r.where;
    }
    // The strip covers 0.12 of the row's width. Together with the miss at 0.13 above, this pins
    // its right edge from both sides.
    click(strip, {row.x + 0.12f * row.width, strip.y});
    EXPECT_TRUE(isContactLocked(&c, kFirst)) << "the strip's right edge is inside";
}

TEST_F(ListClicks, TheHeaderOpensTheMenuAndOptionsToggleTheirCategories) {
    click(w.header());
    ASSERT_EQ(c.filterMenuOpen, 1);
    struct Case {
        const char* what;
        uint8_t before;
        int32_t option;
        uint8_t after;
    };
    // Option 1 stands for all five categories, 1 + 2 + 4 + 8 + 16 = 31: it clears a full mask and
    // fills any other. Option n from 2 on flips the bit 1 << (n - 2), so option 4 flips 4 and
    // turns 1 into 5.
    const Case cases[] = {
        {"All contacts with everything shown hides everything", 31, 1, 0},
        {"All contacts with nothing shown shows everything", 0, 1, 31},
        {"All contacts with some shown shows everything", 5, 1, 31},
        {"Pilots shown: hidden", 31, 2, 30},
        {"Pilots hidden: shown", 30, 2, 31},
        {"Structures hidden: shown", 1, 4, 5},
        {"Asteroids shown: hidden", 16, 6, 0},
    };
    for (const Case& k : cases) {
        c.contactFilterMask = k.before;
        // Starts away from the top to show that a filter change scrolls back to it; the old
        // position may lie past the end of a shorter list.
        c.targetListScroll = 1;
        click(w.option(k.option));
        EXPECT_EQ(c.contactFilterMask, k.after) << k.what;
        EXPECT_EQ(c.targetListScroll, 0) << k.what;
        EXPECT_EQ(c.pressedFilterItem, -1) << k.what;
        EXPECT_EQ(c.filterMenuOpen, 1) << k.what << ": the menu stays open";
    }
    c.contactFilterMask = kFilterPilots;
    // Neither option changes: the release must be on the option that was pressed.
    click(w.option(2), w.option(3));
    EXPECT_EQ(c.contactFilterMask, kFilterPilots) << "released on another option: nothing";
    click(w.header());
    EXPECT_EQ(c.filterMenuOpen, 0) << "the header closes it again";
}

TEST_F(ListClicks, APressOffTheOpenMenuClosesItAndTakesThePress) {
    c.filterMenuOpen = 1;
    const Vec2 p = w.strip(0);
    // The press counts as taken although it only closes the menu, so the caller does not hand it
    // on to the world behind.
    EXPECT_TRUE(pressTargetList(&c, p.x, p.y));
    EXPECT_EQ(c.filterMenuOpen, 0);
    EXPECT_EQ(c.pressedFilterItem, -1);
    EXPECT_EQ(c.pressedRowRef.id, 0u) << "the row under it is not pressed";
    EXPECT_FALSE(isTargetListDragActive(&c));
}

TEST_F(ListClicks, ALockCardOrALockedRowSelectsItsTarget) {
    lock(kFirst);
    lock(kThird);
    ASSERT_TRUE(c.selectedTarget == kThird);
    // Cards stand in the order of locking: card 0 is the first contact and card 1 the third.
    click(w.card(0));
    EXPECT_TRUE(c.selectedTarget == kFirst) << "card 0";
    click(w.card(1), w.card(0));
    EXPECT_TRUE(c.selectedTarget == kFirst) << "released on the other card";
    // The press remembers the contact and not the card, so releasing on that contact's row
    // completes it as well.
    click(w.card(1), w.body(2));
    EXPECT_TRUE(c.selectedTarget == kThird) << "released on its row";
    click(w.body(0));
    EXPECT_TRUE(c.selectedTarget == kFirst) << "a locked row's body";
    EXPECT_EQ(c.pressedLockRef.id, 0u);

    EXPECT_TRUE(pressTargetList(&c, w.body(1).x, w.body(1).y)) << "swallowed by the list";
    EXPECT_FALSE(isTargetListDragActive(&c)) << "an unlocked row's body records nothing";
    // With nothing recorded by the press, the release has nothing to complete and changes neither
    // locks nor selection.
    handleTargetListRelease(&c, w.body(1).x, w.body(1).y);
    EXPECT_FALSE(isContactLocked(&c, kSecond));
    EXPECT_TRUE(c.selectedTarget == kFirst);
}

TEST_F(ListClicks, APressedLockThatWasDroppedSelectsNothing) {
    lock(kFirst);
    const Vec2 p = w.card(0);
    pressTargetList(&c, p.x, p.y);
    // The lock ends while the button is down. The release then lands on the contact's own row,
    // which would select it if it were still locked, so the lock has to be checked again at the
    // release.
    c.lockedTargets.clear();
    c.selectedTarget = {};
    handleTargetListRelease(&c, w.body(0).x, w.body(0).y);
    EXPECT_EQ(c.selectedTarget.id, 0u);
    EXPECT_EQ(c.pressedLockRef.id, 0u);
}

TEST_F(ListClicks, ADoubleClickOnAStripTogglesOnceAndOnABodyLocksOrSelects) {
    // The first click locks, and the double-click handler takes the second press without toggling.
    // If it declined, the press and release that follow would undo the lock.
    doubleClick(w.strip(0));
    EXPECT_TRUE(isContactLocked(&c, kFirst)) << "locked by the first click only";
    doubleClick(w.strip(0));
    EXPECT_FALSE(isContactLocked(&c, kFirst)) << "unlocked by the first click only";

    c.menuTarget = kThird;
    doubleClick(w.body(1));
    // A plain click on an unlocked row's body locks nothing, so this lock comes from the
    // double-click handler.
    EXPECT_TRUE(isContactLocked(&c, kSecond));
    EXPECT_TRUE(c.selectedTarget == kSecond);
    EXPECT_EQ(c.menuTarget.id, 0u) << "the target menu closes";
    // Moves the selection to the first contact, so that the next double-click has a selection to
    // bring back.
    lock(kFirst);
    EXPECT_TRUE(handleTargetListDoubleClick(&c, w.body(1).x, w.body(1).y));
    EXPECT_TRUE(isContactLocked(&c, kSecond)) << "a locked body stays locked";
    EXPECT_TRUE(c.selectedTarget == kSecond) << "and is selected";
}

TEST_F(ListClicks, ADoubleClickOnTheFilterIsTakenAndElsewhereIsNot) {
    EXPECT_TRUE(handleTargetListDoubleClick(&c, w.header().x, w.header().y));
    EXPECT_FALSE(handleTargetListDoubleClick(&c, 10.0f, 600.0f)) << "the world";
    // The layout gives a rectangle for row 5 although only three contacts are listed; the handler
    // has to compare the row with the number of contacts.
    const UiRect lastRow = targetListRowRect(&c, 5);
    EXPECT_FALSE(handleTargetListDoubleClick(&c, lastRow.x + 20, lastRow.y + 2)) << "no row 5";
    c.docked = 1;
    EXPECT_FALSE(handleTargetListDoubleClick(&c, w.body(0).x, w.body(0).y)) << "docked";
    EXPECT_TRUE(c.lockedTargets.empty());
}

TEST_F(ListClicks, TheOpenTargetMenuTakesThePressFirst) {
    c.menuTarget = kSecond;
    c.menuAnchor = {0.4f, 0.5f};
    const Vec2 inspect = testing::TargetListWorld::centre(targetMenuItemRect(&c, 4));
    EXPECT_TRUE(pressTargetList(&c, inspect.x, inspect.y));
    EXPECT_EQ(c.menuPressedItem, 4);
    EXPECT_TRUE(isTargetListDragActive(&c));
    handleTargetListRelease(&c, inspect.x, inspect.y);
    EXPECT_EQ(c.menuPressedItem, -1) << "the release went to the target menu";

    // The menu is still open after item 4, otherwise this press would have reached the strip and
    // been recorded as a row press.
    EXPECT_TRUE(pressTargetList(&c, w.strip(0).x, w.strip(0).y));
    EXPECT_EQ(c.menuTarget.id, 0u) << "a press off the menu closes it";
    EXPECT_EQ(c.menuPressedItem, -1);
    EXPECT_EQ(c.pressedRowRef.id, 0u) << "and records nothing else";
}

TEST_F(ListClicks, TheReleaseCompletesOnePressInItsOrder) {
    // Two waiting presses are set by hand to show the order in which a release looks at them: row
    // strip, then filter, then lock card. One release completes one of them and leaves the rest
    // waiting.
    c.pressedRowRef = kFirst;
    c.pressedFilterItem = 0;
    handleTargetListRelease(&c, w.strip(0).x, w.strip(0).y);
    EXPECT_TRUE(isContactLocked(&c, kFirst)) << "the row strip first";
    EXPECT_EQ(c.filterMenuOpen, 0) << "the filter press waits";
    EXPECT_EQ(c.pressedFilterItem, 0);
    c.pressedLockRef = kFirst;
    handleTargetListRelease(&c, w.header().x, w.header().y);
    EXPECT_EQ(c.filterMenuOpen, 1) << "then the filter";
    EXPECT_EQ(c.pressedLockRef.id, kFirst.id) << "the lock press waits";
}

TEST_F(ListClicks, PressesAreTakenOnTheListAndItsCardsOnlyWithWorldInput) {
    // Card 0 is there to be pressed only while something is locked.
    lock(kFirst);
    const struct {
        const char* where;
        Vec2 p;
        bool taken;
    } presses[] = {
        {"a strip", w.strip(2), true},
        {"a lock card", w.card(0), true},
        {"an unlocked row's body", w.body(2), true},
        {"the header", w.header(), true},
        {"below the last row", w.body(5), false},
        {"the world", {300.0f, 400.0f}, false},
    };
    for (const auto& p : presses) {
        EXPECT_EQ(pressTargetList(&c, p.p.x, p.p.y), p.taken) << p.where;
        // Releasing over the world drops each press without completing it. After the header this
        // matters most: a completed click would open the filter menu, and the next press would be
        // spent on closing it.
        handleTargetListRelease(&c, 300.0f, 400.0f);
    }
    c.gameMenuFlag = 1;
    EXPECT_FALSE(pressTargetList(&c, w.strip(2).x, w.strip(2).y)) << "game menu open";
    EXPECT_FALSE(isTargetListDragActive(&c));
}

TEST(TargetListDrag, ActiveWhileAnyListOrMenuPressWaits) {
    const struct {
        const char* what;
        void (*set)(GameClient&);
    } cases[] = {
        {"a filter code", [](GameClient& c) { c.pressedFilterItem = 3; }},
        {"an open target menu", [](GameClient& c) { c.menuTarget = kFirst; }},
        {"a menu item", [](GameClient& c) { c.menuPressedItem = 0; }},
        {"a lock card", [](GameClient& c) { c.pressedLockRef = kFirst; }},
        {"a row strip", [](GameClient& c) { c.pressedRowRef = kFirst; }},
    };
    GameClient idle;
    EXPECT_FALSE(isTargetListDragActive(&idle));
    for (const auto& k : cases) {
        // A new client for each case, so the field just set is the only thing that can make the
        // drag active.
        GameClient c;
        k.set(c);
        EXPECT_TRUE(isTargetListDragActive(&c)) << k.what;
    }
}

// ---- The wheel ----

struct ListWheel : ::testing::Test {
    testing::TargetListWorld w;
    GameClient& c = w.client;
    // The middle of the panel, which is inside the list whatever the number of contacts.
    Vec2 inList() const { return testing::TargetListWorld::centre(targetListPanelRect(&c)); }
};

TEST_F(ListWheel, ScrollsWithinItsContacts) {
    struct Case {
        const char* name;
        int contacts;
        int32_t start, delta;
        int steps;
        int32_t expected;
    };
    // Ten rows are visible, so 14 contacts scroll to 4 at most and nine steps down stop there.
    // With 12 the limit is 2: a scroll of 9 is first brought back to 2, then one step up gives 1.
    // Moving before limiting would give 8 and end at 2.
    const Case cases[] = {
        {"14 contacts, down to the last page", 14, 0, -kNotch, 9, 4},
        {"14 contacts, one step down", 14, 1, -kNotch, 1, 2},
        {"14 contacts, up to the top", 14, 4, kNotch, 9, 0},
        {"7 contacts stay at the top", 7, 0, -kNotch, 3, 0},
        // Kept within the list first, as every frame keeps it, then moved.
        {"a scroll past the list comes back", 12, 9, kNotch, 1, 1},
    };
    for (const Case& k : cases) {
        c.localContacts.clear();
        w.addShips(k.contacts);
        c.targetListScroll = k.start;
        // The wheel is taken at the ends of the list as well, where the scroll does not change.
        for (int i = 0; i < k.steps; ++i)
            EXPECT_TRUE(scrollTargetList(&c, inList().x, inList().y, k.delta)) << k.name;
        EXPECT_EQ(c.targetListScroll, k.expected) << k.name;
    }
}

TEST_F(ListWheel, CountsOnlyTheFilteredContacts) {
    w.addShips(8);
    // Four pilots bring the total to 12, two more than the rows. Their ids start at 20 to stay
    // clear of the ships' 1 to 8.
    for (uint32_t id = 20; id < 24; ++id)
        w.add(id, kContactPilot);
    c.contactFilterMask = kFilterNpcShips;
    scrollTargetList(&c, inList().x, inList().y, -kNotch);
    EXPECT_EQ(c.targetListScroll, 0) << "8 machine ships fit";
    c.contactFilterMask = kFilterAllContacts;
    scrollTargetList(&c, inList().x, inList().y, -kNotch);
    EXPECT_EQ(c.targetListScroll, 1);
}

TEST_F(ListWheel, IsTakenOnlyOverTheListWhileWorldInputIsOpen) {
    w.addShips(14);
    const std::pair<int32_t, int32_t> sizes[] = {
        {1280, 720}, {1920, 1200}, {2560, 1080}, {1000, 1000}};
    for (const auto& [width, height] : sizes) {
        c.clientWidth = width;
        c.clientHeight = height;
        // The panel's width, height and margin all come from this one length, so a wider window
        // moves the panel but does not by itself stretch it. Where the scale is 1, u is 720 and
        // the panel is 273.6 by 244.8.
        const float u = uiScale(&c) * 720;
        // The list panel: 0.38 u wide at 0.018 u from the right edge, 0.34 u high.
        const UiRect list = targetListPanelRect(&c);
        EXPECT_NEAR(list.x + list.width, static_cast<float>(width) - 0.018f * u, 0.01f);
        EXPECT_NEAR(list.width, 0.38f * u, 0.01f);
        EXPECT_NEAR(list.height, 0.34f * u, 0.01f);
        const std::string n = std::to_string(width) + "x" + std::to_string(height);
        const float my = list.y + 0.5f * list.height, mx = list.x + 0.5f * list.width;
        struct Probe {
            const char* edge;
            float x, y;
            bool taken;
        };
        // Each edge is probed 0.02 to either side: close enough to catch a shifted edge, yet far
        // larger than float rounding at these coordinates.
        const Probe probes[] = {
            {"inside left", list.x + 0.02f, my, true},
            {"outside left", list.x - 0.02f, my, false},
            {"inside right", list.x + list.width - 0.02f, my, true},
            {"outside right", list.x + list.width + 0.02f, my, false},
            {"inside top", mx, list.y + 0.02f, true},
            {"outside top", mx, list.y - 0.02f, false},
            {"inside bottom", mx, list.y + list.height - 0.02f, true},
            {"outside bottom", mx, list.y + list.height + 0.02f, false},
        };
        for (const Probe& p : probes) {
            // One row down, with the wheel turned up: a probe that is taken ends at 0 and one that
            // is not leaves the 1 untouched.
            c.targetListScroll = 1;
            EXPECT_EQ(scrollTargetList(&c, p.x, p.y, kNotch), p.taken) << n << " " << p.edge;
            EXPECT_EQ(c.targetListScroll, p.taken ? 0 : 1) << n << " " << p.edge;
        }
    }
    c.gameMenuFlag = 1;
    EXPECT_FALSE(scrollTargetList(&c, inList().x, inList().y, kNotch)) << "game menu open";
}

}  // namespace
}  // namespace halcyra
