#pragma once
// The login steps of the login screen and the resets of its form.
#include <cstdint>
#include <string_view>

namespace halcyra {

struct GameClient;

// Front-end states (the value 2 is not entered).
inline constexpr int32_t kFrontEndPilotLogin = 0;
inline constexpr int32_t kFrontEndCreatePilot = 1;
inline constexpr int32_t kFrontEndEnteringSystem = 3;
inline constexpr int32_t kFrontEndEscortLobby = 4;
// Login form modes of state 0.
inline constexpr int32_t kLoginFormSavedPilotPasskey = 0;
inline constexpr int32_t kLoginFormSavedPilotPassword = 1;
inline constexpr int32_t kLoginFormNameEntry = 2;

// Checks the typed pilot name; a refused one shows its rule, is marked and takes the keyboard.
bool checkPilotNameInput(GameClient* client);
// Whether a usable device passkey is held for this pilot (the names compared normalised).
bool hasDevicePasskeyFor(const GameClient* client, std::string_view pilotName);
// Logs in with the device passkey held for the typed pilot, or with the password when none is.
void loginWithDevicePasskey(GameClient* client);
// Logs in (mode 0) or creates the pilot (mode 1) with the typed name and password.
void loginWithPassword(GameClient* client, int32_t mode);
// Sets the form up for the saved pilot with `message` on its message line.
void prepareLoginForm(GameClient* client, std::string_view message);
// Clears the form after a failed or abandoned login with `message` on its message line.
void clearLoginForm(GameClient* client, std::string_view message);

// Whether zone requests may go to the server now: online in a levelled zone of the shared world
// (not an escort instance, the wreckage field or the arena's spectator view).
bool isZoneLinkReady(const GameClient* client);

}  // namespace halcyra
