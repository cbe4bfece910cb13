#pragma once
// Builds game messages byte by byte for tests: a zero-filled image of a given length with a
// valid header, and little-endian writes at message offsets, so a fixture reads like the
// field table it follows.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "net/wire/message_framing.h"

namespace halcyra::testing {

struct MessageBuilder {
    std::vector<uint8_t> bytes;

    MessageBuilder(MessageType type, size_t length) : bytes(length, 0) {
        if (length >= kMessageHeaderSize) {
            u32(0, kMessageMagic);
            u16(4, kProtocolVersion);
            u16(6, static_cast<uint16_t>(type));
        }
    }

    MessageBuilder& u8(size_t at, uint8_t v) {
        bytes.at(at) = v;
        return *this;
    }
    MessageBuilder& u16(size_t at, uint16_t v) {
        for (size_t i = 0; i < 2; ++i)
            bytes.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
        return *this;
    }
    MessageBuilder& u32(size_t at, uint32_t v) {
        for (size_t i = 0; i < 4; ++i)
            bytes.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
        return *this;
    }
    MessageBuilder& u64(size_t at, uint64_t v) {
        for (size_t i = 0; i < 8; ++i)
            bytes.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
        return *this;
    }
    MessageBuilder& f32(size_t at, float v) { return u32(at, std::bit_cast<uint32_t>(v)); }
    MessageBuilder& text(size_t at, std::string_view s) {
        for (size_t i = 0; i < s.size(); ++i)
            bytes.at(at + i) = static_cast<uint8_t>(s[i]);
        return *this;
    }
    MessageBuilder& fill(size_t at, size_t n, uint8_t v) {
        for (size_t i = 0; i < n; ++i)
            bytes.at(at + i) = v;
        return *this;
    }
    MessageBuilder& raw(size_t at, std::span<const uint8_t> data) {
        for (size_t i = 0; i < data.size(); ++i)
            bytes.at(at + i) = data[i];
        return *this;
    }

    std::span<const uint8_t> span() const { return bytes; }
};

// One byte of a valid fixture changed, and whether the changed message must still pass.
struct ByteMutation {
    const char* what;
    size_t offset;
    uint8_t value;
    bool accepted;
};

// A float's four bytes written over a fixture, and whether the result must still pass.
struct FloatMutation {
    const char* what;
    size_t offset;
    float value;
    bool accepted;
};

inline std::vector<uint8_t> mutated(std::span<const uint8_t> base, size_t offset, uint8_t v) {
    std::vector<uint8_t> out(base.begin(), base.end());
    out.at(offset) = v;
    return out;
}

inline std::vector<uint8_t> mutatedFloat(std::span<const uint8_t> base, size_t offset, float v) {
    std::vector<uint8_t> out(base.begin(), base.end());
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    for (size_t i = 0; i < 4; ++i)
        out.at(offset + i) = static_cast<uint8_t>(bits >> (8 * i));
    return out;
}

}  // namespace halcyra::testing
