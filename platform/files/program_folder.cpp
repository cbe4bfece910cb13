/*
 * Finds the executable's folder by resolving the /proc/self/exe link, falling back to the working
 * directory when that fails.
 */
#include "platform/files/program_folder.h"

namespace halcyra::platform {

std::filesystem::path programFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

}  // namespace halcyra::platform
