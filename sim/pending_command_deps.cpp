/*
 * Ends a casino visit: sends the leave request, drops the casino flag and held input, zeroes the
 * ship's velocity and posts a notice.
 */
#include "sim/pending_command_deps.h"

#include "client/game_client.h"
#include "sim/notices.h"

namespace halcyra {

namespace {

constexpr float kCasinoNoticeSeconds = 2.0f;

}  // namespace

void leaveCasino(GameClient* client) {
    // A repeated call stops here, so the request and the notice go out once per visit.
    if (!client->inCasino) return;
    client->network.sendStationRequest(kStationLeaveCasino, 0, 0, 1, 0, KenoPicks{}, 0);
    client->inCasino = 0;
    client->commsInputOpen = 0;
    client->thrustHeld = 0;
    client->steerHeld = 0;
    client->entities[0].vx = 0;
    client->entities[0].vy = 0;
    postNotice(client, "DEPARTED VEZE'V ORODEV", kCasinoNoticeSeconds);
}

}  // namespace halcyra
