#include "net/flight_input_history.h"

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
    history.ackTimes.push_back(FlightInputAckTime{baseSequence, 0.0});
}

}  // namespace halcyra
