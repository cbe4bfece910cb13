/*
 * Turns what stands in the login form into a login request, resets the form, and tells whether
 * zone requests may be sent. Both login functions normalise the typed name and check it locally
 * before they touch the network, and the passkey one hands over to the password one when no
 * passkey fits. All of them work on fields of GameClient: loginPending goes up only after a
 * successful send, loginMessage carries the outcome to the panel, and the two form resets take the
 * login flags down again.
 */
#include "frontend/login_flow.h"

#include <sodium.h>

#include "client/game_client.h"
#include "client/text_field_edit.h"
#include "net/login/pilot_name.h"
#include "net/messages/zone_layout.h"
#include "shell/settings.h"

namespace halcyra {

namespace {

// The refusal text in loginWithPassword spells this number out, so the two have to change
// together.
constexpr size_t kMinPasswordLength = 10;

void clearLoginFlags(GameClient* client) {
    client->passkeyLoginPending = 0;
    client->autoPasskeyLogin = 0;
    client->loginPending = 0;
}

// Neither field keeps the keyboard while the server answers.
void releaseBothFields(GameClient* client) {
    client->pilotNameField.focused = 0;
    client->passwordField.focused = 0;
}

bool takesFocus(const TextFieldSpec& field) {
    return field.enabled && !field.locked;
}

}  // namespace

// Reads the name as it stands, so callers normalise pilotNameText first. On a refusal the password
// field loses the keyboard even if the name field cannot take it.
bool checkPilotNameInput(GameClient* client) {
    const int code = checkPilotName(client->pilotNameText);
    if (code == PilotNameOk) return true;
    client->loginMessage = pilotNameCodeText(code);
    client->pilotNameField.invalid = 1;
    client->passwordField.focused = 0;
    if (takesFocus(client->pilotNameField)) client->pilotNameField.focused = 1;
    return false;
}

bool hasDevicePasskeyFor(const GameClient* client, std::string_view pilotName) {
    const DevicePasskey& held = client->devicePasskey;
    if (held.pilotName.empty()) return false;
    if (normalizePilotName(held.pilotName) != normalizePilotName(pilotName)) return false;
    // A passkey of nothing but zero bytes counts as none.
    for (const uint8_t b : held.passkey)
        if (b != 0) return true;
    return false;
}

void loginWithDevicePasskey(GameClient* client) {
    client->pilotNameField.invalid = 0;
    client->pilotNameText = normalizePilotName(client->pilotNameText);
    if (!checkPilotNameInput(client)) {
        client->autoPasskeyLogin = 0;
        return;
    }
    // The form must be in passkey mode as well: a name typed in the name entry form goes by
    // password even when its passkey is held here.
    if (client->loginFormMode == kLoginFormSavedPilotPasskey &&
        hasDevicePasskeyFor(client, client->pilotNameText)) {
        if (!client->network.isLoginReady()) {
            // The network step retries once the server is ready for a login.
            client->autoPasskeyLogin = 1;
            client->loginMessage = "WAITING FOR PILOT SERVER";
            return;
        }
        client->autoPasskeyLogin = 0;
        if (client->network.sendPasskeyLogin(
                client->pilotNameText,
                std::span<const uint8_t, 32>(client->devicePasskey.passkey))) {
            client->loginPending = 1;
            client->passkeyLoginPending = 1;
            releaseBothFields(client);
            client->loginMessage = "CHECKING DEVICE PASSKEY";
        } else {
            client->loginMessage = "UNABLE TO SEND PASSKEY";
        }
        return;
    }
    client->autoPasskeyLogin = 0;
    loginWithPassword(client, 0);
}

// Any mode but 1 is sent as 0, a plain login. The form is checked before the server, so a bad name
// or a short password is reported even while the link is still coming up.
void loginWithPassword(GameClient* client, int32_t mode) {
    client->pilotNameField.invalid = 0;
    client->passwordField.invalid = 0;
    client->pilotNameText = normalizePilotName(client->pilotNameText);
    if (!checkPilotNameInput(client)) return;
    if (client->passwordText.size() < kMinPasswordLength) {
        client->loginMessage = "PASSWORD MUST BE AT LEAST 10 CHARACTERS";
        client->passwordField.invalid = 1;
        client->pilotNameField.focused = 0;
        if (takesFocus(client->passwordField)) client->passwordField.focused = 1;
        return;
    }
    if (!client->network.isLoginReady()) {
        client->loginMessage = "WAITING FOR PILOT SERVER";
        return;
    }
    client->passkeyLoginPending = 0;
    // After a failed send loginPending is left as it was and the fields keep the keyboard, so the
    // pilot can try again at once.
    if (client->network.sendLogin(client->pilotNameText, client->passwordText.view(),
                                  static_cast<uint8_t>(mode == 1 ? 1 : 0))) {
        client->loginPending = 1;
        releaseBothFields(client);
        client->loginMessage = mode == 1 ? "CREATING PILOT" : "CHECKING PILOT LOGIN";
    } else {
        client->loginMessage = "UNABLE TO SEND PILOT LOGIN";
    }
}

// Without a saved name the form opens for typing; with one, the held passkey decides between the
// passkey and the password form.
void prepareLoginForm(GameClient* client, std::string_view message) {
    client->passwordText.clear();
    clearLoginFlags(client);
    client->frontEndState = kFrontEndPilotLogin;
    if (client->savedPilotName.empty()) {
        client->loginFormMode = kLoginFormNameEntry;
    } else {
        client->loginFormMode = hasDevicePasskeyFor(client, client->savedPilotName)
                                    ? kLoginFormSavedPilotPasskey
                                    : kLoginFormSavedPilotPassword;
    }
    client->pilotNameText = client->savedPilotName;
    setLoginFormMode(client, client->loginFormMode);
    client->loginMessage = message;
}

// The typed name survives and only the password is wiped, so with a name present the keyboard goes
// straight to the password field.
void clearLoginForm(GameClient* client, std::string_view message) {
    client->passwordText.clear();
    client->pilotNameField.locked = 0;
    client->pilotNameField.invalid = 0;
    client->passwordField.locked = 0;
    client->passwordField.invalid = 0;
    clearLoginFlags(client);
    client->frontEndState = kFrontEndPilotLogin;
    client->loginFormMode = kLoginFormNameEntry;
    if (client->pilotNameText.empty()) {
        client->passwordField.focused = 0;
        if (client->pilotNameField.enabled) client->pilotNameField.focused = 1;
    } else {
        client->pilotNameField.focused = 0;
        if (client->passwordField.enabled) client->passwordField.focused = 1;
    }
    client->loginMessage = message;
}

bool isZoneLinkReady(const GameClient* client) {
    if (!client->networkStarted) return false;
    // No layout yet and a levelLow of 0 both count as no zone to send to.
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout == nullptr || layout->levelLow == 0) return false;
    if (client->escortInstance || client->inAlienWreckageField || client->spectatorView)
        return false;
    return client->network.isOnline() && client->network.isZoneActive();
}

}  // namespace halcyra
