#pragma once
// Developer diagnostics: lines for whoever runs the client from a terminal or a debugger.
#include <cstdio>
#include <string_view>

namespace halcyra {

inline void outputDebugString(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace halcyra
