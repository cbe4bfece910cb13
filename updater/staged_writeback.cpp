#include "updater/staged_writeback.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <system_error>

#include "platform/files/files.h"

namespace halcyra::updater {
namespace {

namespace fs = std::filesystem;

// Often enough that the disk never idles while the tool writes, rarely enough that walking a
// folder of a couple of thousand entries costs next to nothing.
constexpr std::chrono::milliseconds kPassInterval{20};
// A file still growing is written only up to a whole number of these below its end: a page the
// tool is still filling must not be under writing, or its next write would wait for the disk.
constexpr std::uintmax_t kGrowingGranule = 1 << 20;

struct FileSeen {
    std::uintmax_t size = 0;
    std::uintmax_t startedUpTo = 0;
    bool whole = false;
};

// Sets writing what each regular file gained since the last pass: the settled part of a file
// that grows, all of one that has stopped growing. Links are never followed.
void writeBackWhatGrew(const fs::path& folder, std::map<fs::path, FileSeen>& seen) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        if (!fs::is_regular_file(it->symlink_status(entryError)) || entryError) continue;
        const std::uintmax_t size = it->file_size(entryError);
        if (entryError) continue;
        FileSeen& file = seen[it->path()];
        if (size == file.size) {
            if (!file.whole && size != 0 && platform::startWriteback(it->path())) file.whole = true;
            continue;
        }
        file.size = size;
        file.whole = false;
        const std::uintmax_t settled = size / kGrowingGranule * kGrowingGranule;
        if (settled > file.startedUpTo && platform::startWriteback(it->path(), settled))
            file.startedUpTo = settled;
    }
}

}  // namespace

StagedWriteback::StagedWriteback(const std::filesystem::path& watched) : folder(watched) {
    try {
        thread = std::thread([this] {
            std::map<fs::path, FileSeen> seen;
            std::unique_lock lock(mutex);
            while (!stopping) {
                lock.unlock();
                writeBackWhatGrew(folder, seen);
                lock.lock();
                wake.wait_for(lock, kPassInterval, [this] { return stopping; });
            }
        });
    } catch (const std::system_error&) {
        // No head start; the install's sync does all the waiting.
    }
}

StagedWriteback::~StagedWriteback() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

}  // namespace halcyra::updater
