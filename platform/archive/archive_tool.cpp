/*
 * Builds argument vectors for running bsdtar; no process is started here. Each path becomes one
 * element of the vector, so blanks in a path need no quoting as long as the vector is executed
 * without a shell.
 */
#include "platform/archive/archive_tool.h"

#include <unistd.h>

namespace halcyra::platform {

std::filesystem::path archiveToolPath() {
    return "/usr/bin/bsdtar";
}

std::vector<std::string> archiveListArguments(const std::filesystem::path& tool,
                                              const std::filesystem::path& package) {
    return {tool.string(), "-tf", package.string()};
}

std::vector<std::string> archiveSizeListArguments(const std::filesystem::path& tool,
                                                  const std::filesystem::path& package) {
    return {tool.string(), "--numeric-owner", "-tvf", package.string()};
}

std::vector<std::string> archiveExtractArguments(const std::filesystem::path& tool,
                                                 const std::filesystem::path& package,
                                                 const std::filesystem::path& folder) {
    std::vector<std::string> arguments{tool.string(), "-xf", package.string(), "-C",
                                       folder.string()};
    // bsdtar restores stored owners and full modes by default only when it runs as root, so the
    // two switches are added for that case alone.
    if (::geteuid() == 0) {
        arguments.emplace_back("--no-same-owner");
        arguments.emplace_back("--no-same-permissions");
    }
    return arguments;
}

}  // namespace halcyra::platform
