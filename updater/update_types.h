#pragma once
// Shared shapes of an update run: the progress callback and the run's seams.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "update/https_transfer.h"

namespace halcyra::updater {

// A status text and a percentage 0-100; may be empty.
using ProgressCallback = std::function<void(std::string text, std::uint32_t percent)>;

// Where a run reaches the outside world. Production values come from productionEnvironment();
// tests point them at their own HTTPS server and shorten the waits.
struct UpdateEnvironment {
    update::TransferOptions transfer;
    std::string manifestAddress;
    std::filesystem::path archiveTool;
    std::uint32_t parentWaitMs = 0;
    std::uint64_t unpackedSizeLimit = 0;  // what a complete package may unpack to, in bytes
    // Tests only: called once the package has passed its size and digest checks, before the
    // archive tool first reads it, so that a test can change the package's source there.
    std::function<void()> packageVerified;
};

UpdateEnvironment productionEnvironment();

void reportProgress(const ProgressCallback& progress, std::string text, std::uint32_t percent);

}  // namespace halcyra::updater
