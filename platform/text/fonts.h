#pragma once
// Font set-up shared by everything that draws text.
//
// The interface was designed with "Bahnschrift" and "Segoe UI" for its words and "Segoe UI Symbol"
// for signs. Those names stay in the drawing code; the aliases loaded here map them onto families
// from Debian's packages, so that text is laid out the same on every machine.
#include <cstdint>
#include <string_view>

namespace halcyra::platform {

// Family the interface's text families resolve to (installed with the project's packages).
inline constexpr std::string_view kInterfaceFontFamily = "Open Sans";
// Family that carries the interface's symbols, among them U+223F.
inline constexpr std::string_view kSymbolFontFamily = "DejaVu Sans";

// Loads the project's aliases into the process's font configuration. Idempotent.
bool configureFonts();

// True when the family the name resolves to has a glyph for the code point.
bool fontHasGlyph(std::string_view family, uint32_t codePoint);

}  // namespace halcyra::platform
