/*
 * Checks the three casino messages a client accepts, the odds and pay rules behind them, and how a
 * received table is kept current between messages. Fixture builders write a message that passes
 * its validator, and tables of small mutations then change a field or two and state whether the
 * result should still pass. The later tests hand such messages to a headless client and read the
 * table back by byte offset while a fake clock moves. That clock is shared static state, so each
 * client puts it back to 100 s when it is built. Offsets and list strides are spelled out here as
 * numbers, so a change of the wire layout has to be followed in the fixtures and in the mutations.
 */
#include "net/messages/casino_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>

#include "net/network_client.h"
#include "tests/support/message_builder.h"
#include "tests/support/mutation_table.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using testing::kNaN;
using testing::MessageBuilder;
using testing::Mutation;
using Access = testing::NetworkClientAccess;

// A table in roulette phase 0 with one participant and one bet, the derby counting down and no
// keno ticket.
MessageBuilder tableFixture(uint32_t sequence = 5, size_t participants = 1, size_t bets = 1) {
    // The fixed part is 1489 bytes, followed by 29 bytes per participant and then 11 per bet. One
    // of each gives 1489 + 29 + 11 = 1529 bytes. The bets start where the participants end, so
    // their offset moves with the participant count.
    MessageBuilder m(MessageType::CasinoTableState, 1489 + 29 * participants + 11 * bets);
    m.u32(8, sequence).u32(12, 77).f32(20, 12.0f).u64(24, 1000);
    m.u16(36, static_cast<uint16_t>(participants)).u16(38, static_cast<uint16_t>(bets));
    m.u8(40, 0).u8(41, 255).u32(50, 3);
    // Ten seats of 83 bytes run from 54 to 883. The two hole cards of a seat are its bytes 52 and
    // 53, and 255 means no card; a 0 left there would count as a real card, since cards run from 0
    // to 51.
    for (size_t seat = 0; seat < 10; ++seat)
        m.u8(54 + seat * 83 + 52, 255).u8(54 + seat * 83 + 53, 255);
    // 255 is again the unset value, for the five community cards from 884 and for the single bytes
    // at 930, 932 and 943.
    m.fill(884, 5, 255).u8(930, 255).u8(932, 255).u8(943, 255);
    m.u8(944, 1).f32(945, 10.0f).u32(949, 40);
    // The eight finishing places start as 255, not finished, because 0 is the winner's place. The
    // draw speed must be 1 to 3, so it cannot be left at 0.
    m.fill(1309, 8, 255).u8(1386, 2);
    for (size_t i = 0; i < participants; ++i) {
        const size_t at = 1489 + 29 * i;
        // Ids count up from 100, which keeps them distinct and nonzero as the validator requires.
        m.u32(at, static_cast<uint32_t>(100 + i)).u32(at + 5, 50).text(at + 9, "ACE PILOT");
    }
    for (size_t i = 0; i < bets; ++i) {
        const size_t at = 1489 + 29 * participants + 11 * i;
        // Every bet belongs to participant 100, the first entry, so a table with bets needs at
        // least one participant to pass. The bet is the split 4/1 at exactly its limit of 1000.
        m.u32(at, 100).u8(at + 4, 13).u8(at + 5, 4).u8(at + 10, 1).u32(at + 6, 1000);
    }
    return m;
}

// The last value of a case says whether the changed message should still pass. Changes do not pile
// up from case to case: the first one sets sequence 0, which is refused, yet later cases are
// expected to pass. Most limits are probed at the first refused value, and some also at the last
// accepted one, such as 9999 and 10000 for the field at 16.
TEST(CasinoTableState, FieldRules) {
    // With one participant the first bet starts at 1489 + 29 = 1518. This holds only for the
    // fixture's default counts.
    const size_t bet = 1489 + 29;
    const size_t entry = 1489;
    testing::expectMutations(
        tableFixture(),
        {
            {"sequence 0", [](MessageBuilder& m) { m.u32(8, 0); }, false},
            {"roulette game id 0", [](MessageBuilder& m) { m.u32(12, 0); }, false},
            {"field at 16 at 9999", [](MessageBuilder& m) { m.u32(16, 9999); }, true},
            {"field at 16 above 9999", [](MessageBuilder& m) { m.u32(16, 10000); }, false},
            {"countdown 30.5", [](MessageBuilder& m) { m.f32(20, 30.5f); }, true},
            {"countdown above 30.5", [](MessageBuilder& m) { m.f32(20, 30.6f); }, false},
            {"countdown NaN", [](MessageBuilder& m) { m.f32(20, kNaN); }, false},
            {"roulette phase 3", [](MessageBuilder& m) { m.u8(40, 3); }, false},
            {"pocket in phase 0", [](MessageBuilder& m) { m.u8(41, 4); }, false},
            {"pocket 37 in phase 1", [](MessageBuilder& m) { m.u8(40, 1).u8(41, 37); }, true},
            {"pocket 38 in phase 1", [](MessageBuilder& m) { m.u8(40, 1).u8(41, 38); }, false},
            {"seat name not ended", [](MessageBuilder& m) { m.u8(54 + 83 * 3 + 19, 'A'); }, false},
            {"hole card 52", [](MessageBuilder& m) { m.u8(54 + 52, 52); }, false},
            {"hole card 51", [](MessageBuilder& m) { m.u8(54 + 53, 51); }, true},
            {"seat status not ended", [](MessageBuilder& m) { m.u8(54 + 82, 'X'); }, false},
            {"community card 60", [](MessageBuilder& m) { m.u8(886, 60); }, false},
            {"street 6", [](MessageBuilder& m) { m.u8(929, 6); }, false},
            {"seat to act 10", [](MessageBuilder& m) { m.u8(930, 10); }, false},
            {"dealer 10", [](MessageBuilder& m) { m.u8(931, 10); }, false},
            {"byte 943 at 3", [](MessageBuilder& m) { m.u8(943, 3); }, false},
            {"derby phase 3", [](MessageBuilder& m) { m.u8(944, 3); }, false},
            {"derby clock 90.5", [](MessageBuilder& m) { m.f32(945, 90.5f); }, false},
            {"race number 0", [](MessageBuilder& m) { m.u32(949, 0); }, false},
            {"runner name 12407", [](MessageBuilder& m) { m.u16(957 + 14, 12407); }, false},
            {"old names unchecked without a previous race",
             [](MessageBuilder& m) { m.u16(973, 60000); }, true},
            {"previous race with a repeated place",
             [](MessageBuilder& m) {
                 // A nonzero previous race number switches on the check of the old finishing order
                 // at 1317. The bytes become 0 to 6 and then 0 again, so runner 0 appears twice
                 // and runner 7 is missing.
                 m.u32(953, 39);
                 for (uint8_t i = 0; i < 8; ++i)
                     m.u8(1317 + i, i == 7 ? 0 : i);
             },
             false},
            {"previous race in order",
             [](MessageBuilder& m) {
                 // The same switch with the bytes 7 down to 0: each runner appears once, which is
                 // all the order has to satisfy.
                 m.u32(953, 39);
                 for (uint8_t i = 0; i < 8; ++i)
                     m.u8(1317 + i, static_cast<uint8_t>(7 - i));
             },
             true},
            {"derby stake 1001", [](MessageBuilder& m) { m.u32(1133 + 4 * 35, 1001); }, false},
            {"runner progress 1.01", [](MessageBuilder& m) { m.f32(1277 + 8, 1.01f); }, false},
            {"finishing place 8", [](MessageBuilder& m) { m.u8(1310, 8); }, false},
            {"field at 1329 above 999999", [](MessageBuilder& m) { m.u32(1329, 1000000); }, false},
            {"hold'em countdown 40.5", [](MessageBuilder& m) { m.f32(1333, 40.5f); }, false},
            {"drawn number 81", [](MessageBuilder& m) { m.u8(1359 + 19, 81); }, false},
            {"pick count 11", [](MessageBuilder& m) { m.u8(1379, 11); }, false},
            {"keno drawing 2", [](MessageBuilder& m) { m.u8(1381, 2); }, false},
            {"keno step timer NaN", [](MessageBuilder& m) { m.f32(1382, kNaN); }, false},
            {"draw speed 0", [](MessageBuilder& m) { m.u8(1386, 0); }, false},
            {"draw speed 4", [](MessageBuilder& m) { m.u8(1386, 4); }, false},
            {"numbers shown 21", [](MessageBuilder& m) { m.u8(1387, 21); }, false},
            {"recent results 21", [](MessageBuilder& m) { m.u8(1408, 21); }, false},
            {"closing byte set", [](MessageBuilder& m) { m.u8(1488, 1); }, false},
            {"participant id 0", [=](MessageBuilder& m) { m.u32(entry, 0); }, false},
            {"participant byte 8", [=](MessageBuilder& m) { m.u8(entry + 4, 8); }, false},
            {"participant wager above 1000000",
             [=](MessageBuilder& m) { m.u32(entry + 5, 1000001); }, false},
            {"participant name not a pilot name",
             [=](MessageBuilder& m) { m.text(entry + 9, "-ACE"); }, false},
            {"bet of nobody", [=](MessageBuilder& m) { m.u32(bet, 101); }, false},
            {"bet amount 0", [=](MessageBuilder& m) { m.u32(bet + 6, 0); }, false},
            {"split bet above 1000", [=](MessageBuilder& m) { m.u32(bet + 6, 1001); }, false},
            {"outside bet of 10000",
             [=](MessageBuilder& m) {
                 // The kind alone is not enough to turn the fixture's split into an outside bet:
                 // its pockets 4 and 1 are cleared too, as an outside bet names no pocket. The
                 // amount is then judged by the higher limit of 10000.
                 m.u8(bet + 4, 5).u8(bet + 5, 0).u8(bet + 10, 0).u32(bet + 6, 10000);
             },
             true},
            {"outside bet above 10000",
             [=](MessageBuilder& m) {
                 // One more than the accepted case above, with the other fields the same, so the
                 // amount alone decides.
                 m.u8(bet + 4, 5).u8(bet + 5, 0).u8(bet + 10, 0).u32(bet + 6, 10001);
             },
             false},
            {"split across a row end", [=](MessageBuilder& m) { m.u8(bet + 5, 3).u8(bet + 10, 4); },
             false},
        },
        isValidCasinoTableState);
}

TEST(CasinoTableState, Lists) {
    // Two entries with one id, and bets with no entries at all.
    MessageBuilder twins = tableFixture(5, 2, 0);
    // The second entry was built with id 101; writing 100 over it makes both entries share an id.
    twins.u32(1489 + 29, 100);
    EXPECT_FALSE(isValidCasinoTableState(twins.span()));
    MessageBuilder orphanBets = tableFixture(5, 0, 1);
    EXPECT_FALSE(isValidCasinoTableState(orphanBets.span()));
    // Counts past their limits never pass, whatever the length.
    MessageBuilder tooMany = tableFixture(5, 0, 0);
    // The count is raised to 65 after building, and the buffer is then grown to 1489 + 29 * 65 =
    // 3374 bytes to agree with it. Without the resize a length mismatch could cause the refusal
    // and the limit itself would go untested.
    tooMany.u16(36, 65);
    tooMany.bytes.resize(1489 + 29 * 65);
    EXPECT_FALSE(isValidCasinoTableState(tooMany.span()));
    // 64 participants is the largest accepted count. The three bets are identical, so a repeated
    // bet is allowed, and the limit of 1000 applies to each entry rather than to their sum of
    // 3000.
    EXPECT_TRUE(isValidCasinoTableState(tableFixture(5, 64, 3).span()));
}

TEST(RouletteBets, AllowedTable) {
    EXPECT_EQ(kAllowedRouletteBets.size(), 112u);
    struct Case {
        uint8_t kind, first, second;
        bool allowed;
    };
    // Kind 0 names one pocket and needs a second value of 0; kind 13 is a split and takes its two
    // pockets in either order. Rows hold three numbers, so 1/4 and 35/36 are neighbours, while 3/4
    // crosses a row end. Pocket 37 lies outside that grid: it pairs with 0 and 3, but not with 1,
    // nor with 34 although they differ by 3.
    const Case cases[] = {
        {0, 0, 0, true},    {0, 37, 0, true},    {0, 38, 0, false}, {0, 5, 1, false},
        {1, 0, 0, true},    {12, 0, 0, true},    {12, 1, 0, false}, {14, 0, 0, false},
        {13, 1, 4, true},   {13, 4, 1, true},    {13, 3, 4, false}, {13, 35, 36, true},
        {13, 33, 36, true}, {13, 34, 37, false}, {13, 0, 37, true}, {13, 37, 3, true},
        {13, 1, 37, false}, {13, 0, 3, false},   {13, 5, 5, false},
    };
    // The casts to int matter in the failure text, because a uint8_t would be streamed as a
    // character.
    for (const Case& c : cases)
        EXPECT_EQ(isAllowedRouletteBet(c.kind, c.first, c.second), c.allowed)
            << int(c.kind) << " " << int(c.first) << " " << int(c.second);
    // Bets that name pockets, kinds 0 and 13, stop at 1000, and the outside kind 7 at 10000.
    EXPECT_EQ(rouletteBetLimit(0), 1000u);
    EXPECT_EQ(rouletteBetLimit(13), 1000u);
    EXPECT_EQ(rouletteBetLimit(7), 10000u);
}

TEST(Keno, Paytable) {
    struct Case {
        uint32_t picks, hits, multiplier;
    };
    // Combinations outside the paytable give 0 rather than an error: too few picks (2), too many
    // (11), or more hits than picks (4 of 3). A valid ticket can give 0 as well, such as 4 hits of
    // 10, so 0 does not tell the two apart.
    const Case cases[] = {{3, 3, 46},   {3, 1, 0},    {4, 4, 91},    {5, 5, 810},     {6, 6, 1600},
                          {7, 7, 7000}, {8, 7, 1652}, {9, 9, 10000}, {10, 10, 10000}, {10, 4, 0},
                          {10, 5, 5},   {2, 2, 0},    {11, 5, 0},    {3, 4, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(kenoPayMultiplier(c.picks, c.hits), c.multiplier) << c.picks << "/" << c.hits;
}

// A ticket of `picks` picks 1..picks; the drawn numbers are 1..hitCount, then from 41.
MessageBuilder ticketFixture(uint32_t gameId, uint8_t picks, uint8_t hits, uint32_t stake,
                             uint8_t shownAtOnce = 0) {
    MessageBuilder m(MessageType::KenoTicketResult, 58);
    // The payout is computed from the paytable, so the fixture is consistent for whatever picks
    // and hits are asked for. With 5 picks, 3 hits and a stake of 10 it is 3 * 10 = 30.
    m.u32(8, gameId).u32(12, stake).u32(16, kenoPayMultiplier(picks, hits) * stake);
    for (uint8_t i = 0; i < picks; ++i)
        m.u8(20 + i, static_cast<uint8_t>(i + 1));
    // Numbers that miss are 41 + i, which stays within 41 to 60 and so never meets a pick, as
    // picks go up to 10 at most. With 3 hits the draw is 1, 2, 3, 44, 45 and on to 60.
    for (uint8_t i = 0; i < 20; ++i)
        m.u8(30 + i, static_cast<uint8_t>(i < hits ? i + 1 : 41 + i));
    m.u8(50, picks).u8(51, hits).u8(57, shownAtOnce);
    return m;
}

// Some cases change the payout along with the stake, so that the stake rule is what refuses them:
// 1001 comes with 3 * 1001, a payout that matches the paytable. The repeated drawn number writes
// 44, already drawn fourth, over the last one, 60.
TEST(KenoTicketResult, FieldRules) {
    testing::expectMutations(
        ticketFixture(9, 5, 3, 10),
        {
            {"game id 0", [](MessageBuilder& m) { m.u32(8, 0); }, false},
            {"stake 0", [](MessageBuilder& m) { m.u32(12, 0).u32(16, 0); }, false},
            {"stake 1001", [](MessageBuilder& m) { m.u32(12, 1001).u32(16, 3 * 1001); }, false},
            {"payout not the paytable's", [](MessageBuilder& m) { m.u32(16, 31); }, false},
            {"repeated pick", [](MessageBuilder& m) { m.u8(21, 1); }, false},
            {"pick 81", [](MessageBuilder& m) { m.u8(24, 81); }, false},
            {"unused pick set", [](MessageBuilder& m) { m.u8(25, 7); }, false},
            {"repeated drawn number", [](MessageBuilder& m) { m.u8(49, 41 + 3); }, false},
            {"drawn number 0", [](MessageBuilder& m) { m.u8(49, 0); }, false},
            {"pick count 2", [](MessageBuilder& m) { m.u8(50, 2); }, false},
            {"hits miscounted", [](MessageBuilder& m) { m.u8(51, 2); }, false},
            {"byte 52 set", [](MessageBuilder& m) { m.u8(52, 1); }, false},
            {"float at 53 is 0.5", [](MessageBuilder& m) { m.f32(53, 0.5f); }, false},
            {"float at 53 is NaN", [](MessageBuilder& m) { m.f32(53, kNaN); }, false},
            {"shown at once", [](MessageBuilder& m) { m.u8(57, 1); }, true},
            {"shown byte 2", [](MessageBuilder& m) { m.u8(57, 2); }, false},
        },
        isValidKenoTicketResult);
    // Ten of ten at the largest stake.
    MessageBuilder best = ticketFixture(9, 10, 10, 1000);
    // The payout is put together byte by byte, lowest first, so the check does not depend on the
    // host's byte order. It should be 10000 * 1000 = 10000000.
    EXPECT_EQ(best.bytes[16] | best.bytes[17] << 8 | best.bytes[18] << 16 | best.bytes[19] << 24,
              10000000);
    EXPECT_TRUE(isValidKenoTicketResult(best.span()));
}

// A derby plan of race `id`: runners finish in order 0..7 on straight-line curves.
MessageBuilder derbyFixture(uint32_t id,
                            const std::array<uint8_t, 8>& weights = {40, 18, 13, 10, 8, 6, 3, 2}) {
    MessageBuilder m(MessageType::CasinoGameOutcome, 499);
    // The game id is written twice, at 8 and as the race number at 19, because a derby plan whose
    // two values differ is refused.
    m.u32(8, id).u8(12, 1).u8(14, 2).f32(15, 90.0f).u32(19, id);
    for (uint8_t r = 0; r < 8; ++r) {
        // The default weights add up to 100, but the validator does not ask for that: a later
        // check passes weights with a sum of 310. Each one must lie within 2 to 44.
        m.u8(23 + r, weights[r]).u16(31 + 2 * r, r).u8(47 + r, r);
        // A curve has 13 floats, 52 bytes, for each runner. It must start at 0, rise at every
        // point and end at 1, which k / 12 does. Eight curves from 79 end at 79 + 8 * 52 = 495,
        // where the previous race number sits.
        for (size_t k = 0; k < 13; ++k)
            m.f32(79 + r * 52 + 4 * k, static_cast<float>(k) / 12.0f);
        m.f32(79 + r * 52 + 48, 1.0f);
    }
    return m;
}

TEST(CasinoGameOutcome, FieldRules) {
    MessageBuilder roulette(MessageType::CasinoGameOutcome, 499);
    // Slot 0 is a roulette outcome and passes without any derby field written. Pocket 37 is the
    // highest one.
    roulette.u32(8, 3).u8(12, 0).u8(13, 37);
    EXPECT_TRUE(isValidCasinoGameOutcome(roulette.span()));
    roulette.u8(13, 38);
    EXPECT_FALSE(isValidCasinoGameOutcome(roulette.span()));

    // The game id case clears the race number too, so the two still agree and only the zero can be
    // refused. The standing curve repeats 1/12 at its third point, the value of the second, which
    // shows that equal neighbours are not enough.
    testing::expectMutations(
        derbyFixture(12),
        {
            {"game id 0", [](MessageBuilder& m) { m.u32(8, 0).u32(19, 0); }, false},
            {"slot 2", [](MessageBuilder& m) { m.u8(12, 2); }, false},
            {"race number not the game id", [](MessageBuilder& m) { m.u32(19, 13); }, false},
            {"phase 0", [](MessageBuilder& m) { m.u8(14, 0); }, false},
            {"phase 1", [](MessageBuilder& m) { m.u8(14, 1); }, true},
            {"clock 91", [](MessageBuilder& m) { m.f32(15, 91.0f); }, false},
            {"weight 1", [](MessageBuilder& m) { m.u8(23, 1); }, false},
            {"weight 45", [](MessageBuilder& m) { m.u8(24, 45); }, false},
            {"name 12407", [](MessageBuilder& m) { m.u16(33, 12407); }, false},
            {"finishing order repeats", [](MessageBuilder& m) { m.u8(48, 0); }, false},
            {"previous race with a valid order",
             [](MessageBuilder& m) {
                 // Naming a previous race makes its finishing order at 55 required; the next case
                 // names the race without writing the order and is refused.
                 m.u32(495, 11);
                 for (uint8_t i = 0; i < 8; ++i)
                     m.u8(55 + i, i);
             },
             true},
            {"previous race with its order unset", [](MessageBuilder& m) { m.u32(495, 11); },
             false},
            {"curve not starting at 0", [](MessageBuilder& m) { m.f32(79 + 52, 0.01f); }, false},
            {"curve not ending at 1", [](MessageBuilder& m) { m.f32(79 + 48, 0.99f); }, false},
            {"curve standing still", [](MessageBuilder& m) { m.f32(79 + 8, 1.0f / 12.0f); }, false},
            {"curve NaN", [](MessageBuilder& m) { m.f32(79 + 7 * 52 + 20, kNaN); }, false},
        },
        isValidCasinoGameOutcome);
    // The odds rule holds at the weights' extremes.
    EXPECT_TRUE(isValidCasinoGameOutcome(derbyFixture(12, {2, 44, 44, 44, 44, 44, 44, 44}).span()));
}

TEST(Derby, OptionProbabilitiesAndPairs) {
    // With equal weights every runner wins with 10 / 80 = 0.125. Options 0 to 7 stand for a single
    // winner and 8 to 35 for the 28 pairs.
    const MessageBuilder plan = derbyFixture(12, {10, 10, 10, 10, 10, 10, 10, 10});
    const DerbyPlan p(plan.bytes.data(), 499);
    EXPECT_DOUBLE_EQ(derbyOptionProbability(p, 0), 0.125);
    // Two of eight equal runners take the first two places in either order.
    EXPECT_NEAR(derbyOptionProbability(p, 8), 2.0 * (1.0 / 8) * (1.0 / 7), 1e-12);
    // Exactly one unordered pair fills the first two places, so the 28 pair options must add up to
    // 1. Here each is 2 / 56 = 1/28.
    double total = 0;
    for (size_t option = 8; option < 36; ++option)
        total += derbyOptionProbability(p, option);
    EXPECT_NEAR(total, 1.0, 1e-12);
    // Pairs are numbered by their lower runner first: 0 with 1 to 7 takes options 8 to 14, 1 with
    // 2 to 7 starts at 15, and 6 with 7 comes last at 35.
    EXPECT_EQ(derbyPairRunners(8), (std::array<uint8_t, 2>{0, 1}));
    EXPECT_EQ(derbyPairRunners(14), (std::array<uint8_t, 2>{0, 7}));
    EXPECT_EQ(derbyPairRunners(15), (std::array<uint8_t, 2>{1, 2}));
    EXPECT_EQ(derbyPairRunners(35), (std::array<uint8_t, 2>{6, 7}));
}

TEST(Derby, RunnerProgressByPlace) {
    const MessageBuilder plan = derbyFixture(12);
    const DerbyPlan p(plan.bytes.data(), 499);
    // The last argument is the time left on a 90 s clock, so 90 is the start. With 46 left, 44 s
    // have passed, and the winner has covered 44 / 88 = 0.5 of the course.
    EXPECT_FLOAT_EQ(derbyRunnerProgress(p, 0, 90.0f), 0.0f);
    EXPECT_FLOAT_EQ(derbyRunnerProgress(p, 0, 46.0f), 0.5f);
    // The winner crosses 88 s after the start, each following place 0.24 s later.
    EXPECT_FLOAT_EQ(derbyRunnerProgress(p, 0, 2.0f), 1.0f);
    EXPECT_LT(derbyRunnerProgress(p, 1, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(derbyRunnerProgress(p, 1, 90.0f - 88.24f), 1.0f);
    // The last runner needs 88 + 7 * 0.24 = 89.68 s, so even eighth place is home before the clock
    // reaches 0.
    EXPECT_FLOAT_EQ(derbyRunnerProgress(p, 7, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(derbyRunnerProgress(p, 8, 0.0f), 0.0f) << "no ninth runner";
}

// A headless client with a fake clock, and the casino messages handed in as the dispatcher
// would.
struct CasinoClient {
    // Static, so that the clock lambda can read it without a capture. The value outlives a single
    // test, which is why the constructor sets it again.
    static inline double now = 0;
    NetworkClient client;
    // Must stay declared after the client: members are initialised in declaration order, and this
    // reference is taken from it.
    Access::State& state = Access::state(client);
    CasinoClient() {
        now = 100.0;
        state.casinoClock = [] { return now; };
    }
    bool receive(const MessageBuilder& m) {
        return state.receiveCasinoMessage(m.bytes.data(), m.bytes.size(), now);
    }
    // Call only after a table was accepted, because casinoTableNow() returns null before that. The
    // memcpy avoids a misaligned read, as offsets such as 945 are not multiples of 4.
    float tableF32(size_t at) {
        float v;
        std::memcpy(&v, client.casinoTableNow()->data() + at, 4);
        return v;
    }
    uint64_t balanceNow() {
        uint64_t v;
        std::memcpy(&v, client.casinoTableNow()->data() + 24, 8);
        return v;
    }
};

TEST(CasinoReceive, TableGateListsAndRequest) {
    CasinoClient c;
    EXPECT_EQ(c.client.casinoTableNow(), nullptr);
    c.state.casinoState.pendingCasinoRequest = 7;
    MessageBuilder first = tableFixture(5, 2, 1);
    // The table reports 6 at offset 46 while request 7 is pending, so the request stays pending.
    // The second table reports 8, which covers 7 and clears it to 0.
    first.u32(46, 6);
    ASSERT_TRUE(c.receive(first));
    EXPECT_EQ(c.client.casinoWagers().size(), 2u);
    EXPECT_EQ(c.client.rouletteBets().size(), 1u);
    EXPECT_EQ(c.client.burstBalance(), 1000u);
    EXPECT_EQ(c.state.casinoState.pendingCasinoRequest, 7u) << "request 7 not processed yet";
    // An equal or older sequence is stale.
    EXPECT_FALSE(c.receive(tableFixture(5)));
    EXPECT_FALSE(c.receive(tableFixture(4)));
    // One participant and no bets this time: the lists are replaced by each accepted table, not
    // merged, so the earlier bet must disappear.
    MessageBuilder second = tableFixture(6, 1, 0);
    second.u32(46, 8).u64(24, 900);
    ASSERT_TRUE(c.receive(second));
    EXPECT_EQ(c.state.casinoState.pendingCasinoRequest, 0u);
    EXPECT_TRUE(c.client.rouletteBets().empty());
    EXPECT_EQ(c.client.burstBalance(), 900u);
}

TEST(CasinoReceive, CountdownsRunDownOnTheClock) {
    CasinoClient c;
    MessageBuilder table = tableFixture();
    table.f32(1333, 4.0f);
    ASSERT_TRUE(c.receive(table));
    c.now += 5.0;
    // 12 - 5 = 7 s are left for roulette, while the hold'em countdown of 4 s ran out a second ago
    // and is held at 0.
    EXPECT_FLOAT_EQ(c.tableF32(20), 7.0f);
    EXPECT_FLOAT_EQ(c.tableF32(1333), 0.0f) << "not below 0";
    // The derby counted down 10 s to its start: 5 s later it is still counting.
    EXPECT_EQ((*c.client.casinoTableNow())[944], 1);
    // 11 s have passed since the table came in, 1 s more than the derby countdown of 10 s. The
    // phase moves from 1 to 2 without a new message, and the race clock shows 90 - 1 = 89.
    c.now += 6.0;
    EXPECT_EQ((*c.client.casinoTableNow())[944], 2) << "the race started";
    EXPECT_FLOAT_EQ(c.tableF32(945), 89.0f);
    // A clock that runs backwards does not wind the countdown up.
    c.now -= 20.0;
    // The clock is now 9 s before the table's arrival. The elapsed time counts as 0, so the
    // countdown returns to the received 12 and not to 21.
    EXPECT_FLOAT_EQ(c.tableF32(20), 12.0f);
}

TEST(CasinoReceive, DerbyRaceAndRouletteOutcome) {
    CasinoClient c;
    MessageBuilder table = tableFixture();
    // Race 40 is under way with 46 s left, and roulette is in phase 1 with its pocket still unset
    // at 255. The outcomes received next carry the matching ids 40 and 77.
    table.u8(944, 2).f32(945, 46.0f).u32(949, 40).u8(40, 1).u8(41, 255);
    ASSERT_TRUE(c.receive(table));
    ASSERT_TRUE(c.receive(derbyFixture(40)));
    EXPECT_FALSE(c.receive(derbyFixture(40))) << "an equal game id is dropped";
    MessageBuilder spin(MessageType::CasinoGameOutcome, 499);
    spin.u32(8, 77).u8(12, 0).u8(13, 17);
    ASSERT_TRUE(c.receive(spin));
    // The outcome supplies the pocket the table left open; the bytes read here combine both
    // messages.
    EXPECT_EQ((*c.client.casinoTableNow())[41], 17);
    EXPECT_FLOAT_EQ(c.tableF32(1277), 0.5f);
    // 44 + 44 = 88 s into the race, the moment the winner finishes. Runner 1 needs 88.24 s, so its
    // place still reads 255.
    c.now += 44.0;
    EXPECT_FLOAT_EQ(c.tableF32(1277), 1.0f);
    EXPECT_EQ((*c.client.casinoTableNow())[1309], 0) << "the winner's place";
    EXPECT_EQ((*c.client.casinoTableNow())[1310], 255)
        << "runner 1 crosses 0.24 s after the winner";
}

TEST(KenoDraw, NumbersAppearOneByOne) {
    CasinoClient c;
    // Set before the ticket arrives, because receiving the ticket already starts the first pause,
    // 0.5 s at this speed.
    c.state.casinoState.kenoDraw.drawSpeed = 1;
    // Five picks; the first drawn number hits and raises the win only at the third hit.
    ASSERT_TRUE(c.receive(ticketFixture(9, 5, 0, 10)));
    KenoDraw& keno = c.state.casinoState.kenoDraw;
    EXPECT_EQ(keno.numbersShown, 0);
    EXPECT_FLOAT_EQ(keno.stepTimer, 0.5f);
    for (int i = 1; i <= 20; ++i) {
        // The time passed in is absolute, not a step, and c.now itself stays put. No drawn number
        // is among the picks, so every pause is the plain 0.5 s and number i appears at 0.5 * i.
        advanceKenoDraw(keno, c.now + 0.5 * i);
        EXPECT_EQ(keno.numbersShown, i) << "0.5 s apart with no hits";
    }
    // The twentieth number appears at 10.0 s, but the draw ends only after one more pause, at 10.5
    // s.
    advanceKenoDraw(keno, c.now + 10.5);
    EXPECT_EQ(keno.drawing, 0);

    // Three picks, every drawn hit: the second hit raises the win (0 -> 2) and adds 1.7 s.
    ASSERT_TRUE(c.receive(ticketFixture(10, 3, 3, 10)));
    EXPECT_FALSE(c.receive(ticketFixture(10, 3, 3, 10))) << "not a newer game";
    keno.drawSpeed = 1;
    // With the timer at 0 the first number is due at once, so the next call shows it although no
    // time has passed.
    keno.stepTimer = 0.0f;
    advanceKenoDraw(keno, c.now);
    EXPECT_EQ(keno.numbersShown, 1);
    EXPECT_FLOAT_EQ(keno.stepTimer, 0.5f + 0.9f) << "a hit that did not raise the win";
    // 1.4 s is exactly the pause set after the first hit, so one more number appears. The new
    // pause is compared with a tolerance because float and double times are mixed.
    advanceKenoDraw(keno, c.now + 1.4);
    EXPECT_EQ(keno.numbersShown, 2);
    EXPECT_NEAR(keno.stepTimer, 0.5f + 1.7f, 1e-5);
}

TEST(KenoDraw, BalanceHidesTheWinUntilShown) {
    CasinoClient c;
    ASSERT_TRUE(c.receive(tableFixture(5)));  // keno game 3, balance 1000
    MessageBuilder next = tableFixture(6);
    // A new keno game, 9 after 3, arrives with its balance of 1300 already in the table. The
    // client keeps the earlier 1000 and shows that until the ticket of game 9 is there, so the
    // result is not given away.
    next.u32(50, 9).u64(24, 1300);
    ASSERT_TRUE(c.receive(next));
    EXPECT_EQ(c.state.casinoState.balanceBeforeDraw, 1000u);
    // The table's keno game is newer than the held ticket: the balance from before.
    EXPECT_EQ(c.balanceNow(), 1000u);
    EXPECT_EQ((*c.client.casinoTableNow())[1381], 1);
    // The ticket of game 9 pays 300 and is still drawing: kept out of the balance.
    ASSERT_TRUE(c.receive(ticketFixture(9, 3, 3, 100 / 46 + 1)));
    // 100 / 46 is 2 in integer division, so the stake is 3, the payout 46 * 3 = 138 and the
    // balance shown 1300 - 138 = 1162.
    const uint32_t payout = kenoPayMultiplier(3, 3) * (100 / 46 + 1);
    EXPECT_EQ(c.balanceNow(), 1300u - payout);
    const auto* table = c.client.casinoTableNow();
    EXPECT_EQ((*table)[1359], 0) << "not shown yet";
    EXPECT_EQ((*table)[1345], 0) << "payout hidden";
    // Long enough for any speed: even the slowest needs 21 pauses of 0.5 s plus at most 1.7 s for
    // each of three hits, 15.6 s in all.
    c.now += 60.0;
    EXPECT_EQ(c.balanceNow(), 1300u);
    // Fetched again after the clock moved, so that the bytes read belong to the finished draw.
    table = c.client.casinoTableNow();
    EXPECT_EQ((*table)[1381], 0);
    EXPECT_EQ((*table)[1380], 3);
    EXPECT_EQ((*table)[1359], 1);
}

// A ticket record with its picks and drawn numbers; the rest of the draw as the reveal keeps it.
KenoDraw kenoRecord(std::initializer_list<uint8_t> picks, std::initializer_list<uint8_t> drawn) {
    // Pass at most 10 picks and 20 drawn numbers; std::copy checks no bounds, and longer lists
    // would run into the fields that follow. The pick count is set from the list, since only picks
    // within that count can hit.
    KenoDraw d;
    std::copy(picks.begin(), picks.end(), d.ticket.begin() + kKenoTicketPicksAt);
    std::copy(drawn.begin(), drawn.end(), d.ticket.begin() + kKenoTicketDrawnAt);
    d.ticket[kKenoTicketPickCountAt] = static_cast<uint8_t>(picks.size());
    return d;
}

// The pause after the r-th number: the base step, more after a hit, most after a hit that
// raised the pay.
TEST(KenoRevealStep, PauseFollowsTheHitAndItsPay) {
    // Five picks; the 4th and 5th numbers drawn hit: the 5th takes the ticket from 2 to 3 hits
    // (pay 0 to 3), the 4th from 1 to 2 (both pay 0).
    const KenoDraw five = kenoRecord({10, 20, 30, 40, 50}, {10, 1, 20, 2, 30, 3, 40});
    // Three picks, the first number a hit: 0 to 1 hit, both pay 0.
    const KenoDraw three = kenoRecord({7, 8, 9}, {7, 60, 8});
    struct Case {
        const char* name;
        const KenoDraw& draw;
        uint8_t speed;
        uint32_t revealed;
        float seconds;
    };
    // The step depends on the last number revealed. In the first record number 5 is 30, the third
    // hit, which lifts the pay from 0 to 3, while number 2 is 1, a miss. The base pause halves
    // with each speed, 0.5, 0.25 and 0.125 s, and the extra for a hit shrinks too.
    const Case cases[] = {
        {"nothing revealed yet", five, 1, 0, 0.5f},
        {"a miss", five, 1, 2, 0.5f},
        {"a hit raising the pay, speed 1", five, 1, 5, 0.5f + 1.7f},
        {"a hit raising the pay, speed 2", five, 2, 5, 0.25f + 1.3f},
        {"a hit raising the pay, speed 3", five, 3, 5, 0.125f + 0.95f},
        {"a hit keeping the pay, speed 1", three, 1, 1, 0.5f + 0.9f},
        {"a hit keeping the pay, speed 2", three, 2, 1, 0.25f + 0.65f},
        {"a hit keeping the pay, speed 3", three, 3, 1, 0.125f + 0.45f},
        {"a miss, speed 3", three, 3, 2, 0.125f},
        {"a speed out of range is the fastest", three, 0, 2, 0.125f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(kenoRevealStepSeconds(c.draw, c.speed, c.revealed), c.seconds) << c.name;
}

TEST(KenoRevealStep, HitsCountOnlyTheTicketsPicksAmongTheDrawnNumbers) {
    KenoDraw d = kenoRecord({1, 2, 3}, {});
    // All 20 places are filled with 1 to 20, so the count after n numbers is n until the three
    // picks are used up.
    for (uint8_t i = 0; i < 20; ++i)
        d.ticket[kKenoTicketDrawnAt + i] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(countKenoHits(d, 0), 0u);
    EXPECT_EQ(countKenoHits(d, 2), 2u);
    EXPECT_EQ(countKenoHits(d, 20), 3u);
    EXPECT_EQ(countKenoHits(d, 500), 3u) << "only the 20 drawn numbers";
    // A number past the pick count is not a pick, though its byte is set.
    d.ticket[kKenoTicketPicksAt + 3] = 4;
    EXPECT_EQ(countKenoHits(d, 20), 3u);
    // The fourth pick byte already holds 4, and 4 was drawn; raising the count is what turns it
    // into a pick and brings the hits from 3 to 4.
    d.ticket[kKenoTicketPickCountAt] = 4;
    EXPECT_EQ(countKenoHits(d, 20), 4u);
}

}  // namespace
}  // namespace halcyra
