// The casino frame and lobby as the pilot sees them: without a table, with one and its status
// line, a game page still connecting, the comms panel and the keno quick-pick menu open. The
// frames are stacked into build/tests/casino_lobby_page.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/casino/casino_controls.h"
#include "frontend/casino/casino_draw_kit.h"
#include "frontend/casino/casino_screen.h"
#include "platform/window/window.h"
#include "render/ui/ui_layout.h"
#include "shell/companion/companion_display.h"
#include "tests/casino/gpu/casino_page_fixture.h"
#include "tests/support/allocation_counter.h"

namespace halcyra::testing {
namespace {

// The status line's box (letterbox fractions; the letterbox is the whole 16:9 page).
constexpr UiRect kStatusBox{0.043f, 0.956f, 0.915f, 0.03f};

class CasinoLobbyPage : public CasinoPageTest {
protected:
    // Pixels of the last frame of `page` inside `f` (letterbox fractions) near `colour`.
    static int pixelsNear(const std::vector<uint8_t>& page, const UiRect& f, const Color& colour) {
        const size_t frame = page.size() - kFrameBytes;
        int count = 0;
        const int x0 = static_cast<int>(f.x * kCasinoPageWidth);
        const int y0 = static_cast<int>(f.y * kCasinoPageHeight);
        const int x1 = static_cast<int>((f.x + f.width) * kCasinoPageWidth);
        const int y1 = static_cast<int>((f.y + f.height) * kCasinoPageHeight);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p =
                    &page[frame + (static_cast<size_t>(y) * kCasinoPageWidth + x) * 4];
                const auto near = [](uint8_t v, float c) {
                    return std::abs(v - c * 255.0f) < 12.0f;
                };
                if (near(p[0], colour.r) && near(p[1], colour.g) && near(p[2], colour.b)) ++count;
            }
        return count;
    }
    UiRect controlRect(int32_t id, const CasinoTableView* table) {
        CasinoControlList list;
        buildCasinoControls(&client_, list, table);
        for (const CasinoControl& c : list)
            if (c.id == id) return casinoRect(&client_, c.rect);
        ADD_FAILURE() << "no control " << id;
        return {};
    }
};

TEST_F(CasinoLobbyPage, FramesWithAndWithoutATable) {
    std::vector<uint8_t> page;
    const CasinoTableView busy =
        decodedCasinoTable(CasinoTableBuilder().bank(1234567).status("Roulette spin in 12 s"));
    // The widest status the table can hold (79 characters and its NUL).
    const std::string widest(79, 'W');
    const CasinoTableView wide =
        decodedCasinoTable(CasinoTableBuilder().bank(18446744073709551615ull).status(widest));

    // 1. The lobby before the first table: the uplink line, the cards, PLAY disabled or not.
    captureCasino(nullptr, page);
    EXPECT_EQ(pixelsNear(page, kStatusBox, kCasinoStatusAmber), 0) << "no table, no status";

    // 2. The lobby with a table, its status and the pointer on the roulette PLAY button.
    pointMouseInto(&client_, controlRect(kCasinoPlayControl + 2, &busy));
    captureCasino(&busy, page);
    EXPECT_GT(pixelsNear(page, kStatusBox, kCasinoStatusAmber), 20) << "status on the lobby";

    // 3. A game page without a table: CONNECTING…, its controls disabled.
    client_.casinoTab = CasinoTab::Roulette;
    pointMouseAt(&client_, {-100.0f, -100.0f});
    captureCasino(nullptr, page);

    // 4. The comms panel over the lobby, with the widest bank and status texts.
    client_.casinoTab = CasinoTab::Lobby;
    client_.casinoCommsOpen = 1;
    captureCasino(&wide, page);
    EXPECT_GT(pixelsNear(page, kStatusBox, kCasinoStatusAmber), 20);
    client_.casinoCommsOpen = 0;

    // 5. Keno with the quick-pick menu open, the pointer pressed on its third entry.
    client_.casinoTab = CasinoTab::Keno;
    client_.kenoPickMenuOpen = 1;
    client_.pressedCasinoControl = kKenoPickMenuControl + 2;
    pointMouseInto(&client_, controlRect(kKenoPickMenuControl + 2, &busy));
    captureCasino(&busy, page);
    client_.kenoPickMenuOpen = 0;
    client_.pressedCasinoControl = kCasinoNoControl;

    // 6. An empty status draws nothing on a game page either.
    const CasinoTableView quiet = decodedCasinoTable(CasinoTableBuilder().bank(25));
    client_.casinoTab = CasinoTab::Derby;
    captureCasino(&quiet, page);
    EXPECT_EQ(pixelsNear(page, kStatusBox, kCasinoStatusAmber), 0) << "empty status";

    EXPECT_TRUE(savePage(casinoPagePath("casino_lobby_page").c_str(), page));
}

// A press on one control shows pressed only while the mouse stays on it.
TEST_F(CasinoLobbyPage, PressedControlShowsPressedOnlyUnderThePointer) {
    const CasinoTableView table = decodedCasinoTable(CasinoTableBuilder().bank(5000));
    const UiRect play = controlRect(kCasinoPlayControl, &table);
    const UiRect other = controlRect(kCasinoPlayControl + 1, &table);
    client_.pressedCasinoControl = kCasinoPlayControl;
    std::vector<uint8_t> page;
    const UiRect playFraction{play.x / kCasinoPageWidth, play.y / kCasinoPageHeight,
                              play.width / kCasinoPageWidth, play.height / kCasinoPageHeight};
    // Hovered, the face is felt-bright; pressed it is ink; the pointer elsewhere leaves it plain.
    pointMouseInto(&client_, play);
    captureCasino(&table, page);
    const int pressedBright = pixelsNear(page, playFraction, {0.07f, 0.32f, 0.2f, 1.0f});
    pointMouseInto(&client_, other);
    captureCasino(&table, page);
    const int awayBright = pixelsNear(page, playFraction, {0.07f, 0.32f, 0.2f, 1.0f});
    client_.pressedCasinoControl = kCasinoNoControl;
    pointMouseInto(&client_, play);
    captureCasino(&table, page);
    const int hoverBright = pixelsNear(page, playFraction, {0.07f, 0.32f, 0.2f, 1.0f});
    // Plain faces have a few edge pixels of that green where the gold frame blends into them.
    EXPECT_GT(hoverBright, 10000);
    EXPECT_LT(pressedBright, hoverBright / 20) << "pressed under the pointer: ink, not felt";
    EXPECT_LT(awayBright, hoverBright / 20) << "pressed elsewhere: plain";
}

// With the companion window usable the comms panel shows there: the main window draws only the
// close control over the casino.
TEST_F(CasinoLobbyPage, CommsOnAUsableCompanionLeavesOnlyTheCloseControl) {
    client_.companion.monitorQuery = [](const GameClient*) {
        MonitorList list;
        list.monitors.push_back({{0, 0, 1920, 1080}, {0, 0, 1920, 1040}});
        list.monitors.push_back({{1920, 0, 1280, 1024}, {1920, 0, 1280, 984}});
        return list;
    };
    ASSERT_TRUE(openCompanionWindow(&client_));
    platform::showWindow(client_.companion.window, true);
    ASSERT_TRUE(isCompanionWindowUsable(&client_));
    const CasinoTableView table = decodedCasinoTable(CasinoTableBuilder().bank(900));
    std::vector<uint8_t> page;
    captureCasino(&table, page);
    client_.casinoCommsOpen = 1;
    // The close button's frame is stroked a few pixels over its rectangle.
    const UiRect c = controlRect(kCasinoCommsCloseControl, &table);
    const UiRect close{c.x - 4.0f, c.y - 4.0f, c.width + 8.0f, c.height + 8.0f};
    captureCasino(&table, page);
    closeCompanionWindow(&client_, false);
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < kCasinoPageHeight; ++y)
        for (int x = 0; x < kCasinoPageWidth; ++x) {
            const size_t at = (static_cast<size_t>(y) * kCasinoPageWidth + x) * 4;
            if (std::memcmp(&page[at], &page[kFrameBytes + at], 3) == 0) continue;
            const bool inClose = rectContains(close, static_cast<float>(x), static_cast<float>(y));
            ++(inClose ? changedInside : changedOutside);
        }
    EXPECT_GT(changedInside, 20) << "the close control is drawn";
    EXPECT_EQ(changedOutside, 0) << "no comms panel in the main window";
}

TEST_F(CasinoLobbyPage, WarmLobbyFrameAllocatesNothing) {
    const CasinoTableView table =
        decodedCasinoTable(CasinoTableBuilder().bank(1234567).status("House open"));
    EXPECT_EQ(allocationsOnceWarm([&] { drawCasino(&table); }), 0);
    EXPECT_EQ(allocationsOnceWarm([&] { drawCasino(nullptr); }), 0) << "no table held";
}

}  // namespace
}  // namespace halcyra::testing
