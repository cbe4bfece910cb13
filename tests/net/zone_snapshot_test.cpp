/*
 * Builds zone snapshot messages byte by byte and checks which of them the decoder accepts and what
 * it keeps. Most tests start from one valid message with a record of each of the six kinds, change
 * one field or a few that belong together, and expect a yes or a no, so a refusal can be traced to
 * that change. Float limits go through a second helper that works out the neighbouring values
 * itself. Records follow the 28-byte head without gaps in a fixed order, so a list's position
 * depends on the counts before it. The final test fills each list to its limit and compares the
 * kept bytes with those sent.
 */
#include "net/messages/zone_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "rules/item_rolls.h"
#include "rules/ship_classes.h"
#include "tests/support/zone_fixtures.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// One record of each kind, at these message offsets.
constexpr size_t kPilot = 28, kShip = kPilot + 174, kShot = kShip + 50, kWreck = kShot + 47,
                 kPickup = kWreck + 35, kField = kPickup + 41, kSnapshotLength = kField + 25;

// Returns a fresh message each time, so a test can alter its copy freely. The records start at 28,
// 202, 252, 299, 334 and 375, and the whole message is 400 bytes long.
MessageBuilder snapshotFixture() {
    MessageBuilder m(MessageType::ZoneSnapshot, kSnapshotLength);
    m.u32(8, 900).u32(12, kFixtureInstance);
    // The six counts are 16-bit values at offsets 16 to 26 in the order pilots, ships, shots,
    // wrecks, pickups, fields. They end at 28, where the first record starts.
    for (size_t i = 0; i < 6; ++i)
        m.u16(16 + 2 * i, 1);
    writeZonePilot(m, kPilot);
    writeReplicatedShip(m, kShip);
    writeZoneShot(m, kShot);
    writeZoneWreck(m, kWreck);
    writeZonePickup(m, kPickup);
    writeEffectField(m, kField);
    return m;
}

TEST(ZoneSnapshot, ValidFixtureDecodes) {
    ZoneSnapshotContent out;
    const MessageBuilder m = snapshotFixture();
    ASSERT_TRUE(decodeZoneSnapshot(m.span(), out));
    EXPECT_EQ(out.head.sequence, 900u);
    EXPECT_EQ(out.head.instanceId, kFixtureInstance);
    ASSERT_EQ(out.pilots.size(), 1u);
    // Records are kept as raw bytes, so the check reads the low byte of the id at its offset in
    // the record.
    EXPECT_EQ(out.pilots[0][kZonePilotIdOffset], kFixturePilotId & 0xFF);
    EXPECT_EQ(out.ships.size(), 1u);
    EXPECT_EQ(out.effectFields.size(), 1u);
    // An empty snapshot is valid too.
    MessageBuilder empty(MessageType::ZoneSnapshot, 28);
    // The sequence and the instance must be non-zero even when there are no records, hence the two
    // ones. With all counts at 0 the head alone is the full message.
    empty.u32(8, 1).u32(12, 1);
    EXPECT_TRUE(decodeZoneSnapshot(empty.span(), out));
    // The same output held one pilot from the decode above, so this also shows that a decode
    // replaces earlier content and does not append to it.
    EXPECT_TRUE(out.pilots.empty());
}

// The length must match the counts exactly: 401 and 399 bytes are both refused for a message whose
// counts add up to 400, and 27 bytes cannot even hold the head.
TEST(ZoneSnapshot, HeadAndLength) {
    ZoneSnapshotContent out;
    MessageBuilder m = snapshotFixture();
    m.bytes.push_back(0);
    EXPECT_FALSE(decodeZoneSnapshot(m.span(), out));
    m.bytes.resize(kSnapshotLength - 1);
    EXPECT_FALSE(decodeZoneSnapshot(m.span(), out));
    EXPECT_FALSE(decodeZoneSnapshot(std::span(m.bytes).first(27), out));
    // 101 pilots with a length that agrees is still refused.
    MessageBuilder many(MessageType::ZoneSnapshot, 28 + 174 * 101);
    // The message is 28 + 174 * 101 = 17602 bytes long, which agrees with its count, so only the
    // limit of 100 pilots can refuse it.
    many.u32(8, 1).u32(12, 1).u16(16, 101);
    for (size_t i = 0; i < 101; ++i)
        writeZonePilot(many, 28 + 174 * i);
    EXPECT_FALSE(decodeZoneSnapshot(many.span(), out));
    // Cutting the same message down to 100 pilots makes it pass, which proves that the records
    // were not the reason for the refusal. The length and the count have to change together.
    many.bytes.resize(28 + 174 * 100);
    many.u16(16, 100);
    EXPECT_TRUE(decodeZoneSnapshot(many.span(), out));
}

struct Mutation {
    const char* what;
    // May chain several writes where one field is only allowed along with another; a row that
    // changed just one of them would be refused for a different reason than the one it names.
    std::function<void(MessageBuilder&)> change;
    bool accepted;
};

// Each row gets its own copy of the valid message, so changes cannot add up from row to row and
// the order of the rows does not matter.
void expectMutations(const std::vector<Mutation>& cases) {
    for (const Mutation& c : cases) {
        MessageBuilder m = snapshotFixture();
        c.change(m);
        ZoneSnapshotContent out;
        EXPECT_EQ(decodeZoneSnapshot(m.span(), out), c.accepted) << c.what;
    }
}

// NaN makes every ordered comparison false. A rule that refuses values below the minimum or above
// the maximum would let it through, so the range has to be stated as what is accepted.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(ZoneSnapshot, HeadMutations) {
    // A pilot count of 2 calls for 174 more bytes, 574 in all, so the unchanged 400-byte message
    // no longer fits its own counts.
    expectMutations({
        {"magic", [](MessageBuilder& m) { m.u8(0, 'X'); }, false},
        {"sequence 0", [](MessageBuilder& m) { m.u32(8, 0); }, false},
        {"instance 0", [](MessageBuilder& m) { m.u32(12, 0); }, false},
        {"pilot count 2", [](MessageBuilder& m) { m.u16(16, 2); }, false},
    });
}

TEST(ZoneSnapshot, PilotMutations) {
    const size_t p = kPilot;
    // Several limits depend on another field of the record: hull 0 is refused while flag bit 0 is
    // set, the resource limit follows the hull class, and shields may not exceed the maximum
    // stored beside them. The name takes 20 bytes from 152 up to the squad at 172, so filling all
    // of them leaves no room for the terminating NUL.
    expectMutations({
        {"pilot state 2", [&](MessageBuilder& m) { m.u8(p, 2); }, true},
        {"pilot state 3", [&](MessageBuilder& m) { m.u8(p, 3); }, false},
        {"engine state 4", [&](MessageBuilder& m) { m.u8(p + 1, 4); }, true},
        {"engine state 5", [&](MessageBuilder& m) { m.u8(p + 1, 5); }, false},
        {"rate 10.01", [&](MessageBuilder& m) { m.f32(p + 2, 10.01f); }, true},
        {"rate 10.02", [&](MessageBuilder& m) { m.f32(p + 2, 10.02f); }, false},
        {"x at the limit", [&](MessageBuilder& m) { m.f32(p + 14, -1e7f); }, true},
        {"x beyond the limit", [&](MessageBuilder& m) { m.f32(p + 14, 1.0001e7f); }, false},
        {"y NaN", [&](MessageBuilder& m) { m.f32(p + 18, kNaN); }, false},
        {"heading infinite", [&](MessageBuilder& m) { m.f32(p + 30, kInf); }, false},
        {"zone 10000", [&](MessageBuilder& m) { m.u32(p + 34, 10000); }, false},
        {"appearance 3", [&](MessageBuilder& m) { m.u8(p + 40, 3); }, false},
        {"alive with hull 0", [&](MessageBuilder& m) { m.f32(p + 136, 0); }, false},
        {"dead with hull 0",
         [&](MessageBuilder& m) {
             // The hull and the flags change together, since a hull of 0 is accepted only once
             // flag bit 0 is cleared.
             m.f32(p + 136, 0);
             m.u8(p + 42, 0);
         },
         true},
        {"flag bits 6 and 7", [&](MessageBuilder& m) { m.u8(p + 42, 0xC1); }, false},
        {"flag bit 6", [&](MessageBuilder& m) { m.u8(p + 42, 0x41); }, true},
        {"layer 9999", [&](MessageBuilder& m) { m.u32(p + 43, 9999); }, false},
        {"value NaN is not tested", [&](MessageBuilder& m) { m.f32(p + 47, kNaN); }, true},
        {"hull class 0", [&](MessageBuilder& m) { m.u8(p + 51, 0); }, false},
        {"hull class 22", [&](MessageBuilder& m) { m.u8(p + 51, 22); }, false},
        {"cargo over capacity", [&](MessageBuilder& m) { m.u16(p + 52, 60000); }, false},
        {"percentage 101", [&](MessageBuilder& m) { m.u8(p + 107, 101); }, false},
        {"resource above 60 000", [&](MessageBuilder& m) { m.u32(p + 108, 60001); }, false},
        {"mining class hold",
         [&](MessageBuilder& m) {
             // The amount goes into the fourth resource, at 108 + 3 * 4 = 120. It is above the
             // common 60 000 and passes only because class 14 has a larger hold.
             m.u8(p + 51, 14);
             m.u32(p + 120, 100000);
         },
         true},
        {"shields above maximum", [&](MessageBuilder& m) { m.f32(p + 132, 101); }, false},
        {"maximum shields 0", [&](MessageBuilder& m) { m.f32(p + 140, 0); }, false},
        {"limit 49", [&](MessageBuilder& m) { m.f32(p + 148, 49); }, false},
        {"lower-case name", [&](MessageBuilder& m) { m.u8(p + 152, 'a'); }, false},
        {"empty name", [&](MessageBuilder& m) { m.u8(p + 152, 0); }, false},
        {"name without NUL", [&](MessageBuilder& m) { m.fill(p + 152, 20, 'A'); }, false},
        {"squad 9999", [&](MessageBuilder& m) { m.u16(p + 172, 9999); }, true},
        {"squad 10000", [&](MessageBuilder& m) { m.u16(p + 172, 10000); }, false},
    });
}

TEST(ZoneSnapshot, ShipMutations) {
    const size_t s = kShip;
    // Flag bits 3, 4, 6 and 7 exclude one another, and all six pairs are tried. Bit 6 goes with
    // type 5 in both directions, bit 7 needs type 6 or 20, and a non-zero class code needs bit 4.
    // In the pairs with bit 3 or 4 the matching type or class code is set as well, so that 0x49
    // with type 5, which is bits 0, 3 and 6, fails for the pair alone.
    expectMutations({
        {"id 0", [&](MessageBuilder& m) { m.u32(s, 0); }, false},
        {"velocity 1200", [&](MessageBuilder& m) { m.f32(s + 12, 1200); }, true},
        {"velocity 1201", [&](MessageBuilder& m) { m.f32(s + 16, -1201); }, false},
        {"maximum shields 0, type 0", [&](MessageBuilder& m) { m.f32(s + 28, 0).f32(s + 24, 0); },
         false},
        {"maximum shields 0, type 21",
         [&](MessageBuilder& m) { m.f32(s + 28, 0).f32(s + 24, 0).u8(s + 46, 21).u8(s + 47, 255); },
         true},
        {"maximum hull 25001", [&](MessageBuilder& m) { m.f32(s + 36, 25001); }, false},
        {"hull above maximum", [&](MessageBuilder& m) { m.f32(s + 32, 100.5f); }, false},
        {"flag bit 6 without type 5", [&](MessageBuilder& m) { m.u8(s + 40, 0x41); }, false},
        {"flag bit 6 with type 5", [&](MessageBuilder& m) { m.u8(s + 40, 0x41).u8(s + 46, 5); },
         true},
        {"type 5 without flag bit 6", [&](MessageBuilder& m) { m.u8(s + 46, 5); }, false},
        {"flag bit 7 with type 20", [&](MessageBuilder& m) { m.u8(s + 40, 0x81).u8(s + 46, 20); },
         true},
        {"bits 3 and 4", [&](MessageBuilder& m) { m.u8(s + 40, 0x19).u8(s + 41, 2); }, false},
        {"bit 3 alone", [&](MessageBuilder& m) { m.u8(s + 40, 0x09); }, true},
        {"bits 3 and 6", [&](MessageBuilder& m) { m.u8(s + 40, 0x49).u8(s + 46, 5); }, false},
        {"bits 3 and 7", [&](MessageBuilder& m) { m.u8(s + 40, 0x89).u8(s + 46, 6); }, false},
        {"bits 4 and 6", [&](MessageBuilder& m) { m.u8(s + 40, 0x51).u8(s + 41, 2).u8(s + 46, 5); },
         false},
        {"bits 4 and 7",
         [&](MessageBuilder& m) { m.u8(s + 40, 0x91).u8(s + 41, 2).u8(s + 46, 20); }, false},
        {"bits 6 and 7", [&](MessageBuilder& m) { m.u8(s + 40, 0xC1).u8(s + 46, 5); }, false},
        {"flag bit 7 with type 6", [&](MessageBuilder& m) { m.u8(s + 40, 0x81).u8(s + 46, 6); },
         true},
        {"flag bit 7 without type 6 or 20", [&](MessageBuilder& m) { m.u8(s + 40, 0x81); }, false},
        {"type 6 without flag bit 7", [&](MessageBuilder& m) { m.u8(s + 46, 6); }, false},
        {"bits 1, 2 and 5 are free", [&](MessageBuilder& m) { m.u8(s + 40, 0x27); }, true},
        {"class code without bit 4", [&](MessageBuilder& m) { m.u8(s + 41, 3); }, false},
        {"class code with bit 4", [&](MessageBuilder& m) { m.u8(s + 41, 3).u8(s + 40, 0x11); },
         true},
        {"class code 8", [&](MessageBuilder& m) { m.u8(s + 41, 8); }, false},
        {"layer 10000", [&](MessageBuilder& m) { m.u32(s + 42, 10000); }, true},
        {"layer 5", [&](MessageBuilder& m) { m.u32(s + 42, 5); }, false},
        {"type 23", [&](MessageBuilder& m) { m.u8(s + 46, 23); }, false},
        {"variant 255 for type 0", [&](MessageBuilder& m) { m.u8(s + 47, 255); }, false},
        {"variant 6", [&](MessageBuilder& m) { m.u8(s + 47, 6); }, false},
        {"extra state 4", [&](MessageBuilder& m) { m.u8(s + 48, 4); }, false},
        {"hull class 21", [&](MessageBuilder& m) { m.u8(s + 49, 21); }, true},
        {"hull class 22", [&](MessageBuilder& m) { m.u8(s + 49, 22); }, false},
    });
}

TEST(ZoneSnapshot, ShotWreckPickupAndFieldMutations) {
    const size_t o = kShot, w = kWreck, c = kPickup, f = kField;
    const std::array<ItemRecord, 7> systems = makeStockShipSystems(1);
    const ItemRecord& goodItem = systems[0];
    // The accepted kind 9 row relies on this item. If it were not valid, that row would fail for a
    // reason unrelated to the pickup rules.
    ASSERT_TRUE(goodItem.isValid(true));
    // Shots and fields must name the same instance as the head. Wreck flags loosen some rules and
    // tighten others: bit 0 permits a count up to 79, and bits 0 and 1 together permit a radius of
    // 600 but require amount 0. For pickups the kind decides how the item bytes, the amount and
    // the life are judged, so these rows set the kind first.
    expectMutations({
        {"shot owner 0", [&](MessageBuilder& m) { m.u32(o + 4, 0); }, false},
        {"shot life 120.5", [&](MessageBuilder& m) { m.f32(o + 24, 120.5f); }, false},
        {"shot of another instance", [&](MessageBuilder& m) { m.u32(o + 28, 4243); }, false},
        {"shot level 5", [&](MessageBuilder& m) { m.u8(o + 33, 5); }, false},
        {"shot kind 1 with level", [&](MessageBuilder& m) { m.u8(o + 39, 1); }, false},
        {"shot kind 1 without level", [&](MessageBuilder& m) { m.u8(o + 39, 1).u8(o + 33, 0); },
         true},
        {"shot kind 3", [&](MessageBuilder& m) { m.u8(o + 39, 3).u8(o + 33, 0); }, false},
        {"shot scale 3.5", [&](MessageBuilder& m) { m.f32(o + 41, 3.5f); }, false},
        {"shot value 10000", [&](MessageBuilder& m) { m.u16(o + 45, 10000); }, false},
        {"wreck x at the limit", [&](MessageBuilder& m) { m.f32(w + 4, -1e7f); }, true},
        {"wreck x beyond the limit", [&](MessageBuilder& m) { m.f32(w + 4, 1.0001e7f); }, false},
        {"wreck y NaN", [&](MessageBuilder& m) { m.f32(w + 8, kNaN); }, false},
        {"wreck y infinite", [&](MessageBuilder& m) { m.f32(w + 8, -kInf); }, false},
        {"wreck radius 9", [&](MessageBuilder& m) { m.f32(w + 12, 9); }, false},
        {"wreck radius 151", [&](MessageBuilder& m) { m.f32(w + 12, 151); }, false},
        {"wreck bits 0 and 1, amount 1", [&](MessageBuilder& m) { m.u8(w + 30, 3).u32(w + 31, 1); },
         false},
        {"wreck bits 0 and 1, amount 0",
         [&](MessageBuilder& m) { m.u8(w + 30, 3).u32(w + 31, 0).f32(w + 12, 600); }, true},
        {"wreck bit 1 alone", [&](MessageBuilder& m) { m.u8(w + 30, 2).u32(w + 31, 0); }, false},
        {"wreck count without bit 0", [&](MessageBuilder& m) { m.u8(w + 29, 1); }, false},
        {"wreck count 79 with bit 0", [&](MessageBuilder& m) { m.u8(w + 29, 79).u8(w + 30, 1); },
         true},
        {"wreck first value NaN", [&](MessageBuilder& m) { m.f32(w + 16, kNaN); }, false},
        {"wreck third value -501", [&](MessageBuilder& m) { m.f32(w + 24, -501); }, false},
        {"wreck amount 20001", [&](MessageBuilder& m) { m.u32(w + 31, 20001); }, false},
        {"pickup kind 1", [&](MessageBuilder& m) { m.u8(c + 12, 1); }, false},
        {"pickup kind 13", [&](MessageBuilder& m) { m.u8(c + 12, 13); }, true},
        {"pickup kind 9, bad item", [&](MessageBuilder& m) { m.u8(c + 12, 9).u8(c + 14, 200); },
         false},
        {"pickup kind 9, good item",
         [&](MessageBuilder& m) {
             // Kind 9 has its item bytes examined, so changing the kind alone is not enough and a
             // complete valid item is written at offset 14 of the record.
             m.u8(c + 12, 9);
             writeItemBytes(m, c + 14, goodItem);
         },
         true},
        {"pickup blueprint", [&](MessageBuilder& m) { m.u8(c + 12, 10).u32(c + 28, 1); }, true},
        {"pickup blueprint of 2", [&](MessageBuilder& m) { m.u8(c + 12, 10).u32(c + 28, 2); },
         false},
        {"pickup blueprint kind 3",
         [&](MessageBuilder& m) { m.u8(c + 12, 10).u32(c + 28, 1).u8(c + 14, 3); }, false},
        {"pickup hull core 7",
         [&](MessageBuilder& m) { m.u8(c + 12, 11).u32(c + 28, 1).u8(c + 14, 7); }, true},
        {"pickup hull core with size",
         [&](MessageBuilder& m) { m.u8(c + 12, 11).u32(c + 28, 1).u8(c + 14, 7).u8(c + 16, 1); },
         false},
        {"pickup amount 0", [&](MessageBuilder& m) { m.u32(c + 28, 0); }, false},
        {"pickup life 180.2", [&](MessageBuilder& m) { m.f32(c + 32, 180.2f); }, false},
        {"supply life 600", [&](MessageBuilder& m) { m.u8(c + 12, 12).f32(c + 32, 600); }, true},
        {"kind-12 flag on kind 0", [&](MessageBuilder& m) { m.u8(c + 40, 1); }, false},
        {"kind-12 flag on kind 12", [&](MessageBuilder& m) { m.u8(c + 12, 12).u8(c + 40, 1); },
         true},
        {"field radius 99", [&](MessageBuilder& m) { m.f32(f + 12, 99); }, false},
        {"field of another instance", [&](MessageBuilder& m) { m.u32(f + 20, 1); }, false},
        {"field strength 34", [&](MessageBuilder& m) { m.u8(f + 24, 34); }, false},
        {"field strength 100", [&](MessageBuilder& m) { m.u8(f + 24, 100); }, true},
        {"field strength 101", [&](MessageBuilder& m) { m.u8(f + 24, 101); }, false},
    });
}

// Rules read from per-value tables (pickup kinds, wreck flags, ship types) or tested many lanes at
// a time (bytes, resource holds): each table row and lane at its edges.
TEST(ZoneSnapshot, TableAndLaneRuleEdges) {
    const size_t p = kPilot, s = kShip, o = kShot, w = kWreck, c = kPickup, f = kField;
    // Not const, because the rows for the resource holds are appended below. The closures here
    // refer to the offsets by reference, which works since the table is run before this function
    // returns.
    std::vector<Mutation> cases = {
        {"ship type 22 without variant",
         [&](MessageBuilder& m) { m.u8(s + 46, 22).u8(s + 47, 255); }, true},
        {"ship type 22 with variant", [&](MessageBuilder& m) { m.u8(s + 46, 22); }, false},
        {"ship type 21 with variant", [&](MessageBuilder& m) { m.u8(s + 46, 21).u8(s + 47, 1); },
         false},
        {"ship type 255 without variant",
         [&](MessageBuilder& m) { m.u8(s + 46, 255).u8(s + 47, 255); }, true},
        {"ship type 254", [&](MessageBuilder& m) { m.u8(s + 46, 254).u8(s + 47, 255); }, false},
        {"ship variant 5", [&](MessageBuilder& m) { m.u8(s + 47, 5); }, true},
        {"ship class code 254", [&](MessageBuilder& m) { m.u8(s + 41, 254); }, false},
        {"ship class code 0 with bit 4",
         [&](MessageBuilder& m) { m.u8(s + 41, 0).u8(s + 40, 0x11); }, true},
        {"ship hull class 0", [&](MessageBuilder& m) { m.u8(s + 49, 0); }, false},
        {"ship hull class 1", [&](MessageBuilder& m) { m.u8(s + 49, 1); }, true},
        {"ship extra state 3", [&](MessageBuilder& m) { m.u8(s + 48, 3); }, true},
        {"ship maximum hull 0", [&](MessageBuilder& m) { m.f32(s + 36, 0).f32(s + 32, 0); }, false},
        {"shot id 0", [&](MessageBuilder& m) { m.u32(o, 0); }, false},
        {"shot first flag 1", [&](MessageBuilder& m) { m.u8(o + 32, 1); }, true},
        {"shot first flag 2", [&](MessageBuilder& m) { m.u8(o + 32, 2); }, false},
        {"shot level 4", [&](MessageBuilder& m) { m.u8(o + 33, 4); }, true},
        {"shot second flag 1", [&](MessageBuilder& m) { m.u8(o + 34, 1); }, true},
        {"shot second flag 2", [&](MessageBuilder& m) { m.u8(o + 34, 2); }, false},
        {"shot kind 2 with second flag",
         [&](MessageBuilder& m) { m.u8(o + 39, 2).u8(o + 33, 0).u8(o + 34, 1); }, false},
        {"shot kind 2", [&](MessageBuilder& m) { m.u8(o + 39, 2).u8(o + 33, 0); }, true},
        {"shot variant 2", [&](MessageBuilder& m) { m.u8(o + 40, 2); }, true},
        {"shot variant 3", [&](MessageBuilder& m) { m.u8(o + 40, 3); }, false},
        {"shot layer 99999", [&](MessageBuilder& m) { m.u32(o + 35, 99999); }, true},
        {"shot layer 100000", [&](MessageBuilder& m) { m.u32(o + 35, 100000); }, false},
        {"shot layer 5", [&](MessageBuilder& m) { m.u32(o + 35, 5); }, false},
        {"shot value 9999", [&](MessageBuilder& m) { m.u16(o + 45, 9999); }, true},
        {"wreck id 0", [&](MessageBuilder& m) { m.u32(w, 0); }, false},
        {"wreck active flag 2", [&](MessageBuilder& m) { m.u8(w + 28, 2); }, false},
        {"wreck count 80 with bit 0", [&](MessageBuilder& m) { m.u8(w + 29, 80).u8(w + 30, 1); },
         false},
        {"wreck flags 4", [&](MessageBuilder& m) { m.u8(w + 30, 4).u32(w + 31, 0); }, false},
        {"wreck flags 255", [&](MessageBuilder& m) { m.u8(w + 30, 255).u32(w + 31, 0); }, false},
        {"wreck amount 20000", [&](MessageBuilder& m) { m.u32(w + 31, 20000); }, true},
        {"wreck bit 0, amount 20000",
         [&](MessageBuilder& m) { m.u8(w + 30, 1).u32(w + 31, 20000); }, true},
        {"pickup id 0", [&](MessageBuilder& m) { m.u32(c, 0); }, false},
        {"pickup flag 1", [&](MessageBuilder& m) { m.u8(c + 13, 1); }, true},
        {"pickup flag 2", [&](MessageBuilder& m) { m.u8(c + 13, 2); }, false},
        {"pickup hull core of 2",
         [&](MessageBuilder& m) { m.u8(c + 12, 11).u32(c + 28, 2).u8(c + 14, 7); }, false},
        {"pickup amount 0xFFFFFFFF", [&](MessageBuilder& m) { m.u32(c + 28, 0xFFFFFFFF); }, true},
        {"kind-12 flag 2 on kind 12", [&](MessageBuilder& m) { m.u8(c + 12, 12).u8(c + 40, 2); },
         false},
        {"supply life 600.1", [&](MessageBuilder& m) { m.u8(c + 12, 12).f32(c + 32, 600.1f); },
         false},
        {"field id 0", [&](MessageBuilder& m) { m.u32(f, 0); }, false},
        {"field strength 35", [&](MessageBuilder& m) { m.u8(f + 24, 35); }, true},
    };
    // Each resource of the hold at its class's limit and one above it, for a class with the
    // common limit and a mining class.
    for (size_t i = 0; i < 4; ++i) {
        // The four resources are 32-bit values at 108, 112, 116 and 120 of the pilot record. The
        // closures copy this offset, because they run after the loop, when the variable no longer
        // exists.
        const size_t at = p + 108 + 4 * i;
        cases.push_back({"resource at 60 000", [=](MessageBuilder& m) { m.u32(at, 60000); }, true});
        cases.push_back(
            {"resource at 60 001", [=](MessageBuilder& m) { m.u32(at, 60001); }, false});
        // Read as a signed number this is -2147483648, which lies below any limit. The row fails
        // if the amounts are compared as signed values.
        cases.push_back(
            {"resource 0x80000000", [=](MessageBuilder& m) { m.u32(at, 0x80000000u); }, false});
        // Taken from the rules and not written out, so the edge moves with the hold limit of class
        // 14, whereas the common limit is spelled out as 60 000.
        const uint32_t mining = resourceHoldLimit(14);
        // The class and the amount are set in one change, since the same amount under the
        // fixture's own class would be judged by the common limit.
        cases.push_back({"mining hold at its limit",
                         [=](MessageBuilder& m) { m.u8(p + 51, 14).u32(at, mining); }, true});
        cases.push_back({"mining hold above its limit",
                         [=](MessageBuilder& m) { m.u8(p + 51, 14).u32(at, mining + 1); }, false});
    }
    expectMutations(cases);

    // Every kind byte: only the listed kinds pass. Blueprints and hull cores come one at a time
    // with blank item bytes, which these kinds' item rules accept.
    const std::array<uint8_t, 10> kinds = {0, 4, 5, 6, 8, 9, 10, 11, 12, 13};
    // The loop variable is wider than the byte it stands for: an 8-bit counter would wrap from 255
    // to 0 and never reach 256.
    for (unsigned kind = 0; kind < 256; ++kind) {
        MessageBuilder m = snapshotFixture();
        m.u8(c + 12, static_cast<uint8_t>(kind)).u32(c + 28, 1);
        // Kind 9 is the one kind here that needs a complete item; with other bytes it could be
        // refused although the kind itself is listed.
        if (kind == 9) writeItemBytes(m, c + 14, makeStockShipSystems(1)[0]);
        // A hull core is accepted with 7 as its first item byte, so the kind is tested with a
        // value known to pass.
        if (kind == 11) m.u8(c + 14, 7);
        const bool listed = std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
        ZoneSnapshotContent out;
        EXPECT_EQ(decodeZoneSnapshot(m.span(), out), listed) << "pickup kind " << kind;
        // Asks the separate predicate about the same byte, so it and the decoder cannot drift
        // apart on which kinds exist.
        EXPECT_EQ(isPickupKind(static_cast<uint8_t>(kind)), listed) << "pickup kind " << kind;
    }
}

// The record validators are called directly with slices of a valid message. One byte too few and
// one too many are both refused, so callers must cut out exactly 50 bytes for a ship and 174 for a
// pilot.
TEST(ZoneSnapshot, RecordValidatorsNeedTheirExactSize) {
    MessageBuilder m = snapshotFixture();
    const auto bytes = m.span();
    EXPECT_TRUE(isValidReplicatedShip(bytes.subspan(kShip, 50)));
    EXPECT_FALSE(isValidReplicatedShip(bytes.subspan(kShip, 49)));
    EXPECT_FALSE(isValidZonePilot(bytes.subspan(kPilot, 175)));
}

}  // namespace
}  // namespace halcyra

namespace halcyra {
namespace {

// Every float rule at its edges: the lowest and highest accepted value pass, the next float
// beyond either, NaN and the infinities do not. Ranges are tested many lanes at a time, so a
// bound in the wrong lane or a lane left out shows here.
struct FloatEdge {
    const char* what;
    size_t at;  // offset in the fixture message
    // Both bounds are themselves accepted. For a rule that demands a value above zero, the lowest
    // is the smallest positive float, and the next float below it is 0, which must be refused.
    float lowest;
    float highest;
    // Brings other fields into line so that only the tested float can cause a refusal, such as
    // lowering the shields before their maximum. Left empty where the fixture already suits the
    // whole range.
    std::function<void(MessageBuilder&)> prepare;
};

// Checks at least eight values for each row, each in a fresh message: the two bounds, the next
// float outside each bound, both signs of NaN and both infinities.
void expectFloatEdges(const std::vector<FloatEdge>& cases) {
    constexpr float kBig = std::numeric_limits<float>::infinity();
    for (const FloatEdge& c : cases) {
        auto decodesWith = [&](float v) {
            MessageBuilder m = snapshotFixture();
            // Runs before the tested value is written, so a preparation that touched the same
            // offset could not overwrite it.
            if (c.prepare) c.prepare(m);
            m.f32(c.at, v);
            ZoneSnapshotContent out;
            return decodeZoneSnapshot(m.span(), out);
        };
        EXPECT_TRUE(decodesWith(c.lowest)) << c.what << ": lowest";
        EXPECT_TRUE(decodesWith(c.highest)) << c.what << ": highest";
        // Negative zero compares equal to 0 and so belongs to a range that starts there. A test
        // that looked only at the sign bit would refuse it.
        if (c.lowest == 0) {
            EXPECT_TRUE(decodesWith(-0.0f)) << c.what << ": negative zero";
        }
        // Steps by a single float, the tightest test of a bound. From the lowest value 0 it gives
        // the smallest negative float; from the world limit of 1e7, where floats are 1 apart, the
        // step above gives 10000001.
        EXPECT_FALSE(decodesWith(std::nextafter(c.lowest, -kBig))) << c.what << ": below";
        EXPECT_FALSE(decodesWith(std::nextafter(c.highest, kBig))) << c.what << ": above";
        for (float bad : {kNaN, -kNaN, kInf, -kInf})
            EXPECT_FALSE(decodesWith(bad)) << c.what << ": " << bad;
    }
}

constexpr float kWorldLimit = 1e7f;
// As a bound this means that any finite value will do, since the next float beyond it is infinity.
constexpr float kLargest = std::numeric_limits<float>::max();
constexpr float kTiniest = std::numeric_limits<float>::denorm_min();

TEST(ZoneSnapshot, PilotFloatEdges) {
    const size_t p = kPilot;
    // Clears the flags byte, and with it the bit that marks the pilot alive, so that hull values
    // down to 0 can be tested.
    auto dead = [&](MessageBuilder& m) { m.u8(p + 42, 0); };
    // The upper bound of 100 for shields and hull is the fixture's own maximum, not a fixed limit
    // of the format. When a maximum is tested down to the smallest float, the current value must
    // be 0 first, or it would exceed that maximum.
    expectFloatEdges({
        {"first rate", p + 2, 0, 10.01f, {}},
        {"second rate", p + 6, 0, 5.01f, {}},
        {"x", p + 14, -kWorldLimit, kWorldLimit, {}},
        {"y", p + 18, -kWorldLimit, kWorldLimit, {}},
        {"velocity x", p + 22, -100000, 100000, {}},
        {"velocity y", p + 26, -100000, 100000, {}},
        {"heading", p + 30, -kLargest, kLargest, {}},
        {"shields up to maximum shields", p + 132, 0, 100, {}},
        {"hull of a dead pilot up to maximum hull", p + 136, 0, 100, dead},
        {"maximum shields", p + 140, kTiniest, kWorldLimit,
         [&](MessageBuilder& m) { m.f32(p + 132, 0); }},
        {"maximum hull", p + 144, kTiniest, kWorldLimit,
         [&](MessageBuilder& m) {
             // Two steps are needed here: the hull has to be 0 to stay below a tiny maximum, and a
             // hull of 0 is allowed only for a dead pilot.
             dead(m);
             m.f32(p + 136, 0);
         }},
        {"limit value", p + 148, 50, 100000, {}},
    });
}

TEST(ZoneSnapshot, ShipShotWreckPickupAndFieldFloatEdges) {
    const size_t s = kShip, o = kShot, w = kWreck, c = kPickup, f = kField;
    // Builds the preparation for a given set of wreck flags. The inner closure copies the flags,
    // as the parameter is gone when it runs, and the amount is set to 0 because bits 0 and 1
    // together allow no other.
    auto wreckFlags = [&](uint8_t flags) {
        return [=](MessageBuilder& m) { m.u8(w + 30, flags).u32(w + 31, 0); };
    };
    // A lower bound of 10 for the maximum shields comes from the fixture's current shields; type
    // 21 may go down to 0, with its shields set to 0 too. For wrecks, bit 0 raises the upper bound
    // of the third value from 1000 to 13000, but the radius goes from 150 to 650 only with both
    // bits.
    expectFloatEdges({
        {"ship x", s + 4, -kWorldLimit, kWorldLimit, {}},
        {"ship y", s + 8, -kWorldLimit, kWorldLimit, {}},
        {"ship velocity x", s + 12, -1200, 1200, {}},
        {"ship velocity y", s + 16, -1200, 1200, {}},
        {"ship heading", s + 20, -kLargest, kLargest, {}},
        {"ship shields up to maximum shields", s + 24, 0, 100, {}},
        {"ship maximum shields not below shields", s + 28, 10, 25000, {}},
        {"ship maximum shields of type 21", s + 28, 0, 25000,
         [&](MessageBuilder& m) { m.f32(s + 24, 0).u8(s + 46, 21).u8(s + 47, 255); }},
        {"ship hull up to maximum hull", s + 32, 0, 100, {}},
        {"ship maximum hull", s + 36, kTiniest, 25000,
         [&](MessageBuilder& m) { m.f32(s + 32, 0); }},
        {"shot x", o + 8, -kWorldLimit, kWorldLimit, {}},
        {"shot y", o + 12, -kWorldLimit, kWorldLimit, {}},
        {"shot velocity x", o + 16, -16000, 16000, {}},
        {"shot velocity y", o + 20, -16000, 16000, {}},
        {"shot life", o + 24, 0, 120, {}},
        {"shot scale", o + 41, 0, 3, {}},
        {"wreck x", w + 4, -kWorldLimit, kWorldLimit, {}},
        {"wreck y", w + 8, -kWorldLimit, kWorldLimit, {}},
        {"wreck radius, no flags", w + 12, 10, 150, {}},
        {"wreck radius, bit 0", w + 12, 10, 150, wreckFlags(1)},
        {"wreck radius, bits 0 and 1", w + 12, 10, 650, wreckFlags(3)},
        {"wreck first value", w + 16, -kLargest, kLargest, {}},
        {"wreck second value", w + 20, -kLargest, kLargest, {}},
        {"wreck third value, no flags", w + 24, -500, 1000, {}},
        {"wreck third value, bit 0", w + 24, -500, 13000, wreckFlags(1)},
        {"wreck third value, bits 0 and 1", w + 24, -500, 13000, wreckFlags(3)},
        {"pickup x", c + 4, -kWorldLimit, kWorldLimit, {}},
        {"pickup y", c + 8, -kWorldLimit, kWorldLimit, {}},
        {"pickup life", c + 32, -1, 180.1f, {}},
        {"supply life", c + 32, -1, 600, [&](MessageBuilder& m) { m.u8(c + 12, 12); }},
        {"pickup percentage", c + 36, 0, 100, {}},
        {"field x", f + 4, -kWorldLimit, kWorldLimit, {}},
        {"field y", f + 8, -kWorldLimit, kWorldLimit, {}},
        {"field radius", f + 12, 100, 1000, {}},
        {"field life", f + 16, 0, 120, {}},
    });
}

TEST(ZoneSnapshot, EveryPercentageAndAppearanceByteIsTested) {
    ZoneSnapshotContent out;
    // The 54 percentages fill offsets 54 to 107 of the pilot record, right up to the resources at
    // 108. Raising one at a time shows that each is examined, including those at either end.
    for (size_t i = 0; i < 54; ++i) {
        MessageBuilder m = snapshotFixture();
        m.u8(kPilot + 54 + i, 100);
        EXPECT_TRUE(decodeZoneSnapshot(m.span(), out)) << "percentage " << i << " at 100";
        m.u8(kPilot + 54 + i, 101);
        EXPECT_FALSE(decodeZoneSnapshot(m.span(), out)) << "percentage " << i << " at 101";
    }
    // The four appearance bytes are at offsets 38 to 41, just before the flags, and each may be 0
    // to 2.
    for (size_t i = 0; i < 4; ++i) {
        MessageBuilder m = snapshotFixture();
        m.u8(kPilot + 38 + i, 2);
        EXPECT_TRUE(decodeZoneSnapshot(m.span(), out)) << "appearance digit " << i << " at 2";
        m.u8(kPilot + 38 + i, 3);
        EXPECT_FALSE(decodeZoneSnapshot(m.span(), out)) << "appearance digit " << i << " at 3";
    }
}

// Every list at its limit, each record told apart by its id: the held lists are the received
// records bit for bit, each list taken from its own place in the message.
TEST(ZoneSnapshot, MaximalSnapshotKeepsEveryRecordBitForBit) {
    struct List {
        size_t count, size;
        // A plain function pointer is enough because the writers below capture nothing; position
        // and id arrive as arguments.
        void (*write)(MessageBuilder&, size_t, uint32_t);
    };
    // The rows must stay in message order, since the row number also selects the count in the head
    // and the list's place in the message.
    const List lists[] = {
        {100, 174,
         [](MessageBuilder& m, size_t at, uint32_t id) {
             writeZonePilot(m, at);
             // A pilot record starts with its state, so the id is written at offset 10, not at 0
             // as in the other kinds.
             m.u32(at + 10, id);
         }},
        {177, 50,
         [](MessageBuilder& m, size_t at, uint32_t id) { writeReplicatedShip(m, at, id); }},
        {512, 47,
         [](MessageBuilder& m, size_t at, uint32_t id) {
             writeZoneShot(m, at);
             m.u32(at, id);
         }},
        {320, 35,
         [](MessageBuilder& m, size_t at, uint32_t id) {
             writeZoneWreck(m, at);
             m.u32(at, id);
         }},
        {1024, 41,
         [](MessageBuilder& m, size_t at, uint32_t id) {
             writeZonePickup(m, at);
             m.u32(at, id);
         }},
        {16, 25,
         [](MessageBuilder& m, size_t at, uint32_t id) {
             writeEffectField(m, at);
             m.u32(at, id);
         }},
    };
    // With all six lists at their limit the message comes to 28 + 103898 = 103926 bytes. The
    // builder needs the size up front, so it is added up before anything is written.
    size_t length = 28;
    for (const List& l : lists)
        length += l.count * l.size;
    MessageBuilder m(MessageType::ZoneSnapshot, length);
    m.u32(8, 900).u32(12, kFixtureInstance);
    std::vector<size_t> starts;
    size_t at = 28;
    // Runs on from list to list and is not restarted, so the 2149 records have ids 1 to 2149. A
    // record kept in the wrong list or at the wrong index then differs from the one expected
    // there.
    uint32_t id = 1;
    for (size_t k = 0; k < 6; ++k) {
        m.u16(16 + 2 * k, static_cast<uint16_t>(lists[k].count));
        // Notes where the list begins before its records move the position on; the comparison
        // later uses it to find the received bytes.
        starts.push_back(at);
        for (size_t i = 0; i < lists[k].count; ++i, at += lists[k].size)
            lists[k].write(m, at, id++);
    }
    ZoneSnapshotContent out;
    ASSERT_TRUE(decodeZoneSnapshot(m.span(), out));
    EXPECT_EQ(out.head.sequence, 900u);
    EXPECT_EQ(out.head.pickupCount, 1024u);
    auto sameBytes = [&](const auto& held, size_t k) {
        // Checked first because a list that is too short would otherwise pass on the records it
        // has, and one that is too long would be compared with bytes beyond its own part of the
        // message.
        if (held.size() != lists[k].count) return false;
        for (size_t i = 0; i < held.size(); ++i) {
            const auto received = m.span().subspan(starts[k] + i * lists[k].size, lists[k].size);
            if (!std::equal(held[i].begin(), held[i].end(), received.begin())) return false;
        }
        return true;
    };
    EXPECT_TRUE(sameBytes(out.pilots, 0));
    EXPECT_TRUE(sameBytes(out.ships, 1));
    EXPECT_TRUE(sameBytes(out.shots, 2));
    EXPECT_TRUE(sameBytes(out.wrecks, 3));
    EXPECT_TRUE(sameBytes(out.pickups, 4));
    EXPECT_TRUE(sameBytes(out.effectFields, 5));

    // The last record of the last list is looked at too.
    m.u8(length - 1, 101);  // its strength
    EXPECT_FALSE(decodeZoneSnapshot(m.span(), out));
}

}  // namespace
}  // namespace halcyra
