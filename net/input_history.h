#pragma once
// The own ship's flight-input history as the reconciliation replays it.

#include <cstdint>

#include "net/replicated_records.h"

namespace halcyra {

// Empties the history and starts it again at `baseSequence` with clock 0.
void resetInputHistory(FlightInputHistory& history, uint32_t baseSequence);

}  // namespace halcyra
