#pragma once
// Field tests of received records as 128-bit lane tests (SSE2, which every x86-64 has): four
// floats, four u32 values or sixteen bytes are range-tested in a few instructions, and every
// test of a record, lane or scalar, is gathered into one verdict without a branch. A list
// decoder keeps one verdict for a whole list and looks at it once after the last record: a valid
// list, the usual one, then runs without a data-dependent branch. A test per field with an early
// exit kept snapshot decoding at a fifth of memcpy speed, most of it spent on branches.

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

#include "net/wire/wire_fields.h"

namespace halcyra {

// All tests of one record or one list. A lane test clears the bytes of a lane that fails; a
// scalar test clears `fields`. A record test starts a verdict of its own and returns it: a
// verdict reached through a reference would live in memory, stored after every test because a
// store may change the received bytes for all the compiler knows.
struct FieldVerdict {
    __m128i lanes = _mm_set1_epi32(-1);
    unsigned fields = 1;
};

inline void require(FieldVerdict& v, bool test) {
    v.fields &= static_cast<unsigned>(test);
}

// `v` also holds the tests of `other`.
inline void requireAll(FieldVerdict& v, const FieldVerdict& other) {
    v.lanes = _mm_and_si128(v.lanes, other.lanes);
    v.fields &= other.fields;
}

inline bool passed(const FieldVerdict& v) {
    return v.fields != 0 && _mm_movemask_epi8(v.lanes) == 0xFFFF;
}

// Runs `test(record)`, which returns a record's verdict, on every N-byte record of `list`; true
// when all passed. Every record is tested, also after one failed. Bytes after the last whole
// record are not looked at.
template <size_t N, typename Test>
bool everyRecordPassesAll(std::span<const uint8_t> list, Test test) {
    FieldVerdict verdict;
    const uint8_t* const end = list.data() + list.size() / N * N;
    for (const uint8_t* record = list.data(); record != end; record += N)
        requireAll(verdict, test(std::span<const uint8_t, N>(record, N)));
    return passed(verdict);
}

// Replaces `out` with the whole records of `list` and returns true when every one passes `test`;
// on false `out` holds no usable content. The records are tested and copied a few kilobytes at a
// time, so that the copy reads bytes the tests have just brought into the nearest cache.
template <size_t N, typename Test>
bool copyIfEveryRecordPassesAll(std::span<const uint8_t> list,
                                std::vector<std::array<uint8_t, N>>& out, Test test) {
    static_assert(sizeof(std::array<uint8_t, N>) == N, "a record list must be packed");
    constexpr size_t kRecordsAtATime = 4096 / N > 0 ? 4096 / N : 1;
    const size_t count = list.size() / N;
    out.resize(count);
    FieldVerdict verdict;
    for (size_t first = 0; first < count; first += kRecordsAtATime) {
        const size_t bytes = std::min(kRecordsAtATime, count - first) * N;
        const uint8_t* const from = list.data() + first * N;
        for (const uint8_t* record = from; record != from + bytes; record += N)
            requireAll(verdict, test(std::span<const uint8_t, N>(record, N)));
        std::memcpy(out.data() + first, from, bytes);
    }
    return passed(verdict);
}

// Float lanes. The bounds come from FourFloatBounds tables in static storage; NaN is within no
// bounds and an infinity only within an infinite one.

// Four consecutive f32 fields from `At`.
template <size_t At, size_t N>
__m128 floatLanes(std::span<const uint8_t, N> record) {
    static_assert(N != std::dynamic_extent && At + 16 <= N);
    return _mm_loadu_ps(reinterpret_cast<const float*>(record.data() + At));
}

// The f32 fields at A, A + 4, B and B + 4.
template <size_t A, size_t B, size_t N>
__m128 floatPairLanes(std::span<const uint8_t, N> record) {
    static_assert(N != std::dynamic_extent && A + 8 <= N && B + 8 <= N);
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(record.data() + A));
    const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(record.data() + B));
    return _mm_castsi128_ps(_mm_unpacklo_epi64(low, high));
}

// The f32 fields at A and B in lanes 0 and 1; lanes 2 and 3 hold 0.
template <size_t A, size_t B, size_t N>
__m128 floatTwoLanes(std::span<const uint8_t, N> record) {
    static_assert(N != std::dynamic_extent && A + 4 <= N && B + 4 <= N);
    const __m128i a = _mm_cvtsi32_si128(static_cast<int>(loadU32<A>(record)));
    const __m128i b = _mm_cvtsi32_si128(static_cast<int>(loadU32<B>(record)));
    return _mm_castsi128_ps(_mm_unpacklo_epi32(a, b));
}

inline void requireLanes(FieldVerdict& v, __m128 inside) {
    v.lanes = _mm_and_si128(v.lanes, _mm_castps_si128(inside));
}

inline void requireFloatsWithin(FieldVerdict& v, __m128 values, const FourFloatBounds& bounds) {
    requireLanes(v, _mm_and_ps(_mm_cmpge_ps(values, _mm_loadu_ps(bounds.low.data())),
                               _mm_cmple_ps(values, _mm_loadu_ps(bounds.high.data()))));
}

// Each lane of `values` at most the same lane of `limits`.
inline void requireFloatsAtMost(FieldVerdict& v, __m128 values, __m128 limits) {
    requireLanes(v, _mm_cmple_ps(values, limits));
}

// Each lane of `values` above 0.
inline void requireFloatsAboveZero(FieldVerdict& v, __m128 values) {
    requireLanes(v, _mm_cmpgt_ps(values, _mm_setzero_ps()));
}

// Byte lanes: sixteen consecutive bytes from `At`, each within its own [low, high]. A byte
// that no rule covers has the bounds 0 to 255.
struct SixteenByteBounds {
    std::array<uint8_t, 16> low;
    std::array<uint8_t, 16> high;
};

// A byte field's rule, at its offset in the record.
struct ByteRule {
    size_t offset;
    uint8_t low;
    uint8_t high;
};

// The bounds of the sixteen bytes from `At` under `rules`; a rule outside them does not
// compile (the index leaves the array).
template <size_t At>
constexpr SixteenByteBounds byteBounds(std::initializer_list<ByteRule> rules) {
    SixteenByteBounds b{};
    b.high.fill(255);
    for (const ByteRule& r : rules) {
        b.low[r.offset - At] = r.low;
        b.high[r.offset - At] = r.high;
    }
    return b;
}

// The bounds of sixteen bytes that are each at most a limit.
constexpr SixteenByteBounds byteLimits(uint8_t high) {
    SixteenByteBounds b{};
    b.high.fill(high);
    return b;
}

template <size_t At, size_t N>
__m128i byteLanes(std::span<const uint8_t, N> record) {
    static_assert(N != std::dynamic_extent && At + 16 <= N);
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(record.data() + At));
}

// A byte is within its bounds exactly when clamping it to them leaves it unchanged.
inline void requireBytesWithin(FieldVerdict& v, __m128i bytes, const SixteenByteBounds& bounds) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bounds.low.data()));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bounds.high.data()));
    const __m128i clamped = _mm_min_epu8(_mm_max_epu8(bytes, low), high);
    v.lanes = _mm_and_si128(v.lanes, _mm_cmpeq_epi8(clamped, bytes));
}

// The same for bounds whose lows are all 0, one instruction less.
inline void requireBytesAtMost(FieldVerdict& v, __m128i bytes, const SixteenByteBounds& bounds) {
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bounds.high.data()));
    v.lanes = _mm_and_si128(v.lanes, _mm_cmpeq_epi8(_mm_min_epu8(bytes, high), bytes));
}

// Four consecutive u32 fields from `At`, each at most the same lane of `limits`. SSE2 compares
// only signed lanes: flipping the top bit of both sides orders them as unsigned.
template <size_t At, size_t N>
__m128i u32Lanes(std::span<const uint8_t, N> record) {
    static_assert(N != std::dynamic_extent && At + 16 <= N);
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(record.data() + At));
}

inline void requireU32sAtMost(FieldVerdict& v, __m128i values, __m128i limits) {
    const __m128i top = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i above = _mm_cmpgt_epi32(_mm_xor_si128(values, top), _mm_xor_si128(limits, top));
    v.lanes = _mm_andnot_si128(above, v.lanes);
}

}  // namespace halcyra
