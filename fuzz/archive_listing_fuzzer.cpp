// The archive tool's listing of a downloaded package: the names the package would unpack to,
// checked before anything is unpacked.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "update/managed_file_list.h"
#include "update/update_text.h"
#include "updater/package_unpacking.h"

using namespace halcyra;
using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view listing = fuzzing::textOf(std::span(data, size));
    std::string error;
    const bool accepted = updater::checkArchiveListing(listing, error);
    require(accepted == error.empty());
    if (!accepted) return 0;
    // Every entry it lets through is a path unpacking may create.
    while (!listing.empty()) {
        const std::string_view line = update::takeLine(listing);
        require(line.empty() || update::isSafeRelativePath(line, true));
    }
    return 0;
}
