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
// How long a docked action waits for the server's result before another may start, and how long
// the slot an install filled stays highlighted.
inline constexpr float kShipyardAnswerSeconds = 5.0f;
inline constexpr float kInstallHighlightSeconds = 2.4f;

// Takes the queued storage updates and ship results whole, applies them and tells the pilot.
void applyFittingResults(GameClient* client);

}  // namespace halcyra
