#include "platform/process/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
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

// posix_spawn cannot give the child a limit of its own, so this process's soft limit is lowered
// for the moment of the spawn and the child inherits it. Callers write no large file from another
// thread meanwhile.
struct FileSizeLimitForChild {
    explicit FileSizeLimitForChild(std::uint64_t limit) {
        if (limit == 0 || ::getrlimit(RLIMIT_FSIZE, &saved) != 0) return;
        if (saved.rlim_cur != RLIM_INFINITY && saved.rlim_cur <= limit) return;
        rlimit lowered = saved;
        lowered.rlim_cur = static_cast<rlim_t>(limit);
        active = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimitForChild() {
        if (active) ::setrlimit(RLIMIT_FSIZE, &saved);
    }
    rlimit saved{};
    bool active = false;
};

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
    SpawnActions spawn;
    int result = prepareActions(spawn, folder, pipeFds[1]);
    pid_t pid = -1;
    // Only a limit of ours tells that the program wrote more than it was allowed; one this
    // process inherited is the system's (a quota, a full disk), reported like any failure.
    bool ownLimit = false;
    if (result == 0) {
        const FileSizeLimitForChild limit(fileSizeLimit);
        ownLimit = limit.active;
        result = spawnProgram(program, arguments, spawn, pid);
    }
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

}  // namespace halcyra::platform
