#pragma once
// Listing and extracting the package with the system archive tool, and collecting what it made.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra::updater {

// Runs the tool (arguments[0] is its path) in folder; output gets standard output and standard
// error together, capped.
bool runArchiveTool(const std::filesystem::path& tool, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder, std::string& output, std::string& error);

// Every entry a safe path (folders with their "/"), each named once, 1 to 2048 entries.
bool checkArchiveListing(std::string_view listing, std::string& error);

// The regular files under staging as "/"-separated relative paths. Links, devices, sockets and
// files with further hard links are refused.
bool collectStagedFiles(const std::filesystem::path& staging, std::set<std::string>& files,
                        std::string& error);

}  // namespace halcyra::updater
