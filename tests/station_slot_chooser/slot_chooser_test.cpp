// The slot chooser's rules: which slots an item may go into, how the chooser opens, moves through
// its modes and closes on every path, the item it picks under the pointer, and the notes it adds
// to a comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/item_texts.h"
#include "rules/ship_classes.h"
#include "station/active_ship_record.h"
#include "station/market/market_layout.h"
#include "station/slot_chooser/slot_chooser_screen.h"
#include "tests/station_slot_chooser/chooser_fixture.h"

namespace halcyra {
namespace {

using namespace platform;
using testing::kPulseCannon;
using testing::kSystemModule;
using testing::moduleItem;
using testing::validShip;
using testing::weaponItem;

// Copies the shown slots into a plain vector so that a test can compare the whole list, order
// included, with one EXPECT_EQ. The result is kept in a local first, so both iterators come from
// the same list.
std::vector<int32_t> candidates(const ShipRecord& ship, const ItemRecord& item) {
    const CandidateSlots c = listCandidateSlots(ship, item);
    return {c.shown().begin(), c.shown().end()};
}

// Half-open, like the slot numbering it stands for: range(2, 5) gives 2, 3, 4, and the result is
// empty when first is not below end. With the hardpoint count and the slot count it yields the
// system bays, since hardpoints are numbered first.
std::vector<int32_t> range(int32_t first, int32_t end) {
    std::vector<int32_t> v;
    for (int32_t i = first; i < end; ++i)
        v.push_back(i);
    return v;
}

TEST(CandidateSlots, FollowTheHullsMountsAndBays) {
    const int gunship = 9;
    const ShipClass& g = shipClass(gunship);
    const ShipClass& one = shipClass(1);
    // With a single hardpoint, "the last one alone" and "every hardpoint" would be the same list,
    // and the mining laser check could not tell the two rules apart.
    ASSERT_GT(g.hardpointCount, 1);
    // A gunship's mining lasers go on its last hardpoint alone.
    ASSERT_TRUE(testing::miningLasers().isValid(true));
    EXPECT_EQ(candidates(validShip(gunship), testing::miningLasers()),
              std::vector<int32_t>{g.hardpointCount - 1});
    // A system module is offered the system bays only, in slot order.
    EXPECT_EQ(candidates(validShip(1), moduleItem(kSystemModule)),
              range(one.hardpointCount, one.slotCount));
    // The weapon is offered hardpoints only.
    for (int32_t slot : candidates(validShip(1), weaponItem(kPulseCannon)))
        EXPECT_LT(slot, one.hardpointCount);
}

TEST(CandidateSlots, NeverOfferTheShipboundSlotOrAnUnfittableItem) {
    ShipRecord shipbound = validShip(19);
    // Slot 16 has to exist on this hull, or its absence from the list would prove nothing.
    ASSERT_GT(shipClass(19).slotCount, 16);
    const std::vector<int32_t> bays = candidates(shipbound, moduleItem(kSystemModule));
    EXPECT_TRUE(std::find(bays.begin(), bays.end(), 16) == bays.end()) << "class 19 slot 16";
    // An empty list would also lack slot 16, so the other bays must still be offered.
    EXPECT_FALSE(bays.empty());

    // A slot holding the accelerator is kept out on any hull.
    ShipRecord held = validShip(1);
    // The hardpoint count doubles as the index of the first system bay. The test above shows this
    // bay being offered to the same module on the same hull, so only the accelerator fitted in it
    // can explain its absence here.
    const int32_t bay = shipClass(1).hardpointCount;
    held.fittedSlots[static_cast<size_t>(bay)] = moduleItem(kind::DeadbandAccelerator);
    const std::vector<int32_t> left = candidates(held, moduleItem(kSystemModule));
    EXPECT_TRUE(std::find(left.begin(), left.end(), bay) == left.end());

    struct Case {
        const char* what;
        ItemRecord item;
    };
    // The same module that is offered every system bay when present; only the flag differs, so the
    // empty list comes from that alone.
    ItemRecord absent = moduleItem(kSystemModule);
    absent.present = 0;
    const Case none[] = {
        {"railgun slugs", testing::ammoStack(kind::RailgunSlugs, 100)},
        {"missiles", testing::ammoStack(kind::BasicMissiles, 20)},
        {"blueprint", testing::knowledgeItem(kind::ShipBlueprint, 1, 3)},
        {"tuning", testing::knowledgeItem(kind::FrequencyTuning, 1, 11840)},
        {"ship system", testing::systemItem(kind::Reactor)},
        {"not present", absent},
    };
    for (const Case& c : none)
        EXPECT_TRUE(candidates(validShip(1), c.item).empty()) << c.what;
}

// Needs no docked ship: the labels are checked on a client with only the hull class set. Slot
// numbers count from zero and labels from one, and the bays start their own count after the last
// hardpoint, so slot hp reads SYSTEM BAY 1 and slot hp + 2 reads SYSTEM BAY 3.
TEST(ShortSlotLabel, NamesHardpointsAndBaysFromOne) {
    GameClient client;
    client.activeShipClass = 1;
    const int32_t hp = shipClass(1).hardpointCount;
    std::string label;
    shortSlotLabel(&client, 0, &label);
    EXPECT_EQ(label, "HP1");
    shortSlotLabel(&client, hp - 1, &label);
    EXPECT_EQ(label, "HP" + std::to_string(hp));
    shortSlotLabel(&client, hp, &label);
    EXPECT_EQ(label, "SYSTEM BAY 1");
    shortSlotLabel(&client, hp + 2, &label);
    EXPECT_EQ(label, "SYSTEM BAY 3");
}

// The order of the hold matters, because the tests address items by cell: 0 is the pulse cannon, 1
// the REACTOR and 2 the system module. Some tests call SetUp again to start from this state once
// more.
class SlotChooserFlow : public testing::ChooserClient {
protected:
    void SetUp() override {
        ChooserClient::SetUp();
        dockCarrying({weaponItem(kPulseCannon), testing::systemItem(kind::Reactor),
                      moduleItem(kSystemModule)});
    }
    // The chooser on the system module, moved on to its slot list.
    void openSlotList() {
        // Cell 2 is used because the module has several bays to choose from. A failed ASSERT here
        // leaves only this helper, not the test that called it.
        openOnCargoCell(2);
        ASSERT_EQ(mode(), kSlotChooserPrompt);
        click(middle(slotChooserRowRect(&client, 0)));
        ASSERT_EQ(mode(), kSlotChooserSlotList);
    }
};

TEST_F(SlotChooserFlow, RightClickOnTheIdleCargoPanelStaysWithThePanel) {
    // No item menu state is set here, unlike in openOnCargoCell, so the panel is idle. The press
    // must then come back unhandled, which leaves it to the panel.
    ASSERT_TRUE(isCargoPanelIdle(&client));
    EXPECT_FALSE(rightPress(cargoCell(0)));
    EXPECT_EQ(mode(), kSlotChooserClosed);
}

TEST_F(SlotChooserFlow, OpensOnModulesAndWeaponsButNotOnShipSystems) {
    openOnCargoCell(1);  // the REACTOR
    EXPECT_EQ(mode(), kSlotChooserClosed);
    openOnCargoCell(0);  // the pulse cannon
    EXPECT_EQ(mode(), kSlotChooserPrompt);
    EXPECT_EQ(client.slotChooser.source.index, 0);
    EXPECT_EQ(client.slotChooser.source.origin, kRefitFromCargo);
    EXPECT_EQ(client.slotChooser.source.actionState, kRefitActionCargo);
    // The hash of the fit is stored on opening. It is what lets a later change to the fitted slots
    // be noticed, as the "loadout changed" case of ClosesOnEveryWayOut expects.
    EXPECT_EQ(client.slotChooser.loadoutHash, activeShipLoadoutHash(&client));
}

TEST_F(SlotChooserFlow, PromptThenSlotThenPinnedComparison) {
    openSlotList();
    const int32_t firstBay = shipClass(1).hardpointCount;
    // A hit on a row answers with the slot's number plus an offset, not with the row's number. The
    // module's list starts at the first bay, so row 1 is slot firstBay + 1; with two hardpoints
    // that would be slot 3.
    EXPECT_EQ(slotChooserHitTest(&client, middle(slotChooserRowRect(&client, 1)).x,
                                 middle(slotChooserRowRect(&client, 1)).y),
              kSlotChooserFirstSlot + firstBay + 1);
    click(middle(slotChooserRowRect(&client, 1)));
    EXPECT_EQ(mode(), kSlotChooserPinned);
    // The stored target is the bare slot number, with the hit code's offset taken off again.
    EXPECT_EQ(client.slotChooser.source.targetSlot, firstBay + 1);
    EXPECT_EQ(client.slotChooser.card.pageIndex, 0);
}

// A choice needs press and release on the same row. Going down on row 0 and up on row 1 picks
// neither, so the list stays open with nothing pinned.
TEST_F(SlotChooserFlow, AReleaseElsewhereThanThePressDoesNothing) {
    openSlotList();
    send(WM_LBUTTONDOWN, MK_LBUTTON, at(middle(slotChooserRowRect(&client, 0))));
    send(WM_LBUTTONUP, 0, at(middle(slotChooserRowRect(&client, 1))));
    EXPECT_EQ(mode(), kSlotChooserSlotList);
}

TEST_F(SlotChooserFlow, ClosesOnEveryWayOut) {
    struct Case {
        const char* what;
        void (*close)(SlotChooserFlow&);
    };
    // The first five cases close the chooser by the message itself. The others change the client
    // behind its back and then send a harmless mouse move or draw, which gives the chooser the
    // occasion to find that its ground is gone.
    const Case cases[] = {
        {"close button",
         [](SlotChooserFlow& t) { t.click(middle(slotChooserCloseRect(&t.client))); }},
        {"click outside",
         [](SlotChooserFlow& t) {
             t.click({5, 5});
         }},
        {"right click",
         [](SlotChooserFlow& t) {
             t.rightPress({640, 360});
         }},
        {"escape", [](SlotChooserFlow& t) { t.send(WM_KEYDOWN, VK_ESCAPE); }},
        {"focus loss", [](SlotChooserFlow& t) { t.send(WM_KILLFOCUS); }},
        {"action state 0",
         [](SlotChooserFlow& t) {
             t.client.entities[0].alive = 0;
             t.send(WM_MOUSEMOVE, 0, at({600, 300}));
         }},
        {"loadout changed",
         [](SlotChooserFlow& t) {
             // Writes a module straight into the first bay of the live slots, so the fit no longer
             // matches the hash taken when the chooser opened.
             ModuleSlot& bay =
                 t.client.moduleSlots[static_cast<size_t>(shipClass(1).hardpointCount)];
             bay.kind = kind::OverchargeReactor;
             bay.quality = 90;
             bay.size = 1;
             bay.present = 1;
             t.send(WM_MOUSEMOVE, 0, at({600, 300}));
         }},
        {"source sold",
         [](SlotChooserFlow& t) {
             // The chooser is open on the module, the last of the three cargo entries, so removing
             // the last entry takes away its source and leaves the others in place.
             t.client.cargoEntries.pop_back();
             t.send(WM_MOUSEMOVE, 0, at({600, 300}));
         }},
        {"screen left",
         [](SlotChooserFlow& t) {
             // Closes through the draw call instead of a message, so a page change is caught even
             // when no input follows it.
             t.client.stationPage = 0;
             drawEquipmentSlotChooser(&t.client, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have killed the ship, refitted it or sold its cargo, so each case
        // docks afresh.
        SetUp();
        openSlotList();
        c.close(*this);
        EXPECT_EQ(mode(), kSlotChooserClosed);
        // Closing has to put back the target, the page and the note as well as the mode, or the
        // next opening would start with leftovers.
        EXPECT_EQ(client.slotChooser.source.targetSlot, -1);
        EXPECT_EQ(client.slotChooser.slotPage, 0);
        EXPECT_TRUE(client.slotChooser.source.note.empty());
        // The fixture object lives on through the loop, so a fresh state keeps one case's
        // leftovers from reaching the next.
        client.slotChooser = SlotChooserState{};
    }
}

TEST_F(SlotChooserFlow, TheKeyUpAndReleaseAfterAClosingPressAreSwallowed) {
    openSlotList();
    EXPECT_TRUE(send(WM_KEYDOWN, VK_ESCAPE));
    // The chooser is closed by now, yet the repeat is still consumed; otherwise holding Escape
    // would close the chooser and then act on the screen beneath it.
    EXPECT_TRUE(send(WM_KEYDOWN, VK_ESCAPE)) << "the held Escape repeats into nothing";
    EXPECT_TRUE(send(WM_KEYUP, VK_ESCAPE));
    EXPECT_FALSE(send(WM_KEYUP, VK_ESCAPE)) << "once let go, the next Escape is the screen's";

    openSlotList();
    EXPECT_TRUE(rightPress({640, 360}));
    EXPECT_TRUE(send(WM_RBUTTONUP, 0, at({640, 360})));
    // Just one release is swallowed for the press that closed the chooser; a second belongs to the
    // screen again.
    EXPECT_FALSE(send(WM_RBUTTONUP, 0, at({640, 360})));
}

TEST_F(SlotChooserFlow, OnlyEscapeAmongKeyDownsReachesTheChooser) {
    openSlotList();
    // Other key downs return false and so pass on, while the character and key up messages that
    // follow are consumed, and none of them changes the mode.
    EXPECT_FALSE(send(WM_KEYDOWN, 'M'));
    EXPECT_TRUE(send(WM_CHAR, 'm'));
    EXPECT_TRUE(send(WM_KEYUP, 'M'));
    EXPECT_EQ(mode(), kSlotChooserSlotList);
}

// A ship whose hold carries a module with `bays` system bays to offer it: nine candidates take
// a second page, eight do not.
class SlotListPages : public testing::ChooserClient, public ::testing::WithParamInterface<int> {};

TEST_P(SlotListPages, WheelPagesOnlyThroughTheCandidates) {
    // Find a hull whose system bays number the parameter.
    int hull = 0;
    // Class 19 is left out because its slot 16 is never offered, so its bay count would not equal
    // its number of candidates.
    for (int c = 1; c <= 21 && hull == 0; ++c)
        if (shipClass(c).slotCount - shipClass(c).hardpointCount == GetParam() && c != 19) hull = c;
    if (hull == 0) GTEST_SKIP() << "no hull with " << GetParam() << " bays";
    dockCarrying({moduleItem(kSystemModule)}, hull);
    openOnCargoCell(0);
    click(middle(slotChooserRowRect(&client, 0)));
    ASSERT_EQ(mode(), kSlotChooserSlotList);
    // Rounds up to pages of eight rows: 5 gives 12 / 8 = 1, 8 gives 15 / 8 = 1 and 9 gives 16 / 8
    // = 2.
    const int32_t pages = (GetParam() + 7) / 8;
    EXPECT_EQ(slotChooserLastPage(&client), pages - 1);
    // A negative delta turns forward. With one page the last page is page 0, so the same checks
    // show that the wheel does not move at all.
    wheel(-120);
    EXPECT_EQ(client.slotChooser.slotPage, pages - 1);
    wheel(-120);
    EXPECT_EQ(client.slotChooser.slotPage, pages - 1) << "clamped to the last page";
    wheel(120);
    EXPECT_EQ(client.slotChooser.slotPage, 0);
}
// Eight fills a page exactly, nine spills one row onto a second page, and five leaves a page
// partly empty.
INSTANTIATE_TEST_SUITE_P(Candidates, SlotListPages, ::testing::Values(8, 9, 5));

TEST_F(SlotChooserFlow, ShiftWheelPagesTheHoverCardOnlyWhileItShows) {
    // Nothing is drawn in this test, so the page count and later the rectangle are set by hand. A
    // count without a rectangle means no card is on screen, and the wheel must be left to the
    // list.
    client.slotChooser.card.pageCount = 3;
    EXPECT_FALSE(wheel(-120, true)) << "no card on screen";
    client.slotChooser.card.rect = {100, 100, 300, 200};
    EXPECT_FALSE(wheel(-120, false)) << "without Shift the wheel is the list's";
    // Three turns from page 0 go 1, 2, 2: the last is clamped but still counts as handled, so it
    // does not scroll what lies below.
    EXPECT_TRUE(wheel(-120, true));
    EXPECT_TRUE(wheel(-120, true));
    EXPECT_TRUE(wheel(-120, true));
    EXPECT_EQ(client.slotChooser.card.pageIndex, 2);
    EXPECT_TRUE(wheel(120, true));
    EXPECT_EQ(client.slotChooser.card.pageIndex, 1);
}

TEST_F(SlotChooserFlow, PinnedCardControlsAndTheClickOutside) {
    openSlotList();
    click(middle(slotChooserRowRect(&client, 0)));
    ASSERT_EQ(mode(), kSlotChooserPinned);
    // A reference into the live chooser state, so the rectangles set here are the ones the hit
    // test reads. They are placed by hand because no frame is drawn.
    FitCardState& card = client.slotChooser.card;
    card.rect = {300, 150, 600, 400};
    card.closeRect = {800, 155, 90, 25};
    card.previousRect = {310, 520, 90, 25};
    card.nextRect = {800, 520, 90, 25};
    card.pageCount = 2;
    // The card covers x 300 to 900 and y 150 to 550, so this point is on the card but on none of
    // its controls.
    EXPECT_EQ(slotChooserHitTest(&client, 500, 300), kSlotChooserNothing);
    click({845, 532});
    EXPECT_EQ(card.pageIndex, 1);
    click({845, 532});
    EXPECT_EQ(card.pageIndex, 1) << "clamped";
    click({355, 532});
    EXPECT_EQ(card.pageIndex, 0);
    click({500, 300});
    EXPECT_EQ(mode(), kSlotChooserPinned) << "a click on the card itself keeps it";
    card.pageCount = 1;
    // The same point turned the page back a moment ago; with a single page the previous button no
    // longer answers.
    EXPECT_EQ(slotChooserHitTest(&client, 355, 532), kSlotChooserNothing) << "one page: no pager";
    // Left of the card's edge at x 300 and below its bottom at y 550, hence outside it.
    click({100, 600});
    EXPECT_EQ(mode(), kSlotChooserClosed);
}

TEST_F(SlotChooserFlow, ForgeAmmunitionSlotsNeverOpenTheChooser) {
    dockAtForge();
    client.stationPage = kForgeShopStationPage;
    client.forgeStockCategory = kForgeCategoryAll;
    ASSERT_TRUE(isForgeShopPageActive(&client));
    ASSERT_EQ(refitActionState(&client), kRefitActionForgeShop);
    const ForgeShopSlots shown = listForgeShopSlots(&client);
    int32_t ammunition = 0;
    for (int32_t k = 0; k < shown.count; ++k) {
        // Two numberings meet here: k is the cell on the page and fixes the rectangle, while the
        // slot is the stock number that the picked source must carry.
        const int32_t slot = shown.slots[static_cast<size_t>(k)];
        const Vec2 p = middle(forgeShopRect(&client, k));
        RefitSource picked;
        pickRefitSource(&client, p.x, p.y, picked);
        if (slot < 2) {
            ++ammunition;
            EXPECT_EQ(picked.valid, 0) << "slot " << slot;
            EXPECT_FALSE(rightPress(p));
            EXPECT_EQ(mode(), kSlotChooserClosed);
        } else {
            EXPECT_EQ(picked.index, slot);
            EXPECT_EQ(picked.origin, kRefitFromForgeStock);
        }
    }
    // Proves that both ammunition slots were on the page, so the branch above really ran.
    EXPECT_EQ(ammunition, 2);
}

TEST_F(SlotChooserFlow, ForgeStockOutOfReachNotesTheBurstMissing) {
    dockAtForge();
    client.stationPage = kForgeShopStationPage;
    const ForgeShopSlots shown = listForgeShopSlots(&client);
    ASSERT_GT(shown.count, 2);
    int32_t cell = -1;
    // Looks for a price above 1000 so that taking 1000 off the unsigned price below cannot wrap
    // round.
    for (int32_t k = 0; k < shown.count && cell < 0; ++k)
        if (forgeStockItem(shown.slots[static_cast<size_t>(k)]).price > 1000) cell = k;
    ASSERT_GE(cell, 0);
    const uint32_t price = forgeStockItem(shown.slots[static_cast<size_t>(cell)]).price;
    // Leaves the pilot exactly 1000 short whatever the price: at 5000 the balance is 4000, and the
    // note reads 1,000 more.
    net.burstBalance = price - 1000;
    const Vec2 p = middle(forgeShopRect(&client, cell));
    RefitSource picked;
    pickRefitSource(&client, p.x, p.y, picked);
    EXPECT_EQ(picked.note, "INSUFFICIENT BURST \xC2\xB7 NEED 1,000 MORE BURST");
    net.burstBalance = price;
    // A balance equal to the price is enough. The same source object is passed again, so the old
    // note must also be cleared by the new pick.
    pickRefitSource(&client, p.x, p.y, picked);
    EXPECT_TRUE(picked.note.empty());
}

TEST_F(SlotChooserFlow, ActionStateFollowsTheScreen) {
    struct Case {
        const char* what;
        void (*arrange)(GameClient&);
        int32_t state;
    };
    const Case cases[] = {
        {"cargo page", [](GameClient&) {}, kRefitActionCargo},
        {"vault page", [](GameClient& c) { c.stationPage = 3; }, kRefitActionVault},
        {"filter open", [](GameClient& c) { c.cargoFilterDropdownOpen = 1; }, kRefitActionNone},
        {"ship lost", [](GameClient& c) { c.entities[0].alive = 0; }, kRefitActionNone},
        {"game menu", [](GameClient& c) { c.gameMenuFlag = 1; }, kRefitActionNone},
        {"sale confirmation", [](GameClient& c) { c.saleConfirmOpen = 1; }, kRefitActionNone},
        {"no active ship", [](GameClient& c) { c.pilotStorage.activeShipId = 0; },
         kRefitActionNone},
        {"overview camera", [](GameClient& c) { c.spectatorView = 1; }, kRefitActionNone},
        {"front end", [](GameClient& c) { c.outOfWorld = 1; }, kRefitActionNone},
    };
    // Each case changes one thing from the cargo page, which by itself gives the cargo state, so
    // any other answer is due to that one change.
    for (const Case& c : cases) {
        SetUp();
        c.arrange(client);
        EXPECT_EQ(refitActionState(&client), c.state) << c.what;
    }
}

// The comparison the card is given, with the notes the chooser adds.
class ChooserNotes : public testing::ChooserClient {
protected:
    // Builds the source by hand instead of picking it under the pointer, so no price note gets in
    // and any item can be tried on any slot, even one that is not in the hold. The tests finish
    // reading one result before they ask for the next.
    const FitComparison& compare(const ItemRecord& item, int32_t slot) {
        RefitSource s;
        s.item = item;
        s.origin = kRefitFromCargo;
        s.index = 0;
        s.targetSlot = slot;
        s.valid = 1;
        return slotChooserComparison(&client, s);
    }
};

TEST_F(ChooserNotes, TellWhatLeavesAndWhatJoinsTheFit) {
    const int32_t bay = shipClass(1).hardpointCount;
    ShipRecord ship = validShip(1);
    // Two copies in neighbouring bays: replacing the first leaves the second fitted, which the
    // note has to mention. Once the second is cleared further down, the same swap removes the kind
    // from the fit.
    ship.fittedSlots[static_cast<size_t>(bay)] = moduleItem(kind::OverchargeReactor);
    ship.fittedSlots[static_cast<size_t>(bay + 1)] = moduleItem(kind::OverchargeReactor);
    ship.cargo[ship.cargoCount++] = moduleItem(kind::ReactiveArmor);
    dockWith(ship);
    const std::string removed = itemDisplayName(moduleItem(kind::OverchargeReactor));
    const std::string added = itemDisplayName(moduleItem(kind::ReactiveArmor));

    const FitComparison& other = compare(client.cargoEntries[0], bay);
    // Guards the index on the next line, and covers the forge, removal and addition notes
    // together.
    ASSERT_GE(other.notes.size(), 3u);
    EXPECT_EQ(other.notes[0], "REFIT REQUIRES A FACTION FORGE") << "first, at the Nexus";
    auto has = [](const FitComparison& c, const std::string& note) {
        return std::find(c.notes.begin(), c.notes.end(), note) != c.notes.end();
    };
    EXPECT_TRUE(has(other, "REMOVES " + removed + " \xC2\xB7 OTHER FITTED COPY REMAINS"));
    EXPECT_TRUE(has(other, "ADDS " + added));

    ship.fittedSlots[static_cast<size_t>(bay + 1)] = ItemRecord{};
    dockWith(ship);
    // Has to follow dockWith, which docks the ship at the Nexus, where the forge note would appear
    // again.
    dockAtForge();
    const FitComparison& only = compare(client.cargoEntries[0], bay);
    EXPECT_TRUE(has(only, "REMOVES " + removed + " FROM THIS FIT"));
    EXPECT_FALSE(has(only, "REFIT REQUIRES A FACTION FORGE")) << "at a faction forge";

    const FitComparison& empty = compare(client.cargoEntries[0], bay + 2);
    EXPECT_TRUE(has(empty, "ADDS " + added));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // note begins with that word. Nothing leaves a bay that held nothing.
    for (const std::string& n : empty.notes)
        EXPECT_NE(n.rfind("REMOVES ", 0), 0u) << n;
}

TEST_F(ChooserNotes, SameKindAddsOnlyTheLinesThatDiffer) {
    const int32_t bay = shipClass(1).hardpointCount;
    ShipRecord ship = validShip(1);
    // Same kind, quality 40 against 90: no module joins or leaves the fit, so the difference may
    // show only in the text rows.
    ship.fittedSlots[static_cast<size_t>(bay)] = moduleItem(kind::OverchargeReactor, 40);
    ship.cargo[ship.cargoCount++] = moduleItem(kind::OverchargeReactor, 90);
    dockWith(ship);
    dockAtForge();
    const FitComparison& c = compare(client.cargoEntries[0], bay);
    for (const std::string& n : c.notes) {
        EXPECT_NE(n.rfind("ADDS ", 0), 0u) << n;
        EXPECT_NE(n.rfind("REMOVES ", 0), 0u) << n;
    }
    // A row holds a label and the two values compared. Equal values must not be listed, and the
    // three labels below are left out even where their values differ.
    for (const auto& row : c.textRows) {
        EXPECT_EQ(row[0].rfind("SLOT ", 0), 0u);
        EXPECT_NE(row[1], row[2]) << row[0];
        for (const char* skipped : {"SLOT ITEM MASS", "SLOT CU (STORAGE)", "SLOT REACTOR LOAD"})
            EXPECT_NE(row[0], skipped);
    }
    // A weapon has no item lines to compare.
    const FitComparison& w = compare(weaponItem(kPulseCannon), 0);
    EXPECT_TRUE(w.textRows.empty());
}

TEST_F(ChooserNotes, AShipSystemGetsNoModuleNotes) {
    dockCarrying({testing::systemItem(kind::Reactor)});
    FitComparison c;
    initFitComparisonState(c);
    // Calls the note step directly on a fresh comparison, because the full one would add the forge
    // note at the Nexus and the lists could not be expected empty.
    addModuleChangeNotes(&client, c, client.cargoEntries[0]);
    EXPECT_TRUE(c.notes.empty());
    EXPECT_TRUE(c.textRows.empty());
}

}  // namespace
}  // namespace halcyra
