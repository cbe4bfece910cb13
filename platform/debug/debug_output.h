#pragma once
// Developer diagnostics: lines for whoever runs the client from a terminal or a debugger. The
// debugger output of the original platform becomes the standard error stream, flushed at once so
// a line is not lost when the process ends abnormally right after it.
#include <string_view>

namespace halcyra::platform {

void outputDebugString(std::string_view text);

}  // namespace halcyra::platform
