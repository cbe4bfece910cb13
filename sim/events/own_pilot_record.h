#pragma once
// The server's report of the own pilot, reconciled with the ship the pilot flies: the inputs the
// server had not seen are flown again from its pose through the flight model, and the ship is
// either put there at once or eased there through the correction offset. The report's other
// state (pools, life, docking, drive flags, cloak, shields, training grounds, squad, design) is
// taken over as it is.

#include <cstdint>

namespace halcyra {

struct GameClient;

// How often the own ship was put on the server's pose at once (hard) or eased toward it (soft).
struct CorrectionCounts {
    uint64_t hard = 0;
    uint64_t soft = 0;
};

// The difference between the replayed server pose and the shown ship at the last record.
struct CorrectionError {
    float position = 0;
    float velocity = 0;
    float heading = 0;
};

// The network step's own-ship reconciliation: does nothing until the network client holds a new
// own-pilot record.
void applyOwnPilotRecord(GameClient* client, float dt);

}  // namespace halcyra
