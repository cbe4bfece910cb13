#pragma once
// The one editor of the typed text fields, and the login form's field focus.
#include <cstdint>
#include <string>

#include "client/text_field.h"
#include "net/login/password_text.h"

namespace halcyra {

struct GameClient;

// A-Z, a-z, 0-9, space, '-' and '_'.
bool isPilotNameChar(uint32_t character);

// Applies one typed character (Backspace is 8) to a field's text by the field's kind; true when
// the text changed. A disabled or locked field takes nothing.
bool editTextField(TextFieldSpec& field, std::string& text, uint32_t character);
// The password's own buffer: Backspace wipes the removed byte, and nothing is ever copied out.
bool editTextField(TextFieldSpec& field, PasswordText& text, uint32_t character);

void focusPilotNameField(GameClient* client);
void focusPasswordField(GameClient* client);
// Locks, unlocks and focuses the login form's fields for a form mode (0 stored passkey ready,
// 1 password login, 2 create pilot); the caller stores the mode.
void setLoginFormMode(GameClient* client, int32_t mode);

}  // namespace halcyra
