// A seeded random walk over the offline inventory, fitting, sale and recycling actions: after
// every step the pilot's cargo, resources, vault, fitted slots and BURST differ from before only
// as the action's rule allows. Offline three actions change anything: the local sale (one stack
// leaves and at most its proceeds arrive as ALLOY, plus a thousandth of IRIDIUM and of
// PLUTONIUM), the install (one stack leaves the hold for an empty slot, unchanged) and the
// reservation release (one empty ammunition stack leaves).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "rules/cargo_rules.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "sim/station_steps/cargo_capacity.h"
#include "station/active_ship_record.h"
#include "station/inventory/cargo_recycling.h"
#include "station/inventory/inventory_actions.h"
#include "station/transactions/sale_confirmation.h"
#include "station/transactions/starbase_transactions.h"
#include "tests/sim_inventory/inventory_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// One side of the before-and-after comparison. Everything is held by value, so a copy taken before
// an action stays as it was while the action edits the client.
struct Holdings {
    std::vector<ItemRecord> cargo;
    // The amounts as cappedResourceAmounts reports them for the active class, against the raw
    // signed ones below. The start draws raw amounts from -500 to 2000 above the hold limit, so
    // the two can differ: the sale arithmetic uses the capped ones, and the "nothing moved" checks
    // use the raw ones, which show even a change the cap would hide.
    std::array<uint32_t, 4> resources{};
    std::array<int32_t, 4> liveResources{};
    std::array<ItemRecord, kModuleSlotCount> fitted{};
    uint16_t vaultCount = 0;
    std::array<uint32_t, 4> vaultResources{};
    uint64_t burst = 0;
};

// The walk draws its randomness from this one generator, reseeded for each walk, so a run repeats
// itself with the same standard library. The client is not rebuilt between walks: fields that
// randomStart leaves alone carry over, so repeating a failure in a late seed means running the
// seeds before it too.
struct InventoryLedger : InventoryClient {
    std::mt19937 rng;

    // Both ends are included and lo must not exceed hi. Callers use this to step just outside a
    // list: pick(-1, size) yields no selection, every valid row and the first index past the end.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    ItemRecord randomItem() {
        ItemRecord item;
        const int roll = pick(0, 9);
        // One roll in ten gives a kind from 54 to 255, two give ammunition and seven give a kind
        // from 0 to 53. Without the extra weight ammunition would be too rare among the kinds to
        // exercise its rules often.
        item.kind = roll == 0   ? static_cast<uint8_t>(pick(54, 255))
                    : roll <= 2 ? (pick(0, 1) ? kind::RailgunSlugs : kind::BasicMissiles)
                                : static_cast<uint8_t>(pick(0, 53));
        item.size = static_cast<uint8_t>(pick(0, 6));
        item.quality = static_cast<uint8_t>(pick(0, 120));
        item.present = 1;
        // A quarter of the parameter bytes are forced to zero, which a plain draw from 0 to 255
        // would give only once in 256.
        for (uint8_t& p : item.params)
            p = static_cast<uint8_t>(pick(0, 3) == 0 ? 0 : pick(0, 255));
        return item;
    }

    void randomStart(uint32_t seed) {
        rng.seed(seed);
        client.activeShipClass = static_cast<uint8_t>(pick(1, kHullClassCount));
        const int32_t limit = static_cast<int32_t>(resourceHoldLimit(client.activeShipClass));
        client.cargoEntries.clear();
        for (int i = pick(0, kCargoStackLimit); i > 0; --i)
            client.cargoEntries.push_back(randomItem());
        // Negative amounts and amounts above the limit are drawn on purpose, so the actions also
        // meet a hold whose live figures need capping.
        for (int32_t& amount : client.resourceAmounts)
            amount = pick(-500, limit + 2000);
        // In half of the walks the slot keeps the kind it had, but its quality is redrawn either
        // way, so the converter's level varies between seeds.
        if (pick(0, 1)) client.moduleSlots[5] = {kind::SalvageConverter, 0, 1, 1};
        client.moduleSlots[5].quality = static_cast<uint8_t>(pick(0, 100));
        client.moduleSlots[0] = {18, static_cast<uint8_t>(pick(0, 100)), 2, 1};
        PilotStorage& storage = client.pilotStorage;
        storage.vaultCount = static_cast<uint16_t>(pick(0, 40));
        // Entries past the drawn count keep their earlier contents; the count alone decides what
        // belongs to the vault.
        for (int i = 0; i < storage.vaultCount; ++i)
            storage.vault[static_cast<size_t>(i)] = randomItem();
        for (uint32_t& amount : storage.vaultResources)
            amount = static_cast<uint32_t>(pick(0, 5000000));
        storage.hangar[1].occupied = 1;
    }

    // Each step begins in flight and docks in two cases of three, so a single walk mixes flight
    // with both stations. Station page and ship information panel are drawn independently of the
    // place, which also produces combinations that ordinary play would seldom reach.
    void randomPlace() {
        fly();
        const int place = pick(0, 2);
        if (place == 1) dockAtNexus();
        if (place == 2) dockAtForge();
        client.stationPage = pick(0, 1) ? kVaultTransferPage : pick(0, 4);
        client.shipInfoOpen = static_cast<uint8_t>(pick(0, 3) == 0);
    }

    Holdings snapshot() {
        Holdings h;
        h.cargo = client.cargoEntries;
        h.resources = cappedResourceAmounts(std::span<const int32_t, 4>(client.resourceAmounts),
                                            client.activeShipClass);
        h.liveResources = client.resourceAmounts;
        // Slots are converted to item records so that a fitted module can be compared directly
        // with the cargo stack it came from.
        for (size_t i = 0; i < kModuleSlotCount; ++i)
            h.fitted[i] = moduleSlotItem(client.moduleSlots[i]);
        h.vaultCount = client.pilotStorage.vaultCount;
        h.vaultResources = client.pilotStorage.vaultResources;
        h.burst = client.network.burstBalance();
        return h;
    }

    // One random action of the inventory list, the sale confirmation or the cargo recycling;
    // true when it may have run the local sale of the stack at `refitCargoIndex`.
    bool randomAction() {
        std::vector<InventoryEntry> list;
        filterInventoryEntries(&client, list);
        // The selection is drawn against the filtered list, including -1 and one past its end. The
        // quantity below likewise runs from negative values through zero to beyond 65535, the
        // largest 16-bit number.
        client.selectedCargoEntry = pick(-1, static_cast<int>(list.size()));
        client.selectedQuantity = pick(-2, 70000);
        // Taken just before the action, so the pressed hash agrees with the list the action is
        // about to work on.
        client.pressedCargoHash = static_cast<int64_t>(currentCargoHash(&client));
        const int which = pick(0, 9);
        // Six draws in ten act on a listed row. With an empty list these draws match none of the
        // branches below either and end in the starbase request at the bottom.
        if (which <= 5 && !list.empty()) {
            const InventoryEntry row = list[static_cast<size_t>(pick(0, int(list.size()) - 1))];
            int32_t code = pick(0, 9);
            if (pick(0, 1) == 0 && isKnowledgeKind(row.record.kind)) code = kActionInstall;
            client.refitCargoIndex = static_cast<int32_t>(row.index);
            // Any other code on a cargo item at a berth recycles it too.
            performInventoryAction(&client, code, row);
            // True is only an upper bound: it is returned for every action code, sold or not. The
            // test uses it in one direction, that a sale notice must come from a step that
            // returned true.
            return true;
        }
        // Recycles directly by index, without the action list, and includes -1 and the index just
        // past the last stack.
        if (which == 6) {
            client.refitCargoIndex = pick(-1, static_cast<int>(client.cargoEntries.size()));
            recycleSelectedCargoItem(&client);
            return true;
        }
        if (which == 7) {
            openSaleConfirmation(&client, pick(0, 1) == 1, pick(-1, 22));
            confirmCashSale(&client);
            return false;
        }
        // Sets up the open confirmation by hand instead of through openSaleConfirmation. The hash
        // comes last so that it is computed from the mode and index being confirmed.
        if (which == 8) {
            client.cashSaleMode = 1;
            client.saleConfirmOpen = 1;
            client.saleIndex = pick(-1, 50);
            client.saleHash = saleSelectionHash(&client);
            confirmCashSale(&client);
            return false;
        }
        requestStarbaseTransaction(&client, static_cast<uint8_t>(pick(0, 30)),
                                   static_cast<uint16_t>(pick(0, 2000)),
                                   static_cast<uint16_t>(pick(0, 65535)), "");
        return false;
    }
};

// Each step is sorted by its notice text into a move, a sale or neither, and each group has its
// own exact rule. A notice that claims one result while the holdings show another therefore fails.
TEST_F(InventoryLedger, OfflineActionsNeverCreateOrLoseAnythingBeyondTheLocalSale) {
    int sales = 0, moves = 0;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        randomStart(seed);
        for (int step = 0; step < 150; ++step) {
            randomPlace();
            // Taken after the place has changed, so that nothing docking does is charged to the
            // action.
            const Holdings before = snapshot();
            // Clearing the notice keeps a sale or install text of an earlier step from classifying
            // this one; the timer is likewise not inherited.
            client.noticeText.clear();
            client.shipyardActionTimer = 0;
            const bool mayRecycle = randomAction();
            const Holdings after = snapshot();
            const std::string where = "seed " + std::to_string(seed) + " step " +
                                      std::to_string(step) + ": " + client.noticeText;
            ASSERT_EQ(after.burst, before.burst) << where;
            ASSERT_EQ(after.vaultCount, before.vaultCount) << where;
            ASSERT_EQ(after.vaultResources, before.vaultResources) << where;
            const bool sold = client.noticeText.find(" SOLD  +") != std::string::npos;
            const bool installed = client.noticeText.find(" INSTALLED IN ") != std::string::npos;
            const bool released = client.noticeText == "AMMO RESERVATION RELEASED";
            if (installed || released) {
                // Exactly one stack left the hold, the others kept their order; the resources
                // stayed.
                ASSERT_EQ(after.cargo.size() + 1, before.cargo.size()) << where;
                // Finds the stack that left as the first position where the lists differ. From A B
                // C to A C it stops at 1, and the loop below matches C with the old index 2. If
                // the last stack left, it stops at the new size, which is still a valid index into
                // the longer old list. Between equal neighbours it may name the other one, which
                // makes no difference as their records are equal.
                size_t gone = 0;
                while (gone < after.cargo.size() && after.cargo[gone] == before.cargo[gone])
                    ++gone;
                for (size_t i = gone; i < after.cargo.size(); ++i)
                    ASSERT_TRUE(after.cargo[i] == before.cargo[i + 1]) << where;
                ASSERT_EQ(after.liveResources, before.liveResources) << where;
                const ItemRecord& stack = before.cargo[gone];
                int changed = 0;
                for (size_t i = 0; i < kModuleSlotCount; ++i) {
                    if (after.fitted[i] == before.fitted[i]) continue;
                    ++changed;
                    ASSERT_TRUE(installed) << where;
                    ASSERT_EQ(before.fitted[i].present, 0) << where;
                    ASSERT_TRUE(after.fitted[i] == stack) << where;
                }
                // An install changes exactly one slot and a release changes none.
                ASSERT_EQ(changed, installed ? 1 : 0) << where;
                if (released) {
                    ASSERT_TRUE(isAmmoKind(stack.kind)) << where;
                    ASSERT_EQ(stack.ammoCount(), 0) << where;
                }
                ++moves;
                continue;
            }
            for (size_t i = 0; i < kModuleSlotCount; ++i)
                ASSERT_TRUE(after.fitted[i] == before.fitted[i]) << where;
            if (!sold) {
                ASSERT_EQ(after.cargo.size(), before.cargo.size()) << where;
                for (size_t i = 0; i < after.cargo.size(); ++i)
                    ASSERT_TRUE(after.cargo[i] == before.cargo[i]) << where;
                ASSERT_EQ(after.liveResources, before.liveResources) << where;
                continue;
            }
            ++sales;
            ASSERT_TRUE(mayRecycle) << where;
            // Exactly one stack left; the others kept their order.
            ASSERT_EQ(after.cargo.size() + 1, before.cargo.size()) << where;
            size_t gone = 0;
            while (gone < after.cargo.size() && after.cargo[gone] == before.cargo[gone])
                ++gone;
            for (size_t i = gone; i < after.cargo.size(); ++i)
                ASSERT_TRUE(after.cargo[i] == before.cargo[i + 1]) << where;
            const ItemRecord& stack = before.cargo[gone];
            const uint32_t limit = resourceHoldLimit(client.activeShipClass);
            // Uses the capped amounts, since a live amount may start below zero or above the
            // limit. If ALLOY had fallen, this unsigned difference would wrap, but the next check
            // stops the test before the value is used.
            const uint32_t credited = after.resources[0] - before.resources[0];
            ASSERT_GE(after.resources[0], before.resources[0]) << where;
            // An upper bound, because the hold may not have room for the full proceeds: starting
            // 30 below the limit, at most 30 can arrive. The converter level is read after the
            // sale, which is sound because the fitted slots were just found unchanged.
            ASSERT_LE(credited, static_cast<uint32_t>(localSaleProceeds(
                                    stack, fittedModuleLevel(&client, kind::SalvageConverter))))
                << where;
            // The notice must name the amount that arrived, not the amount the stack was worth.
            ASSERT_NE(client.noticeText.find("+" + std::to_string(credited) + " ALLOY"),
                      std::string::npos)
                << where;
            for (size_t r = 0; r < 3; ++r)
                ASSERT_LE(after.resources[r], limit) << where;
            for (size_t r = 1; r < 3; ++r) {
                ASSERT_GE(after.resources[r], before.resources[r]) << where;
                ASSERT_LE(after.resources[r] - before.resources[r], 1u) << where;
            }
            // Compared raw, so a sale may not even tidy a negative or excessive amount of the
            // fourth resource.
            ASSERT_EQ(after.liveResources[3], before.liveResources[3]) << where;
            // What the hold carries after the sale still fits it.
            ASSERT_LE(cargoUnitsUsed(after.cargo, after.resources), freeCargoCapacityNow(&client))
                << where;
        }
    }
    // Without these two counts the test would also pass if every action were refused.
    EXPECT_GT(sales, 0) << "the walk must reach the local sale";
    EXPECT_GT(moves, 0) << "the walk must reach an install or a release";
}

}  // namespace
}  // namespace halcyra
