#pragma once
// Every ship's movement, regeneration and contacts in the frame, and the destruction of ships
// whose hull is gone.

namespace halcyra {

struct GameClient;

// Timers, recharge, sub-stepped movement against obstacles and damping of every live ship the
// client moves (online only its own).
void stepAllShips(GameClient* client, float dt);
// Ship-to-ship contacts of a locally simulated zone: pushed apart, and damage when the own ship
// is one of the pair.
void resolveShipContacts(GameClient* client);
// Every live ship whose hull is gone is destroyed, online too.
void destroyWreckedShips(GameClient* client);

}  // namespace halcyra
