/*
 * Checks how a cargo item gets into a ship's module slots, how a docked ship is then stored, and
 * how two hardpoints change places. installCargoItem works on the cargo entry at refitCargoIndex:
 * offline it alters cargo and slots within the call, online it sends a ZoneAction, leaves both
 * alone and starts a timer that refuses further installs. swapHardpoints has an effect online
 * only, and its message carries the layout hash stored in shipOverviewPressHash. The table tests
 * bring the ship back to a known state for each case and compare it with a snapshot taken just
 * before the call.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rules/item_rolls.h"
#include "rules/item_stats.h"
#include "rules/item_texts.h"
#include "station/transactions/hardpoint_swap.h"
#include "station/transactions/slot_installation.h"
#include "tests/rules/test_ships.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Byte positions in a ZoneAction: a 32-bit value, a one-byte code and a 64-bit reference.
constexpr size_t kValueOffset = 16;
constexpr size_t kCodeOffset = 20;
constexpr size_t kReferenceOffset = 25;

// Joins two 32-bit reads, low half first. The cast must come before the shift, since shifting a
// 32-bit value by 32 is undefined.
uint64_t u64At(const std::vector<uint8_t>& m, size_t at) {
    return u32At(m, at) | (static_cast<uint64_t>(u32At(m, at + 4)) << 32);
}

ModuleSlot fitted(const ItemRecord& item) {
    return slotFromItem(item);
}

// Tests start docked because an install in flight does nothing. The override replaces the base
// SetUp, so that one is called by hand, and before docking.
struct FittingActions : CommandClient {
    void SetUp() override {
        CommandClient::SetUp();
        dockAtNexus();
    }
    // A docked ship with nothing fitted and no action under way.
    void resetShip(int hullClass) {
        // Docks again because a case may have cleared docked, as the "in flight" refusal does.
        dockAtNexus();
        client.activeShipClass = static_cast<uint8_t>(hullClass);
        client.moduleSlots = {};
        client.shipyardActionTimer = 0;
        // 255 stands for no pending action; expectKept relies on the same value.
        client.pendingShipyardAction = 255;
        client.refitFlashTimer = 0;
        client.refitTargetSlot = -1;
        client.hangarSyncPending = 0;
        client.noticeText.clear();
    }
    // The selected index goes in unchecked, so a caller can also set up one that fits no entry.
    void carry(std::vector<ItemRecord> cargo, int32_t selected = 0) {
        client.cargoEntries = std::move(cargo);
        client.refitCargoIndex = selected;
    }
    // What the refusals must leave as it was.
    struct Kept {
        std::vector<ItemRecord> cargo;
        std::array<ModuleSlot, kModuleSlotCount> slots;
        int32_t selected;
    };
    // Returns copies, so later changes to the client do not reach the snapshot.
    Kept keep() const { return {client.cargoEntries, client.moduleSlots, client.refitCargoIndex}; }
    void expectKept(const Kept& k, const char* name) const {
        EXPECT_EQ(client.cargoEntries, k.cargo) << name;
        for (size_t i = 0; i < kModuleSlotCount; ++i)
            EXPECT_EQ(moduleSlotItem(client.moduleSlots[i]), moduleSlotItem(k.slots[i]))
                << name << i;
        EXPECT_EQ(client.refitCargoIndex, k.selected) << name;
        // This and the flash timer are compared with fixed idle values, as keep does not record
        // them. Call expectKept only where no action was pending and no flash ran beforehand.
        EXPECT_EQ(client.pendingShipyardAction, 255) << name;
        EXPECT_EQ(client.refitFlashTimer, 0.0f) << name;
    }
};

TEST_F(FittingActions, RefusalsPostTheirNoticeAndChangeNothing) {
    struct Case {
        const char* name;
        int hullClass;
        ItemRecord item;
        void (*setup)(GameClient&);
        const char* notice;
    };
    // The entry stays in the cargo list with its present flag at 0. It is refused like an index
    // without an entry: no change and no notice.
    ItemRecord absent = weaponItem(16);
    absent.present = 0;
    ItemRecord unknown = moduleItem(200);
    const auto none = [](GameClient&) {};
    // The missile launcher notice is not limited to missile racks: ammunition with rounds, an
    // unknown kind and an offline ship system expect it too. The third argument of weaponItem is
    // the load, so the 60000 in the reactor case is what exceeds the capacity.
    const Case cases[] = {
        {"a shipyard action in progress", 1, weaponItem(16),
         [](GameClient& c) { c.shipyardActionTimer = 0.5f; },
         "SHIPYARD ACTION ALREADY IN PROGRESS"},
        {"an empty ammunition reservation", 1, ammoStack(47, 0), none,
         "EMPTY AMMO RESERVATION \xC2\xB7 RELEASE IT TO FREE SPACE"},
        {"ammunition with rounds", 1, ammoStack(41, 500), none,
         "GUNSHIPS CANNOT FIT MISSILE LAUNCHERS"},
        {"a missile rack on a gunship with a free bay", 11, weaponItem(17), none,
         "GUNSHIPS CANNOT FIT MISSILE LAUNCHERS"},
        {"an unknown kind", 1, unknown, none, "GUNSHIPS CANNOT FIT MISSILE LAUNCHERS"},
        {"a ship system offline", 1, makeStockSystemItem(kind::Reactor, 1, 2), none,
         "GUNSHIPS CANNOT FIT MISSILE LAUNCHERS"},
        {"an absent stack", 1, absent, none, ""},
        {"every hardpoint full", 1, weaponItem(16),
         [](GameClient& c) {
             // Class 1 has three hardpoints, slots 0 to 2. With these full the weapon finds no
             // slot, although the system bays from slot 3 on are empty.
             for (size_t n = 0; n < 3; ++n)
                 c.moduleSlots[n] = fitted(weaponItem(40));
         },
         "NO COMPATIBLE COMPONENT BAY"},
        {"a weapon already in a bay takes the last hardpoint's place", 1, weaponItem(16, 50, 4),
         [](GameClient& c) {
             // Slots 0 and 1 are hardpoints and slot 3 is a system bay, so hardpoint slot 2 is
             // still free. The refusal shows that fitted weapons are counted wherever they sit:
             // three weapons use up three hardpoints, and the notice differs from the one for
             // having no free slot.
             c.moduleSlots[0] = fitted(weaponItem(40, 50, 4));
             c.moduleSlots[1] = fitted(weaponItem(40, 50, 4));
             c.moduleSlots[3] = fitted(weaponItem(40, 50, 4));  // a damaged record
         },
         "ALL WEAPON HARDPOINTS OCCUPIED"},
        {"past the reactor", 1, weaponItem(16, 50, 60000), none, "SHIP REACTOR CAPACITY EXCEEDED"},
        {"in flight", 1, weaponItem(16), [](GameClient& c) { c.docked = 0; }, ""},
        {"no stack at the index", 1, weaponItem(16), [](GameClient& c) { c.refitCargoIndex = 1; },
         ""},
        {"a negative index", 1, weaponItem(16), [](GameClient& c) { c.refitCargoIndex = -1; }, ""},
    };
    for (const Case& c : cases) {
        resetShip(c.hullClass);
        carry({c.item});
        // Runs after carry, because some setups overwrite the index that carry sets, and before
        // keep, because what a setup changes is part of the state that must survive the refusal.
        c.setup(client);
        const Kept before = keep();
        installCargoItem(&client);
        EXPECT_EQ(client.noticeText, c.notice) << c.name;
        expectKept(before, c.name);
    }
}

TEST_F(FittingActions, OfflineTheItemGoesIntoTheFirstAcceptingEmptySlot) {
    struct Case {
        const char* name;
        int hullClass;
        ItemRecord item;
        int32_t selected;
        int slot;
        const char* label;
        int32_t selectedAfter;
    };
    const Case cases[] = {
        {"a weapon past the occupied hardpoint", 1, weaponItem(18), 0, 1, "HARDPOINT 2", 0},
        {"a module into the first bay", 1, moduleItem(4), 1, 3, "SYSTEM BAY 4", 1},
        {"MINING LASERS on a gunship's last hardpoint", 11, moduleItem(29), 2, 3, "HARDPOINT 4", 1},
    };
    for (const Case& c : cases) {
        resetShip(c.hullClass);
        // Takes slot 0, so a weapon has to go on to slot 1. Labels count from 1 across hardpoints
        // and bays: slot 3 is SYSTEM BAY 4 on class 1, but HARDPOINT 4 on class 11, which has four
        // hardpoints.
        client.moduleSlots[0] = fitted(weaponItem(16));
        std::vector<ItemRecord> cargo = {ammoStack(41, 10), ammoStack(47, 10), ammoStack(41, 20)};
        // Replaces one of three stacks, so two others remain to show where the selection ends up.
        cargo[static_cast<size_t>(c.selected)] = c.item;
        carry(cargo, c.selected);
        installCargoItem(&client);
        EXPECT_EQ(moduleSlotItem(client.moduleSlots[static_cast<size_t>(c.slot)]), c.item)
            << c.name;
        EXPECT_EQ(client.cargoEntries.size(), 2u) << c.name;
        // Two entries remain, so the highest valid index is 1: a selection of 2 drops to 1, while
        // 0 and 1 keep their value.
        EXPECT_EQ(client.refitCargoIndex, c.selectedAfter) << c.name;
        EXPECT_EQ(client.refitTargetSlot, c.slot) << c.name;
        EXPECT_FLOAT_EQ(client.refitFlashTimer, 2.4f) << c.name;
        EXPECT_EQ(client.noticeText, itemDisplayName(c.item) + " INSTALLED IN " + c.label + " SLOT")
            << c.name;
        // Offline the install is finished when the call returns, so no action is left pending;
        // online this becomes 3.
        EXPECT_EQ(client.pendingShipyardAction, 255) << c.name;
        EXPECT_EQ(client.hangarSyncPending, 1) << c.name << ": docked at the Nexus";
    }

    // The last stack leaves the selection at 0 of an empty list.
    resetShip(1);
    carry({moduleItem(4)});
    installCargoItem(&client);
    EXPECT_TRUE(client.cargoEntries.empty());
    EXPECT_EQ(client.refitCargoIndex, 0);
}

TEST_F(FittingActions, AnUpgradeModuleRaisesBothPoolsAtOnce) {
    ItemRecord upgrade = moduleItem(kind::SystemsUpgradeModule);
    upgrade.params = {1, 80, 3, 50, 2, 10, 0, 0};  // shields, capacitor, fire speed
    // The expected gains come from the same function the rules use, so the test covers how a bonus
    // is applied and not its size. The asserts keep a zero bonus from letting the checks pass
    // without any change.
    const UpgradeBonuses bonus = upgradeModuleBonuses(upgrade);
    ASSERT_GT(bonus.shields, 0.0f);
    ASSERT_GT(bonus.capacitor, 0.0f);
    client.shipMaxima.maxShields = 200;
    client.shipMaxima.maxCapacitor = 100;
    client.entities[0].shields = 150;
    client.entities[0].capacitor = 40;
    carry({upgrade});
    installCargoItem(&client);
    EXPECT_FLOAT_EQ(client.shipMaxima.maxShields, 200 * (1 + bonus.shields));
    EXPECT_FLOAT_EQ(client.shipMaxima.maxCapacitor, 100 * (1 + bonus.capacitor));
    // The current pool gains the same amount as its maximum, a share of the old maximum and not of
    // the current value. With a bonus of 0.1, shields would go from 150 of 200 to 170 of 220;
    // scaling the current value would give 165.
    EXPECT_FLOAT_EQ(client.entities[0].shields, 150 + 200 * bonus.shields);
    EXPECT_FLOAT_EQ(client.entities[0].capacitor, 40 + 100 * bonus.capacitor);
}

TEST_F(FittingActions, OnlineTheInstallIsRequestedAndNothingChangesLocally) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // With slot 0 taken the weapon is aimed at slot 1, which refitTargetSlot shows although the
    // slot itself stays empty.
    client.moduleSlots[0] = fitted(weaponItem(16));
    const ItemRecord reactor = makeStockSystemItem(kind::Reactor, 1, 3);
    carry({ammoStack(41, 10), weaponItem(18), reactor}, 1);
    const Kept before = keep();
    installCargoItem(&client);
    EXPECT_EQ(client.noticeText, "INSTALLING " + itemDisplayName(weaponItem(18)) + "...");
    EXPECT_EQ(client.cargoEntries, before.cargo);
    EXPECT_EQ(client.moduleSlots[1].present, 0);
    // The pending action holds the same number, 3, that is sent as the message code.
    EXPECT_EQ(client.pendingShipyardAction, 3);
    EXPECT_EQ(client.pendingShipyardItemKind, 18);
    EXPECT_EQ(client.refitTargetSlot, 1);
    EXPECT_FLOAT_EQ(client.shipyardActionTimer, 5.0f);

    // While it runs every install is refused.
    client.refitCargoIndex = 2;
    // The selection is now the reactor, yet the busy notice appears, so the running timer is
    // checked before the item's kind matters.
    installCargoItem(&client);
    EXPECT_EQ(client.noticeText, "SHIPYARD ACTION ALREADY IN PROGRESS");

    // A ship system goes to the server without checks or a notice, and waits the same way.
    client.shipyardActionTimer = 0;
    client.noticeText.clear();
    // Only the timer was reset; pendingShipyardAction is still 3 from the first request. The
    // install going out shows that the timer alone decides whether an action is in progress.
    installCargoItem(&client);
    EXPECT_TRUE(client.noticeText.empty());
    EXPECT_EQ(client.pendingShipyardAction, 3);
    // A ship system leaves the kind at 255, where the weapon stored its own kind, 18.
    EXPECT_EQ(client.pendingShipyardItemKind, 255);
    EXPECT_FLOAT_EQ(client.shipyardActionTimer, 5.0f);
    EXPECT_EQ(client.cargoEntries, before.cargo);

    // Three installs were called but the middle one was refused, so two messages are expected.
    // Their value is the cargo index, 1 for the weapon and 2 for the reactor, and the first one's
    // reference is 0.
    const auto sent = link.received(MessageType::ZoneAction, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][kCodeOffset], 3);
    EXPECT_EQ(u32At(sent[0], kValueOffset), 1u);
    EXPECT_EQ(u64At(sent[0], kReferenceOffset), 0u);
    EXPECT_EQ(sent[1][kCodeOffset], 3);
    EXPECT_EQ(u32At(sent[1], kValueOffset), 2u);
}

TEST_F(FittingActions, AnInstallThatCannotBeSentSaysSo) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // The link stays online, but with the zone inactive the request cannot go out. No timer may
    // start then, or later installs would be refused over a request that was never sent.
    net.zoneActive = 0;
    carry({weaponItem(18)});
    const Kept before = keep();
    installCargoItem(&client);
    EXPECT_EQ(client.noticeText, "INSTALL LINK FAILED");
    expectKept(before, "link failed");
    EXPECT_EQ(client.shipyardActionTimer, 0.0f);
}

TEST_F(FittingActions, AFittingChangeAtABerthStoresTheShipSilently) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    struct Case {
        const char* name;
        uint8_t docked;
        float retryDelay;
        uint8_t inFlight;
        // Expected hangarSyncPending. It is set whenever the ship is docked, even if the store
        // cannot be sent yet, so the need for a store is not lost.
        uint8_t wanted;
        bool sent;
    };
    const Case cases[] = {
        {"in flight", 0, 0, 0, 0, false},
        {"the store retry still waits", 1, 2.0f, 0, 1, false},
        {"a store already in flight", 1, 0, 1, 1, false},
        {"docked and free", 1, 0, 0, 1, true},
    };
    // The link keeps the messages of earlier cases, so each case compares with the running total
    // and not with 0 or 1.
    size_t stores = 0;
    for (const Case& c : cases) {
        client.docked = c.docked;
        client.hangarSyncPending = 0;
        client.hangarStoreDelay = c.retryDelay;
        client.hangarStoreInFlight = c.inFlight;
        client.noticeText.clear();
        requestSecureShipIfDocked(&client);
        EXPECT_EQ(client.hangarSyncPending, c.wanted) << c.name;
        if (c.sent) ++stores;
        EXPECT_EQ(link.received(MessageType::HangarStoreShip, stores).size(), stores) << c.name;
        EXPECT_TRUE(client.noticeText.empty()) << c.name << ": the store is silent";
    }
    // The last case cleared the in-flight flag before its call, so the 1 here was set by sending
    // the store.
    EXPECT_EQ(client.hangarStoreInFlight, 1);
    EXPECT_EQ(client.hangarStoreSilent, 1);
}

// The hardpoint layout hash by its definition: 64-bit FNV-1a with the standard basis.
uint64_t fnv1a(std::span<const uint8_t> bytes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes)
        h = (h ^ b) * 1099511628211ull;
    // A hash of 0 is turned into 1, so 0 never stands for a layout; the install request sends 0 as
    // its reference.
    return h == 0 ? 1 : h;
}

TEST_F(FittingActions, TheLayoutFingerprintCoversTheHullAndEachHardpoint) {
    // Class 1 with its three hardpoints empty: the class byte, then per hardpoint present 0,
    // kind 255 and thirteen zero bytes.
    std::vector<uint8_t> bytes = {1};
    const std::array<uint8_t, 15> empty = {0, 255};
    for (int n = 0; n < 3; ++n)
        bytes.insert(bytes.end(), empty.begin(), empty.end());
    // 46 bytes are hashed: one for the class and 15 for each of three hardpoints. The test's own
    // hash is checked first, so if only the next line fails, loadoutFingerprint lays out its bytes
    // differently from the list built here.
    EXPECT_EQ(fnv1a(bytes), 0x4d38f0ffbcc3ec75ull);
    EXPECT_EQ(loadoutFingerprint(&client), 0x4d38f0ffbcc3ec75ull);

    // Class 11 with a pulse cannon on hardpoint 0 (load 0x1234, parameters 1-8); its four
    // hardpoints count, the system bays do not.
    client.activeShipClass = 11;
    ItemRecord cannon = weaponItem(16, 0, 0x1234);
    cannon.params = {1, 2, 3, 4, 5, 6, 7, 8};
    client.moduleSlots[0] = fitted(cannon);
    client.moduleSlots[5] = fitted(moduleItem(2));
    // After the class byte, 11, come the cannon's 15 bytes: present 1, kind 16, two more fields,
    // the load 0x1234 with its low byte first, a zero and the eight parameters. The loop adds
    // three empty hardpoints, which makes 61 bytes.
    bytes = {11, 1, 16, 60, 1, 0x34, 0x12, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int n = 0; n < 3; ++n)
        bytes.insert(bytes.end(), empty.begin(), empty.end());
    EXPECT_EQ(fnv1a(bytes), 0xb8f46f5a6e8f6fd3ull);
    EXPECT_EQ(loadoutFingerprint(&client), 0xb8f46f5a6e8f6fd3ull);
}

TEST_F(FittingActions, HardpointSwapsAreRequestedOnlyWhenBothSlotsAccept) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    struct Case {
        const char* name;
        int hullClass;
        int32_t tab;
        // These are rows of the overview, not slots: row 20 is hardpoint 0, row 22 is hardpoint 2.
        // Rows 19 and 25 are ignored without a word, while row 24 counts as a hardpoint row and is
        // refused with a notice on a hull that has only three.
        int32_t from, to;
        const char* notice;
        bool sent;
    };
    // Class 11 (hardpoints 0-3): a pulse cannon on 0, MINING LASERS on the last; 1 and 2 empty.
    const Case cases[] = {
        {"a row dropped on itself", 11, 5, 20, 20, "", false},
        {"another category", 11, 2, 20, 21, "", false},
        {"a row that is no hardpoint", 11, 5, 19, 21, "", false},
        {"past the hardpoint rows", 11, 5, 20, 25, "", false},
        {"from an empty hardpoint onto an occupied one", 11, 5, 21, 20,
         "HARDPOINT TYPES DO NOT ACCEPT THIS SWAP", false},
        {"the lasers onto a pulse and railgun hardpoint", 11, 5, 23, 22,
         "HARDPOINT TYPES DO NOT ACCEPT THIS SWAP", false},
        {"past the hull's hardpoints", 1, 5, 20, 24, "HARDPOINT TYPES DO NOT ACCEPT THIS SWAP",
         false},
        {"onto an empty accepting hardpoint", 11, 5, 20, 22, "REARRANGING HARDPOINTS", true},
    };
    client.moduleSlots[0] = fitted(weaponItem(16));
    client.moduleSlots[3] = fitted(moduleItem(kind::MiningLasers));
    for (const Case& c : cases) {
        client.activeShipClass = static_cast<uint8_t>(c.hullClass);
        client.shipOverviewTab = c.tab;
        // Taken anew for each case, because the hull class set above is part of the hash.
        client.shipOverviewPressHash = loadoutFingerprint(&client);
        client.noticeText.clear();
        swapHardpoints(&client, c.from, c.to);
        EXPECT_EQ(client.noticeText, c.notice) << c.name;
    }
    const auto sent = link.received(MessageType::ZoneAction, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][kCodeOffset], 19);
    // The value packs both slots, the source in the low byte and the target in the next one: 0 and
    // 2 give 512.
    EXPECT_EQ(u32At(sent[0], kValueOffset), 0u | (2u << 8));
    EXPECT_EQ(u64At(sent[0], kReferenceOffset), client.shipOverviewPressHash);
    EXPECT_EQ(client.moduleSlots[0].kind, 16) << "the server makes the exchange";
    EXPECT_EQ(client.moduleSlots[2].present, 0);

    // Unsent, the swap is silent.
    net.zoneActive = 0;
    client.noticeText.clear();
    swapHardpoints(&client, 20, 22);
    EXPECT_TRUE(client.noticeText.empty());
}

TEST_F(FittingActions, OfflineAHardpointSwapChangesNothing) {
    client.activeShipClass = 11;
    client.shipOverviewTab = kWeaponsOverviewTab;
    client.moduleSlots[0] = fitted(weaponItem(16));
    // The same rows are accepted online; offline the call leaves the slots alone and posts
    // nothing, since the server is the one that makes the exchange.
    swapHardpoints(&client, 20, 22);
    EXPECT_TRUE(client.noticeText.empty());
    EXPECT_EQ(client.moduleSlots[0].kind, 16);
    EXPECT_EQ(client.moduleSlots[2].present, 0);
}

}  // namespace
}  // namespace halcyra
