/*
 * Decides whether a span of received bytes is a message the client looks at further, and reads and
 * writes the header that messages start with. A frame passes through the header tests, the type
 * table and a length formula chosen by the type's size rule, and is accepted only when that length
 * equals the bytes received. The zone instance test is a separate step after that and compares the
 * id inside the message with the current and pending instance. Nothing here keeps state: results
 * follow from the arguments and the constant tables alone.
 */
#include "net/wire/message_framing.h"

namespace halcyra {

namespace {

using D = MessageDirection;
using R = MessageSizeRule;

constexpr int countUsedTypes(const std::array<MessageTypeInfo, kHighestMessageType + 1>& t) {
    int n = 0;
    // Row 0 is walked too: 79 rows, less row 0 and the five unused numbers, give 73.
    for (const auto& row : t)
        n += row.direction != D::Unused ? 1 : 0;
    return n;
}

// 78 numbers less the five that are never used.
static_assert(countUsedTypes(kMessageTypes) == 73);
// The count alone would still hold if one number were freed and another taken, so the unused ones
// are pinned by number.
static_assert(kMessageTypes[5].direction == D::Unused && kMessageTypes[39].direction == D::Unused &&
              kMessageTypes[48].direction == D::Unused &&
              kMessageTypes[49].direction == D::Unused &&
              kMessageTypes[63].direction == D::Unused && kMessageTypes[0].direction == D::Unused);
static_assert(kMessageTypes[static_cast<size_t>(MessageType::SensorInspectResult)].size == 51);
static_assert(kMessageTypes[static_cast<size_t>(MessageType::PilotStorageUpdate)].size == 38451);

// A little-endian value at a fixed offset; the caller has checked the length.
uint32_t u16At(std::span<const uint8_t> m, size_t offset) {
    return static_cast<uint32_t>(m[offset]) | (static_cast<uint32_t>(m[offset + 1]) << 8);
}
uint32_t u32At(std::span<const uint8_t> m, size_t offset) {
    // The high half is already a 32-bit unsigned value, so the shift by 16 loses nothing: bytes 48
    // 43 41 52 (hex) give 0x52414348.
    return u16At(m, offset) | (u16At(m, offset + 2) << 16);
}

// Gives 0 for a short head or a count above its limit. Two pilots and one shot make 28 + 2 × 174 +
// 47 = 423 bytes.
uint64_t zoneSnapshotLength(std::span<const uint8_t> m) {
    if (m.size() < kZoneSnapshotHeadSize) return 0;
    // The six counts fill bytes 16 to 27, the end of the 28-byte head, so the size test above
    // covers these reads.
    const uint64_t p = u16At(m, 16), s = u16At(m, 18), o = u16At(m, 20), a = u16At(m, 22),
                   c = u16At(m, 24), f = u16At(m, 26);
    if (p > kMaxSnapshotPilots || s > kMaxSnapshotShips || o > kMaxSnapshotShots ||
        a > kMaxSnapshotWrecks || c > kMaxSnapshotPickups || f > kMaxSnapshotEffectFields)
        return 0;
    return kZoneSnapshotHeadSize + kZonePilotSize * p + kReplicatedShipSize * s +
           kZoneShotSize * o + kZoneWreckSize * a + kZonePickupSize * c + kZoneEffectFieldSize * f;
}

// 62 + the rasters (each a 20-byte head and its cells) + 20 S + 28 A + 12 O. The raster walk
// reads each raster head only while it lies inside the message, so a huge raster count ends
// as soon as the bytes do.
uint64_t zoneLayoutLength(std::span<const uint8_t> m) {
    if (m.size() < kZoneLayoutHeadSize) return 0;
    const uint64_t obstacles = u32At(m, 46);
    const uint64_t rasters = u32At(m, 50);
    const uint64_t sites = u32At(m, 54);
    const uint64_t areas = u32At(m, 58);
    if (obstacles > 320) return 0;
    uint64_t pos = kZoneLayoutHeadSize;
    for (uint64_t i = 0; i < rasters; ++i) {
        // Cannot wrap below zero: pos starts within the message and the test at the end of each
        // turn keeps it there.
        if (m.size() - pos < 20) return 0;
        // The cell byte count is the last field of the 20-byte raster head. From 62, a raster of
        // 100 cells moves pos to 182.
        pos += 20 + static_cast<uint64_t>(u32At(m, static_cast<size_t>(pos) + 16));
        if (pos > m.size()) return 0;
    }
    // This may exceed the bytes present, as the tail is not walked; the comparison with the real
    // size is left to the caller.
    return pos + 20 * sites + 28 * areas + 12 * obstacles;
}

struct ZoneBindingRow {
    MessageType type;
    ZoneBinding binding;
    uint32_t offset;
};

using B = ZoneBinding;
// Offsets count from the start of the message, header included. A type without a row here counts
// as unbound, so its messages pass whatever instance they belong to.
constexpr std::array<ZoneBindingRow, 22> kZoneBindings = {{
    {MessageType::ZoneSnapshot, B::Current, 12},
    {MessageType::OwnShipHit, B::Current, 16},
    {MessageType::EntityEvent, B::Current, 17},
    {MessageType::ResourceAward, B::Current, 16},
    {MessageType::ShotFired, B::Current, 16 + 28},  // inside the shot record
    {MessageType::ZoneEvent, B::Current, 16},
    {MessageType::SensorContacts, B::Current, 12},
    {MessageType::OwnShipRelocation, B::CurrentOrPending, 16},
    {MessageType::EscortMissionStatus, B::Current, 12},
    {MessageType::EntityUpdate, B::Current, 16},
    {MessageType::ZoneFeature, B::CurrentOrPending, 12},
    {MessageType::ZoneEntryGranted, B::PendingOnly, 12},
    {MessageType::ActiveShipUpdate, B::Current, 12},
    {MessageType::JurisdictionStatus, B::Current, 12},
    {MessageType::ModuleStateUpdate, B::Current, 12},
    {MessageType::MarketUpdate, B::Current, 16},
    {MessageType::ForgeJobStatus, B::Current, 16},
    {MessageType::WeaponSlotStatus, B::Current, 12},
    {MessageType::ContainerContents, B::Current, 12},
    {MessageType::NavigationState, B::Current, 12},
    {MessageType::OwnShipState, B::Current, 12},
    {MessageType::SensorInspectResult, B::Current, 12},
}};

}  // namespace

ZoneInstanceField zoneInstanceField(MessageType type) {
    for (const ZoneBindingRow& row : kZoneBindings)
        if (row.type == type) return {row.binding, row.offset};
    return {};
}

bool isZoneInstanceAccepted(std::span<const uint8_t> message, MessageType type,
                            uint32_t currentInstance, uint32_t pendingInstance) {
    const ZoneInstanceField field = zoneInstanceField(type);
    if (field.binding == B::None) return true;
    // Refuses a message too short to hold the id before the four bytes are read.
    if (message.size() < static_cast<size_t>(field.offset) + 4) return false;
    const uint32_t instance = u32At(message, field.offset);
    // With current 7 and pending 9, a ZoneFeature carrying 9 passes, a ZoneSnapshot carrying 9
    // does not, and a ZoneEntryGranted passes only with 9.
    switch (field.binding) {
        case B::Current:
            return instance == currentInstance;
        case B::CurrentOrPending:
            return instance == currentInstance || instance == pendingInstance;
        case B::PendingOnly:
            return instance == pendingInstance;
        case B::None:
            break;
    }
    return true;
}

const MessageTypeInfo* messageTypeInfo(uint16_t type) {
    // Keeps the index inside the table for any 16-bit number taken from a message.
    if (type == 0 || type > kHighestMessageType) return nullptr;
    const MessageTypeInfo& row = kMessageTypes[type];
    return row.direction == D::Unused ? nullptr : &row;
}

MessageHeader readMessageHeader(ByteReader& in) {
    MessageHeader h;
    h.magic = in.u32();
    h.version = in.u16();
    h.type = in.u16();
    return h;
}

void writeMessageHeader(ByteWriter& out, MessageType type) {
    out.u32(kMessageMagic);
    out.u16(kProtocolVersion);
    out.u16(static_cast<uint16_t>(type));
}

bool hasMessageHeader(std::span<const uint8_t> message, MessageType type) {
    ByteReader in(message);
    const MessageHeader h = readMessageHeader(in);
    // A span under 8 bytes fails through the reader's error, so callers need no length test first.
    return in.ok() && h.magic == kMessageMagic && h.version == kProtocolVersion &&
           h.type == static_cast<uint16_t>(type);
}

bool isFixedMessage(std::span<const uint8_t> message, MessageType type) {
    const MessageTypeInfo* info = messageTypeInfo(static_cast<uint16_t>(type));
    // Types with counted lists are refused here even at their smallest length; isWholeMessage
    // handles those.
    return info && info->sizeRule == R::Fixed && message.size() == info->size &&
           hasMessageHeader(message, type);
}

bool isWholeMessage(std::span<const uint8_t> message, MessageType type) {
    if (!hasMessageHeader(message, type)) return false;
    const uint64_t expected = expectedMessageLength(message);
    return expected != 0 && expected == message.size();
}

uint64_t expectedMessageLength(std::span<const uint8_t> message) {
    if (message.size() < kMessageHeaderSize) return 0;
    // The type is the header's last field, at byte 6. Magic and version are not tested here, so
    // callers check them first.
    const MessageTypeInfo* info = messageTypeInfo(static_cast<uint16_t>(u16At(message, 6)));
    if (!info) return 0;
    switch (info->sizeRule) {
        case R::Fixed:
            return info->size;
        case R::ZoneSnapshot:
            return zoneSnapshotLength(message);
        case R::ZoneLayout:
            return zoneLayoutLength(message);
        // The count ends at byte 14, where the entries begin: 3 entries make 14 + 3 × 35 = 119
        // bytes.
        case R::PilotRoster: {
            if (message.size() < 14) return 0;
            const uint64_t n = u16At(message, 12);
            return n > kMaxRosterEntries ? 0 : 14 + kRosterEntrySize * n;
        }
        case R::SensorContacts: {
            if (message.size() < 18) return 0;
            const uint64_t n = u16At(message, 16);
            return n > kMaxSensorContacts ? 0 : 18 + kSensorContactSize * n;
        }
        // The 40-byte test only covers reading the two counts. The fixed part is 1489 bytes, so 2
        // participants and 1 bet make 1489 + 58 + 11 = 1558.
        case R::CasinoTable: {
            if (message.size() < 40) return 0;
            const uint64_t participants = u16At(message, 36);
            const uint64_t bets = u16At(message, 38);
            return info->size + kCasinoParticipantSize * participants + kCasinoBetSize * bets;
        }
        // Three more fixed bytes follow the count, hence 17 and not 14: 2 members make 69 bytes.
        case R::EscortLobby: {
            if (message.size() < 14) return 0;
            const uint64_t n = u16At(message, 12);
            return n > kMaxEscortMembers ? 0 : 17 + kEscortMemberSize * n;
        }
        case R::TransferChunk: {
            if (message.size() < kTransferChunkHeadSize) return 0;
            const uint64_t chunk = u16At(message, 48);
            // An empty chunk has no valid length, so the smallest message is 53 bytes and the
            // largest 1076.
            if (chunk < 1 || chunk > kMaxTransferChunkBytes) return 0;
            return kTransferChunkHeadSize + chunk;
        }
    }
    return 0;
}

FrameResult checkReceivedFrame(std::span<const uint8_t> message) {
    // The verdict starts as Drop, so each early return below that leaves it alone drops the
    // message.
    FrameResult result;
    if (message.size() < kMessageHeaderSize) return result;
    ByteReader in(message);
    const MessageHeader h = readMessageHeader(in);
    // Magic comes before version, so that foreign bytes are dropped and cannot end the connection
    // with UpdateRequired.
    if (h.magic != kMessageMagic) return result;
    // Tested before type and length, because the table describes this protocol version only.
    if (h.version != kProtocolVersion) {
        result.verdict = FrameVerdict::UpdateRequired;
        return result;
    }
    const MessageTypeInfo* info = messageTypeInfo(h.type);
    // Known types that the client itself sends, or that never travel, are dropped as well.
    if (!info || info->direction != D::ToClient) return result;
    const uint64_t expected = expectedMessageLength(message);
    // The match is exact: missing bytes and trailing bytes both drop the message.
    if (expected == 0 || expected != message.size()) return result;
    result.verdict = FrameVerdict::Accept;
    result.type = static_cast<MessageType>(h.type);
    return result;
}

}  // namespace halcyra
