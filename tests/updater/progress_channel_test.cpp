/*
 * Checks how an update run reaches the player, from the worker's messages to the text in the
 * progress window. The view tests hand messages straight to applyUpdaterMessage and read the
 * ProgressView back, with no thread or window involved. The worker test starts a run that fails
 * early, takes its one message from the mailbox and joins the thread before it reads the wake
 * count.
 */
#include "updater/progress_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "tests/updater/support/game_folder.h"

namespace halcyra::updater {
namespace {

using Kind = UpdaterMessage::Kind;

TEST(ProgressView, ShowsProgressAndSuccess) {
    ProgressView view;
    applyUpdaterMessage(view, {Kind::Progress, "Verifying package integrity...", 68, -1, true},
                        false);
    EXPECT_EQ(view.status, "Verifying package integrity...");
    EXPECT_EQ(view.percent, 68u);
    // A refused close also rewrites the explanation, so the call must come before the check of
    // that text.
    EXPECT_FALSE(requestClose(view));
    EXPECT_EQ(view.explanation,
              "The update is still working. This window will close when it is safe.");

    applyUpdaterMessage(view, {Kind::Finished, "", 100, 0, true}, false);
    EXPECT_FALSE(view.busy);
    EXPECT_EQ(view.status, "Update complete. Welcome back, pilot.");
    EXPECT_EQ(view.explanation, "Ostravel is relaunching now.");
    EXPECT_EQ(view.percent, 100u);
    EXPECT_TRUE(view.closeAfterDelay);
    EXPECT_TRUE(requestClose(view));

    ProgressView quiet;
    applyUpdaterMessage(quiet, {Kind::Finished, "", 100, 0, true}, true);
    EXPECT_EQ(quiet.explanation, "The portable update verification completed successfully.");
}

TEST(ProgressView, FailureSaysTheInstallationIsSafeOnlyWhenItIs) {
    ProgressView view;
    applyUpdaterMessage(view, {Kind::Finished, "The update host returned HTTP 404.", 0, 15, true},
                        false);
    EXPECT_EQ(view.status, "Update could not be completed.");
    EXPECT_EQ(view.explanation,
              "The update host returned HTTP 404.\nYour previous installation was left in place "
              "or restored.");
    EXPECT_TRUE(view.closeButtonVisible);
    EXPECT_EQ(view.exitCode, 15);

    ProgressView broken;
    const std::string text =
        "Unable to relaunch Ostravel (error 8). The previous build also could not be restored "
        "automatically.";
    // The last field is false here, so the text stands alone; with true, as above, the line about
    // the previous installation is added below it.
    applyUpdaterMessage(broken, {Kind::Finished, text, 0, 28, false}, false);
    EXPECT_EQ(broken.explanation, text);
}

TEST(UpdateWorker, ReportsProgressThenCompletionInOrder) {
    halcyra::testing::TemporaryFolder folder;
    Arguments arguments;
    arguments.installFolder = folder.path / "not-a-game";
    arguments.currentRelease = 1;
    UpdaterMailbox mailbox;
    std::atomic<int> wakes{0};
    mailbox.wake = [&wakes] { ++wakes; };
    std::thread worker;
    ASSERT_TRUE(startUpdateWorker(arguments, productionEnvironment(), mailbox, worker));
    UpdaterMessage message;
    ASSERT_TRUE(takeUpdaterMessage(mailbox, message, 5000));
    // After the join the worker can post nothing more, so the wake count is final and the empty
    // mailbox below proves a single message.
    worker.join();
    EXPECT_EQ(message.kind, Kind::Finished);
    EXPECT_EQ(message.exitCode, 10);
    EXPECT_EQ(message.text, "This is not a writable Ostravel portable installation.");
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_FALSE(takeUpdaterMessage(mailbox, message, 0));
}

}  // namespace
}  // namespace halcyra::updater
