#pragma once
// The stand-in's side of docking at the NEXUS and of the layer map: the pilot's storage with the
// tunings it has learned, the own pilot's record that docks or undocks the ship in answer to the
// client's zone actions, and the log line of a route calibration request.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/ship_record.h"

namespace halcyra::testing {

// The BURST every pilot holds here: the login answer, the zone baseline and every own pilot
// record carry it, so the balance the pilot sees does not change between them.
inline constexpr uint64_t kSessionBurstBalance = 1000;

// The zone actions the stand-in answers with the own pilot's record.
inline constexpr uint8_t kDockAction = 0;
inline constexpr uint8_t kUndockAction = 1;
// The exchange of two hardpoints, which the stand-in only logs: its value is from + to x 256.
inline constexpr uint8_t kSwapHardpointsAction = 19;

// Where the server holds the own pilot: its place, docked there or not, and the last flight
// input it applied (the client replays only the inputs after it).
struct OwnPilotPlace {
    uint32_t pilot = 0;
    float x = 0;
    float y = 0;
    bool docked = false;
    uint32_t appliedInput = 0;
};

// A pilot update transfer (kind 2) of tick `tick` in zone instance `instance` that lists only the
// own pilot, alive, at rest at its place and flying `ship`, in the ANCHOR layer.
std::vector<std::vector<uint8_t>> ownPilotUpdateChunks(uint32_t transferId, uint32_t instance,
                                                       uint32_t layoutId, uint32_t tick,
                                                       const OwnPilotPlace& place,
                                                       const ShipRecord& ship);

// The pilot's storage on entering the zone: the VIPER it flies as its active ship, an empty vault
// and one hangar bay. About 37 KiB, so it is held off the stack.
std::unique_ptr<PilotStorage> sessionPilotStorage();

// The PilotStorageUpdate that hands `storage` to the pilot, answering request `request` (0 for
// none) with `notice` (empty for none), and with the tunings of ANCHOR and VIGIL learned, so the
// layer map offers the transfer to the neighbouring band.
std::vector<uint8_t> pilotStorageMessage(const PilotStorage& storage, uint32_t request,
                                         std::string_view notice);

// The log line of a RouteCalibration: "route_calibration target=1 action=0" (0 start, 1 cancel).
std::string routeCalibrationLine(std::span<const uint8_t> request);

}  // namespace halcyra::testing
