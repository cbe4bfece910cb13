#pragma once
// The login steps of the login screen and the resets of its form.
#include <string_view>

namespace halcyra {

struct GameClient;

// Sends the device-passkey login for the stored pilot.
void loginWithDevicePasskey(GameClient* client);
// Sets the form up for the saved pilot with `message` on its message line.
void prepareLoginForm(GameClient* client, std::string_view message);
// Clears the form after a failed or abandoned login with `message` on its message line.
void clearLoginForm(GameClient* client, std::string_view message);

}  // namespace halcyra
