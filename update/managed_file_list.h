#pragma once
// The managed-file list "ZEV_MANAGED_FILES.txt" and the one rule every outside path passes.

#include <string>
#include <string_view>
#include <vector>

namespace halcyra::update {

// Paths in file order, "/" separated, relative to the folder that holds the list.
struct ManagedFileList {
    std::vector<std::string> paths;
};

bool parseManagedFileList(std::string_view text, ManagedFileList& list, std::string& error);

// True when path stays inside its folder, away from the work folder, and names only ordinary
// files. allowTrailingSlash admits one final "/" (folder entries of a package listing).
bool isSafeRelativePath(std::string_view path, bool allowTrailingSlash);

}  // namespace halcyra::update
