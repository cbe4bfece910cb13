#include "frontend/login_flow.h"

#include <sodium.h>

#include "client/game_client.h"

namespace halcyra {

namespace {

void dropLoginAttempt(GameClient* client, std::string_view message) {
    client->passwordText.clear();
    client->passkeyLoginPending = 0;
    client->autoPasskeyLogin = 0;
    client->loginPending = 0;
    client->frontEndState = 0;
    client->loginMessage = message;
}

}  // namespace

// Filled in later with the login flow: nothing is sent yet.
void loginWithDevicePasskey(GameClient*) {}

// Filled in later with the login flow: the login form's mode and field setup are not done yet.
void prepareLoginForm(GameClient* client, std::string_view message) {
    dropLoginAttempt(client, message);
}

// Filled in later with the login flow: the fields' locks, marks and focus are not reset yet.
void clearLoginForm(GameClient* client, std::string_view message) {
    dropLoginAttempt(client, message);
    client->loginFormMode = 2;
}

}  // namespace halcyra
