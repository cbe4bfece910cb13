#pragma once
// Replacing the managed files of an installation as one transaction with a backup and a journal,
// so that every managed path holds a whole file, old or new, at every moment, and an install cut
// short by a kill or a power cut can be finished or taken back by the next run.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "update/managed_file_list.h"
#include "updater/install_journal.h"

namespace halcyra::updater {

// What one transaction planned and did, in the order of its changes.
struct InstallRecord {
    std::vector<PlannedPath> plan;       // every path either list manages that it changes
    std::vector<std::string> backedUp;   // saved in the backup folder (linked or moved)
    std::vector<std::string> installed;  // renamed from the source folder over the installation's
    bool undoComplete = true;            // after a failure: every change was taken back
};

// Saves every file either list manages into backupFolder (a file the new list keeps is linked
// there and stays in place; a file it drops is moved), then renames every file of newList from
// sourceFolder over its place in installFolder. Source and backup folders lie beside the
// journal, which is removed when every file is in place. When a step fails, every change is
// taken back: new files return to sourceFolder, nothing is deleted.
bool installFiles(const std::filesystem::path& installFolder,
                  const std::filesystem::path& sourceFolder,
                  const std::filesystem::path& backupFolder,
                  const update::ManagedFileList& currentList,
                  const update::ManagedFileList& newList, std::string& error, InstallRecord& record,
                  TransactionJournal& journal);

// Takes back an install that completed (its client would not start), journaled like the install
// itself, so that a kill on the way still ends in the previous build. False when any file could
// not be put back; the journal then stays for the next run.
bool restorePreviousBuild(const std::filesystem::path& installFolder,
                          const std::filesystem::path& sourceFolder,
                          const std::filesystem::path& backupFolder, const InstallRecord& record,
                          TransactionJournal& journal);

// Deals with the journal an interrupted transaction left, before anything else looks at the
// installation: when every new file is recorded and found in place, only the commit was missing
// and the new build stands; otherwise the transaction is rolled back from its backup. True when
// there was no journal, or the installation now holds one whole build and the journal is gone.
// A journal that cannot be read, or a backup that lacks a file the rollback needs, leaves
// everything as it is.
bool recoverInterruptedInstall(const std::filesystem::path& installFolder,
                               TransactionJournal& journal, std::string& error);

// False when the install folder's level of path, or any folder above it inside the
// installation, is a link.
bool refuseReparsePoints(const std::filesystem::path& installFolder, std::string_view path);

}  // namespace halcyra::updater
