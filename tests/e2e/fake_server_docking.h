#pragma once
// The stand-in's side of docking at the NEXUS and the faction forge and of the layer map: the
// pilot's storage with the tunings it has learned, the station a dock request docks at, the own
// pilot's record that docks or undocks the ship in answer to the client's zone actions, and the
// log line of a route calibration request.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/ship_record.h"

namespace halcyra::testing {

// The BURST every pilot starts a session with: the login answer, the zone baseline and the own
// pilot records carry it until a forge purchase or a new ship lowers it. Enough for a stack of
// the forge's stock and a hull the forge builds (1,650 BURST and up).
inline constexpr uint64_t kSessionBurstBalance = 5000;

// The zone actions the stand-in answers with the own pilot's record.
inline constexpr uint8_t kDockAction = 0;
inline constexpr uint8_t kUndockAction = 1;
// The exchange of two hardpoints, which the stand-in only logs: its value is from + to x 256.
inline constexpr uint8_t kSwapHardpointsAction = 19;

// The session's zone is the first of the forge zones (the ship's location 0): its forge is the
// CONCORD FORGE, with that forge's stock and hulls.
inline constexpr int kSessionForge = 0;

// The stations of the session's zone. The client does not say where it docks, and the stand-in
// does not fly the ship, so it decides by the order of the tour a pilot flies: the session's first
// dock is at the NEXUS, the second at the faction forge, the third at the trading outpost and
// every later one at the resource depot, the ship staying at that station until it docks again.
enum class DockStation : uint8_t { Nexus, Forge, Outpost, Depot };
DockStation stationOfDock(uint32_t docksBefore);
// "NEXUS", the forge's name ("CONCORD FORGE"), "TRADING OUTPOST" or "RESOURCE DEPOT", as the
// stand-in's log names the station.
std::string_view dockStationName(DockStation station);

// Where the server holds the own pilot: its place, docked there or not, the last flight input it
// applied (the client replays only the inputs after it) and its BURST balance.
struct OwnPilotPlace {
    uint32_t pilot = 0;
    float x = 0;
    float y = 0;
    bool docked = false;
    uint32_t appliedInput = 0;
    uint64_t balance = kSessionBurstBalance;
};

// A pilot update transfer (kind 2) of tick `tick` in zone instance `instance` that lists only the
// own pilot, alive, at rest at its place and flying `ship`, in the ANCHOR layer.
std::vector<std::vector<uint8_t>> ownPilotUpdateChunks(uint32_t transferId, uint32_t instance,
                                                       uint32_t layoutId, uint32_t tick,
                                                       const OwnPilotPlace& place,
                                                       const ShipRecord& ship);

// The pilot's storage on entering the zone: the VIPER it flies as its active ship, an empty vault
// and two hangar bays, one of them free for a ship the forge builds. About 37 KiB, so it is held
// off the stack.
std::unique_ptr<PilotStorage> sessionPilotStorage();

// The PilotStorageUpdate that hands `storage` to the pilot, answering request `request` (0 for
// none) with `notice` (empty for none), and with the tunings of ANCHOR and VIGIL learned, so the
// layer map offers the transfer to the neighbouring band.
std::vector<uint8_t> pilotStorageMessage(const PilotStorage& storage, uint32_t request,
                                         std::string_view notice);

// The log line of a RouteCalibration: "route_calibration target=1 action=0" (0 start, 1 cancel).
std::string routeCalibrationLine(std::span<const uint8_t> request);

}  // namespace halcyra::testing
