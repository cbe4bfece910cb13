/*
 * Covers the way from a package to a checked set of staged files. runArchiveTool starts the
 * archive tool as a child process, first to list the package and then to extract it, and limits
 * its output, the size of what it writes and its lifetime. checkArchiveListing judges the listed
 * names, checkUnpackedSize adds up the listed sizes, and collectStagedFiles looks at what really
 * landed on disk. Names need checking before extraction, because afterwards a bad path would
 * already have been written. The tests run real programs and read /proc.
 */
#include "updater/package_unpacking.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/archive/archive_tool.h"
#include "tests/updater/support/game_folder.h"

namespace halcyra::updater {
namespace {

using halcyra::testing::makePackage;
using halcyra::testing::PackageEntry;
using halcyra::testing::TemporaryFolder;

TEST(CheckArchiveListing, Table) {
    std::string entries2048;
    for (int i = 0; i < 2048; ++i)
        entries2048 += "f" + std::to_string(i) + "\n";
    const std::string unsafe = "The update archive contains an unsafe path.";
    const std::string tooMany = "The update archive contains more than 2048 entries.";
    const std::string duplicate = "The update archive contains a duplicate entry.";
    struct Case {
        const char* name;
        std::string listing;
        std::string error;
    };
    // Line ends may be CRLF, and blank lines do not count as entries. An entry's path is judged
    // before the count, so a bad 2049th entry is reported as unsafe and not as one too many. Names
    // are compared without their trailing slash, which makes a and a/ duplicates, and a folder
    // listed twice is refused too. A warning printed by the tool is treated like any other line
    // and fails as a path.
    const std::vector<Case> cases = {
        {"crlf with folder entries", "dir/\r\ndir/a.txt\r\nHalcyraArena\r\n", ""},
        {"2048 entries", entries2048, ""},
        {"2049 entries", entries2048 + "one-more\n", tooMany},
        {"2049th entry unsafe as well", entries2048 + "../b\n", unsafe},
        {"dot slash", "./a\n", unsafe},
        {"dot dot", "a/../../b\n", unsafe},
        {"absolute", "/etc/passwd\n", unsafe},
        {"work folder", ".zev-update/x\n", unsafe},
        {"duplicate file", "a\nb\na\n", duplicate},
        {"file and folder of one name", "a\na/\n", duplicate},
        {"duplicate folder", "d/\nd/x\nd/\n", duplicate},
        {"tool warning line", "bsdtar: Damaged archive\n", unsafe},
        {"empty", "", "The update archive is empty."},
        {"blank lines only", "\n\r\n\n", "The update archive is empty."},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(checkArchiveListing(c.listing, error), c.error.empty()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(RunArchiveTool, ListsAndExtractsAZipWithBsdtar) {
    TemporaryFolder folder;
    const auto package = folder.path / "package.zip";
    ASSERT_TRUE(makePackage(package, "zip",
                            {{"dir", "assets/", ""},
                             {"file", "assets/a b.txt", "alpha"},
                             {"file", "HalcyraArena", "client"}}));
    const auto tool = platform::archiveToolPath();
    std::string output;
    std::string error;
    // The listing must succeed and be accepted before the package is extracted, which is the order
    // that callers need too.
    ASSERT_TRUE(runArchiveTool(tool, platform::archiveListArguments(tool, package), folder.path,
                               output, error))
        << error;
    EXPECT_EQ(output, "assets/\nassets/a b.txt\nHalcyraArena\n");
    EXPECT_TRUE(checkArchiveListing(output, error));
    std::filesystem::create_directory(folder.path / "staging");
    ASSERT_TRUE(runArchiveTool(
        tool, platform::archiveExtractArguments(tool, package, folder.path / "staging"),
        folder.path, output, error))
        << error;
    std::set<std::string> files;
    ASSERT_TRUE(collectStagedFiles(folder.path / "staging", files, error)) << error;
    // Only files are collected. The folder entry assets/ is in the listing but not in this set.
    EXPECT_EQ(files, (std::set<std::string>{"HalcyraArena", "assets/a b.txt"}));
}

TEST(RunArchiveTool, Failures) {
    TemporaryFolder folder;
    halcyra::testing::writeFile(folder.path / "junk.zip", "not an archive");
    const auto tool = platform::archiveToolPath();
    std::string output;
    std::string error;
    EXPECT_FALSE(runArchiveTool(tool,
                                platform::archiveListArguments(tool, folder.path / "junk.zip"),
                                folder.path, output, error));
    EXPECT_EQ(error, "The system archive tool rejected the update package.");
    error.clear();
    EXPECT_FALSE(runArchiveTool(folder.path / "no-tool", {"no-tool"}, folder.path, output, error));
    // Error 2 is the system's code for a file that does not exist. A program that cannot be
    // started is thus told apart from one that ran and failed.
    EXPECT_EQ(error, "Unable to start the system archive tool (error 2).");
}

// Whether the process lives on (a zombie or a vanished entry counts as ended).
bool processRunning(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // The program name stands in parentheses and may itself contain spaces or parentheses, so the
    // search runs from the end. In "123 (sleep) S 1" the last parenthesis is at index 10 and the
    // state letter at 12.
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// An updater killed outright in the middle of unpacking must not leave the tool writing into the
// staging folder, where the next run is about to unpack the same package.
TEST(RunArchiveTool, TheToolEndsWithTheUpdaterThatStartedIt) {
    TemporaryFolder folder;
    const auto pidFile = folder.path / "tool.pid";
    const pid_t updater = ::fork();
    ASSERT_GE(updater, 0);
    // The child plays the updater. It leaves through _exit so that it does not run the destructor
    // of the temporary folder, which the parent still uses.
    if (updater == 0) {
        std::string output;
        std::string error;
        // The shell writes its process id under a temporary name and then renames the file, so the
        // parent never reads half a number. exec keeps the same id for sleep, which makes the
        // number that of the running tool.
        runArchiveTool(
            "/bin/sh",
            {"sh", "-c", "echo $$ > tool.pid.part && mv tool.pid.part tool.pid && exec sleep 30"},
            folder.path, output, error);
        ::_exit(0);
    }
    pid_t tool = 0;
    // Waits up to 500 times 10 ms, about 5 seconds, for the id to appear. SIGKILL then gives the
    // updater no chance to clean up, so the tool's end must not depend on code that the updater
    // still runs.
    for (int i = 0; i < 500 && tool == 0; ++i) {
        std::ifstream in(pidFile);
        if (!(in >> tool)) {
            tool = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ::kill(updater, SIGKILL);
    int status = 0;
    ::waitpid(updater, &status, 0);
    ASSERT_GT(tool, 0) << "the tool never started";
    bool running = true;
    // The tool is a grandchild and cannot be waited for here, so its state is polled. The two
    // waits together last about 10 seconds, well below the 30 of sleep, so a tool that merely
    // finished cannot pass for one that was ended.
    for (int i = 0; i < 500 && running; ++i) {
        running = processRunning(tool);
        if (running) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A survivor is removed before the test fails, so that it does not linger after the run.
    if (running) ::kill(tool, SIGKILL);
    EXPECT_FALSE(running) << "the tool outlived the updater";
}

TEST(RunArchiveTool, OutputIsCappedAt262144Bytes) {
    TemporaryFolder folder;
    std::string output;
    std::string error;
    // Exactly 262144 bytes are still accepted, one more is not. The output consists of zero bytes,
    // so it must be kept by length and not as a C string.
    EXPECT_TRUE(runArchiveTool("/usr/bin/head", {"head", "-c", "262144", "/dev/zero"}, folder.path,
                               output, error))
        << error;
    EXPECT_EQ(output.size(), 262144u);
    EXPECT_FALSE(runArchiveTool("/usr/bin/head", {"head", "-c", "262145", "/dev/zero"}, folder.path,
                                output, error));
    EXPECT_EQ(error, "The archive tool returned excessive output.");
}

TEST(CheckUnpackedSize, Table) {
    const std::string tooLarge = "The update archive unpacks to more than 1 MiB.";
    const std::string unreadable = "The update archive listing could not be read.";
    struct Case {
        const char* name;
        std::string listing;
        std::string error;
    };
    // 524288 + 524288 is exactly the limit of 1048576 and passes, one byte more fails. The device
    // line has a pair of numbers in place of a size and adds nothing. 18446744073709551615 + 2
    // would wrap around to 1 in 64 bits and must be refused all the same. The size is taken from
    // its own column, so the 2000000 within a file name is not counted. An empty listing passes
    // here, unlike in checkArchiveListing.
    const std::vector<Case> cases = {
        {"folders, files and a device",
         "drwxr-xr-x  0 0      0           0 Jan  1  2024 assets/\n"
         "-rw-r--r--  0 1000   1000   524288 Jan  1  2024 assets/a b.bin\n"
         "crw-r--r--  0 0      0        4,64 Jan  1  2024 tty\n"
         "-rw-r--r--+ 0 0      0      524288 Jan  1 12:00 HalcyraArena\n",
         ""},
        {"one byte above",
         "-rw-r--r--  0 0 0 524288 Jan  1  2024 a\n-rw-r--r--  0 0 0 524289 Jan  1  2024 b\n",
         tooLarge},
        {"the largest size there is",
         "-rw-r--r--  0 0 0 18446744073709551615 Jan  1  2024 a\n"
         "-rw-r--r--  0 0 0 2 Jan  1  2024 b\n",
         tooLarge},
        {"a name that looks like sizes counts once",
         "-rw-r--r--  0 0 0 10 Jan  1  2024 0 0 0 2000000 x\n", ""},
        {"a warning of the tool", "bsdtar: Damaged archive\n", unreadable},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(checkUnpackedSize(c.listing, 1048576, error), c.error.empty()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// The listing cannot be trusted alone: the extracting tool itself may write no more.
TEST(RunArchiveTool, ExtractionStopsAtTheFileSizeLimit) {
    TemporaryFolder folder;
    const auto package = folder.path / "package.zip";
    ASSERT_TRUE(makePackage(package, "zip", {{"file", "big.bin", std::string(2 << 20, 'b')}}));
    const auto tool = platform::archiveToolPath();
    std::filesystem::create_directory(folder.path / "staging");
    const auto extract = platform::archiveExtractArguments(tool, package, folder.path / "staging");
    std::string output;
    std::string error;
    // The last argument limits what the tool may write: 1 << 20 is 1 MiB, half of what big.bin
    // needs.
    EXPECT_FALSE(runArchiveTool(tool, extract, folder.path, output, error, 1 << 20));
    EXPECT_EQ(error, "The update archive unpacks to more than 1 MiB.");
    // The part written before the stop stays in the staging folder, so a failed extraction does
    // not leave it empty.
    EXPECT_LE(std::filesystem::file_size(folder.path / "staging/big.bin"), 1u << 20);
    error.clear();
    // A file exactly as large as the limit is extracted whole, over the partial one from before.
    EXPECT_TRUE(runArchiveTool(tool, extract, folder.path, output, error, 2 << 20)) << error;
    EXPECT_EQ(std::filesystem::file_size(folder.path / "staging/big.bin"), 2u << 20);
}

TEST(CollectStagedFiles, RefusesWhatIsNotAPlainFileOrFolder) {
    TemporaryFolder folder;
    const auto staging = folder.path / "staging";
    halcyra::testing::writeFile(staging / "a.txt", "a");
    halcyra::testing::writeFile(staging / "sub/b.txt", "b");
    std::set<std::string> files;
    std::string error;
    ASSERT_TRUE(collectStagedFiles(staging, files, error));
    EXPECT_EQ(files, (std::set<std::string>{"a.txt", "sub/b.txt"}));

    // The link would lead out of the staging folder, so it is refused for what it is, wherever it
    // points.
    std::filesystem::create_symlink("/etc/passwd", staging / "zz-link");
    EXPECT_FALSE(collectStagedFiles(staging, files, error));
    EXPECT_EQ(error, "The update archive contains an unsupported file type.");
    std::filesystem::remove(staging / "zz-link");

    // Two names for one file would let a change to either alter both, so a file with a second link
    // is refused although it is a regular one.
    std::filesystem::create_hard_link(staging / "a.txt", staging / "hard.txt");
    // The message expected next is the same as the previous one, so a leftover would hide a
    // missing error.
    error.clear();
    EXPECT_FALSE(collectStagedFiles(staging, files, error));
    EXPECT_EQ(error, "The update archive contains an unsupported file type.");
    std::filesystem::remove(staging / "hard.txt");

    // A blank is allowed in a name, as assets/a b.txt shows above; the colon is what makes this
    // one unsafe. Names on disk are thus checked again after extraction, independently of the
    // listing.
    halcyra::testing::writeFile(staging / "bad name:x", "c");
    error.clear();
    EXPECT_FALSE(collectStagedFiles(staging, files, error));
    EXPECT_EQ(error, "The extracted update contains an unsafe path.");
}

}  // namespace
}  // namespace halcyra::updater
