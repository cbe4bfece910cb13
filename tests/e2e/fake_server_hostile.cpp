/*
 * Builds bursts of messages that strain a client: noise, wrong lengths, excess counts, fields out
 * of range, stale or foreign state, broken transfers and floods. The helpers at the top make
 * single messages, mostly from the ids and ticks of a HostileZone; the burst functions then alter
 * a field, a count or a length, or repeat a message many times. A burst is an ordered list of byte
 * vectors, and nothing here sends it. The only state carried between calls is the caller's random
 * engine, so the order of calls decides the bytes drawn.
 */
#include "tests/e2e/fake_server_hostile.h"

#include <cmath>
#include <limits>

#include "net/wire/message_framing.h"
#include "tests/e2e/fake_server_snapshots.h"
#include "tests/support/game_server_fake.h"
#include "tests/support/message_builder.h"
#include "tests/support/transfer_chunks.h"
#include "tests/support/zone_fixtures.h"

namespace halcyra::testing {

namespace {

using T = MessageType;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr uint8_t kShipUpdatesKind = 3;
constexpr uint8_t kShipRemovalKind = 3;
constexpr uint32_t kFloodCount = 20000;
// Flood ids start at 1000, clear of the 900 and 901 used for single ships and shots.
constexpr uint32_t kFirstFloodShip = 1000;

// Bytes before `from` stay as they are, so a caller can grow a message and fill just the new tail.
// The draw is an int because the standard distribution is not defined for byte types.
void fillRandom(std::vector<uint8_t>& bytes, size_t from, std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    for (size_t i = from; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(byte(random));
}

std::vector<uint8_t> headerOnly(uint16_t type, uint16_t version = kProtocolVersion) {
    MessageBuilder m(static_cast<T>(type), kMessageHeaderSize);
    m.u16(4, version);
    return m.bytes;
}

// The server types of the type table, in number order.
std::vector<uint16_t> serverTypes() {
    std::vector<uint16_t> types;
    // The table is indexed by the type itself, so the highest type is included; type 0 is left
    // out.
    for (uint16_t t = 1; t <= kHighestMessageType; ++t)
        if (kMessageTypes[t].direction == MessageDirection::ToClient) types.push_back(t);
    return types;
}

// Writes the zone instance, low byte first, where the type has a field for it. Types with no
// binding or only a pending one are left alone, as are messages too short for the field, so it can
// be called on a random message of any server type.
void putInstance(std::vector<uint8_t>& m, T type, uint32_t instance) {
    const ZoneInstanceField field = zoneInstanceField(type);
    if (field.binding == ZoneBinding::None || field.binding == ZoneBinding::PendingOnly) return;
    if (m.size() < field.offset + 4) return;
    for (size_t i = 0; i < 4; ++i)
        m[field.offset + i] = static_cast<uint8_t>(instance >> (8 * i));
}

// Low byte first: 1025 is 0x0401 and is stored as 01 04. The caller must make sure that at + 1 is
// inside the message.
void putU16(std::vector<uint8_t>& m, size_t at, uint16_t v) {
    m[at] = static_cast<uint8_t>(v);
    m[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A message of `type` with random bytes after its header; the counts of a variable type are
// set small and the length follows from them.
std::vector<uint8_t> randomMessage(uint16_t type, std::mt19937& random) {
    const MessageTypeInfo& info = kMessageTypes[type];
    // At least 64 bytes are taken so that the counts written below have room; the furthest, a
    // four-byte count at 58, ends at byte 61.
    std::vector<uint8_t> m(std::max<size_t>(info.size, 64), 0);
    fillRandom(m, 0, random);
    const std::vector<uint8_t> head = headerOnly(type);
    // The header has to go in after the random fill, which would otherwise wipe it.
    std::copy(head.begin(), head.end(), m.begin());
    std::uniform_int_distribution<int> few(0, 3);
    // Counts of 0 to 3 keep the computed length small; a random 16-bit count could ask for 65535
    // records.
    auto count = [&](size_t at) { putU16(m, at, static_cast<uint16_t>(few(random))); };
    switch (info.sizeRule) {
        case MessageSizeRule::Fixed:
            m.resize(info.size);
            return m;
        case MessageSizeRule::ZoneSnapshot:
            for (size_t at = 16; at <= 26; at += 2)
                count(at);
            break;
        case MessageSizeRule::ZoneLayout:
            // No rasters, so the length is the sum of the other lists.
            for (size_t at = 46; at <= 58; at += 4) {
                m[at] = static_cast<uint8_t>(at == 50 ? 0 : few(random));
                // The count is four bytes wide, so the upper three must be cleared or the random
                // fill would make it huge.
                m[at + 1] = m[at + 2] = m[at + 3] = 0;
            }
            break;
        case MessageSizeRule::PilotRoster:
        case MessageSizeRule::EscortLobby:
            count(12);
            break;
        case MessageSizeRule::SensorContacts:
            count(16);
            break;
        case MessageSizeRule::CasinoTable:
            m.resize(info.size);
            fillRandom(m, kMessageHeaderSize, random);
            count(36);
            count(38);
            break;
        case MessageSizeRule::TransferChunk:
            // Gives 1, 301, 601 or 901 bytes: never empty, and under the 1024 a chunk may hold.
            putU16(m, 48, static_cast<uint16_t>(1 + few(random) * 300));
            break;
    }
    // The length is worked out from the counts just set, so it has to come after them. A message
    // that grows gets a random tail; one that is too long is cut.
    const uint64_t length = expectedMessageLength(m);
    const size_t had = m.size();
    m.resize(static_cast<size_t>(length));
    if (m.size() > had) fillRandom(m, had, random);
    return m;
}

MessageBuilder ownShipRelocation(const HostileZone& z, uint32_t sequence) {
    MessageBuilder m(T::OwnShipRelocation, 61);
    m.u32(8, sequence).u32(12, z.ownPilot).u32(16, z.instance).u32(20, z.tick).u32(24, 17);
    m.f32(28, -1500).f32(32, -2000).f32(36, 0);
    return m;
}

// The ship's record starts at 20, so its place begins at byte 24 of the message and its presence
// byte is at 60.
MessageBuilder entityUpdate(const HostileZone& z, uint32_t sequence, uint32_t shipId) {
    MessageBuilder m(T::EntityUpdate, 70);
    m.u32(8, sequence).u32(12, z.tick).u32(16, z.instance);
    writeReplicatedShip(m, 20, shipId);
    return m;
}

MessageBuilder entityEvent(const HostileZone& z, uint32_t sequence, uint32_t entity) {
    MessageBuilder m(T::EntityEvent, 37);
    m.u32(8, sequence).u8(12, kShipRemovalKind).u32(13, entity).u32(17, z.instance);
    m.u32(21, z.tick).u32(25, 0).f32(29, 100).f32(33, 100);
    return m;
}

MessageBuilder shotFired(const HostileZone& z, uint32_t sequence, uint32_t shotId) {
    MessageBuilder m(T::ShotFired, 63);
    m.u32(8, sequence).u32(12, z.tick);
    writeZoneShot(m, 16, z.instance);
    // The shot's id is the record's first field, so it is written after writeZoneShot, which would
    // otherwise have the last word on it.
    m.u32(16, shotId);
    return m;
}

MessageBuilder zoneEvent(const HostileZone& z, uint32_t sequence) {
    // Radius 100, duration 5, kind 0, slot 0 and strength 50 lie inside the limits that
    // fieldsOutOfRange steps over, such as 35 to 100 for the strength, so that burst can break one
    // field at a time.
    MessageBuilder m(T::ZoneEvent, 47);
    m.u32(8, sequence).u32(12, 77).u32(16, z.instance).u32(20, z.tick).u32(24, 3);
    m.f32(28, 0).f32(32, 0).f32(36, 100).f32(40, 5).u8(44, 0).u8(45, 0).u8(46, 50);
    return m;
}

MessageBuilder chatMessage(uint32_t sequence) {
    MessageBuilder m(T::ChatMessage, 235);
    m.u32(8, sequence).u32(12, kFixturePilotId + 1).u32(16, 3).u32(20, 11840).u8(24, 0);
    m.text(29, "ACE").text(69, "HELLO THERE").u16(233, 9999);
    return m;
}

MessageBuilder ownShipHit(const HostileZone& z, uint32_t sequence) {
    MessageBuilder m(T::OwnShipHit, 28);
    m.u32(8, sequence).u32(12, z.ownPilot).u32(16, z.instance).u32(20, 77).f32(24, 10);
    return m;
}

MessageBuilder zoneFeature(const HostileZone& z, uint32_t sequence) {
    MessageBuilder m(T::ZoneFeature, 29);
    m.u32(8, sequence).u32(12, z.instance).u32(16, 5).u8(20, 1).f32(21, 0).f32(25, 0);
    return m;
}

std::vector<uint8_t> withU8(MessageBuilder m, size_t at, uint8_t v) {
    return m.u8(at, v).bytes;
}
std::vector<uint8_t> withU32(MessageBuilder m, size_t at, uint32_t v) {
    return m.u32(at, v).bytes;
}
std::vector<uint8_t> withF32(MessageBuilder m, size_t at, float v) {
    return m.f32(at, v).bytes;
}

// A snapshot of the given counts, the length they give, and nothing valid in its records.
std::vector<uint8_t> snapshotWithCounts(const HostileZone& z, std::array<uint16_t, 6> counts) {
    constexpr std::array<uint32_t, 6> sizes = {kZonePilotSize,  kReplicatedShipSize,
                                               kZoneShotSize,   kZoneWreckSize,
                                               kZonePickupSize, kZoneEffectFieldSize};
    // The length follows the counts exactly, so a count over its limit does not show as a wrong
    // length. Two ships and nothing else make the head plus 2 x kReplicatedShipSize.
    size_t length = kZoneSnapshotHeadSize;
    for (size_t i = 0; i < counts.size(); ++i)
        length += static_cast<size_t>(sizes[i]) * counts[i];
    MessageBuilder m(T::ZoneSnapshot, length);
    m.u32(8, z.tick).u32(12, z.instance);
    for (size_t i = 0; i < counts.size(); ++i)
        m.u16(16 + 2 * i, counts[i]);
    return m.bytes;
}

// Scope is the zone instance and sequence the tick, so the transfer belongs to the client's
// present zone. The caller chooses the transfer id; the bursts keep theirs apart by adding offsets
// to z.sequence.
TransferFields shipUpdateTransfer(const HostileZone& z, uint32_t transferId) {
    TransferFields t;
    t.kind = kShipUpdatesKind;
    t.transferId = transferId;
    t.scope = z.instance;
    t.sequence = z.tick;
    t.layoutId = z.layoutId;
    return t;
}

}  // namespace

HostileBurst randomBytes(const HostileZone&, std::mt19937& random) {
    HostileBurst burst;
    std::uniform_int_distribution<size_t> length(0, 1500);
    for (int i = 0; i < 2000; ++i) {
        std::vector<uint8_t> m(length(random));
        fillRandom(m, 0, random);
        // Every fourth message, if long enough, takes the first six bytes of a real header,
        // through the version at offset 4, and stays random from byte 6 on. The length test keeps
        // the copy inside the message.
        if (i % 4 == 0 && m.size() >= kMessageHeaderSize) {
            const std::vector<uint8_t> head = headerOnly(0);
            std::copy(head.begin(), head.begin() + 6, m.begin());
        }
        burst.push_back(std::move(m));
    }
    return burst;
}

HostileBurst randomBodies(const HostileZone& z, std::mt19937& random) {
    HostileBurst burst;
    for (int round = 0; round < 20; ++round) {
        for (const uint16_t type : serverTypes()) {
            if (type == static_cast<uint16_t>(T::SessionHello) ||
                type == static_cast<uint16_t>(T::PilotIdentity))
                continue;
            std::vector<uint8_t> m = randomMessage(type, random);
            // Put in after the random fill, since a random instance would mark the message as one
            // of another zone.
            putInstance(m, static_cast<T>(type), z.instance);
            burst.push_back(std::move(m));
        }
    }
    return burst;
}

HostileBurst wrongLengths(const HostileZone& z, std::mt19937& random) {
    HostileBurst burst;
    for (size_t n = 0; n < kMessageHeaderSize; ++n) {
        std::vector<uint8_t> fragment = headerOnly(static_cast<uint16_t>(T::ZoneSnapshot));
        fragment.resize(n);
        burst.push_back(fragment);
    }
    for (const uint16_t type : serverTypes()) {
        // Three forms for each type: the bare header, the whole message less its last byte, and
        // the whole message with one zero byte added.
        burst.push_back(headerOnly(type));
        std::vector<uint8_t> whole = randomMessage(type, random);
        putInstance(whole, static_cast<T>(type), z.instance);
        std::vector<uint8_t> shorter(whole.begin(), whole.end() - 1);
        std::vector<uint8_t> longer = whole;
        longer.push_back(0);
        burst.push_back(std::move(shorter));
        burst.push_back(std::move(longer));
    }
    return burst;
}

HostileBurst oversizedMessages(const HostileZone&, std::mt19937& random) {
    HostileBurst burst;
    const std::vector<uint16_t> types = serverTypes();
    for (size_t i = 0; i < 16; ++i) {
        std::vector<uint8_t> m(1u << 20);
        fillRandom(m, 0, random);
        // Steps of 7 take entries 0, 7, 14 and so on, wrapping at the end of the list, so the
        // headers vary without a draw. Behind each one the 1 MiB body stays random.
        const std::vector<uint8_t> head = headerOnly(types[(i * 7) % types.size()]);
        std::copy(head.begin(), head.end(), m.begin());
        burst.push_back(std::move(m));
    }
    return burst;
}

HostileBurst countsOverLimit(const HostileZone& z, std::mt19937&) {
    HostileBurst burst;
    constexpr std::array<uint16_t, 6> limits = {kMaxSnapshotPilots,  kMaxSnapshotShips,
                                                kMaxSnapshotShots,   kMaxSnapshotWrecks,
                                                kMaxSnapshotPickups, kMaxSnapshotEffectFields};
    // One count at a time is one over its limit while the other five are zero, and the length
    // matches, so the limit is all that is broken.
    for (size_t i = 0; i < limits.size(); ++i) {
        std::array<uint16_t, 6> counts{};
        counts[i] = static_cast<uint16_t>(limits[i] + 1);
        burst.push_back(snapshotWithCounts(z, counts));
    }
    MessageBuilder roster(T::PilotRoster, 14 + kRosterEntrySize * (kMaxRosterEntries + 1));
    // The message has room for the one entry too many, so its length agrees with its count; the
    // contacts and the lobby below work the same way.
    burst.push_back(roster.u32(8, z.sequence).u16(12, kMaxRosterEntries + 1).bytes);
    MessageBuilder contacts(T::SensorContacts, 18 + kSensorContactSize * (kMaxSensorContacts + 1));
    contacts.u32(8, z.tick).u32(12, z.instance).u16(16, kMaxSensorContacts + 1);
    burst.push_back(contacts.bytes);
    MessageBuilder lobby(T::EscortLobbyStatus, 17 + kEscortMemberSize * (kMaxEscortMembers + 1));
    burst.push_back(lobby.u32(8, z.sequence).u16(12, kMaxEscortMembers + 1).bytes);
    // The casino table takes at most 64 participants and 7168 bets.
    MessageBuilder participants(T::CasinoTableState, 1489 + kCasinoParticipantSize * 65);
    burst.push_back(participants.u32(8, z.sequence).u16(36, 65).bytes);
    MessageBuilder bets(T::CasinoTableState, 1489 + kCasinoBetSize * 7169);
    burst.push_back(bets.u32(8, z.sequence).u16(38, 7169).bytes);
    // A layout of 321 obstacles, one raster whose cells run past the message, and a raster
    // count no message can hold.
    MessageBuilder obstacles(T::ZoneLayoutUpdate, kZoneLayoutHeadSize + 12 * 321);
    burst.push_back(obstacles.u32(8, z.layoutId).u32(12, z.instance).u32(46, 321).bytes);
    // Room for one 20-byte raster head and 16 more bytes, while the head's cell count at + 16 says
    // 17.
    MessageBuilder raster(T::ZoneLayoutUpdate, kZoneLayoutHeadSize + 20 + 16);
    raster.u32(8, z.layoutId).u32(12, z.instance).u32(50, 1).u32(kZoneLayoutHeadSize + 16, 17);
    burst.push_back(raster.bytes);
    // At 20 bytes a raster head, 4294967295 rasters would need 85899345900 bytes, more than 32
    // bits can count.
    MessageBuilder rasters(T::ZoneLayoutUpdate, kZoneLayoutHeadSize + 20);
    burst.push_back(rasters.u32(8, z.layoutId).u32(12, z.instance).u32(50, 0xFFFFFFFF).bytes);
    // A chunk of 1025 bytes, and one of none.
    std::vector<uint8_t> chunk =
        transferChunk(shipUpdateTransfer(z, z.sequence), std::vector<uint8_t>(1024, 1), 0);
    chunk.push_back(1);
    // The stated length is set along with the body, here and for the empty chunk below, so the two
    // agree and the size itself is what is out of bounds.
    putU16(chunk, 48, 1025);
    burst.push_back(chunk);
    chunk.resize(kTransferChunkHeadSize);
    putU16(chunk, 48, 0);
    burst.push_back(chunk);
    return burst;
}

// Messages start from a fresh base and usually have one field changed, often to a value just past
// its limit: 500.01 over 500, 34 under 35, 400.5 over 400. The rest stays plausible, so the check
// on that one field is what gets exercised. A base value that drifts out of range would hide this.
HostileBurst fieldsOutOfRange(const HostileZone& z, std::mt19937&) {
    HostileBurst burst;
    const uint32_t s = z.sequence;
    // Hits of no amount, a negative or non-finite one, one past 500, and from no one.
    for (const float amount : {0.0f, -1.0f, 500.01f, kNaN, kInfinity})
        burst.push_back(withF32(ownShipHit(z, s), 24, amount));
    burst.push_back(withU32(ownShipHit(z, s), 20, 0));
    // The own ship placed at no place, past the world's edge, facing nowhere, of an unknown
    // kind, in a zone number past 9999, or under a name that is no text.
    for (const float x : {kNaN, kInfinity, 1.0e7f * 1.01f})
        burst.push_back(withF32(ownShipRelocation(z, s), 28, x));
    burst.push_back(withF32(ownShipRelocation(z, s), 36, kNaN));
    burst.push_back(withU8(ownShipRelocation(z, s), 40, 6));
    burst.push_back(withU32(ownShipRelocation(z, s), 24, 10000));
    burst.push_back(withU8(ownShipRelocation(z, s), 41, 1));
    // Ship updates of a ship not present, at no place, or of no zone.
    burst.push_back(withU8(entityUpdate(z, s, 900), 60, 0));
    burst.push_back(withF32(entityUpdate(z, s, 900), 24, kNaN));
    burst.push_back(withU32(entityUpdate(z, s, 900), 16, 0));
    // Shots of no tick or no place; events of an unknown kind, a value past 9999 or no entity.
    burst.push_back(withU32(shotFired(z, s, 900), 12, 0));
    burst.push_back(withF32(shotFired(z, s, 900), 24, kNaN));
    burst.push_back(withU8(entityEvent(z, s, 900), 12, 16));
    burst.push_back(withU32(entityEvent(z, s, 900), 25, 10000));
    burst.push_back(withU32(entityEvent(z, s, 900), 13, 0));
    burst.push_back(withF32(entityEvent(z, s, 900), 29, kInfinity));
    // Zone events of a strength under 35 or over 100, a slot past 21, an unknown kind, a radius
    // past 400 and a duration past 120 s.
    burst.push_back(withU8(zoneEvent(z, s), 46, 34));
    burst.push_back(withU8(zoneEvent(z, s), 46, 101));
    burst.push_back(withU8(zoneEvent(z, s), 45, 22));
    burst.push_back(withU8(zoneEvent(z, s), 44, 4));
    burst.push_back(withF32(zoneEvent(z, s), 36, 400.5f));
    burst.push_back(withF32(zoneEvent(z, s), 40, 120.5f));
    // Chat on channel 7, from layer 9999, of squad 10000.
    burst.push_back(withU8(chatMessage(s), 24, 7));
    burst.push_back(withU32(chatMessage(s), 20, 9999));
    MessageBuilder squad = chatMessage(s);
    burst.push_back(squad.u16(233, 10000).bytes);
    // A zone feature that is neither on nor off.
    burst.push_back(withU8(zoneFeature(z, s), 20, 2));
    // Pilot flags of 2.
    MessageBuilder flags(T::PilotFlagsState, 18);
    burst.push_back(flags.u32(8, s).u8(12, 2).bytes);
    // Login results of code 8, and of a refusal that issues a passkey: taken, either would end
    // the flight.
    LoginAnswer login;
    login.name = "ORRIN";
    login.text = "WELCOME BACK";
    std::vector<uint8_t> result = loginResultMessage(login);
    result[8] = 8;
    burst.push_back(result);
    // The same vector is used again, so code 8 is replaced by 3 before the passkey bytes at 139
    // and 140 are set.
    result[8] = 3;
    result[139] = 1;
    result[140] = 0xAB;
    burst.push_back(result);
    // Mode results of mode 3 and of an accepted byte 2.
    MessageBuilder mode(T::ModeResult, 79);
    mode.u32(8, s).u8(12, 3).u8(13, 1).text(14, "SPACE CRAWL READY");
    burst.push_back(mode.bytes);
    // Byte 12 goes back to 1 first, so the accepted byte is the one that is wrong in this second
    // message.
    burst.push_back(mode.u8(12, 1).u8(13, 2).bytes);
    return burst;
}

HostileBurst foreignOrStale(const HostileZone& z, std::mt19937&) {
    HostileBurst burst;
    const uint32_t s = z.sequence;
    HostileZone other = z;
    other.instance = z.instance + 1;
    burst.push_back(entityUpdate(other, s, 901).bytes);
    burst.push_back(entityEvent(other, s, 77).bytes);
    burst.push_back(shotFired(other, s, 901).bytes);
    // At x 2500 instead of the builder's -1500, the ship would jump 4000 units if this were taken,
    // which is easy to see.
    burst.push_back(ownShipRelocation(other, s).f32(28, 2500).bytes);
    burst.push_back(zoneEvent(other, s).bytes);
    burst.push_back(ownShipHit(other, s).bytes);
    burst.push_back(zoneFeature(other, s).bytes);
    // The ship of another pilot placed; a grant for the zone the client is already in.
    burst.push_back(ownShipRelocation(z, s).u32(12, z.ownPilot + 1).f32(28, 2500).bytes);
    burst.push_back(MessageBuilder(T::ZoneEntryGranted, 24)
                        .u32(8, z.ownPilot)
                        .u32(12, z.instance)
                        .u32(16, z.tick)
                        .u32(20, z.layoutId)
                        .bytes);
    // Snapshots older than the newest tick, and one half the counter away (not newer).
    std::vector<uint8_t> snapshot = snapshotWithCounts(z, {});
    // Read as a signed 32-bit difference, 0x80000001 is -2147483647, so the last tick counts as
    // older even though its number may be larger.
    for (const uint32_t sequence : {z.tick - 1, z.tick - 500, z.tick + 0x80000001u}) {
        for (size_t i = 0; i < 4; ++i)
            snapshot[8 + i] = static_cast<uint8_t>(sequence >> (8 * i));
        burst.push_back(snapshot);
    }
    // Types the client never receives, with the length they would have.
    for (uint16_t type = 0; type <= kHighestMessageType + 2; ++type) {
        const MessageTypeInfo* info = messageTypeInfo(type);
        if (info != nullptr && info->direction == MessageDirection::ToClient) continue;
        std::vector<uint8_t> m = headerOnly(type);
        // The loop runs two types past the table, where there is no entry; those get 64 bytes. A
        // type with an entry gets its table size, but no less than 8.
        m.resize(info != nullptr ? std::max<size_t>(info->size, 8) : 64, 0);
        burst.push_back(std::move(m));
    }
    burst.push_back(headerOnly(0xFFFF));
    return burst;
}

HostileBurst badTransferChunks(const HostileZone& z, std::mt19937& random) {
    HostileBurst burst;
    // 2000 bytes make two chunks, of 1024 and 976, and the broken fields below are measured
    // against that.
    std::vector<uint8_t> payload(2000);
    fillRandom(payload, 0, random);
    const TransferFields t = shipUpdateTransfer(z, z.sequence + 1);
    const std::vector<uint8_t> good = transferChunk(t, payload, 0);
    // Each call copies the good chunk and overwrites `width` bytes at `at`, low byte first, so the
    // faults do not add up.
    auto broken = [&](size_t at, uint64_t v, size_t width) {
        std::vector<uint8_t> m = good;
        for (size_t i = 0; i < width; ++i)
            m[at + i] = static_cast<uint8_t>(v >> (8 * i));
        burst.push_back(std::move(m));
    };
    broken(8, 0, 4);            // no transfer id
    broken(12, 0, 4);           // no scope
    broken(16, 0, 4);           // no sequence
    broken(20, 0, 4);           // no layout
    broken(24, 0, 8);           // no size
    broken(24, 1ull << 40, 8);  // more than the budget
    // 4096 bytes would take four chunks, while the head still says two.
    broken(24, 4096, 8);        // a size the chunk count does not match
    broken(32, 0, 8);           // no hash
    broken(40, 2, 4);           // an index past the count
    broken(44, 3, 4);           // a count the size does not give
    broken(50, 14, 1);          // an unknown kind
    broken(48, 1000, 2);        // a chunk length the message does not have
    // A transfer of one chunk and a transfer of two whose payloads do not hash to the head's.
    burst.push_back(transferChunk(shipUpdateTransfer(z, z.sequence + 2), payload, 0, 12345));
    std::vector<uint8_t> small(payload.begin(), payload.begin() + 500);
    burst.push_back(transferChunk(shipUpdateTransfer(z, z.sequence + 3), small, 0, 12345));
    const TransferFields two = shipUpdateTransfer(z, z.sequence + 4);
    // Both chunks state the same wrong hash, so their heads agree and the fault shows only once
    // the payload is put together.
    burst.push_back(transferChunk(two, payload, 0, 777));
    burst.push_back(transferChunk(two, payload, 1, 777));
    // A second chunk whose head disagrees with the first one's.
    const TransferFields three = shipUpdateTransfer(z, z.sequence + 5);
    burst.push_back(transferChunk(three, payload, 0));
    std::vector<uint8_t> other = transferChunk(three, payload, 1);
    other[16] ^= 1;
    burst.push_back(other);
    // Whole transfers of random bytes that hash right, of every kind but the layout's (a
    // layout that decodes would be a new zone).
    for (uint8_t kind = 1; kind <= 13; ++kind) {
        // Ids run from z.sequence + 11 to + 23, clear of the + 1 to + 5 used above.
        TransferFields whole = shipUpdateTransfer(z, z.sequence + 10 + kind);
        whole.kind = kind;
        for (const std::vector<uint8_t>& chunk : transferChunks(whole, payload))
            burst.push_back(chunk);
    }
    return burst;
}

HostileBurst chatFlood(const HostileZone& z, std::mt19937&) {
    HostileBurst burst;
    for (uint32_t i = 0; i < 5000; ++i)
        burst.push_back(chatMessage(z.sequence + i).bytes);
    return burst;
}

HostileBurst snapshotFlood(const HostileZone& z, std::mt19937&) {
    HostileBurst burst;
    const ZoneMotion motion = sessionZoneMotion(z.instance, z.layoutId, -500, -2000);
    // Turns the client's tick into an update number, so the flood goes on from where the client
    // is. The subtraction is unsigned: z.tick must be at least kFirstUpdateTick or it wraps.
    const uint32_t first = z.tick - kFirstUpdateTick;
    for (uint32_t n = first; n < first + 1500; ++n)
        for (std::vector<uint8_t>& m : zoneUpdateMessages(motion, n))
            burst.push_back(std::move(m));
    return burst;
}

// Ids 1000 to 20999 each come up once, so every update names a new ship instead of moving an
// earlier one.
HostileBurst shipUpdateFlood(const HostileZone& z, std::mt19937&) {
    HostileBurst burst;
    for (uint32_t i = 0; i < kFloodCount; ++i)
        burst.push_back(entityUpdate(z, z.sequence + i, kFirstFloodShip + i).bytes);
    return burst;
}

// Ids start at 1000 + 20000 = 21000, just past those of shipUpdateFlood, so the removals name
// ships which that flood does not bring in.
HostileBurst shipRemovalFlood(const HostileZone& z, std::mt19937&) {
    HostileBurst burst;
    for (uint32_t i = 0; i < kFloodCount; ++i)
        burst.push_back(entityEvent(z, z.sequence + i, kFirstFloodShip + kFloodCount + i).bytes);
    return burst;
}

HostileBurst shotFlood(const HostileZone& z, std::mt19937&) {
    HostileBurst burst;
    for (uint32_t i = 0; i < kFloodCount; ++i)
        burst.push_back(shotFired(z, z.sequence + i, kFirstFloodShip + i).bytes);
    return burst;
}

// 200 rounds of five types make 1000 messages, each with a random body of its own.
HostileBurst largestMessagesFlood(const HostileZone& z, std::mt19937& random) {
    HostileBurst burst;
    for (int i = 0; i < 200; ++i) {
        for (const T type : {T::PilotStorageUpdate, T::MarketUpdate, T::ActiveShipUpdate,
                             T::ShipRecordUpdate, T::PilotBookmarks}) {
            std::vector<uint8_t> m = randomMessage(static_cast<uint16_t>(type), random);
            putInstance(m, type, z.instance);
            burst.push_back(std::move(m));
        }
    }
    return burst;
}

HostileBurst openTransfers(const HostileZone& z, std::mt19937&) {
    HostileBurst burst;
    // Two chunks' worth, of which only the first is sent, so none of the 3000 transfers can
    // complete.
    const std::vector<uint8_t> payload(2048, 7);
    // Falling ids: a newer transfer of a kind would drop the older ones still open.
    for (uint32_t i = 0; i < 3000; ++i)
        burst.push_back(transferChunk(shipUpdateTransfer(z, z.sequence + 3000 - i), payload, 0));
    return burst;
}

HostileBurst transfersPastBudget(const HostileZone& z, std::mt19937&) {
    HostileBurst burst;
    const std::vector<uint8_t> payload(1u << 20, 9);
    // Each head announces 1 MiB and brings 1024 bytes of it, so the burst announces 80 MiB in
    // little more than 80 KiB. The ids fall from z.sequence + 100 to + 21, for the same reason as
    // in openTransfers.
    for (uint32_t i = 0; i < 80; ++i)
        burst.push_back(transferChunk(shipUpdateTransfer(z, z.sequence + 100 - i), payload, 0));
    return burst;
}

HostileBurst halfATransfer(const HostileZone& z, std::mt19937& random) {
    std::vector<uint8_t> payload(10 * 1024);
    fillRandom(payload, 0, random);
    HostileBurst chunks = transferChunks(shipUpdateTransfer(z, z.sequence), payload);
    // 10 x 1024 bytes give ten chunks; the last five are dropped, so the transfer stays open.
    chunks.resize(5);
    return chunks;
}

HostileBurst otherProtocolVersion(const HostileZone& z, std::mt19937&) {
    std::vector<uint8_t> m = ownShipHit(z, z.sequence).bytes;
    // The rest is an ordinary hit on the own ship, so the version is the only thing wrong with it.
    putU16(m, 4, kProtocolVersion - 1);
    return {m};
}

}  // namespace halcyra::testing
