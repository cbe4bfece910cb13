/*
 * Places the station service buttons as fractions of the letterboxed area, finds the one under a
 * point and decides whether it may be used now. Hit test and availability are separate: the first
 * looks only at where the pilot is docked, so a service it returns can still be refused by the
 * second. Claiming, delivering and abandoning depend on the depot board, whose claim deadline is
 * measured against the estimated server clock.
 */
#include "sim/station_steps/station_services.h"

#include <array>
#include <cmath>

#include "client/game_client.h"
#include "hud/nav/station_proximity.h"
#include "net/messages/zone_layout.h"
#include "sim/station_steps/depot_board_step.h"

namespace halcyra {

namespace {

constexpr uint8_t kMiningDepotSite = 14;
constexpr uint8_t kTrainingGroundsSite = 15;

// Service buttons as fractions of the letterboxed area: x, y, width, height. The three claim
// buttons (0-2) step across the row; every service past the table uses the escort button.
struct ServiceBox {
    float x, y, width, height;
};
constexpr float kClaimRowX = 0.065f;
constexpr float kClaimRowStep = 0.305f;
constexpr ServiceBox kClaimBox{kClaimRowX, 0.407f, 0.255f, 0.053f};
constexpr std::array<ServiceBox, kStationServiceCount> kServiceBoxes = {{
    kClaimBox,
    kClaimBox,
    kClaimBox,
    {0.065f, 0.724f, 0.3f, 0.055f},
    {0.395f, 0.724f, 0.23f, 0.055f},
    {0.765f, 0.115f, 0.18f, 0.05f},
    {0.12f, 0.63f, 0.4f, 0.075f},
    {0.1f, 0.81f, 0.25f, 0.064f},
    {0.37f, 0.81f, 0.26f, 0.064f},
    {0.65f, 0.81f, 0.25f, 0.064f},
}};

bool claimStillOpen(const GameClient* client) {
    const DepotBoardClaim claim = depotBoardClaim(client);
    // An id of 0 means no claim is held. A deadline equal to the clock already counts as expired.
    return claim.id != 0 && claim.deadline > estimatedServerClock(client);
}

bool claimRequestAvailable(const GameClient* client, int service) {
    // The button number doubles as the index into the board's requests, so button 2 needs at least
    // three of them. Holding a claim blocks a new one even after its deadline, because only the id
    // is looked at here.
    if (service >= depotBoardRequestCount(client) || depotBoardClaim(client).id != 0) return false;
    const DepotBoardRequest request = depotBoardRequest(client, service);
    return !request.reserved && request.delivered < request.requested;
}

// A claim is delivered only at its own depot, with some of its resource aboard.
bool deliveryPossible(const GameClient* client, const ZoneSite& depot) {
    const DepotBoardClaim claim = depotBoardClaim(client);
    if (claim.layer != client->currentZoneKind || claim.depotNumber != depot.id) return false;
    // The resource number comes from the board and is used as an index next, so it has to be
    // checked against the array first.
    if (claim.resource >= client->resourceAmounts.size()) return false;
    return client->resourceAmounts[claim.resource] > 0;
}

}  // namespace

uint64_t estimatedServerClock(const GameClient* client) {
    if (!depotBoardPresent(client)) return 0;
    const uint64_t base = depotBoardServerClock(client);
    const float counted = client->forgeJobStatusAge;
    // A broken local count adds nothing rather than an undefined conversion.
    if (!(counted > 0.0f) || !std::isfinite(counted)) return base;
    // Only whole seconds count: a base of 1000 with 12.9 counted gives 1012.
    return base + static_cast<uint64_t>(std::trunc(counted));
}

UiRect stationServiceRect(const GameClient* client, int service) {
    const UiRect area = letterboxRect(client);
    const bool inTable = service >= 0 && service < kStationServiceCount;
    // A number outside the table falls back to the escort entry, so the index is valid for every
    // input.
    ServiceBox box =
        kServiceBoxes[static_cast<size_t>(inTable ? service : kServiceEscortContracts)];
    // The claim buttons share one table entry and differ only in x: button 2 starts at 0.065 + 2 *
    // 0.305 = 0.675.
    if (inTable && service < kServiceDeliver) box.x = kClaimRowX + kClaimRowStep * service;
    return UiRect{area.x + box.x * area.width, area.y + box.y * area.height, box.width * area.width,
                  box.height * area.height};
}

int handleStationServicesClick(const GameClient* client, float x, float y) {
    if (!client->docked) return -1;
    const ZoneSite* site = dockableStructureInRange(client);
    if (site == nullptr) return -1;
    // Without a special site kind the range is 0 to 5. Training grounds search 7 to 9 and a mining
    // depot only 6, so boxes of another site's menu are never hit.
    int first = 0;
    int last = kServiceRefresh;
    if (site->kind == kTrainingGroundsSite) {
        first = kServiceTrainingFirst;
        last = kStationServiceCount - 1;
    } else if (site->kind == kMiningDepotSite) {
        first = last = kServiceEscortContracts;
    }
    for (int service = first; service <= last; ++service) {
        if (rectContains(stationServiceRect(client, service), x, y)) return service;
    }
    return -1;
}

bool isStationServiceAvailable(const GameClient* client, int service) {
    if (!client->docked) return false;
    const ZoneSite* site = dockableStructureInRange(client);
    // A pending depot request or hangar store switches off every service, refresh included.
    if (site == nullptr || client->depotRequestPending != 0 || client->hangarStoreInFlight ||
        client->hangarStoreConfirmed)
        return false;
    // Services from refresh upward need no board, so a refresh is possible before one has arrived.
    if (service >= kServiceRefresh && service < kStationServiceCount) return true;
    if (service < 0 || service >= kStationServiceCount || !depotBoardPresent(client)) return false;
    if (service < kServiceDeliver) return claimRequestAvailable(client, service);
    if (!claimStillOpen(client)) return false;
    // Abandoning needs just an open claim; delivering also needs the right depot and cargo.
    return service == kServiceAbandon || deliveryPossible(client, *site);
}

}  // namespace halcyra
