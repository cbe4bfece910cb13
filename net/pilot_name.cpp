#include "net/pilot_name.h"

#include <array>
#include <iterator>
#include <utility>

#include "net/wire_fields.h"

namespace halcyra {
namespace {

constexpr std::string_view kReservedTerms[] = {"SERVER", "SYSTEM", "ADMIN", "MODERATOR", "NPC"};

// The first three letters of each reserved term: a name in which none of them starts at any
// position holds no term.
constexpr size_t kTermStartLength = 3;
constexpr auto kTermStarts = [] {
    std::array<std::array<uint8_t, kTermStartLength>, std::size(kReservedTerms)> starts{};
    for (size_t t = 0; t < starts.size(); ++t)
        for (size_t i = 0; i < kTermStartLength; ++i)
            starts[t][i] = static_cast<uint8_t>(kReservedTerms[t][i]);
    return starts;
}();
static_assert([] {
    for (std::string_view term : kReservedTerms)
        if (term.size() < kTermStartLength) return false;
    return true;
}());

bool isLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool isSeparator(char c) {
    return c == ' ' || c == '-' || c == '_';
}

// Word-wide tests on a name whose bytes are all below 128, eight characters to a word. Adding
// to a byte below 128 at most 127 never carries out of it, so each byte's top bit answers for
// that byte alone and exactly; the callers clear the other bits.

// Top bit set where the character is `c` or above.
constexpr uint64_t atLeast(uint64_t word, uint8_t c) {
    return word + (0x80 - c) * kEveryByte;
}
// Top bit set where the character is not `c`.
constexpr uint64_t differs(uint64_t word, uint8_t c) {
    return (word ^ c * kEveryByte) + 0x7F * kEveryByte;
}
constexpr uint64_t lettersOrDigits(uint64_t word) {
    return (atLeast(word, 'A') & ~atLeast(word, 'Z' + 1)) |
           (atLeast(word, '0') & ~atLeast(word, '9' + 1));
}
constexpr uint64_t separators(uint64_t word) {
    return ~(differs(word, ' ') & differs(word, '-') & differs(word, '_'));
}

// A name as one word (up to 8 characters) or two (up to 16), characters 0-7 in word 0.
template <size_t Words>
using NameWords = std::array<uint64_t, Words>;

// Bit i set where character i passes `test`, one of the tests above.
template <size_t Words, typename Test>
uint32_t positions(const NameWords<Words>& name, Test test) {
    uint32_t bits = byteFlags(test(name[0]) & kByteTopBits);
    if constexpr (Words == 2) bits |= byteFlags(test(name[1]) & kByteTopBits) << 8;
    return bits;
}

// The name from character `Shift` on, so that the letters at neighbouring positions meet in one
// byte of different words. Characters shifted in past the end are 0.
template <unsigned Shift, size_t Words>
NameWords<Words> fromCharacter(const NameWords<Words>& name) {
    static_assert(Shift > 0 && Shift < 8);
    if constexpr (Words == 1) {
        return {name[0] >> (8 * Shift)};
    } else {
        return {name[0] >> (8 * Shift) | name[1] << (64 - 8 * Shift), name[1] >> (8 * Shift)};
    }
}

// Top bit set in each byte where the first three letters of reserved term `Term` start at that
// character of no word. The letters are constants, so each test folds to an exclusive or and an
// addition.
template <size_t Term, size_t Words>
uint64_t termStartsNowhere(const std::array<NameWords<Words>, kTermStartLength>& from) {
    static_assert(kTermStartLength == 3);
    constexpr std::array<uint8_t, kTermStartLength> start = kTermStarts[Term];
    const auto startsNotInWord = [&](size_t w) {
        return differs(from[0][w], start[0]) | differs(from[1][w], start[1]) |
               differs(from[2][w], start[2]);
    };
    if constexpr (Words == 1) {
        return startsNotInWord(0);
    } else {
        return startsNotInWord(0) & startsNotInWord(1);
    }
}

template <size_t Words, size_t... Term>
bool holdsNoTermStart(const NameWords<Words>& name, std::index_sequence<Term...>) {
    const std::array<NameWords<Words>, kTermStartLength> from = {name, fromCharacter<1>(name),
                                                                 fromCharacter<2>(name)};
    return ((termStartsNowhere<Term>(from) & ...) & kByteTopBits) == kByteTopBits;
}

// The name's bytes after its `length` characters are 0: they pass none of the tests.
template <size_t Words>
bool isPlainName(const NameWords<Words>& name, size_t length) {
    if (((name[0] | name[Words - 1]) & kByteTopBits) != 0) return false;
    const uint32_t inside = (1u << length) - 1;
    const uint32_t separator = positions(name, separators);
    if ((positions(name, lettersOrDigits) | separator) != inside) return false;
    // Both ends and every pair of neighbours at once: a separator needs a letter or digit on
    // each side, and outside the name counts as a separator.
    const uint32_t separatorOrOutside = separator | ~inside;
    if ((separator & (separatorOrOutside << 1 | 1 | separatorOrOutside >> 1)) != 0) return false;
    return holdsNoTermStart(name, std::make_index_sequence<std::size(kTermStarts)>());
}

}  // namespace

int checkPilotName(std::string_view name) {
    if (name.size() < 2) return PilotNameTooShort;
    if (name.size() > 16) return PilotNameTooLong;
    for (char c : name) {
        if (!isLetterOrDigit(c) && !isSeparator(c)) return PilotNameBadCharacter;
    }
    if (!isLetterOrDigit(name.front()) || !isLetterOrDigit(name.back())) return PilotNameBadEnds;
    for (size_t i = 1; i < name.size(); ++i) {
        if (isSeparator(name[i - 1]) && isSeparator(name[i])) return PilotNameAdjacentSeparators;
    }
    for (std::string_view term : kReservedTerms) {
        if (term.size() <= name.size() && name.find(term) != std::string_view::npos) {
            return PilotNameReservedTerm;
        }
    }
    return PilotNameOk;
}

bool isPlainPilotName(std::span<const uint8_t, 16> block, size_t length) {
    if (length < 2 || length > 16) return false;
    // The bytes after the name are cleared. Most names fit in one word and are tested at half
    // the cost of two.
    const uint64_t first = loadU64<0>(block);
    if (length <= 8) return isPlainName<1>({first & ~0ull >> (64 - 8 * length)}, length);
    return isPlainName<2>({first, loadU64<8>(block) & ~0ull >> (128 - 8 * length)}, length);
}

std::string_view pilotNameCodeText(int code) {
    switch (code) {
        case PilotNameTooShort:
        case PilotNameTooLong:
            return "PILOT NAME MUST BE 2 TO 16 CHARACTERS";
        case PilotNameBadCharacter:
            return "USE LETTERS, NUMBERS, SPACES, HYPHENS, OR UNDERSCORES";
        case PilotNameBadEnds:
            return "PILOT NAME MUST START AND END WITH A LETTER OR NUMBER";
        case PilotNameAdjacentSeparators:
            return "PILOT NAME CANNOT USE ADJACENT SEPARATORS";
        case PilotNameReservedTerm:
            return "THAT PILOT NAME CONTAINS A RESERVED TERM";
        default:
            return "INVALID PILOT NAME";
    }
}

}  // namespace halcyra
