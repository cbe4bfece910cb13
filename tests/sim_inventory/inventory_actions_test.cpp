// The actions offered for a row where the ship is, when they may run, and what each one does:
// the requests it sends online, the refusals offline, and the server's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "net/wire/message_images.h"
#include "rules/fitting_rules.h"
#include "rules/item_kinds.h"
#include "station/inventory/inventory_actions.h"
#include "tests/sim_inventory/inventory_fixture.h"
#include "tests/support/allocation_counter.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Where the ship is decides which actions a row offers, so the cases below name a place and leave
// the set-up to goTo.
enum class Place { Flight, Nexus, Forge };

// Moves the client between places and turns the offered actions into one string, so that a case
// checks their wording, their number and their order together.
struct InventoryActions : InventoryClient {
    void goTo(Place place) {
        // Leaves any earlier berth first: fly() moves the Nexus dock point away and sets the forge
        // radius to 0. dockAtForge() touches neither of these for the Nexus, so without this step
        // a forge case that follows a Nexus case could still count as docked at the Nexus.
        fly();
        if (place == Place::Nexus) dockAtNexus();
        if (place == Place::Forge) dockAtForge();
    }
    // The labels of the listed actions, joined by " | ".
    std::string offered(const InventoryEntry& row) {
        std::string out;
        for (int32_t code : listInventoryActions(&client, row)) {
            if (!out.empty()) out += " | ";
            // The label depends on the side as well as on the code: kActionMove reads MOVE TO
            // VAULT from the cargo and MOVE TO CARGO from the vault.
            out += inventoryActionLabel(&client, code, row, isVaultSideInUse(&client));
        }
        return out;
    }
};

// The row decides as much as the place. An empty ammunition stack offers just the release of its
// reservation, while a full one moves like any item. Resources are deposited and loaded at the
// Nexus and have no action at all at a forge, which gives the empty string.
TEST_F(InventoryActions, EachPlaceOffersItsActions) {
    const ItemRecord cannon = moduleItem(18, 2, 50);
    ItemRecord bound = cannon;
    // This flag makes the shop decline the item; the copy is otherwise equal to the cannon, so any
    // difference between their labels comes from the flag.
    bound.flags = 1;
    // The item rows in the cases carry indexes into this list: 0 the cannon, 1 the empty stack, 2
    // the missiles, 3 the declined copy. Keep the two in step when adding one.
    client.cargoEntries = {cannon, ammoStack(kind::RailgunSlugs, 0),
                           ammoStack(kind::BasicMissiles, 50), bound};
    const uint32_t price = npcBuybackPrice(cannon);
    // The price comes from the rules, so a change of prices does not break the test. A price of 0
    // would give the declining label instead, and the expected text below would be wrong, so the
    // test stops here.
    ASSERT_GT(price, 0u);
    const std::string sale = "SELL FOR " + std::to_string(price) + " Burst";
    struct Case {
        const char* name;
        Place place;
        bool vault;
        InventoryEntry row;
        std::string labels;
    };
    const Case cases[] = {
        {"in flight: a module", Place::Flight, false, itemEntry(0, cannon),
         "JETTISON | COMPARE IF REPLACING"},
        {"in flight: a resource", Place::Flight, false, resourceEntry(0, 500), "JETTISON"},
        {"in flight: ammunition", Place::Flight, false, itemEntry(2, ammoStack(47, 50)),
         "JETTISON"},
        {"Nexus: a module", Place::Nexus, false, itemEntry(0, cannon),
         "MOVE TO VAULT | COMPARE IF REPLACING"},
        {"Nexus: a resource", Place::Nexus, false, resourceEntry(1, 500),
         "DEPOSIT SELECTED QUANTITY | DEPOSIT ALL OF THIS RESOURCE"},
        {"Nexus: an empty reservation", Place::Nexus, false, itemEntry(1, ammoStack(41, 0)),
         "RELEASE RESERVATION"},
        {"Nexus: ammunition", Place::Nexus, false, itemEntry(2, ammoStack(47, 50)),
         "MOVE TO VAULT"},
        {"Nexus vault: a module", Place::Nexus, true, itemEntry(0, cannon),
         "MOVE TO CARGO | RECYCLE TO MATERIALS | COMPARE IF REPLACING"},
        {"Nexus vault: a resource", Place::Nexus, true, resourceEntry(1, 500),
         "LOAD SELECTED QUANTITY | LOAD ALL THAT WILL FIT"},
        {"forge: a module", Place::Forge, false, itemEntry(0, cannon),
         "INSTALL TO SHIP | " + sale + " | RECYCLE TO MATERIALS | COMPARE IF REPLACING"},
        {"forge: a resource", Place::Forge, false, resourceEntry(0, 500), ""},
        {"forge: an item the shop declines", Place::Forge, false, itemEntry(3, bound),
         "INSTALL TO SHIP | SHOP DECLINES THIS ITEM | RECYCLE TO MATERIALS | COMPARE IF REPLACING"},
    };
    for (const Case& c : cases) {
        goTo(c.place);
        // The page selects the vault side. It must be set back to 0 for the other cases, or a
        // vault case would leak into the ones after it.
        client.stationPage = c.vault ? kVaultTransferPage : 0;
        EXPECT_EQ(offered(c.row), c.labels) << c.name;
    }
}

// Labels are asked for while drawing, so a heap allocation in each would be repeated every frame.
// Storage may be set up on the first round; after that the count must stay at 0.
TEST_F(InventoryActions, LabelsDrawnEveryFrameAllocateNothingOnceWarm) {
    const ItemRecord cannon = moduleItem(18, 2, 50);
    client.cargoEntries = {cannon};
    struct Case {
        const char* name;
        Place place;
        bool vault;
        InventoryEntry row;
    };
    // Every one lists labels longer than a string holds without the heap.
    const Case cases[] = {
        {"forge: the shop's price", Place::Forge, false, itemEntry(0, cannon)},
        {"Nexus vault: a resource", Place::Nexus, true, resourceEntry(1, 500)},
        {"Nexus vault: a module", Place::Nexus, true, itemEntry(0, cannon)},
    };
    for (const Case& c : cases) {
        goTo(c.place);
        client.stationPage = c.vault ? kVaultTransferPage : 0;
        size_t longest = 0;
        const int64_t allocations = allocationsOnceWarm([&] {
            // Runs through every code, not just the listed ones, so labels that come back empty
            // are covered too.
            for (int32_t code = 0; code < kInventoryActionCount; ++code)
                longest =
                    std::max(longest, inventoryActionLabel(&client, code, c.row, c.vault).size());
        });
        // Guards the zero below. A short string sits inside the string object and allocates
        // nothing in any case; with room for 15 characters, "MOVE TO CARGO" would prove nothing,
        // but "RECYCLE TO MATERIALS" with 20 does.
        EXPECT_GT(longest, std::string().capacity()) << c.name;
        EXPECT_EQ(allocations, 0) << c.name;
    }
}

// An empty label means the action is not offered. The same install code that fits a module at the
// forge learns a knowledge item, in flight as well as docked, but from the cargo side alone; such
// an item is not for sale either.
TEST_F(InventoryActions, KnowledgeIsLearnedFromTheCargoOnly) {
    const InventoryEntry tuning = itemEntry(0, knowledgeItem(kind::FrequencyTuning, 3, 777));
    client.cargoEntries = {tuning.record};
    for (Place place : {Place::Flight, Place::Nexus}) {
        goTo(place);
        EXPECT_EQ(inventoryActionLabel(&client, kActionInstall, tuning, false), "LEARN ONE COPY");
        EXPECT_TRUE(isInventoryActionEnabled(&client, kActionInstall, tuning));
        EXPECT_EQ(inventoryActionLabel(&client, kActionInstall, tuning, true), "");
        EXPECT_EQ(inventoryActionLabel(&client, kActionSell, tuning, false), "");
    }
    // The match sits in the second entry, so the lookup has to go past the first. The leading 2
    // marks a tuning and 777 is the target the item carries.
    client.pilotKnowledge.count = 2;
    client.pilotKnowledge.entries[1] = {2, 777, 1};
    EXPECT_EQ(inventoryActionLabel(&client, kActionInstall, tuning, false), "ALREADY LEARNED");
    EXPECT_FALSE(isInventoryActionEnabled(&client, kActionInstall, tuning));
    // A blueprint entry for the same target does not count for a tuning.
    client.pilotKnowledge.entries[1] = {1, 777, 1};
    EXPECT_EQ(inventoryActionLabel(&client, kActionInstall, tuning, false), "LEARN ONE COPY");
}

// Conditions are broken one at a time and restored before the next, so each refusal has a single
// cause. In flight kActionMove is the jettison.
TEST_F(InventoryActions, InFlightJettisonNeedsALivingShipOutsideEscortAndTraining) {
    fly();
    const InventoryEntry row = itemEntry(0, cargoItem(18, 2, 50));
    client.cargoEntries = {row.record};
    EXPECT_TRUE(isInventoryActionEnabled(&client, kActionMove, row));
    EXPECT_FALSE(isInventoryActionEnabled(&client, kActionInstall, row)) << "no label";
    client.escortMode = 1;
    EXPECT_FALSE(isInventoryActionEnabled(&client, kActionMove, row));
    client.escortMode = 0;
    client.trainingMode = 1;
    EXPECT_FALSE(isInventoryActionEnabled(&client, kActionMove, row));
    client.trainingMode = 0;
    client.entities[0].alive = 0;
    EXPECT_FALSE(isInventoryActionEnabled(&client, kActionMove, row));
    client.entities[0].alive = 1;
    // The ship is alive again here, so the amount of 0 is what refuses the action.
    EXPECT_FALSE(isInventoryActionEnabled(&client, kActionMove, resourceEntry(0, 0)))
        << "nothing to throw";
}

// One action at a time may wait for the server, because its answer can change the rows that a
// second request would point at. Sales and cargo actions keep separate ids, and either one has to
// block both kinds.
TEST_F(InventoryActions, APendingActionOrSaleDisablesEveryActionButTheComparison) {
    dockAtForge();
    const InventoryEntry row = itemEntry(0, moduleItem(18, 2, 50));
    client.cargoEntries = {row.record};
    // Shows that these actions are available before anything is pending; otherwise the refusals
    // below could have another cause.
    EXPECT_TRUE(isInventoryActionEnabled(&client, kActionSell, row));
    EXPECT_TRUE(isInventoryActionEnabled(&client, kActionForgeRecycle, row));
    for (int pending = 0; pending < 2; ++pending) {
        // Sets one id and clears the other on each pass, so neither can hide a missing check on
        // its partner.
        client.pendingCargoActionId = pending == 0 ? 9 : 0;
        client.pendingSaleId = pending == 1 ? 9 : 0;
        for (int32_t code = 0; code < kInventoryActionCount; ++code) {
            if (code == kActionCompare) continue;
            EXPECT_FALSE(isInventoryActionEnabled(&client, code, row)) << code;
        }
    }
    // Both locks are lifted, so the refusal below is down to the shop alone.
    client.pendingCargoActionId = client.pendingSaleId = 0;
    // The shop's price decides the sale even where the label says it declines.
    ItemRecord bound = row.record;
    bound.flags = 1;
    const InventoryEntry declined = itemEntry(1, bound);
    client.cargoEntries.push_back(declined.record);
    EXPECT_FALSE(isInventoryActionEnabled(&client, kActionSell, declined));
}

// A stack of 500 steps by 50 and a stack of 50 by 1. The result stays between 1 and the stack: 52
// - 50 = 2, 30 - 50 is raised to 1, and 480 + 50 = 530 is cut to 500.
TEST_F(InventoryActions, TheQuantityControlsStepByOneOrATenth) {
    struct Case {
        const char* name;
        uint16_t stack;
        int32_t code;
        int32_t from;
        int32_t to;
    };
    const Case cases[] = {
        {"minus in a stack of 50", 50, kActionQuantityMinus, 3, 2},
        {"minus to one", 50, kActionQuantityMinus, 2, 1},
        {"minus from one stays", 50, kActionQuantityMinus, 1, 1},
        {"minus by a tenth", 500, kActionQuantityMinus, 52, 2},
        {"minus by a tenth to one", 500, kActionQuantityMinus, 51, 1},
        {"minus below the step", 500, kActionQuantityMinus, 30, 1},
        {"plus", 50, kActionQuantityPlus, 3, 4},
        {"plus stops at the stack", 500, kActionQuantityPlus, 480, 500},
        {"maximum", 500, kActionQuantityMax, 7, 500},
        {"one", 500, kActionQuantityOne, 77, 1},
    };
    fly();
    for (const Case& c : cases) {
        // The stack size is read from the row handed in; the cargo list is not filled for these
        // cases.
        const InventoryEntry row = itemEntry(0, ammoStack(kind::RailgunSlugs, c.stack));
        client.selectedQuantity = c.from;
        performInventoryAction(&client, c.code, row);
        EXPECT_EQ(client.selectedQuantity, c.to) << c.name;
    }
    // Single items have no quantity; at a berth only resource rows step.
    const InventoryEntry single = itemEntry(0, cargoItem(18, 1, 1));
    EXPECT_FALSE(isInventoryActionEnabled(&client, kActionQuantityPlus, single));
    const InventoryEntry slugs = itemEntry(0, ammoStack(kind::RailgunSlugs, 40));
    EXPECT_TRUE(isInventoryActionEnabled(&client, kActionQuantityPlus, slugs));
    // The same slugs lose their quantity controls once docked, where ammunition moves as a whole
    // stack; resources keep them for the selected quantity to deposit or load.
    dockAtNexus();
    EXPECT_FALSE(isInventoryActionEnabled(&client, kActionQuantityPlus, slugs));
    EXPECT_TRUE(isInventoryActionEnabled(&client, kActionQuantityPlus, resourceEntry(0, 40)));
}

// Without a link there is nobody to confirm the loss, so the cargo and the resources must stay as
// they were.
TEST_F(InventoryActions, OfflineAJettisonFailsAndNothingIsThrown) {
    fly();
    client.cargoEntries = {cargoItem(18, 2, 50)};
    client.resourceAmounts = {3000, 0, 0, 0};
    client.pressedCargoHash = 77;
    performInventoryAction(&client, kActionMove, itemEntry(0, client.cargoEntries[0]));
    // The two escaped bytes are the UTF-8 form of the middle dot.
    EXPECT_EQ(client.noticeText, "JETTISON FAILED \xC2\xB7 NO REALM LINK");
    // No id may be left behind: no answer will come to clear it, and it would disable the other
    // actions.
    EXPECT_EQ(client.pendingCargoActionId, 0u);
    EXPECT_EQ(client.cargoEntries.size(), 1u);
    EXPECT_EQ(client.resourceAmounts[0], 3000);
}

// Bytes of a zone action checked here: 16 the row index, 20 the action, 21 the quantity and 25 the
// low half of the pressed hash. A resource is action 18 and an item is 17.
TEST_F(InventoryActions, OnlineAJettisonIsRequestedWithTheQuantityAndThePressedHash) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    fly();
    client.cargoEntries = {cargoItem(18, 2, 50)};
    client.resourceAmounts = {3000, 0, 0, 0};
    client.pressedCargoHash = 0x0102030405060708;
    client.selectedQuantity = 700;
    performInventoryAction(&client, kActionMove, resourceEntry(0, 1000));
    EXPECT_EQ(client.noticeText, "JETTISON REQUEST SENT");
    // This goes out although the first request is still unanswered. The lock is in
    // isInventoryActionEnabled, not in performInventoryAction, so callers must ask the former
    // first.
    performInventoryAction(&client, kActionMove, itemEntry(0, client.cargoEntries[0]));
    const auto sent = link.received(MessageType::ZoneAction, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][20], 18);
    EXPECT_EQ(u32At(sent[0], 16), 0u);
    EXPECT_EQ(u32At(sent[0], 21), 700u);
    // The hash has 64 bits and the field 32, so 0x0102030405060708 is sent as 0x05060708.
    EXPECT_EQ(u32At(sent[0], 25), 0x05060708u);
    EXPECT_EQ(sent[1][20], 17);
    // The selected 700 is ignored for a row that has no quantity.
    EXPECT_EQ(u32At(sent[1], 21), 1u) << "one item";
    // The id kept is that of the latest request; the answer is matched against it.
    EXPECT_EQ(client.pendingCargoActionId, client.network.lastZoneActionId());
    EXPECT_FLOAT_EQ(client.pendingCargoActionTimer, 5.0f);
    EXPECT_EQ(client.cargoEntries.size(), 1u) << "the server takes it, not the client";
    EXPECT_EQ(client.resourceAmounts[0], 3000);
}

// The success text is prepared when the request is sent and shown when the server accepts it.
TEST_F(InventoryActions, LearningATuningPromisesTheAstronavOnSuccess) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    fly();
    const InventoryEntry tuning = itemEntry(0, knowledgeItem(kind::FrequencyTuning, 2, 4321));
    const InventoryEntry blueprint = itemEntry(1, knowledgeItem(kind::ShipBlueprint, 1, 4));
    client.cargoEntries = {tuning.record, blueprint.record};
    client.pressedCargoHash = 99;
    performInventoryAction(&client, kActionInstall, tuning);
    EXPECT_EQ(client.noticeText, "LEARNING REQUESTED");
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // prefix.
    EXPECT_EQ(client.cargoActionSuccessText.rfind("LEARNED: ", 0), 0u);
    EXPECT_NE(client.cargoActionSuccessText.find(" - ASTRONAV UNLOCKED"), std::string::npos);
    client.pendingCargoActionId = 0;
    performInventoryAction(&client, kActionInstall, blueprint);
    // Must be emptied by the second request, or the blueprint's answer would announce the tuning's
    // text and an unlocked astronav.
    EXPECT_EQ(client.cargoActionSuccessText, "");
    const auto sent = link.received(MessageType::ZoneAction, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][20], 20);
    EXPECT_EQ(u32At(sent[1], 16), 1u);
    EXPECT_EQ(client.cargoEntries.size(), 2u);
}

// At a berth the requests are starbase transactions with their own layout: byte 16 the kind, 17
// the index and 19 the amount, both 16 bits wide. The same code gives different kinds by row and
// side: kActionMove is 5 for a resource and 1 for an item from the cargo, 6 and 2 from the vault.
TEST_F(InventoryActions, AtABerthTheListActionsRequestStarbaseTransactions) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAtNexus();
    client.resourceAmounts = {3000, 0, 0, 0};
    client.cargoEntries = {cargoItem(18, 2, 50)};
    client.pilotStorage.vaultCount = 1;
    client.pilotStorage.vault[0] = cargoItem(40, 1, 10);
    client.selectedQuantity = 400;
    struct Case {
        const char* name;
        bool vault;
        int32_t code;
        InventoryEntry row;
        uint8_t transaction;
        uint16_t index;
        uint16_t amount;
    };
    // An amount of 0 with kind 5 asks for the whole resource, so "deposit all" sends 0 and not
    // 1000. Items send 0 as well, although a quantity of 400 is selected. From the vault
    // kActionSell is the recycling, kind 4.
    const Case cases[] = {
        {"deposit a quantity", false, kActionMove, resourceEntry(0, 1000), 5, 0, 400},
        {"deposit all", false, kActionAllOfResource, resourceEntry(0, 1000), 5, 0, 0},
        {"load a quantity", true, kActionMove, resourceEntry(2, 1000), 6, 2, 400},
        {"move to the vault", false, kActionMove, itemEntry(0, client.cargoEntries[0]), 1, 0, 0},
        {"move to the cargo", true, kActionMove, itemEntry(0, client.pilotStorage.vault[0]), 2, 0,
         0},
        {"install from the vault", true, kActionInstall, itemEntry(0, client.pilotStorage.vault[0]),
         3, 0, 0},
        {"recycle from the vault", true, kActionSell, itemEntry(0, client.pilotStorage.vault[0]), 4,
         0, 0},
    };
    size_t count = 0;
    for (const Case& c : cases) {
        client.stationPage = c.vault ? kVaultTransferPage : 0;
        performInventoryAction(&client, c.code, c.row);
        EXPECT_EQ(client.noticeText, "PROCESSING STARBASE TRANSACTION") << c.name;
        // The received list grows with each case, so the count is raised first and the newest
        // message is the one compared.
        const auto sent = link.received(MessageType::StarbaseTransaction, ++count);
        ASSERT_EQ(sent.size(), count) << c.name;
        EXPECT_EQ(sent.back()[16], c.transaction) << c.name;
        EXPECT_EQ(u16At(sent.back(), 17), c.index) << c.name;
        EXPECT_EQ(u16At(sent.back(), 19), c.amount) << c.name;
    }
    // After all seven requests the local stores are as before; the server's word changes them, not
    // the request.
    EXPECT_EQ(client.resourceAmounts[0], 3000);
    EXPECT_EQ(client.cargoEntries.size(), 1u);
    EXPECT_EQ(client.pilotStorage.vaultCount, 1);
}

// Builds a server answer from the default message, with just the request id and the outcome filled
// in.
ActiveShipUpdateMessage cargoResult(uint32_t request, bool accepted) {
    ActiveShipUpdateMessage m = defaultMessageImage<MessageType::ActiveShipUpdate>();
    putU32(m, kActiveShipUpdateRequestOffset, request);
    m[kActiveShipUpdateSuccessOffset] = accepted ? 1 : 0;
    return m;
}

// The resource with an amount and the single item make two rows, so the valid selections are 0 and
// 1: 9 is pulled down to 1 and -4 up to 0. This correction follows a rejection as well as a
// success.
TEST_F(InventoryActions, OnlyTheAnswerToThePendingActionIsReported) {
    client.resourceAmounts = {1000, 0, 0, 0};
    client.cargoEntries = {cargoItem(18, 1, 1)};
    client.selectedCargoEntry = 9;
    client.cargoListPage = 4;
    client.pendingCargoActionId = 31;
    client.pendingCargoActionTimer = 3.0f;
    client.cargoActionSuccessText = "LEARNED: X - ASTRONAV UNLOCKED";
    client.noticeText = "before";

    // Answer 30 does not match the pending 31, so it must leave the lock, the notice and the
    // selection alone.
    applyCargoActionResult(&client, cargoResult(30, true));
    EXPECT_EQ(client.pendingCargoActionId, 31u);
    EXPECT_EQ(client.noticeText, "before");
    EXPECT_EQ(client.selectedCargoEntry, 9);

    applyCargoActionResult(&client, cargoResult(31, true));
    EXPECT_EQ(client.pendingCargoActionId, 0u);
    EXPECT_EQ(client.noticeText, "LEARNED: X - ASTRONAV UNLOCKED");
    EXPECT_EQ(client.cargoActionSuccessText, "");
    EXPECT_EQ(client.selectedCargoEntry, 1) << "two rows";
    EXPECT_EQ(client.cargoListPage, 0);

    // The prepared text was used up by the previous answer, so this success falls back to the
    // general notice.
    client.pendingCargoActionId = 32;
    applyCargoActionResult(&client, cargoResult(32, true));
    EXPECT_EQ(client.noticeText, "CARGO UPDATED");
    client.pendingCargoActionId = 33;
    client.selectedCargoEntry = -4;
    applyCargoActionResult(&client, cargoResult(33, false));
    EXPECT_EQ(client.noticeText, "CARGO ACTION REJECTED \xC2\xB7 CHECK CARGO AND PILOT STATE");
    EXPECT_EQ(client.selectedCargoEntry, 0);
    // Nothing pending: even a result with request id 0 is not ours.
    client.noticeText = "kept";
    // The pending id is 0 after the last answer, so comparing ids alone would accept this result;
    // 0 has to be ruled out separately.
    applyCargoActionResult(&client, cargoResult(0, true));
    EXPECT_EQ(client.noticeText, "kept");
}

}  // namespace
}  // namespace halcyra
