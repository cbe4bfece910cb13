/*
 * Applies typed characters to a field's text and moves the focus between the login form's two
 * fields. Both editTextField overloads pass their buffer to one shared routine, which checks the
 * field's state, filters the character by the field's kind and then erases or appends. A change
 * clears the field's invalid mark. The focus functions read the locks, so setLoginFormMode sets
 * those first.
 */
#include "client/text_field_edit.h"

#include "client/game_client.h"

namespace halcyra {

namespace {

constexpr uint32_t kBackspace = 8;

bool isNameSeparator(char c) {
    return c == ' ' || c == '-' || c == '_';
}

// The character the field would append to `text`, or 0 when it refuses it.
char acceptedCharacter(const TextFieldSpec& field, std::string_view text, uint32_t character) {
    // The range test comes before the cast, so no control code or value beyond ASCII is cut down
    // to a char. A field with maxLength 0 refuses every character.
    if (character < 32 || character > 126 || text.size() >= field.maxLength) return 0;
    char c = static_cast<char>(character);
    switch (field.kind) {
        case TextFieldPilotName:
            // Lower case is folded before the tests, so a typed 'a' is appended as 'A'.
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (!isPilotNameChar(static_cast<uint8_t>(c))) return 0;
            // A name never starts with a separator or holds two in a row.
            if (isNameSeparator(c) && (text.empty() || isNameSeparator(text.back()))) return 0;
            return c;
        case TextFieldDigits:
            if (c >= '0' && c <= '9') return c;
            if (c == '.' && text.find('.') == std::string_view::npos) return c;
            return 0;
        default:
            return c;
    }
}

// The two callbacks hide the difference between a string and the password buffer. `current` views
// the text before the edit, so don't read it once a callback has run.
template <typename Text>
bool editWith(TextFieldSpec& field, Text& text, std::string_view current, uint32_t character,
              void (*eraseLast)(Text&), bool (*append)(Text&, char)) {
    if (!field.enabled || field.locked) return false;
    if (character == kBackspace) {
        if (current.empty()) return false;
        eraseLast(text);
        field.invalid = 0;
        return true;
    }
    const char c = acceptedCharacter(field, current, character);
    // A refused character, or a buffer that is full, leaves the text and the invalid mark as they
    // were.
    if (c == 0 || !append(text, c)) return false;
    field.invalid = 0;
    return true;
}

}  // namespace

bool isPilotNameChar(uint32_t character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == ' ' || character == '-' ||
           character == '_';
}

bool editTextField(TextFieldSpec& field, std::string& text, uint32_t character) {
    return editWith<std::string>(
        field, text, text, character, [](std::string& t) { t.pop_back(); },
        [](std::string& t, char c) {
            t.push_back(c);
            return true;
        });
}

bool editTextField(TextFieldSpec& field, PasswordText& text, uint32_t character) {
    return editWith<PasswordText>(
        field, text, text.view(), character, [](PasswordText& t) { t.eraseLast(); },
        [](PasswordText& t, char c) { return t.append(c); });
}

void focusPilotNameField(GameClient* client) {
    // The other field loses the focus even when this one can't take it, so the two are never
    // focused together.
    client->passwordField.focused = 0;
    client->pilotNameField.focused =
        client->pilotNameField.enabled && !client->pilotNameField.locked ? 1 : 0;
}

void focusPasswordField(GameClient* client) {
    client->pilotNameField.focused = 0;
    client->passwordField.focused =
        client->passwordField.enabled && !client->passwordField.locked ? 1 : 0;
}

void setLoginFormMode(GameClient* client, int32_t mode) {
    TextFieldSpec& name = client->pilotNameField;
    TextFieldSpec& password = client->passwordField;
    // Only mode 2 opens the name; the password is closed only in mode 0.
    name.locked = mode != 2 ? 1 : 0;
    password.locked = mode == 0 ? 1 : 0;
    name.invalid = 0;
    password.invalid = 0;
    name.focused = 0;
    password.focused = 0;
    // Must follow the lock changes, because a locked field refuses the focus. Mode 0 leaves
    // neither field focused.
    if (mode == 1) focusPasswordField(client);
    if (mode == 2) focusPilotNameField(client);
}

}  // namespace halcyra
