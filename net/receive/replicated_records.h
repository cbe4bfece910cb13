#pragma once
// Records that the client keeps of the server's state besides whole message images: the
// fixed-size records of state transfers, the shot trails, the target locks, the per-entity
// tick book, the casino images and the connection figures.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "net/messages/zone_snapshot.h"
#include "net/wire/message_images.h"

namespace halcyra {

inline constexpr size_t kPilotNameRecordSize = 40;
inline constexpr size_t kBaselinePilotSize = 97;
inline constexpr size_t kEntityRemovalSize = 27;
inline constexpr size_t kTargetLockEntrySize = 64;
inline constexpr size_t kRealmHealthSize = 79;
inline constexpr size_t kIssuedPasskeyBytes = 32;

// Where the fields of a nearby contact lie in its 64-byte record: the transfer's checks and the
// contact list read them from this one table.
namespace contact_record {
inline constexpr size_t kId = 0;
inline constexpr size_t kX = 4;
inline constexpr size_t kY = 8;
inline constexpr size_t kRadius = 12;
inline constexpr size_t kHeading = 16;
inline constexpr size_t kRange = 20;
inline constexpr size_t kDistance = 24;
inline constexpr size_t kKind = 26;
inline constexpr size_t kHullClass = 27;     // the entry rule's "at most 21"
inline constexpr size_t kDesignDigits = 28;  // four bytes, at most 2 each
inline constexpr size_t kHostility = 32;
inline constexpr size_t kNpcFlags = 33;
inline constexpr size_t kThreat = 34;
inline constexpr size_t kShieldPercent = 35;  // 0-100, 255 no reading
inline constexpr size_t kHullPercent = 36;
inline constexpr size_t kThirdPercent = 37;
inline constexpr size_t kFaction = 38;
inline constexpr size_t kNpcType = 39;
inline constexpr size_t kSpecialist = 40;
inline constexpr size_t kResource = 41;
// The pilot name runs up to the entry rule's zero byte at 61, so it always ends there.
inline constexpr size_t kPilotName = 42;
inline constexpr size_t kPilotNameBytes = 20;
inline constexpr size_t kFactionShip = 62;
inline constexpr size_t kDisposition = 63;
}  // namespace contact_record

using PilotNameRecord = std::array<uint8_t, kPilotNameRecordSize>;
using BaselinePilot = std::array<uint8_t, kBaselinePilotSize>;
using EntityRemoval = std::array<uint8_t, kEntityRemovalSize>;
using TargetLockEntry = std::array<uint8_t, kTargetLockEntrySize>;
using RealmHealthRecord = std::array<uint8_t, kRealmHealthSize>;
using CasinoParticipant = std::array<uint8_t, kCasinoParticipantSize>;
using RouletteBet = std::array<uint8_t, kCasinoBetSize>;

// Queue and list limits; a queue with a limit drops its oldest entry when an append passes it.
inline constexpr size_t kMaxHeldChatMessages = 32;
inline constexpr size_t kMaxHeldForgeJobStatus = 4;
inline constexpr size_t kMaxHeldMarketUpdates = 4;
inline constexpr size_t kMaxHeldSaleResults = 16;
inline constexpr size_t kMaxDestroyedObjects = 64;
inline constexpr size_t kMaxShotTrailSegments = 4096;
inline constexpr size_t kMaxTrackedShots = 256;
inline constexpr size_t kMaxSentFlightInputs = 60;

// Appends and, when the queue now holds more than `limit`, drops the oldest entries.
template <typename T>
void appendBounded(std::vector<T>& queue, const T& item, size_t limit) {
    queue.push_back(item);
    if (queue.size() > limit)
        queue.erase(queue.begin(),
                    queue.begin() + static_cast<std::ptrdiff_t>(queue.size() - limit));
}

// A ship id with the server tick that last touched it.
struct ShipTick {
    uint32_t id = 0;
    uint32_t tick = 0;
};

// The smoothing offset a shot's drawn position still carries after a correction.
struct ShotTrailOffset {
    float x = 0;
    float y = 0;
};

struct TrackedShot {
    ZoneShot shot{};
    uint32_t tick = 0;
    float age = 0;
};

// One drawn stretch of a shot's path, with the shot values the trail is drawn with.
struct ShotTrailSegment {
    float startX = 0;
    float startY = 0;
    float endX = 0;
    float endY = 0;
    float age = 0;
    uint32_t layer = 0;  // shot byte 35
    uint32_t owner = 0;  // shot byte 4
    uint8_t flag = 0;    // shot byte 32
    uint16_t squad = 0;  // shot byte 45: the owner's squad
};

struct ObjectUpdates {
    uint32_t instanceId = 0;
    std::vector<TrackedShot> trackedShots;
    std::vector<ShotTrailSegment> segments;
};

// The server's view of the own target locks, as the last target-lock transfer gave it.
struct TargetLocks {
    uint32_t transferId = 0;
    uint32_t instanceId = 0;
    std::vector<TargetLockEntry> entries;
};

// The last tick seen of each zone entity, keyed by entity kind (0 pilot, 1 machine ship,
// 2 shot, 3 wreck, 4 pickup, 5 effect field) and id, with a floor per kind.
inline constexpr size_t kEntityKindCount = 6;

struct EntityKey {
    uint8_t kind = 0;
    uint32_t id = 0;
    bool operator==(const EntityKey&) const = default;
};

struct EntityKeyHash {
    size_t operator()(const EntityKey& k) const {
        return static_cast<size_t>((static_cast<uint64_t>(k.id) << 8) ^ k.kind);
    }
};

struct EntitySequence {
    uint32_t tick = 0;
    uint8_t live = 0;
    // The removal sequence of the removal record that last stamped the entity; 0 none. Orders
    // two removal records that carry the same entity tick.
    uint32_t removalSequence = 0;
};

struct EntitySequences {
    std::unordered_map<EntityKey, EntitySequence, EntityKeyHash> entities;
    std::array<uint32_t, kEntityKindCount> floorTicks{};
};

// The pilot's keno ticket (bytes 8 to 56 of the last KenoTicketResult, as the server decided
// it) and how far its draw has been shown.
inline constexpr size_t kKenoTicketBytes = 49;
struct KenoDraw {
    std::array<uint8_t, kKenoTicketBytes> ticket{};
    uint8_t drawSpeed = 2;  // 1 fast, 2 medium, other slow
    uint8_t numbersShown = 0;
    double lastAdvanceTime = 0;
    float stepTimer = 0;
    uint8_t drawing = 0;
};

// The casino images: the table state as received and the last outcome of each game slot
// (roulette, derby), the keno draw, and what the advance of the table to the present needs.
struct CasinoState {
    MessageImage<MessageType::CasinoTableState> receivedCasinoTable =
        defaultMessageImage<MessageType::CasinoTableState>();
    MessageImage<MessageType::CasinoGameOutcome> rouletteOutcome =
        defaultMessageImage<MessageType::CasinoGameOutcome>();
    MessageImage<MessageType::CasinoGameOutcome> derbyRace =
        defaultMessageImage<MessageType::CasinoGameOutcome>();
    KenoDraw kenoDraw;
    double receivedCasinoTime = 0;  // local seconds when receivedCasinoTable was stored
    uint32_t pendingCasinoRequest = 0;
    uint64_t balanceBeforeDraw = 0;  // shown while a new keno game has no shown result
};

// Connection figures rebuilt a few times a second for the diagnostics and the link displays.
// "Not measured" reads -1.
struct NetworkStatusSnapshot {
    uint8_t statusValid = 0;
    uint8_t online = 0;
    uint8_t zoneActive = 0;
    uint8_t layoutAcknowledged = 0;
    uint8_t inputSyncStalled = 0;
    int32_t pingMs = -1;
    float lossLocalPercent = -1.0f;
    float lossRemotePercent = -1.0f;
    float inPacketsPerSecond = 0;
    float outPacketsPerSecond = 0;
    float inBytesPerSecond = 0;
    float outBytesPerSecond = 0;
    int32_t sendRateBytesPerSecond = 0;
    int32_t pendingUnreliableBytes = 0;
    int32_t pendingReliableBytes = 0;
    int32_t sentUnackedReliableBytes = 0;
    int32_t lastEndState = 0;
    int32_t lastEndReason = 0;
    std::array<char, 128> lastEndText{};
    float queueDelayMs = 0;
    float jitterMs = -1.0f;
    float snapshotAge = 0;
    float pilotStateAge = 0;
    float shipStateAge = 0;
    float shotStateAge = 0;
    RealmHealthRecord realmHealth{};
    float secondsSinceStateTransfer = -1.0f;
    // Connection, tick and status snapshot: counters and list sizes for the diagnostics.
    uint64_t rejectedStateUpdates = 0;
    uint64_t messagesReceived = 0;
    uint64_t bytesReceived = 0;
    uint32_t serverTick = 0;
    uint32_t instanceId = 0;
    uint32_t flightInputsSent = 0;
    uint32_t flightInputsAcknowledged = 0;
    uint32_t layoutId = 0;
    uint32_t layoutBytes = 0;
    uint64_t replayCount = 0;
    uint64_t pilotCount = 0;
    uint64_t shipCount = 0;
    uint64_t shotCount = 0;
    uint64_t wreckCount = 0;
    uint64_t pickupCount = 0;
    uint64_t effectFieldCount = 0;
};

// The own ship's flight inputs on the input clock, kept for replay against the server's pose.
// The clocks stay double precision: the replay compares them with an epsilon of 1e-6.
struct FlightInputRun {
    double start = 0;
    double end = 0;
    uint32_t controls = 0;
    float targetHeading = 0;
};

struct FlightInputAckTime {
    uint32_t sequence = 0;
    double clock = 0;
};

struct FlightInputHistory {
    double clock = 0;
    double trimmedUntil = 0;
    double serverClock = 0;
    uint32_t serverTick = 0;
    uint32_t baseSequence = 0;
    uint8_t synced = 0;
    std::deque<FlightInputRun> runs;
    std::deque<FlightInputAckTime> ackTimes;
    std::deque<uint32_t> pendingSequences;
};

inline constexpr size_t kFlightInputSize = kMessageImageSize<MessageType::FlightInput>;
static_assert(kFlightInputSize == 28);

}  // namespace halcyra
