/*
 * Supplies the addresses set at build time through macros and derives the downloads folder from
 * the manifest address, so both share one setting.
 */
#include "update/update_addresses.h"

#ifndef HALCYRA_MANIFEST_URL
#define HALCYRA_MANIFEST_URL ""
#endif
#ifndef HALCYRA_LATEST_BUILD_URL
#define HALCYRA_LATEST_BUILD_URL ""
#endif
#ifndef HALCYRA_WEBSITE_HOST
#define HALCYRA_WEBSITE_HOST ""
#endif

namespace halcyra::update {

std::string_view builtInManifestAddress() {
    return HALCYRA_MANIFEST_URL;
}

std::string downloadsAddressOf(std::string_view manifestAddress) {
    const std::size_t slash = manifestAddress.rfind('/');
    if (slash == std::string_view::npos) return {};
    return std::string(manifestAddress.substr(0, slash + 1));
}

std::string builtInDownloadsAddress() {
    return downloadsAddressOf(builtInManifestAddress());
}

std::string_view latestBuildAddress() {
    return HALCYRA_LATEST_BUILD_URL;
}

std::string_view websiteHost() {
    return HALCYRA_WEBSITE_HOST;
}

}  // namespace halcyra::update
