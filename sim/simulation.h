#pragma once
// sim/: the world as it runs each frame: flight, combat, zones, missions, commands and notices,
// and the application of what the server reports.
// May include: client/, the other game folders and the shell's services, the lower libraries.
//
// The per-frame simulation of the client.

namespace halcyra {

struct GameClient;

// Runs one whole simulation step; dt is already clamped to 0-0.1 s by the caller.
void simulateFrame(GameClient* client, float dt);

// Eases the own ship's display correction offset toward zero.
void decayCorrectionOffset(GameClient* client, float dt);

}  // namespace halcyra
