/*
 * Builds the staging folder of a new release from installed files that are still right and
 * downloads of those that are not. The inventory, tied to the manifest by its header, gives the
 * digest, size and path of each file. Installed files are compared with it first, so the download
 * volume is known before anything is staged. Each staged file is then verified, and at the end the
 * staged managed-file list must name the same paths as the inventory. Local files can stand in for
 * the downloads.
 */
#include "updater/incremental_update.h"

#include <set>
#include <unordered_set>

#include "platform/files/files.h"
#include "update/https_transfer.h"
#include "update/managed_file_list.h"
#include "update/update_constants.h"
#include "update/update_text.h"
#include "updater/install_transaction.h"

namespace halcyra::updater {
namespace {

// Keeps an error already set by a deeper call, as that one is closer to the cause, and returns
// false so that callers can fail in one statement.
bool failWith(std::string& error, std::string_view text) {
    update::setErrorOnce(error, text);
    return false;
}

// The lines an inventory must open with, in this order. They repeat the manifest's digest,
// release, protocol and version, so an inventory made for another package is refused before its
// records are read.
std::vector<std::string> expectedHeader(const update::Manifest& manifest) {
    return {std::string(update::kInventoryHeader), "archive=" + manifest.sha256,
            "release=" + std::to_string(manifest.release),
            "protocol=" + std::to_string(manifest.protocol), "version=" + manifest.version};
}

// The write's result is not passed on: the summary is only a record, and staging succeeds without
// it.
void writeTransferSummary(const std::filesystem::path& workFolder, std::uint64_t reused,
                          std::uint64_t downloaded, std::uint64_t bytes) {
    const std::string text = "mode=incremental\r\nreused=" + std::to_string(reused) +
                             "\r\ndownloaded=" + std::to_string(downloaded) +
                             "\r\nbytes=" + std::to_string(bytes) + "\r\n";
    int code = 0;
    platform::writeFileAtomically(workFolder / update::kTransferFileName, text, code);
}

// The percentage of the changed bytes fetched, mapped onto 12-77 of the bar.
update::DownloadProgress reportChangedFilesProgress(std::uint64_t changedBytes,
                                                    std::uint64_t fetchedBefore,
                                                    const ProgressCallback& progress) {
    // The progress callback is captured by reference and must outlive the returned function. With
    // 1000 changed bytes, 400 fetched before and 100 received now, the percentage is 50 and the
    // bar stands at 50 * 65 / 100 + 12 = 44.
    return [changedBytes, fetchedBefore, &progress](std::uint64_t received, std::uint64_t) {
        const std::uint64_t percent =
            changedBytes == 0 ? 100 : (received + fetchedBefore) * 100 / changedBytes;
        reportProgress(progress, "Downloading changed files... " + std::to_string(percent) + "%",
                       static_cast<std::uint32_t>(percent * 65 / 100 + 12));
    };
}

}  // namespace

// Objects are named by content, so the name follows from the record's digest alone, in the lower
// case that parseFileInventory stores.
std::string objectFileName(std::string_view digest) {
    std::string name(update::kObjectPrefix);
    name += digest;
    name += update::kObjectSuffix;
    return name;
}

// Checks the header, then each record of digest, size and path divided by tabs, and last the rules
// that need the full set of paths. Records are stored as they are read, so after a failure the
// inventory may be partly filled.
bool parseFileInventory(std::string_view text, const update::Manifest& manifest,
                        FileInventory& inventory, std::string& error) {
    inventory.records.clear();
    error.clear();
    if (text.empty() || text.size() > update::kInventoryLimit ||
        text.find('\0') != std::string_view::npos) {
        error = "File inventory size is invalid.";
        return false;
    }
    for (const std::string& expected : expectedHeader(manifest)) {
        // Tells a text that has ended from one with an empty line, as takeLine returns an empty
        // view for both.
        const bool present = !text.empty();
        if (!present || update::takeLine(text) != expected) {
            error = "File inventory does not match the selected release.";
            return false;
        }
    }
    std::uint64_t total = 0;
    std::unordered_set<std::string> lowerPaths;
    while (!text.empty()) {
        const std::string_view line = update::takeLine(text);
        const std::size_t firstTab = line.find('\t');
        const std::size_t secondTab =
            firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
        // Blank lines are refused here, unlike in the managed-file list; only a line feed after
        // the last record is allowed.
        if (line.empty() || secondTab == std::string_view::npos) {
            error = "File inventory record is malformed.";
            return false;
        }
        const std::string_view digest = line.substr(0, firstTab);
        const std::string_view sizeText = line.substr(firstTab + 1, secondTab - firstTab - 1);
        const std::string_view path = line.substr(secondTab + 1);
        std::uint64_t size = 0;
        if (!update::isHexDigest(digest) || !update::isSafeRelativePath(path, false) ||
            !update::parseDecimal64(sizeText, size) ||
            size > update::kInventoryTotalLimit - total ||
            inventory.records.size() >= update::kInventoryRecordLimit) {
            error = "File inventory contains an unsafe path, size, or checksum.";
            return false;
        }
        // Compared in lower case, because "Data.bin" and "data.bin" are one file on a file system
        // that ignores case.
        if (!lowerPaths.insert(update::toLowerAscii(path)).second) {
            error = "File inventory contains a reserved or duplicate path.";
            return false;
        }
        inventory.records.push_back({std::string(path), update::toLowerAscii(digest), size});
        total += size;
    }
    // A path cannot be both a file and a folder. For "data/maps/x.bin" the prefixes "data" and
    // "data/maps" are looked up among the files. This needs a second pass, as the conflicting
    // record may come later in the text.
    for (const InventoryRecord& record : inventory.records) {
        const std::string lower = update::toLowerAscii(record.path);
        for (std::size_t slash = lower.find('/'); slash != std::string::npos;
             slash = lower.find('/', slash + 1)) {
            if (lowerPaths.count(lower.substr(0, slash)) != 0) {
                error = "File inventory has conflicting file and directory paths.";
                return false;
            }
        }
    }
    // The paths are joined into a list and parsed again, so the inventory must meet the same rule
    // on required entries as the managed-file list. Accepted paths hold no line breaks, so the
    // split returns them unchanged.
    std::string listText;
    for (const InventoryRecord& record : inventory.records)
        listText += record.path + "\n";
    update::ManagedFileList list;
    // The set holds lower-case paths, and this lookup works because the constant is itself in
    // lower case.
    if (lowerPaths.count(std::string(update::kReleaseFileName)) == 0) {
        error = "File inventory is missing release metadata.";
        return false;
    }
    if (!update::parseManagedFileList(listText, list, error)) return false;
    return true;
}

// Goes from cheap to costly: the type without following a link, then the size, and the hash only
// if both fit. An error at any step counts as no match, so an unreadable installed file is fetched
// anew. stageIncremental uses the same test on the staged copies.
bool installedFileMatches(const std::filesystem::path& path, const InventoryRecord& record) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status)) return false;
    if (std::filesystem::file_size(path, ec) != record.size || ec) return false;
    std::string digest;
    std::string error;
    return update::sha256File(path, digest, error) && digest == record.sha256;
}

// Returns false in two ways: with an error text when a step fails, or without adding one when the
// incremental road does not apply. The latter happens when a local manifest comes without an
// inventory, or when the changed files would not be smaller than the package. The staging folder
// may be partly filled after a failure.
bool stageIncremental(const Arguments& arguments, const update::Manifest& manifest,
                      const std::filesystem::path& workFolder,
                      const std::filesystem::path& stagingFolder, const ProgressCallback& progress,
                      std::string& error, const UpdateEnvironment& environment) {
    const std::filesystem::path inventoryPath = workFolder / update::kInventoryFileName;
    if (arguments.manifestFile.empty()) {
        if (!update::downloadHttpsFile(manifest.url + std::string(update::kInventorySuffix),
                                       inventoryPath, update::kInventoryLimit,
                                       update::DownloadBound::InventoryTime, {}, error,
                                       environment.transfer))
            return false;
    } else if (!arguments.inventoryFile.empty()) {
        int code = 0;
        if (!platform::copyRegularFile(arguments.inventoryFile, inventoryPath, true, code))
            return failWith(error, "Unable to read the local file inventory.");
    } else {
        return false;
    }

    std::string text;
    std::string parseError;
    FileInventory inventory;
    if (!update::readMetadataFile(inventoryPath, text, error, update::kInventoryLimit))
        return false;
    if (!parseFileInventory(text, manifest, inventory, parseError))
        return failWith(error, update::widenText(parseError));

    reportProgress(progress, "Checking installed files...", 9);
    const std::filesystem::path& install = arguments.installFolder;
    std::vector<bool> matches;
    std::uint64_t changedBytes = 0;
    std::uint64_t changedFiles = 0;
    for (const InventoryRecord& record : inventory.records) {
        // Tested before the file is opened for comparison, so that a refused path ends the update
        // before its content is read.
        if (!refuseReparsePoints(install, record.path))
            return failWith(error, "The installation contains a reparse point in a managed path.");
        matches.push_back(installedFileMatches(install / record.path, record));
        if (!matches.back()) {
            changedBytes += record.size;
            ++changedFiles;
        }
    }
    // Changed files of 300 bytes against a package of 300 bytes gain nothing, so equality also
    // ends here. Nothing has been staged at this point.
    if (changedBytes >= manifest.size) return false;

    std::uint64_t reused = 0;
    std::uint64_t fetched = 0;
    std::uint64_t fetchedBytes = 0;
    for (std::size_t i = 0; i < inventory.records.size(); ++i) {
        const InventoryRecord& record = inventory.records[i];
        const std::filesystem::path target = stagingFolder / record.path;
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) return failWith(error, "Unable to prepare an updated file folder.");
        int code = 0;
        if (matches[i]) {
            if (!platform::copyRegularFile(install / record.path, target, false, code))
                return failWith(error, "Unable to reuse an installed file.");
            ++reused;
        } else {
            ++fetched;
            // Places the bar at the start of this file: 25 of 100 changed bytes give 25 * 65 / 100
            // + 12 = 28. The total is 0 when the changed files are all empty, and the test avoids
            // dividing by it.
            const std::uint64_t percent =
                changedBytes == 0 ? 12 : fetchedBytes * 65 / changedBytes + 12;
            reportProgress(progress,
                           "Downloading changed files (" + std::to_string(fetched) + " of " +
                               std::to_string(changedFiles) + ")...",
                           static_cast<std::uint32_t>(percent));
            const std::string name = objectFileName(record.sha256);
            if (!arguments.objectDirectory.empty()) {
                if (!platform::copyRegularFile(arguments.objectDirectory / name, target, false,
                                               code))
                    return failWith(error, "Unable to read a local update object.");
            } else if (!update::downloadHttpsFile(
                           environment.transfer.downloadsAddress + name, target, record.size,
                           update::DownloadBound::LowestRate,
                           reportChangedFilesProgress(changedBytes, fetchedBytes, progress), error,
                           environment.transfer)) {
                return false;
            }
            fetchedBytes += record.size;
        }
        // Reused files are checked again as well, since the installed file may have changed
        // between the comparison and the copy.
        if (!installedFileMatches(target, record))
            return failWith(error, "An updated file failed size or SHA-256 verification.");
    }

    std::string listText;
    update::ManagedFileList list;
    std::string listError;
    std::set<std::string> listed;
    std::set<std::string> recorded;
    for (const InventoryRecord& record : inventory.records)
        recorded.insert(record.path);
    const bool listRead =
        update::readMetadataFile(stagingFolder / update::kManagedListName, listText, listError,
                                 update::kManagedListLimit) &&
        update::parseManagedFileList(listText, list, listError);
    if (listRead) listed.insert(list.paths.begin(), list.paths.end());
    // Sets are compared, so the order of the paths may differ but neither side may have one more.
    // A list that cannot be read gives the same error, because its own text stays in listError.
    if (!listRead || listed != recorded)
        return failWith(error, "The file inventory and managed-file list do not match.");

    writeTransferSummary(workFolder, reused, fetched, fetchedBytes);
    reportProgress(progress, "Changed files verified; unchanged files reused.", 84);
    return true;
}

}  // namespace halcyra::updater
