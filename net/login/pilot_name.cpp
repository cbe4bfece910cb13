#include "net/login/pilot_name.h"

#include <emmintrin.h>

#include <array>
#include <iterator>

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

// Each of those letters in all sixteen byte lanes, for the block-wide search.
using ByteLanes = std::array<uint8_t, 16>;
constexpr auto kTermStartLanes = [] {
    std::array<std::array<ByteLanes, kTermStartLength>, std::size(kTermStarts)> lanes{};
    for (size_t t = 0; t < lanes.size(); ++t)
        for (size_t i = 0; i < kTermStartLength; ++i)
            lanes[t][i].fill(kTermStarts[t][i]);
    return lanes;
}();

bool isLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool isSeparator(char c) {
    return c == ' ' || c == '-' || c == '_';
}

// Tests over the sixteen characters of a block at once, one byte lane each; movemask makes bit
// i of the result stand for character i.
uint32_t laneBits(__m128i lanes) {
    return static_cast<uint32_t>(_mm_movemask_epi8(lanes));
}

// Lanes from `low` to `high`, both below 128. The compare is signed, so bytes of 128 and above
// (negative) are in no such range.
__m128i charactersWithin(__m128i block, char low, char high) {
    return _mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8(static_cast<char>(low - 1))),
                         _mm_cmplt_epi8(block, _mm_set1_epi8(static_cast<char>(high + 1))));
}

__m128i charactersEqual(__m128i block, uint8_t c) {
    return _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(c)));
}

__m128i charactersEqual(__m128i block, const ByteLanes& c) {
    return _mm_cmpeq_epi8(block, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.data())));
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
    const __m128i name = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.data()));
    // The bytes after the name may hold anything: every test is cut to the name's positions.
    const uint32_t inside = (1u << length) - 1;
    const uint32_t letterOrDigit =
        laneBits(_mm_or_si128(charactersWithin(name, 'A', 'Z'), charactersWithin(name, '0', '9')));
    const uint32_t separator =
        laneBits(_mm_or_si128(_mm_or_si128(charactersEqual(name, ' '), charactersEqual(name, '-')),
                              charactersEqual(name, '_'))) &
        inside;
    if (((letterOrDigit & inside) | separator) != inside) return false;
    // Both ends and every pair of neighbours at once: a separator needs a letter or digit on
    // each side, and outside the name counts as a separator.
    const uint32_t separatorOrOutside = separator | ~inside;
    if ((separator & (separatorOrOutside << 1 | 1 | separatorOrOutside >> 1)) != 0) return false;
    // A term's first three letters starting at character i: the block moved on by one and by
    // two characters brings characters i + 1 and i + 2 into lane i. Only starts with all three
    // letters inside the name count.
    const __m128i next = _mm_srli_si128(name, 1), afterNext = _mm_srli_si128(name, 2);
    __m128i starts = _mm_setzero_si128();
    // Unrolled, the letters become constant operands of the compares.
#pragma GCC unroll 8
    for (const auto& start : kTermStartLanes)
        starts = _mm_or_si128(starts, _mm_and_si128(_mm_and_si128(charactersEqual(name, start[0]),
                                                                  charactersEqual(next, start[1])),
                                                    charactersEqual(afterNext, start[2])));
    return (laneBits(starts) & (inside >> 2)) == 0;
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
