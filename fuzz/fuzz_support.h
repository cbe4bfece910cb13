#pragma once
// What the fuzz targets and their seed writer share: the abort that marks a broken promise, a
// private scratch folder for readers that only take a path, and the fixtures a seed must match
// to reach past the first checks (the release an inventory belongs to, the passkey master key).

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <string_view>

#include "update/manifest.h"

namespace halcyra::fuzzing {

// A broken promise of the code under test: libFuzzer reports the input and stops.
inline void require(bool condition) {
    if (!condition) std::abort();
}

// A folder of its own under the system's temporary folder, removed when the process ends
// normally (a crash leaves it for a look).
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view purpose) {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("halcyra-fuzz-" + std::string(purpose) + "-" + std::to_string(random()) +
                 std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Replaces the file. The old one is removed rather than cut to nothing: a file system may flush
// a truncated file to disk at once, which would cost more than the run it serves.
inline void writeBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view textOf(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The downloads address the manifest target checks package addresses against.
inline constexpr std::string_view kDownloadsAddress = "https://updates.example/downloads/";

// The release the inventory target's inventories describe.
inline update::Manifest inventoryRelease() {
    update::Manifest manifest;
    manifest.release = 229;
    manifest.protocol = 139;
    manifest.version = "0.9.229";
    manifest.sha256 = std::string(64, 'c');
    manifest.size = 1000;
    return manifest;
}

// The lines an inventory of that release starts with.
inline std::string inventoryHeader() {
    return "ZEV-FILES/1\narchive=" + std::string(64, 'c') +
           "\nrelease=229\nprotocol=139\nversion=0.9.229\n";
}

// The passkey target seals and opens under this master key, so sealed seeds written at build
// time open at run time.
inline constexpr std::array<uint8_t, 32> kPasskeyMasterKey = {
    0x5a, 0x1e, 0x07, 0xc3, 0x91, 0x44, 0x2b, 0xe8, 0x6d, 0x30, 0xf2, 0x19, 0xa7, 0x8c, 0x55, 0x0e,
    0xbb, 0x62, 0x3f, 0xd4, 0x08, 0x97, 0xe1, 0x4a, 0x26, 0x7d, 0xc0, 0x13, 0x58, 0xaf, 0x3c, 0x81};

// Puts the master key where a key store without a keyring looks for it: keys/device.key,
// readable by the owner only.
inline std::filesystem::path installPasskeyMasterKey(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const fs::path keys = folder / "keys";
    fs::create_directories(keys);
    fs::permissions(keys, fs::perms::owner_all, fs::perm_options::replace);
    const fs::path file = keys / "device.key";
    writeBytes(file, kPasskeyMasterKey);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    return keys;
}

}  // namespace halcyra::fuzzing
