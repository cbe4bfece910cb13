// The file inventory of an incremental update is downloaded beside the package and decides which
// files are fetched and where they go. An odd first byte puts the header of the expected
// release in front of the rest, so the search spends its time on the records.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "update/managed_file_list.h"
#include "update/update_constants.h"
#include "update/update_text.h"
#include "updater/incremental_update.h"

using namespace halcyra;
using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string text = (data[0] & 1) != 0 ? fuzzing::inventoryHeader() : std::string();
    text += fuzzing::textOf(std::span(data + 1, size - 1));

    static const update::Manifest release = fuzzing::inventoryRelease();
    updater::FileInventory inventory;
    std::string error;
    if (!updater::parseFileInventory(text, release, inventory, error)) {
        require(!error.empty());
        return 0;
    }
    require(error.empty());
    require(!inventory.records.empty() &&
            inventory.records.size() <= update::kInventoryRecordLimit);
    uint64_t total = 0;
    bool releaseFile = false;
    for (const updater::InventoryRecord& record : inventory.records) {
        require(update::isSafeRelativePath(record.path, false));
        require(update::isHexDigest(record.sha256) &&
                record.sha256 == update::toLowerAscii(record.sha256));
        require(record.size <= update::kInventoryTotalLimit - total);
        total += record.size;
        // The release file may be named in any letter case.
        releaseFile = releaseFile || update::toLowerAscii(record.path) == update::kReleaseFileName;
    }
    require(releaseFile);
    return 0;
}
