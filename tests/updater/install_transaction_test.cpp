#include "updater/install_transaction.h"

#include <gtest/gtest.h>

#include "tests/updater/support/game_folder.h"

namespace halcyra::updater {
namespace {

using halcyra::testing::FileMap;
using halcyra::testing::readFile;
using halcyra::testing::snapshot;
using halcyra::testing::TemporaryFolder;
using halcyra::testing::writeFile;

update::ManagedFileList listOf(std::vector<std::string> paths) {
    return {std::move(paths)};
}

struct Transaction : ::testing::Test {
    TemporaryFolder folder;
    std::filesystem::path install = folder.path / "game";
    std::filesystem::path source = folder.path / "staging";
    std::filesystem::path backup = folder.path / "backup";
    void SetUp() override {
        writeFile(install / "keep.txt", "old keep");
        writeFile(install / "dropped.txt", "old dropped");
        writeFile(install / "user-notes.txt", "mine");
        writeFile(source / "keep.txt", "new keep");
        writeFile(source / "added/deep/new.txt", "new file");
        writeFile(source / "third.txt", "new third");
        std::filesystem::create_directories(backup);
    }
    update::ManagedFileList oldList = listOf({"keep.txt", "dropped.txt", "missing.txt"});
    update::ManagedFileList newList = listOf({"keep.txt", "added/deep/new.txt", "third.txt"});
};

TEST_F(Transaction, InstallsBacksUpAndLeavesUnmanagedFilesAlone) {
    std::string error;
    InstallRecord record;
    ASSERT_TRUE(installFiles(install, source, backup, oldList, newList, error, record)) << error;
    EXPECT_EQ(snapshot(install), (FileMap{{"added/deep/new.txt", "new file"},
                                          {"keep.txt", "new keep"},
                                          {"third.txt", "new third"},
                                          {"user-notes.txt", "mine"}}));
    EXPECT_EQ(snapshot(backup),
              (FileMap{{"dropped.txt", "old dropped"}, {"keep.txt", "old keep"}}));
    EXPECT_EQ(record.backedUp, (std::vector<std::string>{"dropped.txt", "keep.txt"}));

    // The same transaction with the roles swapped puts the previous build back.
    InstallRecord reverse;
    ASSERT_TRUE(
        installFiles(install, backup, source, newList, listOf(record.backedUp), error, reverse))
        << error;
    EXPECT_EQ(snapshot(install), (FileMap{{"dropped.txt", "old dropped"},
                                          {"keep.txt", "old keep"},
                                          {"user-notes.txt", "mine"}}));
    EXPECT_TRUE(std::filesystem::is_directory(install / "added/deep"));
}

TEST_F(Transaction, FailedMoveInTakesEveryMoveBack) {
    const FileMap before = snapshot(install);
    std::filesystem::remove(source / "third.txt");  // the third file cannot be moved in
    std::string error;
    InstallRecord record;
    EXPECT_FALSE(installFiles(install, source, backup, oldList, newList, error, record));
    EXPECT_EQ(error, "Unable to install an updated game file.");
    EXPECT_TRUE(record.undoComplete);
    EXPECT_EQ(snapshot(install), before);
    // Installed files went back where they came from: nothing was deleted.
    EXPECT_EQ(readFile(source / "keep.txt"), "new keep");
    EXPECT_EQ(readFile(source / "added/deep/new.txt"), "new file");
    EXPECT_TRUE(snapshot(backup).empty());
}

TEST_F(Transaction, RefusesLinksAndFoldersBeforeMovingAnything) {
    const FileMap before = snapshot(install);
    std::filesystem::create_directories(folder.path / "elsewhere");
    std::filesystem::create_directory_symlink(folder.path / "elsewhere", install / "added");
    std::string error;
    InstallRecord record;
    EXPECT_FALSE(installFiles(install, source, backup, oldList, newList, error, record));
    EXPECT_EQ(error, "The installation contains a reparse point in a managed path.");
    EXPECT_EQ(snapshot(install), before);
    EXPECT_FALSE(refuseReparsePoints(install, "added/deep/new.txt"));
    EXPECT_TRUE(refuseReparsePoints(install, "keep.txt"));
    EXPECT_TRUE(refuseReparsePoints(install, ""));
    std::filesystem::remove(install / "added");

    std::filesystem::create_directories(install / "third.txt");
    error.clear();
    EXPECT_FALSE(installFiles(install, source, backup, oldList, newList, error, record));
    EXPECT_EQ(error, "A managed installation path is not a regular file.");
    EXPECT_EQ(snapshot(install), before);
}

TEST_F(Transaction, FolderThatCannotBeMadeUndoesTheBackup) {
    writeFile(install / "added", "a user file where the new folder goes");
    const FileMap before = snapshot(install);
    std::string error;
    InstallRecord record;
    EXPECT_FALSE(installFiles(install, source, backup, oldList, newList, error, record));
    EXPECT_EQ(error, "Unable to prepare an updated installation folder.");
    EXPECT_EQ(snapshot(install), before);
}

}  // namespace
}  // namespace halcyra::updater
