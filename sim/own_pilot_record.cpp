#include "sim/own_pilot_record.h"

namespace halcyra {

// Filled in later with the own-ship reconciliation.
void applyOwnPilotRecord(GameClient*, float) {}

}  // namespace halcyra
