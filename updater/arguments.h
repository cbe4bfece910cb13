#pragma once
// The updater's command line.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra::updater {

struct Arguments {
    std::filesystem::path installFolder;
    std::filesystem::path manifestFile;
    std::filesystem::path packageFile;
    std::filesystem::path inventoryFile;
    std::filesystem::path objectDirectory;
    std::uint32_t parentProcessId = 0;  // 0: wait for no process
    std::uint32_t currentRelease = 0;
    bool noRelaunch = false;
    bool testWithoutWindow = false;
    // --recover: only finish or roll back an install that was interrupted, without a window; the
    // client runs this at start-up, waits for it and shows its outcome itself.
    bool recover = false;
    // --test-kill-after <n>, for tests only: the updater ends itself with SIGKILL right after the
    // n-th file operation of an install or a recovery. 0: never.
    std::uint32_t testKillAfter = 0;
};

// arguments[0] is the program. Flags are set as they are read, so a caller can tell whether
// --test-no-ui came before a failure.
bool parseArguments(const std::vector<std::string>& arguments, Arguments& parsed,
                    std::string& error);

// Decimal digits only, leading zeros allowed, at most 4294967295.
bool parseDecimalArgument(std::string_view text, std::uint32_t& value);

}  // namespace halcyra::updater
