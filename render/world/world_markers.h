#pragma once
// The recurring marks of the world layer: rift gates and their captions, the faction base's
// jurisdiction, shots, server missiles, projectile exhausts, shield flashes and pickup glows, and
// the small shared values the frame composer and the sensor scope steer by. Each mark reads the
// client clock for its pulse and queues geometry or overlay shapes; nothing here flushes except
// where a mark must cover what lies under it.
#include <array>
#include <cstdint>

#include "render/kit/triangle_batch.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;
struct ZoneGate;

// One rift of the zone as the markers see it: where it is, the phase that seeds its motion and
// its kind.
struct RiftGateRecord {
    WorldPoint position;
    float phase = 0.0f;
    uint8_t flags = 0;
};
inline constexpr uint8_t kRiftGateDescending = 2;
inline constexpr uint8_t kRiftGateExit = 4;
inline constexpr uint8_t kRiftGateEscort = 8;

// The zone number of the casino chamber.
inline constexpr int32_t kChamberZoneId = 5000;
// The faction base's jurisdiction reaches this far.
inline constexpr float kJurisdictionRadius = 6500.0f;

// A local gate is drawn as a frequency rift whose motion its angle seeds.
RiftGateRecord riftGateRecord(const ZoneGate& gate);

// The main and glow colours of a rift by its flags (escort, then descending, then exit).
struct RiftGateColours {
    Color main;
    Color glow;
};
RiftGateColours riftGateColours(uint8_t flags);
// The faction colour of a zone kind; kinds above 5 take the last row.
Color factionColour(int32_t zoneKind);
// The rule text the base's caption gives for a zone kind (kinds outside 0-5 take row 0).
const char* jurisdictionRuleText(int32_t zoneKind);
// Whether a rift centred on screen point `p` can show: at most 110 pixels beyond any edge.
bool riftGateOnScreen(Vec2 p, float width, float height);

void drawRiftGate(GameClient* client, const RiftGateRecord& gate);
void drawRiftGateLabel(GameClient* client, const RiftGateRecord& gate);
void drawJurisdictionZone(GameClient* client);
void drawJurisdictionCaptions(GameClient* client);
void drawShotMarker(GameClient* client, Vec2 point, Vec2 direction, bool hostile, float phase);
void drawMissileMarker(GameClient* client, Vec2 point, Vec2 direction, bool hostile);
void drawProjectileExhaust(GameClient* client, WorldPoint position, Vec2 direction, float phase,
                           bool hostile);
void drawShieldFlash(GameClient* client, WorldPoint position, float radiusUnits, float timer);
void drawPickupGlow(GameClient* client, Vec2 point, float size, const Color& colour, bool bright);

// The alphas of a shield flash's disc, outer ring and inner ring for a flash timer.
std::array<float, 3> shieldFlashAlphas(float timer);

bool fullScreenOverlayOpen(const GameClient* client);
int32_t currentZoneId(const GameClient* client);
float threeSecondFadeLevel(float t);
float paddedRadius(float a, float b, float c);
float atlasCellLeft(int cell, float inset);
float atlasCellRight(int cell, float inset);
float atlasCellTop(int cell, float inset);
float atlasCellBottom(int cell, float inset);

Vec2 scaleVec2(Vec2 v, float factor);
Vec2 addVec2(Vec2 a, Vec2 b);
Vec2 subtractVec2(Vec2 a, Vec2 b);
float lengthVec2(Vec2 v);
// (a.x c.x, a.y c.y) made unit length; (0, 0) when that product is 1e-4 long or less or not
// finite.
Vec2 normalizedProduct(Vec2 a, Vec2 c);

}  // namespace halcyra
