#pragma once
// The board of the resource depot, mining depot or training grounds the ship is docked at: the
// depot step that keeps the server's last board for this visit, asks for it again every 15 s and
// gives up on an unanswered request, and the readers every user of the board goes through (the
// docked location screen, the station services' availability and the depot requests).
#include <cstdint>
#include <string_view>

#include "net/network_client.h"

namespace halcyra {

struct GameClient;

inline constexpr int kDepotBoardRequestSlots = 3;

// One resource request the depot lists.
struct DepotBoardRequest {
    uint64_t id = 0;
    uint64_t reward = 0;  // BURST for the whole request
    uint32_t requested = 0;
    uint32_t delivered = 0;
    uint8_t resource = 0;  // 0-3
    uint8_t size = 0;      // 0-2
    uint8_t reserved = 0;  // another pilot holds it
};

// The pilot's one active claim; id 0 means none.
struct DepotBoardClaim {
    uint64_t id = 0;
    uint64_t reward = 0;
    uint64_t deadline = 0;  // server clock, seconds
    uint32_t depotNumber = 0;
    uint32_t requested = 0;
    uint32_t delivered = 0;
    uint8_t layer = 0;
    uint8_t resource = 0;
};

bool depotBoardPresent(const GameClient* client);
// The listed requests, 0 without a board and never above the three slots.
int depotBoardRequestCount(const GameClient* client);
// Request `index` of the board; all zero outside the listed ones.
DepotBoardRequest depotBoardRequest(const GameClient* client, int index);
// The active claim; id 0 without a board.
DepotBoardClaim depotBoardClaim(const GameClient* client);
// The server clock, in seconds, at which the kept board was sent.
uint64_t depotBoardServerClock(const GameClient* client);
// A board's status line, read up to its width or its first NUL.
std::string_view depotBoardText(const ForgeJobStatusMessage& board);
// What is still to be earned: reward - floor(min(requested, delivered) x reward / requested),
// exact in 64 bits; nothing is earned of a request for 0 units.
uint64_t depotRewardLeft(uint64_t reward, uint32_t requested, uint32_t delivered);

// The depot step of each frame (see the file comment).
void updateForgeJobStatus(GameClient* client, float dt);

}  // namespace halcyra
