#pragma once
// One line of text built in place, so that a steady frame that formats its figures allocates
// nothing. A line that would not fit is cut before the last whole character that fits.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace halcyra {

template <size_t Capacity>
struct TextLine {
    std::array<char, Capacity> chars{};
    size_t size = 0;

    std::string_view view() const { return {chars.data(), size}; }

    [[gnu::format(printf, 2, 3)]] void format(const char* pattern, ...) {
        va_list args;
        va_start(args, pattern);
        const int n = std::vsnprintf(chars.data(), Capacity, pattern, args);
        va_end(args);
        size = n < 0 ? 0 : std::min(static_cast<size_t>(n), Capacity - 1);
        if (static_cast<size_t>(n) >= Capacity) dropCutCharacter();
        chars[size] = '\0';
    }

private:
    // A UTF-8 sequence that lost its end to the cut goes whole.
    void dropCutCharacter() {
        size_t lead = size;
        while (lead > 0 && (static_cast<unsigned char>(chars[lead - 1]) & 0xC0) == 0x80)
            --lead;
        if (lead == 0) return;
        const auto c = static_cast<unsigned char>(chars[lead - 1]);
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (size - (lead - 1) < length) size = lead - 1;
    }
};

}  // namespace halcyra
