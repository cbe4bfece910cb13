#pragma once
// Addresses built into this build (CMake cache variables); each may be empty, and then no
// update check is made.

#include <string>
#include <string_view>

namespace halcyra::update {

// HTTPS address of the release manifest ("<downloads address>ZEV-alpha.manifest").
std::string_view builtInManifestAddress();
// The folder that holds the release files: the manifest address up to its last "/".
std::string builtInDownloadsAddress();
std::string downloadsAddressOf(std::string_view manifestAddress);
std::string_view latestBuildAddress();
std::string_view websiteHost();

}  // namespace halcyra::update
