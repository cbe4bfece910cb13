#include "updater/install_transaction.h"

#include <set>

#include "platform/files/files.h"

namespace halcyra::updater {
namespace {

bool moveInto(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::create_directories(to.parent_path(), ec);
    int code = 0;
    return !ec && platform::moveReplacing(from, to, code);
}

void undo(const std::filesystem::path& installFolder, const std::filesystem::path& sourceFolder,
          const std::filesystem::path& backupFolder, InstallRecord& record) {
    for (auto path = record.installed.rbegin(); path != record.installed.rend(); ++path) {
        if (!moveInto(installFolder / *path, sourceFolder / *path)) record.undoComplete = false;
    }
    for (auto path = record.backedUp.rbegin(); path != record.backedUp.rend(); ++path) {
        if (!moveInto(backupFolder / *path, installFolder / *path)) record.undoComplete = false;
    }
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
                  const update::ManagedFileList& newList, std::string& error,
                  InstallRecord& record) {
    record = InstallRecord{};
    std::set<std::string> every(currentList.paths.begin(), currentList.paths.end());
    every.insert(newList.paths.begin(), newList.paths.end());

    const auto fail = [&](const char* text) {
        error = text;
        undo(installFolder, sourceFolder, backupFolder, record);
        return false;
    };
    for (const std::string& path : every) {
        if (!refuseReparsePoints(installFolder, path))
            return fail("The installation contains a reparse point in a managed path.");
        std::error_code ec;
        const auto status = std::filesystem::symlink_status(installFolder / path, ec);
        if (status.type() == std::filesystem::file_type::not_found) continue;
        if (ec || !std::filesystem::is_regular_file(status))
            return fail("A managed installation path is not a regular file.");
        std::filesystem::create_directories((backupFolder / path).parent_path(), ec);
        if (ec) return fail("Unable to prepare the update backup.");
        int code = 0;
        if (!platform::moveReplacing(installFolder / path, backupFolder / path, code))
            return fail("Unable to back up the current installation.");
        record.backedUp.push_back(path);
    }
    for (const std::string& path : newList.paths) {
        std::error_code ec;
        std::filesystem::create_directories((installFolder / path).parent_path(), ec);
        if (ec) return fail("Unable to prepare an updated installation folder.");
        int code = 0;
        if (!platform::moveReplacing(sourceFolder / path, installFolder / path, code))
            return fail("Unable to install an updated game file.");
        record.installed.push_back(path);
    }
    platform::syncFolder(installFolder);
    return true;
}

}  // namespace halcyra::updater
