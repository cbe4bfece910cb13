// The receive dispatcher on a client without a connection: what each message type's gates
// accept and refuse (own pilot, zone instance, sequences across the wrap, queue caps, lengths),
// what an accepted message changes, and the receive loop's batches with a scripted transport.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "net/network_client.h"
#include "net/network_client_impl.h"
#include "net/receive/replicated_lists.h"
#include "rules/item_rolls.h"
#include "tests/rules/test_ships.h"
#include "tests/support/game_server_fake.h"
#include "tests/support/loopback_client.h"
#include "tests/support/message_builder.h"
#include "tests/support/network_client_access.h"
#include "tests/support/zone_fixtures.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;
using T = MessageType;
using State = NetworkClientAccess::State;

// A client in a zone, logged in as the fixtures' pilot.
struct Dispatch {
    // `net` is a reference into `client`, so `client` has to be declared, and thereby constructed,
    // first.
    NetworkClient client;
    State& net = NetworkClientAccess::state(client);
    // The message builders below carry these same two ids. Without them set here, valid messages
    // would fail the own-pilot and zone gates.
    Dispatch() {
        net.ownPilotId = kFixturePilotId;
        net.zoneInstanceId = kFixtureInstance;
    }
    // Hands the bytes straight to the dispatcher, past the transport and the receive loop.
    void feed(const MessageBuilder& m) { net.receiveMessage(m.span()); }
};

// Held messages keep their 8-byte header, so the sequence is the four bytes from offset 8. The
// image must have at least 12 bytes; one that has not been filled yet reads as 0 in these tests.
uint32_t seqOf(std::span<const uint8_t> image) {
    ByteReader in(image.subspan(8));
    return in.u32();
}

// Size in the upper 32 bits, newest sequence in the lower: two entries ending in sequence 5 give
// 0x200000005. The sequence half matters once a queue is at its cap, where a new entry pushes out
// an old one and the size stays the same. An empty queue gives 0, which no filled queue can.
template <typename Queue>
uint64_t queueToken(const Queue& q) {
    return q.empty() ? 0 : (static_cast<uint64_t>(q.size()) << 32) | seqOf(q.back());
}

// Valid messages of the fixtures' pilot and instance, with the given sequence.
MessageBuilder presence(uint32_t s) {
    // In these builders the length and the offsets count from the start of the message, header
    // included, so the sequence is at 8 and the payload proper follows at 12.
    MessageBuilder m(T::ServerPresence, 16);
    m.u32(8, s).u16(12, 40).u16(14, 0);
    return m;
}
MessageBuilder jurisdiction(uint32_t s) {
    MessageBuilder m(T::JurisdictionStatus, 41);
    m.u32(8, s).u32(12, kFixtureInstance).u32(16, 11840).f32(20, 30).f32(32, 2600).f32(36, 1);
    return m;
}
MessageBuilder chat(uint32_t s) {
    MessageBuilder m(T::ChatMessage, 235);
    m.u32(8, s).u32(12, kFixturePilotId).u32(16, 3).u32(20, 11840).u8(24, 0);
    m.text(29, "ACE").text(69, "HELLO THERE").u16(233, 9999);
    return m;
}
// The sequence at 8 and the tick at 21 do different jobs: the sequence passes the type's gate, the
// tick raises the newest server tick. Kind and id are parameters because some tests need a removal
// (kind 3) or an event about the own pilot (kind 0).
MessageBuilder entityEvent(uint32_t s, uint8_t kind = 2, uint32_t id = 77, uint32_t tick = 500) {
    MessageBuilder m(T::EntityEvent, 37);
    m.u32(8, s).u8(12, kind).u32(13, id).u32(17, kFixtureInstance).u32(21, tick).u32(25, 1);
    return m;
}
// The value at 16 is the resulting balance, which the client takes over as it is, not an amount to
// add.
MessageBuilder burstAward(uint32_t s, uint64_t balance = 900) {
    MessageBuilder m(T::BurstAward, 28);
    m.u32(8, s).u32(12, kFixturePilotId).u64(16, balance).u32(24, 500);
    return m;
}
MessageBuilder ownShipHit(uint32_t s) {
    MessageBuilder m(T::OwnShipHit, 28);
    m.u32(8, s).u32(12, kFixturePilotId).u32(16, kFixtureInstance).u32(20, 9).f32(24, 2.5f);
    return m;
}
MessageBuilder resourceAward(uint32_t s) {
    MessageBuilder m(T::ResourceAward, 44);
    m.u32(8, s).u32(12, kFixturePilotId).u32(16, kFixtureInstance).u32(20, 9);
    m.u8(25, 0).u32(26, 250000);
    return m;
}
MessageBuilder zoneEvent(uint32_t s) {
    MessageBuilder m(T::ZoneEvent, 47);
    m.u32(8, s).u32(12, kFixturePilotId).u32(16, kFixtureInstance).u32(20, 70).u32(24, 3);
    m.f32(36, 400).f32(40, 120).u8(44, 0).u8(45, 21).u8(46, 35);
    return m;
}
// The balance is at 12, directly behind the sequence; the number at 20 stays fixed and is not what
// the balance test reads.
MessageBuilder saleResult(uint32_t s, uint64_t balance = 5000) {
    MessageBuilder m(T::SaleResult, 28);
    m.u32(8, s).u64(12, balance).u64(20, 5000);
    return m;
}
// The 777 at offset 32 is the balance that the balance test expects after this message.
MessageBuilder forgeJobStatus(uint32_t s) {
    MessageBuilder m(T::ForgeJobStatus, 298);
    m.u32(8, s).u32(16, kFixtureInstance).u32(20, 3).u64(24, 44).u64(32, 777).u8(41, 1);
    m.u64(42, 1).u64(50, 999999).u32(66, 7).u32(70, 2400).u32(74, 2400).u8(78, 5).u8(79, 3);
    m.u8(80, 2).u8(81, 1);
    return m;
}
// The length is fixed, so the fixture has to fill the layout to its exact size. The 4321 at offset
// 47 is the balance the client takes over.
MessageBuilder marketUpdate(uint32_t s) {
    MessageBuilder m(T::MarketUpdate, 6571);
    m.u32(8, s).u32(16, kFixtureInstance).u8(20, 6).u8(22, 1).u64(31, 720).u64(39, 720);
    m.u64(47, 4321);
    // 721 rows of four 16-bit values start at 71 and take 5768 bytes, which ends them at 5839,
    // exactly where the next field is written.
    for (size_t row = 0; row < 721; ++row) {
        const size_t r = 71 + 8 * row;
        m.u16(r, 100).u16(r + 2, 200).u16(r + 4, 400).u16(r + 6, 300);
    }
    m.u64(5839, 5).u64(5847, 1000000000).raw(5855, encodeItemRecord(weaponItem(16)));
    m.text(5870, "SELLER");
    return m;
}
// The token for this type watches `cargoNotices`, so acceptance shows as a new entry in that
// queue.
MessageBuilder moduleState(uint32_t s) {
    MessageBuilder m(T::ModuleStateUpdate, 256);
    m.u32(8, s).u32(12, kFixtureInstance).u32(16, 2).f32(104, 20).text(192, "OVERHEATED");
    return m;
}
MessageBuilder escortMission(uint32_t s) {
    MessageBuilder m(T::EscortMissionStatus, 88);
    m.u32(8, s).u32(12, kFixtureInstance).u8(16, 1).u8(18, 8).u8(19, 8).f32(20, 780.5f);
    m.f32(24, 25100).f32(28, -14100).f32(40, 10000).f32(44, 10000).f32(48, 5).f32(52, 10);
    m.f32(56, 120.5f).f32(60, 1).f32(64, 0).f32(68, 15.5f).u8(76, 255).u8(79, 2);
    m.f32(83, 10).u8(87, 177);
    return m;
}
// Two members of 26 bytes follow 17 bytes of head, 69 in total, and the count at 16 must agree
// with that length. The members start at 17 and 43, each with its id first and its name five bytes
// in.
MessageBuilder escortLobby(uint32_t s) {
    MessageBuilder m(T::EscortLobbyStatus, 17 + 26 * 2);
    m.u32(8, s).u16(12, 2).u8(14, 1).u8(15, 8).u8(16, 2);
    m.u32(17, 10).u8(21, 1).text(22, "LEADER").u8(42, 2);
    m.u32(43, 11).u8(47, 0).text(48, "WINGMAN");
    return m;
}
MessageBuilder weaponSlots(uint32_t s) {
    MessageBuilder m(T::WeaponSlotStatus, 236);
    m.u32(8, s).u32(12, kFixtureInstance).u32(16, 77).u8(20, 3).f32(21, 1);
    return m;
}
// The copy byte at 26 chooses which of two held images the message replaces: 0 the container
// contents, 1 the preview.
MessageBuilder container(uint32_t s, uint8_t copy = 0) {
    MessageBuilder m(T::ContainerContents, 599);
    m.u32(8, s).u32(12, kFixtureInstance).u32(16, 5).u8(24, 1).u8(25, 1).u8(26, copy);
    writeZonePickup(m, 27);
    m.text(519, "Transferred to ship");
    return m;
}
MessageBuilder navigation(uint32_t s) {
    MessageBuilder m(T::NavigationState, 109);
    m.u32(8, s).u32(12, kFixtureInstance).u8(16, 4).f32(17, 10.1f).text(29, "JUMPING");
    return m;
}
MessageBuilder inspect(uint32_t s) {
    MessageBuilder m(T::SensorInspectResult, 51);
    m.u32(8, s).u32(12, kFixtureInstance).u32(16, 9).u8(20, 3).u8(21, 1).u8(22, 7);
    m.f32(23, 10).f32(27, 10).f32(31, 1e9f).f32(35, 1e9f).f32(39, 0).f32(43, 5).f32(47, 5);
    return m;
}
// The calibration byte at 131 and the token at 140 are parameters because together they decide
// whether the state also becomes the applied one.
MessageBuilder ownShipState(uint32_t s, uint8_t calibration = 1, uint32_t token = 9) {
    MessageBuilder m(T::OwnShipState, 144);
    m.u32(8, s).u32(12, kFixtureInstance).f32(16, 2).f32(20, 10).u8(24, 4);
    m.u8(27, 2).u8(28, 3).u8(29, 6).u8(34, 3);
    m.f32(43, -99.9f).f32(47, 1).f32(51, 1e7f).f32(55, 5000).f32(59, 0).u8(63, 0xFF);
    m.u32(64, 77).u8(68, 3).f32(69, 30);
    m.f32(113, 5).u8(117, 5).u8(118, 5).f32(119, 1).f32(123, 1).f32(127, 15);
    m.u8(131, calibration).f32(132, 20).u32(136, 6).u32(140, token);
    return m;
}
// The tick at 20 becomes the own pilot's floor tick and can raise the newest server tick.
MessageBuilder relocation(uint32_t s, uint32_t tick = 50) {
    MessageBuilder m(T::OwnShipRelocation, 61);
    m.u32(8, s).u32(12, kFixturePilotId).u32(16, kFixtureInstance).u32(20, tick).u32(24, 9999);
    m.f32(28, 1).f32(32, 2).f32(36, 3).u8(40, 5).text(41, "ACE");
    return m;
}
MessageBuilder zoneFeature(uint32_t s) {
    MessageBuilder m(T::ZoneFeature, 29);
    m.u32(8, s).u32(12, kFixtureInstance).u32(16, 3).u8(20, 1).f32(21, 5).f32(25, 6);
    return m;
}
// The ship record starts at 20 and is 50 bytes long, which makes 70. Its own offsets have to be
// shifted by 20 when a test changes a field in the message.
MessageBuilder entityUpdate(uint32_t s, uint32_t tick = 800, uint32_t id = 77) {
    MessageBuilder m(T::EntityUpdate, 70);
    m.u32(8, s).u32(12, tick).u32(16, kFixtureInstance);
    writeReplicatedShip(m, 20, id);
    return m;
}
// The 47-byte shot record starts at 16 with the shot's id. The fixture's id is 5; a test that
// needs another shot overwrites offset 16.
MessageBuilder shotFired(uint32_t s, uint32_t tick = 600) {
    MessageBuilder m(T::ShotFired, 63);
    m.u32(8, s).u32(12, tick);
    writeZoneShot(m, 16);
    return m;
}
// Entries are 20 bytes from offset 18, with ids counting up from 77 so that the first one matches
// the default ship of entityUpdate. Bit 0 of an entry's byte 13 marks the contact as present.
MessageBuilder contacts(uint32_t s, uint16_t count = 1) {
    MessageBuilder m(T::SensorContacts, 18 + 20 * count);
    m.u32(8, s).u32(12, kFixtureInstance).u16(16, count);
    for (size_t i = 0; i < count; ++i) {
        const size_t c = 18 + 20 * i;
        m.u32(c, 77 + static_cast<uint32_t>(i)).u8(c + 12, 1).u8(c + 13, 1);
    }
    return m;
}
// One 35-byte entry behind a 14-byte head, with the count of 1 at offset 12.
MessageBuilder roster(uint32_t s) {
    MessageBuilder m(T::PilotRoster, 14 + 35);
    m.u32(8, s).u16(12, 1).u32(14, 55).u32(18, 3).u32(23, 11840).text(27, "WINGMAN");
    return m;
}
// A snapshot of the given ships (each a ReplicatedShip fixture with its id) and one own-pilot
// record followed by one other pilot.
MessageBuilder snapshot(uint32_t s, std::vector<uint32_t> ships = {},
                        std::vector<uint32_t> shots = {}) {
    // The three counts at 16, 18 and 20 must match this length. Two ships and no shots give 28 +
    // 348 + 100 = 476 bytes.
    const size_t length = 28 + 174 * 2 + 50 * ships.size() + 47 * shots.size();
    MessageBuilder m(T::ZoneSnapshot, length);
    m.u32(8, s).u32(12, kFixtureInstance).u16(16, 2);
    m.u16(18, static_cast<uint16_t>(ships.size())).u16(20, static_cast<uint16_t>(shots.size()));
    writeZonePilot(m, 28);
    // The own-pilot record is also the source of the client's balance (31337), layer value (12345)
    // and squad number (7).
    m.u64(28 + 124, 31337).u32(28 + 43, 12345).u16(28 + 172, 7);
    writeZonePilot(m, 28 + 174);
    // Another id at offset 10 of the second record makes it a different pilot, which the client
    // keeps in its list.
    m.u32(28 + 174 + 10, 99);
    // The lists lie back to back without offsets of their own, so ships must be written before
    // shots and `at` must advance by exactly one record size.
    size_t at = 28 + 174 * 2;
    for (uint32_t id : ships) {
        writeReplicatedShip(m, at, id);
        at += 50;
    }
    for (uint32_t id : shots) {
        writeZoneShot(m, at);
        // The fixture writes the same shot each time; its id, the first field of the record, is
        // what tells the shots apart.
        m.u32(at, id);
        at += 47;
    }
    return m;
}

// One gated message type: a valid message of a sequence, and a token of the state it changes
// (a queue's size and newest sequence, or a held image's sequence), so a feed is accepted
// exactly when the token changes.
struct GatedType {
    const char* name;
    std::function<MessageBuilder(uint32_t)> make;
    std::function<uint64_t(State&)> token;
};

// Builders with further default parameters are wrapped in lambdas, because a function pointer
// stored in std::function loses its defaults. Where the client does not hold the message image,
// the token is the gate's sequence member itself.
std::vector<GatedType> gatedTypes() {
    return {
        {"ServerPresence", presence, [](State& n) { return uint64_t{seqOf(n.serverPresence)}; }},
        {"JurisdictionStatus", jurisdiction,
         [](State& n) { return uint64_t{seqOf(n.jurisdictionStatus)}; }},
        {"ChatMessage", chat, [](State& n) { return queueToken(n.chatMessages); }},
        {"EntityEvent", [](uint32_t s) { return entityEvent(s); },
         [](State& n) { return queueToken(n.entityEvents); }},
        {"BurstAward", [](uint32_t s) { return burstAward(s); },
         [](State& n) { return queueToken(n.burstAwards); }},
        {"OwnShipHit", ownShipHit, [](State& n) { return uint64_t{n.ownShipHitSequence}; }},
        {"ResourceAward", resourceAward, [](State& n) { return queueToken(n.resourceAwards); }},
        {"ZoneEvent", zoneEvent, [](State& n) { return queueToken(n.zoneEvents); }},
        {"SaleResult", [](uint32_t s) { return saleResult(s); },
         [](State& n) { return queueToken(n.saleResults); }},
        {"ForgeJobStatus", forgeJobStatus, [](State& n) { return queueToken(n.forgeJobStatus); }},
        {"MarketUpdate", marketUpdate, [](State& n) { return queueToken(n.marketUpdates); }},
        {"ModuleStateUpdate", moduleState, [](State& n) { return queueToken(n.cargoNotices); }},
        {"EscortMissionStatus", escortMission,
         [](State& n) { return uint64_t{seqOf(n.escortMission)}; }},
        {"EscortLobbyStatus", escortLobby, [](State& n) { return uint64_t{seqOf(n.escortLobby)}; }},
        {"WeaponSlotStatus", weaponSlots,
         [](State& n) { return uint64_t{seqOf(n.weaponSlotStatus)}; }},
        {"ContainerContents", [](uint32_t s) { return container(s); },
         [](State& n) { return uint64_t{seqOf(n.containerContents)}; }},
        {"NavigationState", navigation,
         [](State& n) { return uint64_t{seqOf(n.navigationState)}; }},
        {"SensorInspectResult", inspect,
         [](State& n) { return uint64_t{seqOf(n.sensorInspectResult)}; }},
        {"OwnShipState", [](uint32_t s) { return ownShipState(s); },
         [](State& n) { return uint64_t{seqOf(n.latestOwnShipState)}; }},
        {"OwnShipRelocation", [](uint32_t s) { return relocation(s); },
         [](State& n) { return queueToken(n.ownShipRelocations); }},
        {"ZoneFeature", zoneFeature, [](State& n) { return uint64_t{n.zoneFeatureSequence}; }},
        {"PilotRoster", roster, [](State& n) { return uint64_t{n.rosterSequence}; }},
        {"PilotBookmarks",
         [](uint32_t s) {
             // Byte 12 marks the request as granted and byte 13 gives the number of bookmarks;
             // with 0 of them the rest of the fixed-length message can stay unset.
             MessageBuilder m(T::PilotBookmarks, 1518);
             m.u32(8, s).u8(12, 1).u8(13, 0);
             return m;
         },
         [](State& n) { return uint64_t{seqOf(n.pilotBookmarks)}; }},
    };
}

// Sequences fed in order and whether each is newer than the last accepted one: equal is not,
// half the range ahead is behind, and the rule carries over the wrap from 0xFFFFFFFF to 1.
struct SequenceStep {
    uint32_t sequence;
    bool accepted;
};
// Newer means 1 to 0x7FFFFFFF ahead in unsigned 32-bit arithmetic. After 1, 0x80000001 is
// 0x80000000 ahead and refused, while 0x7FFFFFFF is 0x7FFFFFFE ahead and taken. After 0xFFFFFFFF,
// 1 is two ahead and taken; then 0xFFFFFFFE is 0xFFFFFFFD ahead, which counts as behind.
const std::vector<SequenceStep> kSequenceSteps = {
    {1, true},
    {1, false},
    {0x80000001u, false},
    {0x7FFFFFFFu, true},
    {0xFFFFFFFFu, false},
    {0x80000000u, true},
    {0xFFFFFFFFu, true},
    {1, true},
    {0xFFFFFFFEu, false},
    {2, true},
};

TEST(ReceiveDispatcher, EveryGatedTypeTakesOnlyNewerSequencesAcrossTheWrap) {
    for (const GatedType& type : gatedTypes()) {
        // The client is new for each type but shared by its steps, since a step is judged against
        // the last accepted one. Six steps are accepted, more than the cap of 4 on some queues, so
        // the later ones show only in the sequence half of the token.
        Dispatch d;
        for (const SequenceStep& step : kSequenceSteps) {
            const uint64_t before = type.token(d.net);
            d.feed(type.make(step.sequence));
            EXPECT_EQ(type.token(d.net) != before, step.accepted)
                << type.name << " sequence " << step.sequence;
        }
    }
}

TEST(ReceiveDispatcher, EveryGatedTypeDropsBadLengthsAndForeignZones) {
    for (const GatedType& type : gatedTypes()) {
        const MessageBuilder valid = type.make(5);
        // Three wrong lengths made from one valid message, so that the length is the sole reason
        // to refuse it: one byte less, one more, and the bare 8-byte header.
        const std::vector<std::pair<const char*, MessageBuilder>> bad = [&] {
            MessageBuilder shorter = valid, longer = valid, header = valid;
            shorter.bytes.pop_back();
            longer.bytes.push_back(0);
            header.bytes.resize(8);
            return std::vector<std::pair<const char*, MessageBuilder>>{
                {"one byte short", shorter}, {"one byte long", longer}, {"header only", header}};
        }();
        for (const auto& [what, message] : bad) {
            // A new client for each case; a message accepted by mistake would otherwise move the
            // gate and hide the next failure.
            Dispatch d;
            const uint64_t before = type.token(d.net);
            // A copy of exactly the message's length, so a read past it is seen by the sanitizer.
            const std::vector<uint8_t> exact(message.bytes);
            d.net.receiveMessage(exact);
            EXPECT_EQ(type.token(d.net), before) << type.name << ": " << what;
        }
        Dispatch elsewhere;
        // The client moves rather than the message, because the instance field sits at different
        // offsets in different types.
        elsewhere.net.zoneInstanceId = kFixtureInstance + 1;
        const uint64_t before = type.token(elsewhere.net);
        elsewhere.feed(valid);
        // The type number is stored low byte first at offsets 6 and 7 of the header.
        const auto typeNumber = static_cast<MessageType>(valid.bytes[6] | (valid.bytes[7] << 8));
        // The expectation comes from the binding table, not from a list kept here. It is checked
        // both ways: a type bound to a zone must leave the token alone, and one without a binding
        // must still be accepted.
        const bool zoneBound = zoneInstanceField(typeNumber).binding != ZoneBinding::None;
        EXPECT_EQ(type.token(elsewhere.net) == before, zoneBound)
            << type.name << " in another zone";
    }
}

TEST(ReceiveDispatcher, OwnPilotMessagesOfAnotherPilotAreDropped) {
    // These messages are valid except for the pilot id at offset 12, one above the client's own.
    const std::vector<std::pair<const char*, MessageBuilder>> cases = {
        {"OwnShipHit", ownShipHit(1).u32(12, kFixturePilotId + 1)},
        {"ResourceAward", resourceAward(1).u32(12, kFixturePilotId + 1)},
        {"BurstAward", burstAward(1).u32(12, kFixturePilotId + 1)},
        {"OwnShipRelocation", relocation(1).u32(12, kFixturePilotId + 1)},
    };
    for (const auto& [what, message] : cases) {
        Dispatch d;
        d.feed(message);
        // The sequences are checked as well as the contents: a foreign message that moved a gate
        // would make the client refuse its own pilot's next message with the same sequence.
        EXPECT_EQ(d.net.ownShipHitSequence, 0u) << what;
        EXPECT_TRUE(d.net.resourceAwards.empty()) << what;
        EXPECT_TRUE(d.net.burstAwards.empty()) << what;
        EXPECT_EQ(d.net.burstBalance, 0u) << what;
        EXPECT_TRUE(d.net.ownShipRelocations.empty()) << what;
        EXPECT_EQ(d.net.ownShipRelocationSequence, 0u) << what;
    }
}

TEST(ReceiveDispatcher, CappedQueuesDropTheirOldestEntry) {
    struct Cap {
        const char* name;
        std::function<MessageBuilder(uint32_t)> make;
        // Lists the sequences a queue holds, oldest first, so the test can see which entry was
        // dropped and not just how many remain.
        std::function<std::vector<uint32_t>(State&)> sequences;
        uint32_t cap;
    };
    const auto sequencesOf = [](const auto& queue) {
        std::vector<uint32_t> out;
        for (const auto& m : queue)
            out.push_back(seqOf(m));
        return out;
    };
    const std::vector<Cap> caps = {
        {"ChatMessage", chat, [&](State& n) { return sequencesOf(n.chatMessages); }, 32},
        {"ForgeJobStatus", forgeJobStatus, [&](State& n) { return sequencesOf(n.forgeJobStatus); },
         4},
        {"MarketUpdate", marketUpdate, [&](State& n) { return sequencesOf(n.marketUpdates); }, 4},
        {"SaleResult", [](uint32_t s) { return saleResult(s); },
         [&](State& n) { return sequencesOf(n.saleResults); }, 16},
    };
    for (const Cap& c : caps) {
        Dispatch d;
        // One message more than fits. With a cap of 4, sequences 1 to 5 are fed and 2 to 5 must
        // remain.
        for (uint32_t s = 1; s <= c.cap + 1; ++s)
            d.feed(c.make(s));
        const std::vector<uint32_t> held = c.sequences(d.net);
        ASSERT_EQ(held.size(), c.cap) << c.name;
        EXPECT_EQ(held.front(), 2u) << c.name << ": the first one is gone";
        EXPECT_EQ(held.back(), c.cap + 1) << c.name;
    }
}

TEST(ReceiveDispatcher, BalancesFollowTheMessagesThatCarryThem) {
    // The types have separate sequence gates, so each message can use sequence 1. The balance
    // going from 6000 down to 777 shows that the carried value replaces the held one and is
    // neither added nor kept as a maximum.
    Dispatch d;
    d.feed(burstAward(1, 900));
    EXPECT_EQ(d.net.burstBalance, 900u);
    d.feed(saleResult(1, 6000));
    EXPECT_EQ(d.net.burstBalance, 6000u);
    d.feed(forgeJobStatus(1));
    EXPECT_EQ(d.net.burstBalance, 777u);
    d.feed(marketUpdate(1));
    EXPECT_EQ(d.net.burstBalance, 4321u);
    d.feed(snapshot(1));
    EXPECT_EQ(d.net.burstBalance, 31337u);
    EXPECT_EQ(d.net.currentLayerValue, 12345u);
    EXPECT_EQ(d.net.ownSquadNumber, 7u);
}

TEST(ReceiveDispatcher, SnapshotLeavesTheOwnPilotOutAndReplacesTheLists) {
    Dispatch d;
    // The snapshot's sequence is also its server tick, which is why 10 shows up in both members
    // below. Of the two pilots it lists, the own one is left out.
    d.feed(snapshot(10, {77, 78}));
    ASSERT_EQ(d.net.receivedPilots.size(), 1u);
    EXPECT_EQ(d.net.receivedShips.size(), 2u);
    EXPECT_EQ(d.net.lastSnapshotSequence, 10u);
    EXPECT_EQ(d.net.newestServerTick, 10u);
    // Not newer than the last snapshot, or behind the newest tick another message showed.
    d.feed(snapshot(10, {}));
    EXPECT_EQ(d.net.receivedShips.size(), 2u);
    // An event at tick 20 moves the newest tick past the snapshot's 10, so that the two gates can
    // be told apart: 15 is newer than the last snapshot but still behind 20.
    d.feed(entityEvent(1, 2, 5, 20));
    EXPECT_EQ(d.net.newestServerTick, 20u);
    d.feed(snapshot(15, {}));
    EXPECT_EQ(d.net.receivedShips.size(), 2u) << "behind the newest tick";
    d.feed(snapshot(20, {}));
    EXPECT_TRUE(d.net.receivedShips.empty()) << "equal to the newest tick";
    // Sensor contacts keep to the same two gates.
    d.feed(contacts(19));
    EXPECT_TRUE(d.net.sensorContacts.empty()) << "behind the newest tick";
    d.feed(contacts(20));
    EXPECT_EQ(d.net.sensorContacts.size(), 1u);
    d.feed(contacts(20, 2));
    EXPECT_EQ(d.net.sensorContacts.size(), 1u) << "not newer than the last contacts";
    // A fresh client has no earlier snapshot or tick to refuse this one, which leaves the instance
    // as the reason.
    Dispatch other;
    other.feed(snapshot(10).u32(12, kFixtureInstance + 1));
    EXPECT_EQ(other.net.lastSnapshotSequence, 0u) << "another instance";
}

TEST(ReceiveDispatcher, ShipRestatedAfterTheSnapshotKeepsItsNewerState) {
    Dispatch d;
    // Records tick 800 for ship 77, the number later snapshots are compared with for that ship.
    d.feed(entityUpdate(1, 800, 77));
    ASSERT_EQ(d.net.zoneShips.size(), 1u);
    // The update raised the newest tick; a zone layout may set it back, and only then can an
    // older snapshot arrive.
    d.net.newestServerTick = 0;
    // Taken at 700, before the update at 800, so its entry for 77 is stale and left out, and the
    // ship stays in `zoneShips`. Ship 78 has no update and is listed as usual.
    d.feed(snapshot(700, {77, 78}));
    ASSERT_EQ(d.net.receivedShips.size(), 1u);
    ByteReader in(d.net.receivedShips[0]);
    EXPECT_EQ(in.u32(), 78u);
    EXPECT_EQ(d.net.zoneShips.size(), 1u);
    ASSERT_EQ(d.net.shipUpdateTicks.size(), 1u);
    // A snapshot taken after the update lists the ship again and forgets the pair.
    d.feed(snapshot(900, {77}));
    EXPECT_EQ(d.net.receivedShips.size(), 1u);
    EXPECT_TRUE(d.net.shipUpdateTicks.empty());
}

TEST(ReceiveDispatcher, RemovedShipIsDestroyedAndLaterUpdatesOnlyAdvanceTheGate) {
    Dispatch d;
    d.feed(entityUpdate(1, 400, 77));
    // The contact message uses 400, equal to the newest tick, because a lower value would be
    // refused as stale.
    d.feed(contacts(400));
    ASSERT_EQ(d.net.sensorContacts.size(), 1u);
    // Kind 3 removes ship 77 at tick 500. The client keeps the ship's record with its low three
    // flag bits cleared, marks the contact as not present and remembers the removal with its tick.
    d.feed(entityEvent(1, 3, 77, 500));
    ASSERT_EQ(d.net.zoneShips.size(), 1u);
    EXPECT_EQ(d.net.zoneShips[0][kReplicatedShipFlagsOffset] & 0x07, 0);
    EXPECT_EQ(d.net.sensorContacts[0][13] & 1, 0) << "the contact is no longer present";
    ASSERT_EQ(d.net.removedShips.size(), 1u);
    EXPECT_EQ(d.net.removedShips[0].tick, 500u);
    EXPECT_TRUE(d.net.shipUpdateTicks.empty());

    // Tick 600 is after the removal at 500, yet the ship does not come back: the removal holds
    // against later updates, not just against older ones.
    d.feed(entityUpdate(2, 600, 77));
    EXPECT_EQ(d.net.entityUpdateSequence, 2u) << "the gate still advances";
    EXPECT_EQ(d.net.newestServerTick, 600u);
    EXPECT_EQ(d.net.zoneShips[0][kReplicatedShipFlagsOffset] & 0x01, 0) << "still destroyed";
    // A snapshot listing the removed ship shows it destroyed.
    d.feed(snapshot(600, {77}));
    ASSERT_EQ(d.net.receivedShips.size(), 1u);
    EXPECT_EQ(d.net.receivedShips[0][kReplicatedShipFlagsOffset] & 0x07, 0);
}

TEST(ReceiveDispatcher, EntityUpdateCarriesTheShipIntoItsSensorContact) {
    Dispatch d;
    d.feed(contacts(1));
    MessageBuilder update = entityUpdate(1, 800, 77);
    // The ship record starts at 20, so these are its bytes 40, 48 and 42 to 45.
    update.u8(20 + 40, 0x07).u8(20 + 48, 1).u32(20 + 42, 20000);
    d.feed(update);
    ASSERT_EQ(d.net.sensorContacts.size(), 1u);
    const SensorContactEntry& c = d.net.sensorContacts[0];
    // Bytes 4 to 11 of the ship record, at 24 to 31 in the message, must be copied unchanged to
    // the same place in the contact.
    EXPECT_TRUE(std::equal(c.begin() + 4, c.begin() + 12, update.bytes.begin() + 24));
    EXPECT_EQ(c[13], 0x03) << "bits 1 and 2 cleared, bit 1 from the extra state";
    // The contact holds the layer value at offset 14, right behind its flag byte.
    ByteReader layer(std::span<const uint8_t>(c).subspan(14));
    EXPECT_EQ(layer.u32(), 20000u);
}

TEST(ReceiveDispatcher, StaleShotAdvancesItsGateButIsNotAdded) {
    Dispatch d;
    d.feed(shotFired(1, 600));
    EXPECT_EQ(d.net.zoneShots.size(), 1u);
    d.feed(shotFired(2, 600));
    EXPECT_EQ(d.net.zoneShots.size(), 1u) << "a known shot is not added twice";
    // The floor refuses ticks behind it for a whole kind of entity. The next shot has the unknown
    // id 6 and tick 700, so the floor of 1000 is what keeps it out.
    d.net.entitySequences.floorTicks[kEntityKindShot] = 1000;
    d.feed(shotFired(3, 700).u32(16, 6));
    EXPECT_EQ(d.net.shotSequence, 3u);
    EXPECT_EQ(d.net.newestServerTick, 700u);
    EXPECT_EQ(d.net.zoneShots.size(), 1u) << "behind the kind's floor tick";
}

TEST(ReceiveDispatcher, SnapshotMergesShotsKeepingOwnerAndShorterLife) {
    Dispatch d;
    // Both shots use tick 5, which keeps the newest tick below the snapshot's 10; otherwise the
    // snapshot would be refused.
    d.feed(shotFired(1, 5));
    d.feed(shotFired(2, 5).u32(16, 8));
    ASSERT_EQ(d.net.zoneShots.size(), 2u);
    d.net.zoneShots[0][4] = 0x42;  // the owner this client knows
    // The snapshot lists shots 5 and 9 while the client holds 5 and 8, which covers the three
    // cases of a merge: kept, added and dropped.
    MessageBuilder s = snapshot(10, {}, {5, 9});
    const size_t shot = 28 + 174 * 2;
    // Byte 4 is the owner, where the held 0x42 must win over 0x11, and offset 24 is the remaining
    // life, where the lower value wins: 1 from the snapshot against the held 2.
    s.u8(shot + 4, 0x11).f32(shot + 24, 1.0f);  // the held life 2 is longer
    d.feed(s);
    ASSERT_EQ(d.net.zoneShots.size(), 2u) << "shot 8 is gone, shot 9 appended";
    ByteReader first(d.net.zoneShots[0]);
    EXPECT_EQ(first.u32(), 5u);
    EXPECT_EQ(d.net.zoneShots[0][4], 0x42);
    ByteReader life(std::span<const uint8_t>(d.net.zoneShots[0]).subspan(24));
    EXPECT_EQ(life.f32(), 1.0f);
    ByteReader second(d.net.zoneShots[1]);
    EXPECT_EQ(second.u32(), 9u);
}

TEST(ReceiveDispatcher, OwnPilotKindZeroEventMovesTheGateWithoutQueueing) {
    Dispatch d;
    // For an event of kind 0 the id is a pilot's. One about the own pilot is not queued, but its
    // sequence still counts; the same kind for another pilot is queued.
    d.feed(entityEvent(1, 0, kFixturePilotId));
    EXPECT_EQ(d.net.entityEventSequence, 1u);
    EXPECT_TRUE(d.net.entityEvents.empty());
    d.feed(entityEvent(2, 0, kFixturePilotId + 1));
    EXPECT_EQ(d.net.entityEvents.size(), 1u);
}

TEST(ReceiveDispatcher, ModeResultDropsTheEscortRecordsOnlyWhenAccepted) {
    for (const uint8_t accepted : {uint8_t{0}, uint8_t{1}}) {
        Dispatch d;
        d.feed(escortLobby(1));
        d.feed(escortMission(1));
        ASSERT_TRUE(d.net.escortLobbyPresent && d.net.escortMissionPresent);
        MessageBuilder m(T::ModeResult, 79);
        // Byte 13 tells whether the request was accepted. A refused one is still queued as a
        // result but leaves the lobby and the mission as they were.
        m.u8(12, 2).u8(13, accepted).text(14, "JOINED");
        d.feed(m);
        EXPECT_EQ(d.net.modeResults.size(), 1u);
        EXPECT_EQ(d.net.escortLobbyPresent != 0, accepted == 0);
        EXPECT_EQ(d.net.escortMissionPresent != 0, accepted == 0);
        EXPECT_EQ(d.net.escortLobbyMembers.empty(), accepted != 0);
        // The mission's gate goes back to 0 with its record, so the next mission can start again
        // from a low sequence.
        EXPECT_EQ(d.net.escortMissionSequence, accepted ? 0u : 1u);
    }
}

TEST(ReceiveDispatcher, PilotFlagsTakeAnEqualSequence) {
    Dispatch d;
    MessageBuilder flags(T::PilotFlagsState, 18);
    // Sets the six bytes from 12 to 17, the whole payload behind the sequence. The calls below
    // change this same builder, so what they don't set carries over.
    flags.u32(8, 5).fill(12, 6, 1);
    d.feed(flags);
    ASSERT_TRUE(d.net.pilotFlagsPresent);
    d.feed(flags.fill(12, 6, 0));
    EXPECT_EQ(d.net.pilotFlagsState[12], 0) << "an equal sequence is taken";
    d.feed(flags.u32(8, 4).fill(12, 6, 1));
    EXPECT_EQ(d.net.pilotFlagsState[12], 0) << "a lower one is not";
    // Unsigned: no wrap rule.
    d.feed(flags.u32(8, 0xFFFFFFFFu));
    EXPECT_EQ(seqOf(d.net.pilotFlagsState), 0xFFFFFFFFu);
    // 1 would be newer than 0xFFFFFFFF under the wrap rule of the gated types; this plain
    // comparison refuses it.
    d.feed(flags.u32(8, 1));
    EXPECT_EQ(seqOf(d.net.pilotFlagsState), 0xFFFFFFFFu);
}

TEST(ReceiveDispatcher, RefusedBookmarkRequestKeepsTheHeldBookmarks) {
    Dispatch d;
    MessageBuilder m(T::PilotBookmarks, 1518);
    // Byte 13 is the number of bookmarks, here one, whose record begins at 14.
    m.u32(8, 4).u8(12, 1).u8(13, 1).u8(14, 31).u8(15, 5).text(28, "HOME");
    d.feed(m);
    ASSERT_EQ(d.net.pilotBookmarks[13], 1);
    MessageBuilder refused(T::PilotBookmarks, 1518);
    refused.u32(8, 5).u8(12, 0).u8(13, 0);
    // Sequence and result byte are taken from the refusal, but its count of 0 must not overwrite
    // the held count, or the bookmark would be lost.
    d.feed(refused);
    EXPECT_EQ(seqOf(d.net.pilotBookmarks), 5u);
    EXPECT_EQ(d.net.pilotBookmarks[12], 0);
    EXPECT_EQ(d.net.pilotBookmarks[13], 1) << "the bookmarks stay";
}

TEST(ReceiveDispatcher, AppliedOwnShipStateChangesOnlyWithANewCalibration) {
    struct Step {
        const char* what;
        MessageBuilder message;
        uint32_t appliedSequence;
    };
    Dispatch d;
    // The calibration byte and the token decide together. With byte 1 the state is applied again
    // under the same token (sequence 2). Byte 3 is applied once per token: 3 is taken, 4 is not,
    // and 6 is taken because its token is 10. With byte 0 and token 0 the applied state stays at
    // 3.
    const std::vector<Step> steps = {
        {"a calibration starts", ownShipState(1, 1, 9), 1},
        {"still calibrating, same token", ownShipState(2, 1, 9), 2},
        {"cancelled, same token", ownShipState(3, 3, 9), 3},
        {"cancelled again, same token", ownShipState(4, 3, 9), 3},
        {"no calibration", ownShipState(5, 0, 0), 3},
        {"cancelled with a new token", ownShipState(6, 3, 10), 6},
    };
    for (const Step& s : steps) {
        d.feed(s.message);
        EXPECT_EQ(seqOf(d.net.appliedOwnShipState), s.appliedSequence) << s.what;
    }
    // The latest state follows each accepted message, whether or not it was applied.
    EXPECT_EQ(seqOf(d.net.latestOwnShipState), 6u);
}

TEST(ReceiveDispatcher, RelocationRestartsTheInputStream) {
    Dispatch d;
    // The members set here get values that differ from what the relocation must leave, so that
    // each reset can be seen.
    d.net.pendingInstanceId = kFixtureInstance + 1;
    d.net.sentFlightInputs.resize(3);
    d.net.resyncPending = 1;
    d.net.status.inputSyncStalled = 1;
    d.net.ownPilotStatePending = 1;
    d.net.acknowledgedInputSequence = 41;
    d.net.inputHistory.runs.resize(2);
    // The client is still in the old instance; the message is accepted because its zone matches
    // the pending one.
    d.feed(relocation(1, 900).u32(16, kFixtureInstance + 1));  // into the zone being entered
    ASSERT_EQ(d.net.ownShipRelocations.size(), 1u);
    EXPECT_EQ(d.net.ownPilotFloorTick, 900u);
    EXPECT_EQ(d.net.newestServerTick, 900u);
    EXPECT_TRUE(d.net.sentFlightInputs.empty());
    EXPECT_EQ(d.net.resyncPending, 0);
    EXPECT_EQ(d.net.status.inputSyncStalled, 0);
    EXPECT_EQ(d.net.ownPilotStatePending, 0);
    EXPECT_TRUE(d.net.inputHistory.runs.empty());
    // The history continues from the last acknowledged input, 41, instead of starting over at 0.
    EXPECT_EQ(d.net.inputHistory.baseSequence, 41u);
}

TEST(ReceiveDispatcher, SmallRulesOfSingleTypes) {
    Dispatch d;
    // The answer to an older transit request than the last one sent is stale.
    d.net.transitRequestCounter = 3;
    MessageBuilder rift(T::RiftEntryResult, 25);
    // Offset 8 holds the number of the request being answered. With 3 as the last one sent, an
    // answer to 2 is dropped and an answer to 3 is queued.
    rift.u32(8, 2).u32(12, 4).u32(16, kFixtureInstance).u32(20, 6);
    d.feed(rift);
    EXPECT_TRUE(d.net.riftEntryResults.empty());
    d.feed(rift.u32(8, 3));
    EXPECT_EQ(d.net.riftEntryResults.size(), 1u);

    MessageBuilder identity(T::PilotIdentity, 12);
    // The identity message sets the client's own pilot id, so own-pilot messages built with the
    // fixtures' id no longer fit this client. The cases below use clients of their own.
    d.feed(identity.u32(8, 4711));
    EXPECT_EQ(d.net.ownPilotId, 4711u);

    // The container copy byte selects the hover card.
    Dispatch c;
    c.feed(container(3, 1));
    // The preview has the new sequence and the contents stay unset, so hovering does not replace
    // an opened container.
    EXPECT_EQ(seqOf(c.net.containerPreview), 3u);
    EXPECT_EQ(seqOf(c.net.containerContents), 0u);

    // Hits add up for the value award.
    Dispatch h;
    h.feed(ownShipHit(1));
    // Each hit carries 2.5, and the sequences must differ for the second one to count: 2.5 + 2.5 =
    // 5.
    h.feed(ownShipHit(2));
    EXPECT_FLOAT_EQ(h.client.takeValueAward(), 5.0f);
}

TEST(ReceiveDispatcher, CountsEveryMessageAndDropsWhatItDoesNotReceive) {
    Dispatch d;
    // One entry for each reason to drop: empty, shorter than the 8-byte header, header without its
    // payload, a type the client does not receive, two unassigned type numbers, and a magic that
    // is wrong in its first byte.
    const std::vector<std::vector<uint8_t>> dropped = {
        {},
        {0x48, 0x43, 0x41, 0x52, 139, 0, 37},  // 7 bytes
        MessageBuilder(T::ServerPresence, 8).bytes,
        MessageBuilder(T::ChatSend, 197).bytes,  // a client request
        MessageBuilder(static_cast<T>(5), 16).bytes,
        MessageBuilder(static_cast<T>(79), 16).bytes,
        presence(1).u32(0, 0x52414349).bytes,  // wrong magic
    };
    size_t bytes = 0;
    for (const auto& m : dropped) {
        d.net.receiveMessage(m);
        bytes += m.size();
    }
    // Counting comes before judging: the seven messages, one of them empty, add up to 260 bytes
    // although none is accepted.
    EXPECT_EQ(d.net.messagesReceived, dropped.size());
    EXPECT_EQ(d.net.bytesReceived, bytes);
    EXPECT_EQ(d.net.presenceSequence, 0u);
    // A wrong magic must not be mistaken for a version mismatch, which would tell the player to
    // update.
    EXPECT_EQ(d.net.updateRequired, 0);
}

// A transport that serves scripted messages in batches of at most what is asked, and records
// each call.
struct ScriptedTransport {
    // The client takes a plain function pointer with no context argument, so the script and the
    // record have to be static. They outlive a test, which is why the fixture clears them in
    // SetUp.
    static inline std::deque<std::vector<uint8_t>> pending;
    static inline std::vector<int> asked;
    static int receive(transport::Sockets*, transport::ConnectionHandle, transport::Message* out,
                       int maxMessages) {
        asked.push_back(maxMessages);
        int n = 0;
        // Stops at the batch size or when the script runs out, so a short or zero count means
        // nothing is left.
        for (; n < maxMessages && !pending.empty(); ++n) {
            out[n].data = std::move(pending.front());
            pending.pop_front();
        }
        return n;
    }
};

struct ReceiveLoop : ::testing::Test {
    Dispatch d;
    void SetUp() override {
        ScriptedTransport::pending.clear();
        ScriptedTransport::asked.clear();
        d.net.receiveFunction = &ScriptedTransport::receive;
        d.net.connection = 7;  // no sockets: the close of a version mismatch finds nothing
        // Online, reconnecting and logged in, so that a test can see a version mismatch reset
        // these.
        d.net.connectionState = ConnectionState::NetOnline;
        d.net.autoReconnect = 1;
        d.net.loginReady = 1;
    }
};

TEST_F(ReceiveLoop, TakesSixteenAtATimeUntilNothingIsLeft) {
    for (uint32_t s = 1; s <= 40; ++s)
        ScriptedTransport::pending.push_back(chat(s).bytes);
    d.net.receiveMessages();
    // Batches of 16, 16 and 8, then a fourth call that returns 0. It is the empty batch that ends
    // the loop, not a short one.
    EXPECT_EQ(ScriptedTransport::asked, (std::vector<int>{16, 16, 16, 16}));
    EXPECT_EQ(d.net.messagesReceived, 40u);
    // The chat queue is capped at 32, so of the 40 messages it holds 9 to 40.
    EXPECT_EQ(d.net.chatMessages.size(), 32u);
    EXPECT_EQ(seqOf(d.net.chatMessages.back()), 40u);
}

TEST_F(ReceiveLoop, VersionMismatchEndsTheConnectionAndReleasesTheRestOfTheBatch) {
    // 21 messages are scripted, more than one batch, so a loop that went on after the mismatch
    // would show up as a second call.
    ScriptedTransport::pending.push_back(chat(1).bytes);
    ScriptedTransport::pending.push_back(presence(1).u16(4, 138).bytes);
    ScriptedTransport::pending.push_back(chat(2).bytes);
    for (uint32_t s = 3; s <= 20; ++s)
        ScriptedTransport::pending.push_back(chat(s).bytes);
    d.net.receiveMessages();
    EXPECT_EQ(ScriptedTransport::asked, (std::vector<int>{16})) << "no further receive call";
    EXPECT_EQ(d.net.chatMessages.size(), 1u) << "the messages after it are released unread";
    // The chat before the mismatch and the mismatching message itself; the other 14 of the batch
    // are not counted.
    EXPECT_EQ(d.net.messagesReceived, 2u);
    EXPECT_EQ(d.net.connection, 0u);
    EXPECT_EQ(d.net.updateRequired, 1);
    // Reconnecting must stop as well, since another attempt would meet the same version mismatch.
    EXPECT_EQ(d.net.autoReconnect, 0);
    EXPECT_EQ(d.net.loginReady, 0);
    EXPECT_EQ(d.net.connectionState, ConnectionState::NetOffline);
}

TEST_F(ReceiveLoop, WithoutAConnectionNothingIsAsked) {
    d.net.connection = 0;
    ScriptedTransport::pending.push_back(chat(1).bytes);
    d.net.receiveMessages();
    // With connection 0 the loop returns before calling the transport at all, even though a
    // message is waiting.
    EXPECT_TRUE(ScriptedTransport::asked.empty());
}

// The receive loop over the real transport: the server's messages arrive in order through the
// client's receive call, and one of another protocol version ends the connection from the
// client's side.
TEST(ReceiveLoopback, TakesTheServersMessagesAndEndsOnAnotherVersion) {
    GameServerFake server;
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    LoopbackClient link;
    ASSERT_TRUE(link.connect(server, &error)) << error;
    // The server must list the client too, because its handle is taken from `server.clients`
    // below.
    ASSERT_TRUE(server.waitFor([&] { return link.connected && !server.clients.empty(); },
                               [&] { link.pump(); }));
    Dispatch d;
    // The client under test borrows the link's sockets and connection, so its own receive loop
    // runs over a connection that the helper has set up.
    d.net.sockets = link.sockets;
    d.net.connection = link.connection;
    d.net.autoReconnect = 1;
    const transport::ConnectionHandle client = server.clients.front();
    for (uint32_t s = 1; s <= 20; ++s)
        ASSERT_TRUE(server.send(client, chat(s).span()));
    // One version above the 139 in use. The scripted test sends 138, so both an older and a newer
    // version are covered.
    ASSERT_TRUE(server.send(client, presence(1).u16(4, 140).span()));
    ASSERT_TRUE(server.waitFor([&] { return d.net.updateRequired != 0; },
                               [&] {
                                   // Callbacks run before receiving in each round, as long as the
                                   // mismatch has not been seen.
                                   transport::runCallbacks(link.sockets);
                                   d.net.receiveMessages();
                               }));
    ASSERT_EQ(d.net.chatMessages.size(), 20u);
    // The chats were sent before the mismatch on a reliable connection, so they must all be there,
    // and in order.
    for (uint32_t s = 1; s <= 20; ++s)
        EXPECT_EQ(seqOf(d.net.chatMessages[s - 1]), s);
    EXPECT_EQ(d.net.connection, 0u);
    EXPECT_EQ(d.net.autoReconnect, 0);
    EXPECT_TRUE(server.waitFor([&] { return server.isClosed(client); }))
        << "the server sees the connection end";
    // The link's sockets stay the link's to free.
    d.net.sockets = nullptr;
    // The client has already ended this connection, so the handle is cleared to keep the link from
    // closing it a second time.
    link.connection = transport::kInvalidConnection;
}

TEST(EntityTickBook, AcceptsNewerTicksAndEqualOnesWhileLive) {
    EntitySequences book;
    EXPECT_TRUE(acceptEntityTick(book, 1, 7, 100));
    EXPECT_TRUE(acceptEntityTick(book, 1, 7, 100)) << "equal while live";
    EXPECT_FALSE(acceptEntityTick(book, 1, 7, 99));
    // Removal at the same tick ends the entity's live state, and from then on an equal tick is
    // refused; a later one, 101, brings it back.
    markEntityRemoved(book, 1, 7, 100);
    EXPECT_FALSE(acceptEntityTick(book, 1, 7, 100)) << "equal once removed";
    EXPECT_TRUE(acceptEntityTick(book, 1, 7, 101));
    // Tick 50 is older than the accepted 101, so this late removal must leave the entity live.
    markEntityRemoved(book, 1, 7, 50);
    EXPECT_TRUE(book.entities.at(EntityKey{1, 7}).live) << "an older removal changes nothing";
    // The floor applies to kind 2 alone and to entities without an entry. 0xFFFFFFEF is one behind
    // it; 5 is 21 ahead of it across the wrap.
    book.floorTicks[2] = 0xFFFFFFF0u;
    EXPECT_FALSE(acceptEntityTick(book, 2, 1, 0xFFFFFFEFu));
    EXPECT_TRUE(acceptEntityTick(book, 2, 1, 5)) << "past the floor across the wrap";
}

}  // namespace
}  // namespace halcyra
