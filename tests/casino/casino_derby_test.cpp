// The derby page's rules: bet numbering, odds and ticket texts, the live order and the smoothing
// of the runners' shown progress.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frontend/casino/casino_spots.h"
#include "frontend/casino/derby_page.h"
#include "net/messages/casino_table_view.h"
#include "render/ui/ui_layout.h"
#include "tests/casino/casino_fixture.h"
#include "tests/support/queued_texts.h"

namespace halcyra {
namespace {

// Checks the derby page from its small rules up to a drawn page. The first tests feed plain values
// or a hand-filled DerbyBlock to one helper at a time and compare the result with a table of
// cases. The smoothing test instead carries one DerbyShownProgress through a sequence of calls, so
// its steps depend on their order. The last test writes fields into a wire-format table, decodes
// it, draws the page into the client's text overlay and searches the queued texts, changing the
// same table between draws.
TEST(DerbyBets, PairsAreNumberedInEitherOrder) {
    struct Case {
        uint8_t a, b, index;
    };
    // Indices 0 to 7 are the single-runner bets, so pairs start at 8. The seven pairs with runner
    // 0 take 8 to 14, which puts 1 and 2 at 15 and the last pair, 6 and 7, at 35. A runner paired
    // with itself or a runner past 7 gives 36, one past the last bet.
    const Case cases[] = {{0, 1, 8},  {1, 0, 8},  {0, 7, 14}, {1, 2, 15}, {7, 6, 35},
                          {6, 7, 35}, {3, 3, 36}, {0, 8, 36}, {9, 2, 36}};
    // The casts to int matter in the message: a uint8_t would be streamed as a character.
    for (const Case c : cases)
        EXPECT_EQ(derbyPairBetIndex(c.a, c.b), c.index) << int{c.a} << "," << int{c.b};
    // The 28 pairs with a < b must fill 8 to 35 without a collision, since two pairs sharing an
    // index would share a stake. The range checks are ASSERTs because the index is then used on
    // this array.
    bool seen[36] = {};
    for (uint8_t a = 0; a < 8; ++a)
        for (uint8_t b = a + 1; b < 8; ++b) {
            const uint8_t i = derbyPairBetIndex(a, b);
            ASSERT_GE(i, 8);
            ASSERT_LT(i, 36);
            EXPECT_FALSE(seen[i]) << "pair " << int{a} << "," << int{b};
            seen[i] = true;
        }
}

TEST(DerbyTexts, OddsShowTwoDecimals) {
    struct Case {
        uint32_t odds;
        const char* text;
    };
    std::string text;
    // Odds are held in millionths: 1234567 is 1.234567 and shows as 1.23. The largest uint32_t is
    // 4294.967295 and must round up to 4294.97 without wrapping round to a small number.
    for (const Case c : {Case{0, "0.00x"}, Case{1234567, "1.23x"}, Case{2500000, "2.50x"},
                         Case{4294967295u, "4294.97x"}}) {
        derbyOddsText(c.odds, &text);
        EXPECT_EQ(text, c.text) << c.odds;
    }
}

TEST(DerbyTexts, TicketListsStakesInBetOrder) {
    DerbyBlock derby;
    std::string line;
    derbyTicketLine(derby, &line);
    EXPECT_EQ(line, "NO BETS THIS RACE");
    derby.stakes[1] = 1000;                       // runner 2 to win
    // The pair is given high runner first and still prints as 1 + 3, because the text follows the
    // bet index, which is 9 here, and not the argument order.
    derby.stakes[derbyPairBetIndex(2, 0)] = 250;  // runners 1 and 3
    derbyTicketLine(derby, &line);
    EXPECT_EQ(line, "YOUR TICKET  2  1,000   \xC2\xB7   1 + 3  250");
    // A stake of zero drops its entry from the line. What remains sits at indices 7, 9 and 35, so
    // runner 8's single bet comes before the pairs although it was set last.
    derby.stakes[1] = 0;
    derby.stakes[derbyPairBetIndex(6, 7)] = 5;
    derby.stakes[7] = 1;
    derbyTicketLine(derby, &line);
    EXPECT_EQ(line, "YOUR TICKET  8  1   \xC2\xB7   1 + 3  250   \xC2\xB7   7 + 8  5");
}

// Builds a race under way with number 4, which the smoothing test relies on when it later moves to
// race 5. A shorter progress list leaves the remaining runners at 0.
DerbyBlock racing(std::array<float, 8> progress, std::array<uint8_t, 8> places) {
    DerbyBlock d;
    d.phase = DerbyPhase::Racing;
    d.raceNumber = 4;
    d.progress = progress;
    d.places = places;
    return d;
}

constexpr uint8_t R = kDerbyStillRunning;

TEST(DerbyLiveOrder, FinishedByPlaceThenTheRestByProgress) {
    struct Case {
        const char* name;
        DerbyBlock derby;
        std::array<uint8_t, 8> order;
    };
    // Places count from 0 and ties in progress go to the lower index, as with runners 1 and 3 at
    // 0.5. In the last case both finishers stand at 1.0, so only their places can put 3 before 1.
    // Runner 2 follows at 0.95, ahead of runner 0 at 0.9.
    const Case cases[] = {
        {"at the start everyone ties and keeps index order",
         racing({}, {R, R, R, R, R, R, R, R}),
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"running by the server's progress",
         racing({0.1f, 0.5f, 0.3f, 0.5f, 0.9f, 0.0f, 0.2f, 0.4f}, {R, R, R, R, R, R, R, R}),
         {4, 1, 3, 7, 2, 6, 0, 5}},
        {"finished runners by their place",
         racing({1, 1, 1, 1, 1, 1, 1, 1}, {3, 0, 7, 1, 2, 6, 5, 4}),
         {1, 3, 4, 0, 7, 6, 5, 2}},
        {"finished ahead of the running",
         racing({0.9f, 1.0f, 0.95f, 1.0f, 0.2f, 0.3f, 0.4f, 0.5f}, {R, 1, R, 0, R, R, R, R}),
         {3, 1, 2, 0, 7, 6, 5, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(derbyLiveOrder(c.derby), c.order) << c.name;
}

TEST(DerbySmoothing, MovesTowardTheServerAndRestartsOnANewRaceOrPhase) {
    DerbyShownProgress shown;
    DerbyBlock derby = racing({0.5f, 0.2f}, {R, R, R, R, R, R, R, R});
    smoothDerbyProgress(shown, derby, 10.0);
    EXPECT_FLOAT_EQ(shown.shown[0], 0.5f) << "the first frame takes the server's value";
    EXPECT_EQ(shown.raceNumber, 4u);

    derby.progress[0] = 0.6f;
    // The gap closes by 1 - exp(-14 * dt). With dt at 0.1 s that is about 0.753 of the 0.1 gap, so
    // the shown value reaches roughly 0.575.
    smoothDerbyProgress(shown, derby, 10.1);
    EXPECT_NEAR(shown.shown[0], 0.5f + 0.1f * (1.0f - std::exp(-1.4f)), 1e-5f);
    EXPECT_FLOAT_EQ(shown.shown[1], 0.2f) << "a runner at its value stays";

    const float before = shown.shown[0];
    smoothDerbyProgress(shown, derby, 9.0);
    EXPECT_FLOAT_EQ(shown.shown[0], before) << "a clock that went back moves nothing";
    // The step is capped at 0.25 s, giving the exponent 14 * 0.25 = 3.5. About 97 percent of the
    // gap closes, so the runner still stops just short of 0.6.
    smoothDerbyProgress(shown, derby, 100.0);
    EXPECT_NEAR(shown.shown[0], before + (0.6f - before) * (1.0f - std::exp(-3.5f)), 1e-5f)
        << "a long pause counts as a quarter second";

    // Only 0.02 s pass before the next call, which would close about a quarter of the gap if
    // smoothing applied. Landing exactly on 0.05 therefore proves the restart.
    DerbyBlock next = racing({0.05f}, {R, R, R, R, R, R, R, R});
    next.raceNumber = 5;
    smoothDerbyProgress(shown, next, 100.02);
    EXPECT_FLOAT_EQ(shown.shown[0], 0.05f) << "a new race shows at once";
    // The race number stays at 5, so the change of phase alone has to cause this restart.
    next.phase = DerbyPhase::Betting;
    next.progress[0] = 0.0f;
    smoothDerbyProgress(shown, next, 100.04);
    EXPECT_FLOAT_EQ(shown.shown[0], 0.0f) << "so does a new phase";
    EXPECT_EQ(shown.phase, 0);
}

TEST(DerbyGeometry, UnitVectorIsCosineAndSine) {
    const Vec2 right = unitVector(0.0f);
    // A quarter turn points down because y grows downwards on the screen. The float is not exactly
    // half of pi, hence the tolerance on x.
    const Vec2 down = unitVector(1.5707963f);
    EXPECT_FLOAT_EQ(right.x, 1.0f);
    EXPECT_NEAR(right.y, 0.0f, 1e-7f);
    EXPECT_NEAR(down.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(down.y, 1.0f);
}

// The page's texts as queued from a table.
struct DerbyPageTexts : ::testing::Test {
    GameClient client;
    void SetUp() override {
        client.clientWidth = 1280;
        client.clientHeight = 720;
        client.inCasino = 1;
        client.casinoTab = CasinoTab::Derby;
        // Keeps the pointer outside the window so that it rests on nothing the page draws.
        client.mouseX = client.mouseY = -100;
    }
    // Clears the overlay first, since texts left from an earlier draw could satisfy a later check.
    // The table is decoded directly and does not pass the client's receive check.
    void draw(const testing::CasinoTableBuilder& table) {
        client.textOverlay.clear();
        drawDerby(&client, testing::decodedCasinoTable(table).derby, letterboxRect(&client));
    }
    ::testing::AssertionResult shows(std::string_view text) {
        return testing::queuesText(client.textOverlay, text);
    }
    // Serves checks that a line is absent whatever follows its opening words, which an exact text
    // could not prove.
    bool startsAny(std::string_view head) {
        for (const TextItem& t : client.textOverlay.queuedTexts())
            if (t.text.starts_with(head)) return true;
        return false;
    }
};

TEST_F(DerbyPageTexts, TitleLastLineAndReturnFollowThePhase) {
    testing::CasinoTableBuilder table;
    // Sets phase 0, 0.2 s left, race 12 and a last return of 4,500. The seconds round up, so 0.2
    // shows as 1s.
    table.u8(944, 0).f32(945, 0.2f).u32(949, 12).u32(1325, 4500);
    draw(table);
    EXPECT_TRUE(shows("RACE 12 \xC2\xB7 BETS CLOSE IN 1s"));
    EXPECT_FALSE(startsAny("LAST #")) << "no previous race, no LAST line";
    EXPECT_TRUE(shows("ON RACE  0  \xC2\xB7  LAST RETURN  4,500"));
    EXPECT_TRUE(shows("SIERRA DERBY"));
    for (const TextItem& t : client.textOverlay.queuedTexts())
        EXPECT_FALSE(t.text.find("Burst") != std::string::npos &&
                     t.text.find_first_of("0123456789") != std::string::npos)
            << "the overlay would draw this Burst as the currency glyph: " << t.text;

    // A previous race number other than 0 brings the LAST line. The 16-bit values from 973 select
    // the runners' names: 25 gives the fourth runner Crimson Corsair, and 768 gives the first
    // runner the same name that 0 gives the fifth, Rusty Comet.
    table.u32(953, 11).u16(973 + 2 * 3, 25).u16(973 + 2 * 0, 768);
    // Fills the last finishing order with 3, 4, 5, 6, 7, 0, 1, 2. The line names its first two,
    // shown counting from 1 as 4 and 5.
    for (size_t i = 0; i < 8; ++i)
        table.u8(1317 + i, static_cast<uint8_t>((i + 3) % 8));
    draw(table);
    EXPECT_TRUE(shows("LAST #11: 4 Crimson Corsair / 5 Rusty Comet"));

    table.u8(944, 2).f32(945, 0.0f);
    draw(table);
    EXPECT_TRUE(shows("RACE 12 \xC2\xB7 RACING \xC2\xB7 0s"));
    EXPECT_TRUE(shows("NO BETS THIS RACE"));
    EXPECT_TRUE(shows("LAST RETURN  4,500 Burst"));
    EXPECT_TRUE(shows("LEADER \xC2\xB7 Rusty Comet")) << "all tied: runner 1 leads";
}

}  // namespace
}  // namespace halcyra
