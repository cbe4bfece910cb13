/*
 * Checks the settings text file: where it lives, how each line is read, what a save writes, and
 * what happens to bad or old content. The fixture points the user configuration folder at a
 * temporary one, so loadSettings() finds whatever load() has just written there. Many tests load a
 * text, look at the GameClient fields, then save and read the file back, because user text that
 * cannot be used must still survive a save. The last test checks the pilot name rule on its own.
 */
#include "shell/settings.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/game_client.h"
#include "net/login/server_key.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using testing::readFile;
using testing::writeFile;

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    // The environment belongs to the whole process, and FolderRules changes it, so it is set again
    // before each test.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("halcyra-settings-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Must name the same file that loadSettings() derives from XDG_CONFIG_HOME, or the load helper
    // would write where nobody reads.
    fs::path settingsFile() const { return root_ / "HalcyraArena" / "settings.cfg"; }

    // Loads a client from a settings text.
    void load(GameClient* client, const std::string& text) {
        writeFile(settingsFile(), text);
        loadSettings(client);
    }

    fs::path root_;
};

// Both paths are filled in although no file exists yet, so that a later save knows where to go.
TEST_F(SettingsTest, PathsLieInThePerUserFolder) {
    GameClient client;
    loadSettings(&client);
    EXPECT_EQ(client.settingsPath, root_ / "HalcyraArena" / "settings.cfg");
    EXPECT_EQ(client.passkeyPath, root_ / "HalcyraArena" / "device.passkey");
}

TEST_F(SettingsTest, FolderRules) {
    ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    ::setenv("HOME", root_.c_str(), 1);
    SettingsFolder folder = locateSettingsFolder();
    // A relative XDG_CONFIG_HOME is ignored, and the folder falls back to .config under HOME.
    EXPECT_EQ(folder.path, root_ / ".config" / "HalcyraArena");
    EXPECT_TRUE(folder.perUser);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    folder = locateSettingsFolder();
    EXPECT_FALSE(folder.perUser);  // the program's folder: no passkey is kept there
    GameClient client;
    loadSettings(&client);
    // An empty passkey path makes saveDevicePasskey() refuse, so no passkey reaches a folder that
    // is not the user's own.
    EXPECT_TRUE(client.passkeyPath.empty());
}

TEST_F(SettingsTest, NoFileGivesTheDefaultsAndTheFirstSaveCreatesIt) {
    GameClient client;
    loadSettings(&client);
    EXPECT_EQ(client.companion.companionWanted, 0);
    EXPECT_EQ(client.pilotNameText, "");
    EXPECT_EQ(client.soundEnabled, 1);
    EXPECT_FLOAT_EQ(client.cameraZoom, 0.36f);
    EXPECT_EQ(client.moduleHotkeys.codes, kDefaultModuleHotkeys);
    saveSettings(&client);
    // The text is compared whole, because the order of the lines and the two revision markers
    // matter to the next load.
    EXPECT_EQ(readFile(settingsFile()),
              "companion_enabled=0\nplayer_name=\nsound_enabled=1\ncamera_zoom=0.36\ncamera_zoom_"
              "revision=2\n"
              "module_hotkeys_revision=3\nmodule_hotkeys=112,113,114,115,116,117,118,119,120,121,"
              "81,87,69,82,84,"
              "90,88,67,86,66,65626,65602,72\n");
    EXPECT_FALSE(fs::exists(settingsFile().string() + ".tmp"));
}

TEST_F(SettingsTest, ValuesOfEachKey) {
    // Switches compare the exact text: just "1" turns the companion on and just "0" turns the
    // sound off. Keys are exact too, so a capital letter or a leading space makes the line
    // unknown. Names are cut to 16 characters and then trimmed: 15 letters followed by three
    // spaces are cut after the first space, which leaves the 15 letters.
    struct Case {
        const char* line;
        const char* pilot;
        int companion;
        int sound;
    } cases[] = {
        {"player_name=  pilot-7 x!", "PILOT-7 X", 0, 1},
        {"player_name=abcdefghijklmnopqrst", "ABCDEFGHIJKLMNOP", 0, 1},
        {"player_name=abcdefghijklmno   xyz", "ABCDEFGHIJKLMNO", 0, 1},
        {"player_name=\xC3\xA9lan", "LAN", 0, 1},
        {"companion_enabled=1", "", 1, 1},
        {"companion_enabled=1 ", "", 0, 1},
        {"companion_enabled=true", "", 0, 1},
        {"sound_enabled=0", "", 0, 0},
        {"sound_enabled=false", "", 0, 1},
        {"sound_enabled=", "", 0, 1},
        {"Sound_enabled=0", "", 0, 1},
        {" sound_enabled=0", "", 0, 1},
    };
    for (const Case& c : cases) {
        GameClient client;
        load(&client, std::string(c.line) + "\n");
        EXPECT_EQ(client.pilotNameText, c.pilot) << c.line;
        // The saved name must follow the loaded one, since it is the one that saveSettings()
        // writes.
        EXPECT_EQ(client.savedPilotName, c.pilot) << c.line;
        EXPECT_EQ(client.companion.companionWanted, c.companion) << c.line;
        EXPECT_EQ(client.soundEnabled, c.sound) << c.line;
    }
}

TEST_F(SettingsTest, CameraZoom) {
    // Numbers are held between 0.18 and 1.05, and text, nan or infinity gives the default 0.36. A
    // value of 0.72 without the revision marker also becomes 0.36; with camera_zoom_revision=2 it
    // is kept as the user's choice. Text after a number is ignored, so "0.5 and more" reads as
    // 0.5.
    struct Case {
        const char* text;
        float zoom;
    } cases[] = {
        {"camera_zoom=abc\n", 0.36f},
        {"camera_zoom=5\n", 1.05f},
        {"camera_zoom=0.1\n", 0.18f},
        {"camera_zoom=0.72\n", 0.36f},
        {"camera_zoom=0.72\ncamera_zoom_revision=2\n", 0.72f},
        {"camera_zoom=nan\n", 0.36f},
        {"camera_zoom=inf\n", 0.36f},
        {"camera_zoom=1e999\n", 0.36f},
        {"camera_zoom=0.5 and more\n", 0.5f},
        {"camera_zoom=  0.9\n", 0.9f},
        {"camera_zoom=\n", 0.36f},
    };
    for (const Case& c : cases) {
        GameClient client;
        load(&client, c.text);
        EXPECT_FLOAT_EQ(client.cameraZoom, c.zoom) << c.text;
    }
}

TEST_F(SettingsTest, LaterLinesOverrideAndCrLfReadsLikeLf) {
    const std::string lf =
        "player_name=first\ncompanion_enabled=1\nplayer_name=second\nsound_enabled=0\ncamera_zoom="
        "0.5\n"
        "module_hotkeys_revision=3\nmodule_hotkeys=112,113,114,115,116,117,118,119,120,121,82,87,"
        "69,81,84,90,88,67,"
        "86,66,65626,65602,72\n";
    // The same text with CR LF endings. If the CR stayed in the value, "1" would become "1\r" and
    // the exact comparisons would fail.
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {lf, crlf}) {
        GameClient client;
        load(&client, text);
        EXPECT_EQ(client.pilotNameText, "SECOND");
        EXPECT_EQ(client.companion.companionWanted, 1);
        EXPECT_EQ(client.soundEnabled, 0);
        EXPECT_FLOAT_EQ(client.cameraZoom, 0.5f);
        // The list swaps Q and R, entries 10 and 13, so these two codes show that it came from the
        // file and not from the defaults.
        EXPECT_EQ(client.moduleHotkeys.codes[10], 82u);
        EXPECT_EQ(client.moduleHotkeys.codes[13], 81u);
        EXPECT_EQ(client.legacyHotkeysKept, 0);
    }
}

TEST_F(SettingsTest, ALegacyHotkeyListTravelsThroughSavesUnchanged) {
    const std::string legacy = "112,113,114,115,116,117,118,119,120,121,65,68,70";
    GameClient client;
    load(&client, "module_hotkeys=" + legacy + "\n");
    // A list without the revision marker is kept as text while the game runs on the default keys.
    EXPECT_EQ(client.legacyHotkeysKept, 1);
    EXPECT_EQ(client.legacyHotkeysText, legacy);
    EXPECT_EQ(client.moduleHotkeys.codes, kDefaultModuleHotkeys);
    saveSettings(&client);
    const std::string saved = readFile(settingsFile());
    // The old list is written under revision 2, so the next load takes it for an old one again.
    // Writing 3 would send 13 entries to the current parser, which refuses them.
    EXPECT_NE(saved.find("\nmodule_hotkeys_revision=2\nmodule_hotkeys=" + legacy + "\n"),
              std::string::npos);

    // The marker with a trailing space is not the marker: the list stays legacy.
    GameClient again;
    load(&again, "module_hotkeys_revision=3 \nmodule_hotkeys=" + legacy + "\n");
    EXPECT_EQ(again.legacyHotkeysKept, 1);
}

TEST_F(SettingsTest, AHotkeyListThatFailsLeavesTheDefaults) {
    GameClient client;
    load(&client, "module_hotkeys_revision=3\nmodule_hotkeys=1,2,3\n");
    EXPECT_EQ(client.moduleHotkeys.codes, kDefaultModuleHotkeys);
    // The marker says that the list is in the current layout, so a bad one is dropped and not
    // carried along as an old list.
    EXPECT_EQ(client.legacyHotkeysKept, 0);
}

TEST_F(SettingsTest, SaveWritesTheSevenLinesInOrder) {
    GameClient client;
    loadSettings(&client);
    // The values set here differ from the defaults, so a line written from a default would show.
    client.companion.companionWanted = 1;
    client.savedPilotName = "ACE-7";
    client.pilotNameText =
        "SOMEONE ELSE";  // the file keeps the saved name, not the one being typed
    client.soundEnabled = 0;
    client.cameraZoom = 0.72f;
    saveSettings(&client);
    EXPECT_EQ(readFile(settingsFile()),
              "companion_enabled=1\nplayer_name=ACE-7\nsound_enabled=0\ncamera_zoom=0.72\ncamera_"
              "zoom_revision=2\n"
              "module_hotkeys_revision=3\nmodule_hotkeys=112,113,114,115,116,117,118,119,120,121,"
              "81,87,69,82,84,"
              "90,88,67,86,66,65626,65602,72\n");
    GameClient reloaded;
    loadSettings(&reloaded);
    EXPECT_FLOAT_EQ(reloaded.cameraZoom, 0.72f);  // the marker keeps a saved 0.72
    EXPECT_EQ(reloaded.pilotNameText, "ACE-7");
}

TEST_F(SettingsTest, TheServerKeySettingReachesTheNetworkClientAndIsKept) {
    const std::string lower(64, 'a');
    // Four digits and 60 letters make the full 64, with upper and lower case in one key.
    const std::string mixed = "00FF" + std::string(60, 'e');
    struct Case {
        std::string what;
        std::string value;
        // An empty value is neither taken nor refused: the built-in key is used and nothing is
        // logged.
        bool taken;
        bool refused;  // said so on stderr
    };
    const Case cases[] = {
        {"64 hexadecimal digits", lower, true, false},
        {"either case", mixed, true, false},
        {"63 digits", std::string(63, 'a'), false, true},
        {"65 digits", std::string(65, 'a'), false, true},
        {"a character that is no digit", std::string(63, 'a') + "g", false, true},
        {"a space after the key", lower + " ", false, true},
        {"no value: the built-in key", "", false, false},
    };
    const std::string head = "companion_enabled=0\nplayer_name=ACE-7\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameClient client;
        ::testing::internal::CaptureStderr();
        load(&client, head + "server_public_key=" + c.value + "\n");
        const std::string log = ::testing::internal::GetCapturedStderr();
        // Starts as the built-in key and is replaced just for accepted values, so a refused line
        // has to leave the built-in key in use.
        transport::Key expected = builtInServerPublicKey();
        if (c.taken) {
            ASSERT_TRUE(parseServerPublicKey(c.value, &expected));
        }
        EXPECT_EQ(testing::NetworkClientAccess::state(client.network).serverPublicKey, expected);
        EXPECT_EQ(log.find("server_public_key must be 64 hexadecimal digits") != std::string::npos,
                  c.refused)
            << log;
        EXPECT_EQ(client.pilotNameText, "ACE-7") << "the other settings still load";

        // Every save keeps what the user wrote, mended or not; no line means the built-in key.
        saveSettings(&client);
        const std::string saved = readFile(settingsFile());
        const std::string line = "\nserver_public_key=" + c.value + "\n";
        // A refused value is written back as the user typed it, so a typing mistake can still be
        // corrected in the file.
        EXPECT_EQ(saved.find(line) != std::string::npos, !c.value.empty()) << saved;
        // Searching for the bare key name also catches a line saved with an empty value, which the
        // search above would not tell apart.
        EXPECT_EQ(saved.find("server_public_key") != std::string::npos, !c.value.empty());
    }
    // Control bytes in the line are dropped, so the kept text reads back the same after a save.
    {
        GameClient client;
        // One CR belongs to the line ending; the second is a stray control byte at the end of the
        // value.
        load(&client, head + "server_public_key=" + lower + "\r\r\n");
        EXPECT_EQ(testing::NetworkClientAccess::state(client.network).serverPublicKey, [&] {
            transport::Key key{};
            parseServerPublicKey(lower, &key);
            return key;
        }());
        saveSettings(&client);
        EXPECT_NE(readFile(settingsFile()).find("\nserver_public_key=" + lower + "\n"),
                  std::string::npos);
    }
}

TEST_F(SettingsTest, DamagedFilesLoadTheDefaultsAndAreNotTouched) {
    // The explicit length keeps the zero bytes. Without it the string would end at its first byte
    // and be empty.
    const std::string binary("\x00\xff\xfe\x01player_name\x00=x\n\n\n=\n", 22);
    // 2 << 20 is 2,097,152 bytes. The good player_name line before it is not used either: an
    // oversized file is refused as a whole.
    const std::string huge(2u << 20, 'x');
    for (const std::string& text : {binary, std::string("player_name=ACE\n") + huge}) {
        GameClient client;
        load(&client, text);
        EXPECT_EQ(client.pilotNameText, "");
        EXPECT_FLOAT_EQ(client.cameraZoom, 0.36f);
        // Loading must not write defaults over a damaged file, since the user may still want to
        // recover it.
        EXPECT_EQ(readFile(settingsFile()), text);
    }
}

TEST_F(SettingsTest, AnUnwritableFolderIsLeftAsItWas) {
    GameClient client;
    loadSettings(&client);
    writeFile(root_ / "blocked", "a file where the folder should be");
    // The parent of this path is a plain file, so the folder cannot be created and the save has to
    // give up.
    client.settingsPath = root_ / "blocked" / "settings.cfg";
    saveSettings(&client);  // said on stderr, see the file fault cases
    EXPECT_EQ(readFile(root_ / "blocked"), "a file where the folder should be");
}

// Letters become capitals, characters outside the permitted set are dropped, and spaces are
// trimmed at the ends but kept inside, two in a row included. A name of nothing but spaces becomes
// empty. The 16-character limit cuts "abcdefghijklmnop qrs" right after the P.
TEST(PilotNameNormalisation, Rule) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"  pilot-7 x!", "PILOT-7 X"},
        {"ace", "ACE"},
        {"a  b", "A  B"},
        {"   ", ""},
        {"\tace\t", "ACE"},
        {"abcdefghijklmnop qrs", "ABCDEFGHIJKLMNOP"},
        {"0123456789_-", "0123456789_-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalizePilotName(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace halcyra
