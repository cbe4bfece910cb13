#include "shell/updating/manifest_check.h"

#include <system_error>
#include <thread>
#include <utility>

#include "update/https_transfer.h"
#include "update/update_addresses.h"

namespace halcyra {
namespace {

bool startDetachedWorker(std::shared_ptr<ManifestCheck> check, ManifestFetch fetch) {
    try {
        std::thread(manifestCheckWorker, std::move(check), fetch).detach();
    } catch (const std::system_error&) {
        // No thread could be made (resource limits): the check fails instead of ending the game.
        return false;
    }
    return true;
}

void finishCheck(ManifestCheck& check, bool ok) {
    check.ok = ok ? 1 : 0;
    check.done.store(1, std::memory_order_release);
}

}  // namespace

bool fetchBuiltInManifest(update::Manifest& manifest, std::string& error) {
    const std::string_view address = update::builtInManifestAddress();
    if (address.empty()) {
        error = kUpdateCheckIncompleteText;
        return false;
    }
    return update::fetchManifest(address, manifest, error);
}

void manifestCheckWorker(std::shared_ptr<ManifestCheck> check, ManifestFetch fetch) {
    if (!check) return;
    bool ok = false;
    try {
        ok = (fetch != nullptr ? fetch : fetchBuiltInManifest)(check->manifest, check->error);
    } catch (...) {
        // Whatever the transfer threw (out of memory above all) must not end the process from a
        // thread the player never sees.
        ok = false;
        check->error = kUpdateCheckIncompleteText;
    }
    finishCheck(*check, ok);
    // The reference held by this thread is dropped on return; the record lives on while the
    // main thread still holds it.
}

std::shared_ptr<ManifestCheck> startManifestCheck(ManifestFetch fetch,
                                                  ManifestWorkerStart startWorker) {
    std::shared_ptr<ManifestCheck> check = std::make_shared<ManifestCheck>();
    if (!(startWorker != nullptr ? startWorker : startDetachedWorker)(check, fetch)) {
        check->error = kUpdateCheckIncompleteText;
        finishCheck(*check, false);
    }
    return check;
}

bool isManifestCheckDone(const ManifestCheck& check) {
    return check.done.load(std::memory_order_acquire) != 0;
}

}  // namespace halcyra
