/*
 * Supplies the settings of a real run from built-in values and passes progress on to a callback
 * that may be absent.
 */
#include "updater/update_types.h"

#include <algorithm>

#include "platform/archive/archive_tool.h"
#include "update/update_addresses.h"
#include "update/update_constants.h"

namespace halcyra::updater {

UpdateEnvironment productionEnvironment() {
    UpdateEnvironment environment;
    // The packageVerified hook stays empty, so runUpdate skips it.
    environment.transfer = update::defaultTransferOptions();
    environment.manifestAddress = std::string(update::builtInManifestAddress());
    environment.archiveTool = platform::archiveToolPath();
    environment.parentWaitMs = update::kParentWaitMs;
    environment.unpackedSizeLimit = update::kUnpackedSizeLimit;
    return environment;
}

void reportProgress(const ProgressCallback& progress, std::string text, std::uint32_t percent) {
    // Larger values are capped: 130 arrives as 100.
    if (progress) progress(std::move(text), std::min<std::uint32_t>(percent, 100));
}

}  // namespace halcyra::updater
