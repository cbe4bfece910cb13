#include "net/requests/flight_input_history.h"

#include <algorithm>
#include <cmath>

#include "net/wire/message_framing.h"

namespace halcyra {

void resetInputHistory(FlightInputHistory& history, uint32_t baseSequence) {
    history.baseSequence = baseSequence;
    history.clock = 0;
    history.trimmedUntil = 0;
    history.serverClock = 0;
    history.serverTick = 0;
    history.synced = 0;
    history.runs.clear();
    history.ackTimes.clear();
    history.pendingSequences.clear();
    history.ackTimes.push_back({baseSequence, 0.0});
}

bool appendInputToHistory(FlightInputHistory& history, double dt, uint32_t controls,
                          float heading) {
    if (!(dt > 0) || !std::isfinite(dt)) return true;
    const double start = history.clock;
    history.clock += dt;
    auto& runs = history.runs;
    // Exact heading equality on purpose: the replay must see every heading the frames used.
    if (!runs.empty() && runs.back().controls == controls && runs.back().targetHeading == heading &&
        std::fabs(runs.back().end - start) <= 1e-6) {
        runs.back().end = history.clock;
    } else {
        runs.push_back({start, history.clock, controls, heading});
    }
    bool intact = true;
    const double cut = history.clock - kInputHistorySeconds;
    while (!runs.empty() && runs.front().end <= cut) {
        history.trimmedUntil = std::max(history.trimmedUntil, runs.front().end);
        runs.pop_front();
        intact = false;
    }
    if (!runs.empty() && runs.front().start < cut) {
        runs.front().start = cut;
        history.trimmedUntil = std::max(history.trimmedUntil, cut);
        intact = false;
    }
    while (runs.size() > kMaxInputRuns) {
        history.trimmedUntil = std::max(history.trimmedUntil, runs.front().end);
        runs.pop_front();
        intact = false;
    }
    return intact;
}

bool movePendingSequences(FlightInputHistory& history) {
    for (uint32_t sequence : history.pendingSequences)
        history.ackTimes.push_back({sequence, history.clock});
    history.pendingSequences.clear();
    bool intact = true;
    while (history.ackTimes.size() > kMaxAckTimes) {
        history.ackTimes.pop_front();
        intact = false;
    }
    return intact;
}

namespace {

// Clock values closer than this are the same moment.
constexpr double kClockEpsilon = 1e-6;
// A server tick difference of at most this much is a tick forward; more is a tick backward.
constexpr uint32_t kLargestTickAdvance = 0x7FFFFFFE;

const FlightInputAckTime* findAckTime(const FlightInputHistory& history, uint32_t sequence) {
    for (const FlightInputAckTime& entry : history.ackTimes)
        if (entry.sequence == sequence) return &entry;
    return nullptr;
}

// Moves the server's place on the input clock to the record of tick `tick` that applied input
// `applied`; false when the record is stale, out of order or names an input no longer known.
bool placeServerClock(FlightInputHistory& history, uint32_t applied, uint32_t tick) {
    const bool newer = isSequenceAfter(applied, history.baseSequence);
    if (applied != history.baseSequence && !newer && history.synced) return false;
    const FlightInputAckTime* entry = findAckTime(history, applied);
    if (!history.synced) {
        if (!entry) return false;
        history.serverClock = entry->clock;
        history.serverTick = tick;
        history.synced = 1;
        history.baseSequence = applied;
        return true;
    }
    if (newer && !entry) return false;
    if (tick != history.serverTick) {
        uint32_t advance = tick - history.serverTick;
        if (advance - 1 > kLargestTickAdvance) return false;
        // Tick 0 never occurs, so the wrap past the largest tick skips one value.
        if (tick < history.serverTick) advance -= 1;
        history.serverTick = tick;
        history.serverClock += static_cast<double>(advance) * kServerTickSeconds;
    }
    if (newer) {
        history.serverClock = std::max(entry->clock, history.serverClock);
        history.baseSequence = applied;
    }
    return true;
}

}  // namespace

bool selectReplayInputs(FlightInputHistory& history, uint32_t appliedSequence, uint32_t serverTick,
                        std::vector<ReplayStep>& steps) {
    steps.clear();
    if (serverTick == 0) return false;
    if (!placeServerClock(history, appliedSequence, serverTick)) return false;

    const double from = std::min(history.serverClock, history.clock);
    const double settled = from + kClockEpsilon;
    // Input the history has already let go of cannot be flown again.
    if (history.trimmedUntil > settled) return false;

    for (const FlightInputRun& run : history.runs) {
        double remaining = run.end - std::max(from, run.start);
        while (remaining > kClockEpsilon) {
            const float step = static_cast<float>(std::min<double>(kLongestReplayStep, remaining));
            steps.push_back({step, run.controls, run.targetHeading});
            remaining -= step;
        }
    }

    auto& acks = history.ackTimes;
    while (!acks.empty() && acks.front().sequence != history.baseSequence)
        acks.pop_front();
    auto& runs = history.runs;
    while (!runs.empty() && runs.front().end <= settled)
        runs.pop_front();
    if (!runs.empty()) runs.front().start = std::max(runs.front().start, from);
    history.trimmedUntil = std::max(history.trimmedUntil, from);
    return true;
}

}  // namespace halcyra
