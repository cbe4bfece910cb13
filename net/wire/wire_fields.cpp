#include "net/wire/wire_fields.h"

#include <emmintrin.h>

#include <bit>
#include <string_view>

#include "net/login/pilot_name.h"

namespace halcyra {

namespace {

// Length of the text before the first NUL, or -1 when the field holds none or a byte before it
// is not printable.
long printableLength(std::span<const uint8_t> field) {
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == 0) return static_cast<long>(i);
        if (field[i] < 32 || field[i] > 126) return -1;
    }
    return -1;
}

}  // namespace

bool isPrintableText(std::span<const uint8_t> field, bool allowEmpty) {
    const long n = printableLength(field);
    return n > 0 || (n == 0 && allowEmpty);
}

bool isPrintableTextNulPadded(std::span<const uint8_t> field, bool allowEmpty) {
    if (!isPrintableText(field, allowEmpty)) return false;
    return allZero(field.subspan(static_cast<size_t>(printableLength(field))));
}

bool isPrintableTextField(std::span<const uint8_t, kResultTextBytes> field, bool allowEmpty) {
    return isPrintableText(field, allowEmpty);
}

bool isValidPilotNameField(std::span<const uint8_t> field) {
    if (field.size() != kPilotNameFieldBytes) return false;
    const std::span<const uint8_t, kPilotNameFieldBytes> f = field.first<kPilotNameFieldBytes>();
    // A name runs to the first NUL. Only bytes 0 to 16 are searched: without a NUL among them
    // the field holds none or a name of more than 16 characters, invalid either way.
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.data()));
    const uint32_t nuls =
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128()))) |
        static_cast<uint32_t>(loadU8<16>(f) == 0) << 16;
    if (nuls == 0) return false;
    const size_t n = static_cast<size_t>(std::countr_zero(nuls));
    if (n == 0) return false;
    if (isPlainPilotName(f.first<16>(), n)) return true;
    const std::string_view name(reinterpret_cast<const char*>(f.data()), n);
    return checkPilotName(name) == PilotNameOk;
}

bool isValidShipNameField(std::span<const uint8_t> field) {
    return field.size() == kShipNameFieldBytes && isPrintableText(field, false);
}

bool allZero(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes)
        if (b != 0) return false;
    return true;
}

}  // namespace halcyra
