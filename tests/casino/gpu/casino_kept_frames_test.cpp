// The casino presented frame after frame from a window that keeps its frames, compared byte for
// byte with the same frames drawn whole: the lobby idle, the pointer over a PLAY button, the
// roulette wheel turning while bets are open, the keno board with its pick menu over it (a menu
// that flushes the overlay mid-frame), and the lobby again. A repeated lobby frame draws nothing.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "render/frame_composer.h"
#include "tests/casino/casino_fixture.h"
#include "tests/support/kept_window.h"

namespace halcyra {
namespace {

constexpr int kWidth = testing::kKeptWindowWidth;
constexpr int kHeight = testing::kKeptWindowHeight;

class CasinoKeptFrames : public testing::KeptWindowTest {
protected:
    void SetUp() override {
        openKeptWindow("casino kept frames");
        if (IsSkipped() || HasFatalFailure()) return;
        client_.outOfWorld = 0;
        client_.frontScreen = 0;
        client_.entities[0].alive = 1;
        client_.inCasino = 1;
        client_.mouseX = client_.mouseY = -100;
        testing::CasinoTableBuilder table;
        table.bank(1234567).status("Roulette spin in 12 s");
        ASSERT_TRUE(testing::holdCasinoTable(client_, table));
    }

    void setUpFrame(int frame) {
        client_.clientClock = 2.0f + static_cast<float>(frame) / 60.0f;
        if (frame == 0) {
            client_.casinoTab = CasinoTab::Lobby;
            client_.kenoPickMenuOpen = 0;
            client_.mouseX = client_.mouseY = -100;
        }
        if (frame == 8) {
            // Over the roulette card's PLAY button.
            client_.mouseX = 300;
            client_.mouseY = 575;
        }
        if (frame == 14) client_.casinoTab = CasinoTab::Roulette;
        if (frame == 26) {
            client_.casinoTab = CasinoTab::Keno;
            client_.kenoPickMenuOpen = 1;
        }
        if (frame == 34) {
            client_.casinoTab = CasinoTab::Lobby;
            client_.kenoPickMenuOpen = 0;
            client_.mouseX = client_.mouseY = -100;
        }
    }
};

TEST_F(CasinoKeptFrames, PresentedFramesMatchFramesDrawnWholeAndARepeatedLobbyDrawsNothing) {
    constexpr int kFrames = 40;
    std::vector<uint64_t> whole;
    for (int frame = 0; frame < kFrames; ++frame) {
        setUpFrame(frame);
        whole.push_back(testing::keptWindowHash(drawWhole()));
    }
    const platform::KeptFrameCounts start = platform::keptFrameCounts(client_.device);
    for (int frame = 0; frame < kFrames; ++frame) {
        setUpFrame(frame);
        ASSERT_EQ(testing::keptWindowHash(presentKept()), whole[static_cast<size_t>(frame)])
            << "frame " << frame;
    }
    const platform::KeptFrameCounts counts = platform::keptFrameCounts(client_.device);
    EXPECT_EQ(counts.frames - start.frames, static_cast<uint64_t>(kFrames));
    // Only the turning wheel and the page changes are drawn again.
    EXPECT_LT(counts.pixelsDrawn - start.pixelsDrawn, static_cast<uint64_t>(kWidth) * kHeight * 12);

    const platform::KeptFrameCounts before = platform::keptFrameCounts(client_.device);
    const std::vector<uint8_t> again = presentKept();
    const platform::KeptFrameCounts after = platform::keptFrameCounts(client_.device);
    EXPECT_EQ(after.unchanged, before.unchanged + 1);
    EXPECT_EQ(after.pixelsDrawn, before.pixelsDrawn);
    EXPECT_EQ(testing::keptWindowHash(again), testing::keptWindowHash(drawWhole()));
}

}  // namespace
}  // namespace halcyra
