#pragma once
// Starting and awaiting processes: an argument vector and an explicit folder, never a shell or a
// PATH search, and no descriptors inherited beyond the standard three.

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
    bool fileSizeExceeded = false;  // ended by the fileSizeLimit given (SIGXFSZ)
};

// Runs program with arguments (argv[0] is the program path) in folder; standard output and
// standard error both go into output, at most outputLimit bytes. A fileSizeLimit other than 0
// caps every file the program writes at that many bytes (RLIMIT_FSIZE). The program belongs to
// this process: it is killed when this process dies, however that happens.
CapturedRun runCaptured(const std::filesystem::path& program,
                        const std::vector<std::string>& arguments,
                        const std::filesystem::path& folder, std::size_t outputLimit,
                        std::string& output, std::uint64_t fileSizeLimit = 0);

// Starts program (argv[0] included in arguments) in folder and does not wait for it.
bool spawnDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, int& code);

enum class ProcessWait { Ended, NoSuchProcess, TimedOut, Failed };

// Waits on a pidfd, so a zombie counts as ended.
ProcessWait waitForProcessExit(std::uint32_t processId, std::uint32_t timeoutMs, int& code);

// A child this process keeps and later awaits or stops (test servers, helper tools).
struct ChildProcess {
    int pid = -1;
};

// Starts program (argv[0] included) in folder; standard output and error go to outputFile
// when it is not empty.
bool startChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& folder, const std::filesystem::path& outputFile,
                ChildProcess& child, int& code);
// Exit code of the child (128 + signal when a signal ended it); -1 when it cannot be awaited.
int waitChild(ChildProcess& child);
// Ends the child with SIGKILL and reaps it.
void stopChild(ChildProcess& child);

// A file-size limit then fails the write with EFBIG instead of ending the process.
void ignoreFileSizeSignal();

// Ends this process at once with SIGKILL, exactly as a kill from outside would: no clean-up,
// no handlers. Only for tests that must stop a program at a chosen point.
[[noreturn]] void killCurrentProcess();

std::uint32_t currentProcessId();
bool runningAsRoot();

// For start-up, until `keepFreedMemoryForReuse`: keeps the allocator from holding on to freed
// memory. By default, freeing one large block raises the size above which blocks get their own
// mapping to that block's size, so that later blocks up to that size (and the memory they leave
// when freed) stay in the heap; after the picture decoders free their multi-megabyte buffers, the
// rest of start-up would keep megabytes it no longer uses.
void returnFreedMemoryToSystem();

// For the steady state once start-up is over: frames free and allocate the same multi-megabyte
// blocks again and again (the graphics driver's per-draw buffers, up to a window of pixels), and
// with mappings of their own every one of them costs page faults on each touch and, with the
// rasteriser's threads running, an address-space-wide flush when it is unmapped. Gives back what
// start-up left free, then keeps blocks up to the largest window in the heap for reuse.
void keepFreedMemoryForReuse();

}  // namespace halcyra::platform
