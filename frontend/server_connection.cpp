/*
 * Starts the network connection and records in networkStarted whether the attempt began, which the
 * session status code reads to choose between server records and local state.
 */
#include "frontend/server_connection.h"

#include <cstdlib>

#include "client/game_client.h"
#include "net/login/server_endpoint.h"
#include "sim/notices.h"

namespace halcyra {

void connectToServer(GameClient* client) {
    const std::string address = serverAddressFrom(std::getenv("HALCYRA_SERVER"));
    const bool started = client->network.connect(address);
    client->networkStarted = started ? 1 : 0;
    postNotice(client, started ? "CONNECTING TO SHARED UNIVERSE" : "ONLINE CONNECTION FAILED", 3);
}

}  // namespace halcyra
