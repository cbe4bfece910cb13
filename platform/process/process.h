#pragma once
// Starting and awaiting processes: posix_spawn with an argument vector and an explicit folder,
// never a shell or a PATH search, and no descriptors inherited beyond the standard three.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace halcyra::platform {

struct CapturedRun {
    bool started = false;
    int startError = 0;      // errno of a failed start
    bool excessive = false;  // output passed the limit; the program was killed
    int exitCode = 1;        // 1 when it did not end normally
    bool captureFailed = false;
};

// Runs program with arguments (argv[0] is the program path) in folder; standard output and
// standard error both go into output, at most outputLimit bytes.
CapturedRun runCaptured(const std::filesystem::path& program,
                        const std::vector<std::string>& arguments,
                        const std::filesystem::path& folder, std::size_t outputLimit,
                        std::string& output);

// Starts program (argv[0] included in arguments) in folder and does not wait for it.
bool spawnDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, int& code);

enum class ProcessWait { Ended, NoSuchProcess, TimedOut, Failed };

// Waits on a pidfd, so a zombie counts as ended.
ProcessWait waitForProcessExit(std::uint32_t processId, std::uint32_t timeoutMs, int& code);

// A file-size limit then fails the write with EFBIG instead of ending the process.
void ignoreFileSizeSignal();

std::uint32_t currentProcessId();
bool runningAsRoot();

}  // namespace halcyra::platform
