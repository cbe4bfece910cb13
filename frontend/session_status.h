#pragma once
// frontend/: the out-of-world screens, lobbies and the casino, and the pilot's session status.
// May include: client/, the other game folders and the shell's services, the lower libraries.
//
// Whether the server is running the own ship's navigation (a phase jump or a server-side course).

#include <cstdint>
#include <string_view>

namespace halcyra {

struct GameClient;
struct NetworkStatusSnapshot;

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

// Docked at a resource depot, mining depot or training grounds.
bool isDockedAtZoneStructure(const GameClient* client);

// The own ship's protection: 0 none, 1 active combat, 2 protected.
uint8_t pilotProtectionState(const GameClient* client);
// The pilot status chip's word.
std::string_view pilotStatusText(const GameClient* client);
// The uplink health line's words for this snapshot.
std::string_view uplinkStatusText(const GameClient* client, const NetworkStatusSnapshot& status);
// The status badge scheme a status text is shown in: 0 normal, 1 caution, 2 error.
uint8_t isErrorStatusText(std::string_view text);

// Returns to the pilot-login screen: stops the autopilot and any server navigation, drops the
// connection and enters the front end, which connects again.
void requireLogin(GameClient* client);
// Once per frame: notices connection ends after the client had been online and raises the
// uplink-failure screen with the texts that explain them; closes it when a reconnection is done.
void handleServerDisconnect(GameClient* client);

}  // namespace halcyra
