/*
 * Writes numbers as text with snprintf or to_chars into a small stack buffer, then adds commas or
 * a unit. The variants that return a string call the ones that fill a caller's string, so both
 * forms give the same text. Those filling variants replace the old content, whereas appendDecimal
 * adds to it. The capitals routine works on finished text and recognises units by whole words and
 * by what stands before them.
 */
#include "rules/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace halcyra {
namespace {

constexpr std::array<std::string_view, 6> kUnitWords = {"Rz", "kt", "Mt", "rad", "MJ", "THz"};

// Inserts "," between groups of three digits of `digits` (no sign) and appends to `out`.
void appendGrouped(std::string* out, const char* digits, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one before the 2 and one before the 5. The test on i keeps 123 from starting with a
        // comma.
        if (i > 0 && (count - i) % 3 == 0) out->push_back(',');
        out->push_back(digits[i]);
    }
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

void appendDecimal(uint64_t value, std::string* out) {
    // The largest 64-bit value has exactly 20 digits, so to_chars cannot run out of room.
    std::array<char, 20> digits{};
    char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out->append(digits.data(), end);
}

std::string formatThousands(uint64_t value) {
    std::string out;
    // The longest result is 20 digits and 6 commas, so the reserved space is enough.
    out.reserve(32);
    formatThousands(value, &out);
    return out;
}

void formatThousands(uint64_t value, std::string* out) {
    char digits[24];
    const int n =
        std::snprintf(digits, sizeof(digits), "%llu", static_cast<unsigned long long>(value));
    out->clear();
    appendGrouped(out, digits, static_cast<size_t>(n));
}

std::string formatSignedThousands(int32_t value) {
    // The magnitude as unsigned, so that the most negative value has one too.
    const uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char digits[16];
    const int n = std::snprintf(digits, sizeof(digits), "%u", magnitude);
    std::string out;
    // The sign is written apart from the digits so that it does not count towards a group:
    // -2147483648 becomes -2,147,483,648.
    if (value < 0) out.push_back('-');
    appendGrouped(&out, digits, static_cast<size_t>(n));
    return out;
}

std::string formatNumber(double value, int32_t decimals) {
    std::string text;
    formatNumber(value, decimals, &text);
    return text;
}

void formatNumber(double value, int32_t decimals, std::string* out) {
    std::string& text = *out;
    if (!std::isfinite(value)) {
        text.assign(kNotANumberText);
        return;
    }
    decimals = std::clamp(decimals, 0, 4);
    char buffer[96];
    int n = std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, value);
    // snprintf returns the length it wanted to write, which for a huge value exceeds the buffer.
    // The clamp keeps the read below within the buffer, cutting such a text at 95 characters, and
    // turns an error result into an empty text.
    n = std::clamp(n, 0, 95);
    text.assign(buffer, static_cast<size_t>(n));
    size_t p = text.find('.');
    if (p == std::string::npos) p = text.size();
    // Up to this many characters before the decimal point need no comma; a sign takes one more
    // place. Thus -123 stays as it is, while -1234 becomes -1,234.
    const size_t s = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 4 : 3;
    while (s < p) {
        // Commas go in from right to left, so an insertion does not shift the places still to be
        // visited.
        p -= 3;
        text.insert(p, 1, ',');
    }
}

std::string formatFixed(float value, int32_t decimals) {
    return formatNumber(static_cast<double>(value), decimals);
}

std::string formatNumberWithUnit(double value, std::string_view unit, int32_t decimals) {
    std::string text = formatNumber(value, decimals);
    text.push_back(' ');
    text.append(unit);
    return text;
}

std::string formatFourDigits(uint16_t value) {
    char buffer[8];
    const int n = std::snprintf(buffer, sizeof(buffer), "%04u", static_cast<unsigned>(value));
    return std::string(buffer, static_cast<size_t>(n));
}

std::string formatTenThousandths(uint32_t value) {
    char buffer[24];
    // The remainder is padded to four digits, without which 10005 would read 1.5 instead of
    // 1.0005.
    const int n = std::snprintf(buffer, sizeof(buffer), "%u.%04u", value / 10000u, value % 10000u);
    return std::string(buffer, static_cast<size_t>(n));
}

std::string formatTerahertz(uint32_t code) {
    std::string text = formatTenThousandths(code);
    text += " THz";
    return text;
}

std::string uppercaseKeepingUnits(std::string_view text) {
    std::string out;
    uppercaseKeepingUnits(text, &out);
    return out;
}

void uppercaseKeepingUnits(std::string_view text, std::string* upper) {
    std::string& out = *upper;
    out.assign(text);
    size_t i = 0;
    while (i < out.size()) {
        if (!isLetter(out[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < out.size() && isLetter(out[end]))
            ++end;
        const std::string_view word(out.data() + i, end - i);
        // Steps back over spaces to find what precedes the word, so the s stays small in "12 s",
        // "12s" and "MJ/s" alike.
        size_t k = i;
        while (k > 0 && out[k - 1] == ' ')
            --k;
        const bool afterNumber =
            k > 0 && ((out[k - 1] >= '0' && out[k - 1] <= '9') || out[k - 1] == '/');
        const bool unit =
            std::find(kUnitWords.begin(), kUnitWords.end(), word) != kUnitWords.end() ||
            (afterNumber && (word == "s" || word == "t"));
        if (!unit) {
            // Letters change in place and the length stays the same, so the positions in i and end
            // remain right.
            for (size_t c = i; c < end; ++c)
                if (out[c] >= 'a' && out[c] <= 'z') out[c] = static_cast<char>(out[c] - 'a' + 'A');
        }
        i = end;
    }
}

float salvageAlloyMultiplier(int32_t level) {
    if (level == 0) return 1.0f;
    // The first level brings a jump of 0.1 besides its own step: level 1 gives 1.105 and level 10
    // gives 1.15.
    return 1.0f + 0.1f + 0.005f * static_cast<float>(level);
}

}  // namespace halcyra
