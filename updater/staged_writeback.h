#pragma once
// A head start for the sync the install makes before its first change. While another process
// (the archive tool) fills a folder, a thread sets the disk writing each file there as it
// appears and grows, and a second one flushes each large file for good as soon as it is whole,
// so that the sync afterwards finds the build on the disk but for what was written last instead
// of waiting for the whole of it. Nothing depends on it: where no thread can be started there
// is none, and the install's own sync still covers every file.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace halcyra::updater {

struct StagedWriteback {
    explicit StagedWriteback(const std::filesystem::path& folder);
    StagedWriteback(const StagedWriteback&) = delete;
    StagedWriteback& operator=(const StagedWriteback&) = delete;
    // Sets every file there writing in full, stops both threads and waits for them; the files
    // may still be on their way to the disk.
    ~StagedWriteback();

    std::filesystem::path folder;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::deque<std::filesystem::path> whole;  // large files the tool is done with, to flush
    std::thread watcher;
    std::thread flusher;
};

}  // namespace halcyra::updater
