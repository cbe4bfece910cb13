#pragma once
// State transfers: payloads of up to 64 MiB that arrive cut into chunks of at most 1024 bytes,
// one chunk per StateTransferChunk message. The assembler puts chunks back together under a
// byte budget, checks the whole payload against its hash, and hands out completed transfers;
// TransferAck answers the kinds the server wants acknowledged.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include "net/wire/message_framing.h"

namespace halcyra {

// The server computes the same value with this basis; it is not the published FNV basis.
inline constexpr uint64_t kTransferHashBasis = 0x14650FB0739D0383ull;
inline constexpr uint64_t kTransferHashPrime = 0x100000001B3ull;
inline constexpr uint64_t kTransferBudgetBytes = 67108864;  // 64 MiB
inline constexpr uint32_t kTransferChunkBytes = 1024;
inline constexpr size_t kTransferAckSize = 30;
inline constexpr uint32_t kMaxTransferImageBytes = 568716;
inline constexpr size_t kTransferPayloadHeaderSize = 16;

enum class TransferKind : uint8_t {
    ZoneLayoutImage = 0,
    ZoneBaseline = 1,
    PilotUpdates = 2,
    ShipUpdates = 3,
    ShotUpdates = 4,
    SceneryUpdates = 5,
    SensorContactList = 6,
    EscortMission = 7,
    PilotNameList = 8,
    EntityRemovals = 9,
    TargetLocks = 10,
    ZoneLayoutDelta = 11,
    ItemDelivery = 12,
    RealmHealth = 13,
};
inline constexpr uint8_t kHighestTransferKind = 13;

// 64-bit FNV-1a from the transfer basis; a result of 0 becomes 1, so a valid hash is never 0.
uint64_t transferHash(std::span<const uint8_t> bytes);

// Bytes 0 to 51 of a chunk, as the first chunk of a transfer gave them.
struct TransferHead {
    uint32_t magic = kMessageMagic;
    uint16_t version = kProtocolVersion;
    uint16_t type = static_cast<uint16_t>(MessageType::StateTransferChunk);
    uint32_t transferId = 0;
    uint32_t scope = 0;
    uint32_t sequence = 0;
    uint32_t layoutId = 0;
    uint64_t totalSize = 0;
    uint64_t hash = 0;
    uint32_t chunkIndex = 0;
    uint32_t chunkCount = 0;
    uint16_t chunkLength = 0;
    uint8_t kind = 0;
    uint8_t flags = 0;
};

// Reads the 52-byte head and applies every test a chunk must pass on its own: header, kind,
// non-zero ids and hash, total size 1 to `maxTotalSize`, chunk count and index, chunk length
// and the message length that follows from it. False leaves `head` unspecified.
bool readTransferChunkHead(std::span<const uint8_t> message, uint64_t maxTotalSize,
                           TransferHead& head);

struct CompletedTransfer {
    TransferHead head;
    std::vector<uint8_t> payload;
};

struct TransferKey {
    uint8_t kind = 0;
    uint32_t transferId = 0;
    bool operator==(const TransferKey&) const = default;
};

struct TransferKeyHash {
    size_t operator()(const TransferKey& k) const {
        return static_cast<size_t>((static_cast<uint64_t>(k.transferId) << 8) ^ k.kind);
    }
};

struct PendingTransfer {
    TransferKey key;
    TransferHead head;
    std::vector<uint8_t> buffer;
    std::vector<bool> received;
    uint64_t receivedCount = 0;
};

struct TransferAssembler {
    uint64_t transferBudget = kTransferBudgetBytes;
    uint64_t transferBytesHeld = 0;
    std::unordered_map<TransferKey, PendingTransfer, TransferKeyHash> transfers;
    // The ids of each kind's pending transfers, in order: the transfers a chunk supersedes are
    // found as a range of them, so a chunk costs the same whether a few transfers or tens of
    // thousands are pending (a server that keeps thousands open must not slow the receive loop
    // down until it never ends).
    std::array<std::set<uint32_t>, kHighestTransferKind + 1> pendingIds;

    // Stores one chunk; returns the transfer it completed when the whole payload's hash checks.
    std::optional<CompletedTransfer> addChunk(std::span<const uint8_t> message);
    // Discards every pending transfer of `kind` older than `transferId`.
    void dropSuperseded(uint8_t kind, uint32_t transferId);
    // Removes one pending transfer; the caller adjusts transferBytesHeld.
    bool erase(const TransferKey& key);
    // Forgets every pending transfer, as when the replicated state is discarded.
    void clear();
};

// The type-43 step of the receive loop. A transfer that fits one chunk and checks is written
// into `singleChunk` (whose payload buffer is reused) without touching the pending map; any
// other chunk goes to the assembler, and a transfer it completes is moved into `assembled`.
// Returns the completed transfer to apply, or null.
const CompletedTransfer* receiveStateTransferChunk(TransferAssembler& assembler,
                                                   CompletedTransfer& singleChunk,
                                                   CompletedTransfer& assembled,
                                                   std::span<const uint8_t> message);

// Decodes a run-length coded image (optionally XOR-coded against the held image of its base
// revision). False leaves `out` untouched.
bool decodeTransferPayload(std::span<const uint8_t> payload, std::span<const uint8_t> heldImage,
                           uint32_t heldRevision, std::vector<uint8_t>& out);

// The 30-byte acknowledgement of a completed transfer with status 0 (applied) or 1 (rejected);
// nothing when an id, the scope, the layout id or the hash is 0, the kind is above 13 or the
// status above 1.
std::optional<std::array<uint8_t, kTransferAckSize>> encodeTransferAck(const TransferHead& head,
                                                                       uint8_t status);

}  // namespace halcyra
