/*
 * Checks the validators of messages about a pilot, the pilot's ship and storage, by changing a
 * valid message a few bytes at a time. Each test builds a base message of fixed size by writing
 * fields at explicit byte offsets, then hands it to expectMutations with a table and the
 * validator. A table row holds a label, a change to the base message and the verdict expected
 * afterwards. Base values often sit exactly on a limit, so a small change crosses it. Rows
 * expected to pass matter as much as the others: they show which odd-looking values must stay
 * accepted.
 */
#include "net/messages/pilot_messages.h"

#include <gtest/gtest.h>

#include <memory>

#include "rules/item_rolls.h"
#include "rules/ship_record.h"
#include "tests/rules/test_ships.h"
#include "tests/support/mutation_table.h"
#include "tests/support/zone_fixtures.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// The encoded record takes 1378 bytes, as both messages that carry it show: from 16 to the end at
// 1394, and from 24 to the next field at 1402.
void writeShip(MessageBuilder& m, size_t at, const ShipRecord& ship = validShip(1)) {
    m.raw(at, encodeShipRecord(ship));
}

// The amount must be above 0 and at most 500, which the base message uses as its limit. Fractions
// such as 2.5 pass. NaN compares false with everything, so a range check must be written so that
// it still refuses it.
TEST(PilotMessages, OwnShipHit) {
    MessageBuilder m(MessageType::OwnShipHit, 28);
    m.u32(8, 1).u32(12, kFixturePilotId).u32(16, kFixtureInstance).u32(20, 9).f32(24, 500);
    expectMutations(m,
                    {
                        {"source 0", [](MessageBuilder& b) { b.u32(20, 0); }, false},
                        {"amount 0", [](MessageBuilder& b) { b.f32(24, 0); }, false},
                        {"amount 500.1", [](MessageBuilder& b) { b.f32(24, 500.1f); }, false},
                        {"amount NaN", [](MessageBuilder& b) { b.f32(24, kNaN); }, false},
                        {"amount 2.5", [](MessageBuilder& b) { b.f32(24, 2.5f); }, true},
                    },
                    isValidOwnShipHit);
}

// The kind at byte 25 decides how the amount at 26 and the bytes from 30 on are judged. Kind 0
// takes up to 250000, and kind 8 is refused at 99 but accepted at 100. Kinds 9, 10 and 11 are
// tried with amount 1 and describe what is awarded from byte 30: an item, a blueprint number or a
// hull core number.
TEST(PilotMessages, ResourceAward) {
    MessageBuilder m(MessageType::ResourceAward, 44);
    m.u32(8, 1).u32(12, kFixturePilotId).u32(16, kFixtureInstance).u32(20, 9);
    m.u8(25, 0).u32(26, 250000);
    const ItemRecord item = makeStockShipSystems(1)[0];
    expectMutations(
        m,
        {
            {"amount 250 001", [](MessageBuilder& b) { b.u32(26, 250001); }, false},
            {"amount 0", [](MessageBuilder& b) { b.u32(26, 0); }, false},
            {"kind 8 of 99", [](MessageBuilder& b) { b.u8(25, 8).u32(26, 99); }, false},
            {"kind 8 of 100", [](MessageBuilder& b) { b.u8(25, 8).u32(26, 100); }, true},
            {"kind 12", [](MessageBuilder& b) { b.u8(25, 12); }, false},
            {"kind 9, valid item",
             [&](MessageBuilder& b) {
                 // Kind and amount change together, because the 250000 left from the base message
                 // would be refused for a single item.
                 b.u8(25, 9).u32(26, 1);
                 writeItemBytes(b, 30, item);
             },
             true},
            {"kind 9 of 2",
             [&](MessageBuilder& b) {
                 // The item is the same valid one as in the row before, so only the amount of 2
                 // can cause the refusal.
                 b.u8(25, 9).u32(26, 2);
                 writeItemBytes(b, 30, item);
             },
             false},
            {"kind 9, empty item", [](MessageBuilder& b) { b.u8(25, 9).u32(26, 1).u8(30, 255); },
             false},
            {"blueprint 2", [](MessageBuilder& b) { b.u8(25, 10).u32(26, 1).u8(30, 2); }, true},
            {"blueprint with quality", [](MessageBuilder& b) { b.u8(25, 10).u32(26, 1).u8(31, 1); },
             false},
            {"hull core 8", [](MessageBuilder& b) { b.u8(25, 11).u32(26, 1).u8(30, 8); }, true},
            {"hull core 6", [](MessageBuilder& b) { b.u8(25, 11).u32(26, 1).u8(30, 6); }, false},
            {"effect 2", [](MessageBuilder& b) { b.u8(24, 2); }, false},
            {"pilot 0", [](MessageBuilder& b) { b.u32(12, 0); }, false},
            {"source 0", [](MessageBuilder& b) { b.u32(20, 0); }, false},
        },
        isValidResourceAward);
}

// The balance at 16 already includes the award at 24, so it may equal the award but not be
// smaller: 500 of 500 passes, 499 does not. Byte 23 is the top byte of the little-endian balance;
// 0x80 there makes it 2^63 + 500, which passes only if the comparison is unsigned.
TEST(PilotMessages, BurstAward) {
    MessageBuilder m(MessageType::BurstAward, 28);
    m.u32(8, 1).u32(12, kFixturePilotId).u64(16, 500).u32(24, 500);
    expectMutations(
        m,
        {
            {"balance below the award", [](MessageBuilder& b) { b.u64(16, 499); }, false},
            {"large balance", [](MessageBuilder& b) { b.u8(23, 0x80); }, true},
            {"pilot 0", [](MessageBuilder& b) { b.u32(12, 0); }, false},
            {"sequence 0", [](MessageBuilder& b) { b.u32(8, 0); }, false},
        },
        isValidBurstAward);
}

// The name fills bytes 41 to 60, so writing 20 letters leaves no room for its NUL. Clearing only
// byte 41 gives an empty name with old letters behind it, which is accepted: what follows the NUL
// does not count here. Zone 9999 and kind 5 are the highest values that pass.
TEST(PilotMessages, OwnShipRelocation) {
    MessageBuilder m(MessageType::OwnShipRelocation, 61);
    m.u32(8, 1).u32(12, kFixturePilotId).u32(16, kFixtureInstance).u32(20, 50).u32(24, 9999);
    m.f32(28, 1).f32(32, 2).f32(36, 3).u8(40, 5).text(41, "ACE");
    expectMutations(
        m,
        {
            {"empty name", [](MessageBuilder& b) { b.u8(41, 0); }, true},
            {"name without NUL", [](MessageBuilder& b) { b.fill(41, 20, 'A'); }, false},
            {"control character in name", [](MessageBuilder& b) { b.u8(42, 7); }, false},
            {"kind 6", [](MessageBuilder& b) { b.u8(40, 6); }, false},
            {"zone 10000", [](MessageBuilder& b) { b.u32(24, 10000); }, false},
            {"tick 0", [](MessageBuilder& b) { b.u32(20, 0); }, false},
            {"heading NaN", [](MessageBuilder& b) { b.f32(36, kNaN); }, false},
        },
        isValidOwnShipRelocation);
}

// Code 0 must carry a token and code 1 must not. The row for code 4 also clears the token, so that
// only the code itself can be the cause of the refusal.
TEST(PilotMessages, HangarStoreResult) {
    MessageBuilder m(MessageType::HangarStoreResult, 86);
    m.u32(8, 3).u64(12, 99).u8(20, 0).text(21, "STORED");
    expectMutations(
        m,
        {
            {"code 0, token 0", [](MessageBuilder& b) { b.u64(12, 0); }, false},
            {"code 1, token", [](MessageBuilder& b) { b.u8(20, 1); }, false},
            {"code 1, no token", [](MessageBuilder& b) { b.u8(20, 1).u64(12, 0); }, true},
            {"code 4", [](MessageBuilder& b) { b.u8(20, 4).u64(12, 0); }, false},
            {"request 0", [](MessageBuilder& b) { b.u32(8, 0); }, false},
            {"text without NUL", [](MessageBuilder& b) { b.fill(21, 65, 'X'); }, false},
        },
        isValidHangarStoreResult);
}

TEST(PilotMessages, ShipRecordUpdate) {
    MessageBuilder m(MessageType::ShipRecordUpdate, 1394);
    m.u64(8, 7);
    writeShip(m, 16);
    expectMutations(m,
                    {
                        {"token 0", [](MessageBuilder& b) { b.u64(8, 0); }, false},
                        {"format version 10", [](MessageBuilder& b) { b.u16(16, 10); }, false},
                    },
                    isValidShipRecordUpdate);
}

// With the cargo flag at 1408 set, the reference at 16 must be 0 and the flag at 1409 must be 1.
// Without it, reference 5 and a cleared 1409 pass. The row that clears the cargo flag therefore
// changes all three fields at once.
TEST(PilotMessages, ActiveShipUpdate) {
    MessageBuilder m(MessageType::ActiveShipUpdate, 1410);
    m.u32(8, 1).u32(12, kFixtureInstance).u32(16, 0).u32(20, kFixturePilotId);
    writeShip(m, 24);
    m.f32(1402, 8.01f).u8(1408, 1).u8(1409, 1);
    expectMutations(
        m,
        {
            {"cargo flag with a reference", [](MessageBuilder& b) { b.u32(16, 5); }, false},
            {"cargo flag with third flag 0", [](MessageBuilder& b) { b.u8(1409, 0); }, false},
            {"no cargo flag", [](MessageBuilder& b) { b.u8(1408, 0).u32(16, 5).u8(1409, 0); },
             true},
            {"cargo flag 2", [](MessageBuilder& b) { b.u8(1408, 2); }, false},
            {"value 8.02", [](MessageBuilder& b) { b.f32(1402, 8.02f); }, false},
            {"first flag 2", [](MessageBuilder& b) { b.u8(1406, 2); }, false},
            {"ship format version 12", [](MessageBuilder& b) { b.u16(24, 12); }, false},
            {"pilot 0", [](MessageBuilder& b) { b.u32(20, 0); }, false},
        },
        isValidActiveShipUpdate);
}

// The knowledge list starts with its count at 37614, followed by six-byte entries: kind, 32-bit
// value, flags. Room for 128 entries ends at 37616 + 128 * 6 = 38384, where the standing byte
// follows, so a count of 129 would run into it. The notice takes the last 65 bytes.
MessageBuilder storageFixture() {
    MessageBuilder m(MessageType::PilotStorageUpdate, 38451);
    m.u64(12, 0xABCDEF);
    // The storage object is large, so it is kept on the heap rather than on the test's stack.
    auto storage = std::make_unique<PilotStorage>();
    std::vector<uint8_t> bytes(kPilotStorageSize);
    ByteWriter out(bytes);
    writePilotStorage(out, *storage);
    m.raw(20, bytes);
    // Two knowledge entries: a blueprint and a layer tuning.
    m.u16(37614, 2);
    m.u8(37616, 1).u32(37617, 17).u8(37621, 1);
    m.u8(37622, 2).u32(37623, 11840).u8(37627, 3);
    m.u8(38384, 5).u8(38385, 1).text(38386, "WELCOME");
    return m;
}

TEST(PilotMessages, PilotStorageUpdate) {
    // The row with two tunings turns the first entry into an exact copy of the second, which is
    // valid by itself, so only the duplication can be refused. Byte 37628 is the kind of a third
    // entry; 99 is no valid kind, but with a count of 2 it is never looked at.
    expectMutations(
        storageFixture(),
        {
            {"owner 0", [](MessageBuilder& b) { b.u64(12, 0); }, false},
            {"storage format 10", [](MessageBuilder& b) { b.u16(20, 10); }, false},
            {"blueprint 18", [](MessageBuilder& b) { b.u32(37617, 18); }, false},
            {"kind 3 with flags 2", [](MessageBuilder& b) { b.u8(37616, 3).u8(37621, 2); }, false},
            {"kind 3 with flags 1", [](MessageBuilder& b) { b.u8(37616, 3); }, true},
            {"kind 5", [](MessageBuilder& b) { b.u8(37616, 5); }, false},
            {"flags 0", [](MessageBuilder& b) { b.u8(37621, 0); }, false},
            {"layer tuning 9999", [](MessageBuilder& b) { b.u32(37623, 9999); }, false},
            {"two tunings of one value",
             [](MessageBuilder& b) { b.u8(37616, 2).u32(37617, 11840).u8(37621, 3); }, false},
            {"entries past the count are not read", [](MessageBuilder& b) { b.u8(37628, 99); },
             true},
            {"count 129", [](MessageBuilder& b) { b.u16(37614, 129); }, false},
            {"standing 6", [](MessageBuilder& b) { b.u8(38384, 6); }, false},
            {"short flag 2", [](MessageBuilder& b) { b.u8(38385, 2); }, false},
            {"empty notice", [](MessageBuilder& b) { b.u8(38386, 0); }, true},
            {"notice without NUL", [](MessageBuilder& b) { b.fill(38386, 65, 'N'); }, false},
        },
        isValidPilotStorageUpdate);
}

// The six bytes from 12 to 17 must each be 0 or 1. The field at byte 8 is 0 here and still passes,
// unlike the request or sequence number at that place in other messages.
TEST(PilotMessages, PilotFlagsState) {
    MessageBuilder m(MessageType::PilotFlagsState, 18);
    m.u32(8, 0).fill(12, 6, 1);
    expectMutations(m,
                    {
                        {"flag 6 is 2", [](MessageBuilder& b) { b.u8(17, 2); }, false},
                        {"all clear", [](MessageBuilder& b) { b.fill(12, 6, 0); }, true},
                    },
                    isValidPilotFlagsState);
}

// Records are 47 bytes long, and 14 + 32 * 47 = 1518 is the whole message, so 32 is the largest
// count. The two records use slots 31 and 30, as slots must differ and 31 is the highest. Their
// coordinates sit on the limits of plus and minus one million.
MessageBuilder bookmarksFixture() {
    MessageBuilder m(MessageType::PilotBookmarks, 1518);
    m.u32(8, 4).u8(12, 1).u8(13, 2);
    for (size_t i = 0; i < 2; ++i) {
        const size_t r = 14 + 47 * i;
        m.u8(r, static_cast<uint8_t>(31 - i)).u8(r + 1, 5).f32(r + 6, 1e6f).f32(r + 10, -1e6f);
        m.text(r + 14, "HOME");
    }
    return m;
}

TEST(PilotMessages, PilotBookmarks) {
    // The second record starts at byte 61 and its name at 75. "HOME" ends with a NUL at 79, so the
    // 'X' at 81 lies behind it; unlike the relocation name, this one may have no printable
    // leftovers. Of its 33 bytes, 32 may be letters and the last must be the NUL.
    const size_t second = 14 + 47;
    expectMutations(
        bookmarksFixture(),
        {
            {"shared slot", [&](MessageBuilder& b) { b.u8(second, 31); }, false},
            {"slot 32", [&](MessageBuilder& b) { b.u8(second, 32); }, false},
            {"kind 6", [&](MessageBuilder& b) { b.u8(second + 1, 6); }, false},
            {"x beyond a million", [&](MessageBuilder& b) { b.f32(second + 6, 1.0001e6f); }, false},
            {"printable after the NUL", [&](MessageBuilder& b) { b.u8(second + 20, 'X'); }, false},
            {"empty name", [&](MessageBuilder& b) { b.u8(second + 14, 0); }, false},
            {"name filling the field", [&](MessageBuilder& b) { b.fill(second + 14, 33, 'Z'); },
             false},
            {"32 characters", [&](MessageBuilder& b) { b.fill(second + 14, 32, 'Z'); }, true},
            {"records past the count are not read",
             [](MessageBuilder& b) { b.u8(14 + 47 * 2, 200); }, true},
            {"count 33", [](MessageBuilder& b) { b.u8(13, 33); }, false},
            {"accepted 2", [](MessageBuilder& b) { b.u8(12, 2); }, false},
        },
        isValidPilotBookmarks);
}

// Many fields hold the highest accepted value: rate 2, logout 4, nav mode 6, throttle 1, cruise
// 5000 and lock progress 30. The lock entry at 64 is nine bytes long: a 32-bit id, a kind byte and
// the progress. The fifth entry's progress is therefore at 64 + 4 * 9 + 5 = 105.
MessageBuilder ownShipStateFixture() {
    MessageBuilder m(MessageType::OwnShipState, 144);
    m.u32(8, 1).u32(12, kFixtureInstance).f32(16, 2).f32(20, 10).u8(24, 4);
    m.u8(27, 2).u8(28, 3).u8(29, 6).u8(34, 3);
    m.f32(43, -99.9f).f32(47, 1).f32(51, 1e7f).f32(55, 5000).f32(59, 0).u8(63, 0xFF);
    m.u32(64, 77).u8(68, 3).f32(69, 30);
    m.f32(113, 5).u8(117, 5).u8(118, 5).f32(119, 1).f32(123, 1).f32(127, 15);
    m.u8(131, 1).f32(132, 20).u32(136, 6).u32(140, 9);
    return m;
}

TEST(PilotMessages, OwnShipState) {
    // The calibration state at 131 ties the layer at 136 to the token at 140. States 1 and 2
    // refuse layer 5, and state 1 also needs a token; state 3 accepts layer 5 without one. The
    // bytes at 27 and 28 depend on each other too: sub-mode 2 needs an option, and an option needs
    // sub-mode 2.
    expectMutations(
        ownShipStateFixture(),
        {
            {"orbit 2", [](MessageBuilder& b) { b.u8(63, 2); }, false},
            {"orbit 1", [](MessageBuilder& b) { b.u8(63, 1); }, true},
            {"calibrating toward layer 5", [](MessageBuilder& b) { b.u32(136, 5); }, false},
            {"state 2, layer 5", [](MessageBuilder& b) { b.u8(131, 2).u32(136, 5); }, false},
            {"state 3, layer 5, no token",
             [](MessageBuilder& b) { b.u8(131, 3).u32(136, 5).u32(140, 0); }, true},
            {"calibrating without a token", [](MessageBuilder& b) { b.u32(140, 0); }, false},
            {"layer index 7", [](MessageBuilder& b) { b.u32(136, 7); }, false},
            {"state 5", [](MessageBuilder& b) { b.u8(131, 5); }, false},
            {"option without sub-mode 2", [](MessageBuilder& b) { b.u8(27, 1); }, false},
            {"sub-mode 2 without option", [](MessageBuilder& b) { b.u8(28, 0); }, false},
            {"sub-mode 3", [](MessageBuilder& b) { b.u8(27, 3); }, false},
            {"logout 5", [](MessageBuilder& b) { b.u8(24, 5); }, false},
            {"nav mode 7", [](MessageBuilder& b) { b.u8(29, 7); }, false},
            {"steering 100", [](MessageBuilder& b) { b.f32(43, 100); }, false},
            {"throttle 1.01", [](MessageBuilder& b) { b.f32(47, 1.01f); }, false},
            {"cruise 5001", [](MessageBuilder& b) { b.f32(55, 5001); }, false},
            {"lock kind 4", [](MessageBuilder& b) { b.u8(68, 4); }, false},
            {"lock progress 30.5 in the fifth entry",
             [](MessageBuilder& b) { b.f32(64 + 36 + 5, 30.5f); }, false},
            {"level 6", [](MessageBuilder& b) { b.u8(118, 6); }, false},
            {"fraction NaN", [](MessageBuilder& b) { b.f32(123, kNaN); }, false},
            {"calibration seconds 20.5", [](MessageBuilder& b) { b.f32(132, 20.5f); }, false},
            {"rate 2.1", [](MessageBuilder& b) { b.f32(16, 2.1f); }, false},
            {"instance 0", [](MessageBuilder& b) { b.u32(12, 0); }, false},
        },
        isValidOwnShipState);
}

// Result 0 grants the entry and must name a destination. Result 3 passes with destination 0, since
// the pilot goes nowhere, but the request and target numbers must not be 0.
TEST(PilotMessages, RiftEntryResult) {
    MessageBuilder m(MessageType::RiftEntryResult, 25);
    m.u32(8, 3).u32(12, 4).u32(16, kFixtureInstance).u32(20, 6).u8(24, 0);
    expectMutations(
        m,
        {
            {"granted without destination", [](MessageBuilder& b) { b.u32(20, 0); }, false},
            {"out of range without destination", [](MessageBuilder& b) { b.u8(24, 3).u32(20, 0); },
             true},
            {"result 5", [](MessageBuilder& b) { b.u8(24, 5); }, false},
            {"request 0", [](MessageBuilder& b) { b.u32(8, 0); }, false},
            {"target 0", [](MessageBuilder& b) { b.u32(12, 0); }, false},
        },
        isValidRiftEntryResult);
}

}  // namespace
}  // namespace halcyra
