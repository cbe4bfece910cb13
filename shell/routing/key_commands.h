#pragma once
// Key presses that no interface layer took become game commands here: the first state layer
// that claims a key decides (squad dialog, out of world, login, comms line, astronav, route
// calibration, the menus, then docked or in flight).
#include <cstdint>

namespace halcyra {

struct GameClient;

struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// Runs the command of a key press; the modifiers are those of the message being handled.
void keyCommands(GameClient* client, int virtualKey);
void keyCommandsWith(GameClient* client, int virtualKey, KeyModifiers modifiers);

// Opens or closes the game menu (the PILOT KNOWLEDGE page when docked at the Nexus).
void toggleGameMenu(GameClient* client);
// Closes the in-flight ship information overlay and drops its list edit and drag.
void closeShipInfo(GameClient* client);

// Fires an own weapon slot: the engagement request online; offline (and in the alien wreckage
// field) it also turns the ship's own fire on or off, which the weapon fire step reads.
void fireOwnWeaponSlot(GameClient* client, int32_t slot);

}  // namespace halcyra
