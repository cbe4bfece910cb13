// The window layer's messages, driven by synthetic SDL events on SDL's offscreen driver.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <vector>

#include "platform/window/window.h"
#include "platform/window/window_native.h"

namespace halcyra::platform {
namespace {

// One call of the window procedure, without its lParam.
struct Seen {
    uint32_t message;
    uintptr_t wParam;
};
// Globals, because the window procedure is a free function without access to the fixture; SetUp
// resets both so that no test sees another's messages.
std::vector<Seen> gSeen;
bool gVetoClose = false;

// Records each message before deciding on it, so a vetoed close still shows up in gSeen. Returning
// 0 for WM_CLOSE skips the default handling that would destroy the window. When the window is
// destroyed, WM_DESTROY queues the quit message that ends a message loop.
intptr_t recordingProc(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    gSeen.push_back({message, wParam});
    if (message == WM_CLOSE && gVetoClose) return 0;
    if (message == WM_DESTROY) postQuitMessage(0);
    return defWindowProc(window, message, wParam, lParam);
}

class WindowMessages : public ::testing::Test {
protected:
    // The driver has to be chosen before windowing starts. The record is cleared and the queue
    // emptied only after the window exists, so that messages caused by its creation do not count
    // in a test.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        ASSERT_TRUE(initWindowing(&error)) << error;
        WindowDesc desc;
        desc.title = "test";
        desc.openGl = false;
        desc.proc = recordingProc;
        window_ = createWindow(desc, &error);
        ASSERT_NE(window_, nullptr) << error;
        id_ = SDL_GetWindowID(nativeWindow(window_));
        gSeen.clear();
        gVetoClose = false;
        Message m;
        while (peekMessage(&m)) {
        }
    }
    void TearDown() override { shutdownWindowing(); }

    // Modifiers travel in the event itself, so a test can claim that Alt is down without pressing
    // it first.
    void pushKey(uint32_t type, SDL_Scancode code, uint16_t mod = KMOD_NONE, uint8_t repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = id_;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    void pushButton(uint32_t type, uint8_t button, uint8_t clicks, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id_;
        e.button.button = button;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    // Takes messages off the queue without dispatching them. Size and focus messages are dropped
    // because the window can cause them by itself, which would upset the exact counts the tests
    // expect.
    std::vector<Message> drain() {
        std::vector<Message> out;
        Message m;
        while (peekMessage(&m)) {
            if (m.message == WM_SIZE || m.message == WM_SETFOCUS || m.message == WM_KILLFOCUS)
                continue;
            out.push_back(m);
        }
        return out;
    }

    Window* window_ = nullptr;
    uint32_t id_ = 0;
};

// Letters and digits use their ASCII code as virtual code, and F1 to F12 run from 112 to 123.
TEST_F(WindowMessages, KeysCarryTheirVirtualCodeAndRepeatBit) {
    struct Case {
        SDL_Scancode code;
        int vk;
    } cases[] = {
        {SDL_SCANCODE_A, 'A'},
        {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_F1, 112},
        {SDL_SCANCODE_F12, 123},
        {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDL_SCANCODE_GRAVE, VK_OEM_3},
        {SDL_SCANCODE_KP_PLUS, VK_ADD},
        {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
        {SDL_SCANCODE_DELETE, VK_DELETE},
    };
    for (const Case& c : cases) {
        pushKey(SDL_KEYDOWN, c.code);
        // The same key again as an auto-repeat: it must arrive as a second WM_KEYDOWN that differs
        // by the repeat bit.
        pushKey(SDL_KEYDOWN, c.code, KMOD_NONE, 1);
        pushKey(SDL_KEYUP, c.code);
        const auto messages = drain();
        ASSERT_EQ(messages.size(), 3u) << c.vk;
        EXPECT_EQ(messages[0].message, WM_KEYDOWN);
        EXPECT_EQ(messages[0].wParam, static_cast<uintptr_t>(c.vk));
        EXPECT_EQ(messages[0].lParam & KF_REPEAT, 0);
        EXPECT_NE(messages[1].lParam & KF_REPEAT, 0);
        EXPECT_EQ(messages[2].message, WM_KEYUP);
    }
}

// Alt+Return is a system key with the Alt bit set; F10 alone is a system key with that bit clear.
TEST_F(WindowMessages, AltMakesSystemKeysAndF10IsOneToo) {
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_F10);
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WM_SYSKEYDOWN);
    EXPECT_NE(messages[0].lParam & KF_ALT_CONTEXT, 0);
    EXPECT_EQ(messages[0].modifiers, MOD_ALT);
    EXPECT_EQ(messages[1].message, WM_SYSKEYDOWN);
    EXPECT_EQ(messages[1].lParam & KF_ALT_CONTEXT, 0);
}

// B is already queued when Return is translated, so its character has to go in front of B: the
// order is Return, character 13, B. Translating B adds no character here, which keeps the count at
// three.
TEST_F(WindowMessages, ControlKeysAreFollowedByTheirCharacterFirst) {
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_B);
    std::vector<Message> order;
    Message m;
    while (peekMessage(&m)) {
        if (m.message != WM_KEYDOWN && m.message != WM_CHAR) continue;
        order.push_back(m);
        translateMessage(m);
    }
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].message, WM_KEYDOWN);
    EXPECT_EQ(order[1].message, WM_CHAR);
    EXPECT_EQ(order[1].wParam, 13u);
    EXPECT_EQ(order[2].wParam, static_cast<uintptr_t>('B'));
    // Hand-made messages are enough for translateMessage. Each of these keys yields a character
    // equal to its virtual code: 8, 9 and 27.
    for (int vk : {VK_BACK, VK_TAB, VK_ESCAPE}) {
        translateMessage(Message{window_, WM_KEYDOWN, static_cast<uintptr_t>(vk), 0, 0});
        ASSERT_TRUE(peekMessage(&m));
        EXPECT_EQ(m.message, WM_CHAR);
        EXPECT_EQ(m.wParam, static_cast<uintptr_t>(vk));
    }
}

// The seven bytes are UTF-8: one for a, two (C3 A9) for U+00E9, three (E2 88 BF) for U+223F, and
// the control byte 01. The text must be decoded, not passed on byte by byte.
TEST_F(WindowMessages, TextBecomesOneCharacterPerCodePoint) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = id_;
    std::strcpy(e.text.text, "a\xC3\xA9\xE2\x88\xBF\x01");
    SDL_PushEvent(&e);
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 3u);  // the control byte is not a character message
    EXPECT_EQ(messages[0].wParam, static_cast<uintptr_t>('a'));
    EXPECT_EQ(messages[1].wParam, 0xE9u);
    EXPECT_EQ(messages[2].wParam, 0x223Fu);
}

TEST_F(WindowMessages, MouseButtonsDoubleClicksAndTheWheel) {
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 10, 20);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 10, 20);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 10, 20);
    // A negative x, as happens when the pointer is left of the window, has to keep its sign
    // through the packed lParam.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, -5, 7);
    // SDL keeps counting quick clicks, so a count of 4 is a second double click and is reported
    // like a count of 2.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 4, 0, 0);
    // A notch is worth 120, so 1 gives 120 and -2 gives -240 in a single message.
    for (int notches : {1, -2}) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = id_;
        e.wheel.y = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
    }
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 7u);
    EXPECT_EQ(messages[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(pointParamX(messages[0].lParam), 10);
    EXPECT_EQ(pointParamY(messages[0].lParam), 20);
    EXPECT_EQ(messages[1].message, WM_LBUTTONUP);
    EXPECT_EQ(messages[2].message, WM_LBUTTONDBLCLK);
    EXPECT_EQ(messages[3].message, WM_RBUTTONDOWN);
    EXPECT_EQ(pointParamX(messages[3].lParam), -5);
    EXPECT_EQ(messages[4].message, WM_MBUTTONDBLCLK);
    EXPECT_EQ(messages[5].message, WM_MOUSEWHEEL);
    EXPECT_EQ(wheelDelta(messages[5].wParam), 120);
    EXPECT_EQ(wheelDelta(messages[6].wParam), -240);
}

// Dispatching WM_CLOSE leads through the default handling to WM_DESTROY, whose handler posts the
// quit message. That message comes back from the queue and ends the loop; it is not dispatched to
// the destroyed window.
TEST_F(WindowMessages, AnAcceptedCloseDestroysTheWindowAndQuits) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id_;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    Message m;
    bool quit = false;
    while (peekMessage(&m)) {
        if (m.message == WM_QUIT) {
            quit = true;
            break;
        }
        dispatchMessage(m);
    }
    EXPECT_TRUE(quit);
    EXPECT_FALSE(isWindow(window_));
    // Checked first because size() is unsigned: with fewer than two entries, size() - 2 would wrap
    // round to a huge index.
    ASSERT_GE(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[gSeen.size() - 2].message, WM_CLOSE);
    EXPECT_EQ(gSeen.back().message, WM_DESTROY);
}

// SDL_QUIT names no window, yet it must arrive as WM_CLOSE. That being the last message seen
// proves that no WM_DESTROY followed the veto.
TEST_F(WindowMessages, AVetoedCloseLeavesTheWindowOpen) {
    gVetoClose = true;
    SDL_Event e{};
    e.type = SDL_QUIT;  // a termination request goes the same way as the close box
    SDL_PushEvent(&e);
    Message m;
    while (peekMessage(&m))
        dispatchMessage(m);
    EXPECT_TRUE(isWindow(window_));
    ASSERT_FALSE(gSeen.empty());
    EXPECT_EQ(gSeen.back().message, WM_CLOSE);
}

// No message loop runs here, so the loss must reach the window procedure directly from
// releaseCapture.
TEST_F(WindowMessages, CaptureLossIsReported) {
    setCapture(window_);
    EXPECT_EQ(captureWindow(), window_);
    releaseCapture();
    EXPECT_EQ(captureWindow(), nullptr);
    ASSERT_FALSE(gSeen.empty());
    EXPECT_EQ(gSeen.back().message, WM_CAPTURECHANGED);
}

// The event carries no window id; with one window open, exactly one message is expected.
TEST_F(WindowMessages, DisplayChangesReachEveryWindow) {
    SDL_Event e{};
    e.type = SDL_DISPLAYEVENT;
    e.display.event = SDL_DISPLAYEVENT_CONNECTED;
    SDL_PushEvent(&e);
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_DISPLAYCHANGE);
}

// Without a window no key counts as held. Scancodes just outside the table, -1 and
// SDL_NUM_SCANCODES, must map to 0 instead of being used as an index.
TEST_F(WindowMessages, HeldKeysNeedTheFocus) {
    EXPECT_FALSE(isKeyHeld(nullptr, 'W'));
    EXPECT_EQ(virtualKeyFromScancode(SDL_SCANCODE_W), 'W');
    EXPECT_EQ(virtualKeyFromScancode(-1), 0);
    EXPECT_EQ(virtualKeyFromScancode(SDL_NUM_SCANCODES), 0);
}

// The answer follows the button set and MB_DEFBUTTON2, which moves the default to the second
// button: Yes/No then gives No. The icon flags do not change it.
TEST_F(WindowMessages, HeadlessMessageBoxesAnswerTheDefaultAtOnce) {
    struct Case {
        uint32_t flags;
        int answer;
    } cases[] = {
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageBox(window_, "text", "caption", c.flags), c.answer);
}

// 40000 is above the signed 16-bit limit of 32767; placed in y, it must not disturb the -3 in x.
TEST(PointParams, SignedHalves) {
    EXPECT_EQ(pointParamX(makePointParam(-3, 40000)), -3);
    EXPECT_EQ(pointParamY(makePointParam(12, -700)), -700);
}

}  // namespace
}  // namespace halcyra::platform
