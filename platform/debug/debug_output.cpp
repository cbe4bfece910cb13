/*
 * Writes the text to standard error unchanged, adding no newline, then flushes.
 */
#include "platform/debug/debug_output.h"

#include <cstdio>

namespace halcyra::platform {

void outputDebugString(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace halcyra::platform
