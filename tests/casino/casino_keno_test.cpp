// The keno page's rules: what each number cell shows, which ticket the pay table is for, the
// status and footer lines and the pulse of the newest number.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "frontend/casino/keno_board.h"
#include "tests/casino/casino_fixture.h"

namespace halcyra::testing {
namespace {

// A last ticket with `picks`, the drawn numbers revealed so far and the ticket's outcome.
KenoBlock ticket(std::initializer_list<uint8_t> picks, std::initializer_list<uint8_t> drawn,
                 uint32_t wager = 50, uint32_t win = 0) {
    // Any ticket number other than 0 marks the ticket as present. The counts come from the list
    // sizes, and places past the revealed numbers keep the block's initial 0. The copies do not
    // check bounds, so the lists must fit the block's arrays. Hits are not worked out here; a test
    // that needs them sets them itself.
    KenoBlock k;
    k.ticketNumber = 4;
    k.wager = wager;
    k.win = win;
    std::copy(picks.begin(), picks.end(), k.picks.begin());
    std::copy(drawn.begin(), drawn.end(), k.drawn.begin());
    k.pickCount = static_cast<uint8_t>(picks.size());
    k.revealed = static_cast<uint8_t>(drawn.size());
    return k;
}

// Sets the player's current choice on the client, which is separate from the picks stored in a
// ticket. The array is cleared first because the pay table test calls this repeatedly on one
// client, and a shorter choice would otherwise leave old numbers behind.
void pick(GameClient& c, std::initializer_list<uint8_t> numbers) {
    c.kenoPicks = {};
    std::copy(numbers.begin(), numbers.end(), c.kenoPicks.begin());
    c.kenoPickCount = static_cast<uint8_t>(numbers.size());
}

TEST(KenoCells, HitPickedAndDrawnByNumber) {
    GameClient c;
    pick(c, {5, 7, 12});
    // The ticket holds 5, 12 and 33, the draw has shown 12 and 40, and the client has chosen 5, 7
    // and 12. Each number thus falls into a different mix of the three sets.
    const KenoBlock revealed = ticket({5, 12, 33}, {12, 40});
    // Keeps the picks and the drawn numbers and clears only the ticket number, so that this field
    // alone has to stop 12 from counting as a hit.
    KenoBlock noTicket = revealed;
    noTicket.ticketNumber = 0;
    struct Case {
        const char* name;
        const KenoBlock& keno;
        uint8_t number;
        bool drawn, hit, picked;
    };
    // A hit needs a number that is both on the ticket and drawn, while picked looks at the
    // client's choice alone. That is why 33, on the ticket but neither drawn nor chosen, shows
    // nothing.
    const Case cases[] = {
        {"drawn, on the ticket and picked again", revealed, 12, true, true, true},
        {"drawn, not on the ticket", revealed, 40, true, false, false},
        {"on the ticket, not drawn yet: picked only", revealed, 5, false, false, true},
        {"on the ticket, not drawn, not picked", revealed, 33, false, false, false},
        {"picked for the next ticket", revealed, 7, false, false, true},
        {"plain", revealed, 80, false, false, false},
        {"no ticket: a drawn number is no hit", noTicket, 12, true, false, true},
    };
    for (const Case& k : cases) {
        const KenoCell cell = kenoCellOf(&c, k.keno, k.number);
        EXPECT_EQ(cell.drawn, k.drawn) << k.name;
        EXPECT_EQ(cell.hit, k.hit) << k.name;
        EXPECT_EQ(cell.picked, k.picked) << k.name;
    }
    // A number not yet revealed reads 0 and must not make every cell count as drawn.
    EXPECT_FALSE(kenoCellOf(&c, ticket({1, 2, 3}, {}), 1).drawn);
}

TEST(KenoPayTable, TicketSizeWagerAndCaption) {
    GameClient c;
    // These two values stand in for the wager and the pick count when there is no ticket, and
    // differ from the ticket's 50 and 10 so that a mix-up shows.
    c.casinoChipValue = 1000;
    c.kenoQuickPickCount = 6;
    KenoBlock none;
    KenoBlock last = ticket({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, 50);
    KenoBlock drawing = last;
    drawing.drawing = 1;
    struct Case {
        const char* name;
        std::initializer_list<uint8_t> picked;
        const KenoBlock& keno;
        uint8_t picks;
        uint32_t wager;
        const char* caption;
    };
    // A ticket takes priority over the current choice: the first case has two numbers chosen but
    // reports 10 picks at 50. Without a ticket, a choice counts from 3 numbers on; 0 or 2 fall
    // back to the quick-pick count of 6.
    const Case cases[] = {
        {"last ticket", {1, 2}, last, 10, 50, "LAST TICKET · 10 PICKS · 50 BURST"},
        {"while its draw is revealed", {}, drawing, 10, 50, "10 PICKS · 50 BURST"},
        {"fewer than 3 picked: the quick-pick count",
         {1, 2},
         none,
         6,
         1000,
         "6 PICKS · 1,000 BURST"},
        {"nothing picked", {}, none, 6, 1000, "6 PICKS · 1,000 BURST"},
        {"3 picked", {4, 5, 6}, none, 3, 1000, "3 PICKS · 1,000 BURST"},
    };
    std::string caption;
    for (const Case& k : cases) {
        pick(c, k.picked);
        const KenoPayTable pay = kenoPayTableOf(&c, k.keno);
        EXPECT_EQ(pay.picks, k.picks) << k.name;
        EXPECT_EQ(pay.wager, k.wager) << k.name;
        // This flag is also set while the draw is being revealed. The caption leaves out LAST
        // TICKET in that state, which is why it needs the block as well as the pay table.
        EXPECT_EQ(pay.lastTicket, k.keno.ticketNumber != 0) << k.name;
        kenoPayCaption(k.keno, pay, &caption);
        EXPECT_EQ(caption, k.caption) << k.name;
    }
}

TEST(KenoLines, StatusAndFooterByTicketAndReveal) {
    KenoBlock none;
    KenoBlock drawing = ticket({1, 2, 3}, {1, 2}, 10);
    // Keeps the block consistent by hand: 1 and 2 are both on the ticket and revealed, hence two
    // hits.
    drawing.drawing = 1;
    drawing.hits = 2;
    const KenoBlock won = ticket({1, 2, 3}, {1, 2, 3}, 27, 1242);
    const KenoBlock nothing = ticket({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {80, 79}, 10, 0);
    struct Case {
        const char* name;
        const KenoBlock& keno;
        const char* status;
        const char* footer;
    };
    // A finished ticket that paid nothing still reports a last win of 0, so having no ticket and
    // having no win must stay distinct. Both lines change together on the same states.
    const Case cases[] = {
        {"no ticket", none, "20 NUMBERS PER DRAW", "PICK YOUR NUMBERS · MAKE YOUR OWN LUCK"},
        {"revealing", drawing, "DRAWING · 2 HITS", "GOOD LUCK, PILOT"},
        {"a win", won, "LAST WIN · 1,242 Burst", "YOUR LAST TICKET STAYS HERE UNTIL THE NEXT DRAW"},
        {"no win", nothing, "LAST WIN · 0 Burst",
         "YOUR LAST TICKET STAYS HERE UNTIL THE NEXT DRAW"},
    };
    std::string status;
    for (const Case& k : cases) {
        kenoStatusText(k.keno, &status);
        EXPECT_EQ(status, k.status) << k.name;
        EXPECT_EQ(kenoFooterText(k.keno), k.footer) << k.name;
    }
}

TEST(KenoPulse, FlickersAfterTheNewestNumberWhileRevealing) {
    // Speed 1, the newest number a miss: its step is 0.5 s.
    KenoBlock k = ticket({1, 2, 3}, {40, 41});
    // The timer counts down to the next number, so the time since the newest one is its step minus
    // the timer: 0.5 - 0.5 = 0 here and 0.5 - 0.2 = 0.3 below.
    k.drawing = 1;
    k.speed = 1;
    k.timer = 0.5f;
    EXPECT_FLOAT_EQ(kenoSinceLatestNumber(k), 0.0f);
    EXPECT_FLOAT_EQ(kenoRevealPulse(k), 1.0f) << "at full strength the moment it shows";
    k.timer = 0.2f;
    EXPECT_NEAR(kenoSinceLatestNumber(k), 0.3f, 1e-6);
    // The cosine makes the flicker and the factor fades it out evenly over 1.2 s, leaving 1 - 0.3
    // / 1.2 = 0.75. The pulse is then about 0.61.
    EXPECT_NEAR(kenoRevealPulse(k), (0.5f * std::cos(18.0f * 0.3f) + 0.5f) * 0.75f, 1e-5);
    // A hit that raised the pay waits 0.5 + 1.7 s: 1.2 s after it shows the pulse is gone.
    KenoBlock hit = ticket({1, 2, 3}, {40, 1, 2});
    hit.drawing = 1;
    hit.speed = 1;
    // The newest number, 2, is the ticket's second hit, so its step is 2.2 s and 2.2 - 1.0 leaves
    // 1.2 s since it appeared.
    hit.timer = 1.0f;
    EXPECT_NEAR(kenoSinceLatestNumber(hit), 1.2f, 1e-6);
    EXPECT_FLOAT_EQ(kenoRevealPulse(hit), 0.0f);
    // A timer longer than the step would give 2.2 - 9.0 = -6.8 s, which has to be clamped to 0.
    hit.timer = 9.0f;
    EXPECT_FLOAT_EQ(kenoSinceLatestNumber(hit), 0.0f) << "never negative";
    // The timer still stands at 0.2, where the pulse was about 0.61 a moment ago, so only the
    // drawing flag can bring it to 0.
    k.drawing = 0;
    EXPECT_FLOAT_EQ(kenoRevealPulse(k), 0.0f) << "no pulse once the reveal is over";
    EXPECT_FLOAT_EQ(kenoRevealPulse(KenoBlock{}), 0.0f) << "nothing drawn";
}

}  // namespace
}  // namespace halcyra::testing
