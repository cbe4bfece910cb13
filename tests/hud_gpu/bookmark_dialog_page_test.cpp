// The zone chart's bookmark dialog drawn at 1280 x 720 over the deep-space background and saved as
// bookmark_dialog_page.png: a new bookmark with nothing typed (caret showing), a rename with its
// name typed on and SAVE hovered, the longest name with CANCEL hovered, a blank name refused, the
// dialog gone while the save waits for the server, and a save the sender refused (no link), which
// keeps the dialog open.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "hud/chart/bookmark_dialog.h"
#include "hud/chart/zone_chart.h"
#include "net/network_client.h"
#include "sim/flight/navigation_commands.h"
#include "tests/hud_chart/chart_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The refused hint (1, 0.32, 0.22).
bool isRefusedRed(const testing::Pixel& p) {
    return p[0] > 150 && p[1] < 120 && p[2] < 100;
}
// The title and field text (0.85, 1, 1).
bool isLightText(const testing::Pixel& p) {
    return p[0] > 150 && p[1] > 180 && p[2] > 180;
}

enum Frame { Empty, Typed, Longest, BlankRefused, Waiting, NoLink };

class BookmarkDialogPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        testing::enterChartSurfaceSystem(client_);
        client_.clientWidth = kWidth;
        client_.clientHeight = kHeight;
        client_.clientClock = 100.25f;  // the caret's visible part of the second
        client_.zoneChartOpen = 1;
        testing::setChartWaypoint(client_);
        auto& net = testing::NetworkClientAccess::state(client_.network);
        net.pilotBookmarks.fill(0);
        net.pilotBookmarksPresent = 1;
    }
    void capture(std::vector<uint8_t>& page) {
        captureOverBackground([&] { drawBookmarkDialog(&client_); }, page);
    }
    UiRect fieldRect() const {
        const UiRect d = bookmarkDialogRect(&client_);
        return {d.x + 0.06f * d.width, d.y + 0.31f * d.height, 0.88f * d.width, 0.25f * d.height};
    }
    UiRect hintRect() const {
        const UiRect d = bookmarkDialogRect(&client_);
        return {d.x + 0.06f * d.width, d.y + 0.58f * d.height, 0.88f * d.width, 0.1f * d.height};
    }
};

TEST_F(BookmarkDialogPage, DrawsTheDialogInEachStateAndSavesThem) {
    std::vector<uint8_t> page;
    openBookmarkDialog(&client_);
    ASSERT_EQ(client_.bookmarkDialogOpen, 1);
    capture(page);

    client_.selectedBookmarkSlot = 4;
    client_.waypointName = "DEPOT WEST";
    openBookmarkDialog(&client_);
    typeBookmarkName(&client_, ' ');
    typeBookmarkName(&client_, '2');
    testing::pointMouseInto(&client_, bookmarkDialogButtonRect(&client_, kChartDialogSave));
    capture(page);

    client_.bookmarkNameText = std::string(32, 'W');
    testing::pointMouseInto(&client_, bookmarkDialogButtonRect(&client_, kChartDialogCancel));
    capture(page);

    client_.mouseX = client_.mouseY = -100;
    client_.selectedBookmarkSlot = -1;
    openBookmarkDialog(&client_);
    client_.bookmarkNameText = "   ";
    syncPilotBookmarks(&client_);
    capture(page);

    // No link: the sender refuses, so the frame after it still shows the dialog.
    client_.bookmarkNameText.clear();
    for (const char c : std::string_view("DEPOT WEST"))
        typeBookmarkName(&client_, c);
    auto& net = testing::NetworkClientAccess::state(client_.network);
    net.connectionState = ConnectionState::NetOffline;
    syncPilotBookmarks(&client_);
    ASSERT_EQ(client_.bookmarkSaveStatus.text, "Waypoint link unavailable");
    // A sent save closes the dialog while the server is asked.
    client_.bookmarkDialogOpen = 0;
    client_.bookmarkSaveStatus.requestId = 9;
    capture(page);
    client_.bookmarkSaveStatus.requestId = 0;
    client_.bookmarkDialogOpen = 1;
    capture(page);
    ASSERT_TRUE(savePage(BOOKMARK_DIALOG_PAGE, page));

    const UiRect dialog = bookmarkDialogRect(&client_);
    const UiRect field = fieldRect();
    const UiRect hint = hintRect();
    const size_t emptyField = countIn(page, Empty, field, isLightText);
    EXPECT_GT(emptyField, 0u) << "the caret";
    EXPECT_GT(countIn(page, Typed, field, isLightText), 3 * emptyField);
    EXPECT_GT(countIn(page, Longest, field, isLightText), countIn(page, Typed, field, isLightText));
    // The longest name stays inside its field: nothing light right of it.
    const UiRect pastField{field.x + field.width + 1, field.y,
                           dialog.x + dialog.width - 2 - (field.x + field.width + 1), field.height};
    EXPECT_EQ(countIn(page, Longest, pastField, isLightText), 0u);
    EXPECT_EQ(countIn(page, Empty, hint, isRefusedRed), 0u);
    EXPECT_GT(countIn(page, BlankRefused, hint, isRefusedRed), 20u) << "Enter a name, in red";
    EXPECT_EQ(countIn(page, Waiting, dialog, isLightText), 0u) << "nothing while closed";
    EXPECT_GT(countIn(page, NoLink, field, isLightText), 3 * emptyField);
    EXPECT_EQ(countIn(page, NoLink, hint, isRefusedRed), 0u) << "typing took the refusal back";
}

TEST_F(BookmarkDialogPage, AnOpenDialogsFrameAllocatesNothingOnceWarm) {
    openBookmarkDialog(&client_);
    client_.bookmarkNameText = std::string(32, 'W');
    drawOverBackground([&] { drawBookmarkDialog(&client_); });
    drawOverBackground([&] { drawBookmarkDialog(&client_); });
    const int64_t before = testing::heapAllocations();
    drawBookmarkDialog(&client_);
    EXPECT_EQ(testing::heapAllocations(), before);
    flushAllLayers(&client_);
}

}  // namespace
}  // namespace halcyra
