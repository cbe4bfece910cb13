#pragma once
// Phase jumps: the server-run jump across a surface system to the waypoint, the rules that say
// whether one may start, the per-frame step that follows the server's state, and the fade the
// ship drawing applies while the ship enters and leaves the jump.

#include <cstdint>
#include <string>

namespace halcyra {

struct GameClient;

// The server's navigation report as the jump reads it.
struct PhaseJumpReport {
    uint32_t sequence = 0;
    uint32_t zoneInstance = 0;
    uint8_t state = 0;  // 0 none, 1 calibrating, 2 entering, 3 jumping, 4 leaving
    float timeLeft = 0;
    float destinationX = 0;
    float destinationY = 0;
    std::string message;
};
PhaseJumpReport phaseJumpReport(const GameClient* client);

// Why a jump cannot start now into `out`, emptied when it can. The tooltip asks every frame, so the
// reason is written into a kept string rather than made anew.
void phaseJumpBlocker(const GameClient* client, std::string& out);
bool canStartPhaseJump(const GameClient* client);

void phaseJumpStep(GameClient* client, float dt);

// 0 with no jump, rising to 1 while the ship enters the jump and falling back while it leaves.
float jumpTransitionFade(const GameClient* client);

}  // namespace halcyra
