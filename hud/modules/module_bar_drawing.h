#pragma once
// hud/modules/: the ship's modules as the HUD shows them (the module bar, its texts, hotkeys and
// effects) and what they work on: the mining panel and beams and the loot containers.
//
// The module bar at the bottom left of the flight view: a round button per weapon, mining laser
// and ability module, the shields toggle and the PASSIVE SYSTEMS button, each with its state
// ring, icon, lock number, key cap and cooldown sweep; the tooltip of the hovered button; and
// the list of passive systems above the bar. It is drawn from the fitted slots every frame and
// sends nothing: clicks reach it as flight HUD codes, keys through the module hotkeys.
#include <cstdint>
#include <string>

#include "render/kit/ui_rect.h"
#include "render/pictures/geometry_batch.h"
#include "sim/flight/flight_controls.h"

namespace halcyra {

struct GameClient;

// The module hotkey index (0-22) that drives a bar or bindings entry: 22 for the shields entry,
// a weapon or mining laser slot its own key, an ability slot its group's key; -1 for none.
int32_t hotkeyIndexForEntry(const GameClient* client, int32_t entry);
// The key cap text of an entry: the bound key's name, empty when the entry has no key.
std::string entryHotkeyText(const GameClient* client, int32_t entry);

// What a weapon slot is doing: firing at a target (state 1), armed with a target it was given
// and not yet confirmed (0), or idle (-1).
struct WeaponEngagement {
    int32_t state = -1;
    ContactRef firing;
    ContactRef assigned;
    bool engaged() const { return state > 0 || (state == 0 && assigned.id != 0); }
};
WeaponEngagement weaponEngagement(const GameClient* client, int32_t slot);
// A weapon button's pulsing rim and hint colour: red while engaged, steel otherwise.
Color weaponStateColour(const GameClient* client, int32_t slot);
// The colour of an entry's state ring.
Color moduleButtonStateColour(const GameClient* client, int32_t entry);

// The tooltip panel of a hovered entry, above the bar; empty for the PASSIVE SYSTEMS button and
// for no entry.
UiRect moduleTooltipRect(const GameClient* client, int32_t entry);

// Draws the bar, the hovered button's tooltip and the open passive systems list. Keeps the
// list open while the pointer rests on its button, the list or the corridor between them.
void drawModuleBar(GameClient* client);

}  // namespace halcyra
