#pragma once
// The own ship's flight-input history: which controls were held over which span of the input
// clock, and when each sent input left, so the own-ship reconciliation can replay what the
// server has not seen yet. Bounded so a stalled server cannot make it grow.

#include <cstdint>
#include <vector>

#include "net/receive/replicated_records.h"

namespace halcyra {

// Inputs older than this are no longer replayable.
inline constexpr double kInputHistorySeconds = 2.0;
inline constexpr size_t kMaxInputRuns = 512;
inline constexpr size_t kMaxAckTimes = 128;
inline constexpr size_t kMaxPendingSequences = 128;

// Empties the history and starts it again at `baseSequence` with clock 0.
void resetInputHistory(FlightInputHistory& history, uint32_t baseSequence);

// Adds a frame of `dt` seconds with controls and heading; false when it had to drop or shorten
// older input to stay within its bounds.
bool appendInputToHistory(FlightInputHistory& history, double dt, uint32_t controls, float heading);

// One stretch of held controls to fly again from the server's pose.
struct ReplayStep {
    float seconds = 0;  // at most kLongestReplayStep
    uint32_t controls = 0;
    float targetHeading = 0;
};

// The flight model's longest frame: a replay never flies a longer step.
inline constexpr float kLongestReplayStep = 0.1f;
// One server tick on the input clock.
inline constexpr double kServerTickSeconds = static_cast<double>(1.0f / 30.0f);

// The inputs the server had not applied when it wrote its own-pilot record: the record's applied
// input sequence `appliedSequence` and its server tick `serverTick` place the server on the input
// clock, and every run from there to the present comes out as steps of at most 0.1 s. Consumes
// the history up to the server's place. True when steps were produced (possibly none); false when
// the record cannot be replayed: tick 0, a sequence or tick that goes backwards, or an input no
// longer known.
bool selectReplayInputs(FlightInputHistory& history, uint32_t appliedSequence, uint32_t serverTick,
                        std::vector<ReplayStep>& steps);

// Stamps every pending sequence with the current input clock; false when older stamps had to
// be dropped.
bool movePendingSequences(FlightInputHistory& history);

}  // namespace halcyra
