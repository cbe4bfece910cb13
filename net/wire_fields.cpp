/*
 * Tests fixed-width text fields straight from the received bytes, without copying them. One scan
 * for the first NUL yields the length that the printable-text tests judge, and the padded test
 * checks what follows it. Pilot names are measured apart and left to checkPilotName for their
 * characters.
 */
#include "net/wire_fields.h"

#include <string_view>

#include "net/pilot_name.h"

namespace halcyra {

namespace {

// Length of the text before the first NUL, or -1 when the field holds none or a byte before it
// is not printable.
long printableLength(std::span<const uint8_t> field) {
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == 0) return static_cast<long>(i);
        if (field[i] < 32 || field[i] > 126) return -1;
    }
    // An empty field also ends here, so it fails even where empty text is allowed.
    return -1;
}

}  // namespace

bool isPrintableText(std::span<const uint8_t> field, bool allowEmpty) {
    const long n = printableLength(field);
    return n > 0 || (n == 0 && allowEmpty);
}

bool isPrintableTextNulPadded(std::span<const uint8_t> field, bool allowEmpty) {
    if (!isPrintableText(field, allowEmpty)) return false;
    // The test above has ruled out -1, which as a size_t would be an offset far past the field.
    return allZero(field.subspan(static_cast<size_t>(printableLength(field))));
}

bool isPrintableTextField(std::span<const uint8_t, kResultTextBytes> field, bool allowEmpty) {
    return isPrintableText(field, allowEmpty);
}

bool isValidPilotNameField(std::span<const uint8_t> field) {
    if (field.size() != kPilotNameFieldBytes) return false;
    size_t n = 0;
    while (n < field.size() && field[n] != 0)
        ++n;
    // A name filling all 20 bytes has no NUL and fails, so 19 characters are the longest.
    if (n == field.size() || n == 0) return false;
    const std::string_view name(reinterpret_cast<const char*>(field.data()), n);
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
