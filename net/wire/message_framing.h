#pragma once
// net/wire/: the wire: message frames, held message images, field readers, record lane tests, the
// request layouts and the zone action codes.
// May include: net/, rules/ and the transport (platform/transport/).
//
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

namespace detail {

using D = MessageDirection;
using R = MessageSizeRule;

constexpr MessageTypeInfo kUnusedType{"", D::Unused, R::Fixed, 0};

constexpr std::array<MessageTypeInfo, kHighestMessageType + 1> makeMessageTypes() {
    std::array<MessageTypeInfo, kHighestMessageType + 1> t{};
    for (auto& row : t)
        row = kUnusedType;
    t[1] = {"OwnShipStatus", D::Local, R::Fixed, 162};
    t[2] = {"PilotIdentity", D::ToClient, R::Fixed, 12};
    t[3] = {"ZoneSnapshot", D::ToClient, R::ZoneSnapshot, kZoneSnapshotHeadSize};
    t[4] = {"ZoneLayoutUpdate", D::ToClient, R::ZoneLayout, kZoneLayoutHeadSize};
    t[6] = {"OwnShipHit", D::ToClient, R::Fixed, 28};
    t[7] = {"EntityEvent", D::ToClient, R::Fixed, 37};
    t[8] = {"ResourceAward", D::ToClient, R::Fixed, 44};
    t[9] = {"ShotFired", D::ToClient, R::Fixed, 63};
    t[10] = {"PortalRequest", D::ToServer, R::Fixed, 12};
    t[11] = {"TransitRequest", D::ToServer, R::Fixed, 20};
    t[12] = {"RecoverPilotRequest", D::ToServer, R::Fixed, 12};
    t[13] = {"ChatSend", D::ToServer, R::Fixed, 197};
    t[14] = {"ChatMessage", D::ToClient, R::Fixed, 235};
    t[15] = {"PilotRoster", D::ToClient, R::PilotRoster, 14};
    t[16] = {"ModuleCommand", D::ToServer, R::Fixed, 21};
    t[17] = {"ZoneEvent", D::ToClient, R::Fixed, 47};
    t[18] = {"SessionHello", D::ToClient, R::Fixed, 44};
    t[19] = {"LoginRequest", D::ToServer, R::Fixed, 246};
    t[20] = {"LoginResult", D::ToClient, R::Fixed, 172};
    t[21] = {"SensorContacts", D::ToClient, R::SensorContacts, 18};
    t[22] = {"BurstAward", D::ToClient, R::Fixed, 28};
    t[23] = {"OwnShipRelocation", D::ToClient, R::Fixed, 61};
    t[24] = {"HangarStoreShip", D::ToServer, R::Fixed, 1390};
    t[25] = {"HangarStoreResult", D::ToClient, R::Fixed, 86};
    t[26] = {"ShipRecordUpdate", D::ToClient, R::Fixed, 1394};
    t[27] = {"ShipRecordAck", D::ToServer, R::Fixed, 16};
    t[28] = {"StationRequest", D::ToServer, R::Fixed, 52};
    t[29] = {"CasinoTableState", D::ToClient, R::CasinoTable, 1489};
    t[30] = {"SquadChange", D::ToServer, R::Fixed, 18};
    t[31] = {"ModeRequest", D::ToServer, R::Fixed, 13};
    t[32] = {"ModeResult", D::ToClient, R::Fixed, 79};
    t[33] = {"EscortLobbyUpdate", D::ToServer, R::Fixed, 17};
    t[34] = {"EscortLobbyStatus", D::ToClient, R::EscortLobby, 17};
    t[35] = {"EscortMissionStatus", D::ToClient, R::Fixed, 88};
    t[36] = {"RouteCalibration", D::ToServer, R::Fixed, 21};
    t[37] = {"ServerPresence", D::ToClient, R::Fixed, 16};
    t[38] = {"EntityUpdate", D::ToClient, R::Fixed, 70};
    t[40] = {"ZoneFeature", D::ToClient, R::Fixed, 29};
    t[41] = {"ZoneEntryGranted", D::ToClient, R::Fixed, 24};
    t[42] = {"HarmonicFieldStop", D::ToServer, R::Fixed, 16};
    t[43] = {"StateTransferChunk", D::ToClient, R::TransferChunk, kTransferChunkHeadSize};
    t[44] = {"TransferAck", D::ToServer, R::Fixed, 30};
    t[45] = {"FlightInput", D::ToServer, R::Fixed, 28};
    t[46] = {"ZoneAction", D::ToServer, R::Fixed, 33};
    t[47] = {"ActiveShipUpdate", D::ToClient, R::Fixed, 1410};
    t[50] = {"WeaponFire", D::ToServer, R::Fixed, 21};
    t[51] = {"StarbaseTransaction", D::ToServer, R::Fixed, 53};
    t[52] = {"PilotStorageUpdate", D::ToClient, R::Fixed, 38451};
    t[53] = {"JurisdictionStatus", D::ToClient, R::Fixed, 41};
    t[54] = {"MiningAssignment", D::ToServer, R::Fixed, 21};
    t[55] = {"ModuleStateUpdate", D::ToClient, R::Fixed, 256};
    t[56] = {"MarketOrder", D::ToServer, R::Fixed, 126};
    t[57] = {"MarketUpdate", D::ToClient, R::Fixed, 6571};
    t[58] = {"SaleResult", D::ToClient, R::Fixed, 28};
    t[59] = {"DepotRequest", D::ToServer, R::Fixed, 33};
    t[60] = {"ForgeJobStatus", D::ToClient, R::Fixed, 298};
    t[61] = {"PilotFlagsUpdate", D::ToServer, R::Fixed, 17};
    t[62] = {"PilotFlagsState", D::ToClient, R::Fixed, 18};
    t[64] = {"TargetLockRequest", D::ToServer, R::Fixed, 49};
    t[65] = {"WeaponSlotStatus", D::ToClient, R::Fixed, 236};
    t[66] = {"BookmarkRequest", D::ToServer, R::Fixed, 60};
    t[67] = {"PilotBookmarks", D::ToClient, R::Fixed, 1518};
    t[68] = {"ContainerRequest", D::ToServer, R::Fixed, 27};
    t[69] = {"ContainerContents", D::ToClient, R::Fixed, 599};
    t[70] = {"NavigationCommand", D::ToServer, R::Fixed, 30};
    t[71] = {"NavigationState", D::ToClient, R::Fixed, 109};
    t[72] = {"LogoutRequest", D::ToServer, R::Fixed, 52};
    t[73] = {"OwnShipState", D::ToClient, R::Fixed, 144};
    t[74] = {"RiftEntryResult", D::ToClient, R::Fixed, 25};
    t[75] = {"KenoTicketResult", D::ToClient, R::Fixed, 58};
    t[76] = {"CasinoGameOutcome", D::ToClient, R::Fixed, 499};
    t[77] = {"ObjectInteraction", D::ToServer, R::Fixed, 21};
    t[78] = {"SensorInspectResult", D::ToClient, R::Fixed, 51};
    return t;
}

}  // namespace detail

// Indexed by type number; row 0 and the five unused numbers are Unused. Held in the header so
// that message images can take their sizes from it at compile time.
inline constexpr std::array<MessageTypeInfo, kHighestMessageType + 1> kMessageTypes =
    detail::makeMessageTypes();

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
