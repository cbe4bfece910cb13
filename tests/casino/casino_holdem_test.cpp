// The hold'em page's texts and chip counts: what a seat says, how an amount is stacked and the
// lines under and beside the table.
#include <gtest/gtest.h>

#include <string>

#include "frontend/casino/holdem_table.h"
#include "tests/casino/casino_fixture.h"

namespace halcyra::testing {
namespace {

// Checks the texts and chip counts of the hold'em page by calling its helpers directly. Seat texts
// come from a block decoded out of a wire-format table, so the byte positions of the seat fields
// are exercised too, while the chip and line tests use plain amounts or a block filled by hand.
// The helpers write into a string the caller owns, and the tests reuse that string to show that
// old content is replaced.
constexpr uint8_t kNone = kNoSeat;

TEST(HoldemSeatStatus, ActingPrefixQueuedActionAndCashingOut) {
    struct Case {
        const char* name;
        uint8_t acting;
        uint8_t own;
        HoldemQueuedAction queued;
        uint8_t flags;
        float timer;
        const char* expected;
    };
    // The order of precedence is a queued action on the own seat, then cashing out, then the
    // server's text. A queued action also suppresses the seconds, which otherwise lead the text of
    // the acting seat. Seconds round up, so 12.2 gives 13s while 12.0 stays 12s.
    const Case cases[] = {
        {"the server's text", kNone, kNone, HoldemQueuedAction::None, 0, 0.0f, "Bet 40"},
        {"acting: seconds rounded up", 3, kNone, HoldemQueuedAction::None, 0, 12.2f,
         "13s · Bet 40"},
        {"acting: whole seconds stay", 3, kNone, HoldemQueuedAction::None, 0, 12.0f,
         "12s · Bet 40"},
        {"acting: time run out", 3, kNone, HoldemQueuedAction::None, 0, 0.0f, "0s · Bet 40"},
        {"cashing out replaces the text", kNone, kNone, HoldemQueuedAction::None,
         kHoldemSeatCashingOut, 0.0f, "Cashing out"},
        {"acting and cashing out", 3, kNone, HoldemQueuedAction::None, kHoldemSeatCashingOut, 4.5f,
         "5s · Cashing out"},
        {"own seat acting with a queued call: no prefix", 3, 3, HoldemQueuedAction::CallOrCheck, 0,
         9.0f, "Call/check queued"},
        {"own seat, fold queued", kNone, 3, HoldemQueuedAction::Fold, 0, 0.0f, "Fold queued"},
        {"own seat, raise queued", kNone, 3, HoldemQueuedAction::Raise, kHoldemSeatCashingOut, 0.0f,
         "Raise queued"},
        {"own seat acting, nothing queued", 3, 3, HoldemQueuedAction::None, 0, 7.0f, "7s · Bet 40"},
        {"a queued action belongs to the own seat only", 3, 5, HoldemQueuedAction::Fold, 0, 1.0f,
         "1s · Bet 40"},
    };
    for (const Case& c : cases) {
        CasinoTableBuilder t;
        t.u8(930, c.acting).u8(932, c.own).u8(943, static_cast<uint8_t>(c.queued));
        // Seat records start at byte 54 and take 83 bytes each, with the flags at 54 within the
        // record and the text right after. For seat 3 that means 303 for the record, 357 for the
        // flags and 358 for the text.
        t.f32(1333, c.timer).u8(54 + 3 * 83 + 54, c.flags).text(54 + 3 * 83 + 55, "Bet 40");
        const HoldemBlock holdem = decodedCasinoTable(t).holdem;
        // Starts with content so that a helper which appends, or returns without writing, fails
        // the comparison.
        std::string text = "left over";
        holdemSeatStatusText(holdem, 3, &text);
        EXPECT_EQ(text, c.expected) << c.name;
    }
    std::string text = "left over";
    // The seat count is the first index past the table, so it must give an empty text and read no
    // seat.
    holdemSeatStatusText(HoldemBlock{}, kHoldemSeatCount, &text);
    EXPECT_EQ(text, "") << "a seat past the table";
}

TEST(HoldemChipStacks, StacksByAmountAndChipsByItsParts) {
    struct Case {
        uint64_t amount;
        uint8_t stacks;
        std::array<uint8_t, 3> chips;
    };
    // The stack count steps up at 1, 100 and 1000, and 99 and 999 check the values just below.
    // From 1000 on there are three stacks however large the amount is. The last case, 2 to the
    // power of 40, would become 0 if the amount were cut to 32 bits.
    const Case cases[] = {
        {0, 0, {0, 0, 0}},   {1, 1, {3, 0, 0}},    {99, 1, {5, 0, 0}},   {100, 2, {2, 4, 0}},
        {999, 2, {5, 5, 0}}, {1000, 3, {2, 2, 3}}, {4000, 3, {2, 2, 3}}, {1ull << 40, 3, {2, 2, 3}},
    };
    for (const Case& c : cases) {
        const ChipStacks s = chipStacksOf(c.amount);
        EXPECT_EQ(s.count, c.stacks) << c.amount;
        // Compares only the stacks in use; entries from count onwards are left unchecked.
        for (uint8_t g = 0; g < c.stacks; ++g)
            EXPECT_EQ(s.chips[g], c.chips[g]) << c.amount << " stack " << int{g};
    }
}

TEST(HoldemLines, HandLineAndBuyInLine) {
    HoldemBlock h;
    std::string line;
    h.phase = HoldemPhase::Showdown;
    h.handNumber = 17;
    holdemHandLine(h, &line);
    EXPECT_EQ(line, "SHOWDOWN · HAND 17");
    h.phase = HoldemPhase::Waiting;
    // The largest uint32_t would print as -1 if it were treated as signed. Hand numbers also carry
    // no thousands separators, unlike the amounts below.
    h.handNumber = 4294967295u;
    holdemHandLine(h, &line);
    EXPECT_EQ(line, "WAITING · HAND 4294967295");
    // The position in this list is the numeric value of the phase, so reordering or inserting a
    // phase has to be matched here.
    const std::string_view names[] = {"WAITING", "PREFLOP", "FLOP", "TURN", "RIVER", "SHOWDOWN"};
    for (uint8_t p = 0; p < 6; ++p)
        EXPECT_EQ(holdemPhaseName(static_cast<HoldemPhase>(p)), names[p]);

    // The reservation is still 0 here, which means none is held, so the chosen buy-in is shown.
    holdemBuyInLine(h, 2000, &line);
    EXPECT_EQ(line, "Buy-in  2,000");
    h.reservation = 1500;
    holdemBuyInLine(h, 2000, &line);
    EXPECT_EQ(line, "Reserved  1,500") << "a held reservation wins over the chosen buy-in";
}

}  // namespace
}  // namespace halcyra::testing
