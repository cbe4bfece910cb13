/*
 * Takes an installation through recovery, the manifest check, staging and install, and ends at the
 * first step that fails with that step's exit code. The new build is put together in a staging
 * folder, incrementally if that works and otherwise from the complete package, and both ways meet
 * at the same comparison with the staged managed-file list. Installing waits for the game's
 * process to end, as does recovery when an interrupted install is pending. If the game cannot be
 * started after the install, the backup made on the way is used to go back.
 */
#include "updater/update_run.h"

#include <set>

#include "platform/archive/archive_tool.h"
#include "platform/files/files.h"
#include "platform/process/process.h"
#include "update/https_transfer.h"
#include "update/managed_file_list.h"
#include "update/update_constants.h"
#include "update/update_text.h"
#include "update/work_folder.h"
#include "updater/incremental_update.h"
#include "updater/install_transaction.h"
#include "updater/package_unpacking.h"
#include "updater/staged_writeback.h"

namespace halcyra::updater {
namespace {

// Appended to an error text that is already set, hence the leading space.
constexpr std::string_view kNotRestored =
    " The previous build also could not be restored automatically.";

// For steps that choose their own text; where a helper was handed error itself, the run returns
// the bare code instead.
int failRun(std::string& error, std::string_view text, int exitCode) {
    update::setErrorOnce(error, text);
    return exitCode;
}

// Bar from 12 to 65 while the complete package arrives.
update::DownloadProgress reportFullDownloadProgress(const update::Manifest& manifest,
                                                    const ProgressCallback& progress) {
    // Both captures are references, so the manifest and the callback must outlive the returned
    // function; in runUpdate they do, as it is used only during the download call.
    return [&manifest, &progress](std::uint64_t received, std::uint64_t reported) {
        // A reported size of 0 means unknown and falls back to the manifest's. If that is 0 too,
        // the percentage stays 0 rather than dividing by zero, and receiving more than announced
        // stops at 100.
        const std::uint64_t total = reported != 0 ? reported : manifest.size;
        const std::uint64_t percent =
            total == 0 ? 0 : std::min<std::uint64_t>(received * 100 / total, 100);
        // The text shows the download's own percentage, the bar its share of the run: 50% gives 50
        // * 53 / 100 + 12 = 38, and 100% gives 65.
        reportProgress(progress, "Downloading update... " + std::to_string(percent) + "%",
                       static_cast<std::uint32_t>(percent * 53 / 100 + 12));
    };
}

// Serves both the staged and the installed list, under the same size limit. A parse failure
// arrives in parseError and is widened before it becomes the run's error.
bool readManagedList(const std::filesystem::path& folder, update::ManagedFileList& list,
                     std::string& error) {
    std::string text;
    std::string parseError;
    if (!update::readMetadataFile(folder / update::kManagedListName, text, error,
                                  update::kManagedListLimit))
        return false;
    if (!update::parseManagedFileList(text, list, parseError)) {
        update::setErrorOnce(error, update::widenText(parseError));
        return false;
    }
    return true;
}

bool waitForGame(const Arguments& arguments, std::string& error,
                 const UpdateEnvironment& environment) {
    // Process id 0 means there is no game to wait for.
    if (arguments.parentProcessId == 0) return true;
    int code = 0;
    switch (
        platform::waitForProcessExit(arguments.parentProcessId, environment.parentWaitMs, code)) {
        // A process that no longer exists is as good as one seen ending: either way the game is
        // gone.
        case platform::ProcessWait::Ended:
        case platform::ProcessWait::NoSuchProcess:
            return true;
        case platform::ProcessWait::TimedOut:
            update::setErrorOnce(error, "The game did not close within two minutes.");
            return false;
        case platform::ProcessWait::Failed:
            break;
    }
    update::setErrorOnce(error, "Unable to wait for the running game to close.");
    return false;
}

// Programs of the release are started directly, so they get 0755; nothing keeps set-id bits.
bool prepareStagedModes(const std::filesystem::path& staging, const std::set<std::string>& files) {
    // The whole relative path is compared, so a file in a subfolder that shares a program's name
    // is not made executable. The other files go through the same call, which sets their modes
    // too.
    for (const std::string& path : files) {
        const bool program =
            path == update::kClientExecutableName || path == update::kUpdaterExecutableName;
        int code = 0;
        if (!platform::setProgramMode(staging / path, program, code)) return false;
    }
    return true;
}

}  // namespace

// A manifest file named in the arguments replaces the fetch entirely, but is still held to the
// size limit and parsed against the environment's downloads address.
bool obtainManifest(const Arguments& arguments, update::Manifest& manifest, std::string& error,
                    const UpdateEnvironment& environment) {
    if (arguments.manifestFile.empty()) {
        return update::fetchManifest(environment.manifestAddress, manifest, error,
                                     environment.transfer);
    }
    std::string text;
    std::string parseError;
    if (!update::readMetadataFile(arguments.manifestFile, text, error, update::kManifestLimit))
        return false;
    if (!update::parseManifest(text, manifest, parseError, environment.transfer.downloadsAddress)) {
        update::setErrorOnce(error, update::widenText(parseError));
        return false;
    }
    return true;
}

bool locateInstallFolder(Arguments& arguments, std::string& error) {
    const auto fail = [&error] {
        update::setErrorOnce(error, "This is not a writable Ostravel portable installation.");
        return false;
    };
    std::error_code ec;
    if (arguments.installFolder.empty()) return fail();
    const std::filesystem::path absolute = std::filesystem::absolute(arguments.installFolder, ec);
    if (ec) return fail();
    // Resolves links and dot segments, so /games/old/../ostravel becomes /games/ostravel. It
    // accepts a path that does not exist; the status check below refuses that.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
    if (ec || canonical.empty()) return fail();
    // Stored before the folder check, so the argument may already be rewritten when the result is
    // false.
    arguments.installFolder = canonical;
    const auto folderStatus = std::filesystem::symlink_status(canonical, ec);
    if (ec || !std::filesystem::is_directory(folderStatus)) return fail();
    return true;
}

// Kept apart from locateInstallFolder because runUpdate must recover first: an install that was
// cut short may have left one of these files missing. Locating the folder again here lets the
// check stand on its own.
bool checkInstallFolder(Arguments& arguments, std::string& error) {
    if (!locateInstallFolder(arguments, error)) return false;
    std::error_code ec;
    for (const std::string_view name : {update::kClientExecutableName,
                                        update::kUpdaterExecutableName, update::kManagedListName}) {
        // symlink_status does not follow links, so a link to a regular file is refused as well.
        const auto status = std::filesystem::symlink_status(arguments.installFolder / name, ec);
        if (ec || !std::filesystem::is_regular_file(status)) {
            update::setErrorOnce(error, "This is not a writable Ostravel portable installation.");
            return false;
        }
    }
    return true;
}

bool relaunchGame(const Arguments& arguments, std::string& error) {
    const std::filesystem::path program = arguments.installFolder / update::kClientExecutableName;
    int code = 0;
    if (!platform::spawnDetached(program, {program.string()}, arguments.installFolder, code)) {
        // Assigned outright, replacing any earlier text. The cast prints a negative code as a
        // large positive number.
        error = "Unable to relaunch Ostravel (error " +
                std::to_string(static_cast<unsigned>(code)) + ").";
        return false;
    }
    return true;
}

// The arguments are taken by value because locating the folder rewrites them; the caller's copy
// keeps the path it was given.
int runUpdate(Arguments arguments, std::string& error, const ProgressCallback& progress,
              const UpdateEnvironment& environment, RunReport* report) {
    // Gives the run a report to write to when the caller passes none. The reset below keeps a
    // reused report from carrying over an earlier run's false.
    RunReport ignored;
    RunReport& outcome = report != nullptr ? *report : ignored;
    outcome = RunReport{};

    if (!locateInstallFolder(arguments, error)) return kExitInstallFolder;
    // A reference, so it follows when checkInstallFolder assigns the folder again.
    const std::filesystem::path& install = arguments.installFolder;
    // One journal serves the recovery, the install and the rollback after a failed relaunch, so
    // all three work with the same file.
    TransactionJournal journal;
    journal.file = update::installJournalOf(install);
    journal.stopAfter = arguments.testKillAfter;
    // Before the folder is judged or its work folder cleared: an install that was cut short
    // leaves the installation one whole build again, or stops the run with its backup kept.
    if (update::interruptedInstallPending(install)) {
        reportProgress(progress, "Recovering from an interrupted update...", 5);
        // The client that started this run must be gone before its files change.
        if (!waitForGame(arguments, error, environment)) return kExitParentWait;
    }
    if (!recoverInterruptedInstall(install, journal, error)) {
        outcome.previousBuildIntact = false;
        return kExitRecovery;
    }
    // A recovery-only run ends here, successfully even if nothing was pending, before any manifest
    // is read or the work folder is cleared.
    if (arguments.recover) return kExitSuccess;
    if (!checkInstallFolder(arguments, error)) return kExitInstallFolder;

    reportProgress(progress, "Checking the alpha channel...", 5);
    update::Manifest manifest;
    if (!obtainManifest(arguments, manifest, error, environment)) return kExitManifest;

    // Only a higher release is installed: with 41 installed, a manifest for 41 or 40 stops here
    // and one for 42 goes on.
    if (manifest.release <= arguments.currentRelease) {
        reportProgress(progress, "This installation is already current.", 100);
        if (arguments.noRelaunch) return kExitSuccess;
        // The client that started us must be gone before a second one starts.
        if (!waitForGame(arguments, error, environment)) return kExitParentWait;
        // Nothing was installed, so a failed start has its own exit code and needs no rollback.
        return relaunchGame(arguments, error) ? kExitSuccess : kExitCurrentRelaunch;
    }

    const std::filesystem::path work = update::workFolderOf(install);
    const std::filesystem::path staging = work / update::kStagingFolderName;
    const std::filesystem::path backup = work / update::kBackupFolderName;
    const std::filesystem::path package = work / update::kPackageFileName;
    constexpr std::string_view kNotWritable =
        "The game folder is not writable. Move the portable game outside Program Files or run as "
        "administrator.";
    // Must come before the clearing and filling below, which would otherwise work through the
    // link's path.
    if (platform::isLinkPath(work))
        return failRun(error, "The updater work folder is an unsafe reparse point.",
                       kExitWorkFolderLink);
    std::error_code ec;
    // This also deletes the last run's backup, which is why recovery has to come first. A missing
    // folder is no error for remove_all, while create_directories returns false for an existing
    // one, so staging is certain to be new and empty.
    std::filesystem::remove_all(work, ec);
    if (ec || !std::filesystem::create_directories(staging, ec) || ec)
        return failRun(error, kNotWritable, kExitWorkFolder);

    // A failed incremental attempt is not a failed run: its text is dropped and the complete
    // package is used instead.
    if (stageIncremental(arguments, manifest, work, staging, progress, error, environment)) {
        error.clear();
    } else {
        error.clear();
        // The attempt may have left some files behind, and any extra one would fail the comparison
        // with the managed list later.
        std::filesystem::remove_all(staging, ec);
        if (ec || !std::filesystem::create_directories(staging, ec) || ec)
            return failRun(error, "Unable to prepare the complete update package.",
                           kExitWorkFolder);

        reportProgress(progress, "Preparing the complete update package...", 12);
        // The package's digest comes from the one pass that stages it; reading it again would
        // double the bytes the update moves. A local package is copied in that pass, never
        // linked: the archive tool reads the package three times after the check, and a link
        // would show it whatever the package's own file is rewritten to meanwhile.
        std::string streamedDigest;
        if (!arguments.packageFile.empty()) {
            reportProgress(progress, "Preparing the verified update package...", 35);
            int code = 0;
            if (!update::copyHashing(arguments.packageFile, package, streamedDigest, code))
                return failRun(error, "Unable to stage the local update package.",
                               kExitLocalPackage);
        } else {
            reportProgress(progress,
                           "Downloading Ostravel " + update::widenText(manifest.version) + "...",
                           12);
            if (!update::downloadHttpsFile(manifest.url, package, manifest.size,
                                           update::DownloadBound::LowestRate,
                                           reportFullDownloadProgress(manifest, progress), error,
                                           environment.transfer, &streamedDigest))
                return kExitDownload;
        }

        // Applies to downloaded and local packages alike.
        const std::uintmax_t size = std::filesystem::file_size(package, ec);
        if (ec || size != manifest.size)
            return failRun(error, "The update archive size does not match the release manifest.",
                           kExitPackageSize);
        reportProgress(progress, "Verifying package integrity...", 68);
        // The file is read again only if the staging pass yielded no digest.
        std::string digest = streamedDigest;
        if (digest.empty() && !update::sha256File(package, digest, error))
            return kExitPackageDigest;
        if (digest != manifest.sha256)
            return failRun(error, "The update archive failed SHA-256 verification.",
                           kExitPackageDigest);
        if (environment.packageVerified) environment.packageVerified();

        const std::filesystem::path& tool = environment.archiveTool;
        // Checked only on this path, so an incremental update gets by without the tool. An
        // absolute path keeps the choice of program independent of the current folder.
        if (!tool.is_absolute() || !std::filesystem::is_directory(tool.parent_path(), ec))
            return failRun(error, "Unable to locate the system archive tool.", kExitToolFolder);
        if (!std::filesystem::is_regular_file(tool, ec))
            return failRun(error,
                           "This system does not provide bsdtar. Install the libarchive-tools "
                           "package.",
                           kExitToolMissing);

        reportProgress(progress, "Inspecting the update package...", 75);
        std::string output;
        // The chain stops at the first failure, so names and unpacked size must both pass before
        // anything is extracted.
        if (!runArchiveTool(tool, platform::archiveListArguments(tool, package), work, output,
                            error) ||
            !checkArchiveListing(output, error) ||
            !runArchiveTool(tool, platform::archiveSizeListArguments(tool, package), work, output,
                            error) ||
            !checkUnpackedSize(output, environment.unpackedSizeLimit, error))
            return kExitListing;

        reportProgress(progress, "Unpacking updated game files...", 81);
        bool extracted = false;
        {
            // The inner block ends the writeback once the tool returns: its destructor joins both
            // threads before staging is read below. The result is declared outside so that it
            // outlives the block.
            const StagedWriteback writeback(staging);
            extracted =
                runArchiveTool(tool, platform::archiveExtractArguments(tool, package, staging),
                               work, output, error, environment.unpackedSizeLimit);
        }
        if (!extracted) return kExitExtraction;
        int code = 0;
        // Only a note of how the build arrived; the run goes on whether or not it could be
        // written.
        platform::writeFileAtomically(
            work / update::kTransferFileName,
            "mode=full\r\nbytes=" + std::to_string(manifest.size) + "\r\n", code);
    }

    update::ManagedFileList newList;
    if (!readManagedList(staging, newList, error)) return kExitStagedList;
    std::set<std::string> staged;
    const bool collected = collectStagedFiles(staging, staged, error);
    // The sets must be equal: with a and b listed, staging only a fails, and so does staging a, b
    // and c.
    if (!collected || staged != std::set<std::string>(newList.paths.begin(), newList.paths.end()))
        return failRun(error, "The update package and managed-file list do not match.",
                       kExitStagedFiles);
    if (!prepareStagedModes(staging, staged))
        return failRun(error, "Unable to mark the updated programs as executable.",
                       kExitStagedFiles);

    update::ManagedFileList oldList;
    if (!readManagedList(install, oldList, error)) return kExitInstalledList;

    reportProgress(progress, "Waiting for Ostravel to close...", 88);
    // Waiting this late lets the game stay open during download and unpacking; a timeout ends the
    // run before installFiles is called.
    if (!waitForGame(arguments, error, environment)) return kExitParentWait;

    std::filesystem::create_directories(backup, ec);
    // An existing backup folder is acceptable, so only the error code counts here, unlike for
    // staging.
    const bool backupReady = !ec;
    reportProgress(progress, "Installing the new release...", 94);
    if (!backupReady) return kExitInstall;
    InstallRecord record;
    if (!installFiles(install, staging, backup, oldList, newList, error, record, journal)) {
        // The exit code is the same whether or not the undo succeeded; the report and the added
        // sentence tell the two apart.
        if (!record.undoComplete) {
            outcome.previousBuildIntact = false;
            error += kNotRestored;
        }
        return kExitInstall;
    }

    reportProgress(progress, "Launching Ostravel...", 98);
    if (arguments.noRelaunch || relaunchGame(arguments, error)) {
        // Errors are ignored here because the new build is already in place. The backup stays
        // until a later run clears the work folder.
        std::filesystem::remove(package, ec);
        std::filesystem::remove_all(staging, ec);
        reportProgress(progress, "Update complete. Welcome back, pilot.", 100);
        return kExitSuccess;
    }

    // Reached only when the new build is installed but would not start. The record filled by
    // installFiles tells what to put back, and the exit code stays the same even if that fails.
    if (!restorePreviousBuild(install, staging, backup, record, journal)) {
        outcome.previousBuildIntact = false;
        error += kNotRestored;
    }
    return kExitRelaunch;
}

}  // namespace halcyra::updater
