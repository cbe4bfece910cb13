#pragma once
// The own ship's flight-input history: which controls were held over which span of the input
// clock, and when each sent input left, so the own-ship reconciliation can replay what the
// server has not seen yet. Bounded so a stalled server cannot make it grow.

#include <cstdint>

#include "net/replicated_records.h"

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

// Stamps every pending sequence with the current input clock; false when older stamps had to
// be dropped.
bool movePendingSequences(FlightInputHistory& history);

}  // namespace halcyra
