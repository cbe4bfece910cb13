#include "updater/package_unpacking.h"

#include <unordered_set>

#include "platform/files/files.h"
#include "platform/process/process.h"
#include "update/managed_file_list.h"
#include "update/update_constants.h"
#include "update/update_text.h"

namespace halcyra::updater {

bool runArchiveTool(const std::filesystem::path& tool, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder, std::string& output, std::string& error) {
    const platform::CapturedRun run =
        platform::runCaptured(tool, arguments, folder, update::kArchiveOutputLimit, output);
    if (run.captureFailed) {
        error = "Unable to capture the archive tool output.";
        return false;
    }
    if (!run.started) {
        error = "Unable to start the system archive tool (error " +
                std::to_string(static_cast<unsigned>(run.startError)) + ").";
        return false;
    }
    if (run.excessive) {
        error = "The archive tool returned excessive output.";
        return false;
    }
    if (run.exitCode != 0) {
        error = "The system archive tool rejected the update package.";
        return false;
    }
    return true;
}

bool checkArchiveListing(std::string_view listing, std::string& error) {
    std::size_t count = 0;
    // Two entries of one name would let the later one decide silently what is installed.
    std::unordered_set<std::string_view> names;
    while (!listing.empty()) {
        const std::string_view line = update::takeLine(listing);
        if (line.empty()) continue;
        std::string_view name = line;
        if (name.back() == '/') name.remove_suffix(1);
        if (!update::isSafeRelativePath(line, true) ||
            ++count > update::kArchiveListingEntryLimit || !names.insert(name).second) {
            error = "The update archive contains an unsafe path.";
            return false;
        }
    }
    if (count == 0) {
        error = "The update archive is empty.";
        return false;
    }
    return true;
}

bool collectStagedFiles(const std::filesystem::path& staging, std::set<std::string>& files,
                        std::string& error) {
    files.clear();
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::weakly_canonical(staging, ec);
    if (ec) {
        error = "Unable to inspect the extracted update.";
        return false;
    }
    std::filesystem::recursive_directory_iterator walk(base, ec);
    if (ec) {
        error = "Unable to inspect the extracted update.";
        return false;
    }
    for (; walk != std::filesystem::recursive_directory_iterator(); walk.increment(ec)) {
        if (ec) break;
        const std::filesystem::path& path = walk->path();
        const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
        if (ec) break;
        if (std::filesystem::is_directory(status)) continue;
        if (!std::filesystem::is_regular_file(status) || !platform::isPlainRegularFile(path)) {
            error = "The update archive contains an unsupported file type.";
            return false;
        }
        const std::string relative = path.lexically_relative(base).generic_string();
        if (!update::isSafeRelativePath(relative, false) || !files.insert(relative).second) {
            error = "The extracted update contains an unsafe path.";
            return false;
        }
    }
    if (ec) {
        error = "Unable to inspect the extracted update.";
        return false;
    }
    return true;
}

}  // namespace halcyra::updater
