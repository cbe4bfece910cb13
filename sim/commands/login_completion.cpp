/*
 * Carries a login from the server's answer to entering the system, one step per call. A lost
 * connection ends a pending attempt, a stored passkey may start one, a result is applied to the
 * form, and an online connection completes the login. The pending flags in the client tie these
 * stages together: they decide whether a result is read at all and whether a bad secret means the
 * passkey or the typed password.
 */
#include "sim/commands/login_completion.h"

#include <sodium.h>

#include <array>
#include <string>

#include "client/game_client.h"
#include "frontend/login_flow.h"
#include "shell/passkey_file.h"
#include "shell/settings.h"
#include "sim/events/network_step.h"

namespace halcyra {

namespace {

constexpr uint8_t kLoginAccepted = 0;
constexpr uint8_t kLoginBadSecret = 1;
constexpr uint8_t kLoginBadNameA = 2;
constexpr uint8_t kLoginBadNameB = 3;
constexpr uint8_t kPilotCreated = 6;
constexpr uint8_t kLoginUndecided = kNoLoginResult;

void markField(TextFieldSpec& wrong, TextFieldSpec& other) {
    // The wrong field takes the focus only if the pilot can edit it; the other one loses it either
    // way, so at most one of the two is focused.
    wrong.invalid = 1;
    other.focused = 0;
    if (wrong.enabled && !wrong.locked) wrong.focused = 1;
}

void clearFieldMarks(GameClient* client) {
    for (TextFieldSpec* field : {&client->pilotNameField, &client->passwordField}) {
        field->invalid = 0;
        field->focused = 0;
    }
}

// The server refused the stored passkey: it is of no use any more, on disk or in memory.
void dropRefusedPasskey(GameClient* client) {
    // The file goes first, then the held copy, so the refused passkey is not offered again at the
    // next start.
    deleteDevicePasskey(client->passkeyPath);
    client->devicePasskey.pilotName.clear();
    // sodium_memzero is used because a plain fill of memory that is not read again may be
    // optimised away.
    sodium_memzero(client->devicePasskey.passkey.data(), client->devicePasskey.passkey.size());
}

// A passkey the server issued with the login is kept for the next start; it never stays in
// memory outside the held record.
void keepIssuedPasskey(GameClient* client) {
    std::array<uint8_t, kIssuedPasskeyBytes> passkey{};
    // The held record changes only when the file was saved, so memory and disk name the same pilot
    // and passkey.
    if (client->network.takeIssuedDevicePasskey(passkey) &&
        saveDevicePasskey(client->passkeyPath, client->pilotNameText, passkey,
                          passkeyKeyStore(client->passkeyPath))) {
        client->devicePasskey.pilotName = client->pilotNameText;
        client->devicePasskey.passkey = passkey;
    }
    // Runs whether or not the passkey was issued or saved, so the local copy is wiped on each
    // path.
    sodium_memzero(passkey.data(), passkey.size());
}

void completeLogin(GameClient* client) {
    // The server's spelling of the name is taken first, because the passkey is saved under it and
    // the settings store it below.
    client->pilotNameText = client->network.pilotName();
    keepIssuedPasskey(client);
    client->savedPilotName = client->pilotNameText;
    client->frontScreen = 0;
    client->loginPending = 0;
    client->passkeyLoginPending = 0;
    client->passwordText.clear();
    clearFieldMarks(client);
    client->frontEndState = 3;
    client->loginMessage = "PILOT VERIFIED  ENTERING SYSTEM";
    saveSettings(client);
    client->network.requestMode(kModeSpaceCrawl);
}

// False when the result ended the network step.
bool applyLoginResult(GameClient* client) {
    NetworkClient& net = client->network;
    if (!net.loginStatusText().empty()) client->loginMessage = net.loginStatusText();
    const uint8_t code = net.loginResultCode();
    if (code == kPilotCreated) {
        clearLoginForm(client, "PILOT CREATED  LOG IN TO CONTINUE");
        return false;
    }
    // Must stand before the general bad-secret case: the pilot typed no password here, so marking
    // the password field as wrong would mislead him.
    if (code == kLoginBadSecret && client->passkeyLoginPending) {
        dropRefusedPasskey(client);
        prepareLoginForm(client, "PASSKEY REJECTED  ENTER YOUR PILOT PASSWORD");
        return false;
    }
    if (code == kLoginBadNameA || code == kLoginBadNameB)
        markField(client->pilotNameField, client->passwordField);
    else if (code == kLoginBadSecret)
        markField(client->passwordField, client->pilotNameField);
    // An undecided result keeps the pending flags, so the next step reads the result again; a
    // refusal clears them and allows another try.
    if (code != kLoginAccepted && code != kLoginUndecided) {
        client->loginPending = 0;
        client->passkeyLoginPending = 0;
    }
    return true;
}

}  // namespace

void runLoginStep(GameClient* client) {
    NetworkClient& net = client->network;
    const std::string_view state = net.stateName();
    // Clearing the pending flag here also keeps this step from applying a result of the broken
    // attempt.
    if (client->loginPending && (state == "NET OFFLINE" || state == "NET CONNECTING")) {
        client->loginPending = 0;
        client->passkeyLoginPending = 0;
        client->loginMessage = "PILOT CONNECTION INTERRUPTED · RETRY WHEN SERVER IS READY";
    }
    if (client->frontEndState == 0 && client->autoPasskeyLogin && !client->loginPending &&
        net.isLoginReady())
        loginWithDevicePasskey(client);
    // After a created pilot or a refused passkey the form has been set up anew, and the step ends
    // before the online check could complete a login over it.
    if (client->loginPending && !applyLoginResult(client)) return;
    if (net.isOnline()) completeLogin(client);
}

}  // namespace halcyra
