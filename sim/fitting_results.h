#pragma once
// The server's updates of the pilot's stored assets and its results of installs, recycling and
// the other docked actions on the active ship.
#include <cstdint>

namespace halcyra {

struct GameClient;

// The docked action a ship result answers (`pendingShipyardAction`).
inline constexpr uint8_t kDockedActionInstall = 3;
inline constexpr uint8_t kDockedActionRecycle = 4;
inline constexpr uint8_t kDockedActionNone = 255;

// Takes the queued storage updates and ship results whole, applies them and tells the pilot.
void applyFittingResults(GameClient* client);

}  // namespace halcyra
