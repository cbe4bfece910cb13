/*
 * Provides the text steps on which the update parsers and error messages rest: splitting lines,
 * strict numbers and digests, ASCII case changes and error texts. The functions keep no state, and
 * the case changes ignore the locale, so results are the same on every machine.
 */
#include "update/update_text.h"

#include <cerrno>

namespace halcyra::update {

std::string appendSystemError(std::string_view text, int code) {
    std::string out(text);
    out += " (error ";
    out += std::to_string(static_cast<unsigned>(code));
    out += ")";
    return out;
}

std::string appendSystemError(std::string_view text) {
    const int code = errno;
    return appendSystemError(text, code);
}

std::string widenText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            // Two bytes carry the upper two and the lower six bits: 0xE9 becomes 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

void setErrorOnce(std::string& error, std::string_view text) {
    if (error.empty()) error.assign(text);
}

std::string_view takeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a line feed the whole rest is the line and the text becomes empty, which ends a
    // caller's loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool parseDecimal64(std::string_view text, std::uint64_t& value) {
    value = 0;
    if (text.empty()) return false;
    std::uint64_t result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, since unsigned overflow would wrap silently. After
        // 1844674407370955161 a digit 5 still fits and gives the largest value, while a 6 is
        // refused.
        if (result > (UINT64_MAX - digit) / 10) return false;
        result = result * 10 + digit;
    }
    value = result;
    return true;
}

bool isHexDigest(std::string_view text) {
    if (text.size() != 64) return false;
    for (const char c : text) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    return true;
}

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string toUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace halcyra::update
