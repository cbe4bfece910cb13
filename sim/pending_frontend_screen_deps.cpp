#include "sim/pending_frontend_screen_deps.h"

#include "client/game_client.h"
#include "shell/settings.h"

namespace halcyra {

bool isDisplayMenuAllowed(const GameClient* client) {
    return !client->liveViewActive;
}

bool editTextField(TextFieldSpec&, PasswordText&, uint32_t) {
    return false;
}

void focusPilotNameField(GameClient* client) {
    client->passwordField.focused = 0;
    const TextFieldSpec& name = client->pilotNameField;
    client->pilotNameField.focused = name.enabled && !name.locked ? 1 : 0;
}

void focusPasswordField(GameClient* client) {
    client->pilotNameField.focused = 0;
    const TextFieldSpec& password = client->passwordField;
    client->passwordField.focused = password.enabled && !password.locked ? 1 : 0;
}

void loginWithPassword(GameClient*, int32_t) {}

bool hasDevicePasskeyFor(const GameClient* client, std::string_view pilotName) {
    const DevicePasskey& held = client->devicePasskey;
    if (held.pilotName.empty()) return false;
    if (normalizePilotName(held.pilotName) != normalizePilotName(pilotName)) return false;
    for (const uint8_t b : held.passkey)
        if (b != 0) return true;
    return false;
}

void drawEscortLobby(GameClient*) {}

}  // namespace halcyra
