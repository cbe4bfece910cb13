#include "updater/staged_writeback.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <system_error>
#include <vector>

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
// Files from this size on are flushed as soon as they are whole. Smaller ones cost the install's
// sync next to nothing, which flushes them all at once, while a flush of each as the tool goes
// on would only add journal commits under its feet.
constexpr std::uintmax_t kEarlyFlushBytes = 1 << 20;

struct FileSeen {
    std::uintmax_t size = 0;
    std::uintmax_t startedUpTo = 0;
    std::uint64_t firstPass = 0;  // the pass that found it
    bool whole = false;           // set writing in full
};

struct WatchState {
    std::map<fs::path, FileSeen> seen;
    std::uint64_t pass = 0;
    std::uint64_t latestFirstPass = 0;
};

struct Entry {
    fs::path path;
    std::uintmax_t size = 0;
};

// Regular files under folder with their sizes; links are never followed.
std::vector<Entry> regularFiles(const fs::path& folder) {
    std::vector<Entry> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        if (!fs::is_regular_file(it->symlink_status(entryError)) || entryError) continue;
        const std::uintmax_t size = it->file_size(entryError);
        if (!entryError) files.push_back({it->path(), size});
    }
    return files;
}

// Sets writing what each regular file gained since the last pass: the settled part of a file
// that grows, all of one the tool is done with. The tool writes one file after another, so a
// file is done once it stops growing or a file found after it appears; once the tool has ended
// (finished) every file is. Large files that became whole are added to flush.
void writeBackWhatGrew(const fs::path& folder, WatchState& state, bool finished,
                       std::vector<fs::path>& flush) {
    ++state.pass;
    const std::vector<Entry> files = regularFiles(folder);
    for (const Entry& entry : files) {
        const auto [found, added] = state.seen.try_emplace(entry.path);
        if (added) {
            found->second.firstPass = state.pass;
            state.latestFirstPass = state.pass;
        }
    }
    for (const Entry& entry : files) {
        FileSeen& file = state.seen[entry.path];
        const bool grew = entry.size != file.size;
        file.size = entry.size;
        if (grew) file.whole = false;
        if (finished || !grew || file.firstPass < state.latestFirstPass) {
            if (!file.whole && entry.size != 0 && platform::startWriteback(entry.path)) {
                file.whole = true;
                if (!finished && entry.size >= kEarlyFlushBytes) flush.push_back(entry.path);
            }
            continue;
        }
        const std::uintmax_t settled = entry.size / kGrowingGranule * kGrowingGranule;
        if (settled > file.startedUpTo && platform::startWriteback(entry.path, settled))
            file.startedUpTo = settled;
    }
}

}  // namespace

StagedWriteback::StagedWriteback(const std::filesystem::path& watched) : folder(watched) {
    bool flushing = false;
    try {
        flusher = std::thread([this] {
            std::unique_lock lock(mutex);
            for (;;) {
                wake.wait(lock, [this] { return stopping || !whole.empty(); });
                // What is left goes to the install's sync, which flushes all files at once.
                if (stopping) return;
                const fs::path path = std::move(whole.front());
                whole.pop_front();
                lock.unlock();
                int code = 0;
                platform::syncFile(path, code);
                lock.lock();
            }
        });
        flushing = true;
    } catch (const std::system_error&) {
        // No early flushes; the install's sync waits for every file.
    }
    try {
        watcher = std::thread([this, flushing] {
            WatchState state;
            std::vector<fs::path> flush;
            std::unique_lock lock(mutex);
            while (!stopping) {
                lock.unlock();
                flush.clear();
                writeBackWhatGrew(folder, state, false, flush);
                lock.lock();
                if (flushing && !flush.empty()) {
                    whole.insert(whole.end(), flush.begin(), flush.end());
                    wake.notify_all();
                }
                wake.wait_for(lock, kPassInterval, [this] { return stopping; });
            }
            lock.unlock();
            // The tool has ended: the last file's end goes to the disk before anyone waits.
            writeBackWhatGrew(folder, state, true, flush);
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
    if (watcher.joinable()) watcher.join();
    if (flusher.joinable()) flusher.join();
}

}  // namespace halcyra::updater
