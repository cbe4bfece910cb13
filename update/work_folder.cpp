/*
 * Builds the paths of the work folder and its journal, and looks on disk for a journal left
 * behind.
 */
#include "update/work_folder.h"

#include "update/update_constants.h"

namespace halcyra::update {

std::filesystem::path workFolderOf(const std::filesystem::path& installFolder) {
    return installFolder / kWorkFolderName;
}

std::filesystem::path installJournalOf(const std::filesystem::path& installFolder) {
    return workFolderOf(installFolder) / kJournalFileName;
}

bool interruptedInstallPending(const std::filesystem::path& installFolder) {
    std::error_code ec;
    const auto work = std::filesystem::symlink_status(workFolderOf(installFolder), ec);
    if (ec || !std::filesystem::is_directory(work)) return false;
    // The journal's own entry is examined without following a link, so even a link with no target
    // counts as present.
    return std::filesystem::exists(
        std::filesystem::symlink_status(installJournalOf(installFolder), ec));
}

}  // namespace halcyra::update
