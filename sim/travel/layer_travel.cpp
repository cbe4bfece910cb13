/*
 * Works out which frequency layers lie close enough to travel between, and starts the route
 * calibration that precedes the move. A layer's band is its carrier code divided by 10,000, and
 * adjacency, calibration time and step distance are derived from it. The travel command goes
 * through its refusals first and writes the calibration fields on the client once the last check
 * has passed, so a refused request leaves them as they were. Online, the start message must also
 * have gone out before those fields are set.
 */
#include "sim/travel/layer_travel.h"

#include <algorithm>
#include <cstdlib>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "rules/frequency_layers.h"
#include "shell/audio_engine.h"
#include "sim/commands/logout_requests.h"
#include "sim/flight/flight_controls.h"
#include "sim/notices.h"
#include "sim/travel/docking.h"

namespace halcyra {

namespace {

constexpr int64_t kNullReach = 5;
constexpr uint32_t kBandWidth = 10000;
constexpr float kCrossBandCalibrationSeconds = 20.0f;
constexpr uint8_t kTuningEntry = 2;
constexpr uint8_t kLearnedFlag = 0x1;
constexpr uint8_t kCalibrationStart = 0;
constexpr int32_t kFirstAnnouncement = 10;
constexpr float kRefusalSeconds = 3.0f;
constexpr float kStartNoticeSeconds = 2.0f;

int64_t layerBand(int64_t layer) {
    // The division drops the remainder, so a carrier code of 23456 falls in band 2. An index
    // outside the table has code 0 and would pass for band 0, which is why the callers test
    // isFrequencyLayer first.
    return layerTableValue(layer) / kBandWidth;
}

}  // namespace

bool areLayersAdjacent(int64_t a, int64_t b) {
    if (a == b || !isFrequencyLayer(a) || !isFrequencyLayer(b)) return false;
    // Both ends are tested, so the astronav can neither enter NULL REACH nor leave it.
    if (a == kNullReach || b == kNullReach) return false;
    return std::llabs(layerBand(a) - layerBand(b)) <= 1;
}

float layerCalibrationTime(int64_t from, int64_t to) {
    if (!isFrequencyLayer(from) || !isFrequencyLayer(to)) return 0.0f;
    return layerBand(from) != layerBand(to) ? kCrossBandCalibrationSeconds : 0.0f;
}

bool isLayerUnlocked(const PilotKnowledge& knowledge, int64_t layer) {
    if (!isFrequencyLayer(layer)) return false;
    const uint32_t code = layerTableValue(layer);
    // The stored count is held to the size of the array, so a count that is too large cannot lead
    // the loop past the last entry.
    const size_t count = std::min<size_t>(knowledge.count, knowledge.entries.size());
    for (size_t i = 0; i < count; ++i) {
        const KnowledgeEntry& entry = knowledge.entries[i];
        if (entry.type == kTuningEntry && entry.target == code)
            return (entry.flags & kLearnedFlag) != 0;
    }
    return false;
}

int32_t bandStepDistance(int64_t a, int64_t b) {
    if (!isFrequencyLayer(a) || !isFrequencyLayer(b)) return -1;
    return static_cast<int32_t>(std::llabs(layerBand(a) - layerBand(b)));
}

uint32_t layerTableValue(int64_t index) {
    return isFrequencyLayer(index) ? frequencyLayerTable[static_cast<size_t>(index)].carrierCode
                                   : 0;
}

void requestNexusLayerTransfer(GameClient* client, int32_t layer) {
    // An active ship id of 0 counts as having no ship only after the pilot storage has arrived.
    // Before that the id says nothing yet.
    if (!client->entities[0].alive ||
        (client->pilotStorageReceived && client->pilotStorage.activeShipId == 0)) {
        postNotice(client, "SELECT A SHIP BEFORE TRAVEL", kRefusalSeconds);
        return;
    }
    if (!isFrequencyLayer(layer) || !isLayerUnlocked(client->pilotKnowledge, layer)) {
        postNotice(client, "TUNING LOCKED \xC2\xB7 FIND OR BUY THE ITEM AND LEARN IT IN CARGO",
                   kRefusalSeconds);
        return;
    }
    // The client has one set of calibration fields, so a second request during a running countdown
    // would overwrite the first.
    if (client->routeCalibration >= 0 || isPilotSessionActive(client) ||
        isZoneCountdownRunning(client) || isLogoutCountdownRunning(client)) {
        postNotice(client, "FINISH OR CANCEL THE CURRENT COUNTDOWN FIRST", kRefusalSeconds);
        return;
    }
    if (!client->docked || !isDockedAtNexus(client)) {
        postNotice(client, "FULL NEXUS DOCKING REQUIRED FOR ASTRONAV", kRefusalSeconds);
        return;
    }
    // The current layer is refused here too, since areLayersAdjacent is false for two equal
    // layers.
    if (!areLayersAdjacent(client->currentZoneKind, layer)) {
        postNotice(client,
                   layer == kNullReach ? "NULL REACH ACCESS CLOSED"
                                       : "SELECT A KNOWN LAYER IN THIS OR AN ADJACENT BAND",
                   kRefusalSeconds);
        return;
    }
    // Offline the send is skipped and runRouteCalibration counts down by itself.
    const bool online = client->networkStarted && client->network.isOnline();
    if (online &&
        !client->network.sendRouteCalibration(static_cast<uint32_t>(layer), kCalibrationStart)) {
        postNotice(client, "TRAVEL LINK UNAVAILABLE", kRefusalSeconds);
        return;
    }
    client->astronavOpen = 0;
    client->astronavSelection = layer;
    client->routeCalibration = layer;
    client->calibrationOrigin = client->currentZoneKind;
    // Within one band this is 0, and offline the next call of runRouteCalibration then finishes
    // the calibration at once.
    client->calibrationCountdown = layerCalibrationTime(client->currentZoneKind, layer);
    client->calibrationNextAnnouncement = kFirstAnnouncement;
    client->calibrationCancelSent = 0;
    client->calibrationStatusSequence = 0;
    client->calibrationTimeSinceStatus = 0;
    client->transferStatusTimer = 0;
    client->transferStatusLayer = layer;
    allStop(client, false);
    stopThrust(client);
    client->sameLayerTransfer = 0;
    // Online the ship stays docked until the server's running status arrives and applyStatus
    // clears the flag.
    if (!online) client->docked = 0;
    postNotice(client, "REQUESTING NEXUS TRANSFER", kStartNoticeSeconds);
}

}  // namespace halcyra
