#pragma once
// The in-game manifest check: a detached worker fetches the release manifest into a record that
// the main thread polls once a frame.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "update/manifest.h"

namespace halcyra {

inline constexpr const char* kUpdateCheckIncompleteText = "Update check could not complete.";

// Shared by the main thread and one worker. The worker writes ok, manifest and error, then sets
// done with release ordering; the main thread reads them only after it has seen done set.
struct ManifestCheck {
    std::atomic<uint8_t> done{0};
    uint8_t ok = 0;
    update::Manifest manifest;
    std::string error;
};

// Fills the manifest and an error text; true when the manifest was fetched and parsed.
using ManifestFetch = bool (*)(update::Manifest& manifest, std::string& error);

// Starts the worker with its own reference to the check; false when no thread could be started.
using ManifestWorkerStart = bool (*)(std::shared_ptr<ManifestCheck> check, ManifestFetch fetch);

// The manifest at this build's address. Without a built-in address there is nothing to ask, and
// the check ends as incomplete.
bool fetchBuiltInManifest(update::Manifest& manifest, std::string& error);

// Starts a check on a detached thread and returns the caller's reference. A null fetch means
// fetchBuiltInManifest. When the thread cannot be started the check is returned already done
// and failed, so the caller's poll reports it like any other failure.
std::shared_ptr<ManifestCheck> startManifestCheck(ManifestFetch fetch = nullptr,
                                                  ManifestWorkerStart startWorker = nullptr);

// The worker thread's body: fetches, records the outcome and sets done last.
void manifestCheckWorker(std::shared_ptr<ManifestCheck> check, ManifestFetch fetch);

// Acquire read of the done flag; after true the other members are the worker's final values.
bool isManifestCheckDone(const ManifestCheck& check);

}  // namespace halcyra
