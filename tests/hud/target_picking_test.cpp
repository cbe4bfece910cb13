/*
 * Tests what a press in the world view picks and how a prune keeps the client's target references
 * in step with its state. Each test builds its own world, sets contacts, locks and flags on the
 * client, runs pickTargetAtCursor or pruneTargetLocks and reads the result back from the same
 * client. Presses on contacts are made by turning a world point into a screen point with the
 * view's own conversion. The zone bounds lie outside the worlds, so the test that changes them
 * puts them back.
 */
#include "hud/targets/target_picking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game_client.h"
#include "hud/targets/target_locks.h"
#include "render/camera.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "tests/sim_modules/module_fixture.h"

namespace halcyra {
namespace {

using testing::ModuleWorld;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;

// Keeps the order of the lock list, so comparing the result also catches locks that were
// reordered.
std::vector<uint32_t> lockedIds(const GameClient& c) {
    std::vector<uint32_t> ids;
    for (ContactRef r : c.lockedTargets)
        ids.push_back(r.id);
    return ids;
}

// A flying client on a 1280 x 720 window, its own ship at the origin of the open zone.
struct FlightWorld : ModuleWorld {
    FlightWorld() {
        client.clientWidth = kWidth;
        client.clientHeight = kHeight;
    }
    SensorContact& at(uint32_t id, uint8_t kind, WorldPoint p, float radius) {
        SensorContact& c = contact(id, kind);
        c.x = p.x;
        c.y = p.y;
        c.radius = radius;
        return c;
    }
    Vec2 screen(WorldPoint p) const { return worldToScreen(&client, p); }
    bool pick(Vec2 s) { return pickTargetAtCursor(&client, s.x, s.y); }
};

// What a prune keeps of a world with three locks (pilot 1, ship 2, rock 3 with a mining laser),
// ship 2 selected, the menu open on pilot 1, a confirmed faction attack on ship 2 and a pressed
// lock card.
TEST(PruneTargetLocks, KeepsDropsOrResetsByTheRules) {
    // The ids that should be left after the prune, with 0 for a reference that was cleared.
    struct Expect {
        std::vector<uint32_t> locks;
        uint32_t selected;
        uint32_t menu;
        uint32_t confirmed;
        uint32_t pressedLock;
    };
    const Expect kept{{1, 2, 3}, 2, 1, 2, 1};
    const Expect reset{{}, 0, 0, 0, 0};
    struct Case {
        const char* what;
        void (*change)(FlightWorld&);
        Expect expect;
    };
    const Case cases[] = {
        {"nothing changed", [](FlightWorld&) {}, kept},
        {"docked", [](FlightWorld& w) { w.client.docked = 1; }, reset},
        {"spectating", [](FlightWorld& w) { w.client.spectatorView = 1; }, reset},
        {"the own ship lost", [](FlightWorld& w) { w.own().alive = 0; }, reset},
        {"the contact list of another instance",
         [](FlightWorld& w) { w.client.localContactInstance = 7; }, reset},
        {"the server's list takes over", [](FlightWorld& w) { w.client.networkStarted = 1; },
         reset},
        {"the selected ship vanished",
         [](FlightWorld& w) { w.client.localContacts.erase(w.client.localContacts.begin() + 1); },
         {{1, 3}, 0, 1, 2, 1}},
        {"the mining laser removed",
         [](FlightWorld& w) { w.client.moduleSlots[0].present = 0; },
         {{1, 2}, 2, 1, 2, 1}},
        {"a selection that is not locked",
         [](FlightWorld& w) {
             // Ship 4 is on the sensors but not locked, so the selection goes for that reason
             // alone and the three locks stay.
             w.client.selectedTarget = {4, kContactMachineShip};
         },
         {{1, 2, 3}, 0, 1, 2, 1}},
        {"the menu's contact gone",
         [](FlightWorld& w) {
             w.client.menuTarget = {9, kContactPilot};
         },
         {{1, 2, 3}, 2, 0, 2, 1}},
        {"world input shut",
         [](FlightWorld& w) { w.client.gameMenuFlag = 1; },
         {{1, 2, 3}, 2, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        FlightWorld w;
        // The lock on rock 3 depends on this laser: the case that removes it keeps only locks 1
        // and 2.
        w.fit(0, kind::MiningLasers);
        // Added in id order, which puts ship 2 at index 1, the entry that the vanished-ship case
        // erases. Its lock and the selection go then, but the confirmed attack keeps id 2.
        w.contact(1, kContactPilot);
        w.contact(2, kContactMachineShip);
        w.contact(3, kContactAsteroid);
        w.contact(4, kContactMachineShip);
        // Has to come before the locks are set. A contact list of another instance resets them, so
        // settling the instance later would wipe the state under test.
        pruneTargetLocks(&w.client);  // takes the list's instance
        w.client.lockedTargets = {
            {1, kContactPilot}, {2, kContactMachineShip}, {3, kContactAsteroid}};
        w.client.sentTargetLocks = w.client.lockedTargets;
        w.client.selectedTarget = {2, kContactMachineShip};
        w.client.menuTarget = {1, kContactPilot};
        w.client.menuPressedItem = 3;
        w.client.confirmedFactionTarget = {2, kContactMachineShip};
        w.client.pressedLockRef = {1, kContactPilot};
        c.change(w);
        pruneTargetLocks(&w.client);
        EXPECT_EQ(lockedIds(w.client), c.expect.locks) << c.what;
        EXPECT_EQ(w.client.selectedTarget.id, c.expect.selected) << c.what;
        EXPECT_EQ(w.client.menuTarget.id, c.expect.menu) << c.what;
        // The pressed item belongs to the open menu: it stays 3 while the menu does and falls back
        // to -1 when the menu closes.
        EXPECT_EQ(w.client.menuPressedItem, c.expect.menu != 0 ? 3 : -1) << c.what;
        EXPECT_EQ(w.client.confirmedFactionTarget.id, c.expect.confirmed) << c.what;
        EXPECT_EQ(w.client.pressedLockRef.id, c.expect.pressedLock) << c.what;
        // In this table the pressed lock is 0 only after a full reset, so it serves as the sign
        // that sentTargetLocks must be empty as well.
        if (c.expect.pressedLock == 0) {
            EXPECT_TRUE(w.client.sentTargetLocks.empty()) << c.what << ": the sent copy too";
        }
    }
}

TEST(PruneTargetLocks, KeepsTheListScrollWithinItsRows) {
    // The results fit ten visible rows: the largest scroll is the number of contacts minus 10, and
    // at least 0. Thirteen contacts allow 3, so 7 comes back as 3 while 2 stays; four contacts
    // need no scrolling and give 0.
    const struct {
        int contacts;
        int32_t scroll;
        int32_t after;
    } cases[] = {{4, 5, 0}, {13, 7, 3}, {13, 2, 2}, {13, -4, 0}, {0, 1, 0}};
    for (const auto& c : cases) {
        FlightWorld w;
        for (int i = 0; i < c.contacts; ++i)
            w.contact(static_cast<uint32_t>(100 + i), kContactMachineShip);
        w.client.targetListScroll = c.scroll;
        pruneTargetLocks(&w.client);
        EXPECT_EQ(w.client.targetListScroll, c.after)
            << c.contacts << " contacts from " << c.scroll;
    }
}

// In the first case the click at 140 is 40 and 10 units from the two centres, so id 2 wins from
// second place. A contact of radius 1 is still hit 20 units off, as 20 x 0.24 = 4.8 pixels is
// within 5.76, but not at 25 units, which is 6 pixels.
TEST(PickTargetAtCursor, TheNearestCentreWithinItsRadiusWins) {
    struct Case {
        const char* what;
        std::vector<SensorContact> contacts;
        WorldPoint click;
        // 0 stands for no pick, and then the press must not be taken either.
        uint32_t picked;
    };
    auto c = [](uint32_t id, WorldPoint p, float radius, uint8_t kind = kContactMachineShip) {
        SensorContact s;
        s.id = id;
        s.kind = kind;
        s.x = p.x;
        s.y = p.y;
        s.radius = radius;
        return s;
    };
    // At this zoom a unit is 0.24 pixels; the smallest pick radius is 0.8% of 720 = 5.76 pixels.
    const Case cases[] = {
        {"overlapping: the nearer centre, though later in the list",
         {c(1, {100, 0}, 100), c(2, {150, 0}, 100)},
         {140, 0},
         2},
        {"equal distances: the earlier entry",
         {c(1, {100, 0}, 200), c(2, {200, 0}, 200)},
         {150, 0},
         1},
        {"equal distances, the other order",
         {c(2, {200, 0}, 200), c(1, {100, 0}, 200)},
         {150, 0},
         2},
        {"a tiny contact within 0.8% of the letterbox height", {c(1, {400, 0}, 1)}, {420, 0}, 1},
        {"a tiny contact just beyond it", {c(1, {400, 0}, 1)}, {425, 0}, 0},
        {"outside the contact's own radius", {c(1, {400, 0}, 100)}, {501, 0}, 0},
        {"a rock without a mining laser", {c(1, {400, 0}, 100, kContactAsteroid)}, {400, 0}, 0},
    };
    for (const Case& k : cases) {
        FlightWorld w;
        w.client.localContacts = k.contacts;
        const bool taken = w.pick(w.screen(k.click));
        EXPECT_EQ(taken, k.picked != 0) << k.what;
        EXPECT_EQ(w.client.menuTarget.id, k.picked) << k.what;
    }
}

// The ship at 2550 and the contact at -2580 are 5130 units apart in plain coordinates but 70
// across the seam, which makes the zone 5200 wide. Without wrapping, the same screen point shows
// empty space and nothing is picked.
TEST(PickTargetAtCursor, FindsAContactAcrossTheSeamOfAWrappingZone) {
    for (const uint8_t wraps : {uint8_t{1}, uint8_t{0}}) {
        FlightWorld w;
        zoneBounds.wrapX = wraps;
        w.own().x = 2550;
        w.at(7, kContactPilot, {-2580, 0}, 20);
        // 70 units ahead across the seam, where the wrapping view draws it.
        const Vec2 shown{kWidth / 2.0f + 70.0f * pixelsPerWorldUnit(&w.client), kHeight / 2.0f};
        EXPECT_EQ(w.pick(shown), wraps != 0) << int{wraps};
        EXPECT_EQ(w.client.menuTarget.id, wraps ? 7u : 0u) << int{wraps};
    }
    // The last pass leaves wrapX at 0 in bounds that outlive the world, so later tests in this
    // program would inherit it without this line.
    zoneBounds = kOpenZoneBounds;
}

TEST(PickTargetAtCursor, AShipIsPickedWhereItsLiveRecordIsDrawn) {
    FlightWorld w;
    w.at(40, kContactMachineShip, {0, 300}, 20);
    ZoneEntity& ship = w.client.entities[1];
    ship.alive = 1;
    // Ties the live record to contact 40. The pick then goes by the record's position (600, 0) and
    // no longer by the sensors' (0, 300).
    ship.replicatedId = 40;
    ship.x = 600;
    ship.y = 0;
    EXPECT_FALSE(w.pick(w.screen({0, 300}))) << "not where the sensors placed it";
    EXPECT_TRUE(w.pick(w.screen({600, 0})));
    EXPECT_EQ(w.client.menuTarget.id, 40u);
}

TEST(PickTargetAtCursor, OpensTheMenuAnchoredWhereItWasPickedAndClosesTheRest) {
    FlightWorld w;
    w.at(5, kContactPilot, {400, 200}, 30);
    // These are set before the press, so the zeros checked below can only come from the pick.
    w.client.inspectOpen = 1;
    w.client.rangeEditing = 1;
    w.client.rangeSubmenuOpen = 1;
    w.client.miningPanelOpen = 1;
    w.client.selectedAsteroid = 12;
    w.client.thrustHeld = 1;
    const Vec2 s = w.screen({400, 200});
    ASSERT_TRUE(w.pick(s));
    EXPECT_EQ(w.client.menuTarget.id, 5u);
    EXPECT_EQ(w.client.menuTarget.kind, kContactPilot);
    const UiRect L = letterboxRect(&w.client);
    // The anchor is kept as a fraction of the letterbox, measured from its corner, and not as a
    // pixel position.
    EXPECT_FLOAT_EQ(w.client.menuAnchor.x, (s.x - L.x) / L.width);
    EXPECT_FLOAT_EQ(w.client.menuAnchor.y, (s.y - L.y) / L.height);
    EXPECT_EQ(w.client.inspectOpen, 0);
    EXPECT_EQ(w.client.rangeEditing, 0);
    EXPECT_EQ(w.client.rangeSubmenuOpen, 0);
    EXPECT_EQ(w.client.selectedAsteroid, 0u) << "the mining panel closes";
    EXPECT_EQ(w.client.thrustHeld, 0) << "the press is the menu's";

    // A press on empty space closes the menu and is not taken.
    EXPECT_FALSE(w.pick({20, 300}));
    EXPECT_EQ(w.client.menuTarget.id, 0u);
}

TEST(PickTargetAtCursor, RowsAndLockCardsPickTheirContacts) {
    FlightWorld w;
    // Twelve contacts: the list can scroll by two rows.
    for (uint32_t id = 1; id <= 12; ++id)
        w.at(id, kContactMachineShip, {-2000.0f, 30.0f * static_cast<float>(id)}, 10);
    w.client.lockedTargets = {{12, kContactMachineShip}};
    auto middle = [](const UiRect& r) { return Vec2{r.x + r.width / 2, r.y + r.height / 2}; };

    ASSERT_TRUE(w.pick(middle(targetListRowRect(&w.client, 0))));
    EXPECT_EQ(w.client.menuTarget.id, 1u) << "the first row, though not locked";
    // Row 1 with a scroll of 2 is entry 3 counting from 0, and the ids start at 1, so contact 4 is
    // expected.
    w.client.targetListScroll = 2;
    ASSERT_TRUE(w.pick(middle(targetListRowRect(&w.client, 1))));
    EXPECT_EQ(w.client.menuTarget.id, 4u) << "rows count from the scroll";
    ASSERT_TRUE(w.pick(middle(lockedTargetCardRect(&w.client, 0))));
    EXPECT_EQ(w.client.menuTarget.id, 12u) << "the lock card's target";
}

TEST(PickTargetAtCursor, HudElementsAndClosedInputKeepTheWorldUnpicked) {
    FlightWorld w;
    const UiRect ring = hudPanelRect(&w.client, 5);
    const Vec2 over{ring.x + ring.width / 2, ring.y + ring.height / 2};
    // A contact drawn right under the HUD element.
    const float ppu = pixelsPerWorldUnit(&w.client);
    // Turns the view's conversion round: pixels from the middle of the window, divided by the
    // pixels per unit. This works because the own ship sits at the origin and the view is centred
    // on it.
    w.at(8, kContactPilot, {(over.x - kWidth / 2.0f) / ppu, (over.y - kHeight / 2.0f) / ppu}, 50);
    EXPECT_TRUE(w.pick(over)) << "the HUD takes the press";
    // A true result means that the press was used, not that a contact was picked, so the menu's id
    // has to be checked too.
    EXPECT_EQ(w.client.menuTarget.id, 0u);

    w.client.filterMenuOpen = 1;
    // This point over contact 9 is pressed three times: the first press only closes the filter
    // menu, the second is refused while the game menu flag is set, and the third picks the
    // contact.
    const Vec2 free = w.screen({300, -300});
    w.at(9, kContactPilot, {300, -300}, 50);
    EXPECT_TRUE(w.pick(free));
    EXPECT_EQ(w.client.filterMenuOpen, 0) << "an open filter menu only closes";
    EXPECT_EQ(w.client.menuTarget.id, 0u);

    w.client.gameMenuFlag = 1;
    EXPECT_FALSE(w.pick(free)) << "world input shut";
    EXPECT_EQ(w.client.menuTarget.id, 0u);
    w.client.gameMenuFlag = 0;
    EXPECT_TRUE(w.pick(free));
    EXPECT_EQ(w.client.menuTarget.id, 9u);
}

}  // namespace
}  // namespace halcyra
