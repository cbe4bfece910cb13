#pragma once
// The history of the own ship's flight inputs that the reconciliation replays.

#include <cstdint>

#include "net/replicated_records.h"

namespace halcyra {

// Empties the history and starts it again at `baseSequence` with clock 0; the base sequence
// counts as acknowledged at clock 0.
void resetInputHistory(FlightInputHistory& history, uint32_t baseSequence);

}  // namespace halcyra
