// The managed-file list names every file an update may replace or remove; it comes inside the
// downloaded package. An accepted list must only name safe, distinct paths.

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "update/managed_file_list.h"
#include "update/update_constants.h"

using namespace halcyra;
using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    update::ManagedFileList list;
    std::string error;
    if (!update::parseManagedFileList(fuzzing::textOf(std::span(data, size)), list, error)) {
        require(!error.empty());
        return 0;
    }
    require(error.empty());
    require(list.paths.size() <= update::kManagedPathLimit);
    const std::set<std::string> distinct(list.paths.begin(), list.paths.end());
    require(distinct.size() == list.paths.size());
    for (const std::string& path : list.paths)
        require(update::isSafeRelativePath(path, false));
    require(distinct.count(std::string(update::kManagedListName)) == 1);
    require(distinct.count(std::string(update::kClientExecutableName)) == 1);
    require(distinct.count(std::string(update::kUpdaterExecutableName)) == 1);
    return 0;
}
