// The release manifest arrives from the download server: any bytes, up to the size the fetch
// allows. What it accepts must hold the promises the updater builds on.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "update/manifest.h"
#include "update/update_constants.h"
#include "update/update_text.h"

using namespace halcyra;
using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzing::textOf(std::span(data, size));
    update::Manifest manifest;
    std::string error;
    if (!update::parseManifest(text, manifest, error, fuzzing::kDownloadsAddress)) {
        require(!error.empty());
        return 0;
    }
    require(error.empty());
    require(manifest.release != 0 && manifest.protocol != 0);
    require(manifest.size != 0 && manifest.size <= update::kPackageSizeLimit);
    require(!manifest.version.empty() && manifest.version.size() <= update::kVersionLengthLimit);
    require(manifest.notes.size() <= update::kNotesLengthLimit);
    require(update::isHexDigest(manifest.sha256) &&
            manifest.sha256 == update::toLowerAscii(manifest.sha256));
    require(manifest.url.size() <= update::kUrlLengthLimit &&
            manifest.url.starts_with(std::string(fuzzing::kDownloadsAddress) +
                                     std::string(update::kPackagePrefix)) &&
            manifest.url.ends_with(".zip"));
    return 0;
}
