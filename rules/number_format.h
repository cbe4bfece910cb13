#pragma once
// The texts of every number the client shows, and capitals that leave unit words alone.
#include <cstdint>
#include <string>
#include <string_view>

namespace halcyra {

// Shown for a value that is not finite.
inline constexpr std::string_view kNotANumberText = "\xE2\x80\x94";  // em dash

// The decimal digits of `value` appended to `out` (no grouping).
void appendDecimal(uint64_t value, std::string* out);
std::string formatThousands(uint64_t value);
// The same into a string that keeps its capacity (a text drawn every frame).
void formatThousands(uint64_t value, std::string* out);
std::string formatSignedThousands(int32_t value);
// "%.*f" with the decimals clamped to 0-4 and "," between groups of three integer digits.
std::string formatNumber(double value, int32_t decimals);
// The same into a string that keeps its capacity (a text drawn every frame).
void formatNumber(double value, int32_t decimals, std::string* out);
std::string formatFixed(float value, int32_t decimals);
std::string formatNumberWithUnit(double value, std::string_view unit, int32_t decimals);
std::string formatFourDigits(uint16_t value);
std::string formatTenThousandths(uint32_t value);
// A carrier frequency code as terahertz: 11840 is "1.1840 THz".
std::string formatTerahertz(uint32_t code);
// Letters of every word to upper case, except the unit words ("Rz", "kt", "Mt", "rad", "MJ",
// "THz", and a single "s" or "t" after a number).
std::string uppercaseKeepingUnits(std::string_view text);
void uppercaseKeepingUnits(std::string_view text, std::string* upper);
float salvageAlloyMultiplier(int32_t level);

}  // namespace halcyra
