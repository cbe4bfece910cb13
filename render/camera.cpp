/*
 * Maps world points to client pixels for drawing and hit tests. `projectionCentre` picks the world
 * point in the middle of the view, `pixelsPerWorldUnit` picks the scale, and `worldToScreen` joins
 * the two. Both test the live view before the spectator view, so the two must keep the same order
 * or centre and scale would come from different views.
 */
#include "render/camera.h"

#include <algorithm>

#include "client/game_client.h"
#include "hud/nav/flight_readouts.h"
#include "net/messages/escort_mission_status.h"
#include "render/world/world_drawing.h"
#include "station/active_ship_record.h"

namespace halcyra {
WorldPoint viewCentre(const GameClient* client) {
    if (client->liveViewActive) return client->liveViewCentre;
    if (client->spectatorView) return client->spectatorCentre;
    // On the front end and behind the uplink failure screen the held point means nothing, and the
    // view must not stick to it when the player comes back.
    if (client->controlLockCountdown > 0.0f && !client->outOfWorld && !client->uplinkFailureScreen)
        return client->controlLockViewPoint;
    return cameraCentre(client);
}

WorldPoint projectionCentre(const GameClient* client) {
    if (!client->liveViewActive && client->escortInstance && !client->entities[0].alive) {
        const EscortMissionStatusImage* mission = client->network.escortMission();
        if (mission != nullptr) return cameraFocusPoint(client, mission);
    }
    return viewCentre(client);
}

// With the live view 1000 pixels wide the scale is 1000 / 4000 = 0.25; in the player's own view at
// zoom 1 and 540 pixels high it is 540 / 1080 = 0.5. There a height of 0 counts as 1, because
// `drawWorldLayers` divides by this scale.
float pixelsPerWorldUnit(const GameClient* client) {
    if (client->liveViewActive) return static_cast<float>(client->clientWidth) / kLiveViewSpan;
    if (client->spectatorView) return client->spectatorScale;
    const float zoom = client->escortInstance ? client->escortCameraZoom : client->cameraZoom;
    return zoom * static_cast<float>(std::max(client->clientHeight, 1)) / kReferenceViewHeight;
}

Vec2 worldToScreen(const GameClient* client, WorldPoint point) {
    // In an 800 by 600 client at scale 0.5, a delta of (100, -40) lands at (450, 280).
    const WorldPoint d = wrappedDelta(projectionCentre(client), point);
    const float s = pixelsPerWorldUnit(client);
    return {s * d.x + static_cast<float>(client->clientWidth) * 0.5f,
            s * d.y + static_cast<float>(client->clientHeight) * 0.5f};
}

WorldPoint cameraFocusPoint(const GameClient* client, const EscortMissionStatusImage* mission) {
    if (client->escortFollowActive) return client->escortFollowPoint;
    if (mission == nullptr) return {};
    const EscortMissionFields m = escortMissionFields(*mission);
    return {m.freighterX, m.freighterY};
}

bool inLiveViewRange(const GameClient* client, WorldPoint point) {
    if (!client->liveViewActive) return true;
    // Squares are compared to save a square root, and the edge counts as inside: an offset of
    // (300, 400) passes at range 500.
    const WorldPoint d = wrappedDelta(cameraCentre(client), point);
    const float range = activeShipDetectionRange(client);
    return d.x * d.x + d.y * d.y <= range * range;
}

Vec2 worldPointCaptionAnchor(const GameClient* client, WorldPoint point, float offsetUnits) {
    Vec2 anchor = worldToScreen(client, point);
    anchor.y += offsetUnits * pixelsPerWorldUnit(client);
    return anchor;
}

void drawWorldPointCaption(GameClient* client, std::string_view text, WorldPoint point,
                           float offsetUnits, const Color& colour) {
    drawWorldCaption(client, text, worldPointCaptionAnchor(client, point, offsetUnits), colour);
}

// Fractions are not clamped, so 1.5 gives a point outside the rectangle.
Vec2 rectPointAt(const UiRect& rect, float fx, float fy) {
    return {rect.x + fx * rect.width, rect.y + fy * rect.height};
}

}  // namespace halcyra
