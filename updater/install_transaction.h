#pragma once
// Replacing the managed files of an installation as one transaction with a backup.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "update/managed_file_list.h"

namespace halcyra::updater {

// What one transaction moved, in the order of the moves.
struct InstallRecord {
    std::vector<std::string> backedUp;   // moved from the installation into the backup folder
    std::vector<std::string> installed;  // moved from the source folder into the installation
    bool undoComplete = true;            // after a failure: every move was taken back
};

// Moves every file either list manages from installFolder into backupFolder, then every file
// of newList from sourceFolder into installFolder. When a move fails, each move is taken back
// (installed files return to sourceFolder, backed-up files to the installation): nothing is
// deleted, so no file ever has its only copy removed.
bool installFiles(const std::filesystem::path& installFolder,
                  const std::filesystem::path& sourceFolder,
                  const std::filesystem::path& backupFolder,
                  const update::ManagedFileList& currentList,
                  const update::ManagedFileList& newList, std::string& error,
                  InstallRecord& record);

// False when the install folder's level of path, or any folder above it inside the
// installation, is a link.
bool refuseReparsePoints(const std::filesystem::path& installFolder, std::string_view path);

}  // namespace halcyra::updater
