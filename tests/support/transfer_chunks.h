/*
 * Splits a payload into pieces of up to 1024 bytes, each behind a 52-byte head that repeats the
 * transfer's fields, the total size and the whole payload's hash, so one `transferChunks` result
 * varies only in index, length and data.
 */
#pragma once
// State transfers cut into chunk messages exactly as a correct server sends them.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "net/receive/transfer_assembler.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {

struct TransferFields {
    uint8_t kind = 3;
    uint32_t transferId = 10;
    uint32_t scope = 7;
    uint32_t sequence = 100;
    uint32_t layoutId = 5;
    uint8_t flags = 0;
};

// Chunk `index` of `payload`; `hash` 0 means the payload's own hash.
inline std::vector<uint8_t> transferChunk(const TransferFields& t, std::span<const uint8_t> payload,
                                          uint32_t index, uint64_t hash = 0) {
    const uint64_t total = payload.size();
    const uint32_t count = static_cast<uint32_t>((total + 1023) / 1024);
    const size_t offset = static_cast<size_t>(index) * 1024;
    // The last chunk carries the remainder: 2500 bytes give lengths 1024, 1024 and 452. The offset
    // must not pass the payload's end, or the unsigned subtraction wraps and the subspan below
    // reaches outside the payload.
    const size_t length = std::min<size_t>(1024, total - offset);
    MessageBuilder m(MessageType::StateTransferChunk, 52 + length);
    m.u32(8, t.transferId).u32(12, t.scope).u32(16, t.sequence).u32(20, t.layoutId);
    m.u64(24, total).u64(32, hash ? hash : transferHash(payload));
    m.u32(40, index).u32(44, count).u16(48, static_cast<uint16_t>(length));
    m.u8(50, t.kind).u8(51, t.flags);
    m.raw(52, payload.subspan(offset, length));
    return m.bytes;
}

// Every chunk of `payload`, in order.
inline std::vector<std::vector<uint8_t>> transferChunks(const TransferFields& t,
                                                        std::span<const uint8_t> payload) {
    std::vector<std::vector<uint8_t>> chunks;
    // Rounds up, so 1025 bytes make two chunks, while an empty payload makes none.
    const uint32_t count = static_cast<uint32_t>((payload.size() + 1023) / 1024);
    for (uint32_t i = 0; i < count; ++i)
        chunks.push_back(transferChunk(t, payload, i));
    return chunks;
}

}  // namespace halcyra::testing
