#pragma once
#include <filesystem>

namespace halcyra::platform {

// The folder of the running program's file (its assets and its sibling program lie there).
std::filesystem::path programFolder();

}  // namespace halcyra::platform
