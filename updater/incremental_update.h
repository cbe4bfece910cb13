#pragma once
// Staging a release from the installed files plus only the changed ones, driven by the file
// inventory "ZEV-FILES/1".

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "update/manifest.h"
#include "updater/arguments.h"
#include "updater/update_types.h"

namespace halcyra::updater {

struct InventoryRecord {
    std::string path;
    std::string sha256;  // lower case
    std::uint64_t size = 0;
};

struct FileInventory {
    std::vector<InventoryRecord> records;
};

bool parseFileInventory(std::string_view text, const update::Manifest& manifest,
                        FileInventory& inventory, std::string& error);

// A regular file (not a link) of the record's size and digest; any failure is false.
bool installedFileMatches(const std::filesystem::path& path, const InventoryRecord& record);

std::string objectFileName(std::string_view digest);

// True when staging (existing and empty) holds exactly the release's files, all verified.
bool stageIncremental(const Arguments& arguments, const update::Manifest& manifest,
                      const std::filesystem::path& workFolder,
                      const std::filesystem::path& stagingFolder, const ProgressCallback& progress,
                      std::string& error, const UpdateEnvironment& environment);

}  // namespace halcyra::updater
