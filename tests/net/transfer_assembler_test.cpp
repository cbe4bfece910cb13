/*
 * Feeds hand-built chunks to a TransferAssembler and checks when they add up to a payload, when
 * they are dropped and how many bytes stay reserved. Chunks go in through addChunk, or through
 * receiveStateTransferChunk, which returns `single` for a valid one-chunk transfer and `assembled`
 * for one joined from several. Pending transfers are keyed by kind and transfer id, and a newer id
 * pushes out older ones of its kind. transferBytesHeld counts the full declared size of a pending
 * transfer from its first chunk on. Further tests cover the run-length and XOR decoding of a
 * payload and the bytes of the acknowledgement.
 */
#include "net/receive/transfer_assembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "tests/support/transfer_chunks.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Makes a repeatable pattern that steps by 31 modulo 256, so neighbouring bytes differ: seed 1
// gives 1, 32, 63 and so on. Another seed shifts every value, which lets a test tell the payloads
// of two transfers apart.
std::vector<uint8_t> payloadOf(size_t n, uint8_t seed = 1) {
    std::vector<uint8_t> p(n);
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<uint8_t>(seed + i * 31);
    return p;
}

// A chunk that only declares a large transfer (its bytes are whatever the first chunk holds).
std::vector<uint8_t> firstChunkOfSize(const TransferFields& t, uint64_t total) {
    // Builds a 52-byte head followed by one full chunk.
    MessageBuilder m(MessageType::StateTransferChunk, 52 + 1024);
    m.u32(8, t.transferId).u32(12, t.scope).u32(16, t.sequence).u32(20, t.layoutId);
    m.u64(24, total).u64(32, 0x1234);
    // The count is the total divided by 1024, rounded up, since a head whose count does not match
    // its total is refused. 40 MiB gives 40960 chunks. Only index 0 is ever made, so such a
    // transfer stays pending and its made-up hash is never compared.
    m.u32(40, 0).u32(44, static_cast<uint32_t>((total + 1023) / 1024)).u16(48, 1024);
    m.u8(50, t.kind);
    return m.bytes;
}

TEST(TransferHash, BasisPrimeAndZero) {
    // With no input the result is the starting value itself, which pins down the basis before the
    // next check relies on it.
    EXPECT_EQ(transferHash({}), 0x14650FB0739D0383ull);
    const uint8_t one[] = {0x61};
    // One round is an XOR with the byte followed by a multiplication by the prime, in that order.
    // The product wraps modulo 2^64, as unsigned arithmetic does in C++.
    EXPECT_EQ(transferHash(one), (0x14650FB0739D0383ull ^ 0x61) * 0x100000001B3ull);
    // Not the published basis.
    EXPECT_NE(transferHash(one), 0xAF63DC4C8601EC8Cull);
}

// A transfer that fits in one chunk is returned through `single` and leaves no pending entry and
// no reserved bytes behind.
TEST(StateTransfer, OneChunkTakesTheSingleChunkPath) {
    TransferAssembler assembler;
    CompletedTransfer single, assembled;
    const auto payload = payloadOf(300);
    const auto msg = transferChunk({}, payload, 0);
    const CompletedTransfer* done = receiveStateTransferChunk(assembler, single, assembled, msg);
    ASSERT_EQ(done, &single);
    EXPECT_EQ(single.payload, payload);
    EXPECT_EQ(single.head.kind, 3);
    EXPECT_EQ(single.head.chunkCount, 1u);
    EXPECT_TRUE(assembler.transfers.empty());
    EXPECT_EQ(assembler.transferBytesHeld, 0u);
}

// A hash that does not match the payload must not deliver anything, and the bytes reserved for the
// transfer must be given back too.
TEST(StateTransfer, OneChunkWithWrongHashIsAssembledAndDropped) {
    TransferAssembler assembler;
    CompletedTransfer single, assembled;
    const auto msg = transferChunk({}, payloadOf(300), 0, 0xDEAD);
    EXPECT_EQ(receiveStateTransferChunk(assembler, single, assembled, msg), nullptr);
    EXPECT_TRUE(assembler.transfers.empty());
    EXPECT_EQ(assembler.transferBytesHeld, 0u);
}

// 1024 bytes is the most a single chunk carries. One byte more makes two chunks, as the next test
// shows.
TEST(StateTransfer, Exactly1024BytesIsOneChunk) {
    TransferAssembler assembler;
    CompletedTransfer single, assembled;
    const auto payload = payloadOf(1024);
    EXPECT_EQ(
        receiveStateTransferChunk(assembler, single, assembled, transferChunk({}, payload, 0)),
        &single);
}

// The second chunk holds a single byte, hence 52 + 1 = 53. Both orders must give the same payload,
// so a chunk is placed by its index and not by its arrival.
TEST(StateTransfer, Bytes1025InTwoChunksEitherOrder) {
    const auto payload = payloadOf(1025);
    for (bool reversed : {false, true}) {
        TransferAssembler assembler;
        CompletedTransfer single, assembled;
        const auto first = transferChunk({}, payload, reversed ? 1 : 0);
        const auto second = transferChunk({}, payload, reversed ? 0 : 1);
        EXPECT_EQ(transferChunk({}, payload, 1).size(), 53u);
        EXPECT_EQ(receiveStateTransferChunk(assembler, single, assembled, first), nullptr);
        // The whole 1025 bytes are reserved by whichever chunk comes first, even when it is the
        // one that brings a single byte.
        EXPECT_EQ(assembler.transferBytesHeld, 1025u);
        // A repeated chunk neither changes the buffer nor counts twice.
        EXPECT_EQ(receiveStateTransferChunk(assembler, single, assembled, first), nullptr);
        EXPECT_EQ(assembler.transfers.begin()->second.receivedCount, 1u);
        const CompletedTransfer* done =
            receiveStateTransferChunk(assembler, single, assembled, second);
        ASSERT_EQ(done, &assembled) << reversed;
        EXPECT_EQ(assembled.payload, payload);
        EXPECT_EQ(assembler.transferBytesHeld, 0u);
        EXPECT_TRUE(assembler.transfers.empty());
    }
}

// The assembler keeps no memory of finished transfers. The late copy therefore reserves the full
// 2048 bytes again, and they stay held while its partner is missing.
TEST(StateTransfer, DuplicateAfterCompletionStartsNothingUseful) {
    TransferAssembler assembler;
    const auto payload = payloadOf(2048);
    ASSERT_FALSE(assembler.addChunk(transferChunk({}, payload, 0)));
    ASSERT_TRUE(assembler.addChunk(transferChunk({}, payload, 1)));
    // A late copy opens a new pending transfer that waits for its partner.
    EXPECT_FALSE(assembler.addChunk(transferChunk({}, payload, 1)));
    EXPECT_EQ(assembler.transferBytesHeld, 2048u);
}

TEST(StateTransfer, MalformedChunksAreRefused) {
    const auto payload = payloadOf(1025);
    // The good chunk is the second of two, with one byte of data. That makes the length rule
    // visible: only the last chunk may be short, and its length must be exactly what the total
    // leaves over, so declaring 1024 is refused.
    const auto good = transferChunk({}, payload, 1);
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        int width;
    } cases[] = {
        {"second chunk declaring 1024 bytes", 48, 1024, 2},
        {"kind 14", 50, 14, 1},
        {"transfer id 0", 8, 0, 4},
        {"scope 0", 12, 0, 4},
        {"sequence 0", 16, 0, 4},
        {"layout id 0", 20, 0, 4},
        {"hash 0", 32, 0, 4},
        {"index at the count", 40, 2, 4},
        {"count one too many", 44, 3, 4},
        {"version 138", 4, 138, 2},
        {"type 42", 6, 42, 2},
    };
    for (const Case& c : cases) {
        // The builder starts empty and takes over the good bytes, so each setter overwrites one
        // field in place and the rest of the head stays valid.
        MessageBuilder m(MessageType::StateTransferChunk, 0);
        m.bytes = good;
        if (c.width == 1) m.u8(c.offset, static_cast<uint8_t>(c.value));
        if (c.width == 2) m.u16(c.offset, static_cast<uint16_t>(c.value));
        if (c.width == 4) m.u32(c.offset, c.value);
        // The hash is eight bytes wide and the four-byte write above clears only half of it.
        // Without this line the hash would most likely still be nonzero and the case would not try
        // a zero hash.
        if (c.offset == 32) m.u64(32, 0);
        // A new assembler for each case means that an entry left in the map can only come from
        // that case.
        TransferAssembler assembler;
        EXPECT_FALSE(assembler.addChunk(m.span())) << c.what;
        EXPECT_TRUE(assembler.transfers.empty()) << c.what;
    }
    // Shorter than a head, and a total above 64 MiB.
    TransferAssembler assembler;
    EXPECT_FALSE(assembler.addChunk(std::span(good).first(51)));
    MessageBuilder big(MessageType::StateTransferChunk, 0);
    // One byte above the budget is refused by the head alone, before anything is reserved.
    big.bytes = firstChunkOfSize({}, kTransferBudgetBytes + 1);
    EXPECT_FALSE(assembler.addChunk(big.span()));
    EXPECT_TRUE(assembler.transfers.empty());
}

// Ids are compared within a kind only. After the first three chunks id 9 of kind 3 is gone, and 2
// x 2048 bytes remain: id 10 of kind 3 and id 9 of kind 4.
TEST(StateTransfer, NewerIdOfTheSameKindSupersedes) {
    TransferAssembler assembler;
    const auto p9 = payloadOf(2048, 9);
    const auto p10 = payloadOf(2048, 10);
    TransferFields t9, t10;
    t9.transferId = 9;
    t10.transferId = 10;
    TransferFields otherKind = t9;
    otherKind.kind = 4;
    EXPECT_FALSE(assembler.addChunk(transferChunk(t9, p9, 0)));
    EXPECT_FALSE(assembler.addChunk(transferChunk(otherKind, p9, 0)));
    EXPECT_FALSE(assembler.addChunk(transferChunk(t10, p10, 0)));
    EXPECT_EQ(assembler.transfers.count({3, 9}), 0u);
    EXPECT_EQ(assembler.transfers.count({4, 9}), 1u);  // another kind is left alone
    EXPECT_EQ(assembler.transferBytesHeld, 4096u);
    // A late chunk of 9 starts a new pending 9, which the next chunk of 10 discards again.
    EXPECT_FALSE(assembler.addChunk(transferChunk(t9, p9, 1)));
    EXPECT_EQ(assembler.transfers.count({3, 9}), 1u);
    // The older id is discarded even by the chunk that completes the newer one, so what remains
    // reserved is the 2048 bytes of the other kind.
    auto done = assembler.addChunk(transferChunk(t10, p10, 1));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->payload, p10);
    EXPECT_EQ(assembler.transfers.count({3, 9}), 0u);
    EXPECT_EQ(assembler.transferBytesHeld, 2048u);
}

// Id 1 counts as newer than 0xFFFFFFF0 because their difference, taken in 32 bits, is 17. A plain
// comparison would keep the old transfer and treat the new one as late.
TEST(StateTransfer, IdsCompareAcrossTheWrap) {
    TransferAssembler assembler;
    TransferFields old, wrapped;
    old.transferId = 0xFFFFFFF0u;
    wrapped.transferId = 1;
    const auto p = payloadOf(2048);
    EXPECT_FALSE(assembler.addChunk(transferChunk(old, p, 0)));
    EXPECT_FALSE(assembler.addChunk(transferChunk(wrapped, p, 0)));
    EXPECT_EQ(assembler.transfers.count({3, 0xFFFFFFF0u}), 0u);
    EXPECT_EQ(assembler.transfers.count({3, 1}), 1u);
}

// A chunk drops exactly the pending ids of its kind it is newer than (the signed 32-bit
// difference above 0), on both sides of 0 and of 2^31: after every chunk of a sequence that
// walks those edges, what is pending is what the rule, applied to every pending id, leaves.
TEST(StateTransfer, SupersedingDropsExactlyTheOlderIds) {
    // (0 is no transfer id.)
    const uint32_t ids[] = {5u,          3u,          0x80000004u, 0x80000003u, 0xFFFFFFF0u,
                            0x7FFFFFFFu, 0x80000000u, 1u,          0x80000001u, 0xFFFFFFFFu,
                            2u,          0x7FFFFFF0u, 0x80000010u, 0x40000000u, 0xC0000000u,
                            0x3FFFFFFFu, 0xC0000001u, 0x80000002u};
    // Two chunks long, so that one chunk of each id leaves it pending and nothing completes during
    // the walk.
    const auto p = payloadOf(2048);
    TransferAssembler assembler;
    // A transfer of another kind sits in the middle of the id range for the whole walk. It must
    // survive every step, whatever ids of kind 3 come and go.
    TransferFields other;
    other.kind = 4;
    other.transferId = 0x80000000u;
    ASSERT_FALSE(assembler.addChunk(transferChunk(other, p, 0)));
    std::vector<uint32_t> expected;
    for (uint32_t id : ids) {
        // The rule does not put the ids in one line, so each held id has to be tested by itself.
        // After 5 and 3, id 0x80000004 is ahead of 5 by 0x7FFFFFFF and drops it, but its distance
        // to 3 is 0x80000001, which is negative as a signed number, so 3 stays.
        std::erase_if(expected, [id](uint32_t held) { return isSequenceAfter(id, held); });
        expected.push_back(id);
        TransferFields t;
        t.transferId = id;
        ASSERT_FALSE(assembler.addChunk(transferChunk(t, p, 0)));
        std::vector<uint32_t> pending;
        for (const auto& [key, transfer] : assembler.transfers)
            if (key.kind == 3) pending.push_back(key.transferId);
        // Both lists are sorted because one comes in the order of the map and the other in order
        // of arrival.
        std::sort(pending.begin(), pending.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(pending, expected) << "after id " << id;
        EXPECT_EQ(assembler.transfers.count({4, 0x80000000u}), 1u);
        // Each pending transfer declares 2048 bytes, so the count has to follow the size of the
        // map, including the entry of the other kind.
        EXPECT_EQ(assembler.transferBytesHeld, 2048u * assembler.transfers.size());
    }
}

// The one-chunk path skips assembly but not the clean-up: a valid single chunk with id 10 removes
// the half-received id 9 and releases its 2048 bytes.
TEST(StateTransfer, SingleChunkSupersedesPendingOlderIds) {
    TransferAssembler assembler;
    CompletedTransfer single, assembled;
    TransferFields t9, t10;
    t9.transferId = 9;
    t10.transferId = 10;
    EXPECT_EQ(receiveStateTransferChunk(assembler, single, assembled,
                                        transferChunk(t9, payloadOf(2048), 0)),
              nullptr);
    EXPECT_EQ(receiveStateTransferChunk(assembler, single, assembled,
                                        transferChunk(t10, payloadOf(10), 0)),
              &single);
    EXPECT_TRUE(assembler.transfers.empty());
    EXPECT_EQ(assembler.transferBytesHeld, 0u);
}

// All chunks of a transfer must repeat the same head. One that disagrees discards the pending
// transfer together with its reservation, not just the chunk.
TEST(StateTransfer, ContradictingHeadDropsTheTransfer) {
    const auto payload = payloadOf(3000);
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
    } cases[] = {
        {"scope", 12, 8},   {"sequence", 16, 101}, {"layout id", 20, 6},
        {"hash", 32, 0x77}, {"flags", 51, 1},
    };
    for (const Case& c : cases) {
        TransferAssembler assembler;
        EXPECT_FALSE(assembler.addChunk(transferChunk({}, payload, 0)));
        auto second = transferChunk({}, payload, 1);
        // One byte of one field is enough. The index, count and length stay right, so the chunk
        // passes the checks on its own head and fails only against the transfer already pending.
        second.at(c.offset) = c.value;
        EXPECT_FALSE(assembler.addChunk(second)) << c.what;
        EXPECT_TRUE(assembler.transfers.empty()) << c.what;
        EXPECT_EQ(assembler.transferBytesHeld, 0u) << c.what;
        // The rest of the original transfer cannot complete it any more.
        EXPECT_FALSE(assembler.addChunk(transferChunk({}, payload, 2))) << c.what;
    }
    // A different total size is a contradiction too (its count and lengths agree with it).
    TransferAssembler assembler;
    EXPECT_FALSE(assembler.addChunk(transferChunk({}, payload, 0)));
    // 3000 and 2500 bytes both split into three chunks, and chunk 1 is a full 1024 bytes in each,
    // so neither the count nor the length gives the difference away.
    EXPECT_FALSE(assembler.addChunk(transferChunk({}, payloadOf(2500), 1)));
    EXPECT_TRUE(assembler.transfers.empty());
}

// The budget covers declared sizes, not bytes received: each chunk here brings 1024 bytes and
// reserves many MiB. The three kinds differ so that none of the transfers replaces another.
TEST(StateTransfer, BudgetBoundsPendingBytes) {
    TransferAssembler assembler;
    TransferFields a, b, c;
    a.transferId = 1;
    b.kind = 4;
    c.kind = 5;
    const uint64_t forty = 40ull << 20;
    EXPECT_FALSE(assembler.addChunk(firstChunkOfSize(a, forty)));
    EXPECT_EQ(assembler.transferBytesHeld, forty);
    // 40 + 40 MiB does not fit in 64 MiB.
    EXPECT_FALSE(assembler.addChunk(firstChunkOfSize(b, forty)));
    EXPECT_EQ(assembler.transfers.size(), 1u);
    EXPECT_EQ(assembler.transferBytesHeld, forty);
    // What is left still does.
    EXPECT_FALSE(assembler.addChunk(firstChunkOfSize(c, (64ull << 20) - forty)));
    EXPECT_EQ(assembler.transferBytesHeld, 64ull << 20);
    assembler.clear();
    EXPECT_EQ(assembler.transferBytesHeld, 0u);
    EXPECT_TRUE(assembler.transfers.empty());
}

// erase removes the entry and reports whether there was one, but it does not lower
// transferBytesHeld. A caller has to subtract the size of the transfer itself, or the budget stays
// used up.
TEST(StateTransfer, EraseLeavesTheCountToTheCaller) {
    TransferAssembler assembler;
    EXPECT_FALSE(assembler.addChunk(transferChunk({}, payloadOf(2048), 0)));
    EXPECT_TRUE(assembler.erase({3, 10}));
    EXPECT_FALSE(assembler.erase({3, 10}));
    EXPECT_EQ(assembler.transferBytesHeld, 2048u);
}

// A payload of literal runs for `image`, with the 16-byte payload head.
std::vector<uint8_t> literalPayload(std::span<const uint8_t> image, uint32_t baseRevision,
                                    uint64_t imageHash) {
    // The builder serves as a plain byte buffer here. The three fields cover all 16 bytes from
    // offset 0, so nothing of a message head is left.
    MessageBuilder head(MessageType::StateTransferChunk, 16);
    head.u32(0, static_cast<uint32_t>(image.size())).u32(4, baseRevision).u64(8, imageHash);
    std::vector<uint8_t> out = head.bytes;
    for (size_t i = 0; i < image.size(); i += 128) {
        const size_t n = std::min<size_t>(128, image.size() - i);
        // A control byte below 0x80 stands for that many literals plus one, so a run holds 1 to
        // 128 bytes. An image of 1000 bytes becomes seven runs of 128 and one of 104, whose
        // control byte is 103.
        out.push_back(static_cast<uint8_t>(n - 1));
        out.insert(out.end(), image.begin() + static_cast<std::ptrdiff_t>(i),
                   image.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    return out;
}

// Writes the head alone, for tests that add their own runs. Base 0 goes with an image that is not
// built on an earlier one.
std::vector<uint8_t> payloadHead(uint32_t rawSize, uint32_t base, uint64_t hash) {
    MessageBuilder head(MessageType::StateTransferChunk, 16);
    head.u32(0, rawSize).u32(4, base).u64(8, hash);
    return head.bytes;
}

TEST(TransferPayload, RunsDecode) {
    // Three repeats of 0xAA, then the literals 1 2.
    const std::vector<uint8_t> image = {0xAA, 0xAA, 0xAA, 1, 2};
    auto payload = payloadHead(5, 0, transferHash(image));
    // With the top bit set, the low seven bits plus one give the number of repeats of the next
    // byte: 0x82 is three times 0xAA. 0x01 then announces two literals.
    payload.insert(payload.end(), {0x82, 0xAA, 0x01, 1, 2});
    std::vector<uint8_t> out;
    ASSERT_TRUE(decodeTransferPayload(payload, {}, 0, out));
    EXPECT_EQ(out, image);
    // A long literal image in runs of 128.
    const auto big = payloadOf(1000);
    ASSERT_TRUE(decodeTransferPayload(literalPayload(big, 0, transferHash(big)), {}, 0, out));
    EXPECT_EQ(out, big);
}

// The decoded runs are XORed with the held image, so equal bytes travel as 0: 3 ^ 4 gives 7. The
// hash in the head is that of the finished image, not of the delta.
TEST(TransferPayload, XorAgainstTheHeldRevision) {
    const std::vector<uint8_t> held = {1, 2, 3};
    const std::vector<uint8_t> target = {1, 2, 7, 9};
    const std::vector<uint8_t> delta = {0, 0, 4, 9};  // beyond the held image, bytes stay
    std::vector<uint8_t> out;
    ASSERT_TRUE(
        decodeTransferPayload(literalPayload(delta, 4, transferHash(target)), held, 4, out));
    EXPECT_EQ(out, target);
    // Another held revision fails before any run is read.
    std::vector<uint8_t> untouched = {42};
    EXPECT_FALSE(
        decodeTransferPayload(literalPayload(delta, 4, transferHash(target)), held, 3, untouched));
    EXPECT_EQ(untouched, std::vector<uint8_t>{42});
}

// One payload is valid and each of the others breaks one rule. The runs must fill the raw size
// exactly, neither past it nor short of it, and 568717 is already too large a raw size.
TEST(TransferPayload, DamagedPayloadsFail) {
    const std::vector<uint8_t> image = {5, 5, 5};
    const uint64_t h = transferHash(image);
    auto with = [&](uint32_t rawSize, std::initializer_list<uint8_t> runs, uint64_t hash) {
        auto p = payloadHead(rawSize, 0, hash);
        p.insert(p.end(), runs);
        return p;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        bool ok;
    } cases[] = {
        {"well formed", with(3, {0x82, 5}, h), true},
        {"run beyond the raw size", with(3, {0x83, 5}, h), false},
        {"repeat control as the last byte", with(3, {0x81, 5, 0x80}, h), false},
        {"ends short of the raw size", with(3, {0x81, 5}, h), false},
        {"literal longer than the bytes", with(3, {0x02, 5, 5}, h), false},
        {"wrong image hash", with(3, {0x82, 5}, h + 1), false},
        {"raw size 0", with(0, {}, h), false},
        {"raw size too large", with(568717, {0x82, 5}, h), false},
        {"shorter than its head", std::vector<uint8_t>(15, 0), false},
    };
    for (const Case& c : cases) {
        // The marker shows that the output is replaced only on success. A wrong hash is found
        // after all runs are decoded, so the decoder must not write its progress into `out`.
        std::vector<uint8_t> out = {9};
        EXPECT_EQ(decodeTransferPayload(c.payload, {}, 0, out), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_EQ(out, std::vector<uint8_t>{9}) << c.what;
        }
    }
}

// The acknowledgement echoes the id, scope, layout id, hash and kind of the transfer, least
// significant byte first, and ends with the status. The sequence is not sent, so 99 appears
// nowhere in the 30 bytes.
TEST(TransferAckMessage, LayoutAndRefusals) {
    TransferHead head;
    head.transferId = 0x01020304;
    head.scope = 0x0A0B0C0D;
    head.sequence = 99;
    head.layoutId = 0x11223344;
    head.hash = 0x8877665544332211ull;
    head.kind = 11;
    const auto ack = encodeTransferAck(head, 1);
    ASSERT_TRUE(ack);
    const std::vector<uint8_t> expected = {
        'H',  'C',  'A',  'R',  139,  0,    44,   0,    0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B,
        0x0A, 0x44, 0x33, 0x22, 0x11, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 11,   1};
    EXPECT_EQ(std::vector<uint8_t>(ack->begin(), ack->end()), expected);
    // A status of 2 is refused even with a valid head. The cases below go back to the good head
    // each time, so that a single field is at fault: a kind of 14, a hash of 0 or a layout id of
    // 0, values a chunk may not carry either.
    EXPECT_FALSE(encodeTransferAck(head, 2));
    TransferHead bad = head;
    bad.kind = 14;
    EXPECT_FALSE(encodeTransferAck(bad, 0));
    bad = head;
    bad.hash = 0;
    EXPECT_FALSE(encodeTransferAck(bad, 0));
    bad = head;
    bad.layoutId = 0;
    EXPECT_FALSE(encodeTransferAck(bad, 0));
}

}  // namespace
}  // namespace halcyra
