// The files the client keeps, when the disk or the files themselves fail: each case runs the
// client's own load and save in a child process that meets the fault for real (permission bits
// that bind, a full disk), then compares the folder before and after and reads what was said on
// stderr. Nothing may be lost, nothing half-written left behind, and every fault says one line
// that names its file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "platform/files/files.h"
#include "shell/passkey_file.h"
#include "shell/settings.h"
#include "tests/support/test_files.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::writeFile;

// Every file and folder under a folder: relative path to bytes (folders end in '/').
using Snapshot = std::map<std::string, std::string>;

// How the child process meets the disk.
enum class Disk {
    Plain,
    // Permission bits bind the child even when the tests run as root.
    Permissions,
    // The client's folder lies on a disk that is full.
    Full,
};

// What the folder must look like after the case, besides holding no temporary file.
enum class After {
    Unchanged,
    // The damaged settings text is kept beside the new file, which keeps the good values.
    DamagedSettingsKept,
    // The unusable passkey file is kept beside the new one.
    DamagedPasskeyKept,
};

// Holds well-formed values for the settings cases, with 23 comma-separated hotkey codes and a
// 64-character key. The cases that expect Unchanged compare the file byte for byte, so saving even
// equal values in another form would fail them.
const std::string kGoodSettings =
    "companion_enabled=1\nplayer_name=ACE\nsound_enabled=0\ncamera_zoom=0.5\n"
    "camera_zoom_revision=2\nmodule_hotkeys_revision=3\n"
    "module_hotkeys=112,113,114,115,116,117,118,119,120,121,81,87,69,82,84,90,88,67,86,66,"
    "65626,65602,72\nserver_public_key=" +
    std::string(64, 'a') + "\n";

fs::path appFolder(const fs::path& config) {
    return config / "HalcyraArena";
}
fs::path settingsFile(const fs::path& config) {
    return appFolder(config) / "settings.cfg";
}
fs::path passkeyFile(const fs::path& config) {
    return appFolder(config) / "device.passkey";
}
// With the keyring off, the test's own saves and loads rely on the key file beneath this config
// folder, which is the file keyFileOthersMayRead then opens up to other users.
platform::ProtectKeyStore keysOf(const fs::path& config) {
    platform::ProtectKeyStore keys = passkeyKeyStore(passkeyFile(config));
    keys.useKeyring = false;
    return keys;
}
// The sum wraps modulo 256, so seed 1 gives 1, 14, 27 and, at index 20, 261 - 256 = 5. Two
// different seeds differ in all 32 bytes, which lets a test tell the old passkey from the new one.
std::array<uint8_t, 32> passkeyBytes(uint8_t seed) {
    std::array<uint8_t, 32> key{};
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(seed + i * 13);
    return key;
}

// Preparations, run in the child before the fault is switched on.
void goodSettings(const fs::path& config) {
    writeFile(settingsFile(config), kGoodSettings);
}
void unreadableSettings(const fs::path& config) {
    goodSettings(config);
    ::chmod(settingsFile(config).c_str(), 0);
}
// Appends 2097152 bytes to valid settings, twice the 1048576 that the expected message allows. The
// valid start matters: a loader that read only the beginning would find usable values there.
void oversizedSettings(const fs::path& config) {
    writeFile(settingsFile(config), kGoodSettings + std::string(2u << 20, 'x'));
}
// The explicit length 19 keeps the bytes from the NUL onwards, where a plain C string would end.
// The text before it is 16 bytes long, so the NUL sits at zero-based byte 16, as the expected
// message says.
void binarySettings(const fs::path& config) {
    writeFile(settingsFile(config), std::string("player_name=ACE\n\0\x01\xFF", 19));
}
// Puts a folder where the file belongs. The inner folder keeps it from being empty and appears in
// the snapshots, so replacing or clearing it would be noticed.
void settingsPathIsAFolder(const fs::path& config) {
    fs::create_directories(settingsFile(config) / "inside");
}
// Mixes good values with three kinds of damage: a zoom that is no number, a hotkey list of 3 codes
// where the good text has 23, and a sixth line cut off before its "=". The name and sound setting
// stay valid and must survive the save.
void damagedSettings(const fs::path& config) {
    writeFile(settingsFile(config),
              "player_name=ACE\ncamera_zoom=abc\nmodule_hotkeys_revision=3\nmodule_hotkeys=1,2,3\n"
              "sound_enabled=0\nmodule_hot");
}
// Mode 0555 on the folder forbids creating, renaming or removing entries in it, while the settings
// file stays readable. The mode must be set after the file is written.
void readOnlySettingsFolder(const fs::path& config) {
    goodSettings(config);
    ::chmod(appFolder(config).c_str(), 0555);
}
// Only the home folder exists, so the client has to create .config inside it and fails there,
// before any settings file is involved.
void readOnlyHome(const fs::path& config) {
    fs::create_directories(config / "home");
    ::chmod((config / "home").c_str(), 0555);
}
void savedPasskey(const fs::path& config) {
    saveDevicePasskey(passkeyFile(config), "ACE", passkeyBytes(1), keysOf(config));
}
// Flipping one bit in the middle keeps the length and always changes the byte, so only the content
// is damaged. The save before it must have produced a non-empty file, or there is no byte to flip.
void damagedPasskey(const fs::path& config) {
    savedPasskey(config);
    std::string bytes = readFile(passkeyFile(config));
    bytes[bytes.size() / 2] ^= 0x40;
    writeFile(passkeyFile(config), bytes);
}
// The key file gets mode 0644 while the passkey file itself stays intact, so the refusal can only
// come from the key's permissions.
void keyFileOthersMayRead(const fs::path& config) {
    savedPasskey(config);
    ::chmod(platform::keyFilePath(keysOf(config)).c_str(), 0644);
}
void readOnlyPasskeyFolder(const fs::path& config) {
    savedPasskey(config);
    ::chmod(appFolder(config).c_str(), 0555);
}

// What the client does, in the child with the fault on.
void startAndSaveTwice(const fs::path&) {
    // Saves two different zooms because each expected text must occur exactly once: a complaint
    // repeated by the second save fails the case. With damaged settings, the second save must also
    // not replace the kept copy with what the first one wrote.
    GameClient client;
    loadSettings(&client);
    client.cameraZoom = 0.72f;
    saveSettings(&client);
    client.cameraZoom = 0.9f;
    saveSettings(&client);
}
void start(const fs::path&) {
    GameClient client;
    loadSettings(&client);
}
// Seed 2 differs from the seed 1 used in savedPasskey, so a save that should have failed but
// reached the disk changes the snapshot.
void saveNewPasskey(const fs::path& config) {
    saveDevicePasskey(passkeyFile(config), "ACE", passkeyBytes(2), keysOf(config));
}

// One row of the table. The texts in `said` are searched for as fragments, so they can leave out
// parts that vary, such as the folder path or a file size.
struct FaultCase {
    const char* name;
    Disk disk;
    void (*prepare)(const fs::path& config);
    void (*act)(const fs::path& config);
    // Each is said exactly once; "%disk%" stands for the error text of the full disk.
    std::vector<std::string> said;
    After after;
    bool homeOnly = false;  // no XDG_CONFIG_HOME: the folder lies under $HOME/.config
};

// A row's preparation and act must suit its Disk value: Full rows need a preparation that fits the
// small disk, and Permissions rows are skipped where modes cannot bind. Some rows split one
// message into two fragments around a path, as the key file rows do.
const FaultCase kCases[] = {
    {"UnreadableSettings",
     Disk::Permissions,
     unreadableSettings,
     startAndSaveTwice,
     {"settings.cfg: cannot be read: Permission denied (error 13); the defaults are used and the "
      "file is left as it is"},
     After::Unchanged},
    {"OversizedSettings",
     Disk::Plain,
     oversizedSettings,
     startAndSaveTwice,
     {" bytes, more than a settings file holds (at most 1048576); the defaults are used and the "
      "file is left as it is"},
     After::Unchanged},
    {"BinarySettings",
     Disk::Plain,
     binarySettings,
     startAndSaveTwice,
     {"settings.cfg: is not a settings text (byte 16 is a NUL)"},
     After::Unchanged},
    {"SettingsPathIsAFolder",
     Disk::Plain,
     settingsPathIsAFolder,
     startAndSaveTwice,
     {"settings.cfg: cannot be read: Is a directory (error 21)"},
     After::Unchanged},
    {"DamagedSettingsValues",
     Disk::Plain,
     damagedSettings,
     startAndSaveTwice,
     {"settings.cfg: camera_zoom \"abc\" is not a usable number; the zoom starts at 0.36",
      "settings.cfg: module_hotkeys \"1,2,3\" is not a hotkey list; the default hotkeys are used",
      "settings.cfg: 1 line is not a setting (key=value), the first is line 6; they are ignored",
      "settings.cfg: the text it held before this save is kept as "},
     After::DamagedSettingsKept},
    {"ReadOnlySettingsFolder",
     Disk::Permissions,
     readOnlySettingsFolder,
     startAndSaveTwice,
     {"settings.cfg: could not be saved: Permission denied (error 13); the file on disk is left "
      "as it was"},
     After::Unchanged},
    {"FullDiskSettings",
     Disk::Full,
     goodSettings,
     startAndSaveTwice,
     {"settings.cfg: could not be saved: %disk%; the file on disk is left as it was"},
     After::Unchanged},
    {"HomeNotWritable",
     Disk::Permissions,
     readOnlyHome,
     startAndSaveTwice,
     {"settings.cfg: could not be saved: its folder cannot be made: Permission denied (error "
      "13)"},
     After::Unchanged,
     true},
    {"DamagedPasskey",
     Disk::Plain,
     damagedPasskey,
     start,
     {"device.passkey: the device passkey cannot be used: it does not open with this user's key"},
     After::Unchanged},
    {"KeyFileOthersMayRead",
     Disk::Plain,
     keyFileOthersMayRead,
     start,
     {"device.passkey: the device passkey cannot be used: the key file ",
      "keys/device.key is refused: other users may read it (mode 0644; only its owner may, mode "
      "0600); the file is kept"},
     After::Unchanged},
    {"PasskeySaveIntoReadOnlyFolder",
     Disk::Permissions,
     readOnlyPasskeyFolder,
     saveNewPasskey,
     {"device.passkey: the device passkey was not saved: Permission denied (error 13); the next "
      "start asks for the password"},
     After::Unchanged},
    {"PasskeySaveOnFullDisk",
     Disk::Full,
     savedPasskey,
     saveNewPasskey,
     {"device.passkey: the device passkey was not saved: %disk%"},
     After::Unchanged},
    {"NewPasskeyOverADamagedOne",
     Disk::Plain,
     damagedPasskey,
     saveNewPasskey,
     {"device.passkey: the unusable device passkey file is kept as "},
     After::DamagedPasskeyKept},
    {"NewPasskeyWithARefusedKey",
     Disk::Plain,
     keyFileOthersMayRead,
     saveNewPasskey,
     {"device.passkey: the device passkey was not saved: the key file ",
      "keys/device.key is refused: other users may read it"},
     After::Unchanged},
};

// googletest finds this through argument-dependent lookup, so it has to stay in the namespace of
// FaultCase. Failures then print the case name instead of the raw parameter.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

// Reads every file under `folder`, making an unreadable one readable for the moment (the owner
// may always change its modes).
Snapshot snapshot(const fs::path& folder) {
    Snapshot files;
    std::error_code ec;
    // The error code overloads end the loop instead of throwing, so a folder that is missing or
    // cannot be opened gives an empty or shorter map.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (it->is_directory()) {
            // The trailing slash makes an empty folder count in the comparison and keeps it
            // distinct from an empty file of the same name.
            files[name + "/"] = "";
            continue;
        }
        // The old mode is put back right after reading, since the client's act runs after the
        // first snapshot and must still meet the fault: a file of mode 0 goes to 0400 and back to
        // 0. Modes are not recorded, so the comparison covers names and bytes only.
        struct stat st {};
        ::stat(it->path().c_str(), &st);
        ::chmod(it->path().c_str(), st.st_mode | S_IRUSR);
        files[name] = readFile(it->path());
        ::chmod(it->path().c_str(), st.st_mode);
    }
    return files;
}

// A record is an 8-byte size in host byte order, then the raw bytes, so names and contents may
// hold NULs or newlines: "disk" takes 8 + 4 bytes. Write errors are not reported here; a report
// cut short shows up when the parent reads it.
void writeRecord(int fd, const std::string& text) {
    const uint64_t size = text.size();
    ssize_t ignored = ::write(fd, &size, sizeof(size));
    ignored = ::write(fd, text.data(), text.size());
    (void)ignored;
}

// Returns false at the end of the bytes as well as for a record cut short, and leaves `text` alone
// in both cases. `at` moves past the size before the body is checked, so it is not a place to
// resume from after a failure.
bool readRecord(const std::string& bytes, size_t* at, std::string* text) {
    uint64_t size = 0;
    if (*at + sizeof(size) > bytes.size()) return false;
    // Copied rather than read through a pointer, because a record can start at any offset and need
    // not be aligned.
    std::memcpy(&size, bytes.data() + *at, sizeof(size));
    *at += sizeof(size);
    if (*at + size > bytes.size()) return false;
    *text = bytes.substr(*at, size);
    *at += size;
    return true;
}

// Writes the entry count as decimal text, then name and content in turn. readSnapshot relies on
// this order, and on the count to know where the first snapshot ends and the second begins.
void writeSnapshot(int fd, const Snapshot& files) {
    writeRecord(fd, std::to_string(files.size()));
    for (const auto& [name, bytes] : files) {
        writeRecord(fd, name);
        writeRecord(fd, bytes);
    }
}

bool readSnapshot(const std::string& bytes, size_t* at, Snapshot* files) {
    std::string count;
    if (!readRecord(bytes, at, &count)) return false;
    // Entries are added to whatever the map already holds, so the caller passes an empty one.
    for (size_t i = 0, n = std::stoul(count); i < n; ++i) {
        std::string name;
        std::string content;
        if (!readRecord(bytes, at, &name) || !readRecord(bytes, at, &content)) return false;
        (*files)[name] = content;
    }
    return true;
}

// As root, the rights to pass over permission bits are dropped, so that a mode the user set
// binds this process as it binds the user.
bool dropPermissionOverride() {
    // An ordinary user has nothing dropped here; the probe file in runCase then shows whether
    // modes really bind.
    if (::geteuid() != 0) return true;
    // Version 3 of this interface spreads the capability bits over two 32-bit words, hence the
    // array of two. Pid 0 means the calling thread, which in the forked child is the only one.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    // The current sets are read first because capset replaces them whole; starting from zeros
    // would drop every other capability too.
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        // Word cap / 32 and bit cap % 32 pick the flag. It is cleared in the permitted set as
        // well, since a capability left there could be made effective again.
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

// A private mount of a 64 KiB tmpfs over the folder, filled to the last page after `prepare`.
bool mountSmallDisk(const fs::path& folder) {
    // Order matters: the new mount namespace comes first, then mounts are made private so the
    // tmpfs does not spread to the parent's namespace. The mount disappears with the child.
    // Without the needed privileges a step fails and runCase falls back to a file-size limit.
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") ==
               0;
}

// Writes 512-byte blocks until one is refused, so the failing write is the expected end. The
// filler file stays in the folder and appears in both snapshots, as the first is taken after
// filling.
void fillDisk(const fs::path& folder) {
    platform::OutputFile filler;
    int code = 0;
    if (!platform::openOutputFile(filler, folder / "filler", code)) return;
    const std::string block(512, 'f');
    while (platform::writeOutputFile(filler, block.data(), block.size(), code)) {
    }
}

// Gives each case its own folder tree, with the client's config folder inside it. runCase does the
// work in a child because dropped rights, mounts, limits and environment changes must not reach
// the test process.
class FileFault : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("halcyra-faults-" + std::to_string(::getpid()) + "-" + GetParam().name);
        // Clears what an earlier run with the same process id and case name may have left.
        TearDown();
        config_ = root_ / "config";
        fs::create_directories(config_);
    }
    void TearDown() override {
        std::error_code ec;
        // Each folder is made accessible before the iterator steps into it; otherwise a read-only
        // folder left by a case would keep its entries from being removed.
        for (auto it = fs::recursive_directory_iterator(root_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            ::chmod(it->path().c_str(), it->is_directory() ? 0700 : 0600);
        fs::remove_all(root_, ec);
    }

    // Runs the case in a child: the fault, the preparation, the client's act. Reports what the
    // folder held before and after, and how the full disk failed.
    void runCase(Snapshot* before, Snapshot* after, std::string* said, int* diskError,
                 std::string* skip) {
        const FaultCase& c = GetParam();
        // The report and the probe lie beside the config folder, so a tmpfs mounted there does not
        // hide them and the snapshots do not include them.
        const fs::path reportPath = root_ / "report";
        // A pipe, since a file-size limit standing in for the full disk must not cut it.
        int said_pipe[2];
        ASSERT_EQ(::pipe(said_pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit on both its paths, so it never runs on into the test
        // framework or the parent's cleanup.
        if (child == 0) {
            ::close(said_pipe[0]);
            const int report = ::open(reportPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const auto give = [&](const std::string& kind, const std::string& text) {
                writeRecord(report, kind);
                writeRecord(report, text);
            };
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
            if (c.homeOnly) {
                ::unsetenv("XDG_CONFIG_HOME");
                ::setenv("HOME", (config_ / "home").c_str(), 1);
            } else {
                ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
            }
            // Holds the error the client should meet: ENOSPC on the real small disk, EFBIG under
            // the file-size limit. The test turns it into the text for "%disk%".
            int standIn = ENOSPC;
            // Mounting comes before the preparation, since a later mount would hide the prepared
            // files; filling comes after it, or there would be no room for them.
            if (c.disk == Disk::Full && !mountSmallDisk(config_)) standIn = EFBIG;
            c.prepare(config_);
            const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
            if (c.disk == Disk::Full) {
                if (standIn == ENOSPC) {
                    fillDisk(config_);
                } else {
                    // No mount here: a file-size limit makes every write past it fail instead.
                    ::signal(SIGXFSZ, SIG_IGN);
                    // Only the soft limit drops to 16 bytes; the unlimited hard limit lets the
                    // child raise it again. With SIGXFSZ ignored, a write beyond the limit returns
                    // EFBIG instead of killing the process.
                    const rlimit limit{16, RLIM_INFINITY};
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                }
            }
            const fs::path probe = root_ / "probe";
            if (c.disk == Disk::Permissions) {
                writeFile(probe, "x");
                ::chmod(probe.c_str(), 0);
                // The rights are dropped first, then opening a mode 0 file must fail. If it still
                // opens, the fault would not be real, so the case is skipped rather than passed.
                if (!dropPermissionOverride() || ::open(probe.c_str(), O_RDONLY) >= 0) {
                    give("skip",
                         "permission bits do not bind this process (it keeps the right to pass "
                         "over them)");
                    ::_exit(0);
                }
            }
            ::dup2(said_pipe[1], STDERR_FILENO);
            // Taken with the fault already on, so the preparation's damage and the filler count as
            // the state to preserve.
            const Snapshot first = snapshot(config_);
            c.act(config_);
            std::fflush(stderr);
            ::setrlimit(RLIMIT_FSIZE, &unlimited);
            // Comes after the limit is lifted: the report is a regular file and would otherwise be
            // cut at 16 bytes.
            give("disk", std::to_string(standIn));
            writeRecord(report, "snapshots");
            writeSnapshot(report, first);
            // The child takes this snapshot itself, because a tmpfs in its private namespace is
            // invisible to the parent.
            writeSnapshot(report, snapshot(config_));
            ::_exit(0);
        }
        ::close(said_pipe[1]);
        char buffer[4096];
        // Reads to the end before waiting for the child; a child blocked on a full pipe would
        // otherwise never exit. The end comes only because the parent has closed its own write
        // end.
        for (ssize_t n; (n = ::read(said_pipe[0], buffer, sizeof(buffer))) > 0;)
            said->append(buffer, static_cast<size_t>(n));
        ::close(said_pipe[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        const std::string bytes = readFile(reportPath);
        size_t at = 0;
        std::string kind;
        std::string text;
        // "skip" and "disk" are each followed by one text record, while "snapshots" is followed by
        // two whole snapshots and ends the report. A skipped case runs out of records instead,
        // with `skip` set.
        while (readRecord(bytes, &at, &kind)) {
            if (kind == "snapshots") {
                ASSERT_TRUE(readSnapshot(bytes, &at, before) && readSnapshot(bytes, &at, after));
                return;
            }
            ASSERT_TRUE(readRecord(bytes, &at, &text));
            if (kind == "skip") *skip = text;
            if (kind == "disk") *diskError = std::stoi(text);
        }
        if (skip->empty()) FAIL() << "the child sent no snapshots";
    }

    fs::path root_;
    fs::path config_;
};

TEST_P(FileFault, NothingIsLostAndTheFaultIsSaid) {
    const FaultCase& c = GetParam();
    Snapshot before;
    Snapshot after;
    std::string said;
    std::string skip;
    int diskError = 0;
    // An ASSERT inside runCase returns only from runCase, so this check is what stops the test
    // from judging empty snapshots.
    ASSERT_NO_FATAL_FAILURE(runCase(&before, &after, &said, &diskError, &skip));
    if (!skip.empty()) GTEST_SKIP() << skip;
    if (c.disk == Disk::Full && diskError != ENOSPC)
        std::cout << "no tmpfs could be mounted here: a file-size limit stands in for the full "
                     "disk\n";

    // Taken by value so that "%disk%" can be replaced without touching the shared table.
    for (std::string line : c.said) {
        if (const size_t at = line.find("%disk%"); at != std::string::npos)
            line.replace(at, 6, platform::describeFileError(diskError));
        size_t count = 0;
        for (size_t at = said.find(line); at != std::string::npos; at = said.find(line, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << "wanted once: " << line << "\nsaid:\n" << said;
    }
    // Every line names the file it is about.
    const fs::path folder =
        c.homeOnly ? config_ / "home" / ".config" / "HalcyraArena" : appFolder(config_);
    // Requires every line on stderr to start with the folder's full path, so unrelated output
    // fails the case too. A last line without a newline is also checked and ends the loop.
    for (size_t at = 0; at < said.size();) {
        const size_t end = said.find('\n', at);
        EXPECT_EQ(said.compare(at, folder.string().size(), folder.string()), 0)
            << said.substr(at, end - at);
        at = end == std::string::npos ? said.size() : end + 1;
    }

    for (const auto& [name, bytes] : after)
        EXPECT_FALSE(name.ends_with(".tmp")) << name << " was left behind";
    switch (c.after) {
        case After::Unchanged:
            EXPECT_EQ(after, before);
            break;
        case After::DamagedSettingsKept: {
            const std::string settings = "HalcyraArena/settings.cfg";
            // A missing file reads as an empty string through operator[], which differs from the
            // damaged text and so fails here.
            EXPECT_EQ(after[settings + ".damaged"], before[settings]);
            // The good values come from the damaged file, and 0.9 from the second save, which
            // shows that saving went on working after the damage was set aside.
            EXPECT_NE(after[settings].find("player_name=ACE\nsound_enabled=0\ncamera_zoom=0.9\n"),
                      std::string::npos)
                << after[settings];
            break;
        }
        case After::DamagedPasskeyKept: {
            const std::string passkey = "HalcyraArena/device.passkey";
            EXPECT_EQ(after[passkey + ".damaged"], before[passkey]);
            DevicePasskey loaded;
            // The parent can read the client's folder directly because the row that uses this
            // outcome runs on the plain disk.
            ASSERT_TRUE(loadDevicePasskey(passkeyFile(config_), &loaded, keysOf(config_)));
            EXPECT_EQ(loaded.passkey, passkeyBytes(2));
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FileFault, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             // googletest accepts only letters, digits and underscores here, and
                             // names must be unique; the same name also ends the case's temporary
                             // folder.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace halcyra
