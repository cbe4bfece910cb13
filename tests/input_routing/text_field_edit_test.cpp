// The one text-field editor: what each field kind accepts, the length limits, Backspace, and the
// password buffer that is wiped as it shrinks.
#include <gtest/gtest.h>

#include <string>

#include "client/game_client.h"
#include "client/text_field_edit.h"

namespace halcyra {
namespace {

// Backspace comes in through the same argument as typed characters, as code 8, so the editor has a
// single entry point for adding and removing.
constexpr uint32_t kBackspace = 8;

// One edit and its outcome. A refused row repeats its starting text in the last member, so the
// comparison also catches an editor that returns false but alters the text anyway.
struct EditCase {
    const char* what;
    uint8_t kind;
    uint32_t maxLength;
    const char* before;
    uint32_t character;
    bool changed;
    const char* after;
};

TEST(EditTextField, EachKindAcceptsItsCharacters) {
    const EditCase cases[] = {
        {"printable space", TextFieldPrintable, 8, "AB", ' ', true, "AB "},
        {"printable tilde (126)", TextFieldPrintable, 8, "", '~', true, "~"},
        {"printable below 32", TextFieldPrintable, 8, "A", 31, false, "A"},
        {"printable DEL (127)", TextFieldPrintable, 8, "A", 127, false, "A"},
        {"printable beyond ASCII", TextFieldPrintable, 8, "A", 0xE9, false, "A"},
        {"printable at its limit", TextFieldPrintable, 3, "ABC", 'D', false, "ABC"},
        {"printable Enter", TextFieldPrintable, 8, "A", 13, false, "A"},
        {"name lower case becomes capital", TextFieldPilotName, 16, "A", 'b', true, "AB"},
        {"name digit", TextFieldPilotName, 16, "A", '7', true, "A7"},
        {"name hyphen between letters", TextFieldPilotName, 16, "A", '-', true, "A-"},
        {"name underscore after a letter", TextFieldPilotName, 16, "AB", '_', true, "AB_"},
        {"name separator first", TextFieldPilotName, 16, "", '-', false, ""},
        {"name space first", TextFieldPilotName, 16, "", ' ', false, ""},
        {"name two hyphens", TextFieldPilotName, 16, "A-", '-', false, "A-"},
        {"name space then hyphen", TextFieldPilotName, 16, "A ", '-', false, "A "},
        {"name punctuation", TextFieldPilotName, 16, "A", '!', false, "A"},
        {"name at 16", TextFieldPilotName, 16, "ABCDEFGHIJKLMNOP", 'Q', false, "ABCDEFGHIJKLMNOP"},
        {"digits digit", TextFieldDigits, 6, "12", '3', true, "123"},
        {"digits first point", TextFieldDigits, 6, "12", '.', true, "12."},
        {"digits second point", TextFieldDigits, 6, "1.2", '.', false, "1.2"},
        {"digits letter", TextFieldDigits, 6, "1", 'a', false, "1"},
        {"digits minus", TextFieldDigits, 6, "1", '-', false, "1"},
        {"digits at limit", TextFieldDigits, 4, "1234", '5', false, "1234"},
        {"Backspace removes the last", TextFieldPilotName, 16, "AB", kBackspace, true, "A"},
        {"Backspace on empty", TextFieldPrintable, 8, "", kBackspace, false, ""},
    };
    for (const EditCase& c : cases) {
        // The length limit goes first and the kind second, the reverse of their order in EditCase.
        TextFieldSpec field = makeTextField(c.maxLength, c.kind);
        // The mark is set before the edit, so a 0 afterwards can only come from the editor. A
        // refused edit, Backspace on empty text included, has to leave it at 1.
        field.invalid = 1;
        std::string text = c.before;
        EXPECT_EQ(editTextField(field, text, c.character), c.changed) << c.what;
        EXPECT_EQ(text, c.after) << c.what;
        EXPECT_EQ(field.invalid, c.changed ? 0 : 1) << c.what << ": only an accepted edit clears";
    }
}

TEST(EditTextField, DisabledOrLockedFieldsTakeNothing) {
    // Each pass blocks the field by one flag alone: first locked but enabled, then unlocked but
    // disabled. Either one must be enough to refuse an edit.
    for (const bool locked : {true, false}) {
        TextFieldSpec field = makeTextField(8, TextFieldPrintable);
        field.locked = locked ? 1 : 0;
        field.enabled = locked ? 1 : 0;
        std::string text = "AB";
        // Backspace needs text to remove here. On an empty field it is refused anyway, and the
        // check would prove nothing about the flags.
        EXPECT_FALSE(editTextField(field, text, kBackspace)) << "locked " << locked;
        EXPECT_FALSE(editTextField(field, text, 'C')) << "locked " << locked;
        EXPECT_EQ(text, "AB");
    }
}

TEST(EditTextField, PasswordStopsAtItsBufferAndWipesWhatBackspaceRemoves) {
    GameClient client;
    // The field comes from the client instead of makeTextField, so the limit and the masking
    // checked here are the ones the login form really has.
    TextFieldSpec& field = client.passwordField;
    PasswordText& password = client.passwordText;
    EXPECT_TRUE(field.masked);
    // The fill runs through a to z and starts over, so i = 26 gives 'a' again. A refusal stops the
    // test at once, because the checks below index the buffer as if it were full.
    for (size_t i = 0; i < kMaxPasswordLength; ++i)
        ASSERT_TRUE(editTextField(field, password, 'a' + static_cast<uint32_t>(i % 26)));
    EXPECT_FALSE(editTextField(field, password, 'x')) << "the 129th byte is refused";
    EXPECT_EQ(password.size(), kMaxPasswordLength);
    // This index lies one past the last password byte, so the array must hold at least one byte
    // more than the longest password.
    EXPECT_EQ(password.bytes[kMaxPasswordLength], 0) << "the buffer keeps its closing byte";

    EXPECT_TRUE(editTextField(field, password, kBackspace));
    EXPECT_EQ(password.size(), kMaxPasswordLength - 1);
    // With 128 bytes typed, the last one sits at index 127. Backspace must lower the size to 127
    // and also zero that byte, not just leave it beyond the end.
    EXPECT_EQ(password.bytes[kMaxPasswordLength - 1], 0) << "the removed byte is wiped";

    // Every printable character is a password character, upper and lower case kept.
    password.clear();
    // Going through uint8_t keeps a signed char above 127 from widening into a huge 32-bit code.
    // The ten characters here are all ASCII, the space among them.
    for (const char c : std::string("p@ss W0rd~"))
        EXPECT_TRUE(editTextField(field, password, static_cast<uint8_t>(c)));
    EXPECT_EQ(password.view(), "p@ss W0rd~");
    password.clear();
    // The loop walks the array itself, since the size is back to zero and would say nothing about
    // bytes left behind it.
    for (const char b : password.bytes)
        EXPECT_EQ(b, 0) << "a reset wipes the whole buffer";
}

TEST(LoginFormFields, ModeLocksAndFocusesTheFields) {
    // The expected flags after the mode is set. An unlocked field need not be focused: mode 7
    // leaves the password editable but gives the focus to neither field.
    struct Case {
        int32_t mode;
        uint8_t nameLocked, passwordLocked, nameFocused, passwordFocused;
    } const cases[] = {
        {0, 1, 1, 0, 0},  // stored passkey ready
        {1, 1, 0, 0, 1},  // password login
        {2, 0, 0, 1, 0},  // create pilot
        {7, 1, 0, 0, 0},  // unknown mode
    };
    for (const Case& c : cases) {
        GameClient client;
        // Both marks and both focus flags start at 1, so each 0 expected below must be written by
        // setLoginFormMode and cannot be a leftover default.
        client.pilotNameField.invalid = 1;
        client.passwordField.invalid = 1;
        client.pilotNameField.focused = 1;
        client.passwordField.focused = 1;
        setLoginFormMode(&client, c.mode);
        EXPECT_EQ(client.pilotNameField.locked, c.nameLocked) << c.mode;
        EXPECT_EQ(client.passwordField.locked, c.passwordLocked) << c.mode;
        EXPECT_EQ(client.pilotNameField.focused, c.nameFocused) << c.mode;
        EXPECT_EQ(client.passwordField.focused, c.passwordFocused) << c.mode;
        EXPECT_EQ(client.pilotNameField.invalid, 0) << c.mode;
        EXPECT_EQ(client.passwordField.invalid, 0) << c.mode;
    }
}

TEST(LoginFormFields, FocusMovesOnlyToAnEditableField) {
    GameClient client;
    setLoginFormMode(&client, 1);  // the name is locked
    // Mode 1 has just focused the password. Asking for the locked name must fail, yet still take
    // the focus away from the password, which leaves no field focused.
    focusPilotNameField(&client);
    EXPECT_EQ(client.pilotNameField.focused, 0);
    EXPECT_EQ(client.passwordField.focused, 0) << "the password lost it all the same";
    focusPasswordField(&client);
    EXPECT_EQ(client.passwordField.focused, 1);
    // The password holds the focus at this point, so the 0 below shows that asking again for a
    // disabled field removes the focus it already had.
    client.passwordField.enabled = 0;
    focusPasswordField(&client);
    EXPECT_EQ(client.passwordField.focused, 0);
}

}  // namespace
}  // namespace halcyra
