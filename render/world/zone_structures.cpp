/*
 * Draws the fixed structures of a zone from the client's state and the layout it holds, together
 * with the bolts that strike ships leaving the arena. The site and training functions test for
 * themselves whether the zone has their structure and return early if not. Positions pass through
 * worldToScreen, and sizes are scaled by pixelsPerWorldUnit or by the authored sprite scale. The
 * training grounds and graveyard sites also consult the chart mask, by single points or, for the
 * fence, piece by piece; depots, casino and strikes do not. Batches are flushed between geometry,
 * sprites and captions, so the order of calls sets what covers what.
 */
#include "render/world/zone_structures.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "frontend/casino/casino_entrance_sign.h"
#include "net/messages/zone_layout.h"
#include "net/messages/zone_snapshot.h"
#include "render/camera.h"
#include "render/kit/triangle_batch.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/texture_catalog.h"
#include "render/world/world_drawing.h"
#include "render/world/world_scene.h"
#include "sim/missions/training_arena.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

// Positions and half sizes are in world units, angles in radians. The order matters:
// drawGraveyardSites gives the wrecks to the first row.
const std::array<GraveyardSite, 3> graveyardSiteTable = {{
    {92, -33000.0f, -19000.0f, "BREAKERS' YARD", PicBreakersYard, 550.0f, 0.0f},
    {93, -59000.0f, 21000.0f, "COLD STORAGE", PicMiningDepot, 450.0f, 0.0f},
    {94, -65000.0f, -34000.0f, "DEAD RELAY", PicDeadRelay, 400.0f, 0.3f},
}};

namespace {

constexpr uint8_t kSurfaceSystem = 2;
constexpr uint8_t kMiningDepotSite = 14;
constexpr uint8_t kCasinoSite = 18;
constexpr uint8_t kLayoutHidesUncharted = 4;
constexpr int32_t kGraveyardZone = 6;
constexpr float kChartCellUnits = 256.0f;
// Narrower than a chart cell, so drawTerrainMaskedRect cuts the band only along its length.
constexpr float kBorderBand = 224.0f;

constexpr Color kCaptionOrange{1.0f, 0.62f, 0.18f, 1.0f};
constexpr Color kBorderRed{1.0f, 0.32f, 0.22f, 1.0f};
constexpr Color kExitCyan{0.35f, 1.0f, 1.0f, 1.0f};

bool hidesUncharted(const GameClient* client) {
    // The spectator view shows everything, whatever the layout's flag says.
    if (client->spectatorView) return false;
    const ZoneLayout* layout = client->network.zoneLayout();
    return layout != nullptr && (layout->flags & kLayoutHidesUncharted) != 0;
}

bool maskSetAt(const GameClient* client, float x, float y) {
    return client->network.zoneChartMask().isSetAt(x, y);
}

// Whether a screen point lies within `margin` pixels of the client area.
bool nearClientArea(const GameClient* client, Vec2 p, float margin) {
    return !(p.x + margin < 0.0f || p.y + margin < 0.0f ||
             p.x - margin > static_cast<float>(client->clientWidth) ||
             p.y - margin > static_cast<float>(client->clientHeight));
}

// A quad of `width` pixels along a screen segment.
void drawScreenQuad(GameClient* client, Vec2 a, Vec2 b, float width, const Color& colour) {
    // The normal is half the width long, so a horizontal segment of width 4 gets corners 2 pixels
    // to either side. The two triangles share the diagonal from a + n to b - n.
    const Vec2 d = normalize2({b.x - a.x, b.y - a.y});
    const Vec2 n{-d.y * width / 2.0f, d.x * width / 2.0f};
    drawTriangle(client, {a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y},
                 colour);
    drawTriangle(client, {a.x + n.x, a.y + n.y}, {b.x - n.x, b.y - n.y}, {a.x - n.x, a.y - n.y},
                 colour);
}

// The client's own mode is tested first; only a spectator also looks at the pilots, where a single
// one whose first entry is 2 hides the fence.
bool trainingBorderHidden(const GameClient* client) {
    if (client->trainingMode == 2) return true;
    if (!client->spectatorView) return false;
    for (const ZonePilot& pilot : client->network.zonePilots())
        if (pilot[0] == 2) return true;
    return false;
}

Vec2 offsetPoint(Vec2 p, float dx, float dy) {
    return {p.x + dx, p.y + dy};
}

}  // namespace

bool isPointCharted(const GameClient* client, WorldPoint point) {
    return !hidesUncharted(client) || maskSetAt(client, point.x, point.y);
}

void drawMiningDepots(GameClient* client) {
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout == nullptr) return;
    const float k = authoredSpriteScale(client);
    const float s = pixelsPerWorldUnit(client);
    for (const ZoneSite& site : layout->sites) {
        if (site.kind != kMiningDepotSite) continue;
        const WorldPoint at{site.x, site.y};
        drawRotatedWorldSprite(client, at, 330.0f * k, 330.0f * k, 0.0f,
                               singlePicture(client, PicMiningDepot), 1.0f, {0.0f, 0.0f},
                               kWhiteTint);
        // The caption's distance follows the world scale s, while the sprite above follows the
        // authored scale k.
        const Vec2 p = worldToScreen(client, at);
        drawWorldCaption(client, "MINING DEPOT", offsetPoint(p, 0.0f, 360.0f * s), kCaptionOrange);
    }
}

void drawCasinoSite(GameClient* client) {
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout == nullptr || layout->zoneClass != kSurfaceSystem) return;
    const ZoneSite* casino = nullptr;
    // The first casino in the layout is the one drawn; further ones are ignored.
    for (const ZoneSite& site : layout->sites) {
        if (site.kind == kCasinoSite) {
            casino = &site;
            break;
        }
    }
    if (casino == nullptr) return;
    const WorldPoint at{casino->x, casino->y};
    // Culled only when none of the picture can reach the screen: its half extent is 570 k.
    if (!nearClientArea(client, worldToScreen(client, at), 570.0f * authoredSpriteScale(client)))
        return;
    flushGeometryBatch(client);
    setWorldBlending(client, true);
    // Takes the authored half extent unscaled, whereas drawRotatedWorldSprite is given sizes
    // already multiplied by k or s.
    drawWorldSprite(client, at, 570.0f, 570.0f, 0.0f, singlePicture(client, PicCasinoOrbital));
    setWorldBlending(client, false);
    drawCasinoEntranceSign(client, at);
}

void drawGraveyardSites(GameClient* client) {
    if (!client->networkStarted || client->escortInstance || client->inAlienWreckageField) return;
    if (client->currentZoneKind != kGraveyardZone || client->network.zoneLayout() == nullptr)
        return;
    const float s = pixelsPerWorldUnit(client);
    for (const GraveyardSite& row : graveyardSiteTable) {
        const WorldPoint at{row.x, row.y};
        const Vec2 p = worldToScreen(client, at);
        // The margin of 1800 units covers the widest site: a half size of 550, a caption anchored
        // 800 from the centre and wrecks about 785 away. The chart is asked only about the centre,
        // so a site shows or hides as a whole.
        if (!nearClientArea(client, p, 1800.0f * s) || !isPointCharted(client, at)) continue;
        flushBatchAndRestore2DStates(client);
        flushGeometryBatch(client);
        drawRotatedWorldSprite(client, at, row.halfSize * s, row.halfSize * s, row.angle,
                               singlePicture(client, static_cast<SinglePicture>(row.picture)), 0.9f,
                               {0.0f, 0.0f}, kWhiteTint);
        if (row.code == graveyardSiteTable[0].code) {
            for (int i = 0; i < 3; ++i) {
                // For i = 0, 1, 2 the wrecks stand at x offsets -550, 0 and 550, turned by 0.4,
                // 1.1 and 1.8 radians, with the pictures of ship classes 13, 14 and 15.
                const WorldPoint wreck{row.x - 550.0f + 550.0f * i, row.y - 560.0f};
                drawRotatedWorldSprite(
                    client, wreck, 100.0f * s, 100.0f * s, 0.4f + 0.7f * i,
                    client->textures.slots[static_cast<size_t>(shipClassSlot(13 + i))], 0.48f,
                    {0.0f, 0.0f}, kWhiteTint);
            }
        }
        flushGeometryBatch(client);
        setWorldBlending(client, false);
        drawWorldCaption(client, row.name, offsetPoint(p, 0.0f, -(row.halfSize + 250.0f) * s),
                         Color{0.58f, 0.88f, 0.92f, 1.0f});
    }
}

void drawTrainingGrounds(GameClient* client) {
    const ZoneLayout* layout = client->network.zoneLayout();
    // The layout's second class byte is the zone's frequency layer.
    if (layout == nullptr || layout->zoneClass != kSurfaceSystem || layout->classB > 1) return;
    const TrainingArenaLayout& L = trainingGroundsLayout(client);
    const WorldPoint station = L.outerPoint;
    const WorldPoint exit = L.innerPoint;
    const bool stationShown = isPointCharted(client, station);
    const bool exitShown = isPointCharted(client, exit);
    const float s = pixelsPerWorldUnit(client);
    const float t = client->clientClock;
    const float cx = L.centre.x, cy = L.centre.y;
    flushBatchAndRestore2DStates(client);

    if (!trainingBorderHidden(client)) {
        // The bands lie inside the arena's edge, and the solid lines follow their inner side. With
        // half extents of 12,000 and 8,000 the lines run 11,776 and 7,776 from the centre.
        const Color band{kBorderRed.r, kBorderRed.g, kBorderRed.b, 0.24f};
        drawTerrainMaskedRect(client, cx - kArenaHalfX, cy - kArenaHalfY, 2 * kArenaHalfX,
                              kBorderBand, band);
        drawTerrainMaskedRect(client, cx - kArenaHalfX, cy + kArenaHalfY - kBorderBand,
                              2 * kArenaHalfX, kBorderBand, band);
        drawTerrainMaskedRect(client, cx - kArenaHalfX, cy - kArenaHalfY, kBorderBand,
                              2 * kArenaHalfY, band);
        drawTerrainMaskedRect(client, cx + kArenaHalfX - kBorderBand, cy - kArenaHalfY, kBorderBand,
                              2 * kArenaHalfY, band);
        const float ix = kArenaHalfX - kBorderBand, iy = kArenaHalfY - kBorderBand;
        drawTerrainMaskedLine(client, {cx - ix, cy - iy}, {cx + ix, cy - iy}, kBorderRed);
        drawTerrainMaskedLine(client, {cx - ix, cy + iy}, {cx + ix, cy + iy}, kBorderRed);
        drawTerrainMaskedLine(client, {cx - ix, cy - iy}, {cx - ix, cy + iy}, kBorderRed);
        drawTerrainMaskedLine(client, {cx + ix, cy - iy}, {cx + ix, cy + iy}, kBorderRed);
    }
    flushGeometryBatch(client);

    for (size_t i = 0; i < L.markers.size(); ++i) {
        const ArenaMarker& turret = L.markers[i];
        const WorldPoint at{turret.x, turret.y};
        // 350 units cover the arm at any angle: its half diagonal is about 297 and its offset
        // about 46.
        if (!isPointCharted(client, at) ||
            !nearClientArea(client, worldToScreen(client, at), 350.0f * s))
            continue;
        // Live angles are matched to markers by index; a marker beyond the end of that list keeps
        // the layout's angle.
        const float a = i < client->boundaryTurretAngles.size() ? client->boundaryTurretAngles[i]
                                                                : turret.angle;
        drawRotatedWorldSprite(client, at, 115.0f * s, 115.0f * s, 0.0f,
                               singlePicture(client, PicTurretBase), 1.0f, {0.0f, 5.0f * s},
                               kWhiteTint);
        const float c = std::cos(a), sn = std::sin(a);
        // The offset is the vector (46, -5) turned by a, which keeps the arm on its pivot: (46,
        // -5) at angle 0, (5, 46) at a quarter turn.
        drawRotatedWorldSprite(
            client, at, 210.0f * s, 210.0f * s, a, singlePicture(client, PicTurretArm), 1.0f,
            {46.0f * s * c + 5.0f * s * sn, -5.0f * s * c + 46.0f * s * sn}, kWhiteTint);
    }
    if (stationShown) {
        drawRotatedWorldSprite(client, station, 440.0f * s, 440.0f * s, 0.0f,
                               singlePicture(client, PicTrainingStation), 1.0f, {0.0f, 0.0f},
                               kWhiteTint);
    }
    const Vec2 e = worldToScreen(client, exit);
    if (exitShown) {
        drawFilledDisc(client, e, 300.0f * s, Color{0.35f, 1.0f, 1.0f, 0.1f}, 64);
        drawRing(client, e, 300.0f * s, 5.0f * s, kExitCyan, 64);
        // The inner ring swings between 257 and 273 units, staying inside the outer one at 300,
        // and repeats whenever the clock gains pi.
        drawRing(client, e, (265.0f + 8.0f * std::sin(2.0f * t)) * s, 2.0f * s,
                 Color{0.45f, 0.72f, 0.82f, 1.0f}, 64);
    }
    flushGeometryBatch(client);
    setWorldBlending(client, false);
    if (stationShown) {
        drawWorldCaption(client, "TRAINING GROUNDS",
                         offsetPoint(worldToScreen(client, station), 0.0f, -470.0f * s),
                         kCaptionOrange);
    }
    if (exitShown) {
        // The escapes are the UTF-8 bytes of a middle dot. The space after them must stay, since a
        // hex escape absorbs every hex digit that follows it.
        drawWorldCaption(client, client->spectatorView ? "EXIT" : "EXIT \xC2\xB7 HOLD 5 SECONDS",
                         offsetPoint(e, 0.0f, -360.0f * s), kExitCyan);
    }
}

void drawTerrainMaskedRect(GameClient* client, float x, float y, float w, float h,
                           const Color& colour) {
    const float s = pixelsPerWorldUnit(client);
    // With nothing hidden, one rectangle replaces the many pieces below.
    if (!hidesUncharted(client)) {
        drawFilledRect(client, worldToScreen(client, {x, y}), w * s, h * s, colour);
        return;
    }
    // Pieces are counted from the rectangle's own corner, not from the chart's grid, and each is
    // shown whole or not at all by the cell under its centre. A width of 600 gives pieces of 256,
    // 256 and 88.
    for (float py = 0.0f; py < h; py += kChartCellUnits) {
        const float ph = std::min(kChartCellUnits, h - py);
        for (float px = 0.0f; px < w; px += kChartCellUnits) {
            const float pw = std::min(kChartCellUnits, w - px);
            if (!maskSetAt(client, x + px + pw / 2.0f, y + py + ph / 2.0f)) continue;
            const Vec2 a = worldToScreen(client, {x + px, y + py});
            const Vec2 b{a.x + pw * s, a.y};
            const Vec2 c{a.x + pw * s, a.y + ph * s};
            const Vec2 d{a.x, a.y + ph * s};
            drawTriangle(client, a, b, c, colour);
            drawTriangle(client, a, c, d, colour);
        }
    }
}

void drawTerrainMaskedLine(GameClient* client, WorldPoint a, WorldPoint b, const Color& colour) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    // Equal pieces of at most one cell: a length of 600 gives three of 200, and a length of zero
    // still gives one.
    const int n =
        std::max(1, static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy) / kChartCellUnits)));
    const bool masked = hidesUncharted(client);
    // Three world units wide, but at least one pixel, so the fence stays visible when zoomed far
    // out.
    const float width = std::max(3.0f * pixelsPerWorldUnit(client), 1.0f);
    for (int i = 0; i < n; ++i) {
        const float f0 = static_cast<float>(i) / n, f1 = static_cast<float>(i + 1) / n;
        const WorldPoint p0{a.x + dx * f0, a.y + dy * f0};
        const WorldPoint p1{a.x + dx * f1, a.y + dy * f1};
        // The midpoint decides for the whole piece.
        if (masked && !maskSetAt(client, (p0.x + p1.x) / 2.0f, (p0.y + p1.y) / 2.0f)) continue;
        drawScreenQuad(client, worldToScreen(client, p0), worldToScreen(client, p1), width, colour);
    }
}

RingOutBolt ringOutBolt(const RingOutStrike& r) {
    RingOutBolt bolt;
    // The share of the flight covered, held to 0..1 so that the head neither starts behind the
    // marker nor passes the ship.
    const float o = std::min(std::max(r.age / kRingOutBoltSeconds, 0.0f), 1.0f);
    const float dx = r.targetX - r.markerX, dy = r.targetY - r.markerY;
    bolt.direction = normalize2({dx, dy});
    bolt.head = {r.markerX + dx * o, r.markerY + dy * o};
    // The tail grows with the distance flown until it is 95 units long, so it never reaches behind
    // the marker. Over 400 units, at 0.022 s the head is at 40 and the tail at 0; at 0.11 s they
    // are at 200 and 105.
    const float tail = std::min(std::sqrt(dx * dx + dy * dy) * o, 95.0f);
    bolt.tail = {bolt.head.x - bolt.direction.x * tail, bolt.head.y - bolt.direction.y * tail};
    // Fades from 1 to 0 within 0.16 s, before the bolt lands; at 0.08 s it is 0.5.
    bolt.flash = std::max(1.0f - r.age / 0.16f, 0.0f);
    return bolt;
}

void drawRingOutStrikes(GameClient* client) {
    flushBatchAndRestore2DStates(client);
    const float k = authoredSpriteScale(client);
    const float s = pixelsPerWorldUnit(client);
    for (const RingOutStrike& r : client->ringOutStrikes) {
        // Records outlive their bolt, so those that have landed are passed over; the negated test
        // also skips a NaN age.
        if (!(r.age < kRingOutBoltSeconds)) continue;
        flushGeometryBatch(client);
        // A hull class outside 1..kHullClassCount, 0 included, selects a modular picture, and a
        // design code past the last one is held to the last so the slot stays in that range.
        const int slot =
            r.hullClass >= 1 && r.hullClass <= kHullClassCount
                ? shipClassSlot(r.hullClass)
                : kSlotModularShips + std::min<int>(r.designCode, kModularShipCount - 1);
        drawRotatedWorldSprite(client, {r.targetX, r.targetY}, r.sizeValue * k, r.sizeValue * k,
                               r.heading, client->textures.slots[static_cast<size_t>(slot)], 1.0f,
                               {0.0f, 0.0f}, kWhiteTint);
        const RingOutBolt bolt = ringOutBolt(r);
        const Vec2 marker = worldToScreen(client, {r.markerX, r.markerY});
        const Vec2 head = worldToScreen(client, bolt.head);
        const Vec2 tail = worldToScreen(client, bolt.tail);
        // The muzzle flash shrinks from 70 to 30 units while its opacity falls from 0.6 to
        // nothing.
        drawFilledDisc(client, marker, (30.0f + 40.0f * bolt.flash) * s,
                       Color{1.0f, 0.55f, 0.12f, 0.6f * bolt.flash}, 24);
        // Painted from wide to narrow: a faint glow, the solid core, then a pale tip over the last
        // 22 units, each over the one before.
        drawScreenQuad(client, tail, head, 28.0f * s, Color{1.0f, 0.62f, 0.18f, 0.24f});
        drawScreenQuad(client, tail, head, 10.0f * s, kCaptionOrange);
        const Vec2 tip{head.x - 22.0f * s * bolt.direction.x,
                       head.y - 22.0f * s * bolt.direction.y};
        drawScreenQuad(client, tip, head, 7.0f * s, Color{0.85f, 1.0f, 1.0f, 1.0f});
        drawFilledDisc(client, head, 8.0f * s, Color{0.85f, 1.0f, 1.0f, 1.0f}, 16);
    }
    flushGeometryBatch(client);
    setWorldBlending(client, false);
}

}  // namespace halcyra
