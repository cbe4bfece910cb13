/*
 * Drives the archive tool and judges what it reports before an unpacked package is used. One
 * function runs the tool and turns its outcome into a single error text; two work on listing text
 * the caller passes in, one on entry names and one on the sizes of a verbose listing; the last
 * walks the extracted folder and gathers the files really there. They share no state and do not
 * call one another, so the order of the steps is the caller's. Each returns false with error set
 * at the first fault it meets.
 */
#include "updater/package_unpacking.h"

#include <unordered_set>

#include "platform/files/files.h"
#include "platform/process/process.h"
#include "update/managed_file_list.h"
#include "update/update_constants.h"
#include "update/update_text.h"

namespace halcyra::updater {
namespace {

// Names the limit in the largest unit that divides it evenly, so the amount shown is exact:
// 2147483648 gives "2 GiB", while 1610612736 is no whole number of GiB and gives "1536 MiB".
std::string tooLargeText(std::uint64_t limit) {
    constexpr std::uint64_t kMiB = 1048576;
    constexpr std::uint64_t kGiB = 1024 * kMiB;
    const std::string amount = limit % kGiB == 0   ? std::to_string(limit / kGiB) + " GiB"
                               : limit % kMiB == 0 ? std::to_string(limit / kMiB) + " MiB"
                                                   : std::to_string(limit) + " bytes";
    return "The update archive unpacks to more than " + amount + ".";
}

// The fields of a listing line, split at runs of blanks.
std::string_view field(std::string_view line, std::size_t index) {
    // Each turn drops the blanks before a field, then returns it or cuts it off and counts index
    // down. With "a  b c" and index 1, the first turn removes "a" and the second returns "b". A
    // line with too few fields gives an empty view.
    for (;;) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) return {};
        line.remove_prefix(start);
        const std::size_t end = line.find(' ');
        if (index == 0) return line.substr(0, end);
        if (end == std::string_view::npos) return {};
        line.remove_prefix(end);
        --index;
    }
}

}  // namespace

bool runArchiveTool(const std::filesystem::path& tool, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder, std::string& output, std::string& error,
                    std::uint64_t fileSizeLimit) {
    const platform::CapturedRun run = platform::runCaptured(
        tool, arguments, folder, update::kArchiveOutputLimit, output, fileSizeLimit);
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
    // Asked before the exit code, so that a run stopped by the size cap is reported with the limit
    // and not as a package the tool rejected.
    if (run.fileSizeExceeded) {
        error = tooLargeText(fileSizeLimit);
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
        // A folder "data/" and a file "data" must count as the same name, so the slash is dropped
        // for the duplicate test; the path check below still gets the whole line.
        if (name.back() == '/') name.remove_suffix(1);
        if (!update::isSafeRelativePath(line, true)) {
            error = "The update archive contains an unsafe path.";
            return false;
        }
        // Counting comes before the insert, so names never grows past the limit. Folders count
        // too, blank lines do not.
        if (++count > update::kArchiveListingEntryLimit) {
            error = "The update archive contains more than " +
                    std::to_string(update::kArchiveListingEntryLimit) + " entries.";
            return false;
        }
        if (!names.insert(name).second) {
            error = "The update archive contains a duplicate entry.";
            return false;
        }
    }
    if (count == 0) {
        error = "The update archive is empty.";
        return false;
    }
    return true;
}

bool checkUnpackedSize(std::string_view listing, std::uint64_t limit, std::string& error) {
    std::uint64_t total = 0;
    while (!listing.empty()) {
        const std::string_view line = update::takeLine(listing);
        if (line.empty()) continue;
        // Mode, links, owner, group, then the size; a device has "major,minor" there and no data.
        const std::string_view size = field(line, 4);
        const std::size_t comma = size.find(',');
        std::uint64_t bytes = 0;
        std::uint64_t number = 0;
        // Both halves must be numbers, as in "8,0", for the entry to be skipped as a device;
        // number is only a place for the parser to write to.
        if (comma != std::string_view::npos &&
            update::parseDecimal64(size.substr(0, comma), number) &&
            update::parseDecimal64(size.substr(comma + 1), number))
            continue;
        if (!update::parseDecimal64(size, bytes)) {
            error = "The update archive listing could not be read.";
            return false;
        }
        // total never exceeds limit, so this subtraction cannot wrap, whereas total + bytes could
        // for a huge listed size. With a limit of 100 and a total of 90, an entry of 10 passes and
        // one of 11 is refused.
        if (bytes > limit - total) {
            error = tooLargeText(limit);
            return false;
        }
        total += bytes;
    }
    return true;
}

bool collectStagedFiles(const std::filesystem::path& staging, std::set<std::string>& files,
                        std::string& error) {
    // Filled as the walk goes on, so after a failure it may hold only part of the set.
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
        // symlink_status looks at the entry itself, so a link to a folder is not skipped as a
        // folder but reaches the type test below and is refused.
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
    // An increment that fails turns the iterator into the end iterator, which looks like a
    // finished walk, so the error code has to be checked once more here.
    if (ec) {
        error = "Unable to inspect the extracted update.";
        return false;
    }
    return true;
}

}  // namespace halcyra::updater
