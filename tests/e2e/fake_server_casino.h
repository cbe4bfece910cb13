#pragma once
// The stand-in's casino, VEZE'V ORODEV: the table of the four games a pilot inside it sees, the
// roulette chips it takes from the pilot's BURST, and the keno tickets it draws and pays. Its wheel
// never spins and its derby race stays open for bets: a table to play the client's pages against,
// not a casino. Every StationRequest is logged as one line,
//   station_request action=A kind=K first=F amount=N second=S picks=P
// (P the ticket's numbers joined by commas, "-" for none), then one line saying what came of it.
#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace halcyra::testing {

inline constexpr uint8_t kCasinoEnter = 0;
inline constexpr uint8_t kCasinoLeave = 1;
inline constexpr uint8_t kCasinoRouletteBet = 2;
inline constexpr uint8_t kCasinoUndoChip = 3;
inline constexpr uint8_t kCasinoClearBets = 4;
inline constexpr uint8_t kCasinoKenoTicket = 6;
inline constexpr uint8_t kCasinoDerbyBet = 13;

// The text under every page of the stand-in's casino.
inline constexpr const char* kCasinoStatusText = "STAND-IN TABLES - THE WHEEL DOES NOT SPIN";

struct CasinoChip {
    uint8_t kind = 0;
    uint8_t first = 0;
    uint8_t second = 0;
    uint32_t amount = 0;
};

struct Casino {
    uint32_t pilot = 0;     // the own participant id: the pilot's id in the zone
    std::string pilotName;  // as the participants list names the pilot
    bool inside = false;
    uint32_t tableSequence = 0;
    uint32_t lastRequest = 0;  // the sequence of the last StationRequest served
    uint32_t kenoGame = 0;     // the last ticket's game id; 0 before the first
    std::vector<CasinoChip> chips;
    std::array<uint32_t, 36> derbyStakes{};
    // The last ticket as the table repeats it.
    uint32_t ticketStake = 0;
    uint32_t ticketPayout = 0;
    std::array<uint8_t, 10> ticketPicks{};
    std::array<uint8_t, 20> ticketDrawn{};
    uint8_t ticketPickCount = 0;
    uint8_t ticketHits = 0;
    std::mt19937 draws{41};  // the same draws every run, so a play can be repeated
};

struct CasinoAnswer {
    std::string line;                           // the request's log line and what came of it
    std::vector<std::vector<uint8_t>> replies;  // a KenoTicketResult first when one was drawn
};

// The stand-in's table for `casino` with the pilot's BURST `bank` and the roulette countdown.
std::vector<uint8_t> casinoTableMessage(const Casino& casino, uint64_t bank, float countdown);

// Serves one StationRequest (type 28) against `casino`, paying and charging `bank`. Entering and
// every game request are answered with the table; leaving is not (the client drops its table when
// it leaves). A request the casino refuses changes nothing and is still answered with the table.
CasinoAnswer answerStationRequest(Casino& casino, uint64_t& bank, std::span<const uint8_t> request,
                                  float countdown);

// The log line of a StationRequest; "station_request short" for one of the wrong length.
std::string stationRequestLine(std::span<const uint8_t> request);

}  // namespace halcyra::testing
