/*
 * Checks that a pilot name and 32-byte passkey survive a sealed save and load, and that damaged,
 * foreign or malformed files give no passkey. The fixture gives each test its own folder and a key
 * store that works from a key file. Tests either go through saveDevicePasskey() or seal a
 * hand-made record with writeSealed(), which reaches the checks made after the seal has been
 * opened. Failed saves are also checked for what they leave on disk.
 */
#include "shell/passkey_file.h"
#include "tests/support/test_files.h"

#include "net/wire/wire_fields.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace halcyra {
namespace {

using testing::readFile;
using testing::writeFile;

namespace fs = std::filesystem;

std::array<uint8_t, 32> somePasskey() {
    std::array<uint8_t, 32> key{};
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(i * 7 + 1);
    return key;
}

class PasskeyFileTest : public ::testing::Test {
protected:
    // The session bus address is cleared and useKeyring is turned off, so the master key comes
    // from a file under the test folder and not from the desktop keyring of whoever runs the test.
    void SetUp() override {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's folders.
        root_ = fs::temp_directory_path() /
                ("halcyra-passkey-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        path_ = root_ / "HalcyraArena" / "device.passkey";
        // The key store is derived from the passkey path, so path_ has to be set first.
        keys_ = passkeyKeyStore(path_);
        keys_.useKeyring = false;
    }
    void TearDown() override { fs::remove_all(root_); }

    // Seals a hand-made plaintext the way the file seals its record.
    void writeSealed(const uint8_t* plain, size_t size) {
        std::vector<uint8_t> blob;
        // The context must be the one that the loader uses. With another one the file would be
        // refused at the seal, and the record checks would not be reached.
        ASSERT_TRUE(
            platform::protectData(keys_, std::span(plain, size), kPasskeyRecordContext, &blob));
        fs::create_directories(path_.parent_path());
        writeFile(path_, std::string(blob.begin(), blob.end()));
    }

    fs::path root_;
    fs::path path_;
    platform::ProtectKeyStore keys_;
};

TEST_F(PasskeyFileTest, SavedPasskeyLoadsBack) {
    const auto key = somePasskey();
    ASSERT_TRUE(saveDevicePasskey(path_, "ACE-7", key, keys_));
    DevicePasskey loaded;
    ASSERT_TRUE(loadDevicePasskey(path_, &loaded, keys_));
    EXPECT_EQ(loaded.pilotName, "ACE-7");
    EXPECT_EQ(loaded.passkey, key);
    // A leftover .tmp file would mean that the save had not finished its rename.
    EXPECT_FALSE(fs::exists(path_.string() + ".tmp"));
    // The file never holds the passkey or the name in the clear.
    const std::string bytes = readFile(path_);
    EXPECT_EQ(bytes.find("ACE-7"), std::string::npos);
    // Eight bytes of the key are enough to search for, since a chance match that long is very
    // unlikely.
    EXPECT_EQ(bytes.find(std::string(reinterpret_cast<const char*>(key.data()), 8)),
              std::string::npos);
    // The master key is private to the user.
    struct stat st {};
    ASSERT_EQ(::stat((keys_.keyFolder / "device.key").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner
    // on the file, plus search on the folder.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(keys_.keyFolder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(PasskeyFileTest, SaveRefusesBadInput) {
    const auto key = somePasskey();
    const std::array<uint8_t, 32> zero{};
    // The name field is 20 bytes with its NUL, so 20 letters cannot fit. Nineteen do fit, and are
    // then refused by the name rule.
    struct Case {
        const char* name;
        std::string pilot;
        bool zeroKey;
    } cases[] = {
        {"empty name", "", false},
        {"20-byte name", std::string(20, 'A'), false},
        {"19 bytes pass the length but not the name rule", std::string(19, 'A'), false},
        {"lower case", "ace", false},
        {"one letter", "A", false},
        {"all-zero passkey", "ACE", true},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(saveDevicePasskey(path_, c.pilot, c.zeroKey ? zero : key, keys_)) << c.name;
        // Nothing has been saved in this test, so a file at this path could come only from a save
        // that should have been refused.
        EXPECT_FALSE(fs::exists(path_)) << c.name;
    }
}

TEST_F(PasskeyFileTest, BadFilesYieldNoPasskey) {
    // The record is 60 bytes: an 8-byte tag, a 20-byte name padded with zeros, and the 32-byte
    // passkey at offset 8 + 20 = 28.
    uint8_t good[kPasskeyPlaintextSize] = {};
    std::memcpy(good, "ZEVPASS1", 8);
    std::memcpy(good + 8, "ACE", 3);
    const auto key = somePasskey();
    std::memcpy(good + 28, key.data(), 32);

    struct Case {
        const char* name;
        size_t size;
        void (*spoil)(uint8_t*);
    } cases[] = {
        {"61-byte plaintext", kPasskeyPlaintextSize + 1, [](uint8_t*) {}},
        {"59-byte plaintext", kPasskeyPlaintextSize - 1, [](uint8_t*) {}},
        {"other tag", kPasskeyPlaintextSize, [](uint8_t* p) { p[7] = '2'; }},
        {"zero passkey", kPasskeyPlaintextSize, [](uint8_t* p) { std::memset(p + 28, 0, 32); }},
        {"name without NUL", kPasskeyPlaintextSize,
         [](uint8_t* p) { std::memset(p + 8, 'A', 20); }},
        {"one-letter name", kPasskeyPlaintextSize,
         [](uint8_t* p) {
             // The name ACE sits at offsets 8 to 10, so clearing 9 and 10 leaves the single letter
             // A.
             p[9] = 0;
             p[10] = 0;
         }},
    };
    for (const Case& c : cases) {
        // One byte of extra room lets the 61-byte case seal a real, longer record.
        uint8_t plain[kPasskeyPlaintextSize + 1] = {};
        std::memcpy(plain, good, sizeof(good));
        c.spoil(plain);
        writeSealed(plain, c.size);
        DevicePasskey loaded;
        // Old values are put in first, because a failed load must clear the output and not leave
        // an earlier pilot's data there.
        loaded.pilotName = "STALE";
        loaded.passkey.fill(9);
        EXPECT_FALSE(loadDevicePasskey(path_, &loaded, keys_)) << c.name;
        EXPECT_TRUE(loaded.pilotName.empty()) << c.name;
        EXPECT_EQ(loaded.passkey, (std::array<uint8_t, 32>{})) << c.name;
    }
    writeSealed(good, sizeof(good));
    DevicePasskey loaded;
    EXPECT_TRUE(loadDevicePasskey(path_, &loaded, keys_));  // the fixture itself is sound
}

TEST_F(PasskeyFileTest, SizesOutsideTheLimitsAreNotEvenOpened) {
    fs::create_directories(path_.parent_path());
    // The two sizes lie just beyond either end: an empty file, and one byte over the maximum.
    for (size_t size : {size_t{0}, kPasskeyFileMaxSize + 1}) {
        writeFile(path_, std::string(size, 'x'));
        DevicePasskey loaded;
        EXPECT_FALSE(loadDevicePasskey(path_, &loaded, keys_)) << size;
    }
    DevicePasskey loaded;
    // A missing file and an empty path are ordinary failures that return false, like a bad file.
    EXPECT_FALSE(loadDevicePasskey(root_ / "missing", &loaded, keys_));
    EXPECT_FALSE(loadDevicePasskey(fs::path(), &loaded, keys_));
}

TEST_F(PasskeyFileTest, TamperedAndForeignFilesAreRefused) {
    ASSERT_TRUE(saveDevicePasskey(path_, "ACE-7", somePasskey(), keys_));
    const std::string original = readFile(path_);
    for (size_t i = 0; i < original.size(); ++i) {
        std::string spoilt = original;
        // Flipping the lowest bit of one byte at a time shows that no part of the file, header
        // included, can change unnoticed.
        spoilt[i] = static_cast<char>(spoilt[i] ^ 0x01);
        writeFile(path_, spoilt);
        DevicePasskey loaded;
        EXPECT_FALSE(loadDevicePasskey(path_, &loaded, keys_)) << "byte " << i;
    }
    writeFile(path_, original);
    // Another user's key (another key folder) cannot open it.
    platform::ProtectKeyStore other;
    other.keyFolder = root_ / "other-user-keys";
    other.useKeyring = false;
    std::vector<uint8_t> unused;
    ASSERT_TRUE(
        platform::protectData(other, std::span<const uint8_t>(), {}, &unused));  // makes its key
    DevicePasskey loaded;
    EXPECT_FALSE(loadDevicePasskey(path_, &loaded, other));
    // The same file still opens with its own key, so the refusal above came from the other key and
    // not from damage.
    EXPECT_TRUE(loadDevicePasskey(path_, &loaded, keys_));
}

TEST_F(PasskeyFileTest, AFailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
    ASSERT_TRUE(saveDevicePasskey(path_, "ACE-7", somePasskey(), keys_));
    const std::string before = readFile(path_);
    // The rename cannot succeed onto a folder.
    const fs::path blocked = root_ / "HalcyraArena" / "blocked.passkey";
    // The entry inside keeps the folder from being empty, so a rename cannot replace it.
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(saveDevicePasskey(blocked, "ACE-7", somePasskey(), keys_));
    EXPECT_FALSE(fs::exists(blocked.string() + ".tmp"));
    // A folder that cannot be created.
    writeFile(root_ / "file", "x");
    EXPECT_FALSE(
        saveDevicePasskey(root_ / "file" / "device.passkey", "ACE-7", somePasskey(), keys_));
    EXPECT_EQ(readFile(path_), before);
}

TEST_F(PasskeyFileTest, NoPerUserFolderSavesNothing) {
    // An empty path is what loadSettings() leaves in passkeyPath when there is no folder for this
    // user.
    EXPECT_FALSE(saveDevicePasskey(fs::path(), "ACE-7", somePasskey(), keys_));
}

TEST_F(PasskeyFileTest, AKeyFileOthersCouldReadIsNotUsed) {
    ASSERT_TRUE(saveDevicePasskey(path_, "ACE-7", somePasskey(), keys_));
    // Mode 0644 adds read access for group and others. The key bytes are unchanged, so the load
    // fails on the permissions.
    ASSERT_EQ(::chmod((keys_.keyFolder / "device.key").c_str(), 0644), 0);
    DevicePasskey loaded;
    EXPECT_FALSE(loadDevicePasskey(path_, &loaded, keys_));
}

TEST(PilotNameField, Rules) {
    uint8_t field[kPasskeyNameFieldSize] = {};
    std::memcpy(field, "ACE-7", 5);
    EXPECT_TRUE(isValidPilotNameField(field));
    std::memset(field, 'A', sizeof(field));
    EXPECT_FALSE(isValidPilotNameField(field));
    // The NUL ends the name after 16 letters, and the letters still behind it do not count. Before
    // this, the field was full with no end mark and was refused.
    field[16] = 0;
    EXPECT_TRUE(isValidPilotNameField(field));
    field[0] = 0;
    EXPECT_FALSE(isValidPilotNameField(field));
}

}  // namespace
}  // namespace halcyra
