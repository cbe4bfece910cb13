#include "updater/parallel_sync.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <set>
#include <system_error>
#include <thread>

#include "platform/files/files.h"

namespace halcyra::updater {
namespace {

namespace fs = std::filesystem;

// Enough waiters to keep the disk's queue full; more would only wait on the same commits.
constexpr std::size_t kSyncThreads = 8;

// Runs task(0) .. task(count - 1) on up to kSyncThreads threads, the calling one among them;
// false when any task failed.
bool runInParallel(std::size_t count, const std::function<bool(std::size_t)>& task) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            if (!task(i)) ok = false;
        }
    };
    std::vector<std::thread> helpers;
    try {
        while (helpers.size() + 1 < std::min(count, kSyncThreads))
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer helpers; the calling thread takes what they would have.
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    return ok;
}

std::vector<fs::path> foldersOf(const fs::path& root, const std::vector<std::string>& paths) {
    std::set<fs::path> folders{root};
    for (const std::string& path : paths)
        folders.insert((root / path).parent_path());
    return {folders.begin(), folders.end()};
}

}  // namespace

bool syncFilesAndFolders(const std::filesystem::path& root, const std::vector<std::string>& paths) {
    // Every file set writing first, so that the disk takes them together and each flush below
    // waits only for what is left of its own file.
    for (const std::string& path : paths)
        platform::startWriteback(root / path);
    const std::vector<fs::path> folders = foldersOf(root, paths);
    return runInParallel(paths.size() + folders.size(), [&](std::size_t i) {
        if (i >= paths.size()) {
            platform::syncFolder(folders[i - paths.size()]);
            return true;
        }
        int code = 0;
        return platform::syncFile(root / paths[i], code) || code == ENOENT;
    });
}

void syncFolders(const std::filesystem::path& root, const std::vector<std::string>& paths) {
    const std::vector<fs::path> folders = foldersOf(root, paths);
    runInParallel(folders.size(), [&](std::size_t i) {
        platform::syncFolder(folders[i]);
        return true;
    });
}

}  // namespace halcyra::updater
