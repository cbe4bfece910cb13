// A client that crashes after logging in must not hand its secrets to whoever reads its core
// file. A child process logs in for real against the game server fake on loopback, first with
// the password (the server issues a device passkey), then again with that passkey, and aborts.
// Its core is then searched for the passkey, its hexadecimal text and the password: none may be
// in it, neither in the memory that holds them (kept out of dumps) nor in freed or reused
// buffers. A value the child keeps in ordinary heap memory shows that the core holds the heap.
//
// Where the system passes cores to a helper program instead of writing them (a core_pattern
// that starts with '|'), the parent reads the stopped child's memory the way the kernel dumps
// it instead: every readable mapping that is not marked "do not dump".

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sodium.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/game_client.h"
#include "frontend/login_flow.h"
#include "frontend/server_connection.h"
#include "frontend/session_status.h"
#include "net/login/sealed_login.h"
#include "shell/settings.h"
#include "sim/events/network_step.h"
#include "tests/support/game_server_fake.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;
using namespace halcyra::testing;
using Clock = std::chrono::steady_clock;

constexpr char kPilot[] = "ORRIN";

// What the parent hands the child once the server listens. The secrets are made after the
// fork, so that the child's memory holds them only as far as the client itself keeps them.
struct ChildBrief {
    uint16_t port = 0;
    transport::Key serverKey{};
    std::array<char, 24> password{};
    std::array<uint8_t, 32> canary{};
};

bool readAll(int fd, void* out, size_t size) {
    auto* p = static_cast<uint8_t*>(out);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

[[noreturn]] void childFails(const char* what) {
    std::fprintf(stderr, "login child: %s\n", what);
    ::_exit(3);
}

// Runs the client's frame network step until `done`, for at most 10 s.
template <typename Done>
void stepUntil(GameClient* client, Done done, const char* what) {
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > giveUp) childFails(what);
        networkStep(client, 0.016f, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The client's side: log in twice, then crash (or wait to be read, when no core can be had).
// How far the client gets before it crashes.
enum class Stage {
    PasswordSent,      // the password login is on its way; the typed password is still held
    PasswordLoggedIn,  // the server accepted it and issued a passkey, now held and saved
    PasskeyLoggedIn,   // the client logged in again with that passkey
};

[[noreturn]] void runClient(int fromParent, int toParent, const fs::path& folder, bool dumpCore,
                            Stage stage) {
    ChildBrief brief;
    if (!readAll(fromParent, &brief.port, sizeof(brief.port)) ||
        !readAll(fromParent, brief.serverKey.data(), brief.serverKey.size()) ||
        !readAll(fromParent, brief.canary.data(), brief.canary.size()))
        childFails("no brief from the parent");
    // The heap value the scan must find: proof that the core holds the heap.
    const auto canary =
        std::make_unique<std::vector<uint8_t>>(brief.canary.begin(), brief.canary.end());

    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string address = "127.0.0.1:" + std::to_string(brief.port);
    ::setenv("HALCYRA_SERVER", address.c_str(), 1);

    auto client = std::make_unique<GameClient>();
    loadSettings(client.get());
    client->network.setServerPublicKey(brief.serverKey);
    connectToServer(client.get());
    client->pilotNameText = kPilot;
    // The password arrives as it would be typed: a character at a time.
    for (size_t i = 0; i < brief.password.size(); ++i) {
        char c = 0;
        if (!readAll(fromParent, &c, 1)) childFails("no password from the parent");
        client->passwordText.append(c);
        sodium_memzero(&c, 1);
    }

    NetworkClient& net = client->network;
    stepUntil(
        client.get(), [&] { return net.isLoginReady(); }, "no hello from the server");
    loginWithPassword(client.get(), 0);
    if (!client->loginPending) childFails("the password login was not sent");
    if (stage != Stage::PasswordSent) {
        stepUntil(
            client.get(),
            [&] { return client->frontEndState == 3 && !client->devicePasskey.pilotName.empty(); },
            "the password login did not complete with a passkey");
    }
    if (stage == Stage::PasskeyLoggedIn) {
        // Back to the login screen, and in again with the passkey the server issued.
        requireLogin(client.get());
        stepUntil(
            client.get(), [&] { return net.isLoginReady(); }, "no second hello");
        loginWithDevicePasskey(client.get());
        if (!client->passkeyLoginPending) childFails("the passkey login was not sent");
        stepUntil(
            client.get(), [&] { return client->frontEndState == 3 && net.isOnline(); },
            "the passkey login did not complete");
    }

    const char done = 1;
    if (::write(toParent, &done, 1) != 1) childFails("the parent went away");
    if (!dumpCore) {
        // The parent reads this process while it waits here.
        char go = 0;
        readAll(fromParent, &go, 1);
        ::_exit(0);
    }
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_CORE, &unlimited);
    ::prctl(PR_SET_DUMPABLE, 1);
    if (::chdir(folder.c_str()) != 0) childFails("no folder for the core");
    ::signal(SIGABRT, SIG_DFL);
    std::abort();
}

// Counts each needle in a stream of bytes read piece by piece; a match may span two pieces.
struct NeedleCount {
    std::vector<std::string> needles;
    std::vector<size_t> counts;
    std::string tail;  // the end of the previous piece

    explicit NeedleCount(std::vector<std::string> wanted)
        : needles(std::move(wanted)), counts(needles.size(), 0) {}

    void feed(const char* data, size_t size) {
        size_t longest = 0;
        for (const std::string& n : needles)
            longest = std::max(longest, n.size());
        std::string window = tail;
        window.append(data, size);
        for (size_t i = 0; i < needles.size(); ++i) {
            const std::string& n = needles[i];
            // Matches that lie wholly in the previous tail were counted with that piece.
            const size_t firstNew = tail.size() >= n.size() ? tail.size() - n.size() + 1 : 0;
            for (const char* at = window.data() + firstNew;;) {
                const size_t left = window.size() - static_cast<size_t>(at - window.data());
                const void* hit = ::memmem(at, left, n.data(), n.size());
                if (hit == nullptr) break;
                ++counts[i];
                at = static_cast<const char*>(hit) + 1;
            }
        }
        const size_t keep = std::min(window.size(), longest > 0 ? longest - 1 : 0);
        tail = window.substr(window.size() - keep);
    }
};

// Reads a core file, passing over its holes (a core is sparse where pages were never touched).
bool scanFile(const fs::path& path, NeedleCount* count) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const off_t end = ::lseek(fd, 0, SEEK_END);
    std::vector<char> buffer(4 << 20);
    for (off_t at = 0; at < end;) {
        off_t data = ::lseek(fd, at, SEEK_DATA);
        if (data < 0) data = at;  // no hole search here: read it all
        if (data >= end) break;
        off_t hole = ::lseek(fd, data, SEEK_HOLE);
        if (hole < 0) hole = end;
        if (data != at) count->tail.clear();
        for (off_t piece = data; piece < hole;) {
            const size_t want = static_cast<size_t>(std::min<off_t>(hole - piece, buffer.size()));
            const ssize_t n = ::pread(fd, buffer.data(), want, piece);
            if (n <= 0) {
                ::close(fd);
                return false;
            }
            count->feed(buffer.data(), static_cast<size_t>(n));
            piece += n;
        }
        at = hole;
    }
    ::close(fd);
    return true;
}

// Reads a live process's memory as the kernel would dump it: every readable mapping but those
// marked "dd" (do not dump).
bool scanProcess(pid_t pid, NeedleCount* count) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    const int mem = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY);
    if (!smaps || mem < 0) return false;
    struct Range {
        uint64_t begin = 0, end = 0;
        bool readable = false, dumped = true;
    };
    std::vector<Range> ranges;
    for (std::string line; std::getline(smaps, line);) {
        uint64_t begin = 0, end = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &begin, &end, perms) == 3) {
            ranges.push_back({begin, end, perms[0] == 'r', true});
        } else if (line.rfind("VmFlags:", 0) == 0 && !ranges.empty()) {
            ranges.back().dumped = line.find(" dd") == std::string::npos;
        }
    }
    std::vector<char> buffer(1 << 20);
    for (const Range& r : ranges) {
        if (!r.readable || !r.dumped) continue;
        count->tail.clear();
        for (uint64_t at = r.begin; at < r.end;) {
            const size_t want = static_cast<size_t>(std::min<uint64_t>(r.end - at, buffer.size()));
            const ssize_t n = ::pread(mem, buffer.data(), want, static_cast<off_t>(at));
            if (n <= 0) break;  // [vvar] and the like cannot be read
            count->feed(buffer.data(), static_cast<size_t>(n));
            at += static_cast<uint64_t>(n);
        }
    }
    ::close(mem);
    return true;
}

// A core lands in the crashing process's folder when the pattern names no other folder and no
// helper program; "%" items are not expanded here, only the fixed start is matched.
bool coresLandInTheWorkingFolder(std::string* prefix) {
    std::ifstream in("/proc/sys/kernel/core_pattern");
    std::string pattern;
    std::getline(in, pattern);
    if (pattern.empty() || pattern[0] == '|' || pattern.find('/') != std::string::npos)
        return false;
    *prefix = pattern.substr(0, pattern.find('%'));
    return !prefix->empty();
}

std::string hexText(const std::array<uint8_t, 32>& bytes) {
    std::array<char, 65> text;
    formatPasskeyHex(bytes, text);
    return std::string(text.data(), 64);
}

struct CrashCase {
    const char* name;
    Stage stage;
};

void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << c.name;
}

class SecretsInACore : public ::testing::TestWithParam<CrashCase> {};

TEST_P(SecretsInACore, NoPasskeyNoPasskeyTextAndNoPassword) {
    const Stage stage = GetParam().stage;
    const bool withPasskeyLogin = stage == Stage::PasskeyLoggedIn;
    const fs::path folder =
        fs::temp_directory_path() / ("halcyra-core-scan-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string corePrefix;
    const bool dumpCore = coresLandInTheWorkingFolder(&corePrefix);

    int toChild[2];
    int toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    // Forked first, while this process runs no other thread and holds no secret.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(toChild[1]);
        ::close(toParent[0]);
        runClient(toChild[0], toParent[1], folder, dumpCore, stage);
    }
    ::close(toChild[0]);
    ::close(toParent[1]);
    struct ChildGuard {
        pid_t pid;
        ~ChildGuard() {
            if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    } guard{child};

    GameServerFake server;
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    ASSERT_EQ(sodium_init() >= 0, true);
    std::array<uint8_t, 32> passkey{};
    std::array<uint8_t, 32> canary{};
    randombytes_buf(passkey.data(), passkey.size());
    randombytes_buf(canary.data(), canary.size());
    std::array<char, 24> password{};
    for (char& c : password)
        c = static_cast<char>('!' + randombytes_uniform(94));
    const std::string passwordText(password.data(), password.size());

    const std::vector<uint8_t> firstHello = sessionHelloMessage(0x1111, 3);
    ServerScript passwordLogin;
    passwordLogin.send(firstHello)
        .expect(MessageType::LoginRequest,
                sealedLoginCheck(server, firstHello, LoginModePassword, kPilot, passwordText),
                "the password login");
    // A child that crashes with the login still on its way must not hold the answer: an answer
    // that raced ahead of the crash would sit, unread, in the receive queue, and the case would
    // pass or fail by the scheduler.
    if (stage != Stage::PasswordSent) {
        passwordLogin.respond([&](std::span<const uint8_t>) {
            LoginAnswer answer;
            answer.name = kPilot;
            answer.text = "WELCOME BACK";
            answer.issued = 1;
            answer.passkey = passkey;
            return loginResultMessage(answer);
        });
    }
    server.setScript(passwordLogin);

    const std::vector<uint8_t> secondHello = sessionHelloMessage(0x2222, 7);
    ServerScript passkeyLogin;
    passkeyLogin.send(secondHello)
        .expect(
            MessageType::LoginRequest,
            sealedLoginCheck(server, secondHello, LoginModeDevicePasskey, kPilot, hexText(passkey)),
            "the passkey login with the issued passkey")
        .respond([&](std::span<const uint8_t>) {
            LoginAnswer answer;
            answer.name = kPilot;
            answer.text = "WELCOME BACK";
            return loginResultMessage(answer);
        });

    ASSERT_EQ(::write(toChild[1], &server.port, sizeof(server.port)),
              static_cast<ssize_t>(sizeof(server.port)));
    ASSERT_EQ(::write(toChild[1], server.key.publicKey.data(), 32), 32);
    ASSERT_EQ(::write(toChild[1], canary.data(), canary.size()),
              static_cast<ssize_t>(canary.size()));
    for (const char c : password)
        ASSERT_EQ(::write(toChild[1], &c, 1), 1);

    // Serve the child until it reports its logins done; the second script starts once the first
    // connection has gone.
    bool secondStarted = false;
    bool childDone = false;
    const auto giveUp = Clock::now() + std::chrono::seconds(30);
    while (!childDone && Clock::now() < giveUp && !server.scriptFailed()) {
        server.pump();
        if (withPasskeyLogin && !secondStarted && server.scriptDone() && !server.clients.empty() &&
            server.isClosed(server.clients.front())) {
            server.setScript(passkeyLogin);
            secondStarted = true;
        }
        pollfd ready{toParent[0], POLLIN, 0};
        if (::poll(&ready, 1, 1) > 0) {
            char done = 0;
            childDone = ::read(toParent[0], &done, 1) == 1;
            if (!childDone) break;  // the child ended early and says why on stderr
        }
    }
    ASSERT_FALSE(server.scriptFailed()) << server.scriptFailure;
    ASSERT_TRUE(childDone) << "the child did not complete its logins";
    if (stage != Stage::PasswordSent) {
        ASSERT_TRUE(server.scriptDone());
    }
    ASSERT_EQ(secondStarted, withPasskeyLogin);

    NeedleCount count({std::string(reinterpret_cast<const char*>(passkey.data()), passkey.size()),
                       hexText(passkey), passwordText,
                       std::string(reinterpret_cast<const char*>(canary.data()), canary.size())});
    if (dumpCore) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        guard.pid = 0;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
        ASSERT_TRUE(WCOREDUMP(status)) << "the aborted child wrote no core";
        fs::path core;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind(corePrefix, 0) == 0) core = entry.path();
        ASSERT_FALSE(core.empty()) << "no core file in " << folder;
        ASSERT_TRUE(scanFile(core, &count));
    } else {
        std::cout << "cores go to a helper program here: the stopped child's memory is read as "
                     "the kernel would dump it\n";
        ASSERT_TRUE(scanProcess(child, &count));
        const char go = 1;
        ASSERT_EQ(::write(toChild[1], &go, 1), 1);
    }
    ::close(toChild[1]);
    ::close(toParent[0]);
    fs::remove_all(folder);

    EXPECT_GE(count.counts[3], 1u) << "the scan does not see the child's heap";
    EXPECT_EQ(count.counts[0], 0u) << "copies of the issued passkey";
    EXPECT_EQ(count.counts[1], 0u) << "copies of the passkey's hexadecimal text";
    EXPECT_EQ(count.counts[2], 0u) << "copies of the password";
}

const CrashCase kCrashCases[] = {
    {"WhileThePasswordLoginWaitsForItsAnswer", Stage::PasswordSent},
    {"AfterThePasswordLoginThatIssuedAPasskey", Stage::PasswordLoggedIn},
    {"AfterALoginWithThatPasskey", Stage::PasskeyLoggedIn},
};

INSTANTIATE_TEST_SUITE_P(Crashes, SecretsInACore, ::testing::ValuesIn(kCrashCases),
                         [](const ::testing::TestParamInfo<CrashCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace halcyra
