#pragma once
// frontend/: the out-of-world screens, lobbies and the casino, and the pilot's session status.
// May include: client/, the other game folders and the shell's services, the lower libraries.
//
// Whether the server is running the own ship's navigation (a phase jump or a server-side course).

#include <cstdint>

namespace halcyra {

struct GameClient;

// The server's last report on the own ship's navigation: its zone instance and state (0 none,
// 1 pending, above 1 under way).
struct NavigationReport {
    uint32_t zoneInstance = 0;
    uint8_t state = 0;
};
NavigationReport serverNavigationReport(const GameClient* client);

// Online, while this client has a server navigation under way or the server reports one for the
// current zone instance.
bool isPilotSessionActive(const GameClient* client);
// The same while the server's navigation is past its pending state (the ship is under way).
bool isPilotShipLaunched(const GameClient* client);

// Returns to the pilot-login screen: stops the autopilot and any server navigation, drops the
// connection and enters the front end, which connects again.
void requireLogin(GameClient* client);
// Once per frame: notices connection ends after the client had been online and raises the
// uplink-failure screen with the texts that explain them; closes it when a reconnection is done.
void handleServerDisconnect(GameClient* client);

}  // namespace halcyra
