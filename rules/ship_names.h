#pragma once
// Two-word names: the derby's runners and every ship name the client proposes are spelled from
// one number by the same two word lists, so the server can send the number alone.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace halcyra {

inline constexpr size_t kNameFirstWordCount = 103;
inline constexpr size_t kNameSecondWordCount = 113;
// Numbers below this spell from the lists' first 32 x 24 words only.
inline constexpr uint16_t kShortNameNumbers = 768;
// The largest number the two lists spell (768 + 103 x 113 - 1).
inline constexpr uint16_t kLargestNameNumber = 12406;

extern const std::array<std::string_view, kNameFirstWordCount> kNameFirstWords;
extern const std::array<std::string_view, kNameSecondWordCount> kNameSecondWords;

// The first word, one space and the second word, in their mixed case. Any 16-bit number spells
// a name: beyond the largest the words wrap round their lists.
std::string twoWordName(uint16_t number);

}  // namespace halcyra
