/*
 * Turns chunk messages into whole, hash-checked payloads, decodes run-length coded images and
 * encodes acknowledgements. A chunk enters through receiveStateTransferChunk, which finishes a
 * one-chunk transfer on the spot and passes others to addChunk, where they gather in a buffer
 * until the last one arrives. The pending map, the id sets per kind and transferBytesHeld describe
 * the same transfers, so a change to one has to be matched in the others.
 */
#include "net/receive/transfer_assembler.h"

#include <algorithm>
#include <cstring>

#include "net/wire/wire_fields.h"

namespace halcyra {

namespace {

// Chunk index and length are left out because they differ between chunks of one transfer; magic,
// version and type were already pinned by readTransferChunkHead.
bool sameTransfer(const TransferHead& a, const TransferHead& b) {
    return a.transferId == b.transferId && a.scope == b.scope && a.sequence == b.sequence &&
           a.layoutId == b.layoutId && a.totalSize == b.totalSize && a.hash == b.hash &&
           a.chunkCount == b.chunkCount && a.kind == b.kind && a.flags == b.flags;
}

// Needs a head that readTransferChunkHead accepted for this same message, since subspan does no
// bounds check of its own.
std::span<const uint8_t> chunkBytes(std::span<const uint8_t> message, const TransferHead& head) {
    return message.subspan(kTransferChunkHeadSize, head.chunkLength);
}

}  // namespace

uint64_t transferHash(std::span<const uint8_t> bytes) {
    uint64_t h = kTransferHashBasis;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= kTransferHashPrime;
    }
    return h == 0 ? 1 : h;
}

bool readTransferChunkHead(std::span<const uint8_t> message, uint64_t maxTotalSize,
                           TransferHead& head) {
    if (message.size() < kTransferChunkHeadSize) return false;
    ByteReader in(message);
    const MessageHeader h = readMessageHeader(in);
    head.magic = h.magic;
    head.version = h.version;
    head.type = h.type;
    head.transferId = in.u32();
    head.scope = in.u32();
    head.sequence = in.u32();
    head.layoutId = in.u32();
    head.totalSize = readU64(in);
    head.hash = readU64(in);
    head.chunkIndex = in.u32();
    head.chunkCount = in.u32();
    head.chunkLength = in.u16();
    head.kind = in.u8();
    head.flags = in.u8();
    // One check covers all the reads above, because a failed read leaves its error set in the
    // reader.
    if (!in.ok()) return false;

    if (h.magic != kMessageMagic || h.version != kProtocolVersion ||
        h.type != static_cast<uint16_t>(MessageType::StateTransferChunk))
        return false;
    if (head.kind > kHighestTransferKind) return false;
    if (head.transferId == 0 || head.scope == 0 || head.sequence == 0 || head.layoutId == 0)
        return false;
    if (head.totalSize == 0 || head.totalSize > maxTotalSize || head.hash == 0) return false;
    if (head.chunkCount == 0 || head.chunkIndex >= head.chunkCount) return false;
    if (head.chunkLength < 1 || head.chunkLength > kTransferChunkBytes) return false;
    if (message.size() != kTransferChunkHeadSize + static_cast<size_t>(head.chunkLength))
        return false;
    // All in 64 bits: the total size is a received value up to the budget.
    if (head.chunkCount != (head.totalSize + kTransferChunkBytes - 1) / kTransferChunkBytes)
        return false;
    // A 2500-byte payload must announce (2500 + 1023) / 1024 = 3 chunks; index 2 then starts at
    // 2048 and has to carry exactly 452 bytes. Short chunks are thus refused anywhere but at the
    // end.
    const uint64_t offset = static_cast<uint64_t>(head.chunkIndex) * kTransferChunkBytes;
    if (offset >= head.totalSize) return false;
    return head.chunkLength == std::min<uint64_t>(kTransferChunkBytes, head.totalSize - offset);
}

std::optional<CompletedTransfer> TransferAssembler::addChunk(std::span<const uint8_t> message) {
    TransferHead head;
    if (!readTransferChunkHead(message, transferBudget, head)) return std::nullopt;

    // Comes before the budget test so that the bytes of outdated transfers are free again for this
    // one.
    dropSuperseded(head.kind, head.transferId);

    const TransferKey key{head.kind, head.transferId};
    // The whole announced size is charged when a transfer opens, since its buffer is allocated at
    // once. Chunks of a transfer already open skip the test.
    if (!transfers.contains(key) && head.totalSize > transferBudget - transferBytesHeld)
        return std::nullopt;
    auto [it, inserted] = transfers.try_emplace(key);
    PendingTransfer& pending = it->second;
    if (inserted) {
        pendingIds[key.kind].insert(key.transferId);
        pending.key = key;
        pending.head = head;
        pending.buffer.assign(static_cast<size_t>(head.totalSize), 0);
        pending.received.assign(head.chunkCount, false);
        transferBytesHeld += head.totalSize;
    } else if (!sameTransfer(pending.head, head)) {
        // Two chunks under one key that disagree on the transfer make it unusable, so all of it
        // goes. The size is read first because erase destroys what `pending` refers to.
        transferBytesHeld -= pending.buffer.size();
        erase(key);
        return std::nullopt;
    }

    // A repeated chunk is ignored, which keeps receivedCount a count of distinct chunks and lets
    // it be compared with chunkCount.
    if (!pending.received[head.chunkIndex]) {
        const std::span<const uint8_t> bytes = chunkBytes(message, head);
        std::memcpy(
            pending.buffer.data() + static_cast<size_t>(head.chunkIndex) * kTransferChunkBytes,
            bytes.data(), bytes.size());
        pending.received[head.chunkIndex] = true;
        ++pending.receivedCount;
    }
    if (pending.receivedCount != pending.head.chunkCount) return std::nullopt;

    const bool intact = transferHash(pending.buffer) == pending.head.hash;
    std::optional<CompletedTransfer> done;
    if (intact) done = CompletedTransfer{pending.head, std::move(pending.buffer)};
    // Uses the head's size, not buffer.size(), because the buffer may just have been moved out.
    // The entry goes even when the hash fails, so a resend starts from nothing.
    transferBytesHeld -= pending.head.totalSize;
    erase(key);
    return done;
}

void TransferAssembler::dropSuperseded(uint8_t kind, uint32_t transferId) {
    if (kind > kHighestTransferKind) return;
    std::set<uint32_t>& ids = pendingIds[kind];
    // The ids `transferId` is newer than: transferId - id in 1 .. 2^31 - 1, modulo 2^32, the
    // range from transferId - (2^31 - 1) up to transferId - 1, which may wrap past 0.
    const uint32_t first = transferId - 0x7FFFFFFFu;
    const uint32_t last = transferId - 1u;
    // Erases the map entries first and the ids in one go afterwards, so the iterators stay valid
    // during the loop.
    const auto dropRange = [&](std::set<uint32_t>::iterator from, std::set<uint32_t>::iterator to) {
        for (auto id = from; id != to; ++id) {
            const auto pending = transfers.find(TransferKey{kind, *id});
            if (pending == transfers.end()) continue;
            transferBytesHeld -= pending->second.buffer.size();
            transfers.erase(pending);
        }
        ids.erase(from, to);
    };
    // For id 0x80000010 the range is 0x11 to 0x8000000F in one piece. For id 5 it runs from
    // 0x80000006 through the top and on from 0 to 4, which takes two passes.
    if (first <= last) {
        dropRange(ids.lower_bound(first), ids.upper_bound(last));
    } else {
        dropRange(ids.lower_bound(first), ids.end());
        dropRange(ids.begin(), ids.upper_bound(last));
    }
}

bool TransferAssembler::erase(const TransferKey& key) {
    if (key.kind <= kHighestTransferKind) pendingIds[key.kind].erase(key.transferId);
    return transfers.erase(key) != 0;
}

void TransferAssembler::clear() {
    transfers.clear();
    for (std::set<uint32_t>& ids : pendingIds)
        ids.clear();
    transferBytesHeld = 0;
}

const CompletedTransfer* receiveStateTransferChunk(TransferAssembler& assembler,
                                                   CompletedTransfer& singleChunk,
                                                   CompletedTransfer& assembled,
                                                   std::span<const uint8_t> message) {
    TransferHead head;
    if (readTransferChunkHead(message, kTransferBudgetBytes, head) && head.chunkCount == 1 &&
        head.chunkIndex == 0 && head.totalSize == head.chunkLength &&
        transferHash(chunkBytes(message, head)) == head.hash) {
        singleChunk.head = head;
        const std::span<const uint8_t> bytes = chunkBytes(message, head);
        singleChunk.payload.assign(bytes.begin(), bytes.end());
        // addChunk is bypassed on this path, so older pending transfers of the kind have to be
        // dropped here.
        assembler.dropSuperseded(head.kind, head.transferId);
        return &singleChunk;
    }
    // A one-chunk transfer with a wrong hash also lands here and is discarded by addChunk's own
    // hash check.
    std::optional<CompletedTransfer> done = assembler.addChunk(message);
    if (!done) return nullptr;
    assembled = std::move(*done);
    return &assembled;
}

bool decodeTransferPayload(std::span<const uint8_t> payload, std::span<const uint8_t> heldImage,
                           uint32_t heldRevision, std::vector<uint8_t>& out) {
    if (payload.size() < kTransferPayloadHeaderSize) return false;
    ByteReader in(payload);
    const uint32_t rawSize = in.u32();
    const uint32_t baseRevision = in.u32();
    const uint64_t imageHash = readU64(in);
    if (!in.ok()) return false;
    if (rawSize < 1 || rawSize > kMaxTransferImageBytes) return false;
    // Base revision 0 marks an image that stands alone; any other must be the revision held, or
    // the XOR below would mix unrelated images.
    if (baseRevision != 0 && baseRevision != heldRevision) return false;

    std::vector<uint8_t> image;
    image.reserve(rawSize);
    const size_t n = payload.size();
    size_t p = kTransferPayloadHeaderSize;
    while (p < n) {
        const uint8_t control = payload[p];
        // The low seven bits hold the length minus one. Control 0x83 repeats the next byte 4
        // times; control 0x02 copies the next 3 bytes as they are.
        const size_t run = static_cast<size_t>(control & 0x7F) + 1;
        // Tested before each insert, so the image cannot outgrow rawSize and the subtraction
        // cannot wrap.
        if (run > rawSize - image.size()) return false;
        if (control & 0x80) {
            if (p + 1 == n) return false;
            image.insert(image.end(), run, payload[p + 1]);
            p += 2;
        } else {
            if (n - p - 1 < run) return false;
            image.insert(image.end(), payload.begin() + static_cast<std::ptrdiff_t>(p + 1),
                         payload.begin() + static_cast<std::ptrdiff_t>(p + 1 + run));
            p += run + 1;
        }
    }
    if (image.size() != rawSize) return false;
    if (baseRevision != 0) {
        // Bytes beyond the end of the held image stay as decoded, as if XORed with zero.
        const size_t common = std::min(image.size(), heldImage.size());
        for (size_t i = 0; i < common; ++i)
            image[i] ^= heldImage[i];
    }
    // The hash covers the final image, so a held image that differs from the sender's base is
    // caught here as well.
    if (transferHash(image) != imageHash) return false;
    out = std::move(image);
    return true;
}

std::optional<std::array<uint8_t, kTransferAckSize>> encodeTransferAck(const TransferHead& head,
                                                                       uint8_t status) {
    if (head.transferId == 0 || head.scope == 0 || head.layoutId == 0 || head.hash == 0 ||
        head.kind > kHighestTransferKind || status > 1)
        return std::nullopt;
    std::array<uint8_t, kTransferAckSize> ack{};
    ByteWriter out(ack);
    writeMessageHeader(out, MessageType::TransferAck);
    out.u32(head.transferId);
    out.u32(head.scope);
    out.u32(head.layoutId);
    writeU64(out, head.hash);
    out.u8(head.kind);
    out.u8(status);
    return ack;
}

}  // namespace halcyra
