#pragma once
// Small text helpers shared by the update formats, the transfers and both programs.

#include <cstdint>
#include <string>
#include <string_view>

namespace halcyra::update {

// "<text> (error N)": the error number a system call or library left, so a person can report it.
std::string appendSystemError(std::string_view text, int code);
// The same with the calling thread's errno, read before anything else can change it.
std::string appendSystemError(std::string_view text);

// Each byte becomes one character of the same value (Latin-1 to UTF-8), so byte texts from
// outside always form valid UTF-8 however they were written.
std::string widenText(std::string_view bytes);

// The first failure is the one a person sees: later texts never replace it.
void setErrorOnce(std::string& error, std::string_view text);

// The first line of text without one trailing carriage return; text moves past its line feed.
std::string_view takeLine(std::string_view& text);

// Decimal digits only (no sign, no blank), leading zeros allowed, no overflow of 64 bits.
bool parseDecimal64(std::string_view text, std::uint64_t& value);

bool isHexDigest(std::string_view text);
std::string toLowerAscii(std::string_view text);
std::string toUpperAscii(std::string_view text);

}  // namespace halcyra::update
