// The out-of-world screen as the frame composer draws it in a window taller than 16:9, in four
// situations tiled onto frontend_page.png for people to look at: the passkey login with the
// display menu's tooltip, name entry with an error in the status badge, the CREATE PILOT panel,
// and the ENTERING SYSTEM panel. A repeated login frame takes nothing from the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/game_client.h"
#include "frontend/display_menu.h"
#include "frontend/login_panel.h"
#include "net/wire/message_images.h"
#include "platform/gpu/gpu_device.h"
#include "platform/text/text_canvas.h"
#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/network_client_access.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

class FrontendPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        client_.geometryBatch.reserve(kGeometryBatchCapacity);
        client_.outOfWorld = 1;
        client_.frontScreen = 1;
        client_.clientClock = 2.0f;
    }

    void serverReady(uint16_t pilots) {
        auto& net = testing::NetworkClientAccess::state(client_.network);
        net.connectionState = ConnectionState::LoginRequired;
        net.loginReady = 1;
        net.serverPresence[kServerPresencePilotsOffset] = static_cast<uint8_t>(pilots);
    }
    std::vector<uint8_t> drawAndRead() {
        drawFrame(&client_, false);
        drawDisplayMenu(&client_);
        flushAllLayers(&client_);
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(readFrame(rgba));
        return rgba;
    }
};

TEST_F(FrontendPage, DrawsTheLoginScreenInItsModesAndSavesThePage) {
    std::vector<std::vector<uint8_t>> frames;

    // A saved pilot with a device passkey, the server online, the pointer on the full-screen
    // button (its tooltip shows) with a second monitor counted.
    serverReady(5);
    client_.savedPilotName = "NOVA 7";
    client_.pilotNameText = "NOVA 7";
    client_.devicePasskey.pilotName = "NOVA 7";
    client_.devicePasskey.passkey[0] = 9;
    client_.frontEndState = 0;
    client_.loginFormMode = 0;
    client_.pilotNameField.locked = 1;
    client_.companion.monitorCount = 2;
    testing::pointMouseInto(&client_, displayMenuButtonRect(&client_, 0));
    frames.push_back(drawAndRead());

    // Name entry with the password focused and a server refusal in the badge; the pointer on
    // the primary button.
    client_.loginFormMode = 2;
    client_.pilotNameField.locked = 0;
    client_.pilotNameText = "ORION-3";
    client_.passwordField.focused = 1;
    client_.passwordText.append('s');
    client_.passwordText.append('e');
    client_.passwordText.append('c');
    client_.loginMessage = "ACCOUNT NAME TAKEN";
    testing::pointMouseInto(&client_, loginPanelRect(&client_), 0.3f, 0.78f);
    frames.push_back(drawAndRead());

    // CREATE PILOT with the server still connecting and a caution in the badge.
    testing::NetworkClientAccess::state(client_.network).connectionState =
        ConnectionState::NetConnecting;
    client_.frontEndState = 1;
    client_.passwordField.focused = 0;
    client_.pilotNameField.focused = 1;
    client_.loginMessage = "PASSWORD MUST BE AT LEAST 10 CHARACTERS";
    testing::pointMouseInto(&client_, loginPanelRect(&client_), 0.8f, 0.78f);
    frames.push_back(drawAndRead());

    // A verified login on its way into the system.
    client_.frontEndState = 3;
    client_.loginMessage = "PILOT VERIFIED  ENTERING SYSTEM";
    frames.push_back(drawAndRead());

    std::vector<uint8_t> page(static_cast<size_t>(kWidth) * 2 * kHeight * 2 * 4);
    for (size_t f = 0; f < frames.size(); ++f) {
        const size_t ox = (f % 2) * kWidth, oy = (f / 2) * kHeight;
        for (size_t y = 0; y < kHeight; ++y)
            std::copy_n(frames[f].data() + y * kWidth * 4, kWidth * 4,
                        page.data() + ((oy + y) * kWidth * 2 + ox) * 4);
    }
    ASSERT_TRUE(platform::savePixelsPng(FRONTEND_PAGE, page.data(), kWidth * 2, kHeight * 2));

    // Not black: the title picture and the panel's texts vary across each frame.
    for (const std::vector<uint8_t>& rgba : frames)
        EXPECT_GT(countIn(rgba, 0, kFrameRect, testing::brighterThan(60)),
                  static_cast<size_t>(kWidth) * kHeight / 10);
}

TEST_F(FrontendPage, ARepeatedLoginFrameAllocatesNothingOnceWarm) {
    serverReady(3);
    client_.frontEndState = 0;
    client_.loginFormMode = 2;
    client_.loginMessage = "WAITING FOR PILOT SERVER";
    for (int frame = 0; frame < 3; ++frame)
        drawAndRead();
    const int64_t before = testing::heapAllocations();
    drawFrame(&client_, false);
    drawDisplayMenu(&client_);
    flushAllLayers(&client_);
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

}  // namespace
}  // namespace halcyra
