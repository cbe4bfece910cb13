#pragma once
// Little-endian reading and writing of fixed record layouts. Every read is bounds-checked;
// a failed read sets a sticky error and yields zero, so a caller decodes a whole record and
// checks `ok()` once at the end.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace halcyra {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

    bool ok() const { return !failed_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return failed_ ? 0 : data_.size() - pos_; }

    uint8_t u8() {
        if (!take(1)) return 0;
        return data_[pos_ - 1];
    }
    uint16_t u16() {
        if (!take(2)) return 0;
        const uint8_t* p = &data_[pos_ - 2];
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
    uint32_t u32() {
        if (!take(4)) return 0;
        const uint8_t* p = &data_[pos_ - 4];
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // Keeps the exact bits, NaN payloads included, so a record survives a round trip.
    float f32() { return std::bit_cast<float>(u32()); }
    void bytes(std::span<uint8_t> out) {
        if (!take(out.size())) {
            std::memset(out.data(), 0, out.size());
            return;
        }
        std::memcpy(out.data(), &data_[pos_ - out.size()], out.size());
    }
    // The next `n` bytes as a view, without copying them; an empty view, and the error set, when
    // fewer remain.
    std::span<const uint8_t> view(size_t n) {
        if (!take(n)) return {};
        return data_.subspan(pos_ - n, n);
    }

private:
    bool take(size_t n) {
        if (failed_ || data_.size() - pos_ < n) {
            failed_ = true;
            return false;
        }
        pos_ += n;
        return true;
    }

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool failed_ = false;
};

class ByteWriter {
public:
    explicit ByteWriter(std::span<uint8_t> data) : data_(data) {}

    bool ok() const { return !failed_; }
    size_t position() const { return pos_; }

    void u8(uint8_t v) {
        if (take(1)) data_[pos_ - 1] = v;
    }
    void u16(uint16_t v) {
        if (!take(2)) return;
        data_[pos_ - 2] = static_cast<uint8_t>(v);
        data_[pos_ - 1] = static_cast<uint8_t>(v >> 8);
    }
    void u32(uint32_t v) {
        if (!take(4)) return;
        for (int i = 0; i < 4; ++i)
            data_[pos_ - 4 + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
    void bytes(std::span<const uint8_t> in) {
        if (take(in.size())) std::memcpy(&data_[pos_ - in.size()], in.data(), in.size());
    }

private:
    bool take(size_t n) {
        if (failed_ || data_.size() - pos_ < n) {
            failed_ = true;
            return false;
        }
        pos_ += n;
        return true;
    }

    std::span<uint8_t> data_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// Little-endian fields at fixed offsets of a record whose whole extent was checked once (a
// span of static size). The offset is checked against the extent when compiling, so a
// validator reads each field with one load: no test per field, no copy into a temporary.
namespace detail {
template <typename T, size_t At, size_t N>
T loadLittleEndian(std::span<const uint8_t, N> record) {
    static_assert(N != std::dynamic_extent, "the record's size must be known when compiling");
    static_assert(At + sizeof(T) <= N, "the field lies outside the record");
    T v;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, record.data() + At, sizeof(T));
    } else {
        uint64_t bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits |= static_cast<uint64_t>(record[At + i]) << (8 * i);
        v = static_cast<T>(bits);
    }
    return v;
}
}  // namespace detail

template <size_t At, size_t N>
uint8_t loadU8(std::span<const uint8_t, N> record) {
    return detail::loadLittleEndian<uint8_t, At>(record);
}
template <size_t At, size_t N>
uint16_t loadU16(std::span<const uint8_t, N> record) {
    return detail::loadLittleEndian<uint16_t, At>(record);
}
template <size_t At, size_t N>
uint32_t loadU32(std::span<const uint8_t, N> record) {
    return detail::loadLittleEndian<uint32_t, At>(record);
}
template <size_t At, size_t N>
uint64_t loadU64(std::span<const uint8_t, N> record) {
    return detail::loadLittleEndian<uint64_t, At>(record);
}
// Keeps the exact bits, NaN payloads included, as ByteReader::f32 does.
template <size_t At, size_t N>
float loadF32(std::span<const uint8_t, N> record) {
    return std::bit_cast<float>(loadU32<At>(record));
}
template <size_t At, size_t Count, size_t N>
std::span<const uint8_t, Count> fieldBytes(std::span<const uint8_t, N> record) {
    return record.template subspan<At, Count>();
}

// Little-endian fields at an offset known only at run time (a row of a list, a seat of a
// table): 0 when the field does not lie wholly inside `bytes`, so a bad offset never reads past
// the record.
namespace detail {
template <typename T>
T loadLittleEndianAt(std::span<const uint8_t> bytes, size_t at) {
    if (at > bytes.size() || bytes.size() - at < sizeof(T)) return T{0};
    uint64_t bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<uint64_t>(bytes[at + i]) << (8 * i);
    return static_cast<T>(bits);
}
}  // namespace detail
inline uint8_t loadU8At(std::span<const uint8_t> bytes, size_t at) {
    return detail::loadLittleEndianAt<uint8_t>(bytes, at);
}
inline uint16_t loadU16At(std::span<const uint8_t> bytes, size_t at) {
    return detail::loadLittleEndianAt<uint16_t>(bytes, at);
}
inline uint32_t loadU32At(std::span<const uint8_t> bytes, size_t at) {
    return detail::loadLittleEndianAt<uint32_t>(bytes, at);
}
inline uint64_t loadU64At(std::span<const uint8_t> bytes, size_t at) {
    return detail::loadLittleEndianAt<uint64_t>(bytes, at);
}
// Keeps the exact bits, as ByteReader::f32 does.
inline float loadF32At(std::span<const uint8_t> bytes, size_t at) {
    return std::bit_cast<float>(loadU32At(bytes, at));
}

// 64-bit FNV-1a with the standard offset basis; sale fingerprints use it.
inline constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ull;
inline constexpr uint64_t kFnvPrime = 1099511628211ull;
// The program's own offset basis (not the published one). The cargo fingerprint starts from it
// because the server computes that fingerprint the same way and compares the two.
inline constexpr uint64_t kProgramFnvOffsetBasis = 0x14650FB0739D0383ull;

inline uint64_t fnv1aAppend(uint64_t state, std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) {
        state ^= b;
        state *= kFnvPrime;
    }
    return state;
}

inline uint64_t fnv1aAppendU32(uint64_t state, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    return fnv1aAppend(state, b);
}

}  // namespace halcyra
