// The roulette page: pocket colours, where the spots lie, the spin's arithmetic and the texts the
// page queues from a held table.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "frontend/casino/casino_draw_kit.h"
#include "frontend/casino/casino_spots.h"
#include "frontend/casino/roulette_table.h"
#include "net/messages/casino_table.h"
#include "tests/casino/casino_fixture.h"
#include "tests/support/queued_texts.h"

namespace halcyra::testing {
namespace {

// Checks the roulette page in layers: a number's colour and text, its wheel pocket, the rectangles
// of bets and splits, the angles of a spin, and last the texts a drawn page queues. The earlier
// tests call free functions with plain values and need no client. The RoulettePage tests build a
// raw table by byte offset, have the client hold it, draw it and search the queued texts. Number
// 37 stands for 00, and y grows downwards.
constexpr float kPi = std::numbers::pi_v<float>;

TEST(RouletteNumbers, RedBlackAndTheTwoZeros) {
    struct Case {
        uint8_t number;
        bool red;
        const char* text;
    };
    const Case cases[] = {{0, false, "0"},   {1, true, "1"},    {2, false, "2"},
                          {10, false, "10"}, {11, false, "11"}, {12, true, "12"},
                          {18, true, "18"},  {19, true, "19"},  {28, false, "28"},
                          {29, false, "29"}, {36, true, "36"},  {37, false, "00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(isRouletteRed(c.number), c.red) << int{c.number};
        EXPECT_EQ(rouletteNumberText(c.number), c.text) << int{c.number};
    }
    int reds = 0;
    for (uint8_t n = 1; n <= 36; ++n)
        reds += isRouletteRed(n) ? 1 : 0;
    EXPECT_EQ(reds, 18);
    const Color zero = rouletteNumberColour(0);
    const Color doubleZero = rouletteNumberColour(37);
    EXPECT_TRUE(sameColour(zero, doubleZero)) << "both zeros are green";
    EXPECT_FALSE(sameColour(rouletteNumberColour(1), rouletteNumberColour(2)));
}

TEST(RouletteWheel, EveryNumberHasOnePocket) {
    bool seen[kRoulettePockets] = {};
    for (uint8_t n = 0; n < kRoulettePockets; ++n) {
        const size_t at = rouletteWheelPosition(n);
        // The position indexes seen next, so a bad one has to end the test here. With as many
        // numbers as pockets, no repeat means that every pocket is taken once.
        ASSERT_LT(at, kRoulettePockets);
        EXPECT_FALSE(seen[at]) << "number " << int{n} << " shares pocket " << at;
        seen[at] = true;
    }
    EXPECT_EQ(rouletteWheelPosition(0), 0u);
    EXPECT_EQ(rouletteWheelPosition(37), 19u) << "00 sits opposite 0";
    EXPECT_EQ(rouletteWheelPosition(2), 37u);
}

float centreX(const UiRect& r) {
    return r.x + 0.5f * r.width;
}
float centreY(const UiRect& r) {
    return r.y + 0.5f * r.height;
}

TEST(RouletteSpots, NumbersRunUpTheirColumnsAndTheColumnBetsSitBesideTheRows) {
    // Kind 0 with a number gives that number's own cell. 1, 2 and 3 form one column read upwards,
    // so 3 has the smallest y, and 36 lies in the same top row.
    const UiRect three = rouletteBetFraction(0, 3);
    const UiRect two = rouletteBetFraction(0, 2);
    const UiRect one = rouletteBetFraction(0, 1);
    const UiRect thirtySix = rouletteBetFraction(0, 36);
    EXPECT_FLOAT_EQ(three.y, 0.545f) << "3 is on the top row";
    EXPECT_LT(three.y, two.y);
    EXPECT_LT(two.y, one.y);
    EXPECT_FLOAT_EQ(three.x, one.x);
    EXPECT_FLOAT_EQ(thirtySix.y, three.y);
    struct Column {
        uint8_t kind;
        uint8_t rowNumber;  // a number of the row the column bet lies beside
    };
    for (const Column c : {Column{12, 36}, Column{11, 35}, Column{10, 34}}) {
        const UiRect column = rouletteBetFraction(c.kind, 0);
        const UiRect row = rouletteBetFraction(0, c.rowNumber);
        EXPECT_FLOAT_EQ(column.y, row.y) << "COL " << int{c.kind} - 9;
        EXPECT_GT(column.x, row.x + row.width) << "right of the last number";
    }
    EXPECT_LT(rouletteBetFraction(0, 0).y, rouletteBetFraction(0, 37).y) << "0 above 00";
}

// One index i serves both the bet list and rouletteSplitFraction, so the list's order decides
// which strip belongs to which pair. The numbers differ by 1 when they are neighbours in a column,
// as 1/2, and by 3 when they are neighbours in a row, as 1/4.
TEST(RouletteSpots, LineSplitsLieOnTheBorderOfTheirTwoNumbers) {
    for (size_t i = kRouletteFirstSplit; i < kRouletteFirstZeroSplit; ++i) {
        const RouletteBetKind bet = kAllowedRouletteBets[i];
        ASSERT_EQ(bet.kind, 13);
        const UiRect a = rouletteBetFraction(0, bet.first);
        const UiRect b = rouletteBetFraction(0, bet.second);
        const UiRect s = rouletteSplitFraction(i);
        // The comparisons are strict, so a strip that only shares an edge with a cell does not
        // count as touching it.
        const auto overlaps = [&](const UiRect& n) {
            return s.x < n.x + n.width && n.x < s.x + s.width && s.y < n.y + n.height &&
                   n.y < s.y + s.height;
        };
        EXPECT_TRUE(overlaps(a) && overlaps(b))
            << "split " << int{bet.first} << "/" << int{bet.second} << " touches both";
        if (bet.second - bet.first == 1) {
            EXPECT_GT(s.width, s.height) << "a row border is crossed by a flat strip";
            EXPECT_FLOAT_EQ(centreX(s), centreX(a));
            // The higher number lies above, so for 1/2 the strip's centre must fall between the
            // bottom of 2 and the top of 1. The 1e-6 allows for float rounding.
            EXPECT_GE(centreY(s), b.y + b.height - 1e-6f);
            EXPECT_LE(centreY(s), a.y + 1e-6f);
        } else {
            ASSERT_EQ(bet.second - bet.first, 3);
            EXPECT_LT(s.width, s.height) << "a column border is crossed by a tall strip";
            EXPECT_FLOAT_EQ(centreY(s), centreY(a));
            EXPECT_GE(centreX(s), a.x + a.width - 1e-6f);
            EXPECT_LE(centreX(s), b.x + 1e-6f);
        }
    }
    // The table's split order as the hit test numbers the spots.
    const RouletteBetKind first[] = {{13, 1, 2}, {13, 1, 4}, {13, 2, 3}, {13, 2, 5}, {13, 3, 6}};
    // Splits run by their lower number, the neighbour above before the one to the right. 3 is at
    // the top of its column and so has only 3/6.
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(kAllowedRouletteBets[kRouletteFirstSplit + k].first, first[k].first) << k;
        EXPECT_EQ(kAllowedRouletteBets[kRouletteFirstSplit + k].second, first[k].second) << k;
    }
}

RouletteBlock spinning(uint8_t phase, float countdown, uint8_t result) {
    RouletteBlock r;
    r.phase = phase;
    r.countdown = countdown;
    r.result = result;
    return r;
}

TEST(RouletteSpin, TheBallDeceleratesOntoTheMiddleOfTheResultPocket) {
    // A pocket spans 2π/38. Adding 0.5 to position 19 aims at its middle, and the last term turns
    // everything back a quarter turn: 19.5 × 2π/38 − π/2 is about 1.65.
    const float pocket = (19.0f + 0.5f) * 2.0f * kPi / 38.0f - 0.5f * kPi;  // "00"
    struct Case {
        const char* name;
        RouletteBlock roulette;
        float progress;
        float wheel;
        float ball;
    };
    // The expected values follow the square of the share still to run. At 5 of 10 seconds the
    // share is 0.5 and its square 0.25, so the wheel's 8 becomes 2 and the ball's 24π becomes 6π.
    // The ball's angle also contains the wheel's rotation, so its target pocket turns with the
    // wheel. More than 10 seconds counts as 10, and phase 2 is at rest even with 3 seconds on its
    // countdown.
    const Case cases[] = {
        {"ten seconds left: twelve turns to go", spinning(1, 10.0f, 37), 0.0f, 8.0f,
         24.0f * kPi + pocket + 8.0f},
        {"earlier in play the ball waits at full speed", spinning(1, 25.0f, 37), 0.0f, 8.0f,
         24.0f * kPi + pocket + 8.0f},
        {"half way: a quarter of the turns left", spinning(1, 5.0f, 37), 0.5f, 2.0f,
         6.0f * kPi + pocket + 2.0f},
        {"at rest on the pocket", spinning(1, 0.0f, 37), 1.0f, 0.0f, pocket},
        {"the result shown", spinning(2, 3.0f, 37), 1.0f, 0.0f, pocket},
        {"no result yet rests on pocket 0", spinning(2, 0.0f, kNoRouletteResult), 1.0f, 0.0f,
         0.5f * 2.0f * kPi / 38.0f - 0.5f * kPi},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(rouletteSpinProgress(c.roulette), c.progress) << c.name;
        // The time of 50 must leave no trace in these rows: in phases 1 and 2 the angles come from
        // the countdown and the result.
        EXPECT_NEAR(rouletteWheelRotation(c.roulette, 50.0f), c.wheel, 1e-4f) << c.name;
        EXPECT_NEAR(rouletteBallAngle(c.roulette, 50.0f), c.ball, 1e-4f) << c.name;
    }
    const RouletteBlock open = spinning(0, 12.0f, kNoRouletteResult);
    EXPECT_FLOAT_EQ(rouletteSpinProgress(open), 0.0f);
    EXPECT_FLOAT_EQ(rouletteWheelRotation(open, 10.0f), 0.7f) << "the idle wheel turns slowly";
    EXPECT_FLOAT_EQ(rouletteBallAngle(open, 10.0f), 6.5f);
}

TEST(RouletteSpin, CountdownIsRoundedUpToWholeSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    std::string text;
    for (const Case c : {Case{0.2f, "1s"}, Case{0.0f, "0s"}, Case{1.0f, "1s"}, Case{29.01f, "30s"},
                         Case{30.5f, "31s"}}) {
        // One string serves every case, so each call has to replace the previous text, not add to
        // it.
        rouletteCountdownText(c.seconds, &text);
        EXPECT_EQ(text, c.text) << c.seconds;
    }
}

// The page's texts as queued from a held table.
struct RoulettePage : ::testing::Test {
    GameClient client;
    void SetUp() override {
        client.clientWidth = 1280;
        client.clientHeight = 720;
        client.inCasino = 1;
        client.casinoTab = CasinoTab::Roulette;
        client.mouseX = client.mouseY = -100;
    }
    bool draw(CasinoTableBuilder table) {
        if (!holdCasinoTable(client, table)) return false;
        // The overlay is emptied because one test draws several tables; a text left from an
        // earlier draw would satisfy shows or spoil lacks and the counts.
        client.textOverlay.clear();
        drawRouletteTable(&client, decodedCasinoTable(table));
        return true;
    }
    ::testing::AssertionResult shows(std::string_view text, const Color* colour = nullptr) {
        return queuesText(client.textOverlay, text, colour);
    }
    bool lacks(std::string_view text) { return queuedText(client.textOverlay, text) == nullptr; }
};

TEST_F(RoulettePage, ThePhaseLineAndTheBigLine) {
    ASSERT_TRUE(draw(CasinoTableBuilder().u8(40, 0).f32(20, 0.2f)));
    EXPECT_TRUE(shows("BETTING OPEN"));
    EXPECT_TRUE(shows("1s"));
    ASSERT_TRUE(draw(CasinoTableBuilder().u8(40, 1).f32(20, 4.5f).u8(41, 37)));
    EXPECT_TRUE(shows("BALL IN PLAY"));
    EXPECT_TRUE(shows("5s"));
    ASSERT_TRUE(draw(CasinoTableBuilder().u8(40, 2).u8(41, 37)));
    EXPECT_TRUE(shows("LAST HIT"));
    // 00 is also drawn on the wheel and on its betting spot, so finding the text alone proves
    // nothing about the big line. The Bold26 style singles that one out.
    const TextItem* big = nullptr;
    size_t doubleZeros = 0;
    for (const TextItem& t : client.textOverlay.queuedTexts())
        if (t.text == "00") {
            ++doubleZeros;
            if (t.style == TextStyle::Bold26) big = &t;
        }
    EXPECT_NE(big, nullptr) << "result 37 is the big 00";
    EXPECT_EQ(doubleZeros, 3u) << "big line, wheel pocket and the 00 spot";
}

TEST_F(RoulettePage, RecentResultsFillTwoRowsOfTenOrNone) {
    CasinoTableBuilder full;
    // Bytes 1388 to 1407 hold the results, newest first, and 1408 their count. Entry 0 is 37 and
    // entry j is j + 10, so a text tells its place: 19 is the tenth entry, 20 the eleventh.
    for (size_t j = 0; j < 20; ++j)
        full.u8(1388 + j, static_cast<uint8_t>(j == 0 ? 37 : j + 10));
    full.u8(1408, 20);
    ASSERT_TRUE(draw(full));
    size_t doubleZeros = 0;
    for (const TextItem& t : client.textOverlay.queuedTexts())
        doubleZeros += t.text == "00" ? 1 : 0;
    EXPECT_EQ(doubleZeros, 3u) << "the newest result, the wheel pocket and the 00 spot";
    const TextItem* newest = nullptr;
    const TextItem* tenth = nullptr;
    const TextItem* eleventh = nullptr;
    for (const TextItem& t : client.textOverlay.queuedTexts()) {
        // The same numbers appear on the wheel and the betting spots. The style and the area right
        // of x 512 and above y 360 pick out the history squares.
        if (t.style != TextStyle::Regular14) continue;
        if (t.text == "00" && t.rect.y < 0.5f * 720 && t.rect.x > 0.4f * 1280) newest = &t;
        if (t.text == "19" && t.rect.x > 0.4f * 1280 && t.rect.y < 0.5f * 720) tenth = &t;
        if (t.text == "20" && t.rect.x > 0.4f * 1280 && t.rect.y < 0.5f * 720) eleventh = &t;
    }
    ASSERT_NE(newest, nullptr);
    ASSERT_NE(tenth, nullptr);
    ASSERT_NE(eleventh, nullptr);
    EXPECT_FLOAT_EQ(newest->rect.y, tenth->rect.y) << "the first ten share a row";
    EXPECT_GT(eleventh->rect.y, newest->rect.y) << "the eleventh starts the second row";
    EXPECT_FLOAT_EQ(eleventh->rect.x, newest->rect.x);

    // A result is stored here but the count is 0, and the count decides whether squares are drawn.
    ASSERT_TRUE(draw(CasinoTableBuilder().u8(1388, 5).u8(1408, 0)));
    for (const TextItem& t : client.textOverlay.queuedTexts())
        EXPECT_FALSE(t.rect.x > 0.43f * 1280 && t.rect.x < 0.77f * 1280 && t.rect.y > 0.36f * 720 &&
                     t.rect.y < 0.43f * 720)
            << "no history square with a count of 0: " << t.text;
}

TEST_F(RoulettePage, OwnChipsOnASplitAreSummedAndOthersChipsAreNot) {
    CasinoTableBuilder t;
    t.player(7, 1055, "ACE RUNNER").player(9, 100, "OTHER PILOT");
    // Pilot 7 has 25 + 25 on 2/3 and 5 on the same split written as 3/2, which makes 55; adding
    // pilot 9's 100 would give 155. With the 1,000 on RED this equals the 1,055 in the player row.
    t.bet(7, 13, 2, 25, 3).bet(7, 13, 2, 25, 3).bet(7, 13, 3, 5, 2).bet(9, 13, 2, 100, 3);
    t.bet(7, 1, 0, 1000, 0).u32(32, 1250).u32(42, 7);
    ASSERT_TRUE(draw(t));
    EXPECT_TRUE(shows("55", &kCasinoInk)) << "the chip on the (2, 3) strip";
    EXPECT_TRUE(lacks("155")) << "the other pilot's chips are not the pilot's";
    EXPECT_TRUE(shows("1,000", &kCasinoInk)) << "the chip on RED";
    EXPECT_TRUE(shows("Last payout\n1,250", &kCasinoWinGreen));
    EXPECT_TRUE(shows("CHIP  25"));
    EXPECT_TRUE(shows("1,055", &kCasinoCream)) << "the pilot's wager";
    ASSERT_TRUE(draw(CasinoTableBuilder()));
    EXPECT_TRUE(shows("Last payout\n0", &kCasinoCream));
}

}  // namespace
}  // namespace halcyra::testing
