#pragma once
// The worker thread that runs an update and the messages it sends to whatever shows progress:
// the progress window, or the console when there is none. The view logic is plain data, so a
// window draws it and tests drive it without a display.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "updater/arguments.h"
#include "updater/update_types.h"

namespace halcyra::updater {

struct UpdaterMessage {
    enum class Kind { Progress, Finished };
    Kind kind = Kind::Progress;
    std::string text;  // progress text, or the error text when finished
    std::uint32_t percent = 0;
    int exitCode = -1;
    bool previousBuildIntact = true;
};

// Messages from the worker to the presenting thread, in order. wake, when set, is called after
// each post (a window pushes an event to its loop there).
struct UpdaterMailbox {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<UpdaterMessage> messages;
    std::function<void()> wake;
};

void postUpdaterMessage(UpdaterMailbox& mailbox, UpdaterMessage message);
// Takes the next message, waiting at most timeoutMs; false when none came.
bool takeUpdaterMessage(UpdaterMailbox& mailbox, UpdaterMessage& message, std::uint32_t timeoutMs);

// What the progress window shows.
struct ProgressView {
    std::string title = "OSTRAVEL";
    std::string status = "Preparing update link...";
    std::string explanation = "Your current installation is protected by automatic rollback.";
    std::uint32_t percent = 0;
    bool closeButtonVisible = false;
    bool busy = true;
    bool closeAfterDelay = false;  // success: the window closes itself after 900 ms
    int exitCode = -1;
    std::string error;
};

void applyUpdaterMessage(ProgressView& view, const UpdaterMessage& message, bool noRelaunch);
// A close request; refused (false) while the update runs.
bool requestClose(ProgressView& view);

// Runs the update on its own thread and posts its progress and completion to mailbox. A thread
// that cannot be started is reported as a finished run with exit code 1.
bool startUpdateWorker(const Arguments& arguments, const UpdateEnvironment& environment,
                       UpdaterMailbox& mailbox, std::thread& worker);

}  // namespace halcyra::updater
