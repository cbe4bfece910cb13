// A frame that repeats the one before it must allocate nothing: the queues keep their capacity,
// their strings and point lists are reused, and the layouts come from the cache.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/allocation_counter.h"
#include "tests/text/canvas_fixture.h"

namespace halcyra {
namespace {

using testing::CanvasTest;

void queueFrame(TextOverlay& overlay) {
    const Color white{1, 1, 1, 1};
    const ShapePoint triangle[3] = {{10, 10}, {60, 10}, {30, 50}};
    overlay.addText("A LONG LINE OF STATUS TEXT THAT DOES NOT FIT A SMALL STRING", {0, 0, 300, 20},
                    TextStyle::Regular14, TextAlign::Leading, white, 1.0f, false);
    overlay.addText("Wrapped paragraph of the pilot guide, several words long.", {0, 30, 120, 90},
                    TextStyle::Regular14, TextAlign::Leading, white, 1.0f, true);
    overlay.addText("1,250 BURST", {0, 120, 200, 30}, TextStyle::Regular16, TextAlign::Trailing,
                    white, 1.0f, false);
    overlay.addFittedText("FITTED CAPTION TEXT", {0, 150, 80, 30}, TextStyle::Semibold14, white,
                          1.0f);
    overlay.addPolygon(triangle, 3, 2.0f, white);
    overlay.addLine(0, 0, 100, 100, 2.0f, white);
    overlay.addProgressRing(200, 100, 30, 4, 0.6f, white);
}

TEST_F(CanvasTest, AnIdleFrameAllocatesNothing) {
    for (int warm = 0; warm < 2; ++warm) {
        queueFrame(overlay_);
        ASSERT_TRUE(overlay_.flush());
    }
    const int64_t before = testing::heapAllocations();
    queueFrame(overlay_);
    ASSERT_TRUE(overlay_.flush());
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

// A figure that changes every frame (a balance, a distance, a timer) is a text the layout cache
// has not seen: it takes one of the cache's own entries instead of allocating one.
TEST_F(CanvasTest, AFigureThatChangesEveryFrameAllocatesNothingOnceWarm) {
    std::string figure;
    figure.reserve(64);
    int64_t allocations = 0;
    for (int frame = 0; frame < 200; ++frame) {
        figure.assign("BALANCE 18,446,744,073,709,55");
        figure.append(std::to_string(1000 + frame));
        figure.append(" BURST");
        const int64_t before = testing::heapAllocations();
        queueFrame(overlay_);
        overlay_.addText(figure, {0, 180, 320, 20}, TextStyle::Regular14, TextAlign::Leading,
                         Color{1, 1, 1, 1}, 1.0f, false);
        ASSERT_TRUE(overlay_.flush());
        if (frame >= 3) allocations += testing::heapAllocations() - before;
    }
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace halcyra
