/*
 * Decides at start-up whether this process may go on or must give way to another program. One path
 * asks for the release manifest, compares its release with this build's, prompts the player and
 * hands over to the updater. The other looks for an install that was cut short, has it recovered
 * and relaunches the client if its file changed. Both take their outside calls from a
 * StartupUpdateCheck, fall back to the real ones where a pointer is null, and return true when the
 * caller must end the process.
 */
#include "shell/updating/update_check.h"

#include "platform/files/files.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "update/https_transfer.h"
#include "update/update_addresses.h"
#include "update/update_text.h"
#include "update/work_folder.h"

namespace halcyra {
namespace {

// The box has no owner, because these checks run before the main window exists.
int showMessageBox(std::string_view text, std::string_view caption, uint32_t flags) {
    return platform::messageBox(nullptr, text, caption, flags);
}

std::string checkFailedText(std::string_view error, std::string_view latestBuildAddress) {
    std::string text = "Ostravel could not check for updates.\n\n";
    text += error;
    text += "\n\nThe game will continue, but online compatibility is not guaranteed.";
    // A build without a download address has nothing to point the player to.
    if (!latestBuildAddress.empty()) {
        text += " You can download the current portable build from:\n";
        text += latestBuildAddress;
    }
    return text;
}

std::string updatePromptText(const update::Manifest& manifest) {
    std::string text = "Ostravel ";
    text += update::widenText(manifest.version);
    text += " is available.\n\n";
    if (!manifest.notes.empty()) {
        text += update::widenText(manifest.notes);
        text += "\n\n";
    }
    text += manifest.mandatory ? "This update is required before connecting to the alpha server."
                               : "Download and install it now?";
    return text;
}

std::string updaterFailedText(std::string_view error, std::string_view websiteHost) {
    std::string text(error);
    if (!websiteHost.empty()) {
        text += "\n\nDownload the current build from ";
        text += websiteHost;
        text += " instead.";
    }
    return text;
}

}  // namespace

// Leaves fetch null and clientProgram empty, so the check falls back to fetchManifest at the
// built-in address and to /proc/self/exe.
StartupUpdateCheck builtInStartupUpdateCheck() {
    StartupUpdateCheck check;
    check.manifestAddress = update::builtInManifestAddress();
    check.latestBuildAddress = update::latestBuildAddress();
    check.websiteHost = update::websiteHost();
    check.messageBox = showMessageBox;
    check.startUpdater = startUpdater;
    return check;
}

bool checkForUpdateAtStartup(const StartupUpdateCheck& check) {
    // A build without an update address never asks, and never troubles the player about it.
    if (check.manifestAddress.empty()) return false;

    update::Manifest manifest;
    std::string error;
    // A replaced fetch is not given the address, yet it runs only when manifestAddress is not
    // empty.
    const bool fetched = check.fetch != nullptr
                             ? check.fetch(manifest, error)
                             : update::fetchManifest(check.manifestAddress, manifest, error);
    const UpdateMessageBox messageBox =
        check.messageBox != nullptr ? check.messageBox : showMessageBox;
    if (!fetched) {
        messageBox(checkFailedText(error, check.latestBuildAddress), "Ostravel Update Check Failed",
                   platform::MB_ICONWARNING);
        return false;
    }
    // Equal counts as up to date: with kClientRelease at 228, a manifest release of 227 or 228
    // ends here and 229 prompts.
    if (manifest.release <= kClientRelease) return false;

    const uint32_t buttons = manifest.mandatory ? platform::MB_OKCANCEL : platform::MB_YESNO;
    const int answer = messageBox(updatePromptText(manifest), "Ostravel Update",
                                  platform::MB_ICONINFORMATION | buttons);
    // The two button sets accept with different codes, OK for a required update and Yes for an
    // optional one. Any other answer declines, which ends the process only when the update is
    // mandatory.
    if (answer != platform::IDOK && answer != platform::IDYES) return manifest.mandatory;

    std::string startError;
    const UpdaterStart start = check.startUpdater != nullptr ? check.startUpdater : startUpdater;
    if (start(kClientRelease, startError)) return true;
    messageBox(updaterFailedText(startError, check.websiteHost), "Ostravel Update Failed",
               platform::MB_ICONERROR);
    // The updater did not start, so an optional update lets the game go on, while a mandatory one
    // still ends the process.
    return manifest.mandatory;
}

bool checkForUpdateAtStartup() {
    return checkForUpdateAtStartup(builtInStartupUpdateCheck());
}

// Does not look at manifestAddress, so a build without an update address still recovers.
bool recoverInterruptedUpdateAtStartup(const StartupUpdateCheck& check) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With clientProgram set the link is not read and ec stays clear, so the test below can fail
    // only for the /proc lookup.
    const fs::path program =
        !check.clientProgram.empty() ? check.clientProgram : fs::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) return false;
    const fs::path gameFolder = program.parent_path();
    if (!update::interruptedInstallPending(gameFolder)) return false;

    const UpdateMessageBox messageBox =
        check.messageBox != nullptr ? check.messageBox : showMessageBox;
    // The running client was started from this very file; the recovery may put the other build's
    // client in its place.
    platform::FileIdentity before;
    platform::FileIdentity after;
    // Must be taken before the recovery runs, since afterwards the path may name a different file.
    const bool identified = platform::identifyFile(program, before);
    std::string error;
    const bool recovered = runUpdateRecoveryFor(program, kClientRelease, error);
    if (!recovered) {
        messageBox(updaterFailedText(error, check.websiteHost), "Ostravel Update Failed",
                   platform::MB_ICONERROR);
        return false;
    }
    // Only a proven match lets this process continue. If either identification failed, the file
    // counts as replaced and the client is relaunched.
    if (identified && platform::identifyFile(program, after) && before == after) return false;
    int code = 0;
    // The new process gets the program path as its only argument; this process's own arguments are
    // not passed on.
    if (platform::spawnDetached(program, {program.string()}, gameFolder, code)) return true;
    messageBox(update::appendSystemError("Unable to relaunch Ostravel", code),
               "Ostravel Update Failed", platform::MB_ICONERROR);
    return false;
}

bool recoverInterruptedUpdateAtStartup() {
    return recoverInterruptedUpdateAtStartup(builtInStartupUpdateCheck());
}

}  // namespace halcyra
