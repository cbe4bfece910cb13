/*
 * Turns the client's mining beams into screen segments and draws them. For each beam the rock is
 * looked up first, then the point the beam leaves from, then the reach is checked; failing any of
 * these drops the beam for that frame. Nothing is stored between frames, so a beam reappears as
 * soon as the conditions hold again.
 */
#include "hud/modules/mining_beams.h"

#include <algorithm>

#include "client/game_client.h"
#include "hud/nav/flight_readouts.h"
#include "render/camera.h"
#include "render/ui/panel_rects.h"
#include "render/world/world_scene.h"
#include "sim/flight/flight_controls.h"
#include "sim/modules/mining.h"
#include "sim/zones/world_hazards.h"

namespace halcyra {

namespace {

constexpr float kBeamStartAhead = 25.0f;  // Rz ahead of the ship
constexpr float kFadeRate = 5.0f;         // full intensity until 0.2 s are left
constexpr uint8_t kShownShipMask = 0x31;  // alive, not hidden, not cloaked: exactly alive

// Where a beam leaves from: another pilot's shown ship, or the own ship while it can mine.
std::optional<WorldPoint> beamSource(const GameClient* client, const MiningBeam& beam,
                                     uint32_t rockId) {
    // Before the network has started the ship id is not looked at, and each beam is treated as the
    // own ship's.
    if (client->networkStarted && beam.shipId != client->network.ownPilotId()) {
        const ZonePilot* pilot = findZonePilot(client, beam.shipId);
        if (pilot == nullptr || ((*pilot)[kZonePilotFlagsOffset] & kShownShipMask) != 1)
            return std::nullopt;
        return zonePilotPoint(*pilot);
    }
    if (!client->entities[0].alive || client->docked || !miningLaserHolds(client, rockId))
        return std::nullopt;
    // The own ship's beam leaves from the camera's centre, not from the entity's position.
    return cameraCentre(client);
}

WorldPoint along(WorldPoint p, Vec2 direction, float distance) {
    return {p.x + direction.x * distance, p.y + direction.y * distance};
}

}  // namespace

std::optional<MiningBeamSegment> miningBeamSegment(const GameClient* client,
                                                   const MiningBeam& beam) {
    const WorldObstacle* rock =
        findActiveWorldObject(client, static_cast<int32_t>(beam.asteroidId));
    if (rock == nullptr) return std::nullopt;
    const std::optional<WorldPoint> source = beamSource(client, beam, beam.asteroidId);
    if (!source) return std::nullopt;
    const WorldPoint rockAt{rock->x, rock->y};
    const WorldPoint d = wrappedDelta(*source, rockAt);
    // Reach is measured to the rock's centre, not its rim; comparing squares spares a root.
    if (d.x * d.x + d.y * d.y > kMiningRange * kMiningRange) return std::nullopt;
    const Vec2 f = normalize2({d.x, d.y});
    const WorldPoint from = along(*source, f, kBeamStartAhead);
    // The negative distance steps back from the centre towards the ship. For a rock 300 away with
    // radius 40, the beam runs from 25 to 260.
    const WorldPoint rim = along(rockAt, f, -rock->radius);
    const WorldPoint span = wrappedDelta(from, rim);
    const float ppu = pixelsPerWorldUnit(client);
    MiningBeamSegment s;
    s.start = worldToScreen(client, from);
    // Built from the start plus the wrapped span, so the two ends stay together on screen even
    // where the world wraps between them.
    s.end = {s.start.x + ppu * span.x, s.start.y + ppu * span.y};
    // With 0.1 s left this gives 0.5; from 0.2 s up it is held at 1.
    s.intensity = std::min(kFadeRate * beam.timeLeft, 1.0f);
    s.phase = static_cast<float>(beam.asteroidId);
    return s;
}

void drawPilotMarkers(GameClient* client) {
    if (client->escortMode) return;
    for (const MiningBeam& beam : client->miningBeams) {
        if (const auto s = miningBeamSegment(client, beam))
            drawLinkBeam(client, s->end, s->start, s->intensity, s->phase);
    }
}

}  // namespace halcyra
