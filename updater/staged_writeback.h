#pragma once
// A head start for the sync the install makes before its first change. While another process
// (the archive tool) fills a folder, a thread sets the disk writing each file there as it
// appears and grows, so that the sync afterwards waits only for what was written last instead
// of for the whole build. Nothing depends on it: where no thread can be started there is none.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace halcyra::updater {

struct StagedWriteback {
    explicit StagedWriteback(const std::filesystem::path& folder);
    StagedWriteback(const StagedWriteback&) = delete;
    StagedWriteback& operator=(const StagedWriteback&) = delete;
    // Stops the thread and waits for it; the files may still be on their way to the disk.
    ~StagedWriteback();

    std::filesystem::path folder;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

}  // namespace halcyra::updater
