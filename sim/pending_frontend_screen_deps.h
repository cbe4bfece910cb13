#pragma once
// Stand-ins for services of the input routing and the login steps that the login panel, the
// display menu and the update screen call and that are not in the tree yet; each gives a neutral
// answer.
#include <cstdint>
#include <string>
#include <string_view>

namespace halcyra {

struct GameClient;
struct PasswordText;
struct TextFieldSpec;

// Whether the display menu may show; not built yet: everywhere but the live view.
bool isDisplayMenuAllowed(const GameClient* client);
// One typed character into the password field; not built yet: nothing changes.
bool editTextField(TextFieldSpec& spec, PasswordText& text, uint32_t character);
// Moves the keyboard to the pilot-name or the password field; not built yet: only the focus
// flags move, where the field takes it.
void focusPilotNameField(GameClient* client);
void focusPasswordField(GameClient* client);
// The password login or pilot creation (mode 0 or 1); not built yet: nothing is sent.
void loginWithPassword(GameClient* client, int32_t mode);
// Whether a usable device passkey is held for this pilot (the names compared normalised).
bool hasDevicePasskeyFor(const GameClient* client, std::string_view pilotName);
// The escort lobby's panel of the out-of-world screen; not built yet: it draws nothing.
void drawEscortLobby(GameClient* client);

}  // namespace halcyra
