// What a release on an item of the target menu does: locks, the range page and its commands,
// the typed range, the inspection request and its refresh, opening a container and the mining
// panel; and that a release acts only on the item pressed, while world input is allowed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game_client.h"
#include "hud/modules/module_effects.h"
#include "hud/targets/target_locks.h"
#include "hud/targets/target_menu.h"
#include "render/ui/panel_rects.h"
#include "sim/combat/target_locking.h"
#include "tests/sim_commands/command_fixture.h"
#include "tests/support/contact_records.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Three kinds of contact reach the items that depend on the kind: item 4 inspects a ship, opens a
// container and opens the mining panel on an asteroid.
constexpr uint32_t kShip = 21;
constexpr uint32_t kBox = 22;
constexpr uint32_t kRock = 23;
constexpr ContactRef kShipRef{kShip, kContactMachineShip};
constexpr ContactRef kBoxRef{kBox, kContactContainer};
constexpr ContactRef kRockRef{kRock, kContactAsteroid};

// Works the menu by releasing on item numbers at positions taken from targetMenuItemRect. Numbers
// are reused between pages: 0 locks or unlocks on the main page, picks range 500 on the range page
// and closes the inspection card, so a test must have the right page open before it releases.
struct TargetMenuRelease : CommandClient {
    void SetUp() override {
        CommandClient::SetUp();
        client.clientWidth = 1280;
        client.clientHeight = 720;
        client.localContacts = {contactAt(kShipRef, 2000), contactAt(kBoxRef, 400),
                                contactAt(kRockRef, 600)};
        // The rock is also placed as a minable asteroid, with the same id and distance as its
        // contact entry, so the two sources agree.
        placeMinableAsteroid(client, kRock, 600);
    }
    // Leaves the range page, the card and the typed text as they are, so a test that opens the
    // menu repeatedly must reset those itself.
    void openOn(ContactRef ref) {
        client.menuTarget = ref;
        client.menuAnchor = {0.4f, 0.45f};
    }
    Vec2 middleOf(int item) {
        const UiRect r = targetMenuItemRect(&client, item);
        return {r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    }
    // A press recorded on `pressed` and released on the middle of `at`.
    void release(int pressed, int at) {
        // The point is taken before the release changes the menu; afterwards the rectangle could
        // belong to another page.
        const Vec2 p = middleOf(at);
        client.menuPressedItem = pressed;
        releaseTargetMenuItem(&client, p.x, p.y);
        EXPECT_EQ(client.menuPressedItem, -1) << "every release forgets the press";
    }
    void release(int item) { release(item, item); }
    // No target is not enough: a leftover range page, card or typing flag would carry over to the
    // next contact the menu opens on.
    bool menuClosed() const {
        return client.menuTarget.id == 0 && !client.rangeSubmenuOpen && !client.inspectOpen &&
               !client.rangeEditing;
    }
    // Online in an active zone, the server listing the same contacts.
    bool goOnlineWithContacts(ServerLink& link) {
        // Returns the result instead of asserting, since gtest's ASSERT macros need a function
        // that returns void. Callers wrap the call in ASSERT_TRUE.
        if (!goOnline(link)) return false;
        // A copy is handed over, so changes the helper makes to the client's own list cannot alter
        // the one it is reading.
        const std::vector<SensorContact> listed = client.localContacts;
        holdServerContacts(client, listed, kCommandZoneInstance);
        // The frame's upkeep meets the server's list once before the pilot acts on it.
        pruneTargetLocks(&client);
        return true;
    }
};

TEST_F(TargetMenuRelease, TargetLocksAndUntargetUnlocksAndBothClose) {
    openOn(kShipRef);
    release(0);
    EXPECT_TRUE(isContactLocked(&client, kShipRef));
    EXPECT_EQ(client.selectedTarget.id, kShip) << "locking selects";
    EXPECT_TRUE(menuClosed());
    // Item 0 is a toggle, so the same press on a locked contact unlocks it. The first release
    // closed the menu, which is why it is opened again.
    openOn(kShipRef);
    release(0);
    EXPECT_FALSE(isContactLocked(&client, kShipRef));
    EXPECT_TRUE(menuClosed());
}

TEST_F(TargetMenuRelease, TheCommandSectorsOpenTheRangePageAtTheirStoredRange) {
    struct Case {
        int item;
        NavMode mode;
        float stored;
    };
    // Three different ranges in the order approach, follow, orbit, so a mix-up of slots changes
    // the result: item 3 must bring up 3200.
    client.modeRanges = {700.0f, 1500.0f, 3200.0f};
    for (const Case& c :
         {Case{1, NavApproach, 700}, Case{2, NavFollow, 1500}, Case{3, NavOrbit, 3200}}) {
        openOn(kShipRef);
        client.rangeSubmenuOpen = 0;
        // Leftover typing state, which opening the range page has to clear.
        client.rangeEditing = 1;
        client.rangeEntryInvalid = 1;
        release(c.item);
        EXPECT_EQ(client.rangeSubmenuOpen, 1) << c.item;
        EXPECT_EQ(client.rangeNavMode, c.mode) << c.item;
        EXPECT_EQ(client.customRange, c.stored) << c.item;
        EXPECT_EQ(client.rangeEditing, 0) << c.item;
        EXPECT_EQ(client.rangeEntryInvalid, 0) << c.item;
        EXPECT_EQ(client.menuTarget.id, kShip) << "the menu stays open";
    }
}

TEST_F(TargetMenuRelease, ARangeChoiceStartsTheCommandStoresItsRangeAndCloses) {
    struct Case {
        const char* name;
        NavMode mode;
        int item;
        bool editing;
        std::string typed;
        float range;
        size_t slot;
    };
    // Asked of the game rather than written as a number, so the row for the weapon item follows
    // the ship the fixture provides.
    const float weapon = defaultEngagementRange(&client);
    // Items 0, 1, 2 and 4 stand for 500, 1000, 2500 and 10000. The field item uses customRange,
    // here 4200, unless typing is on, when the text decides. The last column is the modeRanges
    // slot that receives the range: approach 0, follow 1, orbit 2. NavCruise falls to orbit and so
    // to slot 2.
    const Case cases[] = {
        {"approach at 500", NavApproach, 0, false, "", 500, 0},
        {"follow at 2,500", NavFollow, 2, false, "", 2500, 1},
        {"orbit at 10,000", NavOrbit, 4, false, "", 10000, 2},
        {"orbit at the weapon range", NavOrbit, kRangeWeaponItem, false, "", weapon, 2},
        {"the field's range", NavFollow, kRangeFieldItem, false, "", 4200, 1},
        {"a typed range", NavApproach, kRangeFieldItem, true, "20000", 20000, 0},
        {"the lowest typed range", NavOrbit, kRangeFieldItem, true, "100", 100, 2},
        {"any other command orbits", NavCruise, 1, false, "", 1000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A finished row leaves its command and stored range behind, which could satisfy the next
        // row's checks.
        client.autopilot = {};
        client.modeRanges = {1000.0f, 1000.0f, 1000.0f};
        openOn(kShipRef);
        client.rangeSubmenuOpen = 1;
        client.rangeNavMode = c.mode;
        client.customRange = 4200;
        client.rangeEditing = c.editing;
        client.rangeEntryText = c.typed;
        // A drag in progress, given so that the check below can see it reset to -1.
        client.navDragPart = 1;
        release(c.item);
        EXPECT_EQ(client.autopilot.mode, c.mode == NavCruise ? NavOrbit : c.mode);
        EXPECT_EQ(client.autopilot.target.id, kShip);
        EXPECT_EQ(client.autopilot.range, c.range);
        EXPECT_EQ(client.modeRanges[c.slot], c.range);
        EXPECT_EQ(client.customRange, c.range);
        EXPECT_TRUE(menuClosed());
        EXPECT_EQ(client.navDragPart, -1) << "the pointer's presses are reset";
    }
}

TEST_F(TargetMenuRelease, ARefusedTypedRangeKeepsThePageAndIssuesNothing) {
    openOn(kShipRef);
    client.rangeSubmenuOpen = 1;
    client.rangeNavMode = NavOrbit;
    client.rangeEditing = 1;
    // 50 is refused, while 100 is accepted in the table above. The page stays open with the entry
    // marked, so the pilot can correct it.
    client.rangeEntryText = "50";
    release(kRangeFieldItem);
    EXPECT_EQ(client.rangeEntryInvalid, 1);
    EXPECT_EQ(client.autopilot.mode, NavAllStop);
    EXPECT_EQ(client.menuTarget.id, kShip);
    EXPECT_EQ(client.rangeSubmenuOpen, 1);
}

TEST_F(TargetMenuRelease, EditStartsTypingAndBackReturnsToTheMainPage) {
    openOn(kShipRef);
    client.rangeSubmenuOpen = 1;
    client.rangeEntryText = "123";
    client.rangeEntryInvalid = 1;
    release(kRangeEditItem);
    EXPECT_EQ(client.rangeEditing, 1);
    EXPECT_TRUE(client.rangeEntryText.empty());
    EXPECT_EQ(client.rangeEntryInvalid, 0);
    // Back ends the typing along with the page but keeps the menu on its target.
    release(kRangeBackItem);
    EXPECT_EQ(client.rangeSubmenuOpen, 0);
    EXPECT_EQ(client.rangeEditing, 0);
    EXPECT_EQ(client.menuTarget.id, kShip);
}

TEST_F(TargetMenuRelease, AReleaseActsOnlyOnTheItemPressedWhileTheWorldTakesInput) {
    struct Case {
        const char* name;
        int pressed, at;
        void (*setUp)(GameClient&);
    };
    // In the first row neither end acts: item 0 was pressed and item 1 released on, so no lock is
    // made and no range page opens.
    const Case cases[] = {
        {"released on another item", 0, 1, [](GameClient&) {}},
        {"nothing pressed", -1, 0, [](GameClient&) {}},
        {"the game menu is open", 0, 0, [](GameClient& c) { c.gameMenuFlag = 1; }},
        {"the contact is out of the list", 0, 0, [](GameClient& c) { c.localContacts.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows alter the game menu flag and the contact list, so both are restored before the next
        // one.
        client.lockedTargets.clear();
        client.gameMenuFlag = 0;
        client.localContacts = {contactAt(kShipRef, 2000)};
        openOn(kShipRef);
        // Applied after the menu opens, so the obstacle appears while the target menu is already
        // up.
        c.setUp(client);
        release(c.pressed, c.at);
        EXPECT_FALSE(isContactLocked(&client, kShipRef));
        EXPECT_EQ(client.rangeSubmenuOpen, 0);
    }
}

TEST_F(TargetMenuRelease, InspectAsksTheServerAndRefreshesEverySecondUnderTheSameId) {
    ServerLink link;
    ASSERT_TRUE(goOnlineWithContacts(link));
    openOn(kShipRef);
    release(4);
    ASSERT_EQ(client.inspectOpen, 1);
    EXPECT_EQ(client.menuTarget.id, kShip) << "the card replaces the menu";
    const uint32_t id = client.inspectRequestId;
    ASSERT_NE(id, 0u);
    auto sent = link.received(MessageType::ObjectInteraction, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32At(sent[0], 8), id);
    EXPECT_EQ(u32At(sent[0], 12), kCommandZoneInstance);
    EXPECT_EQ(u32At(sent[0], 16), kShip);
    EXPECT_EQ(sent[0][20], kContactMachineShip) << "the action is the contact's kind";

    // Two steps of 0.6 make 1.2 seconds, so one refresh falls due across both calls. With the
    // opening request that makes two messages, not three.
    refreshSensorInspect(&client, 0.6f);
    refreshSensorInspect(&client, 0.6f);
    sent = link.received(MessageType::ObjectInteraction, 2);
    ASSERT_EQ(sent.size(), 2u);
    // The refresh goes out under a newer id while the card holds on to the first, so the two
    // values part here.
    EXPECT_GT(u32At(sent[1], 8), id);
    EXPECT_EQ(u32At(sent[1], 16), kShip);
    EXPECT_EQ(client.inspectRequestId, id) << "the card keeps the request that opened it";

    release(0);
    EXPECT_TRUE(menuClosed()) << "CLOSE";
    // Two seconds would be enough for another refresh if the card were still open.
    refreshSensorInspect(&client, 2.0f);
    EXPECT_EQ(link.received(MessageType::ObjectInteraction, 0).size(), 2u);
}

TEST_F(TargetMenuRelease, InspectOnAContainerIsItsSecondButton) {
    openOn(kBoxRef);
    // A container has Open at item 4, which moves Inspect to 5.
    release(5);
    EXPECT_EQ(client.inspectOpen, 1);
    EXPECT_EQ(client.containerPanelOpen, 0);
}

TEST_F(TargetMenuRelease, OpenShowsTheContainerAndAsksForItsFirstPage) {
    ServerLink link;
    ASSERT_TRUE(goOnlineWithContacts(link));
    openOn(kBoxRef);
    release(4);
    EXPECT_TRUE(menuClosed());
    EXPECT_EQ(client.containerPanelOpen, 1);
    EXPECT_EQ(client.containerPanelId, kBox);
    const auto sent = link.received(MessageType::ContainerRequest, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32At(sent[0], 8), client.containerRequestPending);
    EXPECT_EQ(u32At(sent[0], 16), kBox);
    EXPECT_EQ(u32At(sent[0], 20), 0u) << "row 0: the page, nothing taken";
}

TEST_F(TargetMenuRelease, OpenWithoutALinkSaysSo) {
    ServerLink link;
    ASSERT_TRUE(goOnlineWithContacts(link));
    // Switched off after the contacts are in place, so the menu still works on the box and just
    // the request fails. The panel opens all the same, with no pending id.
    net.zoneActive = 0;
    openOn(kBoxRef);
    release(4);
    EXPECT_EQ(client.containerPanelOpen, 1);
    EXPECT_EQ(client.containerRequestPending, 0u);
    EXPECT_EQ(client.containerStatusText, "CONTAINER LINK UNAVAILABLE");
    EXPECT_EQ(client.noticeText, "CONTAINER LINK UNAVAILABLE");
}

TEST_F(TargetMenuRelease, OfflineTheClientFillsTheContainerWindowItself) {
    // Offline the contents come from this map, keyed by the contact id as a signed number.
    client.containerContents[static_cast<int32_t>(kBox)] = {lootEntry(5, 4, 300)};
    openOn(kBoxRef);
    release(4);
    EXPECT_EQ(client.containerPanelOpen, 1);
    // The page the client builds for itself has the request id at 8 and the container at 16, as
    // the online request does, and its id is the one kept as pending.
    EXPECT_EQ(u32At(client.localContainerContents, 16), kBox);
    EXPECT_EQ(client.containerRequestPending, u32At(client.localContainerContents, 8));
}

TEST_F(TargetMenuRelease, MiningOpensThePanelWhereTheMenuWas) {
    openOn(kRockRef);
    release(4);
    EXPECT_TRUE(menuClosed());
    EXPECT_EQ(client.miningPanelOpen, 1);
    EXPECT_EQ(client.selectedAsteroid, kRock);
    // The panel takes over the menu's anchor unchanged, so an exact comparison holds.
    EXPECT_EQ(client.miningPanelPosition.x, 0.4f);
    EXPECT_EQ(client.miningPanelPosition.y, 0.45f);
}

}  // namespace
}  // namespace halcyra
