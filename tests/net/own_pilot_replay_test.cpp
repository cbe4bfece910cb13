// Which inputs the own-ship reconciliation flies again: the server's own-pilot record placed on
// the input clock by its applied input sequence and server tick, and the network client's
// hand-over of the record with the snap and resynchronisation rules.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "net/network_client.h"
#include "net/network_client_impl.h"
#include "net/requests/flight_input_history.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using Access = testing::NetworkClientAccess;

constexpr uint32_t kThrustControls = 0x4;
constexpr uint32_t kTurnControls = 0x1;

// Base sequence 10 at clock 0; 0.5 s of thrust after which input 11 left, then 0.25 s of turning
// after which input 12 left.
FlightInputHistory twoRunHistory() {
    FlightInputHistory h;
    resetInputHistory(h, 10);
    appendInputToHistory(h, 0.5, kThrustControls, 0.0f);
    // The order matters: moving a sequence stamps it with the current clock, so input 11 gets 0.5
    // and input 12 gets 0.75. Moved before the append, 11 would be stamped 0.
    h.pendingSequences.push_back(11);
    movePendingSequences(h);
    appendInputToHistory(h, 0.25, kTurnControls, 1.0f);
    h.pendingSequences.push_back(12);
    movePendingSequences(h);
    return h;
}

std::vector<float> secondsOf(const std::vector<ReplayStep>& steps) {
    std::vector<float> out;
    for (const ReplayStep& s : steps)
        out.push_back(s.seconds);
    return out;
}

// ASSERT_EQ leaves only this helper, not the calling test, but that is enough to keep the loop
// from indexing past a shorter step list.
void expectSeconds(const std::vector<ReplayStep>& steps, const std::vector<float>& wanted) {
    ASSERT_EQ(steps.size(), wanted.size()) << ::testing::PrintToString(secondsOf(steps));
    for (size_t i = 0; i < wanted.size(); ++i)
        EXPECT_NEAR(steps[i].seconds, wanted[i], 1e-6) << "step " << i;
}

struct Record {
    uint32_t applied;
    uint32_t tick;
};

// Replay covers the input after the server's place, which is the later of the applied input's send
// time and the time its ticks have reached. Each record builds on the place left by the one
// before, so a row feeds its records in order through one history.
TEST(SelectReplayInputs, RecordsArePlacedOnTheInputClock) {
    struct Case {
        std::string what;
        std::vector<Record> records;  // only the last one's outcome is checked
        bool replayable;
        std::vector<float> steps;
        double serverClock;
    };
    // Runs are cut separately into steps of at most 0.1 s: 0.5 s of thrust gives five, 0.25 s of
    // turning gives 0.1, 0.1 and 0.05. From 0.5 s on, only those last three are left.
    const std::vector<float> everything = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.05f};
    const std::vector<float> lastRun = {0.1f, 0.1f, 0.05f};
    // In the wrapping row the counter goes from 4294967295 to 1 and counts one tick, since 0 is
    // not a usable tick. The server is then at 0.0333 s, so 0.4667 s of thrust remain: four steps
    // of 0.1 and one of 0.0667.
    const Case cases[] = {
        {"server tick 0 is never replayed", {{10, 0}}, false, {}, 0},
        {"an input not sent since the reset", {{20, 100}}, false, {}, 0},
        {"the first record synchronises and replays everything", {{10, 100}}, true, everything, 0},
        {"a newer known input moves the server to its send time",
         {{10, 100}, {11, 101}},
         true,
         lastRun,
         0.5},
        {"ticks alone advance the server 1/30 s each",
         {{10, 100}, {10, 115}},
         true,
         lastRun,
         15 * kServerTickSeconds},
        {"the same record again replays the same inputs",
         {{10, 100}, {11, 101}, {11, 101}},
         true,
         lastRun,
         0.5},
        {"a tick wrapping past its largest value is one tick",
         {{10, 4294967295u}, {10, 1}},
         true,
         {0.1f, 0.1f, 0.1f, 0.1f, 0.0666667f, 0.1f, 0.1f, 0.05f},
         kServerTickSeconds},
        {"a server tick going back", {{10, 100}, {10, 99}}, false, {}, 0},
        {"an applied input going back", {{10, 100}, {11, 101}, {10, 102}}, false, {}, 0.5},
        {"a newer input no longer known", {{10, 100}, {13, 101}}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlightInputHistory h = twoRunHistory();
        std::vector<ReplayStep> steps = {{0.5f, 7, 0}};  // emptied first
        bool result = false;
        for (const Record& r : c.records)
            result = selectReplayInputs(h, r.applied, r.tick, steps);
        EXPECT_EQ(result, c.replayable);
        expectSeconds(steps, c.steps);
        // The clock is compared only for replayable rows; in refused rows the last column has no
        // effect.
        if (c.replayable) {
            EXPECT_NEAR(h.serverClock, c.serverClock, 1e-9);
        }
    }
}

TEST(SelectReplayInputs, StepsCarryTheirRunsControlsAndHistoryIsConsumed) {
    FlightInputHistory h = twoRunHistory();
    std::vector<ReplayStep> steps;
    ASSERT_TRUE(selectReplayInputs(h, 10, 100, steps));
    // 0.3 s later the server has applied input 11 (sent at 0.5 s); its ticks put it at 0.6 s.
    ASSERT_TRUE(selectReplayInputs(h, 11, 118, steps));
    // Ticks 100 to 118 make 18/30 = 0.6 s, later than the 0.5 s at which input 11 was sent, so the
    // ticks decide. Of the 0.75 s recorded, 0.15 s remain, giving steps of 0.1 and 0.05.
    EXPECT_NEAR(h.serverClock, 18 * kServerTickSeconds, 1e-9);
    expectSeconds(steps, {0.1f, 0.05f});
    for (const ReplayStep& s : steps) {
        EXPECT_EQ(s.controls, kTurnControls);
        EXPECT_EQ(s.targetHeading, 1.0f);
    }
    // The thrust run ended before the server's place and is gone; the turn run starts there.
    ASSERT_EQ(h.runs.size(), 1u);
    EXPECT_NEAR(h.runs.front().start, h.serverClock, 1e-9);
    EXPECT_NEAR(h.trimmedUntil, h.serverClock, 1e-9);
    EXPECT_EQ(h.baseSequence, 11u);
    // Entry 10 is older than the applied input and is dropped; 11 stays as the new base, and 12
    // has yet to be applied.
    ASSERT_EQ(h.ackTimes.size(), 2u);
    EXPECT_EQ(h.ackTimes.front().sequence, 11u);

    // Recording goes on; the next record replays only what came after the server's place.
    appendInputToHistory(h, 0.2, kThrustControls, 0.0f);
    // Tick 121 puts the server at 21/30 = 0.7 s while recording has reached 0.95 s: 0.05 s of
    // turning remain, then 0.2 s of thrust in two steps.
    ASSERT_TRUE(selectReplayInputs(h, 11, 121, steps));
    EXPECT_NEAR(h.serverClock, 21 * kServerTickSeconds, 1e-9);
    expectSeconds(steps, {0.05f, 0.1f, 0.1f});
    EXPECT_EQ(steps.back().controls, kThrustControls);
}

// Input 10 was stamped at clock 0, but the history now begins at 0.5. A replay would lack half a
// second of thrust, so the call returns false and gives no steps.
TEST(SelectReplayInputs, InputTheHistoryLetGoOfCannotBeReplayed) {
    FlightInputHistory h;
    resetInputHistory(h, 10);
    // 2.5 s of input: the first 0.5 s fell out of the two-second window.
    for (int i = 0; i < 50; ++i)
        appendInputToHistory(h, 0.05, kThrustControls, 0.0f);
    std::vector<ReplayStep> steps;
    EXPECT_FALSE(selectReplayInputs(h, 10, 100, steps));
    EXPECT_TRUE(steps.empty());
}

// The replay call and the pending 13 first move fields such as synced and serverTick away from
// their reset values; otherwise the checks on them would pass without the second reset doing
// anything.
TEST(ResetInputHistory, StartsAgainAtTheBaseSequence) {
    FlightInputHistory h = twoRunHistory();
    std::vector<ReplayStep> steps;
    selectReplayInputs(h, 10, 100, steps);
    h.pendingSequences.push_back(13);
    resetInputHistory(h, 40);
    EXPECT_EQ(h.baseSequence, 40u);
    EXPECT_EQ(h.clock, 0.0);
    EXPECT_EQ(h.trimmedUntil, 0.0);
    EXPECT_EQ(h.serverClock, 0.0);
    EXPECT_EQ(h.serverTick, 0u);
    EXPECT_EQ(h.synced, 0);
    EXPECT_TRUE(h.runs.empty());
    EXPECT_TRUE(h.pendingSequences.empty());
    ASSERT_EQ(h.ackTimes.size(), 1u);
    EXPECT_EQ(h.ackTimes.front().sequence, 40u);
    EXPECT_EQ(h.ackTimes.front().clock, 0.0);
}

// Only the sequence at byte 8 is filled in, because the newest one in flight becomes the
// resynchronisation target.
std::array<uint8_t, kFlightInputSize> sentInput(uint32_t sequence) {
    std::array<uint8_t, kFlightInputSize> message{};
    std::memcpy(message.data() + 8, &sequence, 4);
    return message;
}

// The outputs are written even though the call returns false. The steps and snap start with
// opposite values to show this, and resync still reports the pending resynchronisation.
TEST(TakeOwnPilotState, NothingPendingTakesNothing) {
    NetworkClient client;
    Access::State& net = Access::state(client);
    net.resyncPending = 1;
    BaselinePilot record{};
    std::vector<ReplayStep> steps = {{0.1f, 1, 0}};
    bool snap = true;
    bool resync = false;
    EXPECT_FALSE(client.takeOwnPilotState(record, steps, snap, resync));
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(snap);
    EXPECT_TRUE(resync);
}

// A truncated history or a failed replay leads to a snap, and the history restarts at the newest
// input in flight, which the client then waits for. With nothing in flight there is nothing to
// wait for, so it restarts at the applied input and resync stays false. A resynchronisation
// already under way leaves the history alone and gives neither snap nor replay.
TEST(TakeOwnPilotState, SnapAndResynchronisationRules) {
    struct Case {
        std::string what;
        uint8_t truncated;
        uint8_t resyncPending;
        std::vector<uint32_t> inFlight;  // sent inputs not yet acknowledged
        uint32_t tick;
        bool snap;
        bool resync;
        bool replayed;
        uint32_t historyBase;  // the history's base sequence afterwards
    };
    const Case cases[] = {
        {"a replayable record", 0, 0, {21, 22}, 100, false, false, true, 10},
        {"a truncated history snaps and resynchronises to the newest input in flight",
         1,
         0,
         {21, 22},
         100,
         true,
         true,
         false,
         22},
        {"a truncated history with nothing in flight snaps and starts at the applied input",
         1,
         0,
         {},
         100,
         true,
         false,
         false,
         10},
        {"no replay while a resynchronisation is under way",
         0,
         1,
         {21},
         100,
         false,
         true,
         false,
         10},
        {"a record that cannot be replayed snaps", 0, 0, {21}, 0, true, true, false, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkClient client;
        Access::State& net = Access::state(client);
        net.inputHistory = twoRunHistory();
        net.historyTruncated = c.truncated;
        net.resyncPending = c.resyncPending;
        net.resyncSequence = c.resyncPending ? 21 : 0;
        for (uint32_t s : c.inFlight)
            net.sentFlightInputs.push_back(sentInput(s));
        net.ownPilotState = BaselinePilot{};
        const uint32_t applied = 10;
        // The applied input sequence starts at byte 15, which is not aligned to four, hence the
        // memcpy. Its value 10 equals the history's base, so with tick 100 the first row can be
        // replayed.
        std::memcpy(net.ownPilotState.data() + 15, &applied, 4);
        net.ownPilotState[43] = 0x5A;  // a marker to find in the copy
        net.ownPilotStateTick = c.tick;
        net.ownPilotStatePending = 1;

        BaselinePilot record{};
        std::vector<ReplayStep> steps;
        bool snap = false;
        bool resync = false;
        ASSERT_TRUE(client.takeOwnPilotState(record, steps, snap, resync));
        EXPECT_EQ(record, net.ownPilotState);
        EXPECT_EQ(net.ownPilotStatePending, 0);
        EXPECT_EQ(net.historyTruncated, 0);
        EXPECT_EQ(snap, c.snap);
        EXPECT_EQ(resync, c.resync);
        EXPECT_EQ(!steps.empty(), c.replayed);
        EXPECT_EQ(net.inputHistory.baseSequence, c.historyBase);
        // After a snap the inputs in flight are forgotten and the status mirrors the pending flag.
        // With synced at 0, the next record places the server anew on the restarted clock.
        if (c.snap) {
            EXPECT_TRUE(net.sentFlightInputs.empty());
            EXPECT_EQ(net.resyncPending, c.resync ? 1 : 0);
            EXPECT_EQ(net.status.inputSyncStalled, net.resyncPending);
            EXPECT_EQ(net.resyncSequence, c.resync ? c.historyBase : 0u);
            EXPECT_EQ(net.inputHistory.synced, 0);
            ASSERT_EQ(net.inputHistory.ackTimes.size(), 1u);
            EXPECT_EQ(net.inputHistory.ackTimes.front().sequence, c.historyBase);
        } else {
            EXPECT_EQ(net.sentFlightInputs.size(), c.inFlight.size());
        }
        // The record is taken once.
        EXPECT_FALSE(client.takeOwnPilotState(record, steps, snap, resync));
    }
}

}  // namespace
}  // namespace halcyra
