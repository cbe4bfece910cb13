/*
 * Checks the rules for single zone messages and for the roster and contact lists. Each test writes
 * a valid message at fixed byte offsets, counted from the start of the message, and hands
 * expectMutations a table of small changes with the verdict expected for each. Fixed-size messages
 * go straight to an isValid function; the lists go through a decoder wrapped in a lambda that
 * returns its verdict. rosterFixture and contactsFixture build lists of a chosen length, and the
 * last test reuses them to compare the held entries with the received bytes.
 */
#include "net/messages/zone_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "tests/support/mutation_table.h"
#include "tests/support/zone_fixtures.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

TEST(ZoneMessages, EntityEvent) {
    MessageBuilder m(MessageType::EntityEvent, 37);
    // Fields are packed with no padding: the byte at 12 puts the next 32-bit field at 13, and the
    // last float ends at 33 + 4 = 37, the message size. The value starts at 9999, the highest
    // accepted.
    m.u32(8, 1).u8(12, 3).u32(13, 77).u32(17, kFixtureInstance).u32(21, 500).u32(25, 9999);
    m.f32(29, 10).f32(33, 20);
    // A row expected to pass can follow one expected to fail, so a change must apply to the base
    // message and not build on earlier rows.
    expectMutations(m,
                    {
                        {"sequence 0", [](MessageBuilder& b) { b.u32(8, 0); }, false},
                        {"kind 15", [](MessageBuilder& b) { b.u8(12, 15); }, true},
                        {"kind 16", [](MessageBuilder& b) { b.u8(12, 16); }, false},
                        {"entity 0", [](MessageBuilder& b) { b.u32(13, 0); }, false},
                        {"instance 0", [](MessageBuilder& b) { b.u32(17, 0); }, false},
                        {"tick 0", [](MessageBuilder& b) { b.u32(21, 0); }, false},
                        {"value 10000", [](MessageBuilder& b) { b.u32(25, 10000); }, false},
                        {"x NaN", [](MessageBuilder& b) { b.f32(29, kNaN); }, false},
                        {"y beyond", [](MessageBuilder& b) { b.f32(33, -2e7f); }, false},
                        {"wrong type", [](MessageBuilder& b) { b.u16(6, 9); }, false},
                    },
                    isValidEntityEvent);
}

TEST(ZoneMessages, ShotFired) {
    MessageBuilder m(MessageType::ShotFired, 63);
    m.u32(8, 4).u32(12, 600);
    // The shot record starts at 16 and takes the remaining 47 bytes, so the rows below write
    // record offsets as 16 + n: the instance at 28 and the kind at 39.
    writeZoneShot(m, 16);
    expectMutations(
        m,
        {
            {"sequence 0", [](MessageBuilder& b) { b.u32(8, 0); }, false},
            {"tick 0", [](MessageBuilder& b) { b.u32(12, 0); }, false},
            {"shot id 0", [](MessageBuilder& b) { b.u32(16, 0); }, false},
            {"shot instance 0", [](MessageBuilder& b) { b.u32(16 + 28, 0); }, false},
            {"shot kind 2 with level", [](MessageBuilder& b) { b.u8(16 + 39, 2); }, false},
        },
        isValidShotFired);
}

TEST(ZoneMessages, ZoneEvent) {
    MessageBuilder m(MessageType::ZoneEvent, 47);
    m.u32(8, 1).u32(12, kFixturePilotId).u32(16, kFixtureInstance).u32(20, 70).u32(24, 3);
    m.f32(36, 400).f32(40, 120).u8(44, 0).u8(45, 21).u8(46, 35);
    // The radius limit depends on the kind. Kind 0 stops at the base message's 400, kind 46 takes
    // 600 but not 600.5, kind 1 takes 1000, and kind 50 refuses 801. Rows that change the kind
    // therefore set the radius too. Kind 4 is refused even with radius 0. Duration 120, slot 21
    // and strength 35 in the base message already sit on their limits, so the smallest step past
    // them must fail.
    expectMutations(
        m,
        {
            {"kind 46, radius 600", [](MessageBuilder& b) { b.u8(44, 46).f32(36, 600); }, true},
            {"kind 46, radius 600.5", [](MessageBuilder& b) { b.u8(44, 46).f32(36, 600.5f); },
             false},
            {"kind 1, radius 1000", [](MessageBuilder& b) { b.u8(44, 1).f32(36, 1000); }, true},
            {"kind 50, radius 801", [](MessageBuilder& b) { b.u8(44, 50).f32(36, 801); }, false},
            {"kind 0, radius 400.5", [](MessageBuilder& b) { b.f32(36, 400.5f); }, false},
            {"kind 4", [](MessageBuilder& b) { b.u8(44, 4).f32(36, 0); }, false},
            {"negative radius", [](MessageBuilder& b) { b.f32(36, -1); }, false},
            {"duration 120.5", [](MessageBuilder& b) { b.f32(40, 120.5f); }, false},
            {"slot 22", [](MessageBuilder& b) { b.u8(45, 22); }, false},
            {"strength 34", [](MessageBuilder& b) { b.u8(46, 34); }, false},
            {"strength 101", [](MessageBuilder& b) { b.u8(46, 101); }, false},
            {"subject 0", [](MessageBuilder& b) { b.u32(12, 0); }, false},
            {"zone 10000", [](MessageBuilder& b) { b.u32(24, 10000); }, false},
        },
        isValidZoneEvent);
}

TEST(ZoneMessages, EntityUpdate) {
    MessageBuilder m(MessageType::EntityUpdate, 70);
    m.u32(8, 2).u32(12, 800).u32(16, kFixtureInstance);
    writeReplicatedShip(m, 20);
    // Offsets are 20, where the ship record starts, plus the place in the record. Bit 0 of the
    // flag byte must be set, which is why the row for bit 7 writes 0x81 and not 0x80.
    expectMutations(m,
                    {
                        {"flag bit 0 clear", [](MessageBuilder& b) { b.u8(20 + 40, 0); }, false},
                        {"instance 0", [](MessageBuilder& b) { b.u32(16, 0); }, false},
                        {"tick 0", [](MessageBuilder& b) { b.u32(12, 0); }, false},
                        {"ship id 0", [](MessageBuilder& b) { b.u32(20, 0); }, false},
                        {"type 6 with bit 7",
                         [](MessageBuilder& b) { b.u8(20 + 46, 6).u8(20 + 40, 0x81); }, true},
                    },
                    isValidEntityUpdate);
}

TEST(ZoneMessages, ZoneFeature) {
    MessageBuilder m(MessageType::ZoneFeature, 29);
    m.u32(8, 1).u32(12, kFixtureInstance).u32(16, 3).u8(20, 1).f32(21, 5).f32(25, 6);
    expectMutations(m,
                    {
                        {"feature 0", [](MessageBuilder& b) { b.u32(16, 0); }, false},
                        {"active 2", [](MessageBuilder& b) { b.u8(20, 2); }, false},
                        {"x infinite", [](MessageBuilder& b) { b.f32(21, kInfinity); }, false},
                        {"sequence 0", [](MessageBuilder& b) { b.u32(8, 0); }, false},
                    },
                    isValidZoneFeature);
}

// Builds a 14-byte head and 35 bytes per entry: id at 0, zone at 4, flag at 8, layer at 9, name
// from 13 and squad at 33. Ids rise from 100, so each entry differs from its neighbours. Flag and
// squad are not written here.
MessageBuilder rosterFixture(uint16_t count) {
    MessageBuilder m(MessageType::PilotRoster, 14 + 35 * static_cast<size_t>(count));
    m.u32(8, 3).u16(12, count);
    for (size_t i = 0; i < count; ++i) {
        const size_t e = 14 + 35 * i;
        m.u32(e, static_cast<uint32_t>(100 + i)).u32(e + 4, 2).u32(e + 9, 11840);
        m.text(e + 13, "PILOT " + std::to_string(i + 1));
    }
    return m;
}

TEST(ZoneMessages, PilotRoster) {
    PilotRosterContent out;
    ASSERT_TRUE(decodePilotRoster(rosterFixture(100).span(), out));
    EXPECT_EQ(out.entries.size(), 100u);
    // Gives expectMutations a plain verdict, with a new output per call so that no result carries
    // over.
    auto decodes = [](std::span<const uint8_t> b) {
        PilotRosterContent o;
        return decodePilotRoster(b, o);
    };
    const size_t e = 14 + 35;  // the second entry
    // The changes hit the second entry, at 14 + 35 = 49, so a decoder that tested just the first
    // would fail. The count rows leave the size at 14 + 2 * 35 = 84 bytes, while counts of 1 and 3
    // call for 49 and 119; the size must match exactly.
    expectMutations(rosterFixture(2),
                    {
                        {"pilot 0", [&](MessageBuilder& b) { b.u32(e, 0); }, false},
                        {"zone 10000", [&](MessageBuilder& b) { b.u32(e + 4, 10000); }, false},
                        {"flag 2", [&](MessageBuilder& b) { b.u8(e + 8, 2); }, false},
                        {"layer 0", [&](MessageBuilder& b) { b.u32(e + 9, 0); }, false},
                        {"empty name", [&](MessageBuilder& b) { b.u8(e + 13, 0); }, false},
                        {"squad 10000", [&](MessageBuilder& b) { b.u16(e + 33, 10000); }, false},
                        {"count 1", [](MessageBuilder& b) { b.u16(12, 1); }, false},
                        {"count 3", [](MessageBuilder& b) { b.u16(12, 3); }, false},
                    },
                    decodes);
}

MessageBuilder contactsFixture(uint16_t count) {
    MessageBuilder m(MessageType::SensorContacts, 18 + 20 * static_cast<size_t>(count));
    m.u32(8, 5).u32(12, kFixtureInstance).u16(16, count);
    for (size_t i = 0; i < count; ++i) {
        const size_t e = 18 + 20 * i;
        // The kind at 12 is not set, which leaves a pilot contact, and a pilot needs a layer other
        // than 0. Without this value the fixture would be refused.
        m.u32(e, static_cast<uint32_t>(1 + i)).u32(e + 14, 11840);
    }
    return m;
}

TEST(ZoneMessages, SensorContacts) {
    SensorContactsContent out;
    const MessageBuilder full = contactsFixture(277);
    // 18 + 277 * 20 = 5558 bytes is the longest list accepted. The list of 278 below has a size
    // that agrees with its count, so it is refused for the count alone.
    EXPECT_EQ(full.bytes.size(), 5558u);
    ASSERT_TRUE(decodeSensorContacts(full.span(), out));
    EXPECT_EQ(out.contacts.size(), 277u);
    EXPECT_FALSE(decodeSensorContacts(contactsFixture(278).span(), out));
    auto decodes = [](std::span<const uint8_t> b) {
        SensorContactsContent o;
        return decodeSensorContacts(b, o);
    };
    const size_t e = 18;
    // Kind 0 is a pilot and 1 a ship, and the rules differ. Pilots need a layer, and their flags
    // and squad are range checked. Ships may have layer 0, any squad, and any flag but bit 2: 0xFB
    // is each bit except that one, and 4 is that bit alone. Ship rows set the kind first for this
    // reason.
    expectMutations(
        contactsFixture(1),
        {
            {"sequence 0", [](MessageBuilder& b) { b.u32(8, 0); }, false},
            {"instance 0", [](MessageBuilder& b) { b.u32(12, 0); }, false},
            {"id 0", [&](MessageBuilder& b) { b.u32(e, 0); }, false},
            {"kind 2", [&](MessageBuilder& b) { b.u8(e + 12, 2); }, false},
            {"pilot with layer 0", [&](MessageBuilder& b) { b.u32(e + 14, 0); }, false},
            {"ship with layer 0", [&](MessageBuilder& b) { b.u8(e + 12, 1).u32(e + 14, 0); }, true},
            {"pilot flags 2", [&](MessageBuilder& b) { b.u8(e + 13, 2); }, false},
            {"ship flags 0xFB", [&](MessageBuilder& b) { b.u8(e + 12, 1).u8(e + 13, 0xFB); }, true},
            {"ship flag bit 2", [&](MessageBuilder& b) { b.u8(e + 12, 1).u8(e + 13, 4); }, false},
            {"pilot squad 10000", [&](MessageBuilder& b) { b.u16(e + 18, 10000); }, false},
            {"ship squad untested", [&](MessageBuilder& b) { b.u8(e + 12, 1).u16(e + 18, 65535); },
             true},
        },
        decodes);
}

// The place and the layer rules of both contact kinds at their edges.
TEST(ZoneMessages, SensorContactPlaceAndLayerEdges) {
    auto decodes = [](std::span<const uint8_t> b) {
        SensorContactsContent o;
        return decodeSensorContacts(b, o);
    };
    const size_t e = 18;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The limit of 1e7 is itself allowed on either side of zero, and a float holds it exactly. NaN
    // needs care because it compares false with any number: a test that refuses when the size
    // exceeds the limit would let it through. A ship accepts layer 0 but not 5, the reverse of a
    // pilot.
    expectMutations(
        contactsFixture(1),
        {
            {"x at the limit", [&](MessageBuilder& b) { b.f32(e + 4, -1e7f); }, true},
            {"x beyond the limit", [&](MessageBuilder& b) { b.f32(e + 4, 1.0001e7f); }, false},
            {"y at the limit", [&](MessageBuilder& b) { b.f32(e + 8, 1e7f); }, true},
            {"y NaN", [&](MessageBuilder& b) { b.f32(e + 8, nan); }, false},
            {"y infinite",
             [&](MessageBuilder& b) { b.f32(e + 8, -std::numeric_limits<float>::infinity()); },
             false},
            {"pilot layer 99999", [&](MessageBuilder& b) { b.u32(e + 14, 99999); }, true},
            {"pilot layer 100000", [&](MessageBuilder& b) { b.u32(e + 14, 100000); }, false},
            {"pilot flags 1", [&](MessageBuilder& b) { b.u8(e + 13, 1); }, true},
            {"ship with layer 5", [&](MessageBuilder& b) { b.u8(e + 12, 1).u32(e + 14, 5); },
             false},
            {"kind 255", [&](MessageBuilder& b) { b.u8(e + 12, 255); }, false},
        },
        decodes);
}

}  // namespace
}  // namespace halcyra

namespace halcyra {
namespace {

using namespace halcyra::testing;

// The held entries are the received entries bit for bit, each from its place in the message,
// and the last entry of a full list is tested too.
TEST(ZoneMessages, RosterAndContactsKeepEveryEntryBitForBit) {
    MessageBuilder roster = rosterFixture(100);
    PilotRosterContent rosterOut;
    ASSERT_TRUE(decodePilotRoster(roster.span(), rosterOut));
    ASSERT_EQ(rosterOut.entries.size(), 100u);
    for (size_t i = 0; i < 100; ++i) {
        // Cuts the slice from the message by index, so an entry read from the wrong place would
        // differ at least in its id.
        const auto received = roster.span().subspan(14 + 35 * i, 35);
        EXPECT_TRUE(
            std::equal(rosterOut.entries[i].begin(), rosterOut.entries[i].end(), received.begin()))
            << "roster entry " << i;
    }
    // The squad fills the final two bytes of the 35-byte entry, hence size - 2. Reaching it proves
    // the checks run to the end of a full list.
    roster.u16(roster.bytes.size() - 2, 10000);  // the last entry's squad
    EXPECT_FALSE(decodePilotRoster(roster.span(), rosterOut));

    MessageBuilder contacts = contactsFixture(277);
    SensorContactsContent contactsOut;
    ASSERT_TRUE(decodeSensorContacts(contacts.span(), contactsOut));
    ASSERT_EQ(contactsOut.contacts.size(), 277u);
    for (size_t i = 0; i < 277; ++i) {
        const auto received = contacts.span().subspan(18 + 20 * i, 20);
        EXPECT_TRUE(std::equal(contactsOut.contacts[i].begin(), contactsOut.contacts[i].end(),
                               received.begin()))
            << "contact " << i;
    }
    contacts.u16(contacts.bytes.size() - 2, 10000);  // the last pilot contact's squad
    EXPECT_FALSE(decodeSensorContacts(contacts.span(), contactsOut));
}

}  // namespace
}  // namespace halcyra
