#pragma once
// The mining beams between ships and the rocks they cut, as the world view draws them: from just
// ahead of the ship to the rock's rim, fading out over their last fifth of a second.
#include <optional>

#include "render/kit/triangle_batch.h"

namespace halcyra {

struct GameClient;
struct MiningBeam;

// Where one beam is drawn on screen, how bright and the phase of its travelling marks.
struct MiningBeamSegment {
    Vec2 start;
    Vec2 end;
    float intensity = 0;
    float phase = 0;
};
// None when the beam's rock is gone, its ship is not shown (or, for the own ship, cannot mine
// it now), or the rock lies out of mining reach.
std::optional<MiningBeamSegment> miningBeamSegment(const GameClient* client,
                                                   const MiningBeam& beam);

// All mining beams; nothing in an escort mission.
void drawPilotMarkers(GameClient* client);

}  // namespace halcyra
