// ROMEO ROULETTE drawn through the casino screen: betting with the pilot's chips and a hovered
// spot, the ball in play, and the result 00 with a full history;
// build/tests/casino_roulette_page.png.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/casino/casino_spots.h"
#include "frontend/casino/roulette_table.h"
#include "render/ui/ui_layout.h"
#include "tests/casino/gpu/casino_page_fixture.h"
#include "tests/support/allocation_counter.h"

namespace halcyra::testing {
namespace {

constexpr uint32_t kOwnId = 7;
constexpr uint32_t kWidestAmount = 4294967295u;
constexpr uint32_t kLargestWager = 1000000;  // the most a pilot may have on one spin

class RoulettePage : public CasinoPageTest {
protected:
    void SetUp() override {
        CasinoPageTest::SetUp();
        if (HasFatalFailure()) return;
        client_.casinoTab = CasinoTab::Roulette;
    }
    // Holds the table (so the players and bets lists are the pilot's) and returns its view.
    CasinoTableView hold(const CasinoTableBuilder& table) {
        EXPECT_TRUE(holdCasinoTable(client_, table)) << "the fixture table breaks the rules";
        return decodedCasinoTable(table);
    }
    static CasinoTableBuilder betting() {
        CasinoTableBuilder t;
        t.u32(42, kOwnId).u8(40, 0).f32(20, 0.2f).bank(1234567);
        t.player(kOwnId, kLargestWager, "ACE RUNNER").player(9, 100, "OTHER PILOT");
        t.bet(kOwnId, 13, 2, 25, 3).bet(kOwnId, 13, 2, 25, 3).bet(kOwnId, 13, 3, 5, 2);
        t.bet(kOwnId, 1, 0, 1000, 0).bet(kOwnId, 0, 17, 5, 0).bet(kOwnId, 13, 0, 25, 37);
        t.bet(kOwnId, 12, 0, 10000, 0).bet(kOwnId, 0, 37, 1000, 0).bet(9, 0, 20, 100, 0);
        return t;
    }
    UiRect spot(uint8_t number) const { return rouletteBetRect(&client_, 0, number); }
};

TEST_F(RoulettePage, BettingSpinAndResult) {
    std::vector<uint8_t> page;
    client_.casinoChipValue = 1000;

    // Betting open: chips on a split, RED, 17, a zero split, COL 3 and 00; the mouse on 17.
    const CasinoTableView open = hold(betting());
    pointMouseInto(&client_, spot(17), 0.3f, 0.3f);
    captureCasino(&open, page);
    const auto gold = [](const Pixel& p) { return p[0] > 150 && p[0] - p[2] > 90; };
    const UiRect split = rouletteSplitRect(&client_, kRouletteFirstSplit + 2);  // (2, 3)
    EXPECT_GT(countIn(page, 0, split, gold), 10u) << "the pilot's 55 on the (2, 3) strip";
    const UiRect black = spot(20);  // another pilot's chip: none drawn
    EXPECT_EQ(countIn(page, 0,
                      {black.x + 0.55f * black.width, black.y + 0.55f * black.height,
                       0.3f * black.width, 0.3f * black.height},
                      gold),
              0u);
    const auto lit = brighterThan(200);
    const UiRect hovered = spot(17);
    const UiRect plain = spot(26);  // black like 17, no chip
    EXPECT_GT(countIn(page, 0, {hovered.x, hovered.y, hovered.width, 0.4f * hovered.height}, lit),
              countIn(page, 0, {plain.x, plain.y, plain.width, 0.4f * plain.height}, lit) + 40)
        << "the hovered spot is highlighted";

    // Ball in play, half way through its slowdown, toward 00.
    CasinoTableBuilder spin;
    spin.u32(42, kOwnId).u8(40, 1).f32(20, 5.0f).u8(41, 37).u32(32, 1250);
    for (uint8_t j = 0; j < 5; ++j)
        spin.u8(1388 + j, static_cast<uint8_t>(j * 7));
    spin.u8(1408, 5);
    const CasinoTableView inPlay = hold(spin);
    pointMouseInto(&client_, spot(17));
    captureCasino(&inPlay, page);
    EXPECT_LT(countIn(page, 1, {hovered.x, hovered.y, hovered.width, 0.4f * hovered.height}, lit),
              countIn(page, 0, {hovered.x, hovered.y, hovered.width, 0.4f * hovered.height}, lit))
        << "no hover once the ball is in play";

    // The result 00 with twenty recent results, the widest payout.
    CasinoTableBuilder result;
    result.u32(42, kOwnId).u8(40, 2).f32(20, 8.0f).u8(41, 37).u32(32, kWidestAmount);
    const uint8_t recent[20] = {37, 0, 36, 1,  19, 12, 28, 9,  26, 30,
                                11, 7, 20, 32, 17, 5,  22, 34, 15, 3};
    for (size_t j = 0; j < 20; ++j)
        result.u8(1388 + j, recent[j]);
    result.u8(1408, 20);
    const CasinoTableView shown = hold(result);
    captureCasino(&shown, page);
    const UiRect L = letterboxRect(&client_);
    const auto red = [](const Pixel& p) { return p[0] > 100 && p[1] < 50 && p[2] < 60; };
    const UiRect last = subRect(L, 0.436f + 0.032f * 9, 0.366f + 0.042f, 0.029f, 0.035f);
    EXPECT_GT(countIn(page, 2, last, red), 20u) << "the twentieth result, 3, is red";

    ASSERT_TRUE(savePage(casinoPagePath("casino_roulette_page").c_str(), page));
}

TEST_F(RoulettePage, AWarmFrameAllocatesNothing) {
    client_.casinoChipValue = 1000;
    const CasinoTableView open = hold(betting());
    pointMouseInto(&client_, spot(17));
    const auto frame = [&] {
        drawRouletteTable(&client_, open);
        client_.textOverlay.clear();
        client_.geometryBatch.clear();
    };
    EXPECT_EQ(allocationsOnceWarm(frame), 0);
}

}  // namespace
}  // namespace halcyra::testing
