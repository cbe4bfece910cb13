/*
 * Checks that ship and pilot storage records turn into bytes and back without loss, that isValid
 * accepts and rejects the right values, and that the cargo and sale hashes follow the data they
 * cover. Tests start from a known valid record, change a little and look at the result, so a
 * failure points at one rule. Offsets are written as plain numbers on purpose: they pin the byte
 * layout independently of the encoder. The decoder and the validity check are separate steps, and
 * a record that decodes may still be invalid.
 */
#include "rules/ship_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "rules/cargo_rules.h"
#include "test_ships.h"

namespace halcyra {
namespace {

using testing::ammoStack;
using testing::moduleItem;
using testing::setName;
using testing::validShip;
using testing::weaponItem;

// Reads four bytes with the lowest first. The top byte is cast before the shift because a uint8_t
// promotes to int, where a value of 128 or more shifted by 24 would reach the sign bit. The index
// is not checked, so at + 3 must lie inside the record.
uint32_t u32At(const std::array<uint8_t, kShipRecordSize>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

float f32At(const std::array<uint8_t, kShipRecordSize>& b, size_t at) {
    return std::bit_cast<float>(u32At(b, at));
}

TEST(ShipRecordBytes, FieldsAtTheirOffsets) {
    ShipRecord s = validShip(3);
    // Each byte differs, so a swapped byte order would show. The value is also far above the limit
    // of 10000 that isValid enforces, which works because encoding and decoding do not validate.
    s.locationIndex = 0x01020304;
    s.designDigits = {2, 1, 0, 2};
    s.weaponMode = 2;
    s.weaponModeTime = 7.5f;
    s.kills = 0x11223344;
    s.resources = {1, 2, 3, 4};
    s.seekerShotCount = 999;
    s.speedFactor = 0.5f;
    s.speedBonus = 12;
    s.fittedSlots[0] = weaponItem(16);
    s.cargoCount = 1;
    s.cargo[0] = ammoStack(41, 700);
    s.slotCooldowns[21] = 3.25f;
    s.overchargeTime = 1.5f;
    s.phaseCloakTime = 2.5f;
    s.shieldPriority = 91;
    s.capacitorPriority = 92;
    s.powerMode = 2;
    s.shieldSplit = 0.25f;
    s.capacitorSplit = 0.75f;
    s.missileStockTarget = 4000;
    // Above 32767, so the field must be read back as an unsigned 16-bit number.
    s.slugStockTarget = 45000;
    s.ammoProduction = 3;
    const auto b = encodeShipRecord(s);
    EXPECT_EQ(b[0] | b[1] << 8, 11);
    EXPECT_EQ(u32At(b, 2), 0x01020304u);
    EXPECT_EQ(b[6], 2);
    EXPECT_EQ(b[9], 2);
    EXPECT_EQ(b[10], 3);
    EXPECT_EQ(f32At(b, 11), s.shields);
    EXPECT_EQ(f32At(b, 15), s.hull);
    EXPECT_EQ(f32At(b, 19), s.capacitor);
    EXPECT_EQ(b[23], 2);
    EXPECT_EQ(f32At(b, 24), 7.5f);
    EXPECT_EQ(u32At(b, 28), 0x11223344u);
    EXPECT_EQ(u32At(b, 32), 1u);
    EXPECT_EQ(u32At(b, 44), 4u);
    EXPECT_EQ(b[58] | b[59] << 8, 999);
    EXPECT_EQ(f32At(b, 60), s.maxShields);
    EXPECT_EQ(f32At(b, 64), s.maxCapacitor);
    EXPECT_EQ(f32At(b, 68), s.maxHull);
    EXPECT_EQ(f32At(b, 72), 0.5f);
    EXPECT_EQ(f32At(b, 76), 12.0f);
    // Items take 15 bytes each. Slots start at 80, so slot 1 is at 95, and 22 slots end at 80 +
    // 330 = 410, where the cargo count sits. An empty item has kind 255.
    EXPECT_EQ(b[80], 16);   // slot 0 kind
    EXPECT_EQ(b[95], 255);  // slot 1 kind
    EXPECT_EQ(b[410], 1);
    EXPECT_EQ(b[411], 41);
    EXPECT_EQ(b[411 + 6] | b[411 + 7] << 8, 700);
    // Fifty cargo stacks of 15 bytes fill 411 to 1160, so the cooldowns begin at 1161. The last of
    // the 22 is at 1161 + 84 = 1245 and ends right before the next field at 1249.
    EXPECT_EQ(f32At(b, 1161 + 21 * 4), 3.25f);
    EXPECT_EQ(f32At(b, 1249), 1.5f);
    EXPECT_EQ(f32At(b, 1253), 2.5f);
    EXPECT_EQ(b[1257], 32);
    EXPECT_EQ(b[1257 + 15 * 5], 37);
    // The seventh system bay stays empty, and isValid rejects an item there.
    EXPECT_EQ(b[1257 + 15 * 6], 255);
    EXPECT_EQ(b[1362], 91);
    EXPECT_EQ(b[1363], 92);
    EXPECT_EQ(b[1364], 2);
    EXPECT_EQ(f32At(b, 1365), 0.25f);
    EXPECT_EQ(f32At(b, 1369), 0.75f);
    EXPECT_EQ(b[1373] | b[1374] << 8, 4000);
    EXPECT_EQ(b[1375] | b[1376] << 8, 45000);
    EXPECT_EQ(b[1377], 3);

    ShipRecord back;
    ASSERT_TRUE(decodeShipRecord(b, back));
    // Comparing the bytes again covers the fields that have no offset check above.
    EXPECT_EQ(encodeShipRecord(back), b);
}

TEST(ShipRecordBytes, NanPayloadSurvivesAndShortInputFails) {
    ShipRecord s = validShip(1);
    // A quiet NaN with extra payload bits. Comparing floats would fail even on a perfect copy,
    // since NaN never equals itself, so the check below compares the raw bits.
    s.shields = std::bit_cast<float>(0x7fc01234u);
    const auto b = encodeShipRecord(s);
    ShipRecord back;
    ASSERT_TRUE(decodeShipRecord(b, back));
    EXPECT_EQ(std::bit_cast<uint32_t>(back.shields), 0x7fc01234u);
    EXPECT_FALSE(back.isValid());
    ShipRecord untouched = validShip(2);
    // The record is 1378 bytes long, so this input lacks just the last byte. Decoding must fail
    // and leave the target as it was, which the hull class of 2 shows.
    EXPECT_FALSE(decodeShipRecord(std::span<const uint8_t>(b).first(1377), untouched));
    EXPECT_EQ(untouched.hullClass, 2);
}

TEST(ShipRecord, DefaultsAndValidity) {
    ShipRecord fresh;
    EXPECT_EQ(fresh.shipSystems[0].kind, 32);
    EXPECT_EQ(fresh.shipSystems[6].present, 0);
    EXPECT_FALSE(fresh.isValid());
    fresh.hull = fresh.maxHull = 100;
    // The current shields and capacitor stay at 0, which is allowed; the hull and the maxima are
    // what a fresh record lacks.
    fresh.maxShields = fresh.maxCapacitor = 50;
    EXPECT_TRUE(fresh.isValid());
}

struct ValidityCase {
    std::string name;
    std::function<void(ShipRecord&)> change;
    bool valid;
};

TEST(ShipRecord, ValidityTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Limits are probed from the failing side, often by one step: location 10000, stock target
    // 5001, cargo count 51. The NaN cases matter because each ordered comparison with NaN is
    // false, so a check written as "reject if above the maximum" would let NaN through.
    const std::vector<ValidityCase> cases = {
        {"unchanged", [](ShipRecord&) {}, true},
        {"hull 0", [](ShipRecord& s) { s.hull = 0; }, false},
        {"shields and capacitor 0", [](ShipRecord& s) { s.shields = s.capacitor = 0; }, true},
        {"speed factor 0", [](ShipRecord& s) { s.speedFactor = 0; }, false},
        {"speed factor 1", [](ShipRecord& s) { s.speedFactor = 1; }, true},
        {"NaN capacitor", [=](ShipRecord& s) { s.capacitor = nan; }, false},
        {"infinite speed bonus", [=](ShipRecord& s) { s.speedBonus = inf; }, false},
        {"NaN split", [=](ShipRecord& s) { s.shieldSplit = nan; }, false},
        {"split above 1", [](ShipRecord& s) { s.capacitorSplit = 1.01f; }, false},
        {"shields above maximum", [](ShipRecord& s) { s.shields = s.maxShields + 1; }, false},
        {"maximum hull 9",
         [](ShipRecord& s) {
             // The hull is lowered along with its maximum, so the case cannot fail merely for a
             // hull above the maximum.
             s.maxHull = 9;
             s.hull = 9;
         },
         false},
        {"format 10", [](ShipRecord& s) { s.formatVersion = 10; }, false},
        {"location 10000", [](ShipRecord& s) { s.locationIndex = 10000; }, false},
        {"design digit 3", [](ShipRecord& s) { s.designDigits[2] = 3; }, false},
        {"hull class 22", [](ShipRecord& s) { s.hullClass = 22; }, false},
        {"negative kills", [](ShipRecord& s) { s.kills = -1; }, false},
        {"reserved byte", [](ShipRecord& s) { s.reserved[9] = 1; }, false},
        {"weapon mode time 61", [](ShipRecord& s) { s.weaponModeTime = 61; }, false},
        {"stock target 5001", [](ShipRecord& s) { s.missileStockTarget = 5001; }, false},
        {"cooldown 121", [](ShipRecord& s) { s.slotCooldowns[5] = 121; }, false},
        {"NaN cooldown", [=](ShipRecord& s) { s.slotCooldowns[0] = nan; }, false},
        {"weapon on a hardpoint", [](ShipRecord& s) { s.fittedSlots[0] = weaponItem(16); }, true},
        {"weapon in a system bay", [](ShipRecord& s) { s.fittedSlots[5] = weaponItem(16); }, false},
        {"module past the slot count", [](ShipRecord& s) { s.fittedSlots[8] = moduleItem(2); },
         false},
        {"item in bay 6", [](ShipRecord& s) { s.shipSystems[6] = s.shipSystems[5]; }, false},
        {"empty bay 3", [](ShipRecord& s) { s.shipSystems[3] = ItemRecord{}; }, false},
        {"bays swapped", [](ShipRecord& s) { std::swap(s.shipSystems[2], s.shipSystems[3]); },
         false},
        {"cargo count 3 with stack 3 present",
         [](ShipRecord& s) {
             // Four stacks under a count of 3: stack index 3 lies past the count and must be
             // empty.
             s.cargoCount = 3;
             for (int i = 0; i < 4; ++i)
                 s.cargo[i] = ammoStack(41, 10);
         },
         false},
        {"cargo count 3 with stack 2 empty",
         [](ShipRecord& s) {
             s.cargoCount = 3;
             for (int i = 0; i < 2; ++i)
                 s.cargo[i] = ammoStack(41, 10);
         },
         false},
        {"cargo count 51", [](ShipRecord& s) { s.cargoCount = 51; }, false},
        {"resources beyond the hold", [](ShipRecord& s) { s.resources[2] = 60001; }, false},
        {"resources filling the free capacity",
         [](ShipRecord& s) {
             s.resources = {50000, 0, 0, 0};  // the VIPER has 91 - 41 = 50 units free
         },
         true},
        {"resources beyond free capacity",
         [](ShipRecord& s) {
             // A unit of hold space carries 1000 resources, so 50000 fill the 50 free units
             // exactly and one more does not fit.
             s.resources = {50001, 0, 0, 0};
         },
         false},
        {"cargo over capacity",
         [](ShipRecord& s) {
             s.resources = {50000, 0, 0, 0};  // 50 units; the VIPER has 50 free
             s.cargoCount = 1;
             s.cargo[0] = ammoStack(41, 1);
         },
         false},
        {"reactor overloaded",
         [](ShipRecord& s) {
             // All eight slots carry a load of 160, 1280 in total before the ship's own systems
             // are added. Weapons go on the three hardpoints and modules in the other slots, so
             // that placement is not what fails.
             for (int i = 0; i < 3; ++i)
                 s.fittedSlots[i] = weaponItem(16, 50, 160);
             for (int i = 3; i < 8; ++i)
                 s.fittedSlots[i] = moduleItem(0, 60, 160);
         },
         false},
    };
    for (const ValidityCase& c : cases) {
        // Every case gets its own valid ship, so changes do not add up.
        ShipRecord s = validShip(1);
        c.change(s);
        EXPECT_EQ(s.isValid(), c.valid) << c.name;
    }
}

TEST(ShipRecord, RemoveCargoStackShiftsDown) {
    ShipRecord s = validShip(1);
    s.cargoCount = 3;
    s.cargo[0] = ammoStack(41, 1);
    s.cargo[1] = ammoStack(41, 2);
    s.cargo[2] = ammoStack(41, 3);
    s.removeCargoStack(0);
    EXPECT_EQ(s.cargoCount, 2);
    EXPECT_EQ(s.cargo[0].ammoCount(), 2);
    EXPECT_EQ(s.cargo[1].ammoCount(), 3);
    // The slot freed at the end is reset to an empty item; a leftover copy of stack 3 past the
    // count would make the record invalid.
    EXPECT_EQ(s.cargo[2].kind, 255);
    s.removeCargoStack(7);  // past the count: nothing
    EXPECT_EQ(s.cargoCount, 2);
}

TEST(ShipRecord, ReactorLoadAndWeaponCount) {
    ShipRecord s = validShip(1);
    // The ship's own systems already draw load, so the test measures the increase: 40 + 30 + 20 =
    // 90.
    const uint32_t base = s.totalReactorLoad();
    s.fittedSlots[0] = weaponItem(16, 50, 40);
    s.fittedSlots[1] = moduleItem(29, 60, 30);
    s.fittedSlots[3] = moduleItem(2, 60, 20);
    EXPECT_EQ(s.totalReactorLoad(), base + 90);
    EXPECT_EQ(s.countWeaponItems(), 2);
}

// The smallest storage that exercises the rules: an active ship with id 3, one stored ship with id
// 5 and one vault stack. The next id, 10, must stay above both ids, and the invalid table relies
// on these values.
PilotStorage validStorage() {
    PilotStorage p;
    p.nextShipId = 10;
    p.hangarBays = 4;
    p.activeShipId = 3;
    setName(p.activeShipName, "IRON WAKE");
    p.hangar[0].occupied = 1;
    p.hangar[0].shipId = 5;
    setName(p.hangar[0].name, "DUST");
    p.hangar[0].ship = validShip(2);
    p.vaultCount = 1;
    p.vault[0] = ammoStack(47, 10);
    return p;
}

TEST(PilotStorage, ValidityTable) {
    // Several cases break a relation between fields instead of a range. An id without a name
    // fails, and so does a name without an id. Setting the next id to 5 makes it equal to the
    // stored ship's id, which must be lower. With one bay, the stored ship and the active ship
    // together are too many.
    const std::vector<std::pair<std::string, std::function<void(PilotStorage&)>>> invalid = {
        {"format", [](PilotStorage& p) { p.formatVersion = 12; }},
        {"vault capacity 300", [](PilotStorage& p) { p.vaultCapacity = 300; }},
        {"vault capacity 1200", [](PilotStorage& p) { p.vaultCapacity = 1200; }},
        {"next id 0", [](PilotStorage& p) { p.nextShipId = 0; }},
        {"active flag 2", [](PilotStorage& p) { p.activeShipFlag = 2; }},
        {"hangar bays 17", [](PilotStorage& p) { p.hangarBays = 17; }},
        {"vault count 1001", [](PilotStorage& p) { p.vaultCount = 1001; }},
        {"vault resource", [](PilotStorage& p) { p.vaultResources[1] = 100000001; }},
        {"unlock word", [](PilotStorage& p) { p.classUnlocks[1] = 1001; }},
        {"active name empty", [](PilotStorage& p) { p.activeShipName.fill(0); }},
        {"name without id", [](PilotStorage& p) { p.activeShipId = 0; }},
        {"name without NUL", [](PilotStorage& p) { p.activeShipName.fill('A'); }},
        {"name control character", [](PilotStorage& p) { p.activeShipName[1] = 7; }},
        {"empty vault missile stack", [](PilotStorage& p) { p.vault[0] = ammoStack(47, 0); }},
        {"vault stack past count", [](PilotStorage& p) { p.vault[1] = ammoStack(47, 5); }},
        {"empty bay with id", [](PilotStorage& p) { p.hangar[1].shipId = 4; }},
        {"empty bay with name", [](PilotStorage& p) { setName(p.hangar[1].name, "X"); }},
        {"occupied 2", [](PilotStorage& p) { p.hangar[0].occupied = 2; }},
        {"same id twice", [](PilotStorage& p) { p.hangar[1] = p.hangar[0]; }},
        {"bay id equals active id", [](PilotStorage& p) { p.hangar[0].shipId = 3; }},
        {"invalid stored ship", [](PilotStorage& p) { p.hangar[0].ship.hull = 0; }},
        {"too many ships", [](PilotStorage& p) { p.hangarBays = 1; }},
        {"id not below next id", [](PilotStorage& p) { p.nextShipId = 5; }},
    };
    EXPECT_TRUE(PilotStorage{}.isValid());
    EXPECT_TRUE(validStorage().isValid());
    for (const auto& [name, change] : invalid) {
        PilotStorage p = validStorage();
        change(p);
        EXPECT_FALSE(p.isValid()) << name;
    }
}

TEST(PilotStorage, BytesAtTheirOffsets) {
    const PilotStorage p = validStorage();
    std::vector<uint8_t> bytes(kPilotStorageSize);
    ByteWriter out(bytes);
    writePilotStorage(out, p);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.position(), kPilotStorageSize);
    EXPECT_EQ(bytes[6], 3);     // active ship id
    EXPECT_EQ(bytes[10], 'I');  // active name
    EXPECT_EQ(bytes[35], 4);    // hangar bays
    // The vault capacity is not set by validStorage, so this is the default.
    EXPECT_EQ(bytes[36] | bytes[37] << 8, 200);
    EXPECT_EQ(bytes[54], 1);            // vault count
    EXPECT_EQ(bytes[56], 47);           // vault stack 0
    EXPECT_EQ(bytes[15066], 5);         // hangar 0 ship id
    EXPECT_EQ(bytes[15066 + 4], 'D');   // its name
    // Within a bay the name starts at byte 4 and the ship record at 28. The hull class is byte 10
    // of that record, hence 38, and the occupied flag follows the 1378 bytes at 28 + 1378 = 1406.
    EXPECT_EQ(bytes[15066 + 28], 11);   // its record's format version
    EXPECT_EQ(bytes[15066 + 38], 2);    // its hull class
    EXPECT_EQ(bytes[15066 + 1406], 1);  // occupied
    PilotStorage back;
    ByteReader in(bytes);
    ASSERT_TRUE(readPilotStorage(in, back));
    std::vector<uint8_t> again(kPilotStorageSize);
    ByteWriter out2(again);
    writePilotStorage(out2, back);
    EXPECT_EQ(again, bytes);
    ByteReader shortInput(std::span<const uint8_t>(bytes).first(kPilotStorageSize - 1));
    EXPECT_FALSE(readPilotStorage(shortInput, back));
}

TEST(PilotStorage, SaleCandidateHash) {
    PilotStorage p = validStorage();
    // A hash of 0 means there is nothing to sell: the index is outside the 16 bays, or the bay is
    // empty.
    EXPECT_EQ(saleCandidateHash(p, 16, nullptr), 0u);
    EXPECT_EQ(saleCandidateHash(p, -1, nullptr), 0u);
    EXPECT_EQ(saleCandidateHash(p, 1, nullptr), 0u);
    const uint64_t bay = saleCandidateHash(p, 0, nullptr);
    EXPECT_NE(bay, 0u);
    // The hash covers the stored ship's record, so even a changed kill count gives another value.
    p.hangar[0].ship.kills = 1;
    EXPECT_NE(saleCandidateHash(p, 0, nullptr), bay);
    const ItemRecord item = weaponItem(16);
    const uint64_t fitted = saleCandidateHash(p, 0, &item);
    EXPECT_NE(fitted, 0u);
    p.vaultResources[0] = 1;
    EXPECT_NE(saleCandidateHash(p, 0, &item), fitted);
    // Empty input: basis, 4 index bytes, 4 resource bytes, 4 id bytes, 15 item bytes.
    uint64_t h = kFnvOffsetBasis;
    h = fnv1aAppendU32(h, 0);
    h = fnv1aAppendU32(h, 1);
    // When an item is given, the active ship's id goes in, not the id of the ship in bay 0. The
    // order of the four parts matters, since FNV-1a depends on byte order.
    h = fnv1aAppendU32(h, p.activeShipId);
    h = fnv1aAppend(h, encodeItemRecord(item));
    EXPECT_EQ(saleCandidateHash(p, 0, &item), h);
}

// The cargo fingerprint straight from the record's bytes: the program's FNV-1a basis, the count
// byte at 410, the used 15-byte stacks from 411 and the four resource amounts at 32, 0 taken as 1.
uint64_t cargoFoldOfBytes(const ShipRecord& s) {
    const auto b = encodeShipRecord(s);
    // This differs from the widely used FNV-1a basis and must not be replaced by it; the fixed
    // hash checked further down depends on it.
    uint64_t h = 0x14650FB0739D0383ull;
    const auto fold = [&h](uint8_t byte) { h = (h ^ byte) * 0x100000001B3ull; };
    fold(b[410]);
    // A count of 2 folds 30 bytes. The count must be at most 50, or the loop would run past the
    // stacks into later fields.
    for (size_t i = 0; i < size_t{b[410]} * 15; ++i)
        fold(b[411 + i]);
    for (size_t i = 0; i < 16; ++i)
        fold(b[32 + i]);
    // Returned as the fold ends, zero included; the test for a fold that ends at zero needs the
    // raw value.
    return h;
}

TEST(ShipRecord, CargoHashIsTheProgramsFnvFoldOfCountStacksAndResources) {
    struct Case {
        const char* name;
        std::function<void(ShipRecord&)> change;
    };
    const std::vector<Case> cases = {
        {"empty hold", [](ShipRecord&) {}},
        {"resources only",
         [](ShipRecord& s) {
             s.resources = {1, 0x01020304, 60000, 7};
         }},
        {"two stacks",
         [](ShipRecord& s) {
             s.cargoCount = 2;
             s.cargo[0] = ammoStack(41, 700);
             s.cargo[1] = moduleItem(20, 77, 31);
             s.resources = {1500, 0, 0, 999};
         }},
        {"full hold",
         [](ShipRecord& s) {
             s.cargoCount = kCargoStackLimit;
             for (int i = 0; i < kCargoStackLimit; ++i)
                 s.cargo[static_cast<size_t>(i)] = ammoStack(47, static_cast<uint16_t>(i + 1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShipRecord s = validShip(1);
        c.change(s);
        EXPECT_EQ(cargoHash(s), cargoFoldOfBytes(s));
    }
    // Fixed: the count byte and sixteen zero bytes from the program's basis.
    EXPECT_EQ(cargoHash(validShip(1)), 0x1D68BE8548CE35D9ull);
}

TEST(ShipRecord, CargoHashOfAFoldEndingAtZeroIsOne) {
    ShipRecord s = validShip(1);
    // Amounts chosen so that the fold over an empty hold ends exactly at 0.
    s.resources = {0x1F0A0338, 0x7F023D03, 0x0007037E, 0x00010102};
    // Guards the premise: if these amounts no longer folded to 0, the next check would say nothing
    // about the replacement of 0 by 1.
    ASSERT_EQ(cargoFoldOfBytes(s), 0u);
    EXPECT_EQ(cargoHash(s), 1u);
}

TEST(ShipRecord, CargoHashSeesCargoChanges) {
    ShipRecord s = validShip(1);
    const uint64_t empty = cargoHash(s);
    s.resources[3] = 1;
    EXPECT_NE(cargoHash(s), empty);
    const uint64_t withResource = cargoHash(s);
    s.cargo[0] = ammoStack(41, 5);  // past the count: not part of the cargo
    EXPECT_EQ(cargoHash(s), withResource);
    // Raising the count brings the stack into the hash, both through the count byte and through
    // its 15 bytes.
    s.cargoCount = 1;
    EXPECT_NE(cargoHash(s), withResource);
}

}  // namespace
}  // namespace halcyra

namespace halcyra {
namespace {

TEST(ShipRecordBadInput, OutsideCountsStayInsideTheArrays) {
    ShipRecord s = testing::validShip(1);
    s.cargoCount = 255;  // as a received record may hold before validation
    for (auto& stack : s.cargo)
        stack = testing::ammoStack(41, 1);
    EXPECT_FALSE(s.isValid());
    // Index 60 is below the count of 255 but beyond the 50 stacks that exist, so the call must
    // change nothing.
    s.removeCargoStack(60);
    EXPECT_EQ(s.cargoCount, 255);
    // The last real stack. The count is first held to 50 and then lowered, giving 49 and not 254,
    // and the freed stack is cleared.
    s.removeCargoStack(49);
    EXPECT_EQ(s.cargoCount, 49);
    EXPECT_EQ(s.cargo[49].kind, 255);
    s.cargoCount = 255;
    EXPECT_EQ(s.cargoUnitsUsed(), 50);  // stacks are counted up to the 50th, present or not
    EXPECT_GT(s.totalMass(), 0);
    EXPECT_NE(cargoHash(s), 0u);
}

}  // namespace
}  // namespace halcyra
