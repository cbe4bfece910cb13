#pragma once
// Every ship's movement, regeneration and contacts in the frame, and the destruction of ships
// whose hull is gone.

#include "rules/hull_shapes.h"

namespace halcyra {

struct GameClient;
struct ZoneEntity;

// Timers, recharge, sub-stepped movement against obstacles and damping of every live ship the
// client moves (online only its own).
void stepAllShips(GameClient* client, float dt);
// Ship-to-ship contacts of a locally simulated zone: pushed apart, and damage when the own ship
// is one of the pair.
void resolveShipContacts(GameClient* client);
// Every live ship whose hull is gone is destroyed, online too.
void destroyWreckedShips(GameClient* client);

// The shape a ship meets other ships and shots with: the own ship's as it flies; another
// ship's shield bubble while its shields hold (never a structure's or a rigid hull's), else its
// class outline, else the outline of its shape bytes.
CollisionShape contactShape(const GameClient* client, const ZoneEntity& e);

}  // namespace halcyra
