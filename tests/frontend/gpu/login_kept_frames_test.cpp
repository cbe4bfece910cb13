// The login screen presented frame after frame from a window that keeps its frames, as the main
// loop presents it on an X display, compared byte for byte with the same frames drawn whole the
// ordinary way: while the screen idles (the panel frame's running light, the caret), when the
// pointer moves onto a button, while a name is typed, when a status badge appears and pulses, and
// when the panel changes to CREATE PILOT; the last frame is saved as login_kept_frame.png for
// people to look at. A repeated frame draws nothing; a disc or ring that changes only in its shape
// stream is drawn again where it lies; a second window drawn between two frames costs the next
// frame its kept pixels, and it is drawn whole.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "frontend/display_menu.h"
#include "frontend/login_panel.h"
#include "platform/gpu/frame_record.h"
#include "platform/gpu/gpu_device.h"
#include "platform/text/text_canvas.h"
#include "platform/window/window.h"
#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/texture_catalog.h"
#include "tests/support/gpu_fixture.h"
#include "tests/support/kept_window.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = testing::kKeptWindowWidth;
constexpr int kHeight = testing::kKeptWindowHeight;

class LoginKeptFrames : public testing::KeptWindowTest {
protected:
    void SetUp() override {
        openKeptWindow("kept frames");
        if (IsSkipped() || HasFatalFailure()) return;
        // The screen of a client that cannot reach its server.
        client_.outOfWorld = 1;
        client_.frontScreen = 1;
        client_.frontEndState = 0;
        client_.loginFormMode = 2;
        client_.pilotNameField.focused = 1;
        client_.loginMessage = "CONNECTING TO PILOT SERVER";
        client_.clientClock = 2.0f;
    }

    // The scene of each frame: idle, then the pointer on CREATE PILOT, a name typed, a status
    // badge, and the CREATE PILOT panel.
    void setUpFrame(int frame) {
        if (frame == 0) {
            client_.mouseX = client_.mouseY = 0;
            client_.pilotNameText.clear();
            client_.frontEndState = 0;
            client_.loginMessage = "CONNECTING TO PILOT SERVER";
        }
        client_.clientClock = 2.0f + static_cast<float>(frame) / 60.0f;
        if (frame == 30) testing::pointMouseInto(&client_, loginPanelRect(&client_), 0.78f, 0.78f);
        if (frame >= 40 && frame < 48 && frame % 2 == 0)
            client_.pilotNameText.push_back(static_cast<char>('N' + frame % 5));
        if (frame == 55) client_.loginMessage = "WAITING FOR PILOT SERVER";
        if (frame == 70) {
            client_.frontEndState = 1;
            client_.loginMessage = "CHOOSE A UNIQUE PILOT NAME";
        }
    }
};

std::string firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    return testing::firstKeptDifference(a, b);
}

uint64_t hashOf(const std::vector<uint8_t>& rgba) {
    return testing::keptWindowHash(rgba);
}

TEST_F(LoginKeptFrames, PresentedFramesMatchFramesDrawnWholeByteForByte) {
    constexpr int kFrames = 84;
    // The frames drawn whole first (they are too many to hold): their hashes.
    std::vector<uint64_t> whole;
    for (int frame = 0; frame < kFrames; ++frame) {
        setUpFrame(frame);
        whole.push_back(hashOf(drawWhole()));
    }
    std::vector<uint8_t> kept;
    for (int frame = 0; frame < kFrames; ++frame) {
        setUpFrame(frame);
        kept = presentKept();
        if (hashOf(kept) == whole[frame]) continue;
        // Drawn whole again, to say where it differs.
        ADD_FAILURE() << "frame " << frame << ": " << firstDifference(kept, drawWhole());
        return;
    }
    EXPECT_TRUE(platform::savePixelsPng(LOGIN_KEPT_FRAME_PAGE, kept.data(), kWidth, kHeight));
    const platform::KeptFrameCounts counts = platform::keptFrameCounts(client_.device);
    EXPECT_EQ(counts.frames, static_cast<uint64_t>(kFrames));
    EXPECT_EQ(counts.settled, 0u);
    // Most frames were drawn again only where they changed: a few whole ones (the first, the one
    // after the window's first swap, the changed panel) and small parts for the rest.
    EXPECT_LE(counts.whole, 6u);
    EXPECT_GE(counts.partial, static_cast<uint64_t>(kFrames - 10));
    EXPECT_LT(counts.pixelsDrawn, static_cast<uint64_t>(kWidth) * kHeight * 10);
}

TEST_F(LoginKeptFrames, ARepeatedFrameDrawsNothing) {
    for (int frame = 0; frame < 3; ++frame) {
        setUpFrame(frame);
        presentKept();
    }
    const std::vector<uint8_t> shown = presentKept();
    const platform::KeptFrameCounts before = platform::keptFrameCounts(client_.device);
    const std::vector<uint8_t> again = presentKept();
    const platform::KeptFrameCounts after = platform::keptFrameCounts(client_.device);
    EXPECT_EQ(after.frames, before.frames + 1);
    EXPECT_EQ(after.unchanged, before.unchanged + 1);
    EXPECT_EQ(after.pixelsDrawn, before.pixelsDrawn);
    EXPECT_TRUE(shown == again);
    EXPECT_TRUE(again == drawWhole());
}

// Discs and rings whose covering triangles stay where they are while only what the shape stream
// beside them carries changes (a ring's thickness, a disc's segments), presented kept: each frame
// shows what the same frame drawn whole shows, and only the blocks around the changed shape are
// drawn again.
TEST_F(LoginKeptFrames, AShapeChangedOnlyInItsShapeStreamIsDrawnAgainWhereItLies) {
    struct Step {
        const char* name;
        float thickness;  // of the ring as drawn; its cover is made for a thickness of 6
        int segments;     // of the disc
    };
    const Step steps[] = {{"as before", 6, 12},        {"as before", 6, 12},
                          {"as before", 6, 12},        {"the ring thinner", 2, 12},
                          {"the disc rounder", 2, 24}, {"both back", 6, 12}};
    constexpr Vec2 kRing{300, 200}, kDisc{900, 500};
    const Color amber{1.0f, 0.7f, 0.2f, 0.8f};
    const auto frame = [&](const Step& step, bool kept) {
        platform::setWindowFrameKept(client_.device, kept_, kept);
        EXPECT_TRUE(platform::bindWindowTarget(client_.device, kept_, nullptr, nullptr));
        platform::clearTarget(client_.device, 0.05f, 0.06f, 0.08f, 1.0f);
        client_.geometryBatch.clear();
        drawRing(&client_, kRing, 40, 6, amber, 24);
        for (ShapeVertex& v : client_.geometryBatch.shapes)
            v.thickness = step.thickness;
        drawFilledDisc(&client_, kDisc, 30, amber, step.segments);
        drawFilledRect(&client_, {600, 100}, 80, 40, amber);
        flushGeometryBatch(&client_);
        if (kept) {
            platform::finishWindowFrame(client_.device, kept_);
            uint32_t code = 0;
            EXPECT_TRUE(platform::presentWindow(client_.device, kept_, 1, &code)) << code;
        }
        return readBound();
    };
    std::vector<std::vector<uint8_t>> whole;
    for (const Step& step : steps)
        whole.push_back(frame(step, false));
    ASSERT_FALSE(whole[2] == whole[3]) << "a thinner ring shows";
    ASSERT_FALSE(whole[3] == whole[4]) << "a rounder disc shows";

    // The changed shape's cover, a pixel to spare, in whole blocks of 16.
    constexpr uint64_t kCoverBlocks = 7 * 7 * 16 * 16;
    for (size_t i = 0; i < std::size(steps); ++i) {
        const platform::KeptFrameCounts before = platform::keptFrameCounts(client_.device);
        const std::vector<uint8_t> kept = frame(steps[i], true);
        const platform::KeptFrameCounts after = platform::keptFrameCounts(client_.device);
        EXPECT_TRUE(kept == whole[i]) << steps[i].name << ": " << firstDifference(kept, whole[i]);
        EXPECT_EQ(after.settled, 0u) << steps[i].name;
        if (i < 3) continue;  // the first frames, and the one after the first swap, are whole
        EXPECT_EQ(after.whole, before.whole) << steps[i].name;
        EXPECT_GT(after.pixelsDrawn, before.pixelsDrawn) << steps[i].name;
        EXPECT_LE(after.pixelsDrawn - before.pixelsDrawn, 2 * kCoverBlocks) << steps[i].name;
    }
}

// The software rasteriser makes a window's buffers anew when the context comes back to it from
// another window (the companion window draws after the main one every frame).
TEST_F(LoginKeptFrames, AFrameAfterAnotherWindowDrewIsDrawnWhole) {
    platform::WindowDesc desc;
    desc.title = "other window";
    desc.clientWidth = 320;
    desc.clientHeight = 200;
    std::string error;
    platform::Window* other = platform::createWindow(desc, &error);
    ASSERT_NE(other, nullptr) << error;
    for (int frame = 0; frame < 3; ++frame) {
        setUpFrame(frame);
        presentKept();
    }
    ASSERT_TRUE(platform::bindWindowTarget(client_.device, other, nullptr, nullptr));
    platform::clearTarget(client_.device, 0.0f, 1.0f, 0.0f, 1.0f);
    setUpFrame(3);
    const platform::KeptFrameCounts before = platform::keptFrameCounts(client_.device);
    const std::vector<uint8_t> kept = presentKept();
    const platform::KeptFrameCounts after = platform::keptFrameCounts(client_.device);
    EXPECT_EQ(after.whole, before.whole + 1);
    EXPECT_TRUE(kept == drawWhole()) << firstDifference(kept, drawWhole());
    platform::destroyWindow(other);
}

}  // namespace
}  // namespace halcyra
