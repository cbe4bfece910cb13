#pragma once
// Cutting a UTF-8 text to a number of characters without splitting a character's bytes.
#include <cstddef>
#include <string>

namespace halcyra {

// Keeps the first `maxCodePoints` code points of `text`; a shorter text stays as it is.
void cutToCodePoints(std::string& text, size_t maxCodePoints);

}  // namespace halcyra
