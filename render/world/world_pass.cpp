/*
 * Paints the zone around the camera: scenery, landmarks, pickups, shots, ships, short-lived
 * effects and captions. The passes walk lists held by the client or its network state, project
 * positions through the camera and animate by the client clock, so they keep no state of their own
 * between frames. Lines, rings and discs collect in a shared geometry batch, which is why some
 * passes flush it before they change blending or lay a picture over it. Objects simulated locally
 * and objects reported by the server have separate passes, with sizes, spins and phases matched so
 * both look alike.
 */
#include "render/world/world_pass.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "hud/nav/flight_readouts.h"
#include "platform/gpu/gpu_device.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/world/ship_drawing.h"
#include "render/world/world_drawing.h"
#include "render/world/world_markers.h"
#include "render/world/world_scene.h"
#include "rules/byte_codec.h"
#include "rules/hull_shapes.h"
#include "rules/ship_classes.h"
#include "sim/combat/target_locking.h"
#include "sim/zones/world_random.h"

namespace halcyra {
namespace {

// The escort freighter collides as a hull of this class.
constexpr uint8_t kFreighterHullClass = 9;

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// In world units: worldCullHalfExtents adds it after dividing by the zoom, so it covers fewer
// pixels the further the view is zoomed out.
constexpr float kCullMargin = 112.0f;
constexpr int32_t kChamberZoneId = 5000;
constexpr uint8_t kSurfaceSystem = 2;
constexpr uint8_t kNexusSiteKind = 1;
constexpr float kCasinoRingRadius = 126.0f;
constexpr float kCasinoPromptReach = 250.0f;
// The prompt names the key that enters: the casino is entered with the dock command (D).
constexpr std::string_view kCasinoEnterPrompt = "D  ENTER CASINO";
constexpr std::string_view kCasinoOfflinePrompt = "ONLINE ACCESS REQUIRED";

// Pickup kinds.
constexpr int32_t kPickupMegaAlloy = 8;
constexpr int32_t kPickupDroppedItem = 9;
constexpr int32_t kPickupContainer = 12;

// Infinity becomes 1, but NaN passes through both comparisons, so the life ratios given to it need
// a nonzero maxLife.
float clamp01(float x) {
    return std::min(std::max(x, 0.0f), 1.0f);
}

bool inChamber(const GameClient* client) {
    return currentZoneId(client) == kChamberZoneId;
}

// The zone is centred on the origin and its edges count as inside. The nexus picture and its ring
// both ask this, so they use the same bounds.
bool nexusInsideZone(const GameClient* client) {
    const WorldPoint n = client->nexusDockPoint;
    return std::fabs(n.x) <= zoneBounds.halfExtentX && std::fabs(n.y) <= zoneBounds.halfExtentY;
}

// With a unit direction `f` is a distance in the units of `p`, and a negative `f` steps backwards,
// which the tail and spark code relies on.
Vec2 along(Vec2 p, Vec2 d, float f) {
    return {p.x + d.x * f, p.y + d.y * f};
}

// The fields of a zone pilot record the world view reads.
struct PilotView {
    uint8_t state;
    float x, y, heading;
    uint32_t zoneNumber;
    uint8_t design[4];
    uint8_t flags;
    uint8_t hullClass;
    uint32_t id;
};

// Decodes the raw record by fixed byte offsets, so any change to the record's layout must be
// matched here. The result is a copy and stays valid after the network list changes.
PilotView readPilot(const ZonePilot& pilot) {
    const std::span<const uint8_t, kZonePilotSize> r(pilot);
    PilotView v{};
    v.state = loadU8<0>(r);
    v.id = loadU32<kZonePilotIdOffset>(r);
    v.x = loadF32<14>(r);
    v.y = loadF32<18>(r);
    v.heading = loadF32<30>(r);
    v.zoneNumber = loadU32<kZonePilotZoneNumberOffset>(r);
    // Each design byte is capped at 2 because the four values go on to choose a hull picture slot;
    // a received 7 is read as 2.
    for (int i = 0; i < 4; ++i)
        v.design[i] = std::min<uint8_t>(pilot[38 + i], 2);
    v.flags = loadU8<kZonePilotFlagsOffset>(r);
    v.hullClass = loadU8<51>(r);
    return v;
}

bool pilotShown(const GameClient* client, const PilotView& p) {
    // Mask 0x31 looks at bits 0, 4 and 5 and wants only bit 0 set: flags 0x01 and 0x03 pass, 0x11
    // and 0x20 do not. The cheap zone and flag tests run before the view range test.
    return static_cast<int32_t>(p.zoneNumber) == currentZoneId(client) && (p.flags & 0x31) == 1 &&
           inLiveViewRange(client, {p.x, p.y});
}

// A mine shows red while armed, blinking faster as its trigger run nears its end.
bool mineShowsRed(bool armed, float lockTimer) {
    const float h = threeSecondFadeLevel(lockTimer);
    // `h` is half a blink: the mine is red for the first `h` of every 2h of timer and green for
    // the rest. With h = 0.2, a timer of 0.5 leaves 0.1 and shows red, while 0.7 leaves 0.3 and
    // shows green. The h > 0 test comes first so that fmod is not given a zero divisor.
    return armed && h > 0.0f && std::fmod(std::max(lockTimer, 0.0f), 2.0f * h) < h;
}

// A zone object is hostile by its owner's pilot id and squad (never the own pilot's).
bool zoneObjectHostile(const GameClient* client, const ZoneObject& object) {
    return isHostilePilot(client, object.owner, false, object.squad);
}

// Taking the phase from the position keeps neighbouring marks from pulsing in step, and needs no
// stored value. An object at (100, 50) gets 3 + 1 = 4. drawWorldShots uses the same weights for
// local shots.
float zoneObjectPhase(const ZoneObject& object) {
    return 0.03f * object.x + 0.02f * object.y;
}

}  // namespace

// Draws the server's mines and its moving shots as pictures. Still objects other than mines belong
// to drawStillZoneObjects, and the exhausts of moving ones to drawMovingZoneObjectExhausts. The
// two loops put every shot after every mine in drawing order, however the list is sorted.
void drawOnlineZoneObjectSprites(GameClient* client, const std::vector<ZoneObject>& objects) {
    if (!client->networkStarted) return;
    const float t = client->clientClock;
    const uint32_t instance = client->network.zoneInstanceId();
    for (const ZoneObject& o : objects) {
        // Objects of another zone instance may still be in the list, so the instance number is
        // checked for every object.
        if (o.instanceId != instance || o.type != kZoneObjectMine) continue;
        const bool red = mineShowsRed(o.armed != 0, o.lockTimer);
        // The x term gives mines different starting angles. Size, spin and colour rule match the
        // local mines in drawWorldObjectSprites; change both together.
        drawWorldSprite(client, {o.x, o.y}, 22.0f, 22.0f, 0.55f * t + 0.002f * o.x,
                        singlePicture(client, red ? PicMagneticMineRed : PicMagneticMineGreen));
    }
    for (const ZoneObject& o : objects) {
        if (o.instanceId != instance || o.type != kZoneObjectShot || !o.moving) continue;
        drawWorldSprite(client, {o.x, o.y}, 14.0f, 7.0f, std::atan2(o.vy, o.vx),
                        singlePicture(client, PicSeekerMissile));
    }
}

namespace {

// Packs the entity's shape into a HullDescriptor so that the shield flash takes its size from the
// hull rules instead of a second table. An elite overseer, for example, gets flags 0x48 when
// shapeFlagB is clear.
float entityCollisionRadius(const ZoneEntity& e) {
    HullDescriptor d;
    d.heading = e.angle;
    d.flags = static_cast<uint8_t>((e.shapeFlagB ? 0x80 : 0) | (e.overseer ? 0x40 : 0) |
                                   (e.elite ? 0x08 : 0));
    // A negative index means no specialist. It is mapped to 255 explicitly, so that every negative
    // value gives the same variant.
    d.variant = e.specialistIndex < 0 ? 255 : static_cast<uint8_t>(e.specialistIndex);
    d.entityType = e.shapeKind;
    d.sizeClass = e.shapeVariant;
    d.hullClass = e.hullClass;
    return entityHullRadius(d);
}

}  // namespace

// Gives half the visible width and height in world units, plus the margin. A window 1920 pixels
// wide at 0.5 pixels per unit gives 960 / 0.5 + 112 = 2032. The scale must not be zero.
WorldPoint worldCullHalfExtents(const GameClient* client) {
    const float s = pixelsPerWorldUnit(client);
    return {static_cast<float>(client->clientWidth) * 0.5f / s + kCullMargin,
            static_cast<float>(client->clientHeight) * 0.5f / s + kCullMargin};
}

// Tests a box rather than a circle, so an object near a corner may pass although nothing of it
// shows. `extent` is the object's half size in world units. The wrapped delta keeps objects
// visible when they lie just across the world's seam from the camera.
bool worldObjectVisible(const GameClient* client, WorldPoint position, float extent) {
    const WorldPoint h = worldCullHalfExtents(client);
    const WorldPoint d = wrappedDelta(projectionCentre(client), position);
    return std::fabs(d.x) <= extent + h.x && std::fabs(d.y) <= extent + h.y;
}

void drawZoneScenery(GameClient* client) {
    const float k = authoredSpriteScale(client);
    for (const WorldObstacle& o : client->obstacles) {
        if (!o.active) continue;
        // The picture reaches radius / 0.86 units from its centre: culled by that.
        if (!worldObjectVisible(client, {o.x, o.y}, o.radius / kReferenceZoom)) continue;
        // Kinds 0 to 79 cover five sheets of 16 cells: kind 37 is cell 5 of sheet 2. Obstacles
        // that were not placed, and kinds from 80 up, have no cell and take a single picture
        // below.
        if (o.placed && o.shapeKind < 80) {
            const int cell = o.shapeKind % 16;
            constexpr float kInset = 0.004f;
            drawWorldSheetSprite(
                client, {o.x, o.y}, o.radius * k, o.radius * k, o.angle,
                atlasCellLeft(cell, kInset), atlasCellTop(cell, kInset),
                atlasCellRight(cell, kInset), atlasCellBottom(cell, kInset), 1.0f,
                client->textures.slots[static_cast<size_t>(asteroidSlot(o.shapeKind / 16))]);
        } else {
            drawWorldSprite(
                client, {o.x, o.y}, o.radius, o.radius, o.angle,
                singlePicture(client, o.variantFlag ? PicAlienWreckage : PicStationDebris));
        }
    }
}

// The branches exclude each other in this order: an escort instance hides the chamber and nexus
// pictures, and the chamber hides the nexus. In any other zone without a nexus inside its bounds
// nothing is drawn.
void drawLandmarkImages(GameClient* client) {
    if (client->escortInstance) {
        drawWorldSprite(client, client->escortDeliveryPoint, 275.0f, 275.0f, 0.0f,
                        singlePicture(client, PicTradingOutpost));
        for (const WorldPoint& base : client->midwayBasePoints)
            drawWorldSprite(client, base, 550.0f, 550.0f, 0.0f, singlePicture(client, PicStarbase));
    } else if (inChamber(client)) {
        drawWorldSprite(client, client->casinoPoint, 220.0f, 220.0f, 0.0f,
                        singlePicture(client, PicUpgradeDock));
    } else if (nexusInsideZone(client)) {
        const float s = pixelsPerWorldUnit(client);
        // Breathes between 0.55 and 0.75 opacity once every seven units of the client clock.
        const float opacity = 0.65f + 0.1f * std::sin(kTwoPi * client->clientClock / 7.0f);
        // Unlike drawWorldSprite, this call is given a size already scaled to the screen, hence
        // the factor `s`.
        drawRotatedWorldSprite(client, client->nexusDockPoint, 600.0f * s, 600.0f * s, 0.0f,
                               singlePicture(client, PicNexus), opacity, {0.0f, 0.0f}, kWhiteTint);
    }
}

void drawTradingOutpostImage(GameClient* client) {
    if (!client->tradingOutpostPresent || inChamber(client) || client->escortInstance) return;
    // Geometry queued so far must go out before the blend state changes and before the picture is
    // drawn, or it would be drawn later, under the new state and over the outpost. Blending is
    // left on when the function returns.
    flushGeometryBatch(client);
    setWorldBlending(client, true);
    drawWorldSprite(client, client->tradingOutpostPoint, 275.0f, 275.0f, 0.0f,
                    singlePicture(client, PicTradingOutpost));
    drawWorldPointCaption(client,
                          client->currentZoneKind == 3 ? "COVENANT EXCHANGE" : "TRADING OUTPOST",
                          client->tradingOutpostPoint, -350.0f, Color{1.0f, 0.62f, 0.18f, 1.0f});
}

// Builds a slowly turning wheel of 38 spokes, then a lit sign, then a prompt when the own ship is
// near. Sizes are multiplied by `k`, so the whole figure scales with the zoom. The parts are
// painted from back to front, so their order matters.
void drawCasinoStation(GameClient* client) {
    if (!inChamber(client)) return;
    const float k = authoredSpriteScale(client);
    const float t = client->clientClock;
    const Vec2 c = worldToScreen(client, client->casinoPoint);
    const float R = kCasinoRingRadius * k;
    drawRing(client, c, R, 9.0f * k, Color{1.0f, 0.56f, 0.08f, 1.0f}, 38);
    drawRing(client, c, 0.53f * R, 5.0f * k, Color{0.9f, 0.72f, 0.18f, 1.0f}, 38);
    for (int i = 0; i < 38; ++i) {
        // At 0.035 radians per unit of clock a full turn takes about 180 units.
        const float a = kTwoPi * static_cast<float>(i) / 38.0f + 0.035f * t;
        const Vec2 dir{std::cos(a), std::sin(a)};
        Color colour{0.025f, 0.035f, 0.065f, 1.0f};
        // The green test must come before the odd test, because 19 is odd and would otherwise turn
        // red. The result is 2 green, 18 red and 18 dark spokes.
        if (i == 0 || i == 19)
            colour = {0.04f, 0.88f, 0.34f, 1.0f};
        else if (i % 2 == 1)
            colour = {0.86f, 0.035f, 0.065f, 1.0f};
        drawThickLine(client, along(c, dir, 0.58f * R), along(c, dir, 0.93f * R), 5.5f * k, colour);
    }
    drawFilledDisc(client, c, 28.0f * k, Color{0.18f, 0.035f, 0.3f, 1.0f}, 24);
    drawRing(client, c, 31.0f * k, 4.0f * k, Color{1.0f, 0.66f, 0.12f, 1.0f}, 24);
    // Steps of two give twelve lamps 30 degrees apart, the last at 330 degrees, so none is drawn
    // twice at the start angle. They sit 13 units outside the ring and stay still while the spokes
    // turn.
    for (int j = 0; j <= 22; j += 2) {
        const float a = kPi * static_cast<float>(j) / 12.0f;
        drawFilledDisc(client, along(c, {std::cos(a), std::sin(a)}, R + 13.0f * k), 3.5f * k,
                       Color{1.0f, 0.62f * (0.86f + 0.14f * std::sin(4.0f * t)), 0.12f, 1.0f}, 8);
    }
    // The panel is 264 wide, so an offset of 132 centres it on the wheel. It spans c.y - 190 to
    // c.y - 118 (times `k`) and so overlaps the ring of radius 126, which is why it is drawn after
    // the wheel.
    const Vec2 o{c.x - 132.0f * k, c.y - 190.0f * k};
    drawFilledRect(client, o, 264.0f * k, 72.0f * k, Color{0.015f, 0.025f, 0.075f, 1.0f});
    drawThickLine(client, o, {o.x + 264.0f * k, o.y}, 4.0f * k, Color{1.0f, 0.58f, 0.1f, 1.0f});
    drawThickLine(client, {o.x, o.y + 72.0f * k}, {o.x + 264.0f * k, o.y + 72.0f * k}, 4.0f * k,
                  Color{0.15f, 0.76f, 1.0f, 1.0f});
    drawScaledLabel(client, "WELCOME TO FABULOUS", {o.x + 43.0f * k, o.y + 12.0f * k}, 1.05f * k,
                    Color{0.72f, 0.94f, 1.0f, 1.0f});
    drawScaledLabel(client, "VEZE'V ORODEV", {o.x + 27.0f * k, o.y + 35.0f * k}, 2.05f * k,
                    Color{1.0f, 0.72f, 0.18f, 1.0f});
    // Slot 0 holds the own ship. Squared distances are compared to save a square root; the limit
    // is 62500, and exactly 250 units away is still too far.
    const ZoneEntity& own = client->entities[0];
    const float dx = own.x - client->casinoPoint.x, dy = own.y - client->casinoPoint.y;
    if (dx * dx + dy * dy < kCasinoPromptReach * kCasinoPromptReach) {
        drawScaledLabel(client, client->networkStarted ? kCasinoEnterPrompt : kCasinoOfflinePrompt,
                        {c.x - 89.0f * k, c.y + 205.0f * k}, 1.25f * k,
                        Color{0.45f, 1.0f, 0.85f, 1.0f});
    }
}

// Stars are left out while the live view is active.
void drawBackgroundStars(GameClient* client) {
    if (client->liveViewActive) return;
    const float t = client->clientClock;
    const float W = static_cast<float>(client->clientWidth);
    const float H = static_cast<float>(client->clientHeight);
    for (const WorldPoint& star : client->backdropPoints) {
        const Vec2 p = worldToScreen(client, star);
        // Written as a negated inside test so that a NaN coordinate, which fails every comparison,
        // is skipped too.
        if (!(p.x >= 0.0f && p.x < W && p.y >= 0.0f && p.y < H)) continue;
        // Brightness swings between 0.2 and 0.9, and star.x shifts the phase so that the field
        // does not pulse as one.
        const float b = 0.55f + 0.35f * std::sin(1.7f * t + star.x);
        // The whole part of x picks one of three fixed sizes, 1.1, 1.55 or 2.0, so a star keeps
        // its size without storing it: x = -47.8 gives 47 % 3 = 2. The absolute value matters,
        // since a negative remainder would shrink the disc below 1.1.
        const int twinkle = static_cast<int>(std::fabs(std::trunc(star.x))) % 3;
        drawFilledDisc(client, p, 1.1f + 0.45f * static_cast<float>(twinkle),
                       Color{0.35f * b, 0.48f * b, 0.65f * b, 1.0f}, 5);
    }
}

// The ring marks the dock radius at true scale while its line stays 1.5 thick at any zoom. It
// checks the chamber but not the escort instance, so its conditions are not quite those of the
// nexus picture.
void drawNexusRing(GameClient* client) {
    if (inChamber(client) || !nexusInsideZone(client)) return;
    flushGeometryBatch(client);
    drawOverlayCircle(client, worldToScreen(client, client->nexusDockPoint),
                      pixelsPerWorldUnit(client) * client->nexusDockRadius, 1.5f,
                      Color{0.12f, 0.72f, 1.0f, 0.7f});
}

// The disc and rings have fixed pixel sizes, so the portal looks equally large at every zoom. The
// dark disc goes first as a backdrop for the rings.
void drawPortal(GameClient* client) {
    if (!client->unknownPortalFlag) return;
    const float t = client->clientClock;
    const Vec2 q = worldToScreen(client, client->unknownPortalPoint);
    drawFilledDisc(client, q, 46.0f * (1.0f + 0.1f * std::sin(5.0f * t)),
                   Color{0.015f, 0.06f, 0.18f, 1.0f}, 30);
    for (int i = 0; i < 4; ++i) {
        // The four rings circle a point 3 pixels off centre at 1.8, 2.2, 2.6 and 3.0 radians per
        // unit of clock. The unequal speeds make them drift against each other, which gives the
        // churning look.
        const float a = (0.4f * i + 1.8f) * t;
        drawRing(client, {q.x + 3.0f * std::cos(a), q.y + 3.0f * std::sin(a)}, 18.0f + 9.0f * i,
                 3.0f, i % 2 ? Color{0.2f, 0.78f, 1.0f, 1.0f} : Color{0.05f, 0.35f, 1.0f, 1.0f},
                 30);
    }
    drawFilledDisc(client, q, 9.0f, Color{0.02f, 0.25f, 0.65f, 1.0f}, 18);
    drawWorldPointCaption(client, inChamber(client) ? "RETURN PORTAL" : "UNKNOWN PORTAL",
                          client->unknownPortalPoint, 100.0f, Color{0.35f, 1.0f, 1.0f, 1.0f});
}

// Handles the pickup kinds that glow. Kinds 1 to 3, 9 and 12 are excluded here because
// drawWorldObjectSprites draws them as plain pictures; a new kind from 13 up glows by default.
void drawZonePickupGlows(GameClient* client) {
    static constexpr Color kResourceColours[4] = {{0.38f, 0.9f, 1.0f, 1.0f},
                                                  {0.18f, 0.48f, 1.0f, 1.0f},
                                                  {1.0f, 0.12f, 0.44f, 1.0f},
                                                  {1.0f, 0.55f, 0.08f, 1.0f}};
    const float s = pixelsPerWorldUnit(client);
    const float t = client->clientClock;
    for (const LocalPickup& pickup : client->localPickups) {
        const int32_t kind = pickup.kind;
        const bool glows =
            kind == 0 || (kind >= 4 && kind <= 8) || kind == 10 || kind == 11 || kind >= 13;
        if (!pickup.active || !glows) continue;
        const float m = 1.0f + 0.08f * std::sin(3.0f * t + pickup.angle);
        const Vec2 p = worldToScreen(client, {pickup.x, pickup.y});
        // A negative index means the kind has no resource picture and gets two plain rings
        // instead. Otherwise the index also selects from kResourceColours, so it must stay within
        // 0 to 3.
        const int r = zoneObjectSpriteIndex(client, kind);
        // Flushing first keeps geometry queued with blending off from being drawn with it on. Both
        // branches below flush their own glow again before blending is switched back.
        flushGeometryBatch(client);
        setWorldBlending(client, true);
        if (r < 0) {
            tessellateRing(p, 17.0f * m * s, 0.0f, Color{0.7f, 0.34f, 1.0f, 1.0f}, 4.0f * s,
                           client);
            tessellateRing(p, 7.0f * s, 0.0f, Color{0.85f, 1.0f, 1.0f, 1.0f}, 1.25f, client);
            flushGeometryBatch(client);
        } else {
            const float n = m * (kind == kPickupMegaAlloy ? 27.0f : 19.0f);
            drawPickupGlow(client, p, n * s, kResourceColours[r], kind == kPickupMegaAlloy);
            // The glow must be drawn out before the picture, or it would land on top of the
            // picture it is meant to surround.
            flushGeometryBatch(client);
            drawWorldSprite(client, {pickup.x, pickup.y}, n, n, 0.12f * t + pickup.angle,
                            client->textures.slots[static_cast<size_t>(resourceSlot(r))]);
        }
        // Restored for each pickup, so geometry queued after the loop does not inherit blending.
        setWorldBlending(client, false);
    }
}

void drawBeamEffects(GameClient* client) {
    const float t = client->clientClock;
    for (const BeamEffect& beam : client->beams) {
        const float f = clamp01(beam.life / beam.maxLife);
        const Vec2 a = worldToScreen(client, {beam.x1, beam.y1});
        const Vec2 b = worldToScreen(client, {beam.x2, beam.y2});
        // Link beams hold full strength until 0.2 of life is left and then fade in proportion: a
        // life of 0.1 gives 0.5. They skip the layered drawing below.
        if (beam.style) {
            drawLinkBeam(client, a, b, std::min(5.0f * beam.life, 1.0f),
                         static_cast<float>(beam.beamNumber));
            continue;
        }
        drawThickLine(client, a, b, 11.0f * f, Color{0.02f, 0.28f, 0.72f, 0.6f * f});
        drawThickLine(client, a, b, 5.0f * f, Color{0.05f, 0.82f, 1.0f, 0.9f * f});
        // The core keeps its width and flickers between 0.52 and 1.0 alpha whatever the beam's
        // age, while the two wider layers under it thin out and fade with `f`.
        drawThickLine(
            client, a, b, 1.8f,
            Color{0.82f, 1.0f, 1.0f, 0.76f + 0.24f * std::sin(95.0f * t + 0.01f * beam.x2)});
        // The ring at the beam's start widens from 38 to 48 pixels as it fades.
        drawRing(client, a, 38.0f + 10.0f * (1.0f - f), 3.0f, Color{0.08f, 0.75f, 1.0f, f}, 24);
    }
}

void drawObjectUpdateTrails(GameClient* client) {
    if (!client->networkStarted || inChamber(client)) return;
    const ObjectUpdates& updates = client->network.objectUpdates();
    // The updates may belong to an instance the client has left, and their coordinates would mean
    // nothing in the present one.
    if (updates.instanceId != client->network.zoneInstanceId()) return;
    const float s = pixelsPerWorldUnit(client);
    const float q = uiScale(client);
    for (const ShotTrailSegment& segment : updates.segments) {
        const bool hostile = isHostilePilot(client, segment.owner, false, segment.squad);
        const Color base =
            hostile ? Color{1.0f, 0.3f, 0.24f, 1.0f} : Color{0.36f, 0.72f, 1.0f, 1.0f};
        const WorldPoint from{segment.startX, segment.startY};
        const Vec2 a = worldToScreen(client, from);
        // The end is reached from the start by the wrapped delta instead of being projected on its
        // own. A segment that crosses the world's seam therefore stays short instead of streaking
        // across the screen.
        const WorldPoint d = wrappedDelta(from, {segment.endX, segment.endY});
        const Vec2 b{a.x + s * d.x, a.y + s * d.y};
        // Fades out over 0.6 of age: 0.3 gives half strength, and anything older than 0.6 is
        // clamped to invisible. A wide faint stroke under a narrow strong one makes a soft edge.
        const float z = clamp01(1.0f - segment.age / 0.6f);
        drawThickLine(client, a, b, 2.4f * q, Color{base.r, base.g, base.b, 0.15f * z});
        drawThickLine(client, a, b, 1.1f * q, Color{base.r, base.g, base.b, 0.75f * z});
    }
}

void drawWorldShots(GameClient* client) {
    for (const Shot& shot : client->shots) {
        // Shooter 0 is the own ship, so any other shooter's shot is marked hostile. No pilot or
        // squad is consulted, unlike for server objects.
        drawShotMarker(client, worldToScreen(client, {shot.x, shot.y}),
                       normalize2({shot.vx, shot.vy}), shot.shooter != 0,
                       0.03f * shot.x + 0.02f * shot.y);
    }
}

void drawSparkEffects(GameClient* client) {
    for (const Spark& spark : client->sparks) {
        const float f = clamp01(spark.life / spark.maxLife);
        const Vec2 p = worldToScreen(client, {spark.x, spark.y});
        const Vec2 u = normalize2({spark.vx, spark.vy});
        // The streak trails behind the spark and shortens from 20 to 8 pixels over its life. It
        // dims by darkening the colour, not by alpha, which stays 1.
        const float l = 12.0f * f + 8.0f;
        drawThickLine(client, p, {p.x - u.x * l, p.y - u.y * l}, 2.0f * f + 1.5f,
                      Color{f * spark.colour.r, f * spark.colour.g, f * spark.colour.b, 1.0f});
    }
}

void drawFlickerSparkEffects(GameClient* client) {
    const float t = client->clientClock;
    for (const FlickerSpark& spark : client->flickerSparks) {
        const float f = clamp01(spark.life / spark.maxLife);
        const Vec2 p = worldToScreen(client, {spark.x, spark.y});
        const Vec2 u{std::cos(spark.angle), std::sin(spark.angle)};
        drawThickLine(client, along(p, u, 8.0f), along(p, u, -8.0f), 3.5f,
                      Color{f * spark.colour.r, f * spark.colour.g, f * spark.colour.b, 1.0f});
        // Strongly red sparks get an ember disc and a tail along their velocity, while the main
        // bar follows the spark's own angle.
        if (spark.colour.r > 0.8f) {
            drawFilledDisc(client, p, 6.0f * f, Color{1.0f, 0.18f, 0.01f, 1.0f}, 10);
            drawThickLine(client, p, along(p, normalize2({spark.vx, spark.vy}), -18.0f), 3.0f,
                          Color{1.0f, 0.35f, 0.03f, 1.0f});
        }
        // True for one in four steps of 1/24 of the clock, so a spark crackles about six times per
        // unit of time; the angle term staggers the sparks. A negative sum works as well, since a
        // multiple of 4 leaves 0 with either sign.
        if (static_cast<int64_t>(std::trunc(24.0f * t + 7.0f * spark.angle)) % 4 == 0) {
            // The offset is laid at right angles to the spark's bar. It is drawn anew on every
            // call, so the arc jumps sides and length from frame to frame.
            const float j = randomFloat(client, -11.0f, 11.0f);
            drawThickLine(client, p, {p.x - u.y * j, p.y + u.x * j}, 1.5f,
                          Color{0.25f, 0.8f, 1.0f, 1.0f});
        }
    }
}

void drawBlastRingEffects(GameClient* client) {
    const float k = authoredSpriteScale(client);
    for (const BlastRing& ring : client->blastRings) {
        const Vec2 p = worldToScreen(client, {ring.x, ring.y});
        if (ring.style) {
            const float q = clamp01(1.0f - ring.life / ring.maxLife);
            // Stays opaque for the first 82 percent of the life and then falls evenly to zero: at
            // q = 0.91 it is 0.5.
            const float a = q < 0.82f ? 1.0f : clamp01((1.0f - q) / 0.18f);
            // The exponent makes the ring start slightly faster than it ends: from 0 to 100, the
            // halfway point in time is at about 56. The clamp on `q` keeps the base of pow from
            // going negative, which would yield NaN.
            const float R = k * (ring.startRadius + (ring.endRadius - ring.startRadius) *
                                                        (1.0f - std::pow(1.0f - q, 1.18f)));
            struct Layer {
                float thickness;
                Color colour;
                int segments;
            };
            // Ordered from widest and faintest to narrowest and brightest, so the white core ends
            // up on top.
            const Layer layers[5] = {{48.0f, {0.36f, 0.03f, 0.68f, 0.13f * a}, 96},
                                     {34.0f, {1.0f, 0.045f, 0.13f, 0.18f * a}, 96},
                                     {22.0f, {1.0f, 0.28f, 0.025f, 0.36f * a}, 104},
                                     {11.0f, {1.0f, 0.76f, 0.22f, 0.78f * a}, 112},
                                     {5.0f, {1.0f, 1.0f, 0.92f, a}, 112}};
            for (const Layer& layer : layers)
                drawEllipseRing(client, p, R, ring.verticalScale, ring.angle, layer.thickness,
                                layer.colour, layer.segments);
            continue;
        }
        const float f = ring.life / ring.maxLife;
        const float E = ring.endRadius * pixelsPerWorldUnit(client);
        // The plain ring grows from 0.17 to the full end radius while its line thins from 0.066 to
        // 0.019 of that radius, never below one pixel. The disc at the centre shrinks meanwhile,
        // and both darken to black with `f`.
        drawRing(client, p, E * (0.17f + 0.83f * (1.0f - f)),
                 std::max(E * (0.019f + 0.047f * f), 1.0f), Color{f, 0.42f * f, 0.08f * f, 1.0f},
                 28);
        drawFilledDisc(client, p, E * (0.047f + 0.208f * f), Color{f, 0.7f * f, 0.18f * f, 1.0f},
                       18);
    }
}

// Draws the pickups that have no glow, then projectiles, then mines. Separate loops over the same
// list fix the layering by kind: containers lie lowest, then upgrades, then dropped items.
// Blending is turned on here and left on.
void drawWorldObjectSprites(GameClient* client) {
    const float t = client->clientClock;
    const float k = authoredSpriteScale(client);
    setWorldBlending(client, true);
    for (const LocalPickup& pickup : client->localPickups) {
        if (!pickup.active || pickup.kind != kPickupContainer) continue;
        drawWorldSprite(
            client, {pickup.x, pickup.y}, 56.0f, 56.0f, 0.0f,
            singlePicture(client, (pickup.word & 1) ? PicJettisonContainer : PicLootContainer));
    }
    for (const LocalPickup& pickup : client->localPickups) {
        if (!pickup.active || pickup.kind < 1 || pickup.kind > 3) continue;
        const float n = 25.0f + 2.0f * std::sin(4.0f * t + pickup.angle);
        drawWorldSprite(
            client, {pickup.x, pickup.y}, n, n, 0.35f * t + pickup.angle,
            singlePicture(client, pickup.kind == 3 ? PicShieldUpgrade : PicWeaponUpgrade));
    }
    for (const LocalPickup& pickup : client->localPickups) {
        // Item kinds from 54 up are skipped, so itemIconTexture is only asked for indexes below
        // that.
        if (!pickup.active || pickup.kind != kPickupDroppedItem || pickup.itemKind >= 54) continue;
        const float n = 28.0f + 2.0f * std::sin(4.0f * t + pickup.angle);
        drawWorldSprite(client, {pickup.x, pickup.y}, n, n, 0.18f * t,
                        itemIconTexture(client, static_cast<int>(pickup.itemKind)));
    }
    for (const Projectile& projectile : client->projectiles) {
        drawRotatedWorldSprite(client, {projectile.x, projectile.y}, 14.0f * k, 7.0f * k,
                               projectile.heading, singlePicture(client, PicSeekerMissile), 1.0f,
                               {0.0f, 0.0f}, kWhiteTint);
    }
    // When online and outside the chamber, mines come from the server's objects through
    // drawOnlineZoneObjectSprites, so the local list is passed over.
    if (!client->networkStarted || inChamber(client)) {
        for (const HomingMissile& mine : client->homingMissiles) {
            // Any state other than MineSeeking counts as armed here.
            const bool red = mineShowsRed(mine.state != MineSeeking, mine.triggerTimer);
            drawRotatedWorldSprite(
                client, {mine.x, mine.y}, 22.0f * k, 22.0f * k, 0.55f * t + 0.002f * mine.x,
                singlePicture(client, red ? PicMagneticMineRed : PicMagneticMineGreen), 1.0f,
                {0.0f, 0.0f}, kWhiteTint);
        }
    }
}

void drawEntityShips(GameClient* client) {
    // Starts at 1 because slot 0 is the own ship.
    for (size_t slot = 1; slot < client->entities.size(); ++slot) {
        const ZoneEntity& e = client->entities[slot];
        if (!e.alive || !inLiveViewRange(client, {e.x, e.y})) continue;
        drawEntityShip(client, e);
    }
}

void drawStillZoneObjects(GameClient* client, const std::vector<ZoneObject>& objects) {
    const uint32_t instance = client->network.zoneInstanceId();
    for (const ZoneObject& o : objects) {
        // The `moving` flag decides, not the velocity, which is still used to point the marker.
        // Mines are skipped even when still, since they have their own picture.
        if (o.instanceId != instance || o.type == kZoneObjectMine || o.moving) continue;
        const Vec2 p = worldToScreen(client, {o.x, o.y});
        const Vec2 u = normalize2({o.vx, o.vy});
        if (o.type == kZoneObjectMissile)
            drawMissileMarker(client, p, u, zoneObjectHostile(client, o));
        else
            drawShotMarker(client, p, u, zoneObjectHostile(client, o), zoneObjectPhase(o));
    }
}

void drawMovingZoneObjectExhausts(GameClient* client, const std::vector<ZoneObject>& objects) {
    const uint32_t instance = client->network.zoneInstanceId();
    for (const ZoneObject& o : objects) {
        // There is no test on the type: whatever moves in this instance gets an exhaust.
        if (o.instanceId != instance || !o.moving) continue;
        drawProjectileExhaust(client, {o.x, o.y}, normalize2({o.vx, o.vy}), zoneObjectPhase(o),
                              zoneObjectHostile(client, o));
    }
}

// Decodes each pilot record afresh and draws those that pilotShown accepts. States 0 and 1 get one
// solid picture; from state 2 on the ship appears only as three faint tinted copies.
void drawOtherPilotShips(GameClient* client) {
    const float s = pixelsPerWorldUnit(client);
    const float t = client->clientClock;
    for (const ZonePilot& record : client->network.zonePilots()) {
        const PilotView p = readPilot(record);
        if (!pilotShown(client, p)) continue;
        const platform::GpuTexture* picture =
            client->textures.slots[static_cast<size_t>(hullPictureSlot(p.hullClass, p.design))];
        const float size = shipClass(p.hullClass).drawSize;
        const WorldPoint at{p.x, p.y};
        if (p.state < 2) {
            drawWorldSprite(client, at, size, size, p.heading, picture);
            continue;
        }
        // The offset swings between 4 and 12 about eleven times per unit of clock. Red moves by
        // +y, blue by -y and green by 0.3y on the other axis, so the copies shimmer apart and
        // never settle into one ship.
        const float y = 8.0f + 4.0f * std::sin(71.0f * t);
        const float h = size * s;
        drawRotatedWorldSprite(client, at, h, h, p.heading, picture, 0.3f, {y, 0.0f},
                               {1.0f, 0.03f, 0.03f});
        drawRotatedWorldSprite(client, at, h, h, p.heading, picture, 0.3f, {-y, 0.0f},
                               {0.03f, 0.12f, 1.0f});
        drawRotatedWorldSprite(client, at, h, h, p.heading, picture, 0.22f, {0.0f, 0.3f * y},
                               {0.03f, 1.0f, 0.22f});
    }
}

void drawFieldZoneCrescents(GameClient* client) {
    const float s = pixelsPerWorldUnit(client);
    Vec2 cut{0.0f, 0.0f};
    float cutRadius = 0.0f;
    // The layout can be null, and only a surface system gets a cut around its nexus. In other
    // zones the cut radius stays 0. The first nexus site found is used, since a crescent takes a
    // single cut circle.
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout != nullptr && layout->zoneClass == kSurfaceSystem) {
        for (const ZoneSite& site : layout->sites) {
            if (site.kind != kNexusSiteKind) continue;
            cut = worldToScreen(client, {site.x, site.y});
            cutRadius = 4000.0f * s;
            break;
        }
    }
    TextOverlay& o = client->textOverlay;
    for (const FieldZone& zone : client->fieldZones) {
        const Vec2 p = worldToScreen(client, {zone.x, zone.y});
        const float r = s * zone.radius;
        // Both crescents of a zone share position, radius and cut, so they must be changed
        // together to stay aligned.
        o.addCrescent(p.x, p.y, r, 0.0f, Color{0.26f, 0.08f, 0.38f, 0.035f}, cut.x, cut.y,
                      cutRadius);
        o.addCrescent(p.x, p.y, r, 1.5f, Color{0.52f, 0.27f, 0.67f, 0.18f}, cut.x, cut.y,
                      cutRadius);
    }
}

// Gathers flashes from three places: local entities carry their own timer, other pilots' timers
// are looked up by pilot id, and the escort freighter has one on the client. Each is sized from
// its hull.
void drawWorldShieldFlashes(GameClient* client) {
    for (const ZoneEntity& e : client->entities) {
        if (!e.alive || !(e.shieldFlash > 0.0f)) continue;
        // The own ship is shown where the camera shows it; every other ship at its position.
        const WorldPoint at = e.entityNumber == 0 ? cameraCentre(client) : WorldPoint{e.x, e.y};
        drawShieldFlash(client, at, entityCollisionRadius(e), e.shieldFlash);
    }
    // With no timers running, the walk over the pilots and the decoding of their records is
    // skipped. A pilot needs only the right zone and a timer here; the flags and view range of
    // pilotShown are not checked.
    if (!client->hitFlashTimers.empty()) {
        for (const ZonePilot& record : client->network.zonePilots()) {
            const PilotView p = readPilot(record);
            if (static_cast<int32_t>(p.zoneNumber) != currentZoneId(client)) continue;
            const auto flash = client->hitFlashTimers.find(p.id);
            if (flash == client->hitFlashTimers.end()) continue;
            drawShieldFlash(client, {p.x, p.y}, hullClassRadius(p.hullClass), flash->second);
        }
    }
    const EscortMissionStatusImage* mission = client->network.escortMission();
    // The mission is tested for null before the freighter's position is taken from it. The
    // descriptor keeps its defaults except for the hull class.
    if (client->escortInstance && client->freighterHitFlash > 0.0f && mission != nullptr) {
        HullDescriptor freighter;
        freighter.hullClass = kFreighterHullClass;
        drawShieldFlash(client, cameraFocusPoint(client, mission), entityHullRadius(freighter),
                        client->freighterHitFlash);
    }
}

void drawExplosionFlashes(GameClient* client) {
    const float k = authoredSpriteScale(client);
    for (const ExplosionFlash& flash : client->explosionFlashes) {
        // A flash with delay left has not begun, so staggered flashes can be queued at once and
        // appear in turn.
        if (flash.delay > 0.0f) continue;
        const float q = clamp01(1.0f - flash.life / flash.maxLife);
        // Strength rises over the first 6 percent of the life and falls over the last 22 percent,
        // with full strength between: q = 0.03 and q = 0.89 both give 0.5.
        const float v = clamp01(q / 0.06f) * clamp01((1.0f - q) / 0.22f);
        // Grows from 18 percent of its size to the full size, fast at first: halfway through its
        // life it has reached about 68 percent.
        const float R = k * flash.size * (0.18f + 0.82f * (1.0f - std::pow(1.0f - q, 1.35f)));
        const Vec2 p = worldToScreen(client, {flash.x, flash.y});
        const Color c = flash.colour;
        // Flattened flashes are drawn as tilted ellipses with three layers. Near-round ones, from
        // 0.99 up, take the four plain rings below and ignore the angle.
        if (flash.verticalScale < 0.99f) {
            const float b = flash.verticalScale, a = flash.angle;
            drawEllipseRing(client, p, R, b, a, 3.0f + 19.0f * v, Color{c.r, c.g, c.b, 0.28f * v},
                            80);
            drawEllipseRing(client, p, R, b, a, 5.5f, Color{0.86f, 0.97f, 1.0f, v}, 88);
            drawEllipseRing(client, p, R, b, a, 1.7f, Color{0.35f, 0.82f, 1.0f, 0.95f * v}, 88);
            continue;
        }
        drawRing(client, p, R, 4.0f + 22.0f * v, Color{c.r, c.g, c.b, 0.38f * v}, 72);
        drawRing(client, p, R + 3.0f, 6.5f, Color{0.88f, 0.97f, 1.0f, v}, 80);
        // Early on R can be less than 10, so the inner ring's radius is held at 1 or more.
        drawRing(client, p, std::max(R - 10.0f, 1.0f), 3.2f, Color{1.0f, 0.52f, 0.12f, 0.92f * v},
                 72);
        drawRing(client, p, R + 9.0f, 1.8f, Color{c.r, c.g, c.b, 0.86f * v}, 72);
    }
}

void drawDebrisEffects(GameClient* client) {
    for (const DebrisPiece& piece : client->debris) {
        const float f = clamp01(piece.life / piece.maxLife);
        // The threshold is on the squared speed, so a piece slower than 0.1 takes a fixed
        // direction along x. Normalising so short a vector would give an unsteady tail, or none at
        // all.
        const Vec2 u = piece.vx * piece.vx + piece.vy * piece.vy > 0.01f
                           ? normalize2({piece.vx, piece.vy})
                           : Vec2{1.0f, 0.0f};
        const Vec2 p = worldToScreen(client, {piece.x, piece.y});
        // The tail reaches back from the piece and shrinks to half its length as the life runs
        // out.
        const Vec2 a = along(p, u, -piece.length * (0.5f * f + 0.5f));
        const Color c = piece.colour;
        drawThickLine(client, a, p, 4.2f * piece.width,
                      Color{0.55f * c.r, 0.55f * c.g, 0.55f * c.b, 0.18f * f});
        drawThickLine(client, a, p, piece.width,
                      Color{std::min(c.r + 0.25f, 1.0f), std::min(c.g + 0.18f, 1.0f),
                            std::min(c.b + 0.08f, 1.0f), 0.98f * f});
        // The bright head keeps a radius of 2.4 widths until `f` drops below about 0.42, then
        // shrinks towards 1.4.
        drawFilledDisc(client, p, (1.4f + std::min(2.4f * f, 1.0f)) * piece.width,
                       Color{1.0f, 1.0f, 0.82f, 0.92f * f}, 7);
    }
}

// The marks are tested independently, so one entity can carry several. Rings have fixed pixel
// radii, chosen to differ so that they nest instead of covering each other.
void drawEntityCaptions(GameClient* client) {
    const float t = client->clientClock;
    const float s = pixelsPerWorldUnit(client);
    for (const ZoneEntity& e : client->entities) {
        if (!e.alive) continue;
        const WorldPoint at{e.x, e.y};
        const Vec2 p = worldToScreen(client, at);
        if (e.elite) {
            drawRing(client, p, 50.0f, 2.0f,
                     Color{1.0f, 0.18f * (0.7f + 0.3f * std::sin(4.0f * t)), 0.05f, 1.0f}, 28);
            drawWorldPointCaption(client, "GENERAL", at, -90.0f, Color{1.0f, 0.62f, 0.22f, 1.0f});
        }
        if (e.overseer) {
            drawRing(client, p, 73.0f + 5.0f * (0.7f + 0.3f * std::sin(5.0f * t)), 4.0f,
                     Color{1.0f, 0.06f, 0.55f, 1.0f}, 36);
            drawRing(client, p, 64.0f, 2.0f, Color{1.0f, 0.62f, 0.12f, 1.0f}, 30);
            drawWorldPointCaption(client, "UNKNOWN OVERSEER", at, -132.0f,
                                  Color{1.0f, 0.7f, 0.22f, 1.0f});
        }
        if (e.specialistIndex >= 0) {
            drawRing(client, p, 49.0f, 2.0f, Color{0.7f, 0.22f, 1.0f, 1.0f}, 28);
            drawWorldPointCaption(client, "SPECIALIST", at, -90.0f,
                                  Color{0.72f, 0.45f, 1.0f, 1.0f});
        }
        if (client->escortInstance && e.convoyThreat) {
            drawRing(client, p, 56.0f, 3.0f,
                     Color{1.0f, 0.35f * (0.72f + 0.28f * std::sin(7.0f * t + e.hullClass)), 0.04f,
                           1.0f},
                     24);
            // Runs over the four corners 42 pixels out from the entity. Each corner gets two arms
            // of 13 pixels turned back towards the middle, because the signs of x and y point them
            // inwards.
            for (int x = -1; x <= 1; x += 2) {
                for (int y = -1; y <= 1; y += 2) {
                    const Vec2 c{p.x + 42.0f * x, p.y + 42.0f * y};
                    const Color bracket{1.0f, 0.58f, 0.08f, 1.0f};
                    drawThickLine(client, c, {c.x - 13.0f * x, c.y}, 3.0f, bracket);
                    drawThickLine(client, c, {c.x, c.y - 13.0f * y}, 3.0f, bracket);
                }
            }
            // This caption takes a screen point, so the 120 unit offset is scaled by hand; the
            // other captions here pass a world point and their offset separately.
            drawWorldCaption(client, "CONVOY THREAT", {p.x, p.y - 120.0f * s},
                             Color{1.0f, 0.68f, 0.16f, 1.0f});
        }
    }
}

}  // namespace halcyra
