#pragma once
// The one uniform draw of the world. Every random value of the simulation and of the effects is
// taken from the client's single generator through this function, so a fixed generator state
// always replays the same world, and the companion's second drawing of the scene can save and
// restore that one state around itself.

namespace halcyra {

struct GameClient;

// lo + (next >> 8) x 2^-24 x (hi - lo), with next the generator's next 32-bit output: 24 bits of
// the draw, so the unit value is exact in a float and lies in [0, 1).
float randomFloat(GameClient* client, float lo, float hi);

}  // namespace halcyra
