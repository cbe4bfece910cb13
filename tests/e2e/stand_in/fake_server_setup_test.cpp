// The game server stand-in's command line, the key file that keeps a client's configured server
// key valid from run to run, and the pilot flags it keeps and answers with.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "net/messages/pilot_messages.h"
#include "tests/e2e/fake_server_pilot_flags.h"
#include "tests/e2e/fake_server_setup.h"
#include "tests/support/message_builder.h"
#include "tests/support/test_files.h"

namespace halcyra::testing {
namespace {

namespace fs = std::filesystem;

std::optional<FakeServerOptions> parse(std::vector<std::string> args) {
    // Takes the place of the program name at argv[0], so the words of a table row start at
    // argv[1].
    args.insert(args.begin(), "fake_game_server");
    std::vector<char*> argv;
    // By reference, because argv must point into the strings of args; pointers into loop copies
    // would dangle at once. They last until this function returns, so the options need their own
    // copies of any text.
    for (std::string& a : args)
        argv.push_back(a.data());
    // No null pointer closes argv, so the parser has to go by the count.
    return parseFakeServerOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(FakeServerOptions, TheCommandLineIsReadOrRefusedWhole) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool ok;
        // 0 means that no port was given and any will do. Asking for port 0 outright is refused,
        // and so is 70000, which would wrap to 4464 in 16 bits.
        uint16_t port;
        bool once;
        // 0 is the value when the option is absent, which means no time limit; giving 0 on the
        // command line is refused.
        int seconds;
        const char* keyFile;
        const char* logFile;
    } const cases[] = {
        {"nothing: any port, served until stopped", {}, true, 0, false, 0, "", ""},
        {"everything",
         {"--port", "27015", "--key-file", "k", "--log", "l", "--once", "--seconds", "55"},
         true,
         27015,
         true,
         55,
         "k",
         "l"},
        {"an unknown option", {"--verbose"}, false, 0, false, 0, "", ""},
        {"a value left out", {"--port"}, false, 0, false, 0, "", ""},
        {"port 0", {"--port", "0"}, false, 0, false, 0, "", ""},
        {"a port too large", {"--port", "70000"}, false, 0, false, 0, "", ""},
        {"a port with letters", {"--port", "27015x"}, false, 0, false, 0, "", ""},
        {"no seconds", {"--seconds", "0"}, false, 0, false, 0, "", ""},
        {"an old positional log file", {"server.log", "55"}, false, 0, false, 0, "", ""},
    };
    for (const Case& c : cases) {
        const std::optional<FakeServerOptions> options = parse(c.args);
        ASSERT_EQ(options.has_value(), c.ok) << c.what;
        // A refused command line yields no options at all, so the remaining columns of such a row
        // are fillers.
        if (!options) continue;
        EXPECT_EQ(options->port, c.port) << c.what;
        EXPECT_EQ(options->once, c.once) << c.what;
        EXPECT_EQ(options->seconds, c.seconds) << c.what;
        EXPECT_EQ(options->keyFile, c.keyFile) << c.what;
        EXPECT_EQ(options->logFile, c.logFile) << c.what;
    }
}

TEST(FakeServerOptions, TheLostLinkOptionsAreReadOrRefused) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool ok;
        LinkCut cut;
        bool cutOnSignal;
        bool issuePasskeys;
        // The accepted range is 1 to 30000: the table takes 30000 and refuses 30001 and 0. A held
        // value of 0 therefore means that the option was not given.
        uint32_t openTransfers;
    } const cases[] = {
        {"none: no link is ever cut", {}, true, LinkCut::None, false, false, 0},
        {"a cut in the zone with passkeys",
         {"--cut", "zone", "--issue-passkeys"},
         true,
         LinkCut::InZone,
         false,
         true,
         0},
        {"a cut during the baseline",
         {"--cut", "baseline"},
         true,
         LinkCut::DuringBaseline,
         false,
         false,
         0},
        {"cuts on the test's signal beside the other options",
         {"--log", "l", "--cut-on-signal", "--seconds", "5"},
         true,
         LinkCut::None,
         true,
         false,
         0},
        {"held-open transfers",
         {"--open-transfers", "30000"},
         true,
         LinkCut::None,
         false,
         false,
         30000},
        {"a cut nowhere known", {"--cut", "lobby"}, false, LinkCut::None, false, false, 0},
        {"a cut with no place", {"--cut"}, false, LinkCut::None, false, false, 0},
        {"too many held-open transfers",
         {"--open-transfers", "30001"},
         false,
         LinkCut::None,
         false,
         false,
         0},
        {"no held-open transfers",
         {"--open-transfers", "0"},
         false,
         LinkCut::None,
         false,
         false,
         0},
    };
    for (const Case& c : cases) {
        const std::optional<FakeServerOptions> options = parse(c.args);
        ASSERT_EQ(options.has_value(), c.ok) << c.what;
        if (!options) continue;
        EXPECT_EQ(options->faults.cut, c.cut) << c.what;
        // Independent of the place of a cut: the signal row expects true here while cut stays
        // None.
        EXPECT_EQ(options->faults.cutOnSignal, c.cutOnSignal) << c.what;
        EXPECT_EQ(options->faults.issuePasskeys, c.issuePasskeys) << c.what;
        EXPECT_EQ(options->faults.openTransfers, c.openTransfers) << c.what;
    }
}

// Gives a test an empty folder of its own and removes it afterwards. The process number and the
// test name in the path keep tests that run at the same time from finding each other's key files.
struct KeyFile : ::testing::Test {
    fs::path folder;
    void SetUp() override {
        // sodium_init returns 0 the first time, 1 when the library is already set up and -1 on
        // failure, so 1 has to pass for the second test in the same process.
        ASSERT_GE(sodium_init(), 0);
        folder = fs::temp_directory_path() /
                 ("fake_server_key_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process numbers are reused. A key left by an earlier run would be loaded where the test
        // expects a new one to be made.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(KeyFile, IsMadeOnceForItsOwnerAndGivesTheSameKeyEveryRun) {
    const fs::path path = folder / "server.key";
    transport::KeyPair made;
    ASSERT_TRUE(loadOrMakeServerKey(path.string(), &made));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(readFile(path).size(), 65u) << "64 hexadecimal digits and a line feed";
    transport::KeyPair loaded;
    // The file exists now, so the same call takes its loading path; a second new key would differ
    // from the first.
    ASSERT_TRUE(loadOrMakeServerKey(path.string(), &loaded));
    EXPECT_EQ(loaded.secretKey, made.secretKey);
    EXPECT_EQ(loaded.publicKey, made.publicKey);
    transport::Key derived{};
    // The file has room for one 32-byte key, so the public half must follow from the secret one.
    // Deriving it here separately checks that the pair belongs together.
    ASSERT_TRUE(transport::publicKeyOf(made.secretKey, &derived));
    EXPECT_EQ(made.publicKey, derived);
}

TEST_F(KeyFile, ThatHoldsNoKeyOrCannotBeMadeIsRefused) {
    struct Case {
        const char* what;
        const char* contents;  // null: the file is not written
        fs::path path;
    } const cases[] = {
        {"too short", "abcd\n", folder / "short.key"},
        {"not hexadecimal", "zz00000000000000000000000000000000000000000000000000000000000000\n",
         folder / "letters.key"},
        {"more than the key",
         "0000000000000000000000000000000000000000000000000000000000000000\nextra\n",
         folder / "long.key"},
        {"in a folder that does not exist", nullptr, folder / "missing" / "server.key"},
    };
    for (const Case& c : cases) {
        // The missing folder row has nothing to write; its refusal comes from the key file that
        // cannot be created.
        if (c.contents != nullptr) writeFile(c.path, c.contents);
        transport::KeyPair key;
        EXPECT_FALSE(loadOrMakeServerKey(c.path.string(), &key)) << c.what;
        if (c.contents != nullptr) {
            // Writing a new key over a damaged file would silently change the server key that
            // clients have configured.
            EXPECT_EQ(readFile(c.path), c.contents) << c.what << ": the file is left as it was";
        }
    }
    // A link is not followed, to a key or to where a new one would be written.
    const fs::path target = folder / "target.key";
    transport::KeyPair key;
    // The target holds a good key, so the refusal below can only be about the link.
    ASSERT_TRUE(loadOrMakeServerKey(target.string(), &key));
    fs::create_symlink(target, folder / "link.key");
    EXPECT_FALSE(loadOrMakeServerKey((folder / "link.key").string(), &key));
    fs::create_symlink(folder / "nowhere.key", folder / "dangling.key");
    EXPECT_FALSE(loadOrMakeServerKey((folder / "dangling.key").string(), &key));
    // Creating a file through the dangling link would have made this one, so its absence shows
    // that nothing was written before the refusal.
    EXPECT_FALSE(fs::exists(folder / "nowhere.key"));
}

TEST(FakeServerPilotFlags, AreKeptPerPilotAndAnsweredAsTheClientAcceptsThem) {
    PilotFlagsBook book;
    EXPECT_EQ(book.of("NOVA"), (GuideFlags{0, 0, 0, 0, 1})) << "a new pilot: the guide opens";
    // Assigns through what of() returns, so it has to refer to the kept entry; the next line would
    // still see the defaults if it were a copy.
    book.of("NOVA") = {1, 0, 1, 0, 0};
    EXPECT_EQ(book.of("NOVA"), (GuideFlags{1, 0, 1, 0, 0}));
    // Another name still gets the defaults, so the flags belong to one pilot and not to the book.
    EXPECT_EQ(book.of("VEGA"), (GuideFlags{0, 0, 0, 0, 1}));

    const std::vector<uint8_t> state = pilotFlagsStateMessage(7, {1, 0, 1, 0, 1});
    EXPECT_TRUE(isValidPilotFlagsState(state));
    EXPECT_EQ(state[8], 7);
    EXPECT_EQ(std::vector<uint8_t>(state.begin() + 12, state.end()),
              (std::vector<uint8_t>{1, 0, 1, 0, 1, 1}))
        << "the flags, then accepted";
    EXPECT_EQ(pilotFlagsLine({1, 0, 1, 0, 1}), "pilot_flags seen=1,0,1,0 automatic=1");

    // The flags are the five bytes from 12 to 16, after the sequence number at byte 8. Byte 14 is
    // sent as 5 to show that any nonzero value is stored as 1.
    MessageBuilder update(MessageType::PilotFlagsUpdate, 17);
    update.u32(8, 9).u8(12, 1).u8(14, 5).u8(16, 1);
    uint32_t sequence = 0;
    GuideFlags flags{};
    ASSERT_TRUE(readPilotFlagsUpdate(update.bytes, &sequence, &flags));
    EXPECT_EQ(sequence, 9u);
    EXPECT_EQ(flags, (GuideFlags{1, 0, 1, 0, 1})) << "kept as 0 or 1";
    // At 16 bytes the last flag is missing, and the update must be refused rather than read short.
    update.bytes.pop_back();
    EXPECT_FALSE(readPilotFlagsUpdate(update.bytes, &sequence, &flags));
}

}  // namespace
}  // namespace halcyra::testing
