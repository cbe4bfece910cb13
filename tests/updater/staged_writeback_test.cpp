// The writeback head start walks the staging folder while a package is unpacked into it, before
// anything has checked what the package put there.

#include "updater/staged_writeback.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/files.h"
#include "tests/updater/support/game_folder.h"

namespace halcyra::updater {
namespace {

using namespace halcyra::testing;

// A FIFO, a link out of the folder or a folder must neither hold the walk nor be written through;
// a regular file, whole or growing, is set writing and keeps its bytes.
TEST(StagedWriteback, SetsOnlyRegularFilesWritingAndIsHeldByNothing) {
    const TemporaryFolder root;
    const std::filesystem::path staging = root.path / "staging";
    const std::string outside(3 << 20, 'o');
    writeFile(root.path / "outside.bin", outside);
    writeFile(staging / "assets/pack.bin", std::string(3 << 20, 'p'));
    ASSERT_EQ(::mkfifo((staging / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(root.path / "outside.bin", staging / "link.bin");
    std::filesystem::create_directory_symlink(root.path, staging / "up");

    {
        const StagedWriteback writeback(staging);
        // A file that grows while the walk goes on, as the archive tool writes it.
        platform::OutputFile growing;
        int code = 0;
        ASSERT_TRUE(platform::openOutputFile(growing, staging / "growing.bin", code));
        const std::string piece(1 << 20, 'g');
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(platform::writeOutputFile(growing, piece.data(), piece.size(), code));
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        ASSERT_TRUE(platform::closeOutputFileUnsynced(growing, code));
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }

    struct Case {
        const char* name;
        std::filesystem::path path;
        bool started;
    };
    const std::vector<Case> cases = {
        {"regular file", staging / "assets/pack.bin", true},
        {"FIFO", staging / "pipe", false},
        {"link to a file", staging / "link.bin", false},
        {"link to a folder", staging / "up", false},
        {"folder", staging / "assets", false},
        {"missing", staging / "none.bin", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::startWriteback(c.path), c.started) << c.name;
    EXPECT_EQ(readFile(staging / "growing.bin"), std::string(5 << 20, 'g'));
    EXPECT_EQ(readFile(root.path / "outside.bin"), outside);
}

}  // namespace
}  // namespace halcyra::updater
