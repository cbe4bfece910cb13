#pragma once
// Listing and extracting the package with the system archive tool, and collecting what it made.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra::updater {

// Runs the tool (arguments[0] is its path) in folder; output gets standard output and standard
// error together, capped. A fileSizeLimit other than 0 caps every file the tool writes, so that
// an archive cannot unpack to more than its listing said, whatever its headers claim.
bool runArchiveTool(const std::filesystem::path& tool, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder, std::string& output, std::string& error,
                    std::uint64_t fileSizeLimit = 0);

// Every entry a safe path (folders with their "/"), each named once, 1 to 2048 entries.
bool checkArchiveListing(std::string_view listing, std::string& error);

// The sizes of the verbose listing (platform::archiveSizeListArguments) add up to at most
// limit bytes: a small package must not unpack into gigabytes (a sparse entry, a zip bomb).
bool checkUnpackedSize(std::string_view listing, std::uint64_t limit, std::string& error);

// The regular files under staging as "/"-separated relative paths. Links, devices, sockets and
// files with further hard links are refused.
bool collectStagedFiles(const std::filesystem::path& staging, std::set<std::string>& files,
                        std::string& error);

}  // namespace halcyra::updater
