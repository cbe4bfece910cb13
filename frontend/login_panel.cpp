/*
 * Answers for the login panel: where its parts lie, what the mouse is over, what its buttons and
 * texts show, and what a key does. Nothing is stored here; the answers are worked out afresh from
 * GameClient, chiefly from frontEndState, loginFormMode and the typed name. A point is first
 * tested against the whole panel and then against fixed fractions of it. Keys go by state to one
 * of two handlers, which move the keyboard between the fields or call into the login flow.
 */
#include "frontend/login_panel.h"

#include <cstdio>

#include "client/game_client.h"
#include "client/text_field_edit.h"
#include "frontend/login_flow.h"
#include "platform/window/window.h"
#include "render/ui/ui_layout.h"
#include "rules/text_cut.h"
#include "shell/settings.h"
#include "sim/commands/input_panels.h"

namespace halcyra {
namespace {

// Fractions of the panel, not pixels. drawLoginScreen repeats the same numbers for what it draws,
// so a row moved here but not there would be hit beside its picture.
constexpr UiRect kNameRow{0.07f, 0.32f, 0.86f, 0.105f};
constexpr UiRect kPasswordRow{0.07f, 0.52f, 0.86f, 0.105f};
constexpr UiRect kPrimaryButton{0.07f, 0.72f, 0.53f, 0.12f};
constexpr UiRect kSecondaryButton{0.63f, 0.72f, 0.30f, 0.12f};

constexpr Color kServerOnline{0.3f, 1.0f, 0.62f, 1.0f};
constexpr Color kServerOffline{1.0f, 0.32f, 0.22f, 1.0f};
constexpr Color kServerConnecting{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kCreateTitle{1.0f, 0.62f, 0.18f, 1.0f};
constexpr Color kLoginTitle{0.35f, 1.0f, 1.0f, 1.0f};

bool onLoginPanel(const GameClient* client) {
    return client->frontEndState == kFrontEndPilotLogin ||
           client->frontEndState == kFrontEndCreatePilot;
}

bool creatingPilot(const GameClient* client) {
    return client->frontEndState == kFrontEndCreatePilot;
}

bool savedPilotShown(const GameClient* client) {
    return client->frontEndState == kFrontEndPilotLogin &&
           client->loginFormMode != kLoginFormNameEntry;
}

// isPilotNameReady looks only at the form mode and the name, and promptUniquePilotName leaves the
// form mode alone, so the state is tested here to keep the CREATE PILOT panel out of passkey form.
bool passkeyForm(const GameClient* client) {
    return client->frontEndState == kFrontEndPilotLogin && isPilotNameReady(client);
}

// The panel when the point lies in it (edges included) in states 0 or 1; else no size.
bool panelUnderPoint(const GameClient* client, float x, float y, UiRect* panel) {
    if (!onLoginPanel(client)) return false;
    *panel = loginPanelRect(client);
    if (!(panel->width > 0.0f) || !(panel->height > 0.0f)) return false;
    return rectContains(*panel, x, y);
}

void clearFieldMarks(GameClient* client) {
    client->pilotNameField.locked = 0;
    client->pilotNameField.invalid = 0;
    client->passwordField.locked = 0;
    client->passwordField.invalid = 0;
}

void clearLoginFlags(GameClient* client) {
    client->loginPending = 0;
    client->passkeyLoginPending = 0;
    client->autoPasskeyLogin = 0;
}

// The name typed so far is normalised and checked; a good one hands the keyboard to the
// password.
void confirmPilotName(GameClient* client) {
    client->pilotNameText = normalizePilotName(client->pilotNameText);
    if (!checkPilotNameInput(client)) return;
    client->pilotNameField.invalid = 0;
    client->pilotNameField.focused = 0;
    focusPasswordField(client);
    client->loginMessage.clear();
}

// Leaving the name field goes through the name check, so Tab cannot step past a refused name; from
// anywhere else it goes back to the name without a check.
void tabBetweenFields(GameClient* client) {
    if (client->pilotNameField.focused) {
        confirmPilotName(client);
        return;
    }
    focusPilotNameField(client);
    client->loginMessage.clear();
}

bool nameEntryForm(const GameClient* client) {
    return creatingPilot(client) || client->loginFormMode == kLoginFormNameEntry;
}

void runPilotLoginKey(GameClient* client, int key, bool ctrl) {
    const bool nameEntry = client->loginFormMode == kLoginFormNameEntry;
    switch (key) {
        case platform::VK_ESCAPE:
            // Escape first steps back from typing to the saved pilot's form; pressed there, or
            // with no saved pilot, it closes the window.
            if (nameEntry && !client->savedPilotName.empty()) {
                prepareLoginForm(client, "PILOT LOGIN REQUIRED");
            } else if (client->hwnd != nullptr) {
                platform::destroyWindow(client->hwnd);
            }
            return;
        case platform::VK_TAB:
            if (nameEntry) tabBetweenFields(client);
            return;
        case 'N':
            if (nameEntry && ctrl) promptUniquePilotName(client);
            return;
        case platform::VK_RETURN:
            if (nameEntry && client->pilotNameField.focused) {
                confirmPilotName(client);
                // Return also yields a character after the key press; the flag marks it to be
                // dropped, since the keyboard may just have moved to the password field.
                client->swallowNextChar = 1;
            } else if (passkeyForm(client) && !client->loginPending &&
                       client->network.isLoginReady()) {
                loginWithDevicePasskey(client);
                client->swallowNextChar = 1;
            }
            return;
        default:
            return;
    }
}

void runCreatePilotKey(GameClient* client, int key) {
    switch (key) {
        case platform::VK_ESCAPE:
            clearLoginForm(client, "PILOT LOGIN REQUIRED");
            return;
        case platform::VK_TAB:
            tabBetweenFields(client);
            return;
        case platform::VK_RETURN:
            if (client->pilotNameField.focused) {
                confirmPilotName(client);
                client->swallowNextChar = 1;
            }
            return;
        default:
            return;
    }
}

void rewriteServerTextInPlace(std::string& text) {
    if (text == "LOGIN REQUIRED") text = "PILOT LOGIN REQUIRED";
    struct Replacement {
        std::string_view from, to;
    };
    constexpr Replacement kReplacements[] = {{"SCREEN NAME", "PILOT NAME"}, {"ACCOUNT", "PILOT"}};
    for (const Replacement& r : kReplacements) {
        // The search resumes behind the inserted words, so they are not searched again for the
        // same phrase. In "BAD ACCOUNT" the match is at 4, its 7 letters become the 5 of PILOT,
        // and the search goes on at 9.
        for (size_t at = text.find(r.from); at != std::string::npos;
             at = text.find(r.from, at + r.to.size())) {
            text.replace(at, r.from.size(), r.to);
        }
    }
}

}  // namespace

// A letterbox of 1600 x 900 at the origin gives a panel at (400, 225) of 800 x 495.
// drawEnteringPanel uses the same fractions, so both panels take the same place.
UiRect loginPanelRect(const GameClient* client) {
    const UiRect L = letterboxRect(client);
    return {L.x + 0.25f * L.width, L.y + 0.25f * L.height, 0.5f * L.width, 0.55f * L.height};
}

UiRect loginPanelPart(const UiRect& P, const UiRect& f) {
    return {P.x + f.x * P.width, P.y + f.y * P.height, f.width * P.width, f.height * P.height};
}

// A disabled button is still reported; whether it would act is for isLoginButtonEnabled to say.
int32_t loginButtonAt(const GameClient* client, float x, float y) {
    UiRect P;
    if (!panelUnderPoint(client, x, y, &P)) return -1;
    if (rectContains(loginPanelPart(P, kPrimaryButton), x, y)) return 0;
    if (rectContains(loginPanelPart(P, kSecondaryButton), x, y)) return 1;
    return -1;
}

int32_t loginOptionAt(const GameClient* client, float x, float y) {
    UiRect P;
    if (!panelUnderPoint(client, x, y, &P)) return -1;
    if (rectContains(loginPanelPart(P, kNameRow), x, y) && nameEntryForm(client)) return 0;
    // In passkey form this row shows the passkey box, so there is no field to hit. The CREATE
    // PILOT panel has one whatever form mode was left behind.
    if (rectContains(loginPanelPart(P, kPasswordRow), x, y) &&
        (creatingPilot(client) || !isPilotNameReady(client)))
        return 1;
    return -1;
}

bool isPilotNameReady(const GameClient* client) {
    return client->loginFormMode == kLoginFormSavedPilotPasskey &&
           hasDevicePasskeyFor(client, client->pilotNameText);
}

// Only the primary button waits for the server; the other stays usable while the link is down, as
// long as no login is in flight.
bool isLoginButtonEnabled(const GameClient* client, int32_t button) {
    if (!onLoginPanel(client) || client->loginPending) return false;
    return button != 0 || client->network.isLoginReady();
}

// Pressed needs the mouse to be still over the button: dragged off, it shows Normal, and back over
// it Pressed again, as long as pressedFrontButton holds its number.
ButtonState loginButtonState(const GameClient* client, int32_t button) {
    if (!isLoginButtonEnabled(client, button)) return ButtonState::Disabled;
    const bool hovered = loginButtonAt(client, static_cast<float>(client->mouseX),
                                       static_cast<float>(client->mouseY)) == button;
    if (hovered && client->pressedFrontButton == button) return ButtonState::Pressed;
    return hovered ? ButtonState::Hover : ButtonState::Normal;
}

void promptUniquePilotName(GameClient* client) {
    // In the other form modes the field was filled with the saved pilot's name, which is no use
    // for a new pilot, so it is dropped; a name typed in the entry form is carried over.
    if (client->loginFormMode != kLoginFormNameEntry) client->pilotNameText.clear();
    client->passwordText.clear();
    clearFieldMarks(client);
    clearLoginFlags(client);
    client->frontEndState = kFrontEndCreatePilot;
    if (client->pilotNameText.empty()) {
        if (client->pilotNameField.enabled) focusPilotNameField(client);
    } else if (client->passwordField.enabled) {
        focusPasswordField(client);
    }
    client->loginMessage = "CHOOSE A UNIQUE PILOT NAME";
}

// True also for a disabled button: the press is used up, but -1 is stored and nothing is armed.
// The mouse is captured only for an armed button, so that its release is seen even outside the
// window.
bool pressLoginButton(GameClient* client, float x, float y) {
    const int32_t button = loginButtonAt(client, x, y);
    if (button < 0) return false;
    client->pressFrontEndState = client->frontEndState;
    client->pressedFrontButton = isLoginButtonEnabled(client, button) ? button : -1;
    if (client->pressedFrontButton >= 0 && client->hwnd != nullptr)
        platform::setCapture(client->hwnd);
    return true;
}

void runLoginPanelKey(GameClient* client, int virtualKey, bool ctrl) {
    if (client->frontEndState == kFrontEndPilotLogin) {
        runPilotLoginKey(client, virtualKey, ctrl);
    } else if (client->frontEndState == kFrontEndCreatePilot) {
        runCreatePilotKey(client, virtualKey);
    }
}

std::string rewriteServerText(std::string text) {
    rewriteServerTextInPlace(text);
    return text;
}

void loginStatusText(const GameClient* client, std::string* out) {
    std::string& text = *out;
    if (!client->loginMessage.empty()) {
        text.assign(client->loginMessage);
    } else {
        text.assign(client->network.stateName());
    }
    // Rewriting comes before the comparison, so a plain "LOGIN REQUIRED" also turns into the
    // title's words and is hidden. The cut comes last, on the words really shown.
    rewriteServerTextInPlace(text);
    if (text == "PILOT LOGIN REQUIRED" || text == "CONNECTING TO PILOT SERVER") text.clear();
    cutToCodePoints(text, kLoginStatusMaxChars);
}

std::string loginStatusText(const GameClient* client) {
    std::string text;
    loginStatusText(client, &text);
    return text;
}

LoginServerWord loginServerWord(const GameClient* client) {
    const NetworkClient& network = client->network;
    LoginServerWord w{};
    // loginPending counts as online, so the ring does not fall back to connecting while an answer
    // is awaited.
    if (network.isLoginReady() || network.isOnline() || client->loginPending) {
        w.word = "SERVER ONLINE";
        w.colour = kServerOnline;
        w.spinRate = 0.55f;
        w.animated = true;
        // With 5 pilots counted, 5 are shown before login and 4 after; the test for 0 keeps the
        // unsigned count from wrapping round.
        unsigned count = network.pilotsOnline();
        // Once logged in the server counts this pilot too.
        if (network.isOnline() && count != 0) --count;
        std::snprintf(w.detail, sizeof(w.detail), "OTHER PILOTS ONLINE: %u", count);
    } else if (network.stateName() == "NET OFFLINE") {
        w.word = "SERVER OFFLINE";
        w.colour = kServerOffline;
        w.spinRate = 0.55f;
        w.animated = false;
        std::snprintf(w.detail, sizeof(w.detail), "%s", "PLEASE TRY AGAIN LATER");
    } else {
        w.word = "SERVER CONNECTING";
        w.colour = kServerConnecting;
        w.spinRate = 2.2f;
        w.animated = true;
        std::snprintf(w.detail, sizeof(w.detail), "%s", "ESTABLISHING PILOT LINK");
    }
    return w;
}

LoginPanelTexts loginPanelTexts(const GameClient* client) {
    const bool creating = creatingPilot(client);
    const bool saved = savedPilotShown(client);
    const bool passkey = passkeyForm(client);
    // The hint stays empty in both saved pilot forms, and the drawing then leaves its line out.
    // The views point at string literals, so the result may outlive the call.
    LoginPanelTexts t{};
    t.title = creating ? "CREATE PILOT" : "PILOT LOGIN REQUIRED";
    t.titleColour = creating ? kCreateTitle : kLoginTitle;
    t.passwordLabel = creating ? "CREATE PASSWORD" : "PASSWORD";
    t.nameTag = saved ? "LAST USED" : "";
    t.primary = creating ? "CREATE PILOT" : passkey ? "LOGIN WITH PASSKEY" : "LOGIN";
    t.secondary = creating ? "BACK" : saved ? "CHANGE PILOT" : "CREATE PILOT";
    if (creating) {
        t.hint = "2-16  A-Z/0-9/sINGLE SPACE, HYPHEN, OR UNDERSCORE";
    } else if (client->frontEndState == kFrontEndPilotLogin &&
               client->loginFormMode == kLoginFormNameEntry) {
        t.hint = client->savedPilotName.empty() ? "TAB SWITCHES FIELDS    CTRL+N CREATE PILOT"
                                                : "TAB SWITCHES FIELDS    ESC RESTORES SAVED PILOT";
    }
    t.passkeyForm = passkey;
    return t;
}

}  // namespace halcyra
