/*
 * Turns three kinds of entity event into what the training grounds show, and tells the caller
 * whether the event was one of them. The message is decoded once, and its zone instance must match
 * the client's before anything changes. A duel result counts for the own pilot alone, while
 * another pilot's ring-out still queues its strike. A result of the own pilot goes through
 * holdOnResult, which locks the view and stops the controls, and then posts a notice.
 */
#include "sim/missions/sparring_results.h"

#include <cmath>
#include <limits>
#include <span>

#include "client/game_client.h"
#include "net/messages/zone_snapshot.h"
#include "rules/ship_classes.h"
#include "sim/combat/effects.h"
#include "sim/flight/own_ship_reconciliation.h"
#include "sim/missions/training_arena.h"
#include "sim/notices.h"

namespace halcyra {

namespace {

constexpr float kResultNoticeSeconds = 5.0f;
constexpr Color kDefeatBlastColour{1.0f, 0.62f, 0.18f, 1.0f};

struct SparringEvent {
    uint8_t kind = 0;
    uint32_t pilotId = 0;
    uint32_t instance = 0;
    WorldPoint point;
};

// The reader moves on with each call, so the two unused words must still be read: they bring it to
// byte 29, where the point begins.
SparringEvent readEvent(const EntityEventMessage& message) {
    ByteReader in(std::span<const uint8_t>(message).subspan(12));
    SparringEvent event;
    event.kind = in.u8();
    event.pilotId = in.u32();
    event.instance = in.u32();
    in.u32();  // server tick
    in.u32();  // value
    event.point.x = in.f32();
    event.point.y = in.f32();
    return event;
}

// The pilot's hands come off the controls while the camera holds the result.
void stopPilotActions(GameClient* client) {
    // Panels, held presses, fire commands and thrust are all cleared, so nothing begun before the
    // result carries on during the hold.
    client->commsInputOpen = 0;
    client->zoneChartOpen = 0;
    client->astronavOpen = 0;
    client->gameMenuFlag = 0;
    client->gameMenuPressed = -1;
    client->pressedHudControl = -1;
    client->ownFireCommand = 0;
    client->gunsFiring = 0;
    client->navPanelDragTouched = 0;
    stopThrust(client);
    clearCorrectionOffset(client);
}

// Stores the outcome and starts the 2.4 second countdown with the view on `point`. A ring-out
// passes victory as false, so it leaves trainingVictory at 0 and sets trainingRingOut.
void holdOnResult(GameClient* client, bool victory, bool ringOut, WorldPoint point) {
    client->trainingVictory = victory ? 1 : 0;
    client->trainingRingOut = ringOut ? 1 : 0;
    client->controlLockViewPoint = point;
    client->controlLockCountdown = kSparringFocusSeconds;
    stopPilotActions(client);
}

void applyDuelResult(GameClient* client, const SparringEvent& event) {
    if (event.instance != client->zoneInstanceId || event.pilotId != client->network.ownPilotId())
        return;
    const bool victory = event.kind == kEntityEventSparringVictory;
    holdOnResult(client, victory, false, event.point);
    // Only a defeat draws and sounds an explosion, sized by the hull the pilot is flying.
    if (!victory) {
        spawnExplosionEffect(client, {event.point.x, event.point.y}, kDefeatBlastColour,
                             shipClass(client->activeShipClass).drawSize, 1.0f);
        client->audio.playExplosion();
    }
    postNotice(client,
               victory ? "SPARRING VICTORY · DUELIST DEFEATED"
                       : "SPARRING DEFEAT · YOUR REAL SHIP IS SAFE",
               kResultNoticeSeconds);
}

// The boundary marker nearest the event; the first on ties. None when the grounds list none.
const ArenaMarker* nearestMarker(const TrainingArenaLayout& layout, WorldPoint point) {
    const ArenaMarker* best = nullptr;
    // Starting from infinity lets the first marker win at any finite distance. Squared distances
    // rank like real ones, so no root is needed.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const ArenaMarker& marker : layout.markers) {
        const float dx = point.x - marker.x;
        const float dy = point.y - marker.y;
        const float d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = &marker;
        }
    }
    return best;
}

// Queues a strike from beyond the boundary to the pilot's point, dressed as the eliminated ship.
// Everyone in the instance gets the strike; the hold and the notice are for the own pilot.
void applyRingOut(GameClient* client, const SparringEvent& event) {
    if (event.instance != client->zoneInstanceId) return;
    const bool own = event.pilotId == client->network.ownPilotId();

    RingOutStrike strike;
    // Both ends start on the event, and the start stays there when the layout has no marker.
    strike.targetX = event.point.x;
    strike.targetY = event.point.y;
    strike.markerX = event.point.x;
    strike.markerY = event.point.y;
    if (const ArenaMarker* marker = nearestMarker(trainingGroundsLayout(client), event.point)) {
        // The bolt starts 244 units from the marker along the line to the event. With the marker
        // at (0, 0) and the event at (30, 40), the length 50 gives the direction (0.6, 0.8) and a
        // start at (146.4, 195.2).
        const float dx = event.point.x - marker->x;
        const float dy = event.point.y - marker->y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // An event standing on the marker has no direction: the bolt starts at the marker.
        const float ux = length > 0.0f ? dx / length : 0.0f;
        const float uy = length > 0.0f ? dy / length : 0.0f;
        strike.markerX = marker->x + kRingOutMarkerDistance * ux;
        strike.markerY = marker->y + kRingOutMarkerDistance * uy;
    }

    // The own ship's values are the defaults. For another pilot the zone list replaces them, and a
    // pilot missing from that list keeps the defaults.
    float heading = client->entities[0].angle;
    int hullClass = client->activeShipClass;
    std::array<uint8_t, 4> design = client->designDigits;
    if (!own) {
        for (const ZonePilot& pilot : client->network.zonePilots()) {
            const std::span<const uint8_t, kZonePilotSize> bytes(pilot);
            if (loadU32<kZonePilotIdOffset>(bytes) != event.pilotId) continue;
            heading = loadF32<kZonePilotHeadingOffset>(bytes);
            hullClass = loadU8<kZonePilotHullClassOffset>(bytes);
            for (size_t i = 0; i < design.size(); ++i)
                design[i] = pilot[kZonePilotDesignOffset + i];
            break;
        }
    }
    strike.heading = heading;
    strike.sizeValue = shipClass(hullClass).drawSize;
    strike.hullClass = static_cast<uint8_t>(hullClass);
    // Packs the four digits in base 3, the first weighing most: 1, 0, 2, 1 give 27 + 0 + 6 + 1 =
    // 34. Digits of 0-2 keep the code within 0-80, so it fits the byte.
    strike.designCode =
        static_cast<uint8_t>(27 * design[0] + 9 * design[1] + 3 * design[2] + design[3]);
    strike.own = own ? 1 : 0;
    client->ringOutStrikes.push_back(strike);

    if (!own) return;
    holdOnResult(client, false, true, event.point);
    postNotice(client, "ELIMINATED · OUT OF BOUNDS · NO SHIP LOSS", kResultNoticeSeconds);
}

}  // namespace

bool applySparringResult(GameClient* client, const EntityEventMessage& message) {
    const SparringEvent event = readEvent(message);
    switch (event.kind) {
        case kEntityEventSparringVictory:
        case kEntityEventSparringDefeat:
            applyDuelResult(client, event);
            return true;
        case kEntityEventRingOut:
            applyRingOut(client, event);
            return true;
        default:
            return false;
    }
}

}  // namespace halcyra
