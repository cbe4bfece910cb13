#include "platform/process/process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

extern char** environ;

namespace halcyra::platform {
namespace {

std::vector<char*> argumentPointers(const std::vector<std::string>& arguments) {
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

struct SpawnActions {
    SpawnActions() { ok = posix_spawn_file_actions_init(&actions) == 0; }
    ~SpawnActions() {
        if (ok) posix_spawn_file_actions_destroy(&actions);
    }
    posix_spawn_file_actions_t actions{};
    bool ok = false;
};

// Children start with default signal handling, whatever this process ignores.
struct SpawnAttributes {
    SpawnAttributes() {
        ok = posix_spawnattr_init(&attributes) == 0;
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGXFSZ);
        sigaddset(&defaults, SIGPIPE);
        ok = ok && posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
             posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF) == 0;
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
    posix_spawnattr_t attributes{};
    bool ok = false;
};

// Whether a file size limit of `limit` bytes is tighter than the one this process has, so the
// child must be given it; 0 means no limit of ours.
bool fileSizeLimitApplies(std::uint64_t limit, rlimit& lowered) {
    if (limit == 0 || ::getrlimit(RLIMIT_FSIZE, &lowered) != 0) return false;
    if (lowered.rlim_cur != RLIM_INFINITY && lowered.rlim_cur <= limit) return false;
    lowered.rlim_cur = static_cast<rlim_t>(limit);
    return true;
}

// Reports errno to the parent through the start pipe and ends the child; only calls that are
// safe between fork and exec.
[[noreturn]] void failChildStart(int reportFd) {
    const int error = errno;
    ssize_t ignored = ::write(reportFd, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

// A captured run belongs to its caller: the child is started with a parent-death signal, so a
// caller that is killed outright takes the tool with it instead of leaving it writing into a
// folder the next run is about to prepare. posix_spawn cannot ask for that, hence fork and exec.
// Between the two, only async-signal-safe calls: the argument vector and every value the child
// needs are prepared before the fork.
int spawnOwnedChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder, int outputFd, const rlimit* fileSizeLimit,
                    pid_t& pid) {
    std::vector<char*> argv = argumentPointers(arguments);
    const char* programPath = program.c_str();
    const char* folderPath = folder.c_str();
    long descriptorLimit = ::sysconf(_SC_OPEN_MAX);
    if (descriptorLimit < 0 || descriptorLimit > 65536) descriptorLimit = 65536;
    int report[2] = {-1, -1};
    if (::pipe2(report, O_CLOEXEC) != 0) return errno;
    const pid_t parent = ::getpid();
    pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    if (pid == 0) {
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) failChildStart(report[1]);
        // The caller may have died before the signal was armed.
        if (::getppid() != parent) ::_exit(127);
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        ::sigemptyset(&defaults.sa_mask);
        ::sigaction(SIGPIPE, &defaults, nullptr);
        ::sigaction(SIGXFSZ, &defaults, nullptr);
        if (::dup2(outputFd, 1) < 0 || ::dup2(outputFd, 2) < 0) failChildStart(report[1]);
        // Nothing of ours beyond the standard three reaches the program; the start pipe stays
        // open until the exec closes it.
        if (::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC) != 0) {
            for (int fd = 3; fd < descriptorLimit; ++fd)
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        if (::chdir(folderPath) != 0) failChildStart(report[1]);
        if (fileSizeLimit != nullptr && ::setrlimit(RLIMIT_FSIZE, fileSizeLimit) != 0)
            failChildStart(report[1]);
        ::execve(programPath, argv.data(), environ);
        failChildStart(report[1]);
    }
    ::close(report[1]);
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
        return error != 0 ? error : ECHILD;
    }
    return 0;
}

int spawnProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 SpawnActions& spawn, pid_t& pid) {
    SpawnAttributes attributes;
    if (!attributes.ok) return ENOMEM;
    std::vector<char*> argv = argumentPointers(arguments);
    return ::posix_spawn(&pid, program.c_str(), &spawn.actions, &attributes.attributes, argv.data(),
                         environ);
}

// The child gets the standard descriptors and nothing else of ours.
int prepareActions(SpawnActions& spawn, const std::filesystem::path& folder, int outputFd) {
    if (!spawn.ok) return ENOMEM;
    int result = 0;
    if (outputFd >= 0) {
        result = posix_spawn_file_actions_adddup2(&spawn.actions, outputFd, 1);
        if (result == 0) result = posix_spawn_file_actions_adddup2(&spawn.actions, outputFd, 2);
    }
    if (result == 0) result = posix_spawn_file_actions_addclosefrom_np(&spawn.actions, 3);
    if (result == 0) result = posix_spawn_file_actions_addchdir_np(&spawn.actions, folder.c_str());
    return result;
}

// Standard output and error go to outputFile when it is not empty.
bool spawnInto(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& folder, const std::filesystem::path& outputFile,
               pid_t& pid, int& code) {
    SpawnActions spawn;
    int result = prepareActions(spawn, folder, -1);
    if (result == 0 && !outputFile.empty()) {
        result = posix_spawn_file_actions_addopen(&spawn.actions, 1, outputFile.c_str(),
                                                  O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (result == 0) result = posix_spawn_file_actions_adddup2(&spawn.actions, 1, 2);
    }
    if (result == 0) {
        result = spawnProgram(program, arguments, spawn, pid);
    }
    if (result != 0) {
        code = result;
        return false;
    }
    return true;
}

// The raw wait status; -1 when the child cannot be awaited.
int waitForChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

int exitCodeOf(int status) {
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

std::int64_t monotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

CapturedRun runCaptured(const std::filesystem::path& program,
                        const std::vector<std::string>& arguments,
                        const std::filesystem::path& folder, std::size_t outputLimit,
                        std::string& output, std::uint64_t fileSizeLimit) {
    CapturedRun run;
    output.clear();
    int pipeFds[2] = {-1, -1};
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        run.captureFailed = true;
        return run;
    }
    pid_t pid = -1;
    // Only a limit of ours tells that the program wrote more than it was allowed; one this
    // process inherited is the system's (a quota, a full disk), reported like any failure.
    rlimit lowered{};
    const bool ownLimit = fileSizeLimitApplies(fileSizeLimit, lowered);
    const int result =
        spawnOwnedChild(program, arguments, folder, pipeFds[1], ownLimit ? &lowered : nullptr, pid);
    ::close(pipeFds[1]);
    if (result != 0) {
        ::close(pipeFds[0]);
        run.startError = result;
        return run;
    }
    run.started = true;
    char chunk[8192];
    for (;;) {
        const ssize_t count = ::read(pipeFds[0], chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        if (output.size() + static_cast<std::size_t>(count) > outputLimit) {
            ::kill(pid, SIGKILL);
            ::close(pipeFds[0]);
            waitForChild(pid);
            run.excessive = true;
            run.exitCode = 9;
            return run;
        }
        output.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(pipeFds[0]);
    const int status = waitForChild(pid);
    run.exitCode = exitCodeOf(status);
    run.fileSizeExceeded =
        ownLimit && status >= 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    return run;
}

bool spawnDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, int& code) {
    pid_t pid = -1;
    return spawnInto(program, arguments, folder, {}, pid, code);
}

ProcessWait waitForProcessExit(std::uint32_t processId, std::uint32_t timeoutMs, int& code) {
    if (processId == 0 || processId > static_cast<std::uint32_t>(INT_MAX))
        return ProcessWait::NoSuchProcess;
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0));
    if (fd < 0) {
        if (errno == ESRCH) return ProcessWait::NoSuchProcess;
        code = errno;
        return ProcessWait::Failed;
    }
    const std::int64_t deadline = monotonicMs() + timeoutMs;
    ProcessWait outcome = ProcessWait::TimedOut;
    for (;;) {
        const std::int64_t left = deadline - monotonicMs();
        if (left < 0) break;
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready > 0) {
            outcome = ProcessWait::Ended;
            break;
        }
        if (ready == 0) break;
        if (errno != EINTR) {
            code = errno;
            outcome = ProcessWait::Failed;
            break;
        }
    }
    ::close(fd);
    return outcome;
}

bool startChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& folder, const std::filesystem::path& outputFile,
                ChildProcess& child, int& code) {
    pid_t pid = -1;
    if (!spawnInto(program, arguments, folder, outputFile, pid, code)) return false;
    child.pid = pid;
    return true;
}

int waitChild(ChildProcess& child) {
    if (child.pid <= 0) return -1;
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0) {
        if (errno != EINTR) {
            child.pid = -1;
            return -1;
        }
    }
    child.pid = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

void stopChild(ChildProcess& child) {
    if (child.pid <= 0) return;
    ::kill(child.pid, SIGKILL);
    waitChild(child);
}

void ignoreFileSizeSignal() {
    ::signal(SIGXFSZ, SIG_IGN);
}

void killCurrentProcess() {
    ::kill(::getpid(), SIGKILL);
    ::_exit(128 + SIGKILL);
}

std::uint32_t currentProcessId() {
    return static_cast<std::uint32_t>(::getpid());
}

bool runningAsRoot() {
    return ::geteuid() == 0;
}

void returnFreedMemoryToSystem() {
    // The allocator's own starting values, fixed: blocks of 128 KiB and more get their own
    // mapping, and the heap gives back what lies free beyond 128 KiB at its end.
    constexpr int kThreshold = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kThreshold);
    mallopt(M_TRIM_THRESHOLD, kThreshold);
}

void keepFreedMemoryForReuse() {
    // Start-up's one-off buffers (the zone generator's, the loaders') are gone by now: what lies
    // free in the heap goes back first, then blocks up to the largest threshold the allocator
    // accepts stay in the heap, with room for one such block at its end before it is given back.
    malloc_trim(0);
    constexpr int kThreshold = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kThreshold);
    mallopt(M_TRIM_THRESHOLD, 2 * kThreshold);
}

}  // namespace halcyra::platform
