/*
 * Carries an update's progress from a worker thread to the thread that shows it. The worker posts
 * each step and at last one Finished message into the mailbox, whose mutex guards the queue; the
 * presenting thread takes them in order and folds them into its ProgressView. Finished is what
 * ends the view's busy state, and with it the refusal to close.
 */
#include "updater/progress_channel.h"

#include <chrono>
#include <system_error>

#include "updater/update_run.h"

namespace halcyra::updater {

void postUpdaterMessage(UpdaterMailbox& mailbox, UpdaterMessage message) {
    {
        std::lock_guard<std::mutex> lock(mailbox.mutex);
        mailbox.messages.push_back(std::move(message));
    }
    // The lock is already released, so a woken reader or the wake hook can take the mutex at once.
    // wake is read without the lock, so it has to be set before the worker starts and left alone
    // until the worker has ended.
    mailbox.posted.notify_one();
    if (mailbox.wake) mailbox.wake();
}

bool takeUpdaterMessage(UpdaterMailbox& mailbox, UpdaterMessage& message, std::uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mailbox.mutex);
    // The queue is tested before any waiting, so a message posted earlier is not missed and a
    // timeout of 0 just polls.
    if (!mailbox.posted.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&mailbox] { return !mailbox.messages.empty(); }))
        return false;
    message = std::move(mailbox.messages.front());
    mailbox.messages.pop_front();
    return true;
}

void applyUpdaterMessage(ProgressView& view, const UpdaterMessage& message, bool noRelaunch) {
    if (message.kind == UpdaterMessage::Kind::Progress) {
        view.status = message.text;
        view.percent = message.percent;
        return;
    }
    // percent is not touched on a failure, so the bar stays where the last progress message left
    // it.
    view.exitCode = message.exitCode;
    view.error = message.text;
    view.busy = false;
    if (message.exitCode == 0) {
        view.status = "Update complete. Welcome back, pilot.";
        view.explanation = noRelaunch ? "The portable update verification completed successfully."
                                      : "Ostravel is relaunching now.";
        view.percent = 100;
        view.closeAfterDelay = true;
        return;
    }
    view.status = "Update could not be completed.";
    view.explanation = message.text;
    // Only said when it is true: a restore that failed has already said so in the error text.
    if (message.previousBuildIntact)
        view.explanation += "\nYour previous installation was left in place or restored.";
    view.closeButtonVisible = true;
}

bool requestClose(ProgressView& view) {
    if (!view.busy) return true;
    view.explanation = "The update is still working. This window will close when it is safe.";
    return false;
}

bool startUpdateWorker(const Arguments& arguments, const UpdateEnvironment& environment,
                       UpdaterMailbox& mailbox, std::thread& worker) {
    try {
        // arguments and environment are copied because the thread outlives this call; mailbox is
        // only referenced and must live until the thread is joined.
        worker = std::thread([arguments, environment, &mailbox] {
            const ProgressCallback progress = [&mailbox](std::string text, std::uint32_t percent) {
                postUpdaterMessage(
                    mailbox, {UpdaterMessage::Kind::Progress, std::move(text), percent, -1, true});
            };
            std::string error;
            RunReport report;
            const int exitCode = runUpdate(arguments, error, progress, environment, &report);
            postUpdaterMessage(mailbox, {UpdaterMessage::Kind::Finished, std::move(error), 100,
                                         exitCode, report.previousBuildIntact});
        });
    } catch (const std::system_error&) {
        // A Finished message is posted even here, because a presenter waiting for busy to end
        // would otherwise wait for good.
        postUpdaterMessage(mailbox, {UpdaterMessage::Kind::Finished,
                                     "Unable to start the update worker.", 0, 1, true});
        return false;
    }
    return true;
}

}  // namespace halcyra::updater
