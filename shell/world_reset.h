#pragma once
// A fresh local world, and the small resets that bring one area of the client back to rest.

#include <cstdint>

namespace halcyra {

struct GameClient;

inline constexpr int kLocalZoneCount = 7;
inline constexpr const char* kLocalWorldError = "Unable to generate the local world.";

// Empties every world, effect and dialog list, restores the pilot's stored assets and knowledge
// to their empty defaults, rebuilds the own ship, draws the dust field and the design digits,
// and generates the seven layer zones with zone 0 live. Every draw comes from the client's
// generator in a fixed order, so one generator state always gives the same world. Lets the zone
// generator's std::runtime_error through; the world is then unusable until the next reset.
void resetWorld(GameClient* client);

// The world of the first frame: false, with the reason in startupError, when the zones cannot be
// generated. Tests pass a reset of their own.
bool startLocalWorld(GameClient* client, void (*reset)(GameClient*) = resetWorld);

// Stops the own ship for a zone change, dock or transfer: server navigation cancelled,
// autopilot cleared, velocity zero.
void haltOwnShip(GameClient* client);

// Clears what a finished or interrupted escort run left on screen: the result panel and its
// return request, the frozen picture, the convoy the camera followed and the route's midway
// bases. A convoy launch that keeps its route saves the bases around the call.
void resetLinkInterruptState(GameClient* client);

// Ends the training-grounds sparring match state and the control lock.
void clearSparringState(GameClient* client);

// A uniform digit 0-2 from 32-bit draws by multiply and reject: the high word of draw x 3 is the
// digit, and a product whose low word is 0 is drawn again (that one value would make 0 likelier).
template <typename Generator>
uint8_t drawDesignDigit(Generator& generator) {
    for (;;) {
        const uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(generator())) * 3u;
        if (static_cast<uint32_t>(product) != 0) return static_cast<uint8_t>(product >> 32);
    }
}

}  // namespace halcyra
