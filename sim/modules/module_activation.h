#pragma once
// sim/modules/: the fitted modules: activation, the module bar's slots and hotkeys, their clocks,
// and mining. May include: client/, the other game folders and the shell's services, the lower
// libraries.
//
// Module activation and the small rules it shares with the module bar, the item cards and the
// key handler: which kinds are abilities, when a slot can fire, and the harmonic-field test.
#include <cstdint>

#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// The one entry for every non-weapon slot: refuses with a notice, opens the ammunition workshop
// for a fabricator, toggles a mining laser, asks the server for an ability (online) or applies it
// (offline and in the wreckage field).
void activateModuleSlot(GameClient* client, int32_t row);

// Whether the slot could fire now; the key handler prefers a ready slot among several bound to
// one key.
bool canActivateModuleSlot(const GameClient* client, int32_t row);

// The BLINK THRUSTERS capacitor need at a quality byte.
float moduleCapacitorRequirement(const GameClient* client, int level);

// Whether `position` lies in a harmonic field of the server's layout of the current zone.
bool isInHarmonicField(const GameClient* client, WorldPoint position);

}  // namespace halcyra
