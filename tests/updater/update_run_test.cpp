// End-to-end update runs on a real game folder: the real ZEVUpdater program with --test-no-ui
// for local packages, and in-process runs against a loopback HTTPS server.

#include "updater/update_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/updater/support/game_folder.h"

namespace halcyra::updater {
namespace {

using namespace halcyra::testing;

// Gives each test a game folder of release 228 and a local package with manifest for release 229.
// The two releases have eight files each: two are the same in both, six are new or changed in 229,
// and old-only.dat exists in 228 alone, so one update shows reuse, replacement, addition and
// removal.
struct UpdateRun : ::testing::Test {
    // Must stay the first member: the paths below are built from it, and the releases from
    // launchLog, in the order of declaration.
    TemporaryFolder root;
    std::filesystem::path install = root.path / "game";
    std::filesystem::path local = root.path / "local";
    std::filesystem::path launchLog = root.path / "launched.log";
    ReleaseFiles oldRelease = makeRelease(228, launchLog, {{"old-only.dat", "dropped later"}});
    ReleaseFiles newRelease =
        makeRelease(229, launchLog, {{"assets/new/extra.dat", std::string(2000, 'x')}});
    // The bytes of the package last built by useNewPackage. Manifests are made from it, so a test
    // that writes a package by other means must set it again before it calls manifestText.
    std::string package;

    void SetUp() override {
        installRelease(install, oldRelease);
        // No managed-file list names this file, so each outcome, new build or old, has to leave it
        // in place.
        writeFile(install / "screenshots/shot.png", "the pilot's own file");
        std::filesystem::create_directories(local / "objects");
        useNewPackage(packageEntriesOf(newRelease.files));
    }

    // Builds the package and a manifest with its true size and digest, so that a run gets past
    // those two checks and is judged by the contents. The file is called package.zip even when
    // form is tar, so its name tells the updater nothing about the form.
    void useNewPackage(const std::vector<PackageEntry>& entries, const std::string& form = "zip") {
        ASSERT_TRUE(makePackage(local / "package.zip", form, entries));
        package = readFile(local / "package.zip");
        writeManifest(manifestText(229, package, update::builtInDownloadsAddress()));
    }

    void writeManifest(const std::string& text) { writeFile(local / "manifest.txt", text); }

    // Leaves out the program name, which runUpdaterProgram puts in front. The relaunch is on by
    // default, so a missing launch log after a failed run means that the client was not started.
    std::vector<std::string> localArguments(bool relaunch = true) const {
        std::vector<std::string> arguments = {"--apply",         "--test-no-ui",
                                              "--install",       install.string(),
                                              "--current",       "228",
                                              "--manifest-file", (local / "manifest.txt").string(),
                                              "--package-file",  (local / "package.zip").string()};
        if (!relaunch) arguments.push_back("--no-relaunch");
        return arguments;
    }

    // Keeps --package-file among the options, so a run that cannot use the objects still has the
    // full package to turn to; transfer.txt tells which way was taken.
    std::vector<std::string> incrementalArguments() const {
        std::vector<std::string> arguments = localArguments(false);
        arguments.insert(arguments.end(), {"--inventory-file", (local / "inventory.txt").string(),
                                           "--object-directory", (local / "objects").string()});
        return arguments;
    }

    // The same run in-process, for faults the program's command line cannot reach.
    Arguments localRunArguments(bool relaunch) const {
        Arguments arguments;
        arguments.installFolder = install;
        arguments.currentRelease = 228;
        arguments.noRelaunch = !relaunch;
        arguments.manifestFile = local / "manifest.txt";
        arguments.packageFile = local / "package.zip";
        return arguments;
    }

    // What snapshot must return after a good update: old-only.dat is gone, as release 229 does not
    // have it, and the pilot's screenshot stays. The work folder is in neither expectation because
    // snapshot skips it.
    FileMap expectedNewFolder() const {
        FileMap files = newRelease.files;
        files["screenshots/shot.png"] = "the pilot's own file";
        return files;
    }
    FileMap expectedOldFolder() const {
        FileMap files = oldRelease.files;
        files["screenshots/shot.png"] = "the pilot's own file";
        return files;
    }
    std::filesystem::path work() const { return install / update::kWorkFolderName; }

    // Works on its own copy of the arguments and swaps the value after --package-file. Without
    // that option the arguments come back unchanged.
    static std::vector<std::string> withPackageFile(std::vector<std::string> arguments,
                                                    const std::filesystem::path& packageFile) {
        const auto option = std::find(arguments.begin(), arguments.end(), "--package-file");
        if (option != arguments.end() && option + 1 != arguments.end())
            *(option + 1) = packageFile.string();
        return arguments;
    }
    // Compares device numbers. The answer is also false when either path cannot be identified, so
    // both folders must exist before this is asked.
    static bool onOneFileSystem(const std::filesystem::path& first,
                                const std::filesystem::path& second) {
        platform::FileIdentity a;
        platform::FileIdentity b;
        return platform::identifyFile(first, a) && platform::identifyFile(second, b) &&
               a.device == b.device;
    }
};

// Covers the whole course of an update, including what it leaves in the work folder: the transfer
// record and the backup stay, the copied package and the staging folder go.
TEST_F(UpdateRun, FullUpdateFromALocalPackageRelaunchesTheNewClient) {
    const ProgramRun run = runUpdaterProgram(localArguments(), root.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(snapshot(install), expectedNewFolder());
    EXPECT_EQ(readFile(work() / "transfer.txt"),
              "mode=full\r\nbytes=" + std::to_string(package.size()) + "\r\n");
    EXPECT_EQ(readFile(work() / "backup/old-only.dat"), "dropped later");
    EXPECT_FALSE(std::filesystem::exists(work() / "package.zip"));
    EXPECT_FALSE(std::filesystem::exists(work() / "staging"));
    // Both programs need their execute bits after the install; without them on the updater, the
    // next update could not be started.
    const auto programs = std::filesystem::status(install / "ZEVUpdater").permissions();
    EXPECT_EQ(programs & std::filesystem::perms::all, std::filesystem::perms(0755));
    // The client is started on its own and may write its line after the updater has ended, hence
    // the wait. The exact text then shows that it was started once and from the new build.
    ASSERT_TRUE(waitForFile(launchLog));
    EXPECT_EQ(readFile(launchLog), "229\n");
}

TEST_F(UpdateRun, TarPackagesWorkToo) {
    useNewPackage(packageEntriesOf(newRelease.files), "tar");
    const ProgramRun run = runUpdaterProgram(localArguments(false), root.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(snapshot(install), expectedNewFolder());
    EXPECT_FALSE(std::filesystem::exists(launchLog));
}

TEST_F(UpdateRun, AlreadyCurrentTouchesNothing) {
    // Names the release already installed, while package.zip still holds release 229. If the run
    // went on to install anything, the snapshot would show it.
    writeManifest(manifestText(228, package, update::builtInDownloadsAddress()));
    ProgramRun run = runUpdaterProgram(localArguments(false), root.path);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(snapshot(install), expectedOldFolder());
    EXPECT_FALSE(std::filesystem::exists(work()));
    EXPECT_FALSE(std::filesystem::exists(launchLog));

    // Being up to date still counts as a finished run: the client is started again, and its line
    // says 228 because no file was replaced.
    run = runUpdaterProgram(localArguments(true), root.path);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(waitForFile(launchLog));
    EXPECT_EQ(readFile(launchLog), "228\n");
}

// Every bad package and fault leaves the installation exactly as it was.
TEST_F(UpdateRun, BadPackagesAndFaultsLeaveTheInstallationIntact) {
    // The list is rebuilt after the updater is taken out, so list and package agree with each
    // other. The only thing left to refuse is the absent program, with code 23 and not the
    // mismatch code 24.
    FileMap noUpdater = newRelease.files;
    noUpdater.erase("ZEVUpdater");
    noUpdater["ZEV_MANAGED_FILES.txt"] = managedListOf(noUpdater);
    std::vector<PackageEntry> extra = packageEntriesOf(newRelease.files);
    extra.push_back({"file", "unlisted.txt", "not in the list"});
    const auto withEntry = [this](PackageEntry entry) {
        std::vector<PackageEntry> entries = packageEntriesOf(newRelease.files);
        entries.push_back(std::move(entry));
        return entries;
    };
    // A FileMap can hold a name once only, so the second hull is added to the vector of entries,
    // which allows the same name twice.
    std::vector<PackageEntry> duplicated = packageEntriesOf(newRelease.files);
    duplicated.push_back({"file", "assets/ships/hull.png", "a second hull"});
    // The release brings 8 entries and the loop adds 2041 empty files, f0 to f2040. It stops at
    // 2049 entries, one more than the limit in the message.
    std::vector<PackageEntry> crowded = packageEntriesOf(newRelease.files);
    for (int i = 0; crowded.size() <= 2048; ++i)
        crowded.push_back({"file", "assets/many/f" + std::to_string(i), ""});

    struct Case {
        const char* name;
        std::vector<PackageEntry> entries;
        std::string form;
        int exitCode;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"dot dot entry", withEntry({"file", "../escape.txt", "x"}), "tar", 21,
         "The update archive contains an unsafe path."},
        {"absolute entry", withEntry({"file", "/tmp/halcyra-escape.txt", "x"}), "tar", 21,
         "The update archive contains an unsafe path."},
        {"work folder entry", withEntry({"file", ".zev-update/backup/x", "x"}), "zip", 21,
         "The update archive contains an unsafe path."},
        {"duplicate names", duplicated, "zip", 21,
         "The update archive contains a duplicate entry."},
        {"more than 2048 entries", crowded, "zip", 21,
         "The update archive contains more than 2048 entries."},
        {"symbolic link in a zip", withEntry({"link", "zz-link", "/etc/passwd"}), "zip", 24,
         "The update archive contains an unsupported file type."},
        {"symbolic link in a tar", withEntry({"link", "aa-link", "../.."}), "tar", 24,
         "The update archive contains an unsupported file type."},
        {"fifo", withEntry({"fifo", "pipe", ""}), "tar", 24,
         "The update archive contains an unsupported file type."},
        {"file the list does not name", extra, "zip", 24,
         "The update package and managed-file list do not match."},
        {"staged list without the updater", packageEntriesOf(noUpdater), "zip", 23,
         "Managed-file list is missing a required runtime."},
    };
    // The cases share one game folder that is never set up again, so each run also meets the work
    // folder its predecessor left, and a damaged installation would show in the case that caused
    // it.
    for (const Case& c : cases) {
        useNewPackage(c.entries, c.form);
        const ProgramRun run = runUpdaterProgram(localArguments(), root.path);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.output;
        EXPECT_EQ(run.output, c.text) << c.name;
        EXPECT_EQ(snapshot(install), expectedOldFolder()) << c.name;
    }
    // snapshot looks only inside the game folder, so places outside it are checked by name: the
    // absolute path itself, and the folder that ../escape.txt leads to from the game folder.
    EXPECT_FALSE(std::filesystem::exists("/tmp/halcyra-escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(root.path / "escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(launchLog));
}

TEST_F(UpdateRun, ManifestAndPackageChecks) {
    const std::string downloads = update::builtInDownloadsAddress();
    // Only the 64 hexadecimal digits after the 7 characters of "sha256=" are replaced; the size
    // stays right, so the run gets as far as the digest and ends with 18.
    std::string wrongDigest = manifestText(229, package, downloads);
    wrongDigest.replace(wrongDigest.find("sha256=") + 7, 64, std::string(64, '0'));
    // Made for one byte more and then given the digest of the true package, so the size is the
    // only wrong value. Code 17 and not 18 shows which check refused it.
    std::string wrongSize = manifestText(229, package + "x", downloads);
    wrongSize.replace(wrongSize.find("sha256=") + 7, 64, sha256Of(package));
    struct Case {
        const char* name;
        std::string manifest;
        int exitCode;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"digest differs", wrongDigest, 18, "The update archive failed SHA-256 verification."},
        {"one byte longer in the manifest", wrongSize, 17,
         "The update archive size does not match the release manifest."},
        {"invalid manifest", "ZEV-UPDATE/1\nrelease=x\n", 11, "Manifest release is invalid."},
        {"empty manifest file", "", 11, "An update metadata file has an invalid size."},
    };
    for (const Case& c : cases) {
        writeManifest(c.manifest);
        const ProgramRun run = runUpdaterProgram(localArguments(), root.path);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.output;
        EXPECT_EQ(run.output, c.text) << c.name;
        EXPECT_EQ(snapshot(install), expectedOldFolder()) << c.name;
    }
    // A package that is not an archive, with a manifest that vouches for it.
    writeFile(local / "package.zip", "this is not a zip archive at all");
    package = readFile(local / "package.zip");
    // useNewPackage cannot be used here, as it would build a real archive. With size and digest
    // right, the refusal has to come from the archive tool.
    writeManifest(manifestText(229, package, downloads));
    const ProgramRun run = runUpdaterProgram(localArguments(), root.path);
    EXPECT_EQ(run.exitCode, 21) << run.output;
    EXPECT_EQ(run.output, "The system archive tool rejected the update package.");
    EXPECT_EQ(snapshot(install), expectedOldFolder());
}

// Each part breaks one condition, and the parts build on one another: the game folder is not
// renewed between them, so their order matters.
TEST_F(UpdateRun, InstallationChecks) {
    ProgramRun run =
        runUpdaterProgram({"--apply", "--test-no-ui", "--install", (root.path / "nowhere").string(),
                           "--current", "228", "--manifest-file", (local / "manifest.txt").string(),
                           "--package-file", (local / "package.zip").string()},
                          root.path);
    EXPECT_EQ(run.exitCode, 10);
    EXPECT_EQ(run.output, "This is not a writable Ostravel portable installation.");

    // The work folder is a link that leads out of the installation. The updater has to stop with
    // 13 and must not follow it, or its staging and backup files would land in the other folder.
    std::filesystem::create_directories(root.path / "elsewhere");
    std::filesystem::create_directory_symlink(root.path / "elsewhere", work());
    run = runUpdaterProgram(localArguments(), root.path);
    EXPECT_EQ(run.exitCode, 13);
    EXPECT_EQ(run.output, "The updater work folder is an unsafe reparse point.");
    EXPECT_TRUE(std::filesystem::exists(root.path / "elsewhere"));
    // Removes the link and not the folder behind it. If it stayed, the next run would end with 13
    // again and never reach the managed-file list.
    std::filesystem::remove(work());

    // Spoils the list of the installed build. The text is the same as for a package whose list
    // lacks a program, but the code is 25 here and 23 there.
    writeFile(install / "ZEV_MANAGED_FILES.txt", "only/this\n");
    run = runUpdaterProgram(localArguments(), root.path);
    EXPECT_EQ(run.exitCode, 25);
    EXPECT_EQ(run.output, "Managed-file list is missing a required runtime.");
    EXPECT_EQ(readFile(install / "HalcyraArena"), oldRelease.files["HalcyraArena"]);

    // The installed list is still the spoilt one, so code 2 in place of 25 shows that the command
    // line is judged before the installation is looked at.
    run = runUpdaterProgram({"--apply", "--test-no-ui", "--install", install.string(), "--current",
                             "228", "--bogus", "x"},
                            root.path);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, "Ostravel Updater: The updater command line contains an unknown option.");

    // Without --test-no-ui the worker thread runs the update and the outcome is shown; with no
    // display to open the progress window on, it is shown on the console.
    ::setenv("SDL_VIDEODRIVER", "none-available", 1);
    // The variable set above stays set in this test process, and so for the programs it starts
    // later. The run fails for the same reason as the first one here, and has to keep its exit
    // code although no window opens.
    run = runUpdaterProgram({"--apply", "--install", (root.path / "nowhere").string(), "--current",
                             "228", "--manifest-file", (local / "manifest.txt").string(),
                             "--package-file", (local / "package.zip").string()},
                            root.path);
    EXPECT_EQ(run.exitCode, 10);
    // Searches for the passage rather than comparing the whole output, so other console lines
    // around it do not matter. Its last sentence appears because a run that fails this early has
    // changed nothing.
    EXPECT_NE(run.output.find("Update could not be completed.\nThis is not a writable Ostravel "
                              "portable installation.\nYour previous installation was left in "
                              "place or restored."),
              std::string::npos)
        << run.output;
}

TEST_F(UpdateRun, FullDiskFailsCleanly) {
    // The package cannot be copied into the work folder, wherever it lies: it is copied from its
    // own file system as from any other, and so needs room of its own.
    const MemoryFolder otherFileSystem;
    // MemoryFolder falls back to an ordinary temporary folder where /dev/shm cannot be used. The
    // test then stops here, since both rounds would otherwise cover the same file system.
    ASSERT_FALSE(onOneFileSystem(otherFileSystem.path, root.path));
    writeFile(otherFileSystem.path / "package.zip", package);
    // A file-size limit of half the package stands in for the full disk: the copy breaks off
    // midway although the source can be read whole. Both sources have to end in the same way, with
    // code 16.
    for (const std::filesystem::path& folder : {otherFileSystem.path, local}) {
        const ProgramRun run =
            runUpdaterProgram(withPackageFile(localArguments(), folder / "package.zip"), root.path,
                              package.size() / 2);
        EXPECT_EQ(run.exitCode, 16) << folder << ": " << run.output;
        EXPECT_EQ(run.output, "Unable to stage the local update package.") << folder;
        EXPECT_EQ(snapshot(install), expectedOldFolder()) << folder;
    }

    // The package fits but one of its files does not.
    FileMap big = newRelease.files;
    big["assets/huge.bin"] = std::string(400000, 'h');
    // The list is renewed so that it names huge.bin as well; the size of that file is then the
    // only thing wrong with the package.
    big["ZEV_MANAGED_FILES.txt"] = managedListOf(big);
    std::vector<PackageEntry> entries = packageEntriesOf(big);
    useNewPackage(entries);
    const ProgramRun run = runUpdaterProgram(localArguments(), root.path, 200000);
    // The limit of 200000 bytes lies above the packed size and below the 400000 bytes of huge.bin,
    // so the copy succeeds and unpacking fails. The message is that of a file which is no archive,
    // but the code there is 21.
    EXPECT_EQ(run.exitCode, 22) << run.output;
    EXPECT_EQ(run.output, "The system archive tool rejected the update package.");
    EXPECT_EQ(snapshot(install), expectedOldFolder());
}

// A local package is copied into the work folder, from its own file system as from another,
// and its digest comes from that one pass over its bytes: a package that differs from its
// manifest by one byte is refused, and the package itself is left as it was.
TEST_F(UpdateRun, LocalPackagesAreVerifiedWhereverTheyLie) {
    const MemoryFolder otherFileSystem;
    ASSERT_FALSE(onOneFileSystem(otherFileSystem.path, root.path));
    // Flips the lowest bit of the middle byte. The length stays the same, so the size check passes
    // and only the digest can tell the two apart.
    std::string changed = package;
    changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 1);
    struct Case {
        const char* name;
        std::filesystem::path folder;
        std::string bytes;
        int exitCode;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"same file system, as published", local, package, 0, ""},
        {"same file system, one byte changed", local, changed, 18,
         "The update archive failed SHA-256 verification."},
        {"other file system, as published", otherFileSystem.path, package, 0, ""},
        {"other file system, one byte changed", otherFileSystem.path, changed, 18,
         "The update archive failed SHA-256 verification."},
    };
    for (const Case& c : cases) {
        // Each case gets a folder of its own. localArguments and work() read the member install,
        // so assigning it is enough to point the run at the new folder.
        install = root.path / ("game " + std::string(c.name));
        installRelease(install, oldRelease);
        writeFile(install / "screenshots/shot.png", "the pilot's own file");
        // Uses another name than package.zip, so the package from SetUp and its manifest stay as
        // they are, and that manifest vouches for the unchanged bytes in all four cases.
        const std::filesystem::path packageFile = c.folder / "published.zip";
        writeFile(packageFile, c.bytes);
        const ProgramRun run =
            runUpdaterProgram(withPackageFile(localArguments(false), packageFile), root.path);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.output;
        EXPECT_EQ(run.output, c.text) << c.name;
        EXPECT_EQ(snapshot(install), c.exitCode == 0 ? expectedNewFolder() : expectedOldFolder())
            << c.name;
        // The source must survive success and failure alike: an updater that moved the file into
        // its work folder, or wrote to it, would fail here.
        EXPECT_EQ(readFile(packageFile), c.bytes) << c.name;
    }
}

// The archive tool reads the package three times after its check. A package file rewritten in
// place (the same file, new bytes) right after the check must not reach the installation: the
// update unpacks the bytes it hashed, wherever the package lies.
TEST_F(UpdateRun, APackageRewrittenAfterItsCheckIsNotWhatIsInstalled) {
    // Has the same release number and the same file names; only the bytes of extra.dat differ. If
    // the rewritten package were unpacked, nothing but that content would give it away.
    ReleaseFiles other =
        makeRelease(229, launchLog, {{"assets/new/extra.dat", "rewritten after the check"}});
    ASSERT_TRUE(makePackage(root.path / "other.zip", "zip", packageEntriesOf(other.files)));
    const std::string rewritten = readFile(root.path / "other.zip");
    const MemoryFolder otherFileSystem;
    for (const std::filesystem::path& folder : {local, otherFileSystem.path}) {
        installRelease(install, oldRelease);
        // installRelease writes the old files but removes nothing, so extra.dat from the first
        // round would still be there and could hide a second round that failed to install it.
        std::filesystem::remove(install / "assets/new/extra.dat");
        const std::filesystem::path packageFile = folder / "published.zip";
        writeFile(packageFile, package);
        platform::FileIdentity before;
        ASSERT_TRUE(platform::identifyFile(packageFile, before));
        UpdateEnvironment environment = productionEnvironment();
        int rewrites = 0;
        // Called between the digest check and the unpacking. The lambda holds references to
        // packageFile and rewrites, which is fine because both outlive the runUpdate call below.
        environment.packageVerified = [&] {
            writeFile(packageFile, rewritten);
            ++rewrites;
        };
        Arguments arguments = localRunArguments(false);
        arguments.packageFile = packageFile;
        std::string error;
        EXPECT_EQ(runUpdate(arguments, error, {}, environment), 0) << folder << ": " << error;
        EXPECT_EQ(rewrites, 1) << folder;
        platform::FileIdentity after;
        ASSERT_TRUE(platform::identifyFile(packageFile, after));
        // Proves that the file was rewritten and not replaced. With a new file under the old name,
        // an updater that kept the first one open would still read the old bytes, and the test
        // would show nothing.
        EXPECT_EQ(after, before) << folder;
        EXPECT_EQ(readFile(packageFile), rewritten) << folder;
        EXPECT_EQ(readFile(install / "assets/new/extra.dat"),
                  newRelease.files["assets/new/extra.dat"])
            << folder;
        EXPECT_TRUE(snapshot(install) == expectedNewFolder()) << folder;
    }
}

// Only a regular file is taken as the package, and nothing in its place can hold the run.
TEST_F(UpdateRun, ALocalPackageMustBeARegularFile) {
    // The link leads to the good package, so the refusal can only be due to the link itself and
    // not to what it points at.
    const std::filesystem::path link = local / "link.zip";
    std::filesystem::create_symlink(local / "package.zip", link);
    std::filesystem::create_directories(local / "folder.zip");
    // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here.
    // That the run returns at all is therefore part of the check.
    ASSERT_EQ(::mkfifo((local / "pipe.zip").c_str(), 0600), 0);
    for (const char* name : {"link.zip", "folder.zip", "pipe.zip", "missing.zip"}) {
        const ProgramRun run =
            runUpdaterProgram(withPackageFile(localArguments(), local / name), root.path);
        EXPECT_EQ(run.exitCode, 16) << name << ": " << run.output;
        EXPECT_EQ(run.output, "Unable to stage the local update package.") << name;
        // symlink_status does not follow links, so a link copied into the work folder would be
        // found too, even one that leads nowhere.
        EXPECT_FALSE(
            std::filesystem::exists(std::filesystem::symlink_status(work() / "package.zip")))
            << name;
        EXPECT_EQ(snapshot(install), expectedOldFolder()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(launchLog));
}

TEST_F(UpdateRun, FileThatCannotBeReplacedMidInstallRollsBack) {
    // A file of the pilot's where the release needs a folder: the install fails after the
    // backup was made.
    writeFile(install / "assets/new", "in the way");
    // Taken after the obstacle is written, so it has to come back as well. expectedOldFolder()
    // would not do here, as it does not know assets/new.
    const FileMap before = snapshot(install);
    const ProgramRun run = runUpdaterProgram(localArguments(), root.path);
    // The release needs assets/new as a folder for extra.dat, but a file has that name. By then
    // the install has begun, so the equal snapshot below shows files put back and not merely left
    // alone.
    EXPECT_EQ(run.exitCode, 27) << run.output;
    EXPECT_EQ(run.output, "Unable to prepare an updated installation folder.");
    EXPECT_EQ(snapshot(install), before);
    EXPECT_FALSE(std::filesystem::exists(launchLog));
}

TEST_F(UpdateRun, FailedRelaunchRestoresThePreviousBuild) {
    // Changes the content but no name, so the managed-file list still fits and the package
    // installs without complaint. The fault shows only when the client is started.
    newRelease.files["HalcyraArena"] = "not a program of any kind";
    useNewPackage(packageEntriesOf(newRelease.files));
    std::string error;
    std::vector<std::pair<std::string, std::uint32_t>> reports;
    const Arguments arguments = localRunArguments(true);
    RunReport report;
    const int exitCode = runUpdate(arguments, error, {}, productionEnvironment(), &report);
    EXPECT_EQ(exitCode, 28);
    // Error 8 is ENOEXEC on Linux: the file has neither a program header nor a #! line, so the
    // system cannot execute it.
    EXPECT_EQ(error, "Unable to relaunch Ostravel (error 8).");
    EXPECT_TRUE(report.previousBuildIntact);
    // The new build was already in place when the start failed, so equality means that extra.dat
    // was taken out again and old-only.dat brought back.
    EXPECT_EQ(snapshot(install), expectedOldFolder());
}

TEST_F(UpdateRun, WaitsForTheClientToEnd) {
    platform::ChildProcess client;
    int code = 0;
    // Stands in for a game that does not close: 30 seconds is far longer than the waits below. It
    // is stopped at the end of the test.
    ASSERT_TRUE(platform::startChild("/bin/sleep", {"sleep", "30"}, root.path, {}, client, code));
    Arguments arguments = localRunArguments(false);
    arguments.parentProcessId = static_cast<std::uint32_t>(client.pid);
    UpdateEnvironment environment = productionEnvironment();
    // Shortens the wait to 0.3 seconds. The message still speaks of two minutes because its
    // wording does not follow this value.
    environment.parentWaitMs = 300;
    std::string error;
    EXPECT_EQ(runUpdate(arguments, error, {}, environment), 26);
    EXPECT_EQ(error, "The game did not close within two minutes.");
    EXPECT_EQ(snapshot(install), expectedOldFolder());

    // Already current: the client is started again only once the running one has ended.
    writeManifest(manifestText(228, package, update::builtInDownloadsAddress()));
    arguments.noRelaunch = false;
    // Both runs are expected to give the same text, so the old one is cleared; otherwise it could
    // pass for the answer of the second run.
    error.clear();
    EXPECT_EQ(runUpdate(arguments, error, {}, environment), 26);
    EXPECT_EQ(error, "The game did not close within two minutes.");
    EXPECT_FALSE(std::filesystem::exists(launchLog));
    // Undoes the two changes made for the part above, so that the last run installs release 229
    // and starts no client.
    arguments.noRelaunch = true;
    writeManifest(manifestText(229, package, update::builtInDownloadsAddress()));

    // A client that has ended but not been reaped yet counts as ended.
    ::testing::internal::CaptureStderr();
    platform::ChildProcess ended;
    ASSERT_TRUE(platform::startChild("/bin/true", {"true"}, root.path, {}, ended, code));
    ::testing::internal::GetCapturedStderr();
    // Gives /bin/true time to end. Until waitChild collects it below, its process number still
    // exists, so an updater that only asked whether the number is in use would wait in vain and
    // return 26.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    arguments.parentProcessId = static_cast<std::uint32_t>(ended.pid);
    error.clear();
    EXPECT_EQ(runUpdate(arguments, error, {}, environment), 0) << error;
    EXPECT_EQ(snapshot(install), expectedNewFolder());
    platform::waitChild(ended);
    platform::stopChild(client);
}

TEST_F(UpdateRun, IncrementalFromLocalObjects) {
    writeFile(local / "inventory.txt", inventoryText(newRelease, package));
    std::size_t changed = 0;
    for (const auto& [name, data] : newRelease.files) {
        // Writes objects for changed files only. Of the eight files, engine.wav and nebula.bin are
        // equal in both releases, so changed becomes 6 and the record below has to say reused=2
        // and downloaded=6.
        if (oldRelease.files.count(name) != 0 && oldRelease.files.at(name) == data) continue;
        writeFile(local / "objects" / ("ZEV-file-" + sha256Of(data) + ".bin"), data);
        ++changed;
    }
    const ProgramRun run = runUpdaterProgram(incrementalArguments(), root.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(snapshot(install), expectedNewFolder());
    std::uint64_t bytes = 0;
    for (const auto& [name, data] : newRelease.files) {
        if (oldRelease.files.count(name) == 0 || oldRelease.files.at(name) != data)
            bytes += data.size();
    }
    // The exact record matters: a run that lacked an object could still reach the same folder
    // through the package, but it would then write mode=full.
    EXPECT_EQ(readFile(work() / "transfer.txt"),
              "mode=incremental\r\nreused=" + std::to_string(newRelease.files.size() - changed) +
                  "\r\ndownloaded=" + std::to_string(changed) +
                  "\r\nbytes=" + std::to_string(bytes) + "\r\n");
    // The inventory gives digest, size and name but no permissions, and the object is a plain data
    // file, so the updater has to set the execute bits by itself.
    EXPECT_EQ(std::filesystem::status(install / "HalcyraArena").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms(0755));
}

TEST_F(UpdateRun, IncrementalFallsBackToThePackage) {
    // The inventory is right, but each object below is stored under the digest of the true bytes
    // with other bytes inside. The updater has to notice this from the content, since the names
    // match.
    writeFile(local / "inventory.txt", inventoryText(newRelease, package));
    for (const auto& [name, data] : newRelease.files)
        writeFile(local / "objects" / ("ZEV-file-" + sha256Of(data) + ".bin"), "tampered " + data);
    ProgramRun run = runUpdaterProgram(incrementalArguments(), root.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(snapshot(install), expectedNewFolder());
    EXPECT_EQ(readFile(work() / "transfer.txt"),
              "mode=full\r\nbytes=" + std::to_string(package.size()) + "\r\n");
}

TEST_F(UpdateRun, IncrementalCopiesOnlyWhenEverythingMatches) {
    installRelease(install, newRelease);  // the files are new, the release number is not
    writeFile(local / "inventory.txt", inventoryText(newRelease, package));
    std::vector<std::pair<std::string, std::uint32_t>> reports;
    // The objects folder exists but is empty. If the run wanted even one object it would have to
    // fall back to the package, and the record would not say downloaded=0.
    Arguments arguments = localRunArguments(false);
    arguments.inventoryFile = local / "inventory.txt";
    arguments.objectDirectory = local / "objects";
    std::string error;
    ASSERT_EQ(runUpdate(
                  arguments, error,
                  [&reports](std::string text, std::uint32_t percent) {
                      reports.emplace_back(std::move(text), percent);
                  },
                  productionEnvironment()),
              0)
        << error;
    EXPECT_EQ(readFile(work() / "transfer.txt"),
              "mode=incremental\r\nreused=" + std::to_string(newRelease.files.size()) +
                  "\r\ndownloaded=0\r\nbytes=0\r\n");
    std::vector<std::uint32_t> percents;
    for (const auto& report : reports)
        percents.push_back(report.second);
    // The list has to match exactly, so no report of a package or object transfer may slip in
    // between 9 and 84 when all files come from the installation.
    EXPECT_EQ(percents, (std::vector<std::uint32_t>{5, 9, 84, 88, 94, 98, 100}));
    EXPECT_EQ(reports.back().first, "Update complete. Welcome back, pilot.");
}

// Runs against a loopback HTTPS server: the update module trusts the test's authority only.
struct HttpsUpdateRun : UpdateRun {
    TestHttpsServer server;
    UpdateEnvironment environment;
    // The order counts: the base builds the package that publish serves, and the server has to be
    // running before its options and addresses are asked for.
    void SetUp() override {
        UpdateRun::SetUp();
        ASSERT_TRUE(server.start(root.path / "https"));
        environment = productionEnvironment();
        environment.transfer = server.options();
        environment.manifestAddress = server.address("/downloads/ZEV-alpha.manifest");
        environment.parentWaitMs = 1000;
        publish("ZEV-alpha-229.zip");
    }
    // Serves the current package under the given name and a manifest that points to it. The
    // manifest keeps its own name, so each call replaces the one before.
    void publish(const std::string& name) {
        server.put("downloads/" + name, package);
        std::string manifest = manifestText(229, package, server.downloadsAddress());
        // manifestText ends the address with ZEV-alpha-229.zip, which is 17 characters long; only
        // that part is exchanged, and size and digest go on describing the package.
        manifest.replace(manifest.find("ZEV-alpha-229.zip"), 17, name);
        server.put("downloads/ZEV-alpha.manifest", manifest);
    }
    Arguments arguments() const {
        Arguments arguments = localRunArguments(false);
        // With both local files cleared, the run has to get the manifest and the package from the
        // addresses in environment.
        arguments.manifestFile.clear();
        arguments.packageFile.clear();
        return arguments;
    }
};

TEST_F(HttpsUpdateRun, DownloadsVerifiesAndInstallsTheFullPackage) {
    std::vector<std::uint32_t> percents;
    std::string error;
    ASSERT_EQ(runUpdate(
                  arguments(), error,
                  [&percents](std::string, std::uint32_t percent) { percents.push_back(percent); },
                  environment),
              0)
        << error;
    EXPECT_EQ(snapshot(install), expectedNewFolder());
    // No inventory is published, so the run fell back to the package without a word.
    EXPECT_NE(server.requestLog().find("/downloads/ZEV-alpha-229.zip.files\n"), std::string::npos);
    // Three reports at the start and seven at the end are compared as blocks below. With fewer
    // than ten the blocks would overlap or reach outside the vector, so the test has to stop here.
    ASSERT_GE(percents.size(), 10u);
    EXPECT_EQ(std::vector<std::uint32_t>(percents.begin(), percents.begin() + 3),
              (std::vector<std::uint32_t>{5, 12, 12}));
    EXPECT_EQ(std::vector<std::uint32_t>(percents.end() - 7, percents.end()),
              (std::vector<std::uint32_t>{68, 75, 81, 88, 94, 98, 100}));
    // Covers the reports between the two blocks, which belong to the download and have to stay
    // from 12 to 65. With 12 reports, for instance, these are indexes 3 and 4. Their number is
    // left open, as it depends on how the data arrives.
    for (std::size_t i = 3; i + 7 < percents.size(); ++i) {
        EXPECT_GE(percents[i], 12u);
        EXPECT_LE(percents[i], 65u);
    }
}

TEST_F(HttpsUpdateRun, IncrementalDownloadsOnlyChangedFiles) {
    // The updater asks for the inventory under the package's name with .files added, so it has to
    // be published under exactly that name.
    server.put("downloads/ZEV-alpha-229.zip.files", inventoryText(newRelease, package));
    for (const auto& [name, data] : newRelease.files)
        server.put("downloads/ZEV-file-" + sha256Of(data) + ".bin", data);
    std::string error;
    ASSERT_EQ(runUpdate(arguments(), error, {}, environment), 0) << error;
    EXPECT_EQ(snapshot(install), expectedNewFolder());
    const std::string log = server.requestLog();
    // The line break in the search text matters: without it the request for the inventory, whose
    // path begins in the same way, would count as a download of the package.
    EXPECT_EQ(log.find("/downloads/ZEV-alpha-229.zip\n"), std::string::npos) << log;
    // An object for engine.wav is on the server as well, so its absence from the log shows that
    // the updater chose not to fetch it.
    EXPECT_EQ(log.find("ZEV-file-" + sha256Of(newRelease.files["assets/audio/engine.wav"])),
              std::string::npos);
    EXPECT_NE(log.find("ZEV-file-" + sha256Of(newRelease.files["assets/new/extra.dat"])),
              std::string::npos);
}

// Among them hosts that send every part whole, but in pieces that never let the stall time-out
// end them: the manifest misses its time, the package the lowest rate.
TEST_F(HttpsUpdateRun, TransferFaults) {
    // Trickled parts take 12 s whole, the package at about 5 KB/s. Their stall time-out is
    // longer than either bound, so that only the bound under test can end them.
    UpdateEnvironment trickling = environment;
    // These bounds replace those of the test server's options. At 262144 bytes per second over 2
    // seconds, about 5 KB/s is far too slow, while pieces that keep coming do not reach the 3
    // second stall limit.
    trickling.transfer.receiveTimeoutMs = 3000;
    trickling.transfer.manifestTransferMs = 1000;
    trickling.transfer.lowestRateBytesPerSecond = 262144;
    trickling.transfer.lowestRateWindowMs = 2000;
    struct Case {
        const char* name;
        std::string package;
        std::string manifest;
        bool trickled;
        int exitCode;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"truncated download", "ZEV-alpha-229-truncated.zip", "ZEV-alpha.manifest", false, 15,
         "The HTTPS update download did not match its advertised size."},
        {"stalled download", "ZEV-alpha-229-stalled.zip", "ZEV-alpha.manifest", false, 15,
         "The HTTPS update download ended unexpectedly (error 28)"},
        {"trickled download", "ZEV-alpha-229-trickled.zip", "ZEV-alpha.manifest", true, 15,
         "The HTTPS update download was slower than 262144 bytes per second for 2 seconds."},
        {"trickled manifest", "ZEV-alpha-229.zip", "ZEV-alpha-trickled.manifest", true, 11,
         "The HTTPS update transfer took longer than 1 second."},
    };
    for (const Case& c : cases) {
        // The package bytes are the same in all cases; only the name under which they are served
        // differs, and the manifest names that one.
        publish(c.package);
        // Has to follow publish, because it copies the manifest which that call has just written.
        // An earlier copy would still name the package of the case before.
        server.put("downloads/ZEV-alpha-trickled.manifest",
                   readFile(server.root / "downloads/ZEV-alpha.manifest"));
        // A copy for each case, so the manifest address set below does not carry over to the next
        // one.
        UpdateEnvironment used = c.trickled ? trickling : environment;
        used.manifestAddress = server.address("/downloads/" + c.manifest);
        std::string error;
        EXPECT_EQ(runUpdate(arguments(), error, {}, used), c.exitCode) << c.name;
        EXPECT_EQ(error, c.text) << c.name;
        EXPECT_TRUE(snapshot(install) == expectedOldFolder()) << c.name;
    }
    std::filesystem::remove(server.root / "downloads/ZEV-alpha-229.zip");
    publish("ZEV-alpha-229.zip");
    // Leaves a manifest that names a package which is gone. The run gets past the manifest and
    // fails at the download, with code 15.
    std::filesystem::remove(server.root / "downloads/ZEV-alpha-229.zip");
    std::string error;
    EXPECT_EQ(runUpdate(arguments(), error, {}, environment), 15);
    EXPECT_EQ(error, "The update host returned HTTP 404.");

    // Now the manifest is missing too. The text is the same HTTP 404, but the code changes to 11
    // because the run fails a step earlier.
    std::filesystem::remove(server.root / "downloads/ZEV-alpha.manifest");
    error.clear();
    EXPECT_EQ(runUpdate(arguments(), error, {}, environment), 11);
    EXPECT_EQ(error, "The update host returned HTTP 404.");
    EXPECT_EQ(snapshot(install), expectedOldFolder());
}

TEST_F(UpdateRun, APackageThatUnpacksIntoGigabytesIsRefusedBeforeExtracting) {
    // A tar of a few kilobytes whose sparse entry would unpack to 3 GiB.
    std::vector<PackageEntry> entries = packageEntriesOf(newRelease.files);
    // 3221225472 bytes are 3 GiB, one more than the message allows. For a sparse entry the data
    // field holds the size in decimal and not the content.
    entries.push_back({"sparse", "assets/huge.bin", "3221225472"});
    useNewPackage(entries, "pax");
    // Makes sure that the package really is small; otherwise the test would not show that the
    // unpacked size is what counts.
    ASSERT_LT(package.size(), 100000u);
    const ProgramRun run = runUpdaterProgram(localArguments(), root.path);
    EXPECT_EQ(run.exitCode, 21) << run.output;
    EXPECT_EQ(run.output, "The update archive unpacks to more than 2 GiB.");
    // The staging folder is there but empty, so the refusal came before the first file was
    // unpacked. is_empty throws if the folder does not exist.
    EXPECT_TRUE(std::filesystem::is_empty(work() / "staging"));
    EXPECT_EQ(snapshot(install), expectedOldFolder());
}

TEST_F(UpdateRun, TheUnpackedSizeIsTheSumOfEveryEntry) {
    // Adds up file contents only, the managed-file list included. The packed size and the
    // archive's own headers play no part in this limit.
    std::uint64_t total = 0;
    for (const auto& [name, data] : newRelease.files)
        total += data.size();
    struct Case {
        const char* name;
        std::uint64_t limit;
        int exitCode;
    };
    // Every file is far below the limit; only their sum reaches it.
    const std::vector<Case> cases = {{"sum one byte above the limit", total - 1, 21},
                                     {"sum at the limit", total, 0}};
    for (const Case& c : cases) {
        // Puts release 228 back before each case. The successful case comes last, because the
        // check after the loop expects to find the new build.
        installRelease(install, oldRelease);
        UpdateEnvironment environment = productionEnvironment();
        environment.unpackedSizeLimit = c.limit;
        std::string error;
        EXPECT_EQ(runUpdate(localRunArguments(false), error, {}, environment), c.exitCode)
            << c.name << ": " << error;
    }
    EXPECT_EQ(snapshot(install), expectedNewFolder());
}

// The arguments still name the manifest and package of release 229. That the folder stays at 228
// shows that --recover only repairs and does not go on to update.
TEST_F(UpdateRun, RecoveryAloneLeavesAWholeFolderAlone) {
    std::vector<std::string> arguments = localArguments(false);
    arguments.push_back("--recover");
    const ProgramRun run = runUpdaterProgram(arguments, root.path);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(snapshot(install), expectedOldFolder());
    EXPECT_FALSE(std::filesystem::exists(work()));
}

// An update stopped dead (SIGKILL) at each file operation of its install, or at a random moment:
// every managed path holds a whole file of one build throughout, and whatever runs next brings
// the folder back to one whole build.
struct InterruptedUpdate : ::testing::Test {
    // Declared first, as local is built from it. The folder holds the games of all visits of one
    // test, each under its own name, and is removed with them at the end.
    MemoryFolder root;
    std::filesystem::path local = root.path / "local";
    ReleaseFiles oldRelease = makeSmallRelease(228, {{"old-only.dat", "dropped later"}});
    ReleaseFiles newRelease = makeSmallRelease(229, {{"assets/new/extra.dat", "added"}});

    // All visits read this one package and manifest at the same time, so a test that needs another
    // package has to publish it before it starts them.
    void SetUp() override { ASSERT_TRUE(publishLocally(local, newRelease)); }

    // A game folder of its own for each visit: the old release and a file of the pilot's.
    std::filesystem::path prepareGame(const std::string& name) const {
        // Visits run on several threads, so the name has to be unique. The extra level above game
        // matters as well: the runs write their output file and the launch log there, apart from
        // those of other visits and outside the snapshot.
        const std::filesystem::path game = root.path / name / "game";
        installRelease(game, oldRelease);
        writeFile(game / "screenshots/shot.png", "the pilot's own file");
        return game;
    }
    static FileMap withPilotFile(FileMap files) {
        files["screenshots/shot.png"] = "the pilot's own file";
        return files;
    }
    // Checks a stopped folder for whole files of the two builds, then runs the updater on it with
    // arguments; "" when that run ends well and leaves exactly the expected build.
    std::string faultsAfterStop(const std::filesystem::path& game,
                                const std::vector<std::string>& arguments,
                                const ReleaseFiles& installing,
                                const ReleaseFiles& expected) const {
        // Has to come before the next run, which repairs the folder and would wipe out the
        // evidence. installing is the release the stopped run was putting in; expected is the one
        // that must be there in the end, and the two differ when a rollback is due.
        std::string faults = wholeFileFaults(game, oldRelease, installing);
        const ProgramRun next = runUpdaterProgram(arguments, game.parent_path());
        if (next.exitCode != 0)
            faults +=
                "the next run (exit " + std::to_string(next.exitCode) + "): " + next.output + "; ";
        // Compares the folder as a whole, so a file left over from the other build counts as a
        // fault just as a missing one does.
        if (snapshot(game) != withPilotFile(expected.files))
            faults += "not release " + std::to_string(expected.release) + " whole; ";
        if (std::filesystem::exists(game / ".zev-update/install.journal"))
            faults += "the journal is left; ";
        return faults;
    }
};

TEST_F(InterruptedUpdate, AtEveryFileOperationARerunEndsInTheNewBuild) {
    const std::vector<StopPointResult> results = forEveryStopPoint([this](int n) {
        const std::filesystem::path game = prepareGame("stop-" + std::to_string(n));
        const std::vector<std::string> arguments = localUpdateArguments(game, local);
        // False for the points past the end of the install. Those visits are checked too: their
        // second run starts from a folder that already holds the new build.
        const bool stopped = runUpdaterStoppedAfter(arguments, n, game.parent_path());
        return StopPointResult{stopped, faultsAfterStop(game, arguments, newRelease, newRelease)};
    });
    // Journal, five saves, five renames with their records, commit: each was a stop point.
    ASSERT_GE(results.size(), 17u);
    // 1 journal, 5 saves, 5 renames with 5 records and 1 commit make 17 operations. The assertion
    // above also guards the access to index 16 below.
    for (std::size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i].faults, "") << "stopped after " << i + 1 << " operations";
    // Index 16 belongs to point 17, the commit. The number of results alone would not prove that
    // it was reached, since points are visited eight at a time and a stop at 16 already leads to
    // 24 results.
    EXPECT_TRUE(results[16].stopped);
}

TEST_F(InterruptedUpdate, ARecoveryThatIsStoppedTooIsTakenUpByTheNext) {
    // Stopped among the renames, so that the rollback has files to put back.
    constexpr int kInstallStop = 9;
    // Each visit has three runs: an install stopped at operation 9, a recovery stopped at
    // operation n, and a last recovery that has to finish the work.
    const std::vector<StopPointResult> results = forEveryStopPoint([this](int n) {
        const std::filesystem::path game = prepareGame("recovery-" + std::to_string(n));
        std::vector<std::string> arguments = localUpdateArguments(game, local);
        std::string faults;
        // Operation 1 is the journal and 2 to 6 are the saves, so a stop after 9 falls three steps
        // into the renames and their records. If the install ran through instead, the visit would
        // test nothing, so that is reported as a fault.
        if (!runUpdaterStoppedAfter(arguments, kInstallStop, game.parent_path()))
            faults = "the install was not stopped; ";
        // Stays in the arguments for both runs that follow. Without it the last run would install
        // release 229, as in the test above, in place of restoring 228.
        arguments.push_back("--recover");
        const bool stopped = runUpdaterStoppedAfter(arguments, n, game.parent_path());
        // Only the commit makes the new build stand, and it was never reached.
        return StopPointResult{stopped,
                               faults + faultsAfterStop(game, arguments, newRelease, oldRelease)};
    });
    ASSERT_GE(results.size(), 3u);
    for (std::size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i].faults, "") << "recovery stopped after " << i + 1 << " operations";
}

TEST_F(InterruptedUpdate, KilledAtRandomMomentsOfARealRun) {
    // A fresh seed for each test run; it is printed with a failure so that the same delays can be
    // drawn again.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // One moment from each quarter of the first 200 ms: the delays also name the trials' game
    // folders, so two trials must never draw the same one.
    std::vector<int> delaysMs;
    // Trial 0 draws from 0 to 49, trial 1 from 50 to 99, and so on up to 199. The ranges do not
    // overlap, so the folder names cannot either.
    for (int trial = 0; trial < 4; ++trial)
        delaysMs.push_back(std::uniform_int_distribution<int>(50 * trial, 50 * trial + 49)(random));
    const std::vector<StopPointResult> results = visitInParallel(delaysMs, [this](int delayMs) {
        const std::filesystem::path game = prepareGame("random-" + std::to_string(delayMs));
        const std::vector<std::string> arguments = localUpdateArguments(game, local);
        std::vector<std::string> argv = arguments;
        // startChild takes the program name as the first argument, while runUpdaterProgram adds it
        // by itself. Hence the separate argv; arguments stays without the name for the second run.
        argv.insert(argv.begin(), HALCYRA_UPDATER_PROGRAM);
        platform::ChildProcess updater;
        int code = 0;
        if (!platform::startChild(HALCYRA_UPDATER_PROGRAM, argv, game.parent_path(),
                                  game.parent_path() / "output", updater, code))
            return StopPointResult{false, "the updater did not start; "};
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        platform::stopChild(updater);
        // The kill may fall before, during or after the install. In each case the same command run
        // again has to end in release 229, so the result does not depend on the moment.
        return StopPointResult{true, faultsAfterStop(game, arguments, newRelease, newRelease)};
    });
    for (std::size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i].faults, "")
            << "killed after " << delaysMs[i] << " ms (seed " << seed << ")";
}

TEST_F(InterruptedUpdate, AFailedRelaunchRestoresThePreviousBuildEvenWhenStopped) {
    ReleaseFiles broken = newRelease;
    // Only the client's content changes, so the managed-file list still fits. The install succeeds
    // and the start of the client fails, which sets off the restore.
    broken.files["HalcyraArena"] = "not a program of any kind";
    // Takes the place of the package from SetUp. The visits below then compare the stopped folder
    // with broken and not with newRelease, whose client was never installed here.
    ASSERT_TRUE(publishLocally(local, broken));
    // The install takes 17 file operations; the restore begins with its journal, then puts the
    // files back.
    const std::vector<int> stops = {18, 21, 24};
    const std::vector<StopPointResult> results = visitInParallel(stops, [&](int n) {
        const std::filesystem::path game = prepareGame("restore-" + std::to_string(n));
        std::vector<std::string> arguments = localUpdateArguments(game, local);
        // Relies on --no-relaunch being the last argument that localUpdateArguments returns; an
        // option added after it there would be removed here instead.
        arguments.pop_back();  // with the relaunch, which fails
        const bool stopped = runUpdaterStoppedAfter(arguments, n, game.parent_path());
        arguments.push_back("--recover");
        return StopPointResult{stopped, faultsAfterStop(game, arguments, broken, oldRelease)};
    });
    for (std::size_t i = 0; i < results.size(); ++i) {
        // With 17 operations for the install, a stop at 18 is possible only once the restore has
        // begun. A run that ended earlier would therefore show up here.
        EXPECT_TRUE(results[i].stopped) << stops[i];
        EXPECT_EQ(results[i].faults, "") << "stopped after " << stops[i] << " operations";
    }
}

}  // namespace
}  // namespace halcyra::updater
