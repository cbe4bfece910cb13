/*
 * Draws the escort route in world space: captions, the depot's structures with their beams, and
 * the freighter with its bar. A held mission status is required, but its figures feed only the
 * freighter; the depot, delivery and midway points come from the client or the layout table.
 * Blending is switched on partway through and off again at the end, after a flush. Structure
 * placement and the asteroid search work on plain values, apart from the drawing.
 */
#include "hud/escort/escort_route_markers.h"

#include <algorithm>

#include "client/game_client.h"
#include "hud/escort/convoy_hud.h"
#include "hud/escort/convoy_hud_texts.h"
#include "net/messages/escort_mission_status.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/convoy_bars.h"
#include "render/world/world_scene.h"
#include "sim/zones/zone_objects.h"

namespace halcyra {

namespace {

// Left squared so that callers compare with a squared reach and need no root.
float squaredLength(WorldPoint d) {
    return d.x * d.x + d.y * d.y;
}

// Both flags must hold: an obstacle that is active but not placed gets no beam.
bool isMinableAsteroid(const WorldObstacle& o) {
    return o.active && o.placed;
}

void drawDepotStructures(GameClient* client) {
    const platform::GpuTexture* picture =
        client->textures
            .slots[static_cast<size_t>(escortDepotStructureSlot(client->zoneBackdropIndex))];
    for (int i = 0; i < kDepotStructureCount; ++i) {
        const WorldPoint q = depotStructurePoint(client->escortPickupPoint, i);
        if (!depotStructureShown(client, q)) continue;
        // The turns are 0, 0.9 and 1.8 radians, so the three copies of one picture do not all face
        // the same way.
        drawWorldSprite(client, q, kDepotStructureSize, kDepotStructureSize,
                        kDepotStructureTurn * static_cast<float>(i), picture);
        // A structure without an asteroid in reach is still drawn, just without a beam.
        const WorldObstacle* rock = depotBeamAsteroid(client->obstacles, q);
        if (rock != nullptr)
            drawLinkBeam(client, worldToScreen(client, {rock->x, rock->y}),
                         worldToScreen(client, q), kDepotBeamIntensity, q.x);
    }
}

void drawFreighter(GameClient* client, const EscortMissionFields& mission) {
    const WorldPoint f = shownFreighterPoint(client, mission);
    // Tests the shown point rather than the status's, so the sprite and its bar appear and vanish
    // together.
    if (!inLiveViewRange(client, f)) return;
    const platform::GpuTexture* picture =
        client->textures.slots[static_cast<size_t>(escortFreighterSlot(client->zoneBackdropIndex))];
    drawWorldSprite(client, f, kFreighterSpriteSize, kFreighterSpriteSize,
                    client->freighterTrack.heading, picture);
    // The sprite's size is in world units, but the bar's width is converted to pixels here: 145 /
    // 0.72 is about 201 Rz, so at 0.5 pixels per unit the bar is about 101 pixels wide. The
    // negative rise places it above the freighter, as down is positive.
    drawEscortProgressBar(client, worldPointCaptionAnchor(client, f, kFreighterBarRise),
                          mission.shields, mission.maxShields, mission.hull, mission.maxHull,
                          kFreighterBarWidth * pixelsPerWorldUnit(client));
}

}  // namespace

bool depotStructureShown(const GameClient* client, WorldPoint point) {
    if (!client->liveViewActive) return true;
    // The bound is inclusive: a structure exactly 4400 Rz from the view's centre is still drawn.
    return squaredLength(wrappedDelta(projectionCentre(client), point)) <=
           kDepotLiveViewReach * kDepotLiveViewReach;
}

// The structures stand 430 Rz apart in x, centred on the pickup. From it, index 0 lies at (-430,
// -1050), 1 at (0, 1050) and 2 at (430, -1050), so the outer two are above and the middle one
// below.
WorldPoint depotStructurePoint(WorldPoint pickup, int index) {
    const float side = index % 2 == 0 ? -kDepotStructureReach : kDepotStructureReach;
    return {pickup.x + static_cast<float>(index - 1) * kDepotStructureSpacing, pickup.y + side};
}

// The result points into `asteroids`, so it holds only while that storage stays in place.
const WorldObstacle* depotBeamAsteroid(std::span<const WorldObstacle> asteroids, WorldPoint point) {
    const WorldObstacle* nearest = nullptr;
    // Starting from the squared reach makes one comparison serve as both the range limit and the
    // nearest test. An asteroid exactly 1500 Rz away does not pass, and null remains when none
    // does.
    float nearestSquared = kDepotBeamReach * kDepotBeamReach;
    for (const WorldObstacle& o : asteroids) {
        if (!isMinableAsteroid(o)) continue;
        const float d = squaredLength({o.x - point.x, o.y - point.y});
        if (d < nearestSquared) {
            nearest = &o;
            nearestSquared = d;
        }
    }
    return nearest;
}

void drawEscortRouteMarkers(GameClient* client) {
    if (!client->escortInstance) return;
    const EscortMissionStatusImage* status = client->network.escortMission();
    if (status == nullptr) return;
    const EscortMissionFields mission = escortMissionFields(*status);

    drawWorldPointCaption(client, kPickupCaption, kPickupCaptionPoint, kPickupCaptionDrop,
                          kConvoyFreighterColour);
    setWorldBlending(client, true);
    drawDepotStructures(client);
    drawWorldPointCaption(client, kDeliveryCaption, client->escortDeliveryPoint,
                          kDeliveryCaptionDrop, kConvoyFreighterColour);
    for (const WorldPoint& base : client->midwayBasePoints)
        drawWorldPointCaption(client, kMidwayCaption, base, kMidwayCaptionDrop,
                              kMidwayCaptionColour);
    drawFreighter(client, mission);
    // The beams and the bar blend over the pictures; the world pass goes on without blending.
    flushGeometryBatch(client);
    setWorldBlending(client, false);
}

}  // namespace halcyra
