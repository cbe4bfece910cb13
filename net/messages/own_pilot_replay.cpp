// The own-pilot record handed to the reconciliation, with the inputs it has to fly again.

#include "net/messages/own_pilot_replay.h"

#include <algorithm>
#include <span>

#include "net/network_client_impl.h"
#include "net/requests/flight_input_history.h"
#include "rules/byte_codec.h"

namespace halcyra {

OwnPilotFields readOwnPilotState(const BaselinePilot& record) {
    const std::span<const uint8_t, kBaselinePilotSize> r(record);
    OwnPilotFields f;
    f.boostLocked = loadU8<0>(r);
    f.trainingState = loadU8<1>(r);
    f.engineState = loadU8<2>(r);
    f.orientationSeconds = loadF32<3>(r);
    f.exitSeconds = loadF32<7>(r);
    f.appliedInputSequence = loadU32<15>(r);
    f.x = loadF32<19>(r);
    f.y = loadF32<23>(r);
    f.vx = loadF32<27>(r);
    f.vy = loadF32<31>(r);
    f.heading = loadF32<35>(r);
    f.turnRate = loadF32<39>(r);
    f.shields = loadF32<43>(r);
    f.hull = loadF32<47>(r);
    f.capacitor = loadF32<51>(r);
    f.maxShields = loadF32<55>(r);
    f.maxHull = loadF32<59>(r);
    f.maxCapacitor = loadF32<63>(r);
    const auto design = fieldBytes<83, 4>(r);
    std::copy(design.begin(), design.end(), f.hullDesign.begin());
    f.flags = loadU8<90>(r);
    f.squadNumber = loadU16<95>(r);
    return f;
}

bool NetworkClient::takeOwnPilotState(BaselinePilot& record, std::vector<ReplayStep>& steps,
                                      bool& snap, bool& resync) {
    Impl& net = *impl_;
    steps.clear();
    snap = false;
    resync = net.resyncPending != 0;
    if (!net.ownPilotStatePending) return false;
    record = net.ownPilotState;
    net.ownPilotStatePending = 0;

    // Input the history had to drop can no longer be replayed: the record is taken as it is.
    snap = net.historyTruncated != 0;
    net.historyTruncated = 0;
    if (!snap) {
        // While the server catches up with a resynchronisation nothing is replayed.
        if (net.resyncPending) return true;
        const uint32_t applied = readOwnPilotState(record).appliedInputSequence;
        if (selectReplayInputs(net.inputHistory, applied, net.ownPilotStateTick, steps))
            return true;
        snap = true;
    }

    if (!net.sentFlightInputs.empty()) {
        // Inputs still in flight were flown from the pose being dropped; the history starts again
        // once the server has seen the newest of them.
        const auto& newest = net.sentFlightInputs.back();
        net.resyncSequence = loadU32<kMessageHeaderSize>(std::span(newest));
        net.resyncPending = 1;
        net.status.inputSyncStalled = 1;
        resetInputHistory(net.inputHistory, net.resyncSequence);
    } else {
        resetInputHistory(net.inputHistory, readOwnPilotState(record).appliedInputSequence);
        net.resyncSequence = 0;
        net.resyncPending = 0;
        net.status.inputSyncStalled = 0;
    }
    net.sentFlightInputs.clear();
    resync = net.resyncPending != 0;
    return true;
}

}  // namespace halcyra
