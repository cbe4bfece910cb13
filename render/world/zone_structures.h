#pragma once
// The large structures of a shared-universe zone: mining depots and the casino station where the
// server's layout places them, the three fixed sites of zone 6, and the training grounds (a
// station, an exit ring and a 24,000 x 16,000 arena fenced in red and guarded by turrets that
// strike ships leaving a free-for-all). Parts of the fence over uncharted ground stay hidden.
#include <array>
#include <cstdint>
#include <string_view>

#include "render/kit/triangle_batch.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// A ship struck by a boundary turret for leaving the arena: the bolt flies from the turret's
// marker to the ship, lands at 0.22 s, and the record is dropped after 2.4 s.
struct RingOutStrike {
    float markerX = 0, markerY = 0;
    float targetX = 0, targetY = 0;
    float age = 0;  // seconds
    float heading = 0;
    float sizeValue = 0;
    uint8_t hullClass = 0;
    uint8_t designCode = 0;  // the modular hull picture when the hull class is none
    uint8_t own = 0;
    uint8_t struck = 0;
};

inline constexpr float kRingOutBoltSeconds = 0.22f;

struct GraveyardSite {
    uint8_t code;
    float x, y;
    std::string_view name;
    int picture;  // SinglePicture
    float halfSize;
    float angle;
};
extern const std::array<GraveyardSite, 3> graveyardSiteTable;

// Whether the chart shows the point: always in the fixed overview or in a zone that hides
// nothing, else when its 256-unit cell is charted.
bool isPointCharted(const GameClient* client, WorldPoint point);

void drawMiningDepots(GameClient* client);
void drawTrainingGrounds(GameClient* client);
void drawGraveyardSites(GameClient* client);
void drawCasinoSite(GameClient* client);
void drawRingOutStrikes(GameClient* client);
void drawTerrainMaskedRect(GameClient* client, float x, float y, float w, float h,
                           const Color& colour);
void drawTerrainMaskedLine(GameClient* client, WorldPoint a, WorldPoint b, const Color& colour);

// Where a ring-out bolt stands at `age`: its head and tail in world units, and the muzzle
// flash's strength at the marker.
struct RingOutBolt {
    WorldPoint head;
    WorldPoint tail;
    Vec2 direction;
    float flash = 0;
};
RingOutBolt ringOutBolt(const RingOutStrike& strike);

}  // namespace halcyra
