#pragma once
// station/workshop/: the AMMUNITION WORKSHOP panel of a fitted SLUG REPLICATOR or MISSILE
// FABRICATOR. This header holds its rules: what each module makes and how its stock target is
// edited, the control rectangles (drawing and hit test share them), the stock-target order it
// sends, and the release of an empty reservation stack that frees the cargo space it holds for
// rounds to come. ammo_workshop_screen.h draws the panel.

#include <array>
#include <cstdint>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// Controls: 0 close, 1 minus one step, 2 plus one step, 3-5 the presets, 6 send the order.
inline constexpr int32_t kAmmoWorkshopControlCount = 7;
inline constexpr int32_t kAmmoWorkshopClose = 0;
inline constexpr int32_t kAmmoWorkshopMinus = 1;
inline constexpr int32_t kAmmoWorkshopPlus = 2;
inline constexpr int32_t kAmmoWorkshopFirstPreset = 3;
inline constexpr int32_t kAmmoWorkshopProduction = 6;
inline constexpr int32_t kAmmoWorkshopPresetCount = 3;

// What a production module makes and how the workshop edits its stock.
struct AmmoProduction {
    int ammoType;  // 0 missiles, 1 slugs: the index of the kind's goal, bit, status and progress
    uint8_t ammoKind;
    uint8_t productionBit;  // of `GameClient::ammunitionFlags`
    uint16_t step;
    uint16_t maximum;
    std::array<uint16_t, kAmmoWorkshopPresetCount> presets;
    uint32_t roundsPerCycle;
};
// A SLUG REPLICATOR makes slugs; every other kind is read as a MISSILE FABRICATOR.
const AmmoProduction& ammoProductionOf(uint8_t moduleKind);
// The goal the server last reported for the kind.
uint16_t ammoStockGoal(const GameClient* client, const AmmoProduction& ammo);
bool isAmmoProductionOn(const GameClient* client, const AmmoProduction& ammo);
// The production control switches production off (rather than ordering the edited target)
// while production runs and the edited target is the goal it already keeps.
bool ammoOrderSwitchesOff(const GameClient* client, const AmmoProduction& ammo);

// The panel in client pixels, at fixed fractions of the letterbox.
UiRect ammoWorkshopPanelRect(const GameClient* client);
// The control's rectangle in client pixels; a zero rectangle for other codes.
UiRect ammoWorkshopRect(const GameClient* client, int32_t control);
// The first control whose rectangle holds the point, edges included; -1 for none.
int32_t ammoWorkshopHitTest(const GameClient* client, float x, float y);
// Carries out a released control: closes the panel, edits the stock target, or sends it.
void orderAmmunitionStock(GameClient* client, int32_t control);
// Releases the empty ammunition stack at `cargoIndex`; any other stack is left alone.
void releaseAmmoReservation(GameClient* client, int32_t cargoIndex);

}  // namespace halcyra
