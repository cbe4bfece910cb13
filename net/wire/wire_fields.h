#pragma once
// Field helpers shared by the message decoders: 64-bit values and skipped bytes through the
// same sticky-error ByteReader, lists of fixed-size records, and the tests every decoder applies
// to floats, small numbers and text fields.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "rules/byte_codec.h"

namespace halcyra {

inline uint64_t readU64(ByteReader& in) {
    const uint64_t low = in.u32();
    const uint64_t high = in.u32();
    return low | (high << 32);
}

inline void writeU64(ByteWriter& out, uint64_t v) {
    out.u32(static_cast<uint32_t>(v));
    out.u32(static_cast<uint32_t>(v >> 32));
}

// Moves past `n` bytes; running past the end sets the reader's error like any read.
inline void skipBytes(ByteReader& in, size_t n) {
    in.view(n);
}

// Lists of fixed-size records as list messages carry them. A decoder takes each list as a view
// of the received bytes (ByteReader::view), tests every record there with loads at fixed offsets
// (loadU32 and the like) and copies the list in one piece once all passed. Copying each record
// on its own and reading its fields byte by byte through a cursor into temporaries kept snapshot
// decoding at a twentieth of memcpy speed.

// Calls `test` on each N-byte record of `list` in order, as a view of static size; false at the
// first record that fails. Bytes after the last whole record are not looked at.
template <size_t N, typename Test>
bool everyRecordPasses(std::span<const uint8_t> list, Test test) {
    // Walked by pointer up to the end of the last whole record: an index and the list's size
    // kept the loop's count in memory, one more dependent store and load per record.
    const uint8_t* const end = list.data() + list.size() / N * N;
    for (const uint8_t* record = list.data(); record != end; record += N)
        if (!test(std::span<const uint8_t, N>(record, N))) return false;
    return true;
}

// Replaces `out` with the whole records of `list`, in one copy. The held records are the wire
// images, packed as on the wire.
template <size_t N>
void copyRecordList(std::span<const uint8_t> list, std::vector<std::array<uint8_t, N>>& out) {
    static_assert(sizeof(std::array<uint8_t, N>) == N, "a record list must be packed");
    out.resize(list.size() / N);
    if (!out.empty()) std::memcpy(out.data(), list.data(), out.size() * N);
}

// everyRecordPasses, then copyRecordList when all passed.
template <size_t N, typename Test>
bool copyIfEveryRecordPasses(std::span<const uint8_t> list,
                             std::vector<std::array<uint8_t, N>>& out, Test test) {
    if (!everyRecordPasses<N>(list, test)) return false;
    copyRecordList(list, out);
    return true;
}

// Range tests on floats fail for NaN and infinities as well. Against finite bounds the
// comparisons alone already do (NaN compares false, an infinity lies outside), so the finiteness
// test folds away where the bounds are constants: record validators test thousands of floats a
// message, and the extra test was a large part of their time.
inline bool finiteIn(float v, float low, float high) {
    return v >= low && v <= high &&
           ((std::isfinite(low) && std::isfinite(high)) || std::isfinite(v));
}
inline bool finiteMagnitude(float v, float limit) {
    return std::fabs(v) <= limit && (std::isfinite(limit) || std::isfinite(v));
}

// Four consecutive f32 fields from `At`, each within its [low, high]: NaN never is, an infinity
// only within an infinite bound. Written as one branch-free expression over the four, which
// compilers make a few vector compares instead of eight compares and branches. Pass bounds that
// live in static storage (a constexpr table): bounds assembled on the stack are stored as scalars
// and reloaded as a vector, which stalls on store forwarding.
struct FourFloatBounds {
    std::array<float, 4> low;
    std::array<float, 4> high;
};

template <size_t At, size_t N>
bool fourFloatsWithin(std::span<const uint8_t, N> record, const FourFloatBounds& bounds) {
    static_assert(N != std::dynamic_extent && At + 16 <= N);
    std::array<float, 4> v;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(v.data(), record.data() + At, sizeof v);
    } else {
        v = {loadF32<At>(record), loadF32<At + 4>(record), loadF32<At + 8>(record),
             loadF32<At + 12>(record)};
    }
    unsigned inside = 1;
    for (size_t i = 0; i < 4; ++i) {
        inside &= static_cast<unsigned>(v[i] >= bounds.low[i]);
        inside &= static_cast<unsigned>(v[i] <= bounds.high[i]);
    }
    return inside != 0;
}

// The largest finite float: a bound that only rejects NaN and infinities.
inline constexpr float kMaxFinite = std::numeric_limits<float>::max();

inline constexpr float kMaxWorldCoordinate = 10000000.0f;
inline bool isWorldPosition(float x, float y) {
    return finiteMagnitude(x, kMaxWorldCoordinate) && finiteMagnitude(y, kMaxWorldCoordinate);
}

// A layer code: 10 000 to 99 999, or also 0 where a type allows it.
inline bool isLayerCode(uint32_t v) {
    return v >= 10000 && v <= 99999;
}
inline bool isLayerCodeOrZero(uint32_t v) {
    return v == 0 || isLayerCode(v);
}

// True when no byte of the field is above `Limit`. Eight bytes are tested at a time, a byte
// above the limit carrying into its top bit: a byte-by-byte loop over a pilot's 54 percentages
// was the dearest part of a pilot record.
template <uint8_t Limit, size_t N>
bool everyByteAtMost(std::span<const uint8_t, N> field) {
    static_assert(N != std::dynamic_extent && Limit < 128);
    constexpr uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full, kTopBits = 0x8080808080808080ull;
    constexpr uint64_t kRaise = 0x0101010101010101ull * (127 - Limit);
    if constexpr (N < 8) {
        bool ok = true;
        for (uint8_t b : field)
            ok &= b <= Limit;
        return ok;
    } else {
        uint64_t flagged = 0;
        const auto test = [&](size_t at) {
            uint64_t w;
            std::memcpy(&w, field.data() + at, 8);
            flagged |= ((w & kLowBits) + kRaise) | w;
        };
        for (size_t at = 0; at + 8 <= N; at += 8)
            test(at);
        if constexpr (N % 8 != 0) test(N - 8);  // the last bytes, overlapping the ones before
        return (flagged & kTopBits) == 0;
    }
}

// Eight bytes at a time, held little-endian in a word (loadU64): bytesEqual yields the bytes
// equal to `value` as their top bit. Exact for every byte value, bytes of 128 and above
// included: no carry or borrow reaches a neighbouring byte, so a result can prove a rule and not
// only hint at it.
inline constexpr uint64_t kEveryByte = 0x0101010101010101ull;
inline constexpr uint64_t kByteTopBits = 0x80 * kEveryByte;

constexpr uint64_t bytesEqual(uint64_t word, uint8_t value) {
    const uint64_t diff = word ^ value * kEveryByte;
    // A byte's low seven bits plus 127 reach its top bit unless all are 0.
    return ~(((diff & (0x7F * kEveryByte)) + 0x7F * kEveryByte) | diff) & kByteTopBits;
}

// One bit per byte of such a result, byte 0 in bit 0: the multiplication gathers the eight top
// bits, each moved to its own place, in the product's top byte.
constexpr uint32_t byteFlags(uint64_t topBits) {
    return static_cast<uint32_t>(((topBits >> 7) * 0x0102040810204080ull) >> 56);
}

// A fixed-width text field: a NUL within the field, printable ASCII (32-126) before it, and not
// empty unless `allowEmpty`. Bytes after the NUL are not looked at.
bool isPrintableText(std::span<const uint8_t> field, bool allowEmpty);

// The same, and every byte after the first NUL is NUL too.
bool isPrintableTextNulPadded(std::span<const uint8_t> field, bool allowEmpty);

// The 65-byte text of result messages.
inline constexpr size_t kResultTextBytes = 65;
bool isPrintableTextField(std::span<const uint8_t, kResultTextBytes> field, bool allowEmpty);

// A 20-byte pilot-name field: a NUL within it, a non-empty name before it that passes
// checkPilotName.
inline constexpr size_t kPilotNameFieldBytes = 20;
bool isValidPilotNameField(std::span<const uint8_t> field);

// The 24-byte ship-name field: a NUL within it, not empty, printable before it.
inline constexpr size_t kShipNameFieldBytes = 24;
bool isValidShipNameField(std::span<const uint8_t> field);

// Every byte of the range is 0.
bool allZero(std::span<const uint8_t> bytes);

}  // namespace halcyra
