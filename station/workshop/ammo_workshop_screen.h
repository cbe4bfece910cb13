#pragma once
// The AMMUNITION WORKSHOP panel as the pilot sees it: the module and what it makes, the rounds
// aboard, its cycle, the stock target with its controls, and the production status the server
// reports. The composer calls `drawAmmunitionWorkshop` every frame in its modal pass; the panel
// closes itself once its module slot no longer holds a working production module.
#include <cstdint>
#include <string_view>

#include "render/kit/triangle_batch.h"
#include "station/workshop/ammo_workshop.h"

namespace halcyra {

struct GameClient;

// Closes the panel when its slot lies outside the hull's slots, is empty, holds anything but a
// MISSILE FABRICATOR or SLUG REPLICATOR, or the own ship is destroyed. True while it stays open.
bool ammoWorkshopStaysOpen(GameClient* client);

// The rounds of what the module makes in the active ship's cargo.
uint32_t ammoRoundsOnboard(const GameClient* client, const AmmoProduction& ammo);

// The status line: by the kind's status byte while production is on, else PRODUCTION OFF; the
// two paused states in amber, every other line in green.
struct AmmoWorkshopStatusLine {
    std::string_view text;
    Color colour;
};
AmmoWorkshopStatusLine ammoWorkshopStatusLine(const GameClient* client, const AmmoProduction& ammo);

// The production control's label: DISABLE PRODUCTION when pressing it switches production off,
// APPLY STOCK GOAL while production runs towards another goal, MAINTAIN STOCK while it is off.
std::string_view ammoWorkshopProductionLabel(const GameClient* client, const AmmoProduction& ammo);

// How much of the cycle bar is filled (0-1): the current cycle's progress while fabricating,
// nothing otherwise.
float ammoWorkshopCycleFill(const GameClient* client, const AmmoProduction& ammo);

// Draws the panel while it is open and its slot still holds its module.
void drawAmmunitionWorkshop(GameClient* client);

}  // namespace halcyra
