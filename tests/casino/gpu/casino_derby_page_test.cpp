// SIERRA DERBY drawn through the casino screen: the betting board with stakes and the LAST line,
// the post, a race mid-run and finished runners, with the longest runner names;
// build/tests/casino_derby_page.png.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/casino/casino_spots.h"
#include "frontend/casino/derby_page.h"
#include "render/ui/ui_layout.h"
#include "tests/casino/gpu/casino_page_fixture.h"
#include "tests/support/allocation_counter.h"

namespace halcyra::testing {
namespace {

// Long names: Crooked-Luck Dreadnought, Celestial Thunderbolt, Forgotten Afterburner ...
constexpr uint16_t kLongNames[8] = {6245, 5956, 7460, 12234, 11041, 11353, 10170, 12406};

// Puts the screen on the Derby tab and builds its tables by byte offset. race fills a board for a
// phase, racingProgress adds runner positions on top, and pairCell finds a pair's cell within the
// letterboxed screen. The tests hold the built table in the client and also draw from its decoded
// view.
class DerbyPage : public CasinoPageTest {
protected:
    void SetUp() override {
        CasinoPageTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so this check stops
        // the rest.
        if (HasFatalFailure()) return;
        client_.casinoTab = CasinoTab::Derby;
    }
    static CasinoTableBuilder race(uint8_t phase, float countdown) {
        CasinoTableBuilder t;
        t.u8(944, phase).f32(945, countdown).u32(949, 1042).u32(953, 1041).bank(98765432);
        for (size_t i = 0; i < 8; ++i) {
            t.u16(957 + 2 * i, kLongNames[i]);
            t.u16(973 + 2 * i, kLongNames[7 - i]);
            t.u8(1317 + i, static_cast<uint8_t>((i + 3) % 8));  // last race: 4 won, 5 second
        }
        // The 36 odds are the 8 single runners followed by the 28 pairs (8 × 7 / 2). The stakes at
        // 1133 use the same index, which is why derbyPairBetIndex can address them.
        for (size_t k = 0; k < 36; ++k)
            t.u32(989 + 4 * k, static_cast<uint32_t>(1230000 + 997000 * k));
        t.u32(989, 0);  // a runner without odds yet
        t.u32(1133 + 4 * 1, 1000).u32(1133 + 4 * 6, 25);
        t.u32(1133 + 4 * derbyPairBetIndex(0, 2), 250).u32(1133 + 4 * derbyPairBetIndex(6, 7), 5);
        t.u32(1325, 1234567);
        return t;
    }
    static void racingProgress(CasinoTableBuilder& t, bool someFinished) {
        const float progress[8] = {0.31f, 0.42f, 0.28f, 0.47f, 0.12f, 0.39f, 0.35f, 0.05f};
        // With someFinished, runners 0 to 2 are at 1.0 and their places, counted from 0, are 1, 0
        // and 2, so runner 1 won. The other five keep their running progress.
        for (size_t i = 0; i < 8; ++i)
            t.f32(1277 + 4 * i, someFinished && i < 3 ? 1.0f : progress[i]);
        if (someFinished) t.u8(1309 + 0, 1).u8(1309 + 1, 0).u8(1309 + 2, 2);
    }
    UiRect pairCell(uint8_t a, uint8_t b) const {
        return subRect(letterboxRect(&client_), derbyPairCellFraction(a, b));
    }
};

TEST_F(DerbyPage, BoardPostRaceAndFinish) {
    std::vector<uint8_t> page;
    const UiRect cell = pairCell(1, 4);
    // The 1 px frame lands blended on its pixel row: gold, yet darker than the gold of a fill.
    const auto gold = [](const Pixel& p) { return p[0] > 130 && p[0] > p[2] + 50; };
    // The strip is 3 px high from 1 px above the cell, so a frame line blended onto its pixel row
    // still falls inside. The middle 60% of the width leaves out the corners.
    const UiRect topEdge{cell.x + 0.2f * cell.width, cell.y - 1.0f, 0.6f * cell.width, 3.0f};

    CasinoTableBuilder board = race(0, 12.3f);
    ASSERT_TRUE(holdCasinoTable(client_, board));
    const CasinoTableView betting = decodedCasinoTable(board);
    pointMouseInto(&client_, cell);
    captureCasino(&betting, page);
    EXPECT_GT(countIn(page, 0, topEdge, gold), 5u) << "the hovered pair cell is outlined gold";

    CasinoTableBuilder post = race(1, 3.0f);
    ASSERT_TRUE(holdCasinoTable(client_, post));
    const CasinoTableView atPost = decodedCasinoTable(post);
    // The mouse has not moved and the strip is the same, so the highlight has to go because
    // betting is over. Captures collect in page, and the number given to countIn picks one.
    captureCasino(&atPost, page);
    EXPECT_EQ(countIn(page, 1, topEdge, gold), 0u) << "bets closed: no highlight";

    CasinoTableBuilder running = race(2, 61.0f);
    racingProgress(running, false);
    ASSERT_TRUE(holdCasinoTable(client_, running));
    const CasinoTableView midRun = decodedCasinoTable(running);
    captureCasino(&midRun, page);

    // The two race captures have no pixel checks; they are there to be seen in the saved picture.
    CasinoTableBuilder finishing = race(2, 8.0f);
    racingProgress(finishing, true);
    ASSERT_TRUE(holdCasinoTable(client_, finishing));
    const CasinoTableView finished = decodedCasinoTable(finishing);
    captureCasino(&finished, page);

    ASSERT_TRUE(savePage(casinoPagePath("casino_derby_page").c_str(), page));
}

TEST_F(DerbyPage, AWarmFrameAllocatesNothing) {
    const UiRect R = letterboxRect(&client_);
    CasinoTableBuilder board = race(0, 12.3f);
    ASSERT_TRUE(holdCasinoTable(client_, board));
    // Holding and decoding happen outside the lambda, so they are not part of the measured frame.
    const CasinoTableView betting = decodedCasinoTable(board);
    pointMouseInto(&client_, pairCell(1, 4));
    const auto bettingFrame = [&] {
        // A frame of its own: the target cleared, so the overlay's flushes keep their places.
        clear(0.0f, 0.0f, 0.0f);
        drawDerby(&client_, betting.derby, R);
        flushAllLayers(&client_);
    };
    EXPECT_EQ(allocationsOnceWarm(bettingFrame), 0) << "betting board";

    CasinoTableBuilder running = race(2, 61.0f);
    // Three runners are finished and five still running, so one frame covers both kinds.
    racingProgress(running, true);
    const CasinoTableView midRun = decodedCasinoTable(running);
    const auto raceFrame = [&] {
        clear(0.0f, 0.0f, 0.0f);
        drawDerby(&client_, midRun.derby, R);
        flushAllLayers(&client_);
    };
    EXPECT_EQ(allocationsOnceWarm(raceFrame), 0) << "race view";
}

}  // namespace
}  // namespace halcyra::testing
