/*
 * Exercises the replacement of a game folder's managed files as one transaction, with real files
 * in a temporary folder. installFiles puts old files into a backup and moves new ones in from
 * staging, while a journal on disk holds the plan and a record for each installed file. When a
 * step fails, it undoes its own moves. When the run dies, recoverInterruptedInstall reads the
 * journal and either keeps the completed install or rolls it back. The Transaction fixture builds
 * the folders, and Recovery adds handwritten journals to them.
 */
#include "updater/install_transaction.h"

#include <gtest/gtest.h>

#include "platform/files/files.h"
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

// The temporary folder has to stay the first member: the paths below are derived from it, and
// members are initialised in the order of their declaration.
struct Transaction : ::testing::Test {
    TemporaryFolder folder;
    std::filesystem::path install = folder.path / "game";
    std::filesystem::path source = folder.path / "staging";
    std::filesystem::path backup = folder.path / "backup";
    TransactionJournal journal;
    // The game folder gets a file that the update replaces, one that it drops and one that neither
    // list mentions. The backup folder has to exist before Recovery links and moves files into it.
    void SetUp() override {
        journal.file = folder.path / "install.journal";
        writeFile(install / "keep.txt", "old keep");
        writeFile(install / "dropped.txt", "old dropped");
        writeFile(install / "user-notes.txt", "mine");
        writeFile(source / "keep.txt", "new keep");
        writeFile(source / "added/deep/new.txt", "new file");
        writeFile(source / "third.txt", "new third");
        std::filesystem::create_directories(backup);
    }
    // missing.txt is listed but not on disk. An install passes over it instead of failing, so it
    // turns up neither in the backup nor in record.backedUp.
    update::ManagedFileList oldList = listOf({"keep.txt", "dropped.txt", "missing.txt"});
    update::ManagedFileList newList = listOf({"keep.txt", "added/deep/new.txt", "third.txt"});
};

TEST_F(Transaction, InstallsBacksUpAndLeavesUnmanagedFilesAlone) {
    std::string error;
    InstallRecord record;
    ASSERT_TRUE(installFiles(install, source, backup, oldList, newList, error, record, journal))
        << error;
    EXPECT_EQ(snapshot(install), (FileMap{{"added/deep/new.txt", "new file"},
                                          {"keep.txt", "new keep"},
                                          {"third.txt", "new third"},
                                          {"user-notes.txt", "mine"}}));
    EXPECT_EQ(snapshot(backup),
              (FileMap{{"dropped.txt", "old dropped"}, {"keep.txt", "old keep"}}));
    EXPECT_EQ(record.backedUp, (std::vector<std::string>{"dropped.txt", "keep.txt"}));
    EXPECT_FALSE(std::filesystem::exists(journal.file));

    // The same transaction with the roles swapped puts the previous build back.
    InstallRecord reverse;
    // The backup now acts as the source, and the staging folder, emptied by the first install,
    // takes the new files. With newList as the old side, third.txt and added/deep/new.txt are
    // moved out for good, because record.backedUp does not name them.
    ASSERT_TRUE(installFiles(install, backup, source, newList, listOf(record.backedUp), error,
                             reverse, journal))
        << error;
    EXPECT_EQ(snapshot(install), (FileMap{{"dropped.txt", "old dropped"},
                                          {"keep.txt", "old keep"},
                                          {"user-notes.txt", "mine"}}));
    // Reversing an install takes files away but leaves the folders that were made for them.
    EXPECT_TRUE(std::filesystem::is_directory(install / "added/deep"));
}

TEST_F(Transaction, FailedMoveInTakesEveryMoveBack) {
    const FileMap before = snapshot(install);
    std::filesystem::remove(source / "third.txt");  // the third file cannot be moved in
    std::string error;
    InstallRecord record;
    EXPECT_FALSE(installFiles(install, source, backup, oldList, newList, error, record, journal));
    EXPECT_EQ(error, "Unable to install an updated game file.");
    // undoComplete goes together with an unchanged game folder, and so no journal may remain
    // either: a later recovery would have nothing to do.
    EXPECT_TRUE(record.undoComplete);
    EXPECT_EQ(snapshot(install), before);
    // Installed files went back where they came from: nothing was deleted.
    EXPECT_EQ(readFile(source / "keep.txt"), "new keep");
    EXPECT_EQ(readFile(source / "added/deep/new.txt"), "new file");
    EXPECT_TRUE(snapshot(backup).empty());
    EXPECT_FALSE(std::filesystem::exists(journal.file));
}

TEST_F(Transaction, RefusesLinksAndFoldersBeforeMovingAnything) {
    const FileMap before = snapshot(install);
    std::filesystem::create_directories(folder.path / "elsewhere");
    // The managed path added/deep/new.txt would lead through this link, and following it would
    // write into a folder outside the installation.
    std::filesystem::create_directory_symlink(folder.path / "elsewhere", install / "added");
    std::string error;
    InstallRecord record;
    EXPECT_FALSE(installFiles(install, source, backup, oldList, newList, error, record, journal));
    EXPECT_EQ(error, "The installation contains a reparse point in a managed path.");
    EXPECT_EQ(snapshot(install), before);
    // Despite the name, true means that the path is acceptable. The folders on the way count as
    // much as the file: here added alone makes the path fail. An empty path has nothing to object
    // to and passes.
    EXPECT_FALSE(refuseReparsePoints(install, "added/deep/new.txt"));
    EXPECT_TRUE(refuseReparsePoints(install, "keep.txt"));
    EXPECT_TRUE(refuseReparsePoints(install, ""));
    std::filesystem::remove(install / "added");

    // A folder now stands where a new file has to go. A file cannot be renamed over a folder, so
    // this must be found before the first move.
    std::filesystem::create_directories(install / "third.txt");
    error.clear();
    EXPECT_FALSE(installFiles(install, source, backup, oldList, newList, error, record, journal));
    EXPECT_EQ(error, "A managed installation path is not a regular file.");
    EXPECT_EQ(snapshot(install), before);
}

TEST_F(Transaction, FolderThatCannotBeMadeUndoesTheBackup) {
    // Neither list names this file, and the checks for links and file types let it through. The
    // install fails only when it tries to make the folder, at which point old files may already be
    // in the backup and have to come back.
    writeFile(install / "added", "a user file where the new folder goes");
    const FileMap before = snapshot(install);
    std::string error;
    InstallRecord record;
    EXPECT_FALSE(installFiles(install, source, backup, oldList, newList, error, record, journal));
    EXPECT_EQ(error, "Unable to prepare an updated installation folder.");
    EXPECT_EQ(snapshot(install), before);
}

TEST_F(Transaction, AKeptFileIsLinkedIntoTheBackupAndNeverLeavesItsPlace) {
    const std::filesystem::path kept = install / "keep.txt";
    platform::FileIdentity old;
    ASSERT_TRUE(platform::identifyFile(kept, old));
    std::string error;
    InstallRecord record;
    ASSERT_TRUE(installFiles(install, source, backup, oldList, newList, error, record, journal))
        << error;
    // The backup holds the very file that stood there; the new one was renamed over it.
    platform::FileIdentity saved;
    ASSERT_TRUE(platform::identifyFile(backup / "keep.txt", saved));
    // An equal identity rules out a copy. Because the old file is linked into the backup and then
    // replaced by a rename, the name keep.txt exists at every moment, with either the old or the
    // new content.
    EXPECT_EQ(saved, old);
    // The rename took the game folder's name away from the old file, so the backup's name is its
    // only link. The new file was moved and not linked, so it has one link as well.
    EXPECT_EQ(std::filesystem::hard_link_count(backup / "keep.txt"), 1u);
    EXPECT_EQ(std::filesystem::hard_link_count(kept), 1u);
}

// A journal as an interrupted install leaves it, for the recovery to find.
struct Recovery : Transaction {
    std::filesystem::path work = folder.path;
    // Plan lines are sorted by path and say what happens to it: add has no old file, drop has no
    // new one, and replace has both. missing.txt does not appear, since there is nothing to move.
    // source and backup are bare names of folders next to the journal.
    const std::string plan =
        "ZEV-INSTALL/1\nsource=staging\nbackup=backup\nadd\tadded/deep/new.txt\n"
        "drop\tdropped.txt\nreplace\tkeep.txt\nadd\tthird.txt\n";
    // The install stopped after keep.txt was replaced and recorded.
    void interruptAfterKeep() {
        // The link must come before the rename onto keep.txt below, which would otherwise destroy
        // the only copy of the old content.
        std::filesystem::create_hard_link(install / "keep.txt", backup / "keep.txt");
        std::filesystem::rename(install / "dropped.txt", backup / "dropped.txt");
        std::filesystem::rename(source / "keep.txt", install / "keep.txt");
        // The two added files are planned but neither moved nor recorded, which makes this install
        // unfinished.
        writeFile(journal.file, plan + "installed\tkeep.txt\n");
    }
    FileMap oldBuild() const {
        return {
            {"dropped.txt", "old dropped"}, {"keep.txt", "old keep"}, {"user-notes.txt", "mine"}};
    }
};

TEST_F(Recovery, WithoutAJournalNothingHappens) {
    const FileMap before = snapshot(install);
    std::string error;
    // A missing journal is a success, so a caller can run the recovery without looking for one
    // first.
    EXPECT_TRUE(recoverInterruptedInstall(install, journal, error));
    EXPECT_EQ(snapshot(install), before);
    EXPECT_EQ(journal.operations, 0u);
}

TEST_F(Recovery, RollsBackAndPutsTheNewFilesWhereTheyCameFrom) {
    interruptAfterKeep();
    std::string error;
    ASSERT_TRUE(recoverInterruptedInstall(install, journal, error)) << error;
    EXPECT_EQ(snapshot(install), oldBuild());
    EXPECT_EQ(readFile(source / "keep.txt"), "new keep");
    EXPECT_TRUE(snapshot(backup).empty());
    EXPECT_FALSE(std::filesystem::exists(journal.file));
}

TEST_F(Recovery, AJournalCutShortByAPowerCutStillRollsBack) {
    interruptAfterKeep();
    // The last line breaks off inside added/deep/new.txt and has no newline, as after a torn
    // write, and is passed over. A complete line with an unplanned path counts as damage instead,
    // as the table of damaged journals shows.
    writeFile(journal.file, plan + "installed\tkeep.txt\ninstalled\tadd");
    std::string error;
    ASSERT_TRUE(recoverInterruptedInstall(install, journal, error)) << error;
    EXPECT_EQ(snapshot(install), oldBuild());
}

TEST_F(Recovery, FinishesWhenOnlyTheCommitWasMissing) {
    std::string error;
    InstallRecord record;
    ASSERT_TRUE(installFiles(install, source, backup, oldList, newList, error, record, journal));
    const FileMap newBuild = snapshot(install);
    // Writing the journal again imitates a run that died just before removing it. All three files
    // to be installed have their record, and dropped.txt needs none because nothing takes its
    // place. So the new build is complete, and only the journal has to go.
    writeFile(journal.file, plan +
                                "installed\tkeep.txt\ninstalled\tadded/deep/new.txt\n"
                                "installed\tthird.txt\n");
    ASSERT_TRUE(recoverInterruptedInstall(install, journal, error)) << error;
    EXPECT_EQ(snapshot(install), newBuild);
    EXPECT_FALSE(std::filesystem::exists(journal.file));

    // The same folder with the undo begun: it is taken back, whatever the records say.
    writeFile(journal.file, plan +
                                "installed\tkeep.txt\ninstalled\tadded/deep/new.txt\n"
                                "installed\tthird.txt\nundo\n");
    // Some files may already have been moved back once an undo has begun, so its line outweighs
    // the three records. The old files come from the backup, which means that the recovery above
    // must have left it untouched.
    ASSERT_TRUE(recoverInterruptedInstall(install, journal, error)) << error;
    EXPECT_EQ(snapshot(install), oldBuild());
}

// The records of an install reach the disk together after its last move, so a power cut just
// before may leave every file moved and none or only some of them recorded: the next run takes
// such an install back whole, and it can run again.
TEST_F(Recovery, RecordsLostToAPowerCutAfterTheMovesTakeTheInstallBack) {
    // None, one or two of the three records are present, so in each round the install counts as
    // unfinished.
    for (const std::string records :
         {"", "installed\tkeep.txt\n", "installed\tkeep.txt\ninstalled\tadded/deep/new.txt\n"}) {
        std::string error;
        InstallRecord record;
        ASSERT_TRUE(installFiles(install, source, backup, oldList, newList, error, record, journal))
            << error;
        writeFile(journal.file, plan + records);
        // The recovery cannot go by the records alone. In the first round all three new files are
        // in place without one, and it has to find them on disk.
        ASSERT_TRUE(recoverInterruptedInstall(install, journal, error)) << records << error;
        EXPECT_EQ(snapshot(install), oldBuild()) << records;
        // third.txt has no record in any round, so its return shows that unrecorded moves are
        // undone too. The next round also needs it in staging, or its install would fail.
        EXPECT_EQ(readFile(source / "third.txt"), "new third") << records;
        EXPECT_FALSE(std::filesystem::exists(journal.file)) << records;
    }
}

TEST_F(Recovery, ADamagedJournalOrAMissingBackupLeavesEverythingAsItIs) {
    interruptAfterKeep();
    const std::string damaged =
        "The record of an interrupted update is damaged, so the game folder was left as it is. "
        "The files the update replaced are kept in .zev-update.";
    struct Case {
        const char* name;
        std::string journal;
        std::string error;
    };
    // The folder names may not lead elsewhere or be equal, the plan may not be empty, and a record
    // may name only a file that the plan installs. dropped.txt is planned, but as a drop, so an
    // installed record for it is refused. The order counts as well: first the plan, then the
    // records, then the undo.
    const std::vector<Case> cases = {
        {"empty", "", damaged},
        {"another format", "ZEV-INSTALL/2\nsource=staging\nbackup=backup\nadd\tx\n", damaged},
        {"folder outside the work folder",
         "ZEV-INSTALL/1\nsource=../staging\nbackup=backup\nadd\tx\n", damaged},
        {"one folder for both", "ZEV-INSTALL/1\nsource=backup\nbackup=backup\nadd\tx\n", damaged},
        {"no plan", "ZEV-INSTALL/1\nsource=staging\nbackup=backup\n", damaged},
        {"unsafe path", plan + "replace\t../escape\n", damaged},
        {"record of a path it did not plan", plan + "installed\tuser-notes.txt\n", damaged},
        {"record of a dropped file", plan + "installed\tdropped.txt\n", damaged},
        {"a line after the undo", plan + "undo\ninstalled\tkeep.txt\n", damaged},
        {"plan after a record", plan + "installed\tkeep.txt\nadd\tmore.txt\n", damaged},
        {"a stray byte", plan + "installed\tkeep.txt\n\x01\n", damaged},
    };
    // One interrupted install serves all the cases, which works only because a refusal moves
    // nothing.
    const FileMap install0 = snapshot(install);
    const FileMap backup0 = snapshot(backup);
    for (const Case& c : cases) {
        writeFile(journal.file, c.journal);
        std::string error;
        EXPECT_FALSE(recoverInterruptedInstall(install, journal, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(snapshot(install), install0) << c.name;
        EXPECT_EQ(snapshot(backup), backup0) << c.name;
        // The journal has to survive unchanged, since it is the account of which files were moved.
        EXPECT_EQ(readFile(journal.file), c.journal) << c.name;
    }

    // Without the old keep.txt in the backup the rollback would leave a mixed folder.
    writeFile(journal.file, plan + "installed\tkeep.txt\n");
    std::filesystem::remove(backup / "keep.txt");
    std::string error;
    EXPECT_FALSE(recoverInterruptedInstall(install, journal, error));
    EXPECT_EQ(error,
              "An interrupted update cannot be undone because a file it replaced is missing. The "
              "game folder was left as it is.");
    EXPECT_EQ(readFile(install / "keep.txt"), "new keep");
    // The old dropped.txt is still in the backup and could be put back, yet it stays there: the
    // backup must be found complete before the first file moves.
    EXPECT_FALSE(std::filesystem::exists(install / "dropped.txt"));
    EXPECT_TRUE(std::filesystem::exists(journal.file));
}

}  // namespace
}  // namespace halcyra::updater
