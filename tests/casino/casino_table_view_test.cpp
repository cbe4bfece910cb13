#include <gtest/gtest.h>

#include "tests/casino/casino_fixture.h"

namespace halcyra::testing {
namespace {

TEST(CasinoTableView, FixtureTableIsHeldAndDecoded) {
    GameClient client;
    ASSERT_TRUE(holdCasinoTable(client, CasinoTableBuilder().bank(1234567).status("TABLE OPEN")));
    ASSERT_NE(client.network.casinoTableNow(), nullptr);
    CasinoTableView view;
    decodeCasinoTable(std::span<const uint8_t, kCasinoTableSize>(*client.network.casinoTableNow()),
                      view);
    EXPECT_EQ(view.bank, 1234567u);
    EXPECT_EQ(view.status.view(), "TABLE OPEN");
    EXPECT_EQ(view.holdem.ownSeat, kNoSeat);
    EXPECT_EQ(view.roulette.result, kNoRouletteResult);
}

// Values the receive check would refuse still decode inside their ranges, so a page never
// indexes past an array even on an image no check has seen.
TEST(CasinoTableView, OutOfRangeFieldsAreClamped) {
    CasinoTableBuilder t;
    t.u8(929, 9).u8(930, 12).u8(931, 40).u8(932, 10).u8(943, 7);  // hold'em phase, seats, queue
    t.u8(884, 60);                                                // a community card code
    t.u8(944, 5).f32(945, std::bit_cast<float>(0x7fc00000u));     // derby phase, NaN clock
    t.u16(957, 60000).u8(1309, 9).u8(1317, 30);                   // name, place, order
    t.u8(1337 + 42, 14).u8(1337 + 12, 90).u8(1337 + 22, 99);      // keno count, pick, draw
    t.u8(1337 + 49, 0).u8(1337 + 50, 44);                         // speed, revealed
    t.u8(40, 3).u8(41, 40).u8(1408, 25).u8(1388, 200);            // roulette
    t.text(1409, std::string(80, 'X'));                           // status without its NUL
    const CasinoTableView v = decodedCasinoTable(t);
    EXPECT_EQ(v.holdem.phase, HoldemPhase::Showdown);
    EXPECT_EQ(v.holdem.actingSeat, kNoSeat);
    EXPECT_LT(v.holdem.dealerSeat, kHoldemSeatCount);
    EXPECT_EQ(v.holdem.ownSeat, kNoSeat);
    EXPECT_EQ(v.holdem.queued, HoldemQueuedAction::None);
    EXPECT_EQ(v.holdem.community[0], 255);
    EXPECT_EQ(v.derby.phase, DerbyPhase::Racing);
    EXPECT_EQ(v.derby.countdown, 0.0f);
    EXPECT_LE(v.derby.names[0], 12406);
    EXPECT_EQ(v.derby.places[0], kDerbyStillRunning);
    EXPECT_LT(v.derby.previousOrder[0], kDerbyRunners);
    EXPECT_EQ(v.keno.pickCount, kKenoPicks);
    EXPECT_EQ(v.keno.picks[0], 0);
    EXPECT_EQ(v.keno.drawn[0], 0);
    EXPECT_EQ(v.keno.speed, 1);
    EXPECT_EQ(v.keno.revealed, kKenoDrawn);
    EXPECT_EQ(v.roulette.phase, 2);
    EXPECT_EQ(v.roulette.result, kNoRouletteResult);
    EXPECT_EQ(v.roulette.recentCount, kRecentRouletteResults);
    EXPECT_EQ(v.roulette.recent[0], kRouletteDoubleZero);
    EXPECT_EQ(v.status.length, 80u);
}

// Server texts are read to their width or NUL, as UTF-8; a control byte would break the line
// it is drawn on and a character cut by the width would make the whole text invalid.
TEST(CasinoTableView, TextsStopAtTheirWidthOrNulAndStayDrawable) {
    CasinoTableBuilder t;
    t.text(54, "PILOT\nNAME").text(54 + 55, "CALLED 40 \xc2\xb7 ALL IN");
    t.text(1409, std::string(78, 'X') + "\xc2\xb7");  // the "·" ends exactly at the width
    const CasinoTableView v = decodedCasinoTable(t);
    EXPECT_EQ(v.holdem.seats[0].name.view(), "PILOT NAME");
    EXPECT_EQ(v.holdem.seats[0].status.view(), "CALLED 40 \xc2\xb7 ALL IN");
    EXPECT_EQ(v.status.view(), std::string(78, 'X') + "\xc2\xb7");
    t.text(1409, std::string(79, 'X') + "\xc2");  // the width cuts the "·" in two
    EXPECT_EQ(decodedCasinoTable(t).status.view(), std::string(79, 'X'));
}

TEST(CasinoTableView, OwnRouletteChipsSumBothOrdersOfASplit) {
    CasinoTableBuilder t;
    t.player(7, 55, "ACE RUNNER").player(9, 5, "OTHER PILOT");
    t.bet(7, 13, 2, 25, 3).bet(7, 13, 2, 25, 3).bet(7, 13, 3, 5, 2).bet(9, 13, 2, 100, 3);
    GameClient client;
    ASSERT_TRUE(holdCasinoTable(client, t));
    const auto& bets = client.network.rouletteBets();
    EXPECT_EQ(ownRouletteChips(bets, 7, 13, 2, 3), 55u);
    EXPECT_EQ(ownRouletteChips(bets, 7, 13, 3, 2), 55u);
    EXPECT_EQ(ownRouletteWager(client.network.casinoWagers(), 7), 55u);
    EXPECT_EQ(ownRouletteWager(client.network.casinoWagers(), 8), 0u);
}

}  // namespace
}  // namespace halcyra::testing
