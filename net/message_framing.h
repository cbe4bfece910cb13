#pragma once
// The game message frame: the 8-byte header every message starts with, the table of message
// types with their exact sizes, and the tests that decide whether a received message is looked
// at any further. Bodies are read through ByteReader (rules/byte_codec.h); every length formula
// with a count taken from a message is computed in 64 bits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "rules/byte_codec.h"

namespace halcyra {

inline constexpr uint32_t kMessageMagic = 0x52414348;  // the bytes 'H', 'C', 'A', 'R'
inline constexpr uint16_t kProtocolVersion = 139;
inline constexpr size_t kMessageHeaderSize = 8;

struct MessageHeader {
    uint32_t magic = kMessageMagic;
    uint16_t version = kProtocolVersion;
    uint16_t type = 0;
};

enum class MessageType : uint16_t {
    OwnShipStatus = 1,
    PilotIdentity = 2,
    ZoneSnapshot = 3,
    ZoneLayoutUpdate = 4,
    OwnShipHit = 6,
    EntityEvent = 7,
    ResourceAward = 8,
    ShotFired = 9,
    PortalRequest = 10,
    TransitRequest = 11,
    RecoverPilotRequest = 12,
    ChatSend = 13,
    ChatMessage = 14,
    PilotRoster = 15,
    ModuleCommand = 16,
    ZoneEvent = 17,
    SessionHello = 18,
    LoginRequest = 19,
    LoginResult = 20,
    SensorContacts = 21,
    BurstAward = 22,
    OwnShipRelocation = 23,
    HangarStoreShip = 24,
    HangarStoreResult = 25,
    ShipRecordUpdate = 26,
    ShipRecordAck = 27,
    StationRequest = 28,
    CasinoTableState = 29,
    SquadChange = 30,
    ModeRequest = 31,
    ModeResult = 32,
    EscortLobbyUpdate = 33,
    EscortLobbyStatus = 34,
    EscortMissionStatus = 35,
    RouteCalibration = 36,
    ServerPresence = 37,
    EntityUpdate = 38,
    ZoneFeature = 40,
    ZoneEntryGranted = 41,
    HarmonicFieldStop = 42,
    StateTransferChunk = 43,
    TransferAck = 44,
    FlightInput = 45,
    ZoneAction = 46,
    ActiveShipUpdate = 47,
    WeaponFire = 50,
    StarbaseTransaction = 51,
    PilotStorageUpdate = 52,
    JurisdictionStatus = 53,
    MiningAssignment = 54,
    ModuleStateUpdate = 55,
    MarketOrder = 56,
    MarketUpdate = 57,
    SaleResult = 58,
    DepotRequest = 59,
    ForgeJobStatus = 60,
    PilotFlagsUpdate = 61,
    PilotFlagsState = 62,
    TargetLockRequest = 64,
    WeaponSlotStatus = 65,
    BookmarkRequest = 66,
    PilotBookmarks = 67,
    ContainerRequest = 68,
    ContainerContents = 69,
    NavigationCommand = 70,
    NavigationState = 71,
    LogoutRequest = 72,
    OwnShipState = 73,
    RiftEntryResult = 74,
    KenoTicketResult = 75,
    CasinoGameOutcome = 76,
    ObjectInteraction = 77,
    SensorInspectResult = 78,
};

inline constexpr uint16_t kHighestMessageType = 78;

enum class MessageDirection : uint8_t {
    Unused,  // never sent, never accepted
    Local,   // uses the header shape but never travels
    ToServer,
    ToClient,
};

// How a type's exact length is found: a fixed size, or a formula over counts that the message
// itself carries (expectedMessageLength).
enum class MessageSizeRule : uint8_t {
    Fixed,
    ZoneSnapshot,
    ZoneLayout,
    PilotRoster,
    SensorContacts,
    CasinoTable,
    EscortLobby,
    TransferChunk,
};

struct MessageTypeInfo {
    std::string_view name;
    MessageDirection direction;
    MessageSizeRule sizeRule;
    uint32_t size;  // the fixed size, or the size with every count 0 (the smallest length)
};

// Indexed by type number; row 0 and the five unused numbers are Unused.
extern const std::array<MessageTypeInfo, kHighestMessageType + 1> kMessageTypes;

// Null for 0, an unused number or a number above 78.
const MessageTypeInfo* messageTypeInfo(uint16_t type);

// Record and list limits that the size formulas use.
inline constexpr uint32_t kZoneSnapshotHeadSize = 28;
inline constexpr uint32_t kZonePilotSize = 174;
inline constexpr uint32_t kReplicatedShipSize = 50;
inline constexpr uint32_t kZoneShotSize = 47;
inline constexpr uint32_t kZoneWreckSize = 35;
inline constexpr uint32_t kZonePickupSize = 41;
inline constexpr uint32_t kZoneEffectFieldSize = 25;
inline constexpr uint32_t kMaxSnapshotPilots = 100;
inline constexpr uint32_t kMaxSnapshotShips = 177;
inline constexpr uint32_t kMaxSnapshotShots = 512;
inline constexpr uint32_t kMaxSnapshotWrecks = 320;
inline constexpr uint32_t kMaxSnapshotPickups = 1024;
inline constexpr uint32_t kMaxSnapshotEffectFields = 16;
inline constexpr uint32_t kRosterEntrySize = 35;
inline constexpr uint32_t kMaxRosterEntries = 100;
inline constexpr uint32_t kSensorContactSize = 20;
inline constexpr uint32_t kMaxSensorContacts = 277;
inline constexpr uint32_t kCasinoParticipantSize = 29;
inline constexpr uint32_t kCasinoBetSize = 11;
inline constexpr uint32_t kEscortMemberSize = 26;
inline constexpr uint32_t kMaxEscortMembers = 8;
inline constexpr uint32_t kTransferChunkHeadSize = 52;
inline constexpr uint32_t kMaxTransferChunkBytes = 1024;
inline constexpr uint32_t kZoneLayoutHeadSize = 62;

// Reads the 8-byte header; the reader's error is set when fewer than 8 bytes remain.
MessageHeader readMessageHeader(ByteReader& in);
void writeMessageHeader(ByteWriter& out, MessageType type);

// True when the first 8 bytes are the header of `type` with magic HCAR and version 139. The
// length beyond the header is not looked at.
bool hasMessageHeader(std::span<const uint8_t> message, MessageType type);

// The header of `type` and exactly the fixed size the type table gives it.
bool isFixedMessage(std::span<const uint8_t> message, MessageType type);

// The header of `type` and exactly the length its size rule gives, counts included.
bool isWholeMessage(std::span<const uint8_t> message, MessageType type);

// A reader over the body, after the 8-byte header; the caller has checked the length.
inline ByteReader messageBodyReader(std::span<const uint8_t> message) {
    return ByteReader(message.subspan(kMessageHeaderSize));
}

// The exact length a message of its header's type must have, computed from the counts the
// message carries, in 64 bits; 0 when the type is not known or the counts cannot be read
// (including a count above its type's limit where the formula names one, and, for a zone
// layout, a raster walk that leaves the message).
uint64_t expectedMessageLength(std::span<const uint8_t> message);

enum class FrameVerdict : uint8_t {
    Drop,            // silently released
    UpdateRequired,  // right magic, another protocol version: the connection ends for good
    Accept,          // a server type of the right length: its body rules come next
};

struct FrameResult {
    FrameVerdict verdict = FrameVerdict::Drop;
    MessageType type{};
};

// Steps 2 to 6 of accepting a received message: length of at least a header, the magic, the
// protocol version, a type this client receives, and the exact length of that type.
FrameResult checkReceivedFrame(std::span<const uint8_t> message);

// Which zone instance a zone-bound server message must carry to be looked at further.
enum class ZoneBinding : uint8_t {
    None,              // not bound to a zone instance here
    Current,           // the current zone instance
    CurrentOrPending,  // also the instance of a zone being entered
    PendingOnly,       // only the instance of the zone being entered
};

struct ZoneInstanceField {
    ZoneBinding binding = ZoneBinding::None;
    uint32_t offset = 0;  // of the u32 instance id inside the message
};

// The instance field of a server message type; `RiftEntryResult` only echoes the instance of
// its request, which the network step compares, so it counts as not bound here.
ZoneInstanceField zoneInstanceField(MessageType type);

// False when the message is zone-bound and its instance id is not the one its binding asks for.
// The message must already have passed the frame tests (its length is not checked again).
bool isZoneInstanceAccepted(std::span<const uint8_t> message, MessageType type,
                            uint32_t currentInstance, uint32_t pendingInstance);

// Sequences, ticks and transfer ids are compared by their signed 32-bit difference, so the
// rule survives the wrap of a counter: newer when candidate - held, as a signed value, is
// above 0. Equal values are not newer.
inline bool isSequenceAfter(uint32_t candidate, uint32_t held) {
    return static_cast<int32_t>(candidate - held) > 0;
}
// Candidate equal to or newer than held.
inline bool isSameOrNewerSequence(uint32_t candidate, uint32_t held) {
    return candidate == held || isSequenceAfter(candidate, held);
}
// Newer than the last applied value, and not behind the floor (equal to it or newer).
inline bool isNewerSequence(uint32_t candidate, uint32_t lastApplied, uint32_t floor) {
    return isSequenceAfter(candidate, lastApplied) && isSameOrNewerSequence(candidate, floor);
}
// The pilot flags alone compare unsigned and accept an equal sequence.
inline bool isPilotFlagsSequenceAccepted(uint32_t candidate, uint32_t held) {
    return candidate >= held;
}

}  // namespace halcyra
