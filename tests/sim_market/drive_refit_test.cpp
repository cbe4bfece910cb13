// The PROPULSION screen's drive refit: which drive it offers, what the refit does to the ship,
// and why it may not happen, on a class-1 ship (stock drive: variant 0, tier 1) at the CONCORD
// FORGE, which stocks variant 0.

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "rules/item_rolls.h"
#include "station/active_ship_record.h"
#include "station/transactions/drive_refit.h"
#include "tests/rules/test_ships.h"

namespace halcyra {
namespace {

// Tests compare whole records, so this relies on the roll repeating exactly: the seed is worked
// out from the same three values, and two calls with one variant and tier give equal items.
ItemRecord drive(int variant, int tier) {
    return rollShipSystemItem(32, variant, tier, stockRollSeed(32, variant, tier));
}

// A cargo item that is not a drive. Tests put it between drives so that a cargo position and a
// position among the drives differ, or use it to fill stacks.
ItemRecord module() {
    return testing::moduleItem(kind::ShieldShunt);
}

struct DriveRefit : ::testing::Test {
    GameClient client;
    void SetUp() override {
        client.activeShipClass = 1;
        client.currentZoneKind = 0;
        client.shipSystemsSelection.system = 0;
    }
    // Selects by variant and tier with no range check, which lets tests ask for tier 8 or variant
    // -1 and see how the code under test answers.
    void forgeStock(int variant, int tier) {
        client.shipSystemsSelection.browsingDrives = 0;
        client.shipSystemsSelection.variant = variant;
        client.shipSystemsSelection.tier = tier;
    }
    // The cursor counts the drives only, not the cargo entries. With a module in entry 0 and
    // drives in entries 1 and 2, cursor 1 means entry 2.
    void ownedDrives(int32_t cursor) {
        client.shipSystemsSelection.browsingDrives = 1;
        client.shipSystemsSelection.driveIndex = cursor;
    }
    // Reads the client as it stands at the call. A test that changes cargo or resources afterwards
    // must build the record again, or the refit works on the old amounts.
    ShipRecord activeRecord() const {
        ShipRecord record;
        return buildActiveShipRecord(&client, record);
    }
};

TEST_F(DriveRefit, OwnedDrivesAreTheCargosDrivesInOrder) {
    // A drive whose present mark is cleared is still listed, and its listed copy carries the mark
    // again. That is why the last item compares equal to a freshly rolled drive.
    ItemRecord unmarked = drive(2, 0);
    unmarked.present = 0;
    client.cargoEntries = {module(), drive(1, 3), module(), unmarked};
    const std::vector<OwnedDrive> drives = listOwnedDrives(&client);
    ASSERT_EQ(drives.size(), 2u);
    // The index is the drive's place in the cargo, here 1 and 3, so that the refit can find the
    // entry to remove.
    EXPECT_EQ(drives[0].index, 1);
    EXPECT_EQ(drives[0].item, drive(1, 3));
    EXPECT_EQ(drives[1].index, 3);
    EXPECT_EQ(drives[1].item, drive(2, 0)) << "present forced on";
    // Adding the two flags checks both at once: the sum is zero when neither drive is marked as
    // lying in the vault.
    EXPECT_EQ(drives[0].inVault + drives[1].inVault, 0);
}

TEST_F(DriveRefit, TheOfferIsTheForgesRollOrTheDriveUnderTheCursor) {
    struct Case {
        const char* name;
        std::function<void(DriveRefit&)> choose;
        ItemRecord offer;
    };
    // The forge case writes its seed out instead of calling drive(), which pins the formula
    // itself. The cursor is reduced modulo the number of drives: with two carried, 2 gives 0, and
    // -1 read as 4294967295 gives 1.
    const Case cases[] = {
        {"forge stock", [](DriveRefit& t) { t.forgeStock(3, 5); },
         rollShipSystemItem(32, 3, 5, 7919u * 3 + 104729u * 5 + 0xA172B651u)},
        {"forge tier past the table", [](DriveRefit& t) { t.forgeStock(0, 8); }, ItemRecord{}},
        {"forge variant past the table", [](DriveRefit& t) { t.forgeStock(5, 0); }, ItemRecord{}},
        {"negative forge variant", [](DriveRefit& t) { t.forgeStock(-1, 0); }, ItemRecord{}},
        {"first carried", [](DriveRefit& t) { t.ownedDrives(0); }, drive(1, 3)},
        {"second carried", [](DriveRefit& t) { t.ownedDrives(1); }, drive(2, 0)},
        {"cursor wraps", [](DriveRefit& t) { t.ownedDrives(2); }, drive(1, 3)},
        {"negative cursor taken unsigned", [](DriveRefit& t) { t.ownedDrives(-1); }, drive(2, 0)},
    };
    client.cargoEntries = {module(), drive(1, 3), drive(2, 0)};
    for (const Case& c : cases) {
        c.choose(*this);
        EXPECT_EQ(selectedDriveOffer(&client), c.offer) << c.name;
    }
    // With no drive carried there is no count to wrap the cursor by, so the answer has to be the
    // empty record.
    client.cargoEntries = {module()};
    ownedDrives(0);
    EXPECT_EQ(selectedDriveOffer(&client), ItemRecord{}) << "none carried";
}

// A forge drive of variant 0, tier 0 costs 38 ALLOY, 5 IRIDIUM, 2 PLUTONIUM and 2 DEPLETED
// URANIUM, in thousandths as the counters are.
TEST_F(DriveRefit, AForgeRefitPaysItsResourcesAndCargoesTheOldDrive) {
    // Less the price of 38, 5, 2 and 2 this leaves 500, 0, 1 and 0. Two of the counters are met
    // exactly, so an amount equal to the price is enough.
    client.resourceAmounts = {538, 5, 3, 2};
    client.cargoEntries = {module()};
    forgeStock(0, 0);
    ShipRecord ship = activeRecord();
    // Copied before the refit, because slot 0 of the same record is overwritten by the new drive.
    const ItemRecord oldDrive = ship.shipSystems[0];
    ASSERT_TRUE(applyDriveRefit(&client, ship));
    EXPECT_EQ(ship.resources, (std::array<uint32_t, 4>{500, 0, 1, 0}));
    EXPECT_EQ(ship.shipSystems[0], drive(0, 0));
    ASSERT_EQ(ship.cargoCount, 2);
    EXPECT_EQ(ship.cargo[1], oldDrive);

    // Only the second counter falls short, 4 against 5, so each resource must be covered on its
    // own and a surplus elsewhere does not help.
    client.resourceAmounts = {38, 4, 2, 2};
    ship = activeRecord();
    EXPECT_FALSE(applyDriveRefit(&client, ship)) << "one thousandth short";
}

TEST_F(DriveRefit, AnOwnedRefitTakesTheDriveOutOfTheCargo) {
    // Cursor 1 picks entry 2. Taking it out moves the last module from entry 3 to 2, and the old
    // drive is added at 3, so the count stays at four.
    client.cargoEntries = {module(), drive(1, 3), drive(2, 0), module()};
    client.resourceAmounts = {1000, 0, 0, 0};
    ownedDrives(1);
    ShipRecord ship = activeRecord();
    const ItemRecord oldDrive = ship.shipSystems[0];
    ASSERT_TRUE(applyDriveRefit(&client, ship));
    EXPECT_EQ(ship.shipSystems[0], drive(2, 0));
    ASSERT_EQ(ship.cargoCount, 4);
    EXPECT_EQ(ship.cargo[1], drive(1, 3));
    EXPECT_EQ(ship.cargo[2], module()) << "later stacks move down";
    EXPECT_EQ(ship.cargo[3], oldDrive);
    EXPECT_EQ(ship.resources[0], 1000u) << "a carried drive costs nothing";
}

TEST_F(DriveRefit, TheReplacedDriveNeedsAFreeCargoStack) {
    // A thousand times the price, so that resources cannot be the reason for a refusal and only
    // the number of stacks decides.
    client.resourceAmounts = {38000, 5000, 2000, 2000};
    forgeStock(0, 0);
    // The limit is 50 stacks. A forge drive frees none, so 49 leave one for the old drive and 50
    // leave none.
    for (const size_t stacks : {49u, 50u}) {
        client.cargoEntries.assign(stacks, module());
        ShipRecord ship = activeRecord();
        EXPECT_EQ(applyDriveRefit(&client, ship), stacks == 49) << stacks;
        if (stacks == 49) {
            EXPECT_EQ(ship.cargoCount, 50);
        }
    }
}

// Each case passes every check before the one it fails.
TEST_F(DriveRefit, RefusalsComeInTheirOrder) {
    constexpr std::string_view kNoDrive = "No drives in Cargo.";
    constexpr std::string_view kNotStocked = "Not stocked here. Bring a compatible drive in Cargo.";
    constexpr std::string_view kNoResources =
        "Carry fabrication resources and room for the replaced drive.";
    constexpr std::string_view kTooBig = "Exceeds hull CU or reactor fitting capacity.";
    constexpr std::string_view kNoRoom = "Make Cargo space for the replaced drive.";
    // The default for each case. It covers the forge price of 38, 5, 2 and 2, so a case that is
    // not about resources gets past that check.
    const std::array<int32_t, 4> enough = {1000, 1000, 1000, 1000};
    struct Case {
        const char* name;
        std::function<void(DriveRefit&)> setUp;
        std::string_view refusal;
    };
    const Case cases[] = {
        {"nothing carried", [](DriveRefit& t) { t.ownedDrives(0); }, kNoDrive},
        {"forge tier past the table", [](DriveRefit& t) { t.forgeStock(0, 8); }, kNoDrive},
        {"another forge's variant", [](DriveRefit& t) { t.forgeStock(1, 0); }, kNotStocked},
        {"that forge's own variant",
         [](DriveRefit& t) {
             // Zone kind 3 has a forge that stocks variant 1, the same drive that is refused in
             // zone kind 0 one case earlier.
             t.client.currentZoneKind = 3;
             t.forgeStock(1, 0);
         },
         ""},
        {"outside the forge zones the first forge's",
         [](DriveRefit& t) {
             // Zone kind 9 has no forge of its own and falls back to the first one, which stocks
             // variant 0, so variant 1 is refused.
             t.client.currentZoneKind = 9;
             t.forgeStock(1, 0);
         },
         kNotStocked},
        {"stocked, paid for", [](DriveRefit& t) { t.forgeStock(0, 0); }, ""},
        {"a thousandth short",
         [](DriveRefit& t) {
             t.client.resourceAmounts = {38, 5, 2, 1};
             t.forgeStock(0, 0);
         },
         kNoResources},
        {"fifty stacks aboard",
         [](DriveRefit& t) {
             // For a forge drive a full set of stacks is reported with the resource text, not with
             // the later text about Cargo space.
             t.client.cargoEntries.assign(50, module());
             t.forgeStock(0, 0);
         },
         kNoResources},
        {"too large for the hull",
         [](DriveRefit& t) {
             // A carried drive needs neither stock nor payment, so this case reaches the fitting
             // check.
             t.client.cargoEntries = {drive(0, 5)};
             t.ownedDrives(0);
         },
         kTooBig},
        {"a carried drive of no known variant",
         [](DriveRefit& t) {
             ItemRecord damaged = drive(0, 0);
             // The item still counts as a drive, so the refusal is about fitting and not about
             // having none in Cargo.
             damaged.flags |= 0x62;
             t.client.cargoEntries = {damaged};
             t.ownedDrives(0);
         },
         kTooBig},
        // A tier-4 drive leaves 12 CU for cargo: the replaced drive takes 3.
        {"hold filled to the last unit",
         [](DriveRefit& t) {
             t.client.cargoEntries = {drive(0, 4)};
             // 9000 thousandths are 9 CU. With 3 CU for the replaced drive they fill the 12 CU
             // exactly, and the next case's extra thousandth no longer fits.
             t.client.resourceAmounts = {9000, 0, 0, 0};
             t.ownedDrives(0);
         },
         ""},
        {"one unit over",
         [](DriveRefit& t) {
             t.client.cargoEntries = {drive(0, 4)};
             t.client.resourceAmounts = {9001, 0, 0, 0};
             t.ownedDrives(0);
         },
         kNoRoom},
    };
    for (const Case& c : cases) {
        // Cases overwrite these three, so they are restored each round. The drive selection needs
        // no reset, since each case makes its own.
        client.currentZoneKind = 0;
        client.cargoEntries = {module()};
        client.resourceAmounts = enough;
        c.setUp(*this);
        EXPECT_EQ(driveRefitRefusal(&client), c.refusal) << c.name;
    }
}

}  // namespace
}  // namespace halcyra
