#pragma once
// Field helpers shared by the message decoders: 64-bit values and skipped bytes through the
// same sticky-error ByteReader, and the tests every decoder applies to floats and text fields.

#include <cmath>
#include <cstdint>
#include <span>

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
    for (size_t i = 0; i < n; ++i)
        in.u8();
}

// Range tests on floats fail for NaN and infinities as well.
inline bool finiteIn(float v, float low, float high) {
    return std::isfinite(v) && v >= low && v <= high;
}
inline bool finiteMagnitude(float v, float limit) {
    return std::isfinite(v) && std::fabs(v) <= limit;
}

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
