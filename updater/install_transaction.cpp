#include "updater/install_transaction.h"

#include <set>

#include "platform/files/files.h"
#include "update/manifest.h"
#include "update/update_constants.h"
#include "updater/parallel_sync.h"

namespace halcyra::updater {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kJournalDamaged =
    "The record of an interrupted update is damaged, so the game folder was left as it is. The "
    "files the update replaced are kept in .zev-update.";
constexpr std::string_view kCannotRollBack =
    "An interrupted update cannot be undone because a file it replaced is missing. The game "
    "folder was left as it is.";
constexpr std::string_view kRollBackIncomplete =
    "An interrupted update could not be undone completely. The files it replaced are kept in "
    ".zev-update, and the next start tries again.";

// The name itself is there (lstat), whatever it names.
bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool makeParentFolders(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    return !ec;
}

std::vector<std::string> pathsOf(const std::vector<PlannedPath>& plan) {
    std::vector<std::string> paths;
    for (const PlannedPath& planned : plan)
        paths.push_back(planned.path);
    return paths;
}

bool planChanges(const fs::path& install, const update::ManagedFileList& currentList,
                 const update::ManagedFileList& newList, std::vector<PlannedPath>& plan,
                 std::string& error) {
    const std::set<std::string> incoming(newList.paths.begin(), newList.paths.end());
    std::set<std::string> every(currentList.paths.begin(), currentList.paths.end());
    every.insert(newList.paths.begin(), newList.paths.end());
    for (const std::string& path : every) {
        if (!refuseReparsePoints(install, path)) {
            error = "The installation contains a reparse point in a managed path.";
            return false;
        }
        const bool kept = incoming.count(path) != 0;
        std::error_code ec;
        const auto status = fs::symlink_status(install / path, ec);
        if (status.type() == fs::file_type::not_found) {
            if (kept) plan.push_back({PlannedChange::Add, path});
            continue;
        }
        if (ec || !fs::is_regular_file(status)) {
            error = "A managed installation path is not a regular file.";
            return false;
        }
        plan.push_back({kept ? PlannedChange::Replace : PlannedChange::Drop, path});
    }
    return true;
}

// Puts one path back as it was before the transaction, from whatever point the transaction or
// an earlier rollback reached: each step looks at the folders first, so a rollback that was cut
// short simply runs again. A new file goes back to the source folder; nothing is deleted but a
// second name of a file that stays.
bool rollBackPath(const fs::path& install, const fs::path& source, const fs::path& backup,
                  const PlannedPath& planned, TransactionJournal& journal) {
    const fs::path installed = install / planned.path;
    const fs::path saved = backup / planned.path;
    const fs::path origin = source / planned.path;
    int code = 0;
    std::error_code ec;
    if (planned.change == PlannedChange::Add) {
        if (!present(installed)) return true;
        if (present(origin) && platform::isSameFile(installed, origin)) {
            if (!fs::remove(installed, ec)) return false;
        } else if (!makeParentFolders(origin) ||
                   !platform::moveReplacing(installed, origin, code)) {
            return false;
        }
        countFileOperation(journal);
        return true;
    }
    // Never saved, or already put back: the old file stands.
    if (!present(saved)) return true;
    if (present(installed)) {
        if (platform::isSameFile(installed, saved)) {
            if (!fs::remove(saved, ec)) return false;
            countFileOperation(journal);
            return true;
        }
        // A drop whose move copied across file systems and stopped before removing the original.
        if (planned.change == PlannedChange::Drop) return true;
        if (!present(origin)) {
            if (!makeParentFolders(origin) || !platform::linkOrCopy(installed, origin, code))
                return false;
            countFileOperation(journal);
        }
    }
    if (!makeParentFolders(installed) || !platform::moveReplacing(saved, installed, code))
        return false;
    countFileOperation(journal);
    return true;
}

bool rollBack(const fs::path& install, const fs::path& source, const fs::path& backup,
              const std::vector<PlannedPath>& plan, TransactionJournal& journal) {
    bool complete = true;
    for (auto planned = plan.rbegin(); planned != plan.rend(); ++planned) {
        if (!rollBackPath(install, source, backup, *planned, journal)) complete = false;
    }
    syncFolders(install, pathsOf(plan));
    return complete;
}

void undoInstall(const fs::path& install, const fs::path& source, const fs::path& backup,
                 InstallRecord& record, TransactionJournal& journal) {
    // From here on, whoever finds the journal takes the install back too.
    appendJournalRecord(journal, "undo");
    record.undoComplete = rollBack(install, source, backup, record.plan, journal);
    if (record.undoComplete) {
        removeJournal(journal);
    } else {
        closeJournal(journal);
    }
}

// Every new file recorded and standing in its place, every dropped file gone: the transaction
// was cut short between its last file and its commit.
bool everyChangeMade(const fs::path& install, const fs::path& source,
                     const JournalContents& contents) {
    if (contents.undo) return false;
    for (const PlannedPath& planned : contents.plan) {
        const bool standing = present(install / planned.path);
        if (planned.change == PlannedChange::Drop) {
            if (standing) return false;
        } else if (contents.installed.count(planned.path) == 0 || !standing ||
                   present(source / planned.path)) {
            return false;
        }
    }
    return true;
}

// A rollback needs the saved file of every path the transaction may have replaced or moved.
bool canRollBack(const fs::path& install, const fs::path& source, const fs::path& backup,
                 const JournalContents& contents) {
    for (const PlannedPath& planned : contents.plan) {
        if (!refuseReparsePoints(install, planned.path)) return false;
        if (planned.change == PlannedChange::Add || present(backup / planned.path)) continue;
        if (!present(install / planned.path)) return false;
        // Not saved, so not replaced: new files are renamed in only once every old one is saved.
        // Or saved and put back by an earlier rollback, which first returned the new file to the
        // source folder. A file recorded as replaced with neither copy left has lost its old file.
        if (contents.installed.count(planned.path) != 0 && !present(source / planned.path))
            return false;
    }
    return true;
}

}  // namespace

bool refuseReparsePoints(const std::filesystem::path& installFolder, std::string_view path) {
    std::filesystem::path level = installFolder;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        level /= std::string(path.substr(0, slash));
        if (platform::isLinkPath(level)) return false;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return true;
}

bool installFiles(const std::filesystem::path& installFolder,
                  const std::filesystem::path& sourceFolder,
                  const std::filesystem::path& backupFolder,
                  const update::ManagedFileList& currentList,
                  const update::ManagedFileList& newList, std::string& error, InstallRecord& record,
                  TransactionJournal& journal) {
    record = InstallRecord{};
    if (!planChanges(installFolder, currentList, newList, record.plan, error)) return false;
    // The new files reach the disk before any of them replaces an old one: a power cut must not
    // leave an empty file where a whole one stood.
    if (!syncFilesAndFolders(sourceFolder, newList.paths)) {
        error = "Unable to install an updated game file.";
        return false;
    }
    if (!startJournal(journal, formatJournal(sourceFolder.filename().string(),
                                             backupFolder.filename().string(), record.plan))) {
        error = "Unable to prepare the update backup.";
        return false;
    }
    const auto fail = [&](const char* text) {
        error = text;
        undoInstall(installFolder, sourceFolder, backupFolder, record, journal);
        return false;
    };

    for (const PlannedPath& planned : record.plan) {
        if (planned.change == PlannedChange::Add) continue;
        const fs::path saved = backupFolder / planned.path;
        if (!makeParentFolders(saved)) return fail("Unable to prepare the update backup.");
        int code = 0;
        // A kept file stays in place until its new file is renamed over it.
        const bool done = planned.change == PlannedChange::Replace
                              ? platform::linkOrCopy(installFolder / planned.path, saved, code)
                              : platform::moveReplacing(installFolder / planned.path, saved, code);
        if (!done) return fail("Unable to back up the current installation.");
        record.backedUp.push_back(planned.path);
        countFileOperation(journal);
    }
    syncFolders(backupFolder, record.backedUp);
    syncFolders(installFolder, record.backedUp);

    for (const std::string& path : newList.paths) {
        if (!makeParentFolders(installFolder / path))
            return fail("Unable to prepare an updated installation folder.");
        int code = 0;
        if (!platform::moveReplacing(sourceFolder / path, installFolder / path, code))
            return fail("Unable to install an updated game file.");
        record.installed.push_back(path);
        countFileOperation(journal);
        // A record only ever names a file that stands, so it may reach the disk later: one
        // flush for the whole release instead of a journal commit per file. One lost to a power
        // cut makes the next run take the install back, which the backup allows at every step.
        if (!appendJournalRecord(journal, "installed\t" + path, RecordFlush::Later))
            return fail("Unable to install an updated game file.");
    }
    if (!flushJournalRecords(journal)) return fail("Unable to install an updated game file.");
    syncFolders(installFolder, newList.paths);
    removeJournal(journal);
    return true;
}

bool restorePreviousBuild(const std::filesystem::path& installFolder,
                          const std::filesystem::path& sourceFolder,
                          const std::filesystem::path& backupFolder, const InstallRecord& record,
                          TransactionJournal& journal) {
    const std::string text = formatJournal(sourceFolder.filename().string(),
                                           backupFolder.filename().string(), record.plan) +
                             "undo\n";
    if (!startJournal(journal, text)) return false;
    if (!rollBack(installFolder, sourceFolder, backupFolder, record.plan, journal)) {
        closeJournal(journal);
        return false;
    }
    removeJournal(journal);
    return true;
}

bool recoverInterruptedInstall(const std::filesystem::path& installFolder,
                               TransactionJournal& journal, std::string& error) {
    const fs::path work = journal.file.parent_path();
    // The run refuses a linked work folder on its own, before it would clear it.
    if (platform::isLinkPath(work)) return true;
    std::error_code ec;
    const auto status = fs::symlink_status(journal.file, ec);
    if (status.type() == fs::file_type::not_found) return true;

    std::string text;
    std::string readError;
    JournalContents contents;
    if (ec || !fs::is_regular_file(status) ||
        !update::readMetadataFile(journal.file, text, readError, update::kJournalLimit) ||
        !parseJournal(text, contents)) {
        error = kJournalDamaged;
        return false;
    }
    const fs::path source = work / contents.sourceName;
    const fs::path backup = work / contents.backupName;
    if (everyChangeMade(installFolder, source, contents)) {
        syncFolders(installFolder, pathsOf(contents.plan));
        removeJournal(journal);
        return true;
    }
    if (!canRollBack(installFolder, source, backup, contents)) {
        error = kCannotRollBack;
        return false;
    }
    if (!contents.undo) {
        // Written anew rather than appended: the old text may end in a record a power cut cut.
        std::string marked = formatJournal(contents.sourceName, contents.backupName, contents.plan);
        for (const std::string& path : contents.installed)
            marked += "installed\t" + path + "\n";
        startJournal(journal, marked + "undo\n");
    }
    if (!rollBack(installFolder, source, backup, contents.plan, journal)) {
        closeJournal(journal);
        error = kRollBackIncomplete;
        return false;
    }
    removeJournal(journal);
    return true;
}

}  // namespace halcyra::updater
