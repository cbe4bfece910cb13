#pragma once
// The transfer half of the update module: the manifest fetch, file downloads and SHA-256.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "update/manifest.h"
#include "update/update_constants.h"

namespace halcyra::update {

// Bytes received so far and the advertised total (0 when the server sent none).
using DownloadProgress = std::function<void(std::uint64_t received, std::uint64_t total)>;

// How transfers reach the update host. Production uses the defaults; tests shorten the
// time-outs, trust their own certificate authority and name their own downloads address.
struct TransferOptions {
    std::uint32_t resolveTimeoutMs = kResolveTimeoutMs;
    std::uint32_t connectTimeoutMs = kConnectTimeoutMs;
    std::uint32_t sendTimeoutMs = kSendTimeoutMs;
    std::uint32_t receiveTimeoutMs = kReceiveTimeoutMs;
    std::uint32_t manifestTransferMs = kManifestTransferMs;
    std::uint32_t inventoryTransferMs = kInventoryTransferMs;
    std::uint32_t lowestRateBytesPerSecond = kLowestRateBytesPerSecond;
    std::uint32_t lowestRateWindowMs = kLowestRateWindowMs;
    std::string trustedAuthorityFile;
    std::string downloadsAddress;
};

TransferOptions defaultTransferOptions();

// What bounds a download beyond the stall time-out: the file inventory, at most 384 KiB,
// arrives whole within its time; packages and changed files keep up the lowest rate.
enum class DownloadBound {
    InventoryTime,
    LowestRate,
};

// The manifest must arrive whole within options.manifestTransferMs.
bool fetchManifest(std::string_view url, Manifest& manifest, std::string& error,
                   const TransferOptions& options);
bool fetchManifest(std::string_view url, Manifest& manifest, std::string& error);

// Streams the body to path under limit bytes. When streamedDigest is given it receives the
// SHA-256 of exactly the bytes written, so the caller need not read the file again. The file
// is not synced: the caller reads it back, and syncs whatever it installs from it.
bool downloadHttpsFile(std::string_view url, const std::filesystem::path& path, std::uint64_t limit,
                       DownloadBound bound, const DownloadProgress& progress, std::string& error,
                       const TransferOptions& options, std::string* streamedDigest = nullptr);

// Copies the local file at from to the new file to (unsynced) and gives the SHA-256 of exactly
// the bytes copied, from that same single pass; hexDigest stays empty only when the hash could
// not be computed. What is later read from to is what was hashed, whatever becomes of from.
// code holds the errno value of a failure.
bool copyHashing(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::string& hexDigest, int& code);

// Lower-case hex SHA-256 of bytes held in memory.
std::string sha256Hex(std::string_view bytes);

bool sha256File(const std::filesystem::path& path, std::string& hexDigest, std::string& error);

}  // namespace halcyra::update
