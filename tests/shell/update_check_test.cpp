/*
 * Exercises the client's update paths: the question at start-up, the manifest check on a worker
 * thread, the hand-over to the updater, and the recovery of an interrupted update. The start-up
 * tests swap the fetch, the message box and the updater start for fakes that read and fill one
 * global record, reset before each test. The worker tests can hold the fetch at a gate, so that
 * they can look at the shared record while the fetch is still running. The hand-over and recovery
 * tests work on real folders and processes and judge by the files these leave behind.
 */
#include "shell/updating/update_check.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <sstream>
#include <thread>
#include <vector>

#include "client/game_client.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "tests/updater/support/game_folder.h"

namespace halcyra {
namespace {

using testing::readFile;
using testing::writeFile;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Polls until ready() or twenty seconds pass (only a failing wait takes that long); the worker and
// the fake updater run on their own.
template <typename Ready>
bool eventually(Ready ready) {
    // The steady clock keeps the limit at twenty seconds even when the system time is changed
    // during the wait.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!ready()) {
        // The limit is looked at only after ready() has said no, so a condition that comes true
        // during the last sleep still counts.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The start-up check, against a fake manifest, fake message boxes and a fake updater start.

struct ShownBox {
    std::string text;
    std::string caption;
    uint32_t flags;
};

// The fakes are free functions without a context argument, so their settings and their records
// meet in this one structure. The defaults describe a run in which the fetch works, the user says
// Yes and the updater starts; a test changes only what it is about.
struct StartupWorld {
    bool fetchOk = true;
    update::Manifest manifest;
    std::string fetchError;
    int fetchCalls = 0;
    int answer = platform::IDYES;
    std::vector<ShownBox> boxes;
    bool updaterStarts = true;
    // Holds one entry for each attempt to start the updater, whether the attempt succeeds or not.
    std::vector<uint32_t> updaterReleases;
};

StartupWorld world;

// On failure only the error is written and the manifest stays untouched; on success it is the
// other way round.
bool fakeFetch(update::Manifest& manifest, std::string& error) {
    ++world.fetchCalls;
    if (!world.fetchOk) {
        error = world.fetchError;
        return false;
    }
    manifest = world.manifest;
    return true;
}

// The views are copied into strings because the boxes are compared after the check has returned,
// when the texts behind the views may be gone.
int fakeBox(std::string_view text, std::string_view caption, uint32_t flags) {
    world.boxes.push_back({std::string(text), std::string(caption), flags});
    return world.answer;
}

// The attempt is recorded before the outcome is chosen, so a failing start is still visible in
// updaterReleases. The error has the same wording that AnUpdaterThatCannotStartLeavesNoCopy
// expects from the real start.
bool fakeUpdaterStart(uint32_t release, std::string& error) {
    world.updaterReleases.push_back(release);
    if (!world.updaterStarts) error = "Unable to start ZEVUpdater (error 8)";
    return world.updaterStarts;
}

// Tests take this complete set of hooks and blank single addresses in their own copy to see how
// the texts and the decision change.
StartupUpdateCheck fakeStartupCheck() {
    StartupUpdateCheck check;
    check.manifestAddress = "https://updates.example.test/ZEV-alpha.manifest";
    check.latestBuildAddress = "https://updates.example.test/latest.zip";
    check.websiteHost = "www.example.test";
    check.fetch = fakeFetch;
    check.messageBox = fakeBox;
    check.startUpdater = fakeUpdaterStart;
    return check;
}

update::Manifest releaseManifest(uint32_t release, bool mandatory) {
    update::Manifest manifest;
    manifest.release = release;
    manifest.mandatory = mandatory;
    manifest.version = "0.9.4";
    return manifest;
}

class StartupUpdateCheckTest : public ::testing::Test {
protected:
    // The record is global and would otherwise carry boxes, counts and answers from one test into
    // the next.
    void SetUp() override { world = StartupWorld{}; }
};

// One row of the decision table. expectEnd is the value the check returns: true when this client
// has to end. expectUpdaterStart stands for an attempt, so it is also true in the rows where
// updaterStarts is false.
struct StartupCase {
    const char* name;
    bool withAddress;
    bool fetchOk;
    uint32_t release;
    bool mandatory;
    int answer;
    bool updaterStarts;
    bool expectEnd;
    std::vector<std::string> expectedCaptions;
    bool expectUpdaterStart;
};

// The running release counts as 228 here: manifests with 228 or 7 stay silent even when mandatory,
// while 229 and 300 open the prompt. A failed updater start lets the game go on after an optional
// update but ends the client after a mandatory one.
TEST_F(StartupUpdateCheckTest, DecidesWhetherTheGameStarts) {
    const std::vector<StartupCase> cases = {
        {"no manifest address: silent",
         false,
         true,
         500,
         true,
         platform::IDOK,
         true,
         false,
         {},
         false},
        {"fetch failure: warning, game starts",
         true,
         false,
         0,
         false,
         platform::IDOK,
         true,
         false,
         {"Ostravel Update Check Failed"},
         false},
        {"same release: silent", true, true, 228, true, platform::IDOK, true, false, {}, false},
        {"older release: silent", true, true, 7, true, platform::IDOK, true, false, {}, false},
        {"optional, Yes: updater takes over",
         true,
         true,
         229,
         false,
         platform::IDYES,
         true,
         true,
         {"Ostravel Update"},
         true},
        {"optional, No: game starts",
         true,
         true,
         229,
         false,
         platform::IDNO,
         true,
         false,
         {"Ostravel Update"},
         false},
        {"mandatory, OK: updater takes over",
         true,
         true,
         300,
         true,
         platform::IDOK,
         true,
         true,
         {"Ostravel Update"},
         true},
        {"mandatory, Cancel: client ends without updater",
         true,
         true,
         229,
         true,
         platform::IDCANCEL,
         true,
         true,
         {"Ostravel Update"},
         false},
        {"optional, updater fails: error, game starts",
         true,
         true,
         229,
         false,
         platform::IDYES,
         false,
         false,
         {"Ostravel Update", "Ostravel Update Failed"},
         true},
        {"mandatory, updater fails: error, client ends",
         true,
         true,
         229,
         true,
         platform::IDOK,
         false,
         true,
         {"Ostravel Update", "Ostravel Update Failed"},
         true},
    };
    for (const StartupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each row needs its own fresh record.
        world = StartupWorld{};
        world.fetchOk = c.fetchOk;
        world.fetchError = "The update host did not answer.";
        world.manifest = releaseManifest(c.release, c.mandatory);
        world.answer = c.answer;
        world.updaterStarts = c.updaterStarts;
        StartupUpdateCheck check = fakeStartupCheck();
        // This row's manifest offers mandatory release 500, which would open a prompt if it were
        // fetched; silence therefore shows that the missing address stops the check first.
        if (!c.withAddress) check.manifestAddress = {};

        EXPECT_EQ(checkForUpdateAtStartup(check), c.expectEnd);

        EXPECT_EQ(world.fetchCalls, c.withAddress ? 1 : 0);
        // Captions are compared in the order shown, so a failure box has to come after the prompt
        // it follows from.
        std::vector<std::string> captions;
        for (const ShownBox& box : world.boxes)
            captions.push_back(box.caption);
        EXPECT_EQ(captions, c.expectedCaptions);
        // The updater is given the release that is running, 228, and not the one on offer: the row
        // with release 300 expects 228 as well.
        EXPECT_EQ(world.updaterReleases,
                  c.expectUpdaterStart ? std::vector<uint32_t>{228} : std::vector<uint32_t>{});
    }
}

TEST_F(StartupUpdateCheckTest, AFailedFetchNamesTheErrorAndTheLatestBuild) {
    world.fetchOk = false;
    world.fetchError = "Manifest version is invalid.";
    EXPECT_FALSE(checkForUpdateAtStartup(fakeStartupCheck()));
    ASSERT_EQ(world.boxes.size(), 1u);
    // The whole text is compared, so the fetch error has to arrive word for word, between the
    // opening sentence and the advice.
    EXPECT_EQ(world.boxes[0].text,
              "Ostravel could not check for updates.\n\nManifest version is invalid.\n\nThe game "
              "will continue, but online compatibility is not guaranteed. You can download the "
              "current portable build from:\nhttps://updates.example.test/latest.zip");
    EXPECT_EQ(world.boxes[0].flags, platform::MB_ICONWARNING);
}

// Two checks run against one record: the first fails to fetch, and the second gets a manifest but
// cannot start the updater. Each blank address must take its whole sentence with it, so that no
// text ends in a dangling "from".
TEST_F(StartupUpdateCheckTest, WithoutDownloadAddressesTheTextsPointNowhere) {
    StartupUpdateCheck check = fakeStartupCheck();
    check.latestBuildAddress = {};
    check.websiteHost = {};
    world.fetchOk = false;
    world.fetchError = "No answer.";
    checkForUpdateAtStartup(check);
    world.fetchOk = true;
    world.manifest = releaseManifest(229, false);
    world.updaterStarts = false;
    checkForUpdateAtStartup(check);
    // Box 0 is the fetch warning, box 1 the prompt, accepted through the default answer Yes, and
    // box 2 the failed start.
    ASSERT_EQ(world.boxes.size(), 3u);
    EXPECT_EQ(world.boxes[0].text,
              "Ostravel could not check for updates.\n\nNo answer.\n\nThe game will continue, but "
              "online compatibility is not guaranteed.");
    EXPECT_EQ(world.boxes[2].text, "Unable to start ZEVUpdater (error 8)");
}

TEST_F(StartupUpdateCheckTest, ThePromptShowsVersionNotesAndWhetherTheUpdateIsRequired) {
    struct PromptCase {
        const char* name;
        bool mandatory;
        std::string notes;
        std::string expectedText;
        uint32_t expectedFlags;
    };
    // The byte E9 becomes two bytes in UTF-8: its top two bits give C3 and its low six give A9. In
    // the literals a hex escape swallows as many hex digits as follow it, so the space after A9 is
    // what ends it.
    const std::vector<PromptCase> cases = {
        {"optional without notes", false, "",
         "Ostravel 0.9.4\xC3\xA9 is available.\n\nDownload and install it now?",
         platform::MB_ICONINFORMATION | platform::MB_YESNO},
        {"mandatory with notes", true, "Faster docking.",
         "Ostravel 0.9.4\xC3\xA9 is available.\n\nFaster docking.\n\nThis update is required "
         "before connecting to the alpha server.",
         platform::MB_ICONINFORMATION | platform::MB_OKCANCEL},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.name);
        world = StartupWorld{};
        world.manifest = releaseManifest(229, c.mandatory);
        // Manifest texts are bytes: a Latin-1 byte reaches the box as its UTF-8 character.
        world.manifest.version = "0.9.4\xE9";
        world.manifest.notes = c.notes;
        world.answer = platform::IDNO;
        checkForUpdateAtStartup(fakeStartupCheck());
        ASSERT_EQ(world.boxes.size(), 1u);
        EXPECT_EQ(world.boxes[0].text, c.expectedText);
        // The button set depends on the mandatory flag: Yes and No for an optional update, OK and
        // Cancel for a required one.
        EXPECT_EQ(world.boxes[0].flags, c.expectedFlags);
    }
}

// The website sentence is added to the start error, separated by a blank line. Because the update
// is optional, the check still returns false and the game goes on.
TEST_F(StartupUpdateCheckTest, AFailedUpdaterStartPointsToTheWebsite) {
    world.manifest = releaseManifest(229, false);
    world.updaterStarts = false;
    EXPECT_FALSE(checkForUpdateAtStartup(fakeStartupCheck()));
    ASSERT_EQ(world.boxes.size(), 2u);
    EXPECT_EQ(world.boxes[1].text,
              "Unable to start ZEVUpdater (error 8)\n\nDownload the current build from "
              "www.example.test instead.");
    EXPECT_EQ(world.boxes[1].flags, platform::MB_ICONERROR);
}

TEST(BuiltInUpdateCheck, ABuildWithoutManifestAddressNeverAsks) {
    if (!builtInStartupUpdateCheck().manifestAddress.empty()) GTEST_SKIP() << "address built in";
    // Nothing may be fetched or shown: the real message box would print to stderr.
    EXPECT_FALSE(checkForUpdateAtStartup());
}

// ---------------------------------------------------------------------------------------------
// The in-game check: the worker, its shared record and the done flag.

struct WorkerWorld {
    std::atomic<bool> gateOpen{true};
    std::atomic<bool> fetchEntered{false};
    // Stays -1 until a fetch has looked at a watched record, then holds 0 or 1 for the done flag
    // it saw.
    std::atomic<int> doneSeenDuringFetch{-1};
    // This is an owning reference, so it has to be empty in tests that count references or wait
    // for the record to be freed.
    std::shared_ptr<ManifestCheck> watched;
    int mode = 0;  // 0 succeeds, 1 fails, 2 throws
};

WorkerWorld workers;

// Announces itself, waits at the gate, samples the done flag and only then plays the chosen
// outcome. The wait comes before watched is read, which lets a test set that pointer after the
// worker has started.
bool workerFetch(update::Manifest& manifest, std::string& error) {
    workers.fetchEntered = true;
    while (!workers.gateOpen)
        std::this_thread::sleep_for(1ms);
    if (workers.watched) workers.doneSeenDuringFetch = workers.watched->done.load();
    // Stands for a fetch that runs out of memory. The exception must end as a failed check with
    // the general error text and must not escape from the worker.
    if (workers.mode == 2) throw std::bad_alloc();
    if (workers.mode == 1) {
        error = "The update host did not answer.";
        return false;
    }
    manifest.release = 229;
    manifest.version = "0.9.4";
    return true;
}

// The record is passed by value, so this reference is gone when the function returns and the
// caller's count drops back to one.
bool failingWorkerStart(std::shared_ptr<ManifestCheck>, ManifestFetch) {
    return false;
}

class ManifestCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        workers.gateOpen = true;
        workers.fetchEntered = false;
        workers.doneSeenDuringFetch = -1;
        workers.watched.reset();
        workers.mode = 0;
    }
    void TearDown() override {
        // A test that stops at a failed assertion may leave a worker waiting at the gate; opening
        // it lets that worker finish.
        workers.gateOpen = true;
        workers.watched.reset();
    }
};

// Each outcome must leave a consistent record: a failed or throwing fetch gives ok 0, release 0
// and an error text, a successful one gives ok 1 and an empty error.
TEST_F(ManifestCheckTest, TheWorkerRecordsTheOutcome) {
    struct OutcomeCase {
        const char* name;
        int mode;
        uint8_t ok;
        uint32_t release;
        std::string error;
    };
    const std::vector<OutcomeCase> cases = {
        {"fetched", 0, 1, 229, ""},
        {"fetch failed", 1, 0, 0, "The update host did not answer."},
        {"fetch threw", 2, 0, 0, "Update check could not complete."},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        workers.mode = c.mode;
        const std::shared_ptr<ManifestCheck> check = startManifestCheck(workerFetch);
        ASSERT_TRUE(check);
        // The other fields are read only after the done flag has been seen, because until then the
        // worker may still be writing them.
        ASSERT_TRUE(eventually([&] { return isManifestCheckDone(*check); }));
        EXPECT_EQ(check->ok, c.ok);
        EXPECT_EQ(check->manifest.release, c.release);
        EXPECT_EQ(check->error, c.error);
        // The worker lets go of its reference once it is done.
        EXPECT_TRUE(eventually([&] { return check.use_count() == 1; }));
    }
}

TEST_F(ManifestCheckTest, DoneIsSetOnlyAfterTheFetchHasFinished) {
    workers.gateOpen = false;
    const std::shared_ptr<ManifestCheck> check = startManifestCheck(workerFetch);
    // The worker can be past its start already but is held at the closed gate, and it reads
    // watched only after the gate opens. Setting the pointer here and opening the gate later
    // therefore orders the two accesses.
    workers.watched = check;
    ASSERT_TRUE(eventually([] { return workers.fetchEntered.load(); }));
    // Gives a flag that is set too early some time to show; without the pause the next check could
    // pass merely by being quick.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(isManifestCheckDone(*check));
    workers.gateOpen = true;
    ASSERT_TRUE(eventually([&] { return isManifestCheckDone(*check); }));
    // The value 0 means the fetch itself saw the flag still clear. The default -1 would mean it
    // never looked.
    EXPECT_EQ(workers.doneSeenDuringFetch.load(), 0);
    EXPECT_EQ(check->ok, 1);
    EXPECT_EQ(check->manifest.version, "0.9.4");
}

TEST_F(ManifestCheckTest, TheRecordOutlivesAClientThatEndsFirst) {
    workers.gateOpen = false;
    // A weak reference observes the record without keeping it alive, so the worker is the only
    // owner left after the client is gone.
    std::weak_ptr<ManifestCheck> weak;
    {
        GameClient client;
        client.manifestCheck = startManifestCheck(workerFetch);
        weak = client.manifestCheck;
        // Waiting until the fetch has begun makes sure the client is destroyed in the middle of
        // the worker's run.
        ASSERT_TRUE(eventually([] { return workers.fetchEntered.load(); }));
    }
    // The worker still writes into the record; it must not have been freed under it.
    EXPECT_FALSE(weak.expired());
    workers.gateOpen = true;
    // Once the fetch returns, the worker drops the last reference, and the expiry shows that the
    // record is not leaked either.
    EXPECT_TRUE(eventually([&] { return weak.expired(); }));
}

// When no worker can be started, the record must come back finished. Otherwise whoever polls the
// done flag would wait forever.
TEST_F(ManifestCheckTest, AWorkerThatCannotStartEndsTheCheckAsFailed) {
    const std::shared_ptr<ManifestCheck> check =
        startManifestCheck(workerFetch, failingWorkerStart);
    ASSERT_TRUE(check);
    // There is no polling here: the flag has to be set by the time startManifestCheck returns,
    // since no other thread could set it later.
    EXPECT_TRUE(isManifestCheckDone(*check));
    EXPECT_EQ(check->ok, 0);
    EXPECT_EQ(check->error, "Update check could not complete.");
    EXPECT_FALSE(workers.fetchEntered);
    EXPECT_EQ(check.use_count(), 1);
}

// Uses the default fetch and worker. A missing address has to end in the same general failure as a
// throwing fetch, and must not leave the check pending.
TEST_F(ManifestCheckTest, WithoutBuiltInAddressTheCheckCannotComplete) {
    if (!builtInStartupUpdateCheck().manifestAddress.empty()) GTEST_SKIP() << "address built in";
    const std::shared_ptr<ManifestCheck> check = startManifestCheck();
    ASSERT_TRUE(eventually([&] { return isManifestCheckDone(*check); }));
    EXPECT_EQ(check->ok, 0);
    EXPECT_EQ(check->error, "Update check could not complete.");
}

// ---------------------------------------------------------------------------------------------
// The hand-over, with a fake updater that reports the argument vector it was started with.

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Writes its program path, its arguments and its working folder into the install folder.
constexpr const char* kFakeUpdater =
    "#!/bin/sh\n"
    "out=\"$3/received\"\n"
    "{ printf '%s\\n' \"$0\" \"$@\"; pwd -P; } > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n";

class UpdaterHandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary folder is asked for before TMPDIR is redirected, so root_ lies in the
        // system's own one. Process id and test name keep parallel runs apart.
        root_ = fs::temp_directory_path() /
                ("halcyra-handover-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that was killed may have left a folder of the same
        // name.
        fs::remove_all(root_);
        temp_ = root_ / "temp";
        fs::create_directories(temp_);
        // The value is copied before setenv runs, because that call may invalidate the pointer
        // getenv returned. hadTemp_ is kept apart from it, since a variable set to an empty string
        // is not the same as an unset one.
        if (const char* old = std::getenv("TMPDIR")) savedTemp_ = old;
        hadTemp_ = std::getenv("TMPDIR") != nullptr;
        ::setenv("TMPDIR", temp_.c_str(), 1);
    }
    void TearDown() override {
        if (hadTemp_) {
            ::setenv("TMPDIR", savedTemp_.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        fs::remove_all(root_);
    }

    fs::path makeGameFolder(const std::string& name) {
        const fs::path folder = root_ / name;
        fs::create_directories(folder);
        return folder;
    }

    // The unnamed stream closes the file at the end of its statement, before the mode is set; on
    // Linux a file still open for writing cannot be executed. The mode comes to 0744, which
    // differs from the 0755 expected of the copy.
    static void writeProgram(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
        fs::permissions(path,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    }

    bool tempIsEmpty() const { return fs::is_empty(temp_); }

    fs::path root_;
    fs::path temp_;
    std::string savedTemp_;
    bool hadTemp_ = false;
};

TEST_F(UpdaterHandOverTest, TheUpdaterCopyGetsTheArgumentVector) {
    // Blanks, quotes and a trailing backslash pass as one argument each: there is no command line.
    for (const std::string name : {"game", "Ostravel Games\\", "say \"hi\" folder"}) {
        SCOPED_TRACE(name);
        const fs::path game = makeGameFolder(name);
        writeProgram(game / "ZEVUpdater", kFakeUpdater);
        std::string error;
        ASSERT_TRUE(startUpdaterFor(game / "HalcyraArena", 228, error)) << error;
        EXPECT_TRUE(error.empty());
        const fs::path received = game / "received";
        // The script writes to a temporary name and renames it at the end, so once this file
        // exists it is complete. Its third argument is the install folder, which is where the file
        // appears.
        ASSERT_TRUE(eventually([&] { return fs::exists(received); }));

        const std::vector<std::string> got = lines(readFile(received));
        // One line for the program path, seven for the arguments and one for the working folder. A
        // name that was split at a blank or lost its quotes would change the count or the
        // comparison below.
        ASSERT_EQ(got.size(), 9u);
        const fs::path copy = got[0];
        const std::string pid = std::to_string(platform::currentProcessId());
        EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.end() - 1),
                  (std::vector<std::string>{"--apply", "--install", game.string(), "--parent", pid,
                                            "--current", "228"}));
        // The script prints its working folder with links resolved, so the expected path has to be
        // resolved too.
        EXPECT_EQ(got[8], fs::canonical(game).string());

        // The copy runs from a private folder of its own, not from the game folder.
        EXPECT_EQ(copy.filename(), "ZEVUpdater-" + pid);
        EXPECT_EQ(copy.parent_path().parent_path(), temp_);
        // The mask drops bits beyond the nine permission bits, such as a set-group-id bit
        // inherited from the parent folder.
        EXPECT_EQ(fs::status(copy.parent_path()).permissions() & fs::perms::all, fs::perms(0700));
        // The source was written with mode 0744, so 0755 shows that the copy gets its mode set and
        // does not inherit it.
        EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms(0755));
        EXPECT_EQ(readFile(copy), kFakeUpdater);
        fs::remove_all(copy.parent_path());
    }
}

TEST_F(UpdaterHandOverTest, OnlyARegularUpdaterFileIsCopied) {
    const fs::path elsewhere = makeGameFolder("elsewhere");
    writeProgram(elsewhere / "ZEVUpdater", kFakeUpdater);
    struct MissingCase {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; this is why the
        // folder elsewhere is passed in as an argument.
        void (*prepare)(const fs::path& game, const fs::path& elsewhere);
    };
    const std::vector<MissingCase> cases = {
        {"absent", [](const fs::path&, const fs::path&) {}},
        {"a folder",
         [](const fs::path& game, const fs::path&) { fs::create_directory(game / "ZEVUpdater"); }},
        {"a link to an updater elsewhere",
         [](const fs::path& game, const fs::path& other) {
             // The link leads to a working updater, so a test that followed links would accept it.
             // The refusal has to come from looking at the link itself.
             fs::create_symlink(other / "ZEVUpdater", game / "ZEVUpdater");
         }},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path game = makeGameFolder(std::string("game ") + c.name);
        c.prepare(game, elsewhere);
        std::string error;
        EXPECT_FALSE(startUpdaterFor(game / "HalcyraArena", 228, error));
        EXPECT_EQ(error, "ZEVUpdater is missing from this game folder.");
        EXPECT_TRUE(tempIsEmpty());
    }
}

TEST_F(UpdaterHandOverTest, AnUpdaterThatCannotStartLeavesNoCopy) {
    const fs::path game = makeGameFolder("game");
    // The file is executable but has neither a binary header nor a "#!" line, so the copy succeeds
    // and only the start fails.
    writeProgram(game / "ZEVUpdater", "this is not a program\n");
    std::string error;
    EXPECT_FALSE(startUpdaterFor(game / "HalcyraArena", 228, error));
    // Error 8 is ENOEXEC on Linux: the system does not know the file's format.
    EXPECT_EQ(error, "Unable to start ZEVUpdater (error 8)");
    // By now the copy has been made, so the failing start also has to remove it together with its
    // private folder.
    EXPECT_TRUE(tempIsEmpty());
}

TEST_F(UpdaterHandOverTest, AMissingTemporaryFolderIsReported) {
    const fs::path game = makeGameFolder("game");
    writeProgram(game / "ZEVUpdater", kFakeUpdater);
    ::setenv("TMPDIR", (root_ / "absent").c_str(), 1);
    std::string error;
    EXPECT_FALSE(startUpdaterFor(game / "HalcyraArena", 228, error));
    // The number is ENOENT. The updater in the game folder is valid, so only the missing temporary
    // folder can be the cause.
    EXPECT_EQ(error, "Unable to locate the temporary folder (error 2)");
    EXPECT_FALSE(fs::exists(game / "received"));
}

TEST_F(UpdaterHandOverTest, ARelativeProgramPathIsRefused) {
    std::string error;
    // A bare file name gives no folder in which to look for the updater or to install into; it is
    // refused as EINVAL, error 22, and nothing is copied.
    EXPECT_FALSE(startUpdaterFor("HalcyraArena", 228, error));
    EXPECT_EQ(error, "Unable to locate the game executable (error 22)");
    EXPECT_TRUE(tempIsEmpty());
}

TEST_F(UpdaterHandOverTest, TheRunningClientLooksBesideItsOwnProgram) {
    // The test program's folder holds no updater, so the hand-over stops before copying.
    std::error_code ec;
    // On Linux this link names the running program's file, so the test can check for an updater
    // beside it before relying on there being none.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    ASSERT_FALSE(ec);
    if (fs::exists(self.parent_path() / "ZEVUpdater")) GTEST_SKIP() << "an updater lies beside";
    std::string error;
    EXPECT_FALSE(launchUpdater(error));
    EXPECT_EQ(error, "ZEVUpdater is missing from this game folder.");
    EXPECT_TRUE(tempIsEmpty());
}

// ---------------------------------------------------------------------------------------------
// The start-up recovery of an update that was cut short, with the real updater on real folders.

std::mutex recoveryBoxesMutex;
// Filled by recordRecoveryBox under the mutex and emptied before each test. The tests read it
// after the recovery call has returned.
std::vector<std::string> recoveryBoxes;

// Caption and text are joined as "caption: text", so one comparison covers both.
int recordRecoveryBox(std::string_view text, std::string_view caption, uint32_t) {
    const std::lock_guard<std::mutex> lock(recoveryBoxesMutex);
    recoveryBoxes.push_back(std::string(caption) + ": " + std::string(text));
    return platform::IDOK;
}

class StartupRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        recoveryBoxes.clear();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // a published release to install.
        ASSERT_TRUE(testing::publishLocally(local, newRelease));
    }

    // The old release and a file of the pilot's, in a folder of its own.
    fs::path prepareGame(const std::string& name) const {
        const fs::path game = root.path / name / "game";
        testing::installRelease(game, oldRelease);
        writeFile(game / "screenshots/shot.png", "the pilot's own file");
        return game;
    }
    // Which build the folder holds, or "" when it is not one whole build.
    std::string buildOf(const fs::path& game) const {
        testing::FileMap files = testing::snapshot(game);
        // The pilot's file must have survived, and it has to be taken out before the comparison
        // because neither release contains it. Whole maps are then compared, so one missing, extra
        // or mixed file gives an empty result.
        if (files.erase("screenshots/shot.png") != 1) return "";
        if (files == newRelease.files) return "229";
        if (files == oldRelease.files) return "228";
        return "";
    }
    StartupUpdateCheck startIn(const fs::path& game) const {
        StartupUpdateCheck check;
        // Points the recovery at the prepared folder; otherwise it would have no reason to look
        // there, since the running program is the test itself.
        check.clientProgram = game / "HalcyraArena";
        check.messageBox = recordRecoveryBox;
        return check;
    }

    testing::MemoryFolder root;
    // Built from root, so it has to be declared after it: members are initialized in the order of
    // their declaration.
    fs::path local = root.path / "local";
    // Each release has a file the other lacks, so the update must both remove and add. A folder
    // caught halfway then matches neither list.
    testing::ReleaseFiles oldRelease =
        testing::makeSmallRelease(228, {{"old-only.dat", "dropped later"}});
    testing::ReleaseFiles newRelease =
        testing::makeSmallRelease(229, {{"assets/new/extra.dat", "added"}});
};

TEST_F(StartupRecoveryTest, AtEveryFileOperationTheNextStartGetsOneWholeBuild) {
    // This pass only produces the interrupted folders, one for each stop point so that the runs
    // share no files. The recovery happens in the loop below.
    const auto stops = testing::forEveryStopPoint([this](int n) {
        const fs::path game = prepareGame("stop-" + std::to_string(n));
        return testing::StopPointResult{
            testing::runUpdaterStoppedAfter(testing::localUpdateArguments(game, local), n,
                                            game.parent_path()),
            ""};
    });
    // Without a lower bound, a helper that stopped nowhere would leave the loop below empty and
    // the test would pass without checking a thing.
    ASSERT_GE(stops.size(), 17u);
    // One start after the other: a copy of the updater that one thread is writing cannot be
    // started while another thread forks.
    for (std::size_t i = 0; i < stops.size() && stops[i].stopped; ++i) {
        SCOPED_TRACE("stopped after " + std::to_string(i + 1) + " operations");
        // Stop points count from one and the vector from zero: stops[0] belongs to the folder
        // stop-1.
        const fs::path game = root.path / ("stop-" + std::to_string(i + 1)) / "game";
        // Has to be read before the recovery, which may replace this very file.
        const std::string clientBefore = readFile(game / "HalcyraArena");

        const bool ended = recoverInterruptedUpdateAtStartup(startIn(game));

        const std::string build = buildOf(game);
        EXPECT_NE(build, "");
        // A journal left behind would make the next start try to recover again.
        EXPECT_FALSE(fs::exists(game / ".zev-update/install.journal"));
        // The client that goes on is the folder's own: when the recovery put the other build's
        // client in place, that one is started instead of this one.
        EXPECT_EQ(ended, readFile(game / "HalcyraArena") != clientBefore);
        const fs::path launched = game.parent_path() / "launched.log";
        if (ended) {
            // The started client is a separate process, so its log may appear some time after the
            // recovery has returned.
            ASSERT_TRUE(testing::waitForFile(launched));
            EXPECT_EQ(readFile(launched), build + "\n");
        }
    }
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(recoveryBoxes.empty()) << recoveryBoxes.front();
}

TEST_F(StartupRecoveryTest, WithoutAJournalNothingRuns) {
    const fs::path game = prepareGame("whole");
    // With the updater gone, an attempt to recover would show the missing-updater box, as the next
    // test demonstrates. An empty list therefore proves that nothing was tried.
    fs::remove(game / "ZEVUpdater");
    EXPECT_FALSE(recoverInterruptedUpdateAtStartup(startIn(game)));
    EXPECT_TRUE(recoveryBoxes.empty());
}

TEST_F(StartupRecoveryTest, ARecoveryThatFailsIsShownAndTheGameGoesOn) {
    const fs::path game = prepareGame("damaged");
    const std::string journal = "ZEV-INSTALL/1\nnot what the updater writes\n";
    writeFile(game / ".zev-update/install.journal", journal);
    const testing::FileMap before = testing::snapshot(game);
    EXPECT_FALSE(recoverInterruptedUpdateAtStartup(startIn(game)));
    ASSERT_EQ(recoveryBoxes.size(), 1u);
    EXPECT_EQ(recoveryBoxes[0],
              "Ostravel Update Failed: The record of an interrupted update is damaged, so the game "
              "folder was left as it is. The files the update replaced are kept in .zev-update.");
    // A damaged record gives no reliable way forward or back, so the folder must stay exactly as
    // it was, journal included.
    EXPECT_EQ(testing::snapshot(game), before);
    EXPECT_EQ(readFile(game / ".zev-update/install.journal"), journal);

    // The journal is still in place, so the second start tries again and now fails for another
    // reason. In both cases the game goes on.
    fs::remove(game / "ZEVUpdater");
    EXPECT_FALSE(recoverInterruptedUpdateAtStartup(startIn(game)));
    ASSERT_EQ(recoveryBoxes.size(), 2u);
    EXPECT_EQ(recoveryBoxes[1],
              "Ostravel Update Failed: ZEVUpdater is missing from this game folder.");
}

}  // namespace
}  // namespace halcyra
