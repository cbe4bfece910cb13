#pragma once
// The release manifest "ZEV-UPDATE/1" and the reader of local update metadata files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace halcyra::update {

struct Manifest {
    std::uint32_t release = 0;
    std::uint16_t protocol = 0;
    bool mandatory = false;
    std::uint64_t size = 0;
    std::string version;
    std::string url;
    std::string sha256;
    std::string notes;
};

// The package url must lie in downloadsAddress (followed by "ZEV-"); the client and the updater
// pass the built-in address, tests their own server's.
bool parseManifest(std::string_view text, Manifest& manifest, std::string& error,
                   std::string_view downloadsAddress);
bool parseManifest(std::string_view text, Manifest& manifest, std::string& error);

// Reads a whole local file of at most limit bytes; an empty file is refused too.
bool readMetadataFile(const std::filesystem::path& path, std::string& bytes, std::string& error,
                      std::uint64_t limit);

}  // namespace halcyra::update
