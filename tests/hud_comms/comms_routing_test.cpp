// The comms window through the main window procedure: while the pilot types, Tab cycles, Esc
// closes the line and its menu but keeps the draft, other keys and the wheel reach nothing else,
// and a press outside the window closes it and goes on to what lies below.
#include <gtest/gtest.h>

#include <string>

#include "hud/comms/comms_layout.h"
#include "platform/window/window.h"
#include "shell/main_loop.h"
#include "shell/window_proc.h"
#include "tests/hud_comms/comms_fixture.h"

namespace halcyra::testing {
namespace {

using namespace platform;

// Tests here send window messages straight into mainWindowProc, so they cover the routing as well
// as the comms code. SetUp points the global activeClient at this fixture's client, and TearDown
// clears it before that client goes away.
struct CommsRouting : CommsClient {
    void SetUp() override {
        CommsClient::SetUp();
        activeClient = &client;
    }
    void TearDown() override { activeClient = nullptr; }
    void send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        mainWindowProc(nullptr, message, wParam, lParam);
    }
    // No message loop translates keys here, so the WM_CHAR that Windows would derive is sent by
    // hand for the four keys whose virtual code equals their character. Letters get no character:
    // key('U') tests only the key path, type() only the character path.
    void key(int vk) {
        send(WM_KEYDOWN, static_cast<uintptr_t>(vk), 0);
        if (vk == VK_RETURN || vk == VK_BACK || vk == VK_ESCAPE || vk == VK_TAB)
            send(WM_CHAR, static_cast<uintptr_t>(vk));
        send(WM_KEYUP, static_cast<uintptr_t>(vk), KF_REPEAT | KF_UP);
    }
    void type(std::string_view text) {
        // The cast to uint8_t keeps a negative char from being sign-extended into wParam.
        for (const char c : text)
            send(WM_CHAR, static_cast<uint8_t>(c));
    }
    void mouse(uint32_t message, Vec2 p) {
        send(message, 0, makePointParam(static_cast<int>(p.x), static_cast<int>(p.y)));
    }
};

TEST_F(CommsRouting, TypingKeepsTheKeysAndEscapeKeepsTheDraft) {
    key(VK_RETURN);
    ASSERT_EQ(client.commsInputOpen, 1) << "Enter opens the line";
    EXPECT_EQ(client.chatDraft, "") << "the Enter that opened it is not typed";
    type("gm");
    const uint8_t sound = client.soundEnabled;
    key('U');
    EXPECT_EQ(client.soundEnabled, sound) << "letters do not reach the flight keys";
    EXPECT_EQ(client.chatDraft, "gm");
    client.chatDirectPartners = {"WREN"};
    key(VK_TAB);
    EXPECT_EQ(client.chatChannel, kChatBroadcast);
    EXPECT_EQ(client.chatDraft, "gm") << "Tab types nothing";
    // Opened directly, so that the single Escape below has to close both the menu and the line.
    client.commsChannelMenuOpen = 1;
    const int32_t scroll = client.moduleBarScroll;
    // The wheel delta is the signed high word of wParam. Narrowing -120 to 16 bits first gives
    // 0xFF88, so the shift yields 0xFF880000 without stray sign bits above it.
    send(WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint16_t>(-120)) << 16,
         makePointParam(900, 500));
    EXPECT_EQ(client.moduleBarScroll, scroll);
    key(VK_ESCAPE);
    EXPECT_EQ(client.commsInputOpen, 0);
    EXPECT_EQ(client.commsChannelMenuOpen, 0);
    EXPECT_EQ(client.chatDraft, "gm");
    EXPECT_EQ(client.chatChannel, kChatBroadcast);
    key(VK_RETURN);
    EXPECT_EQ(client.commsInputOpen, 1);
    EXPECT_EQ(client.chatDraft, "gm") << "the draft waits for the line to open again";
}

TEST_F(CommsRouting, APressOutsideClosesTheLineAndAPressOnItIsTheWindows) {
    key(VK_RETURN);
    client.chatLog.push_back(chatLine(1, kChatLocal, "WREN", "hello"));
    const UiRect channel = commsElementRect(&client, kCommsChannelButton);
    const Vec2 onChannel{channel.x + 0.5f * channel.width, channel.y + 0.5f * channel.height};
    // The press only arms the button; the release over the same part opens the menu and disarms
    // it.
    mouse(WM_LBUTTONDOWN, onChannel);
    EXPECT_EQ(client.commsPressedPart, kCommsChannelButton);
    mouse(WM_LBUTTONUP, onChannel);
    EXPECT_EQ(client.commsChannelMenuOpen, 1);
    EXPECT_EQ(client.commsPressedPart, kCommsNone);

    const UiRect P = commsPanelRect(&client);
    // The checks come before the release, so the press alone must close everything.
    mouse(WM_LBUTTONDOWN, {P.x - 200.0f, P.y + 10.0f});
    EXPECT_EQ(client.commsInputOpen, 0);
    EXPECT_EQ(client.commsChannelMenuOpen, 0);
    EXPECT_EQ(client.commsPressedPart, kCommsNone);
    mouse(WM_LBUTTONUP, {P.x - 200.0f, P.y + 10.0f});
}

}  // namespace
}  // namespace halcyra::testing
