// The login steps the login screen runs before anything reaches the server: the name and
// password checks, waiting for the server, a send the link refuses, and the two form resets.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/game_client.h"
#include "frontend/login_flow.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Each test gets a fresh client whose connection state is written by hand through `net`, so the
// login functions run with no server behind them. A login that passes the local checks ends either
// in the wait message or in a refused send, and the tests read which way it went from
// `loginMessage`, the field marks and the pending flags. State carries over between the rows of a
// table inside one test, so the loops reset what they depend on.
class LoginFlow : public ::testing::Test {
protected:
    GameClient client;
    // Bound to the network member of `client`, so `client` has to stay declared before it.
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    void typePassword(const std::string& text) {
        client.passwordText.clear();
        for (char c : text)
            client.passwordText.append(c);
    }
    // The server has greeted and waits for a login, but no link carries one.
    void serverReadyWithoutLink() {
        // Both values are set together. With them a login gets past the wait message and fails at
        // the send, which is how the tests tell the two steps apart.
        net.connectionState = ConnectionState::LoginRequired;
        net.loginReady = 1;
    }
    void holdPasskeyFor(const std::string& name) {
        client.devicePasskey.pilotName = name;
        client.devicePasskey.passkey.fill(0);
        // One byte that is not zero is enough for the passkey to count as usable.
        client.devicePasskey.passkey[5] = 7;
    }
};

TEST_F(LoginFlow, PasswordLoginStopsAtTheFirstRuleItBreaks) {
    struct Case {
        const char* name;
        const char* pilot;
        const char* password;
        bool serverReady;
        const char* message;
        bool nameMarked;
        bool passwordMarked;
    };
    // No row has a link, so a login that passed every check would end in the send message. Each of
    // the first four rows breaks one check and must report that one instead. NOVA with the 14
    // characters of "long enough pw" passes the name and password rules, which leaves the server
    // state to decide the last two rows.
    const Case cases[] = {
        {"name too short", "A", "long enough pw", true, "PILOT NAME MUST BE 2 TO 16 CHARACTERS",
         true, false},
        {"reserved term", "ADMIN7", "long enough pw", true,
         "THAT PILOT NAME CONTAINS A RESERVED TERM", true, false},
        {"short password", "NOVA", "short", true, "PASSWORD MUST BE AT LEAST 10 CHARACTERS", false,
         true},
        {"server not ready", "NOVA", "long enough pw", false, "WAITING FOR PILOT SERVER", false,
         false},
        {"no link to send on", "NOVA", "long enough pw", true, "UNABLE TO SEND PILOT LOGIN", false,
         false},
    };
    for (const Case& c : cases) {
        GameClient fresh;
        SCOPED_TRACE(c.name);
        client.pilotNameText = c.pilot;
        typePassword(c.password);
        // Default fields from an unused client take away the marks and focus the row before left
        // behind.
        client.pilotNameField = fresh.pilotNameField;
        client.passwordField = fresh.passwordField;
        // The password field starts with the keyboard, so a refused name has to take it away.
        client.passwordField.focused = 1;
        // Back to offline for each row: the rows before "server not ready" have made the server
        // ready.
        net.connectionState = ConnectionState::NetOffline;
        net.loginReady = 0;
        if (c.serverReady) serverReadyWithoutLink();
        loginWithPassword(&client, 0);
        EXPECT_EQ(client.loginMessage, c.message);
        EXPECT_EQ(client.pilotNameField.invalid, c.nameMarked ? 1 : 0);
        EXPECT_EQ(client.passwordField.invalid, c.passwordMarked ? 1 : 0);
        EXPECT_EQ(client.loginPending, 0) << "nothing went out";
        // A refused field takes the keyboard from the other one.
        if (c.nameMarked) {
            // Compared with `enabled` rather than with 1: the refused field takes the focus only
            // as far as it is enabled.
            EXPECT_EQ(client.pilotNameField.focused, client.pilotNameField.enabled);
            EXPECT_EQ(client.passwordField.focused, 0);
        }
        if (c.passwordMarked) {
            EXPECT_EQ(client.pilotNameField.focused, 0);
        }
    }
}

// The outer spaces go, the letters become capitals and the "!" is dropped, while the single space
// inside stays. The result is written back into the field's text. The wait message shows that the
// normalised name and the password both passed, since the server state is looked at after them.
TEST_F(LoginFlow, TheNameIsNormalisedBeforeItIsChecked) {
    client.pilotNameText = "  nova star! ";
    typePassword("long enough pw");
    loginWithPassword(&client, 1);
    EXPECT_EQ(client.pilotNameText, "NOVA STAR");
    EXPECT_EQ(client.loginMessage, "WAITING FOR PILOT SERVER");
}

TEST_F(LoginFlow, APasskeyLoginWaitsForTheServerOrFallsBackToThePassword) {
    client.pilotNameText = "NOVA";
    // Held in lower case while the typed name is in capitals; the two still match.
    holdPasskeyFor("nova");
    client.loginFormMode = 0;
    loginWithDevicePasskey(&client);
    EXPECT_EQ(client.autoPasskeyLogin, 1) << "the network step retries once the server is ready";
    EXPECT_EQ(client.loginMessage, "WAITING FOR PILOT SERVER");

    // Now the send is tried and refused. The retry flag set by the first call must be cleared, and
    // nothing may be left pending.
    serverReadyWithoutLink();
    loginWithDevicePasskey(&client);
    EXPECT_EQ(client.autoPasskeyLogin, 0);
    EXPECT_EQ(client.loginMessage, "UNABLE TO SEND PASSKEY");
    EXPECT_EQ(client.passkeyLoginPending, 0);

    // Without a usable passkey for the name the password form is used instead.
    client.devicePasskey.passkey.fill(0);
    // Too short on purpose: the password rule's message can only come from the password path, so
    // it proves the fallback was taken.
    typePassword("short");
    loginWithDevicePasskey(&client);
    EXPECT_EQ(client.loginMessage, "PASSWORD MUST BE AT LEAST 10 CHARACTERS");

    // A refused name ends the attempt and any automatic retry.
    client.autoPasskeyLogin = 1;
    client.pilotNameText = "x";
    loginWithDevicePasskey(&client);
    EXPECT_EQ(client.autoPasskeyLogin, 0);
    EXPECT_EQ(client.loginMessage, "PILOT NAME MUST BE 2 TO 16 CHARACTERS");
}

TEST_F(LoginFlow, PasskeysCountOnlyForTheirPilotAndWhenNotBlank) {
    // The leading space and mixed case show that the stored name is normalised before it is
    // compared.
    holdPasskeyFor(" Nova Star");
    EXPECT_TRUE(hasDevicePasskeyFor(&client, "NOVA STAR"));
    EXPECT_FALSE(hasDevicePasskeyFor(&client, "ORION"));
    client.devicePasskey.passkey.fill(0);
    EXPECT_FALSE(hasDevicePasskeyFor(&client, "NOVA STAR"));
    client.devicePasskey.pilotName.clear();
    EXPECT_FALSE(hasDevicePasskeyFor(&client, ""));
}

TEST_F(LoginFlow, TheFormIsPreparedForTheSavedPilot) {
    struct Case {
        const char* saved;
        bool passkey;
        int32_t mode;
    };
    // The mode follows from what is saved: no name gives 2, a name with its passkey 0, a name
    // without one 1.
    const Case cases[] = {{"", false, 2}, {"NOVA", true, 0}, {"NOVA", false, 1}};
    for (const Case& c : cases) {
        client.savedPilotName = c.saved;
        if (c.passkey) {
            holdPasskeyFor(c.saved);
        } else {
            // The row before holds a passkey for the same name, which would turn the expected mode
            // 1 into 0.
            client.devicePasskey = DevicePasskey{};
        }
        typePassword("secret value");
        // Set away from their reset values, so the zeros expected below must come from the call.
        client.loginPending = 1;
        client.frontEndState = 1;
        prepareLoginForm(&client, "PILOT LOGIN REQUIRED");
        EXPECT_EQ(client.loginFormMode, c.mode) << c.saved;
        EXPECT_EQ(client.pilotNameText, c.saved);
        EXPECT_TRUE(client.passwordText.empty());
        // Checked apart from `empty()`, since a text of length zero could still have the old
        // characters in its buffer.
        EXPECT_TRUE(std::all_of(client.passwordText.bytes.begin(), client.passwordText.bytes.end(),
                                [](char b) { return b == 0; }))
            << "the password buffer is wiped";
        EXPECT_EQ(client.loginPending, 0);
        EXPECT_EQ(client.frontEndState, 0);
        EXPECT_EQ(client.loginMessage, "PILOT LOGIN REQUIRED");
    }
}

TEST_F(LoginFlow, ClearingTheFormUnlocksBothFieldsAndFocusesTheOneToFillNext) {
    for (const char* name : {"", "NOVA"}) {
        client.pilotNameText = name;
        typePassword("secret value");
        // Every mark is set again for each name, as the first round has cleared them.
        client.pilotNameField.locked = 1;
        client.pilotNameField.invalid = 1;
        client.passwordField.locked = 1;
        client.passwordField.invalid = 1;
        client.autoPasskeyLogin = 1;
        clearLoginForm(&client, "ENTER PILOT CREDENTIALS");
        EXPECT_TRUE(client.passwordText.empty());
        // The flags are 0 or 1, so one sum of 0 means all four are clear.
        EXPECT_EQ(client.pilotNameField.locked + client.pilotNameField.invalid +
                      client.passwordField.locked + client.passwordField.invalid,
                  0);
        EXPECT_EQ(client.autoPasskeyLogin, 0);
        EXPECT_EQ(client.loginFormMode, 2);
        // An empty name is filled in first; with a name already there the password is next. The
        // second round starts with the focus the first one left on the name, so it also shows the
        // focus moving.
        const bool nameNext = std::string(name).empty();
        EXPECT_EQ(client.pilotNameField.focused, nameNext ? 1 : 0) << name;
        EXPECT_EQ(client.passwordField.focused, nameNext ? 0 : 1) << name;
        EXPECT_EQ(client.loginMessage, "ENTER PILOT CREDENTIALS");
    }
}

}  // namespace
}  // namespace halcyra
