#include "sim/station_steps/depot_board_step.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "client/game_client.h"
#include "hud/nav/station_proximity.h"
#include "net/messages/zone_layout.h"
#include "net/wire/wire_fields.h"
#include "rules/byte_codec.h"
#include "sim/commands/player_requests.h"

namespace halcyra {

namespace {

// The wait for an answer, at a resource depot only.
constexpr float kDepotAnswerSeconds = 8.0f;
constexpr uint8_t kResourceDepotSite = 8;

// Board fields (message offsets).
constexpr size_t kBoardEchoOffset = 12;
constexpr size_t kBoardSiteOffset = 20;
// The server stamps each board with its clock; the claim's deadline is on the same clock.
constexpr size_t kBoardClockOffset = 24;
constexpr size_t kBoardRequestCountOffset = 41;
constexpr size_t kBoardRequestsOffset = 42;
constexpr size_t kBoardRequestBytes = 40;
constexpr size_t kBoardClaimOffset = 162;
constexpr size_t kBoardTextOffset = 202;
constexpr size_t kBoardTextBytes = 96;

// Request record fields.
constexpr size_t kRequestRewardAt = 8;
constexpr size_t kRequestRequestedAt = 28;
constexpr size_t kRequestResourceAt = 37;

std::span<const uint8_t> boardBytes(const GameClient* client) {
    return std::span<const uint8_t>(client->forgeJobStatus);
}

bool isDockedVisitOpen(const GameClient* client) {
    return client->docked && !client->escortMode && !client->inAlienWreckageField;
}

void applyBoard(GameClient* client, const ForgeJobStatusMessage& board, uint32_t siteId) {
    const std::span<const uint8_t> bytes(board);
    if (loadU32At(bytes, kBoardSiteOffset) != siteId) return;
    client->forgeJobStatus = board;
    client->depotListReceived = 1;
    client->forgeJobStatusAge = 0;
    if (client->depotRequestPending == 0 ||
        loadU32At(bytes, kBoardEchoOffset) != client->depotRequestPending)
        return;
    client->depotRequestPending = 0;
    const std::string_view text = depotBoardText(board);
    if (!text.empty()) client->depotStatusText.assign(text);
}

void startVisit(GameClient* client, uint32_t siteId) {
    client->depotSiteId = siteId;
    client->depotListReceived = 0;
    client->depotRequestPending = 0;
    client->depotRequestAge = 0;
    client->depotRequestTimer = 0;
    client->depotStatusText.clear();
}

}  // namespace

bool depotBoardPresent(const GameClient* client) {
    return client->depotListReceived != 0;
}

int depotBoardRequestCount(const GameClient* client) {
    if (!depotBoardPresent(client)) return 0;
    return std::min<int>(client->forgeJobStatus[kBoardRequestCountOffset], kDepotBoardRequestSlots);
}

DepotBoardRequest depotBoardRequest(const GameClient* client, int index) {
    if (index < 0 || index >= depotBoardRequestCount(client)) return {};
    const std::span<const uint8_t> r = boardBytes(client).subspan(
        kBoardRequestsOffset + static_cast<size_t>(index) * kBoardRequestBytes, kBoardRequestBytes);
    DepotBoardRequest request;
    request.id = loadU64At(r, 0);
    request.reward = loadU64At(r, kRequestRewardAt);
    request.requested = loadU32At(r, kRequestRequestedAt);
    request.delivered = loadU32At(r, kRequestRequestedAt + 4);
    request.resource = r[kRequestResourceAt];
    request.size = r[kRequestResourceAt + 1];
    request.reserved = r[kRequestResourceAt + 2];
    return request;
}

DepotBoardClaim depotBoardClaim(const GameClient* client) {
    if (!depotBoardPresent(client)) return {};
    const std::span<const uint8_t> c = boardBytes(client).subspan(kBoardClaimOffset, 40);
    DepotBoardClaim claim;
    claim.id = loadU64At(c, 0);
    claim.reward = loadU64At(c, 8);
    claim.deadline = loadU64At(c, 16);
    claim.depotNumber = loadU32At(c, 24);
    claim.requested = loadU32At(c, 28);
    claim.delivered = loadU32At(c, 32);
    claim.layer = c[36];
    claim.resource = c[37];
    return claim;
}

uint64_t depotBoardServerClock(const GameClient* client) {
    if (!depotBoardPresent(client)) return 0;
    return loadU64At(boardBytes(client), kBoardClockOffset);
}

std::string_view depotBoardText(const ForgeJobStatusMessage& board) {
    const char* start = reinterpret_cast<const char*>(board.data() + kBoardTextOffset);
    return std::string_view(start, strnlen(start, kBoardTextBytes));
}

uint64_t depotRewardLeft(uint64_t reward, uint32_t requested, uint32_t delivered) {
    if (requested == 0) return reward;
    const uint64_t done = std::min(requested, delivered);
    // done x reward / requested without the product: both parts stay below 2^64.
    const uint64_t earned = done * (reward / requested) + done * (reward % requested) / requested;
    return reward - earned;
}

void updateForgeJobStatus(GameClient* client, float dt) {
    client->forgeJobStatusAge += dt;
    const ZoneSite* site = isDockedVisitOpen(client) ? dockableStructureInRange(client) : nullptr;
    if (site == nullptr) {
        // Boards that arrive after leaving belong to no visit.
        (void)client->network.takeForgeJobStatus();
        client->depotSiteId = 0;
        client->depotPressedService = -1;
        return;
    }
    // A new visit first, so that its first board, arriving in the same frame, is kept.
    if (site->id != client->depotSiteId) startVisit(client, site->id);
    for (const ForgeJobStatusMessage& board : client->network.takeForgeJobStatus())
        applyBoard(client, board, site->id);

    // Mining depots and the training grounds keep no board of their own to refresh.
    if (site->kind != kResourceDepotSite) return;
    if (client->depotRequestPending != 0) {
        client->depotRequestAge += dt;
        if (client->depotRequestAge > kDepotAnswerSeconds) {
            client->depotRequestPending = 0;
            client->depotStatusText = "RESPONSE DELAYED - REFRESH TO CHECK PROGRESS";
            client->depotRequestTimer = 0;
        }
    }
    client->depotRequestTimer -= dt;
    if (client->depotRequestPending != 0 || client->depotRequestTimer > 0 ||
        client->hangarStoreInFlight)
        return;
    // requestDepotTransfer sets the wait and the countdown, or says the link is not ready; with
    // nothing sent the countdown stays run out and the next frame tries again.
    requestDepotTransfer(client, 0, -1);
}

}  // namespace halcyra
