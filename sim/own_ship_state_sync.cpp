#include "sim/own_ship_state_sync.h"

#include <span>

#include "client/game_client.h"
#include "platform/window/window.h"
#include "sim/notices.h"

namespace halcyra {

namespace {

constexpr size_t kSequenceOffset = 8;
constexpr size_t kLogoutStateOffset = 24;
constexpr uint8_t kLogoutCancelled = 2;
constexpr uint8_t kLogoutComplete = 3;
constexpr uint8_t kLogoutPaused = 4;

using StateView = std::span<const uint8_t, sizeof(OwnShipStateImage)>;

}  // namespace

// The target locks and the autopilot taken over from the state, and the autopilot echo, are
// filled in later with the target locks and the logout request.
void syncOwnShipState(GameClient* client, float dt) {
    client->ownShipStateAge += dt;
    const OwnShipStateImage& latest = client->network.latestOwnShipState();
    const uint32_t sequence = loadU32<kSequenceOffset>(StateView(latest));
    if (sequence == client->lastOwnShipStateSequence) return;
    const uint8_t previousLogout = loadU8<kLogoutStateOffset>(StateView(client->ownShipState));
    client->lastOwnShipStateSequence = sequence;
    client->ownShipStateAge = 0.0f;
    client->ownShipState = latest;
    const uint8_t logout = loadU8<kLogoutStateOffset>(StateView(latest));
    if (logout == kLogoutComplete) {
        // Once per new state: the close request then finds the logout complete and lets it pass.
        client->logoutComplete = 1;
        if (client->hwnd) platform::postMessage(client->hwnd, platform::WM_CLOSE, 0, 0);
    }
    if (logout != previousLogout && logout == kLogoutCancelled)
        postNotice(client, "LOGOUT CANCELLED · UNDER ATTACK", 4.0f);
    else if (logout != previousLogout && logout == kLogoutPaused)
        postNotice(client, "LOGOUT PAUSED · SHIP SAVE NOT CONFIRMED", 4.0f);
}

}  // namespace halcyra
