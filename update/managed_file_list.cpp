/*
 * Decides which relative paths the update code accepts and reads the managed-file list through
 * that rule. A path is cut at its slashes and each piece must pass the component test by itself;
 * one bad piece refuses the whole path. The list parser takes one path per line, skips blank
 * lines, refuses repeats, and looks for the required entries only after the whole text is read.
 */
#include "update/managed_file_list.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "update/update_constants.h"
#include "update/update_text.h"

namespace halcyra::update {
namespace {

constexpr std::array<std::string_view, 4> kDeviceNames{"CON", "PRN", "AUX", "NUL"};
constexpr std::array<std::string_view, 3> kRequiredPaths{kManagedListName, kClientExecutableName,
                                                         kUpdaterExecutableName};

bool isPathByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '.' || c == '_';
}

// Device names count with an extension too: "nul.txt" is cut at its first dot to "nul",
// upper-cased and matched. "com1.log" matches as well, while "COM10" has five characters and does
// not.
bool isDeviceStem(std::string_view component) {
    const std::string stem = toUpperAscii(component.substr(0, component.find('.')));
    if (std::find(kDeviceNames.begin(), kDeviceNames.end(), stem) != kDeviceNames.end())
        return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
           stem[3] >= '0' && stem[3] <= '9';
}

bool isSafeComponent(std::string_view component) {
    if (component.empty() || component == "." || component == "..") return false;
    // Windows drops trailing dots and spaces, so two different texts could name one file.
    if (component.back() == '.' || component.back() == ' ') return false;
    if (toLowerAscii(component) == kWorkFolderName) return false;
    if (isDeviceStem(component)) return false;
    return std::all_of(component.begin(), component.end(), isPathByte);
}

}  // namespace

bool isSafeRelativePath(std::string_view path, bool allowTrailingSlash) {
    if (path.empty() || path.size() > kSafePathLengthLimit) return false;
    if (path.front() == '/' || path.front() == '\\') return false;
    // The length 3 is given because the set itself holds a NUL, at which a plain literal would
    // end.
    if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
    if (path.back() == '/') {
        if (!allowTrailingSlash) return false;
        path.remove_suffix(1);
    }
    for (;;) {
        const std::size_t slash = path.find('/');
        // An empty piece is refused, so "a//b" fails at its second piece.
        if (!isSafeComponent(path.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

bool parseManagedFileList(std::string_view text, ManagedFileList& list, std::string& error) {
    list.paths.clear();
    error.clear();
    if (text.empty() || text.size() > kManagedListLimit ||
        text.find('\0') != std::string_view::npos) {
        error = "Managed-file list size is invalid.";
        return false;
    }
    std::unordered_set<std::string_view> taken;
    while (!text.empty()) {
        const std::string_view line = takeLine(text);
        if (line.empty()) continue;
        if (!isSafeRelativePath(line, false) || !taken.insert(line).second) {
            error = "Managed-file list contains an unsafe or duplicate path.";
            return false;
        }
        // On a later failure the paths stored so far stay in the list, so it counts only after a
        // true result.
        list.paths.emplace_back(line);
        if (list.paths.size() > kManagedPathLimit) {
            error = "Managed-file list is too large.";
            return false;
        }
    }
    for (const std::string_view required : kRequiredPaths) {
        if (taken.count(required) == 0) {
            error = "Managed-file list is missing a required runtime.";
            return false;
        }
    }
    return true;
}

}  // namespace halcyra::update
