#include "shell/updating/updater_handover.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/files/files.h"
#include "platform/process/process.h"
#include "update/command_line.h"
#include "update/update_constants.h"
#include "update/update_text.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTempFolderPrefix = "halcyra-updater-";
// The updater prints one error line; anything longer is cut.
constexpr std::size_t kRecoveryOutputLimit = 65536;

std::string updaterName() {
    return std::string(update::kUpdaterExecutableName);
}

// True when path names a regular file itself; a link to one does not count, since the copy
// must be of the file that was shipped in the game folder.
bool isShippedUpdater(const fs::path& path, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec && status.type() != fs::file_type::not_found) {
        error = update::appendSystemError(
            "Unable to inspect " + updaterName() + " in this game folder", ec.value());
        return false;
    }
    if (status.type() != fs::file_type::regular) {
        error = updaterName() + " is missing from this game folder.";
        return false;
    }
    return true;
}

void removeCopy(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// A private copy of the game folder's updater: a fresh 0700 folder, so nobody else can put a
// program where the copy is about to run from. On failure nothing is left behind.
bool prepareUpdaterCopy(const fs::path& clientProgram, fs::path& copyFolder, fs::path& copy,
                        std::string& error) {
    // The updater is given the folder to replace; only an absolute one names it for certain.
    if (!clientProgram.is_absolute() || !clientProgram.has_filename()) {
        error = update::appendSystemError("Unable to locate the game executable", EINVAL);
        return false;
    }
    const fs::path updater = clientProgram.parent_path() / update::kUpdaterExecutableName;
    if (!isShippedUpdater(updater, error)) return false;
    int code = 0;
    if (!platform::makePrivateTempFolder(kTempFolderPrefix, copyFolder, code)) {
        error = update::appendSystemError("Unable to locate the temporary folder", code);
        return false;
    }
    copy = copyFolder / (updaterName() + "-" + std::to_string(platform::currentProcessId()));
    if (!platform::copyRegularFile(updater, copy, false, code) ||
        !platform::setProgramMode(copy, true, code)) {
        error = update::appendSystemError("Unable to prepare the temporary updater", code);
        removeCopy(copyFolder);
        return false;
    }
    return true;
}

}  // namespace

bool startUpdaterFor(const fs::path& clientProgram, uint32_t release, std::string& error) {
    fs::path copyFolder;
    fs::path copy;
    if (!prepareUpdaterCopy(clientProgram, copyFolder, copy, error)) return false;
    const fs::path gameFolder = clientProgram.parent_path();
    const std::vector<std::string> arguments =
        update::updaterArgumentVector(copy, gameFolder, platform::currentProcessId(), release);
    int code = 0;
    if (!platform::spawnDetached(copy, arguments, gameFolder, code)) {
        error = update::appendSystemError("Unable to start " + updaterName(), code);
        removeCopy(copyFolder);
        return false;
    }
    // The copy stays until the system clears its temporary folder at the next start: the
    // updater may still be loading from it when this process ends.
    return true;
}

bool runUpdateRecoveryFor(const fs::path& clientProgram, uint32_t release, std::string& error) {
    fs::path copyFolder;
    fs::path copy;
    if (!prepareUpdaterCopy(clientProgram, copyFolder, copy, error)) return false;
    const fs::path gameFolder = clientProgram.parent_path();
    // No process to wait for: this client waits for the updater instead.
    std::vector<std::string> arguments =
        update::updaterArgumentVector(copy, gameFolder, 0, release);
    arguments.emplace_back("--recover");
    std::string output;
    const platform::CapturedRun run =
        platform::runCaptured(copy, arguments, gameFolder, kRecoveryOutputLimit, output);
    removeCopy(copyFolder);
    if (!run.started) {
        error = update::appendSystemError("Unable to start " + updaterName(), run.startError);
        return false;
    }
    if (run.exitCode == 0) return true;
    // The updater's last line is its error text.
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    error = output.substr(output.rfind('\n') + 1);
    if (error.empty())
        error = updaterName() + " ended with exit code " + std::to_string(run.exitCode) + ".";
    return false;
}

bool startUpdater(uint32_t release, std::string& error) {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) {
        error = update::appendSystemError("Unable to locate the game executable",
                                          ec ? ec.value() : ENOENT);
        return false;
    }
    return startUpdaterFor(program, release, error);
}

bool launchUpdater(std::string& error) {
    return startUpdater(kClientRelease, error);
}

}  // namespace halcyra
