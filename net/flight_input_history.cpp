/*
 * Keeps input runs and acknowledgement stamps on one clock, which starts at 0 on reset and
 * advances by each accepted frame. Appending extends or adds a run, then trims the oldest input by
 * age and by count, with trimmedUntil marking how far input was lost. Stamps take the clock as it
 * stands, so the frames a sequence covers must be appended before movePendingSequences runs.
 */
#include "net/flight_input_history.h"

#include <algorithm>
#include <cmath>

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
    // Written as a negated test so that a NaN is refused along with zero and negative times;
    // nothing was lost, hence true.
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
    // With the clock at 5.0 the cut is 3.0: a run from 2.0 to 2.9 is dropped, one from 2.5 to 4.0
    // now starts at 3.0.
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

}  // namespace halcyra
