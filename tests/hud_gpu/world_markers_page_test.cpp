// The world view's marks over a busy zone drawn at 1280 x 720 and saved as world_markers_page.png:
// four locks with their brackets (the selected one cyan, one still being acquired amber), the
// selected target's integrity bar with much, some and little hull left, two pilots' name labels
// (a hostile one red, a squad mate cyan), mining beams, three notices over the own ship and the
// SHIELDS WAITING FOR CLEARANCE notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/game_client.h"
#include "hud/modules/mining_beams.h"
#include "hud/targets/integrity_bar.h"
#include "platform/gpu/gpu_device.h"
#include "render/frozen_frame.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "render/world/world_scene.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"
#include "tests/world_frame/marked_world.h"

namespace halcyra {
namespace {

using testing::kAcquiring;
using testing::kSelected;
using testing::kShipIds;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

bool isAmber(const testing::Pixel& p) {
    return p[0] > 200 && p[1] > 130 && p[1] < 215 && p[2] < 110;
}
bool isCyan(const testing::Pixel& p) {
    return p[0] < 160 && p[1] > 200 && p[2] > 200;
}
// The selected bracket's cyan (0.45, 0.94, 1) by its channel ratios, which its thin, blended
// lines keep; the shield ring's blue (0.18, 0.72, 1) has far less red.
bool isBracketCyan(const testing::Pixel& p) {
    const float r = p[0], g = p[1], b = p[2];
    return b > 100 && r > 0.3f * b && r < 0.65f * b && g > 0.8f * b;
}
bool isWhite(const testing::Pixel& p) {
    return p[0] > 170 && p[1] > 170 && p[2] > 170;
}
bool isRed(const testing::Pixel& p) {
    return p[0] > 200 && p[1] < 130 && p[2] < 110;
}
bool isGreen(const testing::Pixel& p) {
    return p[1] > 130 && p[1] > p[0] + 40 && p[1] > p[2] + 20;
}

class WorldMarkersPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        client_.geometryBatch.reserve(kGeometryBatchCapacity);
        ASSERT_TRUE(testing::buildBusyWorld(&client_, false)) << client_.startupError;
        testing::placeMarkedRocks(&client_);
    }
    void TearDown() override {
        releaseFrozenFrame(&client_);
        ScreenPageTest::TearDown();
    }
    void drawMarkedFrame(uint8_t hullPercent) { testing::drawMarkedFrame(&client_, hullPercent); }
    // One frame of marks: a frame begins by clearing its target, which is how the text overlay
    // tells one frame's flushes from the next one's.
    void drawMarks() {
        platform::clearTarget(client_.device, 0.0f, 0.0f, 0.0f, 1.0f);
        testing::drawWorldMarks(&client_);
    }
};

// The overlay settles its kept layouts over the first frames; after that a frame of marks takes
// nothing from the heap.
TEST_F(WorldMarkersPage, TheMarksAllocateNothingOnceWarm) {
    drawMarkedFrame(40);
    for (int frame = 0; frame < 12; ++frame) {
        client_.clientClock += 1.0f / 60.0f;
        drawMarks();
    }
    const int64_t before = testing::heapAllocations();
    for (int frame = 0; frame < 3; ++frame) {
        client_.clientClock += 1.0f / 60.0f;
        drawMarks();
    }
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

TEST_F(WorldMarkersPage, DrawsTheMarksOverABusyZoneAndSavesThem) {
    std::vector<uint8_t> page;
    const uint8_t hulls[] = {85, 40, 15};
    for (uint8_t hull : hulls) {
        drawMarkedFrame(hull);
        appendFrame(page);
    }
    ASSERT_TRUE(savePage(WORLD_MARKERS_PAGE, page));

    // Brackets: the top left corner of the selected lock cyan, of the acquiring one amber.
    auto corner = [&](size_t i) {
        UiRect R;
        EXPECT_TRUE(targetScreenBounds(&client_, {kShipIds[i], kContactMachineShip}, false, R));
        return UiRect{R.x - 2, R.y - 2, 0.24f * std::min(R.width, R.height) + 2, 5};
    };
    EXPECT_GT(countIn(page, 0, corner(kSelected), isBracketCyan), 4u) << "the selected lock";
    EXPECT_GT(countIn(page, 0, corner(kAcquiring), isAmber), 4u) << "the lock being acquired";
    EXPECT_GT(countIn(page, 0, corner(0), isWhite), 4u) << "a held lock";
    EXPECT_EQ(countIn(page, 0, corner(0), isAmber), 0u) << "a held lock";

    // The integrity bar's fill: green, amber, red by the hull left.
    UiRect R;
    ASSERT_TRUE(targetScreenBounds(&client_, client_.selectedTarget, true, R));
    const float u = makeHudLayout(&client_).unit;
    bool (*fills[])(const testing::Pixel&) = {isGreen, isAmber, isRed};
    for (int frame = 0; frame < 3; ++frame) {
        const auto g = integrityBarGeometry(R, u, 65, hulls[frame]);
        ASSERT_TRUE(g);
        EXPECT_GT(countIn(page, frame, g->fillRect, fills[frame]), 8u) << "frame " << frame;
    }

    // The labels' underlines: the stranger red, the squad mate cyan.
    const std::vector<ZonePilot>& pilots = client_.network.zonePilots();
    const UiRect hostile = worldLabelRect(&client_, pilots[0]);
    const UiRect mate = worldLabelRect(&client_, pilots[1]);
    auto underline = [](const UiRect& l) { return UiRect{l.x, l.y + l.height - 2, l.width, 4}; };
    EXPECT_GT(countIn(page, 0, underline(hostile), isRed), static_cast<size_t>(hostile.width / 2));
    EXPECT_GT(countIn(page, 0, underline(mate), isCyan), static_cast<size_t>(mate.width / 2));

    // The own beam's middle, between the ship and the rock.
    const auto beam = miningBeamSegment(&client_, client_.miningBeams[0]);
    ASSERT_TRUE(beam);
    const Vec2 mid{(beam->start.x + beam->end.x) / 2, (beam->start.y + beam->end.y) / 2};
    EXPECT_GT(countIn(page, 0, UiRect{mid.x - 4, mid.y - 4, 8, 8}, isGreen), 4u) << "the beam";

    // The clearance notice's amber title.
    const UiRect L = letterboxRect(&client_);
    const UiRect box{L.x + 0.27f * L.width, L.y + 0.145f * L.height, 0.46f * L.width,
                     0.085f * L.height};
    EXPECT_GT(countIn(page, 0, box, isAmber), 100u) << "SHIELDS WAITING FOR CLEARANCE";
}

}  // namespace
}  // namespace halcyra
