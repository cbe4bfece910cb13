/*
 * Answers questions about an escort run straight from the lobby and mission records the network
 * client holds, and keeps no state of its own. Either record can be absent, so the readers fall
 * back to a neutral answer instead of assuming one. The hit test first works out which screen is
 * up, then tries only that screen's elements. Apart from element 12 it does not check whether the
 * element it finds is enabled; that is a separate call with the same element number.
 */
#include "sim/missions/escort_mission.h"

#include <array>

#include "client/game_client.h"
#include "net/messages/escort_mission_status.h"
#include "render/ui/ui_layout.h"
#include "rules/byte_codec.h"

namespace halcyra {

namespace {

constexpr std::array<uint32_t, 3> kTierPrice = {25, 50, 100};
constexpr std::array<uint32_t, 3> kShipPrice = {0, 25, 50};
constexpr std::array<uint32_t, 3> kTierPayout = {150, 300, 600};

// Each entry is x, y, width and height, indexed by element number. Elements 3-5 and 8-10 cover the
// same ground on different screens, so a lookup must stay within the screen that is up.
constexpr std::array<UiRect, kEscortElementCount> kElementRects = {{
    {0.075f, 0.25f, 0.25f, 0.075f},
    {0.345f, 0.25f, 0.25f, 0.075f},
    {0.615f, 0.25f, 0.31f, 0.075f},
    {0.075f, 0.395f, 0.25f, 0.1f},
    {0.345f, 0.395f, 0.25f, 0.1f},
    {0.615f, 0.395f, 0.31f, 0.1f},
    {0.615f, 0.735f, 0.31f, 0.075f},
    {0.615f, 0.825f, 0.31f, 0.055f},
    {0.075f, 0.4f, 0.25f, 0.15f},
    {0.345f, 0.4f, 0.25f, 0.15f},
    {0.615f, 0.4f, 0.31f, 0.15f},
    {0.35f, 0.69f, 0.3f, 0.065f},
    {0.191f, 0.113f, 0.081f, 0.028f},
    {0.78f, 0.765f, 0.145f, 0.06f},
}};

// The lobby record's difficulty.
constexpr size_t kLobbyTierOffset = 16;

uint32_t memberPilot(const EscortLobbyMember& m) {
    return loadU32<0>(std::span(m));
}

bool inWorldEscort(const GameClient* client) {
    return client->escortMode && !client->outOfWorld;
}

// A missing record counts as not ended, so the run cannot be over before a mission status arrives.
bool missionEnded(const EscortMissionStatusImage* mission) {
    return mission != nullptr && escortMissionEnded(escortMissionFields(*mission));
}

// The run is on, the own ship flies, and its free upgrade is still to be taken.
bool upgradeOpenToTake(const GameClient* client) {
    const EscortMissionStatusImage* mission = client->network.escortMission();
    if (mission == nullptr) return false;
    const EscortMissionFields m = escortMissionFields(*mission);
    return m.phase == kEscortPhaseRunning && client->entities[0].alive && !m.upgradeTaken;
}

bool elementHolds(int32_t element, float u, float v) {
    return rectContains(escortElementRect(element), u, v);
}

// Both ends are included, and the lowest number wins where rectangles meet.
int32_t firstElementHolding(int32_t first, int32_t last, float u, float v) {
    for (int32_t e = first; e <= last; ++e)
        if (elementHolds(e, u, v)) return e;
    return -1;
}

}  // namespace

// Adds the tier's price and the ship's rental: tier 1 in ship 2 costs 50 + 50 = 100. Arguments out
// of range give 0, the same answer as the free run.
uint32_t escortEntryPrice(uint8_t tier, uint8_t ship) {
    if (tier >= 3 || ship >= 3) return 0;
    // The easy run in the starter ship is free.
    if (tier == 0 && ship == 0) return 0;
    return kTierPrice[tier] + kShipPrice[ship];
}

uint32_t escortShipRental(uint8_t ship) {
    return ship < kShipPrice.size() ? kShipPrice[ship] : 0;
}

uint32_t escortDeliveryPayout(uint8_t tier) {
    return tier < kTierPayout.size() ? kTierPayout[tier] : 0;
}

// In escort mode the mission record decides. Outside it, or before that record arrives, the
// lobby's difficulty byte does, and with neither held the tier is 0.
uint8_t currentEscortTier(const GameClient* client) {
    const EscortMissionStatusImage* mission = client->network.escortMission();
    if (client->escortMode && mission != nullptr) return escortMissionFields(*mission).tier;
    const EscortLobbyHead* lobby = client->network.escortLobby();
    return lobby != nullptr ? (*lobby)[kLobbyTierOffset] : 0;
}

// The leader is whoever stands first in the member list, so the answer can change whenever the
// list does.
bool isEscortLobbyLeader(const GameClient* client) {
    const std::vector<EscortLobbyMember>& members = client->network.escortLobbyMembers();
    return !members.empty() && memberPilot(members.front()) == client->network.ownPilotId();
}

// Reads the ship byte, not the ready byte, and element 6 passes it to escortEntryPrice as the
// ship. The 0 for an unlisted pilot prices as the starter ship.
uint8_t ownEscortReadyFlag(const GameClient* client) {
    const uint32_t own = client->network.ownPilotId();
    for (const EscortLobbyMember& m : client->network.escortLobbyMembers())
        if (memberPilot(m) == own) return m[kEscortMemberShipAt];
    return 0;
}

bool isEscortMissionOver(const GameClient* client) {
    return inWorldEscort(client) && missionEnded(client->network.escortMission());
}

bool isEscortMissionUnderway(const GameClient* client) {
    if (isEscortMissionOver(client)) return true;
    if (client->outOfWorld && client->frontEndState == 4) return true;
    return inWorldEscort(client) && (client->docked || client->missionUpgradeOpen);
}

bool isEscortElementEnabled(const GameClient* client, int32_t element) {
    switch (element) {
        case 0:
        case 1:
        case 2:
            return isEscortLobbyLeader(client);
        case 3:
        case 4:
        case 5:
        case 7:
        case 13:
            return true;
        case 6:
            // Un-readying never costs anything; becoming ready needs the entry price.
            return client->network.escortLobby() != nullptr &&
                   (client->escortLobbyReady ||
                    client->network.burstBalance() >=
                        escortEntryPrice(currentEscortTier(client), ownEscortReadyFlag(client)));
        // Returning waits until the record marks the results as recorded, and a request already
        // made disables the element.
        case 11: {
            const EscortMissionStatusImage* mission = client->network.escortMission();
            return mission != nullptr && escortMissionFields(*mission).resultsRecorded &&
                   !client->returnRequested;
        }
        // Elements 8-10 and 12 land here, and an unknown number gets the same answer as they do.
        default:
            return upgradeOpenToTake(client);
    }
}

UiRect escortElementRect(int32_t element) {
    if (element < 0 || element >= kEscortElementCount) return {};
    return kElementRects[static_cast<size_t>(element)];
}

// Turns the client pixel into fractions of the letterboxed area. With a box 1600 wide starting at
// x = 160, pixel 480 gives u = 320 / 1600 = 0.2, inside the left column.
int32_t escortLobbyHitTest(const GameClient* client, float x, float y) {
    const UiRect box = letterboxRect(client);
    // Written as "not greater" so that a NaN size is refused along with zero, before the divisions
    // below.
    if (!(box.width > 0) || !(box.height > 0)) return -1;
    if (!rectContains(box, x, y)) return -1;
    const float u = (x - box.x) / box.width;
    const float v = (y - box.y) / box.height;
    const bool inWorld = !client->outOfWorld;
    if (isEscortMissionUnderway(client)) {
        const bool over = isEscortMissionOver(client);
        if (inWorld && !over && elementHolds(13, u, v)) return 13;
        if (!inWorld) return firstElementHolding(0, 7, u, v);
        if (over) return firstElementHolding(11, 11, u, v);
        return firstElementHolding(8, 10, u, v);
    }
    // With no screen up, the one element left is the button that opens the upgrade panel.
    if (inWorldEscort(client) && !client->shipInfoOpen && client->zoneTransitionState == 0 &&
        upgradeOpenToTake(client) && elementHolds(12, u, v))
        return 12;
    return -1;
}

std::span<const WorldPoint> escortRoutePoints(const GameClient* client) {
    // The convoy docks only at its checkpoints, the midway bases, met in layout order.
    return client->midwayBasePoints;
}

}  // namespace halcyra
