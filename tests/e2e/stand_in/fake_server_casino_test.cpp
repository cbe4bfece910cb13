// The stand-in's casino: every table and ticket result it sends passes the client's checks; a
// roulette chip or a keno ticket is charged to the bank and shown in the next table, a refused one
// changes nothing, and each request is logged in the line the end-to-end play looks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "net/messages/casino_table.h"
#include "net/wire/message_framing.h"
#include "rules/byte_codec.h"
#include "tests/e2e/fake_server_casino.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {
namespace {

constexpr uint32_t kPilot = 9001;
constexpr uint64_t kBank = 5000;
constexpr float kCountdown = 12.5f;

struct Request {
    uint8_t action = 0;
    uint8_t kind = 0;
    uint8_t first = 0;
    uint32_t amount = 1;
    uint8_t second = 0;
    std::vector<uint8_t> picks{};
};

std::vector<uint8_t> stationRequest(const Request& r, uint32_t sequence = 7) {
    MessageBuilder m(MessageType::StationRequest, 52);
    m.u32(8, sequence).u8(12, r.action).u8(13, r.kind).u8(14, r.first).u8(15, r.second);
    m.u32(16, r.amount).u8(20, static_cast<uint8_t>(r.picks.size())).raw(21, r.picks);
    return std::move(m.bytes);
}

uint16_t typeOf(std::span<const uint8_t> m) {
    return loadU16At(m, 6);
}

Casino freshCasino() {
    Casino casino;
    casino.pilot = kPilot;
    casino.pilotName = "NOVA";
    return casino;
}

// The table a reply list ends with (every answered request ends with one).
std::span<const uint8_t> lastTable(const CasinoAnswer& answer) {
    return answer.replies.back();
}

TEST(FakeServerCasino, EveryMessageOfAPlayedSessionPassesTheClientsChecks) {
    Casino casino = freshCasino();
    uint64_t bank = 50000;  // enough for every bet of the session
    const Request session[] = {
        {kCasinoEnter},
        {kCasinoRouletteBet, 0, 37, 1000},   // the second zero, at the inside limit
        {kCasinoRouletteBet, 13, 3, 5, 2},   // a split named larger number first
        {kCasinoRouletteBet, 12, 0, 10000},  // an outside bet at its limit
        {kCasinoKenoTicket, 0, 0, 25, 0, {3, 16, 29, 42, 55}},
        {kCasinoKenoTicket, 0, 0, 1000, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {kCasinoDerbyBet, 0, 35, 1000},
        {kCasinoUndoChip},
        {9},  // a hold'em fold nobody plays here
    };
    uint32_t sequence = 0;
    for (const Request& r : session) {
        SCOPED_TRACE("action " + std::to_string(r.action));
        const CasinoAnswer answer =
            answerStationRequest(casino, bank, stationRequest(r, ++sequence), kCountdown);
        ASSERT_FALSE(answer.replies.empty());
        for (const std::vector<uint8_t>& m : answer.replies) {
            if (typeOf(m) == static_cast<uint16_t>(MessageType::KenoTicketResult)) {
                EXPECT_TRUE(isValidKenoTicketResult(m));
            } else {
                ASSERT_EQ(typeOf(m), static_cast<uint16_t>(MessageType::CasinoTableState));
                EXPECT_TRUE(isValidCasinoTableState(m));
                // The request is reported served, so the client does not wait on it.
                EXPECT_EQ(loadU32At(m, kLastCasinoRequestOffset), sequence);
                EXPECT_EQ(loadU64At(m, kCasinoBalanceOffset), bank);
            }
        }
    }
    // Tables are numbered so the client takes each one as newer.
    EXPECT_EQ(casino.tableSequence, std::size(session));
}

TEST(FakeServerCasino, TheEntryTableShowsTheBankAnOpenWheelARaceInBettingAndThePilot) {
    Casino casino = freshCasino();
    uint64_t bank = kBank;
    const CasinoAnswer answer =
        answerStationRequest(casino, bank, stationRequest({kCasinoEnter}), kCountdown);
    ASSERT_EQ(answer.replies.size(), 1u);
    const std::span<const uint8_t> t = lastTable(answer);
    EXPECT_EQ(loadU64At(t, kCasinoBalanceOffset), kBank);
    EXPECT_EQ(t[kRoulettePhaseOffset], 0);
    EXPECT_EQ(t[kRoulettePocketOffset], 255);
    EXPECT_FLOAT_EQ(loadF32At(t, kRouletteCountdownOffset), kCountdown);
    EXPECT_EQ(t[kDerbyPhaseOffset], 0);
    EXPECT_NE(loadU32At(t, kDerbyRaceNumberOffset), 0u);
    EXPECT_EQ(loadU32At(t, 42), kPilot);  // the own participant id
    // One participant, the pilot by name; no chips yet.
    EXPECT_EQ(t.size(), kCasinoTableSize + kCasinoParticipantSize);
    EXPECT_EQ(loadU32At(t, kCasinoTableSize), kPilot);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&t[kCasinoTableSize + 9])), "NOVA");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&t[1409])), kCasinoStatusText);
    EXPECT_EQ(answer.line,
              "station_request action=0 kind=0 first=0 amount=1 second=0 picks=-\n"
              "casino entered\n"
              "sent the casino table sequence=1 bank=5000 chips=0 wager=0");
}

TEST(FakeServerCasino, ARouletteChipIsTakenFromTheBankAndListedAsThePilotsBet) {
    Casino casino = freshCasino();
    uint64_t bank = kBank;
    const CasinoAnswer answer = answerStationRequest(
        casino, bank, stationRequest({kCasinoRouletteBet, 0, 17, 100}), kCountdown);
    EXPECT_EQ(bank, kBank - 100);
    const std::span<const uint8_t> t = lastTable(answer);
    ASSERT_EQ(t.size(), kCasinoTableSize + kCasinoParticipantSize + kCasinoBetSize);
    EXPECT_EQ(loadU32At(t, kCasinoTableSize + 5), 100u);  // the pilot's wager
    const size_t bet = kCasinoTableSize + kCasinoParticipantSize;
    EXPECT_EQ(loadU32At(t, bet), kPilot);
    EXPECT_EQ(t[bet + 4], 0);
    EXPECT_EQ(t[bet + 5], 17);
    EXPECT_EQ(loadU32At(t, bet + 6), 100u);
    EXPECT_EQ(answer.line,
              "station_request action=2 kind=0 first=17 amount=100 second=0 picks=-\n"
              "casino roulette bet kind=0 first=17 second=0 amount=100 bank=4900 wager=100\n"
              "sent the casino table sequence=1 bank=4900 chips=1 wager=100");

    // Undo gives the last chip back, clearing gives back all of them.
    answerStationRequest(casino, bank, stationRequest({kCasinoRouletteBet, 1, 0, 40}), kCountdown);
    answerStationRequest(casino, bank, stationRequest({kCasinoUndoChip}), kCountdown);
    EXPECT_EQ(bank, kBank - 100);
    ASSERT_EQ(casino.chips.size(), 1u);
    EXPECT_EQ(casino.chips[0].first, 17);
    answerStationRequest(casino, bank, stationRequest({kCasinoClearBets}), kCountdown);
    EXPECT_EQ(bank, kBank);
    EXPECT_TRUE(casino.chips.empty());
}

TEST(FakeServerCasino, ARefusedRequestChangesNothingAndIsStillAnsweredWithTheTable) {
    const struct {
        const char* what;
        Request request;
        uint64_t bank;
    } cases[] = {
        {"a split of numbers that do not touch", {kCasinoRouletteBet, 13, 3, 5, 4}, kBank},
        {"a chip of nothing", {kCasinoRouletteBet, 0, 17, 0}, kBank},
        {"a straight bet above its limit", {kCasinoRouletteBet, 0, 17, 1001}, kBank},
        {"an outside bet with a number", {kCasinoRouletteBet, 1, 5, 10}, kBank},
        {"a chip above the bank", {kCasinoRouletteBet, 0, 17, 100}, 99},
        {"a ticket of two numbers", {kCasinoKenoTicket, 0, 0, 25, 0, {3, 16}}, kBank},
        {"a ticket with a number twice", {kCasinoKenoTicket, 0, 0, 25, 0, {3, 3, 29}}, kBank},
        {"a ticket with 81", {kCasinoKenoTicket, 0, 0, 25, 0, {3, 16, 81}}, kBank},
        {"a ticket of no stake", {kCasinoKenoTicket, 0, 0, 0, 0, {3, 16, 29}}, kBank},
        {"a ticket above its stake limit", {kCasinoKenoTicket, 0, 0, 1001, 0, {3, 16, 29}}, kBank},
        {"a ticket above the bank", {kCasinoKenoTicket, 0, 0, 25, 0, {3, 16, 29}}, 24},
        {"a derby bet past the last pair", {kCasinoDerbyBet, 0, 36, 25}, kBank},
        {"a derby bet above its limit", {kCasinoDerbyBet, 0, 3, 1001}, kBank},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Casino casino = freshCasino();
        uint64_t bank = c.bank;
        const CasinoAnswer answer =
            answerStationRequest(casino, bank, stationRequest(c.request), kCountdown);
        EXPECT_EQ(bank, c.bank);
        EXPECT_TRUE(casino.chips.empty());
        EXPECT_EQ(casino.kenoGame, 0u);
        ASSERT_EQ(answer.replies.size(), 1u);  // the table, no ticket result
        EXPECT_TRUE(isValidCasinoTableState(lastTable(answer)));
        EXPECT_NE(answer.line.find("\ncasino refused "), std::string::npos) << answer.line;
    }
    // A ticket's picks must be followed by zero bytes.
    Casino casino = freshCasino();
    uint64_t bank = kBank;
    std::vector<uint8_t> request = stationRequest({kCasinoKenoTicket, 0, 0, 25, 0, {3, 16, 29}});
    request[21 + 5] = 44;
    answerStationRequest(casino, bank, request, kCountdown);
    EXPECT_EQ(bank, kBank);
    EXPECT_EQ(casino.kenoGame, 0u);
}

TEST(FakeServerCasino, AKenoTicketIsDrawnPaidAndRepeatedByTheNextTable) {
    Casino casino = freshCasino();
    uint64_t bank = kBank;
    const std::vector<uint8_t> picks = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (uint32_t game = 1; game <= 3; ++game) {
        SCOPED_TRACE("ticket " + std::to_string(game));
        const uint64_t before = bank;
        const CasinoAnswer answer = answerStationRequest(
            casino, bank, stationRequest({kCasinoKenoTicket, 0, 0, 200, 0, picks}, 40 + game),
            kCountdown);
        ASSERT_EQ(answer.replies.size(), 2u);
        const std::span<const uint8_t> ticket = answer.replies[0];
        ASSERT_EQ(typeOf(ticket), static_cast<uint16_t>(MessageType::KenoTicketResult));
        ASSERT_TRUE(isValidKenoTicketResult(ticket));
        EXPECT_EQ(loadU32At(ticket, 8), game);  // each game id above the one before
        EXPECT_EQ(ticket[57], 0);               // revealed one number at a time
        const uint32_t payout = loadU32At(ticket, 16);
        EXPECT_EQ(bank, before - 200 + payout);
        // The table names the ticket's game and repeats the ticket, so the client shows the new
        // balance once the draw has been revealed.
        const std::span<const uint8_t> t = lastTable(answer);
        EXPECT_EQ(loadU32At(t, kTableKenoGameIdOffset), game);
        EXPECT_EQ(loadU32At(t, kTableKenoTicketOffset), game);
        EXPECT_EQ(loadU32At(t, 1345), payout);
        EXPECT_TRUE(std::equal(ticket.begin() + 20, ticket.begin() + 50, t.begin() + 1349));
        EXPECT_EQ(t[1379], 10);
        EXPECT_EQ(t[1380], ticket[51]);
        EXPECT_EQ(answer.line.substr(0, answer.line.find('\n')),
                  "station_request action=6 kind=0 first=0 amount=200 second=0 "
                  "picks=1,2,3,4,5,6,7,8,9,10");
    }
}

TEST(FakeServerCasino, LeavingIsLoggedAndNotAnswered) {
    Casino casino = freshCasino();
    uint64_t bank = kBank;
    answerStationRequest(casino, bank, stationRequest({kCasinoEnter}), kCountdown);
    EXPECT_TRUE(casino.inside);
    const CasinoAnswer answer =
        answerStationRequest(casino, bank, stationRequest({kCasinoLeave}), kCountdown);
    EXPECT_FALSE(casino.inside);
    EXPECT_TRUE(answer.replies.empty());
    EXPECT_EQ(answer.line,
              "station_request action=1 kind=0 first=0 amount=1 second=0 picks=-\n"
              "casino left");
    // A request of the wrong length is only logged.
    const std::vector<uint8_t> shortRequest(40, 0);
    const CasinoAnswer unread = answerStationRequest(casino, bank, shortRequest, kCountdown);
    EXPECT_TRUE(unread.replies.empty());
    EXPECT_EQ(unread.line, "station_request short");
}

}  // namespace
}  // namespace halcyra::testing
