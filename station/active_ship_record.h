#pragma once
// station/: the docked services screens and the active ship they work on: the ship record built
// from the live state, ship systems, fitting, hangar and shipyard actions, shops and the market.
// May include: the lower libraries and the other game folders (not the shell's top).
//
// The active ship as one packed record. The client keeps the ship spread over its live state
// (the own ship's zone entity, the module slots, the cargo list, the system bays, counters and
// timers); every rule, screen and request that needs the whole ship builds the record here, so
// this is the one place that decides which live value lands in which record field.

#include <cstdint>

#include "rules/ship_record.h"

namespace halcyra {

struct GameClient;

// Fills `record` from the live state and returns it. Allocates nothing: the HUD and the docked
// screens call it many times a frame. Out-of-range live values are clamped to what a record may
// hold; cargo past the 50th cell is left out.
ShipRecord& buildActiveShipRecord(const GameClient* client, ShipRecord& record);

// Fingerprint of the active ship's hull, id, system bays and fitted slots (cargo, resources,
// timers and power settings do not enter). The slot chooser keeps it while open and closes when
// it changes. 0 is a value like any other.
uint64_t activeShipLoadoutHash(const GameClient* client);

// A copy of the client's ship-system item `index` (0 PROPULSION SYSTEM, 1 HULL PLATING,
// 2 REACTOR, 3 CAPACITOR, 4 SHIELD GENERATOR, 5 SENSOR ARRAY) in `out`; an empty record for any
// other index.
ItemRecord& clientShipSystemItem(const GameClient* client, ItemRecord& out, int32_t index);

// True while the cargo panel is up with neither its filter drop-down nor the item action menu
// open: a right-click there belongs to the cargo panel.
bool isCargoPanelIdle(const GameClient* client);

// The quality byte of the first live module slot (in slot order) holding a present item of
// `kind`; 0 when none does.
int fittedModuleLevel(const GameClient* client, uint8_t kind);

// The client's six ship-system items by bay.
enum ShipSystemBay : int32_t {
    kPropulsionBay = 0,
    kPlatingBay = 1,
    kReactorBay = 2,
    kCapacitorBay = 3,
    kShieldBay = 4,
    kSensorBay = kSensorArrayBay,
    kShipSystemItemCount = 6,
};

// How many targets the live ship's sensors can lock (0-5).
int activeShipMaxTargetLocks(const GameClient* client);

// How far the live ship sees, in units: the reach of the sensor array in its system bay, or the
// fixed sight of an escort run and of the alien wreckage field.
float activeShipDetectionRange(const GameClient* client);

}  // namespace halcyra
