/*
 * Feeds completed state transfers of kinds 6, 7, 8, 10, 12 and 13 to a client and checks what it
 * keeps, through its accessors and its internal state. Payloads start with a 4-byte record count,
 * followed by fixed-size records; the write helpers fill in a valid record, and a test then spoils
 * one detail. The fixture's apply() adds the kind, transfer id, scope and sequence. Client state
 * carries over between apply() calls within a test, so their order matters: many checks show that
 * a refused transfer left the earlier data in place.
 */
#include "net/receive/record_transfers.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "net/messages/active_pilots.h"
#include "net/network_client_impl.h"
#include "net/receive/zone_transfers.h"
#include "rules/item_rolls.h"
#include "rules/ship_record.h"
#include "tests/support/network_client_access.h"
#include "tests/support/transfer_payloads.h"
#include "tests/support/zone_layout_messages.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

constexpr uint32_t kInstance = kFixtureLayoutInstance;
// Kept apart from the pilot ids 3, 7 and 8 and from the contact ids, which start at 100.
constexpr uint32_t kOwnPilot = 99;

// A payload of `count` records of `size` bytes, each written by `write` at its offset.
std::vector<uint8_t> recordList(size_t count, size_t size,
                                const std::function<void(MessageBuilder&, size_t, size_t)>& write) {
    // The leading 4 bytes hold the count, so three 20-byte records make 64 bytes and the last one
    // starts at 44.
    MessageBuilder m = payloadBuilder(4 + count * size);
    m.u32(0, static_cast<uint32_t>(count));
    // With a count of 0 the writer is never called, so an empty std::function may be passed.
    for (size_t i = 0; i < count; ++i)
        write(m, 4 + i * size, i);
    return m.bytes;
}

void writeContact(MessageBuilder& m, size_t at, size_t i) {
    m.u32(at, static_cast<uint32_t>(100 + i)).f32(at + 4, 10).f32(at + 8, 20);
    m.u8(at + 12, 1);
}

// Fills a 40-byte record. The name field spans bytes 18 to 37, so a name needs at most 19
// characters to leave room for its zero byte. 11840 lies inside the accepted range that the roster
// test probes with 9999 and 100000.
void writeNameRecord(MessageBuilder& m, size_t at, uint32_t pilotId, const char* name) {
    m.u32(at, pilotId).u32(at + 14, 11840).text(at + 18, name);
}

// Fills in a 64-byte lock that is accepted with kind 0 as it stands, so a case that changes one
// byte fails for that byte alone.
void writeLock(MessageBuilder& m, size_t at, uint32_t target, uint8_t kind) {
    m.u32(at, target).f32(at + 12, 500).u8(at + 26, kind);
    m.u8(at + 35, 255).u8(at + 36, 100).u8(at + 37, 0);
}

// The sequence written here is the record's own, separate from the one in the transfer header.
void writeHealth(MessageBuilder& m, size_t at, uint32_t sequence) {
    m.u32(at, sequence).f32(at + 4, 60).f32(at + 16, -1).f32(at + 28, 100);
}

struct RecordTransfers : ::testing::Test {
    NetworkClient client;
    // Refers into client, so it must stay declared after it: members are initialised in
    // declaration order.
    NetworkClientAccess::State& s = NetworkClientAccess::state(client);

    void SetUp() override {
        s.ownPilotId = kOwnPilot;
        s.zoneLayout = fixtureLayout();
        s.zoneLayoutPresent = 1;
        s.zoneActive = 1;
        s.zoneInstanceId = kInstance;
        // Lies below the default sequence of 1100 in apply(), so default transfers count as newer
        // than the baseline.
        s.baselineTick = 1000;
    }
    void apply(uint8_t kind, std::span<const uint8_t> payload, uint32_t sequence = 1100,
               uint32_t transferId = 50, uint32_t scope = kInstance) {
        s.applyStateTransfer(
            completedTransfer({kind, transferId, scope, sequence, kFixtureLayoutId}, payload));
    }
};

TEST_F(RecordTransfers, SensorContactListNeedsANewerSequenceThanListAndBaseline) {
    apply(6, recordList(3, 20, writeContact));
    EXPECT_EQ(client.sensorContacts().size(), 3u);
    EXPECT_EQ(s.contactsSequence, 1100u);
    // One contact instead of three, so a wrongly accepted list would show in the size.
    apply(6, recordList(1, 20, writeContact), 1100);
    EXPECT_EQ(client.sensorContacts().size(), 3u) << "same sequence";
    // Sequence 1200 is new, which leaves the foreign scope as the only reason to refuse.
    apply(6, recordList(1, 20, writeContact), 1200, 51, kInstance + 1);
    EXPECT_EQ(client.sensorContacts().size(), 3u) << "another instance";
    auto bad = recordList(2, 20, writeContact);
    // Skips the count and the first record to reach the kind byte of the second. The first record
    // stays valid, so a list taken in part would show as one contact.
    bad[4 + 20 + 12] = 2;  // a contact kind that does not exist
    apply(6, bad, 1200);
    EXPECT_EQ(client.sensorContacts().size(), 3u);
    s.zoneActive = 0;
    apply(6, recordList(1, 20, writeContact), 1300);
    EXPECT_EQ(client.sensorContacts().size(), 1u) << "the zone need not be active";
}

TEST_F(RecordTransfers, EscortMissionTakesOneWholeStatus) {
    const auto write = [](MessageBuilder& m, size_t at, size_t) {
        // The record is a complete status message, header included, so offsets in the stored
        // record match those written here.
        MessageBuilder status(MessageType::EscortMissionStatus, 88);
        status.u32(8, 1).u32(12, kInstance).u8(16, 1).u8(18, 8).u8(19, 8).f32(20, 780.5f);
        status.f32(24, 25100).f32(28, -14100).f32(40, 10000).f32(44, 10000).f32(48, 5);
        status.f32(52, 10).f32(56, 120.5f).f32(60, 1).f32(68, 15.5f).u8(76, 255).u8(79, 2);
        status.f32(83, 10).u8(87, 177);
        m.raw(at, status.bytes);
    };
    apply(7, recordList(2, 88, write));
    EXPECT_EQ(client.escortMission(), nullptr) << "two records";
    // Reuses sequence 1100: the refused pair must not block a good transfer that follows with the
    // same sequence.
    apply(7, recordList(1, 88, write));
    ASSERT_NE(client.escortMission(), nullptr);
    EXPECT_EQ(s.escortMissionSequence, 1100u);
    EXPECT_EQ(recordF32(*client.escortMission(), 24), 25100);
}

TEST_F(RecordTransfers, PilotNameListRenamesHeldPilots) {
    ZonePilot pilot{};
    ByteWriter(std::span<uint8_t>(pilot).subspan(kZonePilotIdOffset, 4)).u32(7);
    s.zonePilots.push_back(pilot);
    const auto names = recordList(
        1, 40, [](MessageBuilder& m, size_t at, size_t) { writeNameRecord(m, at, 7, "ORION"); });
    apply(8, names, 1100, 50, kInstance);
    EXPECT_TRUE(client.pilotNameRecords().empty()) << "a zone scope is ignored";
    apply(8, names, 1100, 50, kPilotNameListScope);
    ASSERT_EQ(client.pilotNameRecords().size(), 1u);
    // The name list also writes through to the zone pilot with the same id, whose name starts at
    // byte 152.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.zonePilots[0].data() + 152)), "ORION");
    auto unterminated = names;
    // Overwrites all 20 name bytes, leaving no terminator inside the field.
    std::fill(unterminated.begin() + 4 + 18, unterminated.begin() + 4 + 38, 'A');
    apply(8, unterminated, 1100, 51, kPilotNameListScope);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(client.pilotNameRecords()[0].data() + 18)),
              "ORION");
}

// The roster is taken whole or not at all: one entry breaking a rule keeps the roster held
// before, whichever entry it is; entries at the rules' limits are taken.
TEST_F(RecordTransfers, ActivePilotRosterIsRejectedWholeForOneBadEntry) {
    // The change touches only the second entry, so code that stored entries while still checking
    // them would already have replaced the held roster with ORION.
    const auto roster = [](const std::function<void(MessageBuilder&, size_t)>& change) {
        return recordList(2, 40, [&](MessageBuilder& m, size_t at, size_t i) {
            writeNameRecord(m, at, static_cast<uint32_t>(7 + i), i == 0 ? "ORION" : "VEGA");
            if (i == 1 && change) change(m, at);
        });
    };
    apply(
        8,
        recordList(1, 40,
                   [](MessageBuilder& m, size_t at, size_t) { writeNameRecord(m, at, 3, "HELD"); }),
        1100, 50, kPilotNameListScope);
    // The accepted case must stay last, because it replaces the HELD entry that the refused cases
    // look for.
    const struct {
        const char* what;
        std::function<void(MessageBuilder&, size_t)> change;
        bool accepted;
    } cases[] = {
        {"pilot id 0", [](MessageBuilder& m, size_t at) { m.u32(at, 0); }, false},
        {"mode 4", [](MessageBuilder& m, size_t at) { m.u8(at + 12, 4); }, false},
        {"frequency code 9999", [](MessageBuilder& m, size_t at) { m.u32(at + 14, 9999); }, false},
        {"frequency code 100000", [](MessageBuilder& m, size_t at) { m.u32(at + 14, 100000); },
         false},
        {"squad 10000", [](MessageBuilder& m, size_t at) { m.u16(at + 38, 10000); }, false},
        {"name without its zero byte",
         [](MessageBuilder& m, size_t at) { m.text(at + 18, "ABCDEFGHIJKLMNOPQRST"); }, false},
        {"every limit held",
         [](MessageBuilder& m, size_t at) {
             // Bytes 4 to 7 are read back as a signed number: 0xFFFFFFF0 becomes layer index -16.
             m.u8(at + 12, 3).u32(at + 14, 99999).u16(at + 38, 9999).u32(at + 4, 0xFFFFFFF0u);
         },
         true},
    };
    uint32_t transferId = 51;
    for (const auto& c : cases) {
        apply(8, roster(c.change), 1100, transferId++, kPilotNameListScope);
        const std::span<const PilotNameRecord> held = client.activePilots();
        if (c.accepted) {
            ASSERT_EQ(held.size(), 2u) << c.what;
            const ActivePilotEntry e = activePilotEntry(held[1]);
            EXPECT_EQ(e.name, "VEGA");
            EXPECT_EQ(e.mode, 3);
            EXPECT_EQ(e.carrierCode, 99999u);
            EXPECT_EQ(e.squad, 9999);
            EXPECT_EQ(e.layerIndex, -16);
        } else {
            // A held size of 1 tells the old roster from the two-entry one just refused.
            ASSERT_EQ(held.size(), 1u) << c.what;
            EXPECT_EQ(activePilotEntry(held[0]).name, "HELD") << c.what;
        }
    }
}

TEST_F(RecordTransfers, TargetLocks) {
    // Each target is a pair of id and kind. The change gets the whole payload, so its offsets
    // include the 4 count bytes.
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, uint8_t>> targets;
        std::function<void(MessageBuilder&)> change;
        bool accepted;
    };
    // A lock is identified by id and kind together: {7, 0} and {7, 1} may coexist, while {7, 1}
    // twice is refused.
    const Case cases[] = {
        {"one lock", {{7, 0}}, {}, true},
        {"one target under two kinds", {{7, 0}, {7, 1}}, {}, true},
        {"one target twice under one kind", {{7, 1}, {7, 1}}, {}, false},
        {"percentage 101", {{7, 0}}, [](MessageBuilder& m) { m.u8(4 + 36, 101); }, false},
        {"percentage 255", {{7, 0}}, [](MessageBuilder& m) { m.u8(4 + 37, 255); }, true},
        {"range with target kind 1", {{7, 1}}, [](MessageBuilder& m) { m.f32(4 + 20, 5); }, false},
        {"byte 61 set", {{7, 0}}, [](MessageBuilder& m) { m.u8(4 + 61, 1); }, false},
        {"slot 22", {{7, 0}}, [](MessageBuilder& m) { m.u8(4 + 27, 22); }, false},
    };
    uint32_t transferId = 100;
    for (const Case& c : cases) {
        MessageBuilder m = payloadBuilder(4 + 64 * c.targets.size());
        m.u32(0, static_cast<uint32_t>(c.targets.size()));
        for (size_t i = 0; i < c.targets.size(); ++i)
            writeLock(m, 4 + 64 * i, c.targets[i].first, c.targets[i].second);
        if (c.change) c.change(m);
        ++transferId;
        apply(10, m.bytes, 1100, transferId);
        // Every case has its own transfer id, so the held id equals the current one only if this
        // list was taken.
        EXPECT_EQ(client.lockedTargets().transferId == transferId, c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(client.lockedTargets().entries.size(), c.targets.size()) << c.what;
        }
    }
    const uint32_t held = client.lockedTargets().transferId;
    // The last accepted case is the fifth, with id 105, so this sends 104. The sequence is 1100
    // throughout, which leaves the transfer id to decide the order.
    apply(10, recordList(0, 64, {}), 1100, held - 1);
    EXPECT_EQ(client.lockedTargets().transferId, held) << "an older transfer id";
}

TEST_F(RecordTransfers, ItemDeliveryQueuesAnActiveShipUpdate) {
    const ItemRecord item = makeStockShipSystems(1)[0];
    const auto items = [&](size_t n) {
        return recordList(n, 15, [&](MessageBuilder& m, size_t at, size_t) {
            m.raw(at, encodeItemRecord(item));
        });
    };
    apply(12, items(51));
    EXPECT_TRUE(client.takeActiveShipUpdates().empty()) << "51 items";
    apply(12, items(2));
    // Taking the updates also empties the queue, which is why the later checks expect one update
    // or none.
    auto updates = client.takeActiveShipUpdates();
    ASSERT_EQ(updates.size(), 1u);
    ShipRecord ship;
    // The ship record starts after 24 bytes that carry the sequence, instance and own pilot id
    // checked below.
    ASSERT_TRUE(decodeShipRecord(std::span<const uint8_t>(updates[0]).subspan(24), ship));
    EXPECT_EQ(ship.cargoCount, 2);
    EXPECT_EQ(ship.cargo[1].kind, item.kind);
    EXPECT_EQ(recordU32(updates[0], 8), 1100u);
    EXPECT_EQ(recordU32(updates[0], 12), kInstance);
    EXPECT_EQ(recordU32(updates[0], 20), kOwnPilot);
    EXPECT_EQ(updates[0][1408], 1);
    EXPECT_EQ(updates[0][1409], 1);

    // Unlike the contact list, an equal sequence is accepted here, and an empty delivery clears
    // the cargo.
    apply(12, items(0));  // the same sequence is applied again
    updates = client.takeActiveShipUpdates();
    ASSERT_EQ(updates.size(), 1u);
    ASSERT_TRUE(decodeShipRecord(std::span<const uint8_t>(updates[0]).subspan(24), ship));
    EXPECT_EQ(ship.cargoCount, 0);
    // 1099 is above the baseline of 1000 but below the 1100 already applied.
    apply(12, items(1), 1099);
    EXPECT_TRUE(client.takeActiveShipUpdates().empty()) << "an older sequence";
    s.zoneActive = 0;
    // The sequence is newer, so only the inactive zone can stop this delivery.
    apply(12, items(1), 1200);
    EXPECT_TRUE(client.takeActiveShipUpdates().empty()) << "zone not active";
}

TEST_F(RecordTransfers, RealmHealthNeedsANewerSequence) {
    const auto health = [](uint32_t sequence) {
        return recordList(
            1, 79, [=](MessageBuilder& m, size_t at, size_t) { writeHealth(m, at, sequence); });
    };
    apply(13, health(5));
    EXPECT_EQ(recordU32(s.realmHealth, 0), 5u) << "the first record after a reset";
    EXPECT_NE(s.lastStateTransferTime, 0u);
    // The header sequence is 1100 in every call, so the record's own sequence decides: 5 again and
    // then 4 both leave 5 held.
    apply(13, health(5));
    apply(13, health(4));
    EXPECT_EQ(recordU32(s.realmHealth, 0), 5u);
    auto bad = health(6);
    // Wraps the finished bytes in a builder so that f32() can patch a single field.
    MessageBuilder m = payloadBuilder(0);
    m.bytes = bad;
    m.f32(4 + 43, std::numeric_limits<float>::infinity());
    apply(13, m.bytes);
    EXPECT_EQ(recordU32(s.realmHealth, 0), 5u);
    // Sequence 6 is still accepted, so the record refused for its infinite value did not use it
    // up.
    apply(13, health(6));
    EXPECT_EQ(recordU32(s.realmHealth, 0), 6u);
}

}  // namespace
}  // namespace halcyra
