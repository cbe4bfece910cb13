// The login panel of the out-of-world screen: where its buttons and rows are, when its buttons
// act, its texts per state and form mode, its keys and typed characters, and the status line.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/game_client.h"
#include "frontend/login_panel.h"
#include "frontend/session_status.h"
#include "net/wire/message_images.h"
#include "platform/window/window.h"
#include "render/ui/ui_layout.h"
#include "sim/commands/world_input.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// The tests drive the panel as the pointer and keyboard would: they place a point by fractions of
// the panel rectangle, press, release or send a key, then read the client's state and texts. A
// press stores the button in `pressedFrontButton` and the release acts on it, so the two calls
// belong together and in that order. The connection is faked by writing to `net`. The client lives
// for a whole test, so table loops set again whatever a row before may have changed.
class LoginPanel : public ::testing::Test {
protected:
    GameClient client;
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    void SetUp() override {
        // The panel rectangle is worked out from the window size, and with a size of zero there is
        // no panel to hit.
        client.clientWidth = 1280;
        client.clientHeight = 720;
    }
    void serverReady() {
        net.connectionState = ConnectionState::LoginRequired;
        net.loginReady = 1;
    }
    void holdPasskeyFor(const char* name) {
        client.devicePasskey.pilotName = name;
        // Sets one byte and leaves the others alone, so a test that needs no passkey has to empty
        // `devicePasskey` itself.
        client.devicePasskey.passkey[5] = 0x42;
    }
    // A point at fractions (u, v) of the panel.
    Vec2 at(float u, float v) const {
        // Asked for anew on each call, so the point follows the client's present size. A `u` of
        // 0.5 is the middle of the panel's width, whatever that is in pixels.
        const UiRect p = loginPanelRect(&client);
        return {p.x + u * p.width, p.y + v * p.height};
    }
    void pilotsOnline(uint16_t count) {
        // The count is stored low byte first: 300, which is 0x012C, becomes 0x2C followed by 0x01.
        net.serverPresence[kServerPresencePilotsOffset] = static_cast<uint8_t>(count);
        net.serverPresence[kServerPresencePilotsOffset + 1] = static_cast<uint8_t>(count >> 8);
    }
    void hover(Vec2 point) {
        // The cast drops the fraction, so the pointer may land up to a pixel left of and above the
        // point. Test points should therefore lie well inside a button, not on its edge.
        client.mouseX = static_cast<int32_t>(point.x);
        client.mouseY = static_cast<int32_t>(point.y);
    }
};

// Each point is put to both hit tests, so a row also shows that a button is not taken for a field
// row, nor a row for a button. -1 means nothing was hit.
TEST_F(LoginPanel, HitTestsFollowTheDrawnRectanglesInTheLoginStates) {
    struct Case {
        int32_t state;
        int32_t mode;
        float u, v;
        int32_t button;
        int32_t option;
    };
    // The primary button spans 0.07 to 0.60 of the width and the secondary 0.63 to 0.93, so 0.615
    // falls in the gap; both span 0.72 to 0.84 of the height, around 0.78. The name row spans 0.32
    // to 0.425 of the height, which puts 0.37 inside it and 0.47 below it.
    const Case cases[] = {
        {0, 2, 0.30f, 0.78f, 0, -1},    // primary
        {0, 2, 0.80f, 0.78f, 1, -1},    // secondary
        {0, 2, 0.615f, 0.78f, -1, -1},  // between the buttons
        {0, 2, 0.50f, 0.37f, -1, 0},    // name row, name entry
        {0, 1, 0.50f, 0.37f, -1, -1},   // name row of a saved pilot is locked
        {0, 2, 0.50f, 0.57f, -1, 1},    // password row
        {0, 1, 0.50f, 0.57f, -1, 1},    // password row of a saved pilot without a passkey
        {1, 0, 0.50f, 0.37f, -1, 0},    // creating: name editable whatever the mode
        {1, 0, 0.50f, 0.57f, -1, 1},   {0, 2, 0.50f, 0.47f, -1, -1},  // between the rows
        {3, 2, 0.30f, 0.78f, -1, -1},  // entering the system: no panel to hit
        {3, 2, 0.50f, 0.37f, -1, -1},  {4, 2, 0.80f, 0.78f, -1, -1},  // escort lobby
    };
    for (const Case& c : cases) {
        client.frontEndState = c.state;
        client.loginFormMode = c.mode;
        const Vec2 p = at(c.u, c.v);
        EXPECT_EQ(loginButtonAt(&client, p.x, p.y), c.button)
            << "state " << c.state << " mode " << c.mode << " at " << c.u << ", " << c.v;
        EXPECT_EQ(loginOptionAt(&client, p.x, p.y), c.option)
            << "state " << c.state << " mode " << c.mode << " at " << c.u << ", " << c.v;
    }
}

TEST_F(LoginPanel, EdgesOfThePanelAndItsRowsCountAsInside) {
    client.frontEndState = 0;
    client.loginFormMode = 2;
    const UiRect p = loginPanelRect(&client);
    // The fractions are left, top, width and height. They repeat the panel's own layout, so a
    // change to the layout has to be made here too.
    const UiRect primary = loginPanelPart(p, {0.07f, 0.72f, 0.53f, 0.12f});
    const UiRect secondary = loginPanelPart(p, {0.63f, 0.72f, 0.30f, 0.12f});
    const UiRect name = loginPanelPart(p, {0.07f, 0.32f, 0.86f, 0.105f});
    EXPECT_EQ(loginButtonAt(&client, primary.x, primary.y), 0);
    // The far corner: x and y are both exactly at the end of the rectangle, and still count as
    // inside.
    EXPECT_EQ(loginButtonAt(&client, secondary.x + secondary.width, secondary.y + secondary.height),
              1);
    EXPECT_EQ(loginOptionAt(&client, name.x, name.y), 0);
    EXPECT_EQ(loginOptionAt(&client, name.x + name.width, name.y + name.height), 0);
    EXPECT_EQ(loginButtonAt(&client, primary.x - 1.0f, primary.y), -1);
    // A window of no size has no panel.
    client.clientWidth = 0;
    // Edges count as inside, so an empty rectangle at the origin would still hold the point (0,
    // 0). The hit test has to refuse a panel of no size for this to give -1.
    client.clientHeight = 0;
    EXPECT_EQ(loginButtonAt(&client, 0.0f, 0.0f), -1);
}

TEST_F(LoginPanel, ButtonStatesFollowTheLoginAndTheServer) {
    struct Case {
        int32_t state;
        bool ready;
        bool pending;
        int32_t hovered;  // the button under the pointer, -1 none
        // The button a press was stored for, numbered like `hovered`, with -1 for none.
        int32_t pressed;
        ButtonState primary;
        ButtonState secondary;
    };
    using S = ButtonState;
    // A button shows Pressed only while the pointer is on the same button the press began on. In
    // the row with 1 hovered and 0 pressed, the primary falls back to Normal and the secondary
    // shows no more than Hover. Disabled goes before both: with a login in flight the primary is
    // hovered and pressed, yet reads Disabled.
    const Case cases[] = {
        {0, true, false, -1, -1, S::Normal, S::Normal},
        {0, true, false, 0, -1, S::Hover, S::Normal},
        {0, true, false, 0, 0, S::Pressed, S::Normal},
        {0, true, false, 1, 1, S::Normal, S::Pressed},
        {0, true, false, 1, 0, S::Normal, S::Hover},
        // The server not ready disables only the primary button.
        {0, false, false, 1, -1, S::Disabled, S::Hover},
        {1, false, false, -1, -1, S::Disabled, S::Normal},
        // A login in flight disables both.
        {1, true, true, 0, 0, S::Disabled, S::Disabled},
        {3, true, false, -1, -1, S::Disabled, S::Disabled},
        {4, true, false, -1, -1, S::Disabled, S::Disabled},
    };
    for (const Case& c : cases) {
        client.frontEndState = c.state;
        client.loginPending = c.pending ? 1 : 0;
        net.connectionState =
            c.ready ? ConnectionState::LoginRequired : ConnectionState::NetOffline;
        net.loginReady = c.ready ? 1 : 0;
        // The third point, a tenth of the way down, lies above the rows and the buttons, so
        // neither button is hovered.
        hover(c.hovered == 0 ? at(0.3f, 0.78f) : c.hovered == 1 ? at(0.8f, 0.78f) : at(0.5f, 0.1f));
        client.pressedFrontButton = c.pressed;
        EXPECT_EQ(loginButtonState(&client, 0), c.primary)
            << "state " << c.state << " hovered " << c.hovered;
        EXPECT_EQ(loginButtonState(&client, 1), c.secondary)
            << "state " << c.state << " hovered " << c.hovered;
    }
}

TEST_F(LoginPanel, TextsFollowTheStateAndFormMode) {
    struct Case {
        int32_t state;
        int32_t mode;
        bool passkey;
        const char* saved;
        const char* title;
        const char* primary;
        const char* secondary;
        const char* tag;
        const char* hint;
    };
    // In state 0 the mode picks the secondary button's text and the tag: modes 0 and 1 stand for a
    // saved pilot and offer CHANGE PILOT, mode 2 offers CREATE PILOT. The hint in mode 2 depends
    // on whether a name is saved, since Esc has a pilot to restore only then. State 1 uses its own
    // texts whatever the mode.
    const Case cases[] = {
        {0, 0, true, "NOVA", "PILOT LOGIN REQUIRED", "LOGIN WITH PASSKEY", "CHANGE PILOT",
         "LAST USED", ""},
        {0, 1, false, "NOVA", "PILOT LOGIN REQUIRED", "LOGIN", "CHANGE PILOT", "LAST USED", ""},
        {0, 2, false, "NOVA", "PILOT LOGIN REQUIRED", "LOGIN", "CREATE PILOT", "",
         "TAB SWITCHES FIELDS    ESC RESTORES SAVED PILOT"},
        {0, 2, false, "", "PILOT LOGIN REQUIRED", "LOGIN", "CREATE PILOT", "",
         "TAB SWITCHES FIELDS    CTRL+N CREATE PILOT"},
        {1, 2, false, "", "CREATE PILOT", "CREATE PILOT", "BACK", "",
         "2-16  A-Z/0-9/sINGLE SPACE, HYPHEN, OR UNDERSCORE"},
        // A passkey held in state 1 does not turn the creation panel into the passkey form.
        {1, 0, true, "NOVA", "CREATE PILOT", "CREATE PILOT", "BACK", "",
         "2-16  A-Z/0-9/sINGLE SPACE, HYPHEN, OR UNDERSCORE"},
    };
    for (const Case& c : cases) {
        client.frontEndState = c.state;
        client.loginFormMode = c.mode;
        client.savedPilotName = c.saved;
        client.pilotNameText = "NOVA";
        // Emptied for each row, because `holdPasskeyFor` only adds a passkey and the first row's
        // would last into the second.
        client.devicePasskey = {};
        // Lower case here against NOVA in the name field: the passkey is matched without regard to
        // case.
        if (c.passkey) holdPasskeyFor("nova");
        const LoginPanelTexts t = loginPanelTexts(&client);
        SCOPED_TRACE(::testing::Message() << "state " << c.state << " mode " << c.mode);
        EXPECT_EQ(t.title, c.title);
        EXPECT_EQ(t.primary, c.primary);
        EXPECT_EQ(t.secondary, c.secondary);
        EXPECT_EQ(t.nameTag, c.tag);
        EXPECT_EQ(t.hint, c.hint);
        EXPECT_EQ(t.passkeyForm, c.passkey && c.state == 0);
    }
}

TEST_F(LoginPanel, AReleaseActsOnlyOnThePressedEnabledButtonInTheSameState) {
    // With the server ready the primary button is enabled, so a release on it that does nothing is
    // down to the press having begun elsewhere.
    serverReady();
    client.frontEndState = 0;
    client.loginFormMode = 2;
    const Vec2 secondary = at(0.8f, 0.78f);
    const Vec2 primary = at(0.3f, 0.78f);

    // Pressed, moved off and released elsewhere: nothing.
    ASSERT_TRUE(pressLoginButton(&client, secondary.x, secondary.y));
    EXPECT_EQ(client.pressedFrontButton, 1);
    // The stored button is 1 and the release is over 0, so nothing runs. The stored press is
    // dropped all the same, or a later release over the secondary button could still act on it.
    handleFrontScreenButton(&client, primary.x, primary.y);
    EXPECT_EQ(client.pressedFrontButton, -1);
    EXPECT_EQ(client.frontEndState, 0);

    // Released after the front-end state changed: nothing.
    ASSERT_TRUE(pressLoginButton(&client, secondary.x, secondary.y));
    // In state 1 the same button is BACK, which would set the state to 0. The state staying at 1,
    // with no message written, shows that the release did not run it.
    client.frontEndState = 1;
    handleFrontScreenButton(&client, secondary.x, secondary.y);
    EXPECT_EQ(client.frontEndState, 1);
    EXPECT_TRUE(client.loginMessage.empty());

    // CREATE PILOT, then BACK.
    client.frontEndState = 0;
    // The whole path: the press stores button 1 while in state 0, and the release finds the same
    // button in the same state. The second press has to be a new one, as the first release used up
    // the stored button and changed the state.
    ASSERT_TRUE(pressLoginButton(&client, secondary.x, secondary.y));
    handleFrontScreenButton(&client, secondary.x, secondary.y);
    EXPECT_EQ(client.frontEndState, 1);
    EXPECT_EQ(client.loginMessage, "CHOOSE A UNIQUE PILOT NAME");
    ASSERT_TRUE(pressLoginButton(&client, secondary.x, secondary.y));
    handleFrontScreenButton(&client, secondary.x, secondary.y);
    EXPECT_EQ(client.frontEndState, 0);
    EXPECT_EQ(client.loginFormMode, 2);
    EXPECT_EQ(client.loginMessage, "PILOT LOGIN REQUIRED");

    // A press off the buttons is not taken; one on a disabled button is taken but stores none.
    EXPECT_FALSE(pressLoginButton(&client, at(0.5f, 0.37f).x, at(0.5f, 0.37f).y));
    client.loginPending = 1;
    // The return value says whether the press was the panel's, not whether a button will act: a
    // disabled button takes the press but leaves -1 stored, so the release has nothing to run.
    EXPECT_TRUE(pressLoginButton(&client, secondary.x, secondary.y));
    EXPECT_EQ(client.pressedFrontButton, -1);
    // State 3 has no panel to hit, so here the press is not taken at all.
    client.frontEndState = 3;
    EXPECT_FALSE(pressLoginButton(&client, secondary.x, secondary.y));
}

TEST_F(LoginPanel, SecondaryButtonWorksWithTheServerNotReady) {
    client.frontEndState = 0;
    // Mode 1 with a saved name makes the secondary button CHANGE PILOT; in mode 2 the same press
    // would open the creation panel. `net` is left as it starts, which reads as offline, so the
    // primary button is disabled meanwhile.
    client.loginFormMode = 1;
    client.savedPilotName = "NOVA";
    client.pilotNameText = "NOVA";
    // The password, the lock and the automatic login are left over from the saved pilot. Each is
    // set so that the checks below can see it cleared.
    client.passwordText.append('x');
    client.pilotNameField.locked = 1;
    client.autoPasskeyLogin = 1;
    const Vec2 secondary = at(0.8f, 0.78f);
    ASSERT_TRUE(pressLoginButton(&client, secondary.x, secondary.y));
    handleFrontScreenButton(&client, secondary.x, secondary.y);
    // CHANGE PILOT.
    EXPECT_EQ(client.loginFormMode, 2);
    EXPECT_TRUE(client.pilotNameText.empty());
    EXPECT_TRUE(client.passwordText.empty());
    EXPECT_EQ(client.passwordText.bytes[0], 0) << "the password buffer is wiped";
    EXPECT_EQ(client.pilotNameField.locked, 0);
    // The name was emptied, so it is the field to fill next and gets the keyboard.
    EXPECT_EQ(client.pilotNameField.focused, 1);
    EXPECT_EQ(client.autoPasskeyLogin, 0);
    EXPECT_EQ(client.loginMessage, "ENTER PILOT CREDENTIALS");
}

// What happens to the name depends on the form mode at the call. In mode 2 the name was typed by
// the player and stays; in mode 1 it is the saved pilot's and is emptied, as a new pilot needs
// another one. The password is emptied in the first case shown here, and the focus goes to the
// first field still without text.
TEST_F(LoginPanel, PromptUniquePilotNameKeepsATypedName) {
    client.frontEndState = 0;
    client.loginFormMode = 2;
    client.pilotNameText = "NEW ONE";
    client.passwordText.append('s');
    client.pilotNameField.invalid = 1;
    promptUniquePilotName(&client);
    EXPECT_EQ(client.frontEndState, 1);
    EXPECT_EQ(client.pilotNameText, "NEW ONE");
    EXPECT_TRUE(client.passwordText.empty());
    EXPECT_EQ(client.pilotNameField.invalid, 0);
    EXPECT_EQ(client.passwordField.focused, 1) << "a name is there: the password is next";
    EXPECT_EQ(client.loginMessage, "CHOOSE A UNIQUE PILOT NAME");

    // From a saved pilot the name is emptied and takes the keyboard.
    client.frontEndState = 0;
    // Mode 1 is what makes the difference here: the name field holds text in both halves of the
    // test.
    client.loginFormMode = 1;
    client.pilotNameText = "NOVA";
    promptUniquePilotName(&client);
    EXPECT_TRUE(client.pilotNameText.empty());
    EXPECT_EQ(client.pilotNameField.focused, 1);
    EXPECT_EQ(client.passwordField.focused, 0);
}

TEST_F(LoginPanel, KeysOfThePilotLoginAndCreatePilotStates) {
    struct Case {
        const char* name;
        int32_t state;
        int32_t mode;
        const char* saved;
        bool nameFocused;
        int key;
        bool ctrl;
        int32_t wantState;
        int32_t wantMode;  // -1: left to the form reset
        const char* wantMessage;
        int32_t wantPasswordFocus;  // -1: left to the form reset
        bool wantSwallow;
    };
    using namespace platform;
    // The name typed in every row is good once normalised, so confirming it moves the focus to the
    // password. An expected message of OLD means the key did nothing, and an empty one that it
    // acted and cleared the old message. Ctrl+N keeps the typed name because the mode is 2, and so
    // ends with the password focused.
    const Case cases[] = {
        {"esc restores the saved pilot", 0, 2, "NOVA", true, VK_ESCAPE, false, 0, -1,
         "PILOT LOGIN REQUIRED", -1, false},
        {"tab confirms a good name", 0, 2, "", true, VK_TAB, false, 0, 2, "", 1, false},
        {"tab focuses the name", 0, 2, "", false, VK_TAB, false, 0, 2, "", 0, false},
        {"tab is ignored for a saved pilot", 0, 1, "NOVA", false, VK_TAB, false, 0, 1, "OLD", 0,
         false},
        {"ctrl+n creates", 0, 2, "", false, 'N', true, 1, 2, "CHOOSE A UNIQUE PILOT NAME", 1,
         false},
        {"n alone does nothing", 0, 2, "", false, 'N', false, 0, 2, "OLD", 0, false},
        {"enter confirms the name", 0, 2, "", true, VK_RETURN, false, 0, 2, "", 1, true},
        {"enter without a focused name", 0, 2, "", false, VK_RETURN, false, 0, 2, "OLD", 0, false},
        {"esc leaves creation", 1, 2, "", true, VK_ESCAPE, false, 0, 2, "PILOT LOGIN REQUIRED", -1,
         false},
        {"enter in creation confirms", 1, 2, "", true, VK_RETURN, false, 1, 2, "", 1, true},
        {"tab in creation", 1, 2, "", true, VK_TAB, false, 1, 2, "", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.frontEndState = c.state;
        client.loginFormMode = c.mode;
        client.savedPilotName = c.saved;
        client.pilotNameText = "nova 7";
        // New fields for each row, so focus and marks do not carry over. The keyboard then starts
        // either on the name or on neither field.
        client.pilotNameField = makeTextField(16, TextFieldPilotName);
        client.passwordField = makeTextField(kMaxPasswordLength, TextFieldPrintable, 1);
        client.pilotNameField.focused = c.nameFocused ? 1 : 0;
        client.swallowNextChar = 0;
        // A marker no key writes, so an ignored key can be told from one that cleared the message.
        client.loginMessage = "OLD";
        runLoginPanelKey(&client, c.key, c.ctrl);
        EXPECT_EQ(client.frontEndState, c.wantState);
        // For Esc back to a saved pilot the mode is chosen by the form reset, so it is not checked
        // here.
        if (c.wantMode >= 0) {
            EXPECT_EQ(client.loginFormMode, c.wantMode);
        }
        EXPECT_EQ(client.loginMessage, c.wantMessage);
        if (c.wantPasswordFocus >= 0) {
            EXPECT_EQ(client.passwordField.focused, c.wantPasswordFocus);
        }
        // Set in just the two rows where Enter confirms a name. Enter without a focused name, Tab
        // and Esc leave it at 0.
        EXPECT_EQ(client.swallowNextChar, c.wantSwallow ? 1 : 0);
    }
}

// One character is below the minimum of two. The refusal has to keep Tab from moving on to the
// password and replace the message with the reason.
TEST_F(LoginPanel, TabWithABadNameKeepsTheNameFocusedAndSaysWhy) {
    client.frontEndState = 0;
    client.loginFormMode = 2;
    client.pilotNameText = "x";
    client.pilotNameField.focused = 1;
    runLoginPanelKey(&client, platform::VK_TAB, false);
    EXPECT_EQ(client.passwordField.focused, 0);
    EXPECT_EQ(client.loginMessage, "PILOT NAME MUST BE 2 TO 16 CHARACTERS");
}

TEST_F(LoginPanel, ServerTextsAreRewrittenHiddenAndCutAtCharacters) {
    struct Case {
        const char* message;
        const char* shown;
    };
    // Has to outlive the table, whose last row keeps a pointer into it.
    const std::string seventy(70, 'E');
    // The first two messages are hidden altogether. In the others ACCOUNT becomes PILOT and SCREEN
    // NAME becomes PILOT NAME wherever they stand, even twice in a row with nothing between. The
    // null in the last row marks the text that is cut: 70 letters come out as 58.
    const Case cases[] = {
        {"LOGIN REQUIRED", ""},
        {"CONNECTING TO PILOT SERVER", ""},
        {"ACCOUNT NAME TAKEN", "PILOT NAME TAKEN"},
        {"SCREEN NAME INVALID FOR ACCOUNT", "PILOT NAME INVALID FOR PILOT"},
        {"ACCOUNTACCOUNT", "PILOTPILOT"},
        {seventy.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        client.loginMessage = c.message;
        const std::string shown = loginStatusText(&client);
        if (c.shown != nullptr) {
            EXPECT_EQ(shown, c.shown) << c.message;
        } else {
            EXPECT_EQ(shown, std::string(58, 'E'));
        }
    }
    // Still the message of the table's last row, the cut run of letters, which is no error. This
    // check depends on that row staying last.
    EXPECT_EQ(isErrorStatusText(loginStatusText(&client)), 0);
    client.loginMessage = "ACCOUNT NAME TAKEN";
    // Judged on the rewritten text, PILOT NAME TAKEN, not on the server's own words.
    EXPECT_EQ(isErrorStatusText(loginStatusText(&client)), 2);

    // With no message the connection's state shows, itself rewritten: "LOGIN REQUIRED" hides.
    client.loginMessage.clear();
    net.connectionState = ConnectionState::LoginRequired;
    EXPECT_EQ(loginStatusText(&client), "");
    net.connectionState = ConnectionState::NetConnecting;
    EXPECT_EQ(loginStatusText(&client), "NET CONNECTING");

    // A cut never splits a character: 57 letters and a two-byte one make 58 characters.
    client.loginMessage = std::string(57, 'A') + "\xC3\x89" + "ZZ";
    // The result is 59 bytes long but 58 characters, so the limit counts characters; the two
    // letters after it are dropped.
    EXPECT_EQ(loginStatusText(&client), std::string(57, 'A') + "\xC3\x89");
    client.loginMessage = std::string(58, 'A') + "\xC3\x89";
    // Here the 58 letters already fill the limit, so both bytes of the last character go, not just
    // one.
    EXPECT_EQ(loginStatusText(&client), std::string(58, 'A'));
}

TEST_F(LoginPanel, ServerWordAndTheCountOfOtherPilots) {
    // A connection nobody has touched reads as offline, so no setup is needed for the first three
    // checks.
    EXPECT_EQ(loginServerWord(&client).word, "SERVER OFFLINE");
    EXPECT_STREQ(loginServerWord(&client).detail, "PLEASE TRY AGAIN LATER");
    EXPECT_FALSE(loginServerWord(&client).animated);
    net.connectionState = ConnectionState::NetConnecting;
    EXPECT_EQ(loginServerWord(&client).word, "SERVER CONNECTING");
    EXPECT_STREQ(loginServerWord(&client).detail, "ESTABLISHING PILOT LINK");
    serverReady();
    // In the LoginRequired state this pilot is not yet among those counted, so the 3 is shown as
    // it is.
    pilotsOnline(3);
    EXPECT_EQ(loginServerWord(&client).word, "SERVER ONLINE");
    EXPECT_STREQ(loginServerWord(&client).detail, "OTHER PILOTS ONLINE: 3");
    // Once online the server counts this pilot too; alone, the count reads 0.
    net.connectionState = ConnectionState::NetOnline;
    // One pilot online is this one, and 1 less 1 gives the 0 shown.
    pilotsOnline(1);
    EXPECT_STREQ(loginServerWord(&client).detail, "OTHER PILOTS ONLINE: 0");
    // Taking this pilot off a count of 0 must stop at 0 and not go below it or wrap round to a
    // huge number.
    pilotsOnline(0);
    EXPECT_STREQ(loginServerWord(&client).detail, "OTHER PILOTS ONLINE: 0");
}

}  // namespace
}  // namespace halcyra
