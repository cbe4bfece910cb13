// The docked hub presented frame after frame from a window that keeps its frames, compared byte
// for byte with the same frames drawn whole: idle (the status chip pulses), the pointer over a
// bay card, a bay selected, the PILOT VAULT page with its cards, and back. The world under the
// hub is not drawn, the hub clears the window, and no flush of the text overlay makes a held
// frame draw at once, so a repeated frame draws nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "frontend/display_menu.h"
#include "platform/gpu/frame_record.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"
#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/texture_catalog.h"
#include "station/hangar/hangar_layout.h"
#include "tests/support/kept_window.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = testing::kKeptWindowWidth;
constexpr int kHeight = testing::kKeptWindowHeight;

class HubKeptFrames : public testing::KeptWindowTest {
protected:
    void SetUp() override {
        openKeptWindow("hub kept frames");
        if (IsSkipped() || HasFatalFailure()) return;
        // Docked at the Nexus on the HANGAR page, with ships in four bays and a full vault.
        client_.outOfWorld = 0;
        client_.frontScreen = 0;
        client_.entities[0].alive = 1;
        client_.nexusDockPoint = {client_.entities[0].x, client_.entities[0].y};
        client_.docked = 1;
        client_.pilotStorageReceived = 1;
        client_.activeShipClass = 4;
        PilotStorage& s = client_.pilotStorage;
        s.activeShipId = 9;
        std::strncpy(s.activeShipName.data(), "VESPER LANTERN", s.activeShipName.size() - 1);
        s.hangarBays = 5;
        for (int i = 0; i < 4; ++i) {
            HangarEntry& e = s.hangar[static_cast<size_t>(i)];
            e.occupied = 1;
            e.shipId = static_cast<uint32_t>(100 + i);
            e.ship.hullClass = static_cast<uint8_t>(2 + 3 * i);
            std::strncpy(e.name.data(), "IRON WAKE", e.name.size() - 1);
        }
        s.vaultCapacity = 800;
        s.vaultCount = 40;
        const uint8_t kinds[] = {16, 34, 35, 32, 8, 27, 12, 4};
        for (uint16_t i = 0; i < s.vaultCount; ++i) {
            ItemRecord& item = s.vault[i];
            item.present = 1;
            item.kind = kinds[i % 8];
            item.size = 1;
            item.quality = static_cast<uint8_t>(20 + i);
        }
        client_.mouseX = client_.mouseY = -100;
        client_.clientClock = 2.0f;
    }

    void setUpFrame(int frame) {
        client_.clientClock = 2.0f + static_cast<float>(frame) / 60.0f;
        if (frame == 0) {
            client_.stationPage = kHangarStationPage;
            client_.selectedHangarEntry = -1;
            client_.mouseX = client_.mouseY = -100;
        }
        if (frame == 12) {
            client_.mouseX = 300;
            client_.mouseY = 330;
        }
        if (frame == 20) client_.selectedHangarEntry = 2;
        if (frame == 28) client_.stationPage = 3;
        if (frame == 44) client_.stationPage = kHangarStationPage;
    }
};

uint64_t hashOf(const std::vector<uint8_t>& rgba) {
    return testing::keptWindowHash(rgba);
}

TEST_F(HubKeptFrames, PresentedFramesMatchFramesDrawnWholeAndARepeatedFrameDrawsNothing) {
    constexpr int kFrames = 52;
    std::vector<uint64_t> whole;
    for (int frame = 0; frame < kFrames; ++frame) {
        setUpFrame(frame);
        whole.push_back(hashOf(drawWhole()));
    }
    const platform::KeptFrameCounts start = platform::keptFrameCounts(client_.device);
    for (int frame = 0; frame < kFrames; ++frame) {
        setUpFrame(frame);
        ASSERT_EQ(hashOf(presentKept()), whole[static_cast<size_t>(frame)]) << "frame " << frame;
    }
    const platform::KeptFrameCounts counts = platform::keptFrameCounts(client_.device);
    EXPECT_EQ(counts.frames - start.frames, static_cast<uint64_t>(kFrames));
    EXPECT_EQ(counts.settled - start.settled, 0u);
    // Drawn whole: the first frame, the one after the first swap, and the two page changes at
    // most; the pulse of the status chip and the pointer's card are drawn again where they lie.
    EXPECT_LE(counts.whole - start.whole, 5u);
    EXPECT_LT(counts.pixelsDrawn - start.pixelsDrawn, static_cast<uint64_t>(kWidth) * kHeight * 8);

    // The same frame again: nothing is drawn.
    const platform::KeptFrameCounts before = platform::keptFrameCounts(client_.device);
    const std::vector<uint8_t> again = presentKept();
    const platform::KeptFrameCounts after = platform::keptFrameCounts(client_.device);
    EXPECT_EQ(after.unchanged, before.unchanged + 1);
    EXPECT_EQ(after.pixelsDrawn, before.pixelsDrawn);
    EXPECT_EQ(hashOf(again), hashOf(drawWhole()));
}

}  // namespace
}  // namespace halcyra
