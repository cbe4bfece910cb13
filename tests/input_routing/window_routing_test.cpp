// The whole routing chain behind a real window: synthetic SDL events become window messages,
// the window procedure routes them, and the client's state shows which layer took them.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>

#include "client/game_client.h"
#include "frontend/field_guide.h"
#include "platform/window/window.h"
#include "platform/window/window_native.h"
#include "shell/main_loop.h"
#include "shell/routing/input_predicates.h"
#include "shell/window_proc.h"
#include "sim/commands/input_panels.h"

namespace halcyra {
namespace {

using namespace platform;

// Gives each test its own window and client. The helpers queue SDL events for that window and pump
// them through the window procedure, and the tests then read the result from client_.
class WindowRouting : public ::testing::Test {
protected:
    void SetUp() override {
        // A real display gives the window the keyboard focus that held keys need.
        if (::getenv("DISPLAY") == nullptr) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        ASSERT_TRUE(initWindowing(&error)) << error;
        WindowDesc desc;
        desc.title = "routing";
        desc.openGl = false;
        desc.proc = mainWindowProc;
        window_ = createWindow(desc, &error);
        ASSERT_NE(window_, nullptr) << error;
        // The synthetic events name their window by this SDL id, so it must be known before the
        // first push.
        id_ = SDL_GetWindowID(nativeWindow(window_));
        client_.hwnd = window_;
        client_.outOfWorld = 0;
        client_.entities[0].alive = 1;
        client_.nexusDockPoint = {5000.0f, 5000.0f};
        // The client is made active before the first pump, so messages left from creating the
        // window already find it, and each test starts with an empty queue.
        activeClient = &client_;
        pump();
    }
    void TearDown() override {
        // This global pointer aims at a member of the fixture. It is cleared first, so it is gone
        // before the window is destroyed and before client_ itself ends.
        activeClient = nullptr;
        // One test closes the window itself, and gtest runs TearDown even after a failed ASSERT in
        // SetUp, so the window may no longer, or not yet, exist.
        if (isWindow(window_)) destroyWindow(window_);
        shutdownWindowing();
    }

    // The main loop's dispatch, until the queue is empty.
    void pump() {
        Message m;
        while (peekMessage(&m)) {
            translateMessage(m);
            dispatchMessage(m);
        }
    }
    // Only queues the event; the caller has to pump. The key is given by scancode alone and
    // keysym.sym is not filled in.
    void pushKey(uint32_t type, SDL_Scancode code, uint16_t mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = id_;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    void pressKey(SDL_Scancode code, uint16_t mod = KMOD_NONE) {
        // Press and release are queued together and then pumped, so they are handled in order and
        // no key stays down for the next step.
        pushKey(SDL_KEYDOWN, code, mod);
        pushKey(SDL_KEYUP, code, mod);
        pump();
    }
    void pushText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id_;
        // The event has a fixed text buffer, so longer text would be cut. For short text strncpy
        // fills the rest with zeros, which ends the string.
        std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
        SDL_PushEvent(&e);
        pump();
    }
    // Pumps after every single event, so a test can look at the client between the press and the
    // release.
    void pushButton(uint32_t type, uint8_t button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id_;
        e.button.button = button;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
        pump();
    }

    GameClient client_;
    Window* window_ = nullptr;
    uint32_t id_ = 0;
};

TEST_F(WindowRouting, TypedNameAndPasswordReachTheirFields) {
    client_.outOfWorld = 1;
    client_.frontEndState = 1;
    // The mode is written directly and setLoginFormMode is not called, so the password lock that
    // mode 2 brings is not applied. That lets one test type into both fields, with the focus moved
    // by hand.
    client_.loginFormMode = 2;
    client_.pilotNameField.focused = 1;
    pushText("nova-7");
    pushText("\xC3\xA9");  // outside the name characters
    pressKey(SDL_SCANCODE_BACKSPACE);
    // "nova-7" is stored as "NOVA-7", the accented letter is refused, and Backspace then takes the
    // 7. Had the letter been accepted, Backspace would have removed that instead.
    EXPECT_EQ(client_.pilotNameText, "NOVA-");

    client_.pilotNameField.focused = 0;
    client_.passwordField.focused = 1;
    pushText("hunter2");
    pressKey(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(client_.passwordText.view(), "hunter");
    // Return is not taken as text: it submits the form, and the waiting message is the sign that
    // it did.
    pressKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(client_.loginMessage, "WAITING FOR PILOT SERVER");
}

TEST_F(WindowRouting, FieldGuideKeysAndTheEscapeThatClosesIt) {
    pressKey(SDL_SCANCODE_F12);
    EXPECT_EQ(client_.fieldGuideOpen, 1);
    // No frames run in this test to advance the timer, so it is set to zero by hand before the
    // next key.
    client_.fieldGuideOpenTimer = 0.0f;
    pressKey(SDL_SCANCODE_O);
    EXPECT_EQ(client_.activePilotsOpen, 0) << "the guide keeps the keys";
    pressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(client_.fieldGuideOpen, 0);
    // The same key is pressed again with the guide closed. That it now opens the list proves that
    // the guide held it back before, and not a key without effect.
    pressKey(SDL_SCANCODE_O);
    EXPECT_EQ(client_.activePilotsOpen, 1);
}

// A click on a guide button is a press and a release through the real window: the press takes
// the mouse capture and the release gives it back, which the window reports as a capture change.
// That report must not cost the button its press before the release has acted on it.
TEST_F(WindowRouting, FieldGuideButtonsActOnAClickThroughTheWindow) {
    // The state expected after a full click on one button. The page is checked even where the
    // button closes the guide.
    struct Case {
        const char* what;
        int32_t button;
        int32_t page;
        uint8_t open;
        uint8_t pilotGuideOpen;
        uint8_t automatic;
    } const cases[] = {
        {"a topic", 3, 3, 1, 0, 0},
        {"the last topic", 7, 7, 1, 0, 0},
        {"the close box", kFieldGuideClose, 0, 0, 0, 0},
        {"the automatic guide switch", kFieldGuideAutomatic, 0, 1, 0, 1},
        {"controls & display", kFieldGuideControls, 0, 0, 1, 0},
        {"the system map of the first topic", kFieldGuideAction, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // All rows share one client, so whatever an earlier row opened or reported is undone
        // first. The page is left to openFieldGuide: the close box follows the row that ended on
        // page 7 and expects page 0.
        client_.pilotGuideOpen = 0;
        client_.returnToFieldGuide = 0;
        client_.noticeText.clear();
        client_.fieldGuideOpen = 0;
        openFieldGuide(&client_);
        ASSERT_EQ(client_.fieldGuideOpen, 1) << c.what;
        client_.fieldGuideOpenTimer = 0.0f;
        // The switch must start from off, as its row expects 1, and the rows after it expect 0
        // again.
        client_.pilotFlagSync.flags = {};
        // The rectangle is asked for after the guide is open, and the click goes to its centre,
        // clear of any rounding at the edges.
        const UiRect r = fieldGuideButtonRect(&client_, c.button);
        const int x = static_cast<int>(r.x + 0.5f * r.width);
        const int y = static_cast<int>(r.y + 0.5f * r.height);
        pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
        // Between press and release the button is only remembered and the mouse captured; the
        // action belongs to the release.
        EXPECT_EQ(client_.guidePressed, c.button) << c.what;
        EXPECT_EQ(captureWindow(), window_) << c.what;
        pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
        EXPECT_EQ(captureWindow(), nullptr) << c.what;
        // -1 means that no button is pressed. Button numbers can be 0 or above, so zero could not
        // serve for that.
        EXPECT_EQ(client_.guidePressed, -1) << c.what;
        EXPECT_EQ(client_.fieldGuidePage, c.page) << c.what;
        EXPECT_EQ(client_.fieldGuideOpen, c.open) << c.what;
        EXPECT_EQ(client_.pilotGuideOpen, c.pilotGuideOpen) << c.what;
        EXPECT_EQ(client_.pilotFlagSync.flags[kAutomaticGuideFlag], c.automatic) << c.what;
        // Without a zone the map refuses to open, and says so: the action ran.
        if (c.button == kFieldGuideAction) {
            EXPECT_EQ(client_.noticeText, "ZONE MAP NOT AVAILABLE") << c.what;
        }
    }
}

TEST_F(WindowRouting, RightPressOutsideTheTargetMenuClosesItAndSwallowsTheRelease) {
    // An id of 0 stands for no open menu, so any other id will do to open one here.
    client_.menuTarget = ContactRef{7, 1};
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 3);
    EXPECT_EQ(client_.menuTarget.id, 0u);
    EXPECT_EQ(client_.swallowRightRelease, 1);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 3);
    EXPECT_EQ(client_.swallowRightRelease, 0);
    // The pointer position is still recorded although the click went to the menu.
    EXPECT_EQ(client_.mouseX, 3);
}

TEST_F(WindowRouting, CloseWaitsWhileTheShipIsBeingStored) {
    client_.hangarStoreInFlight = 1;
    // The window is checked right after the call with no pump between, so sendMessage has to have
    // run the window procedure by the time it returns.
    sendMessage(window_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(isWindow(window_));
    client_.hangarStoreInFlight = 0;
    client_.outOfWorld = 1;
    sendMessage(window_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(isWindow(window_)) << "out of the world a close is never refused";
}

// Flight keys read as held only while no screen takes the keyboard for itself.
TEST_F(WindowRouting, HeldKeysReadFalseUnderEveryScreenThatTakesTheKeys) {
    showWindow(window_, true);
    SDL_RaiseWindow(nativeWindow(window_));
    SDL_SetWindowInputFocus(nativeWindow(window_));
    // Focus may arrive late from the window system, so the loop waits up to 50 times 10 ms, half a
    // second, and pumps each time to let the focus events through.
    for (int i = 0; i < 50 && !hasKeyboardFocus(window_); ++i) {
        SDL_Delay(10);
        pump();
    }
    if (!hasKeyboardFocus(window_)) GTEST_SKIP() << "the video driver gives no keyboard focus";
    int count = 0;
    // SDL hands out its own live key array. Writing to it makes W look held without a real
    // keyboard, which is why the const is cast away.
    auto* keys = const_cast<Uint8*>(SDL_GetKeyboardState(&count));
    ASSERT_GT(count, SDL_SCANCODE_W);
    keys[SDL_SCANCODE_W] = 1;
    // The starting point: with no screen open W reads as held and S does not, so a false below is
    // due to the flag under test.
    EXPECT_TRUE(isKeyHeld(&client_, 'W'));
    EXPECT_FALSE(isKeyHeld(&client_, 'S'));
    struct Case {
        const char* what;
        // A pointer to member lets one loop switch each flag by name; it fits only the uint8_t
        // members of GameClient.
        uint8_t GameClient::*flag;
    } const cases[] = {
        {"spectator view", &GameClient::spectatorView},
        {"field guide", &GameClient::fieldGuideOpen},
        {"zone chart", &GameClient::zoneChartOpen},
        {"uplink failure", &GameClient::uplinkFailureScreen},
        {"out of world", &GameClient::outOfWorld},
        {"front screen", &GameClient::frontScreen},
        {"comms input", &GameClient::commsInputOpen},
        {"game menu", &GameClient::gameMenuFlag},
        {"ship information", &GameClient::shipInfoOpen},
        {"astronav", &GameClient::astronavOpen},
        {"casino", &GameClient::inCasino},
        {"pilot guide", &GameClient::pilotGuideOpen},
    };
    for (const Case& c : cases) {
        // One flag is set at a time and cleared again. The second check shows that the key comes
        // back, so no row passes because of the one before it.
        client_.*c.flag = 1;
        EXPECT_FALSE(isKeyHeld(&client_, 'W')) << c.what;
        client_.*c.flag = 0;
        EXPECT_TRUE(isKeyHeld(&client_, 'W')) << c.what;
    }
    // The array belongs to SDL and outlives the fixture, so W is let go here or later tests would
    // still see it held.
    keys[SDL_SCANCODE_W] = 0;
}

}  // namespace
}  // namespace halcyra
