// The flushes before an install run together on several threads; what one of them finds must
// still decide the install's course as a flush in turn would.

#include "updater/parallel_sync.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/updater/support/game_folder.h"

namespace halcyra::updater {
namespace {

using namespace halcyra::testing;

TEST(ParallelSync, AFileThatCannotBeFlushedFailsTheWholeSetAndAMissingOneIsLeftToItsMove) {
    const TemporaryFolder root;
    std::vector<std::string> release;
    for (int i = 0; i < 40; ++i) {
        release.push_back("assets/folder" + std::to_string(i % 5) + "/file" + std::to_string(i));
        writeFile(root.path / release.back(), "bytes " + std::to_string(i));
    }
    writeFile(root.path / "plain.txt", "a file where a folder is expected");

    struct Case {
        const char* name;
        std::vector<std::string> extra;
        bool flushed;
    };
    const std::vector<Case> cases = {
        {"every file there", {}, true},
        {"one file missing", {"assets/folder2/gone"}, true},
        {"a path through a file", {"plain.txt/inner"}, false},
        {"a path through a file among missing ones", {"gone1", "plain.txt/inner", "gone2"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> paths = release;
        paths.insert(paths.begin() + 17, c.extra.begin(), c.extra.end());
        EXPECT_EQ(syncFilesAndFolders(root.path, paths), c.flushed) << c.name;
    }
}

}  // namespace
}  // namespace halcyra::updater
