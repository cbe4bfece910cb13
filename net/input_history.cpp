// Stand-in until the own-ship reconciliation lands with its own definition, which replaces this.
#include "net/input_history.h"

namespace halcyra {

void resetInputHistory(FlightInputHistory& history, uint32_t baseSequence) {
    history = FlightInputHistory{};
    history.baseSequence = baseSequence;
}

}  // namespace halcyra
