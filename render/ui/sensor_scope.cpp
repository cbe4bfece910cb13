/*
 * Draws the round sensor dial of the HUD with its sweep, heading line, zone region, terrain,
 * contacts, gates and waypoint. drawSensorScope builds one ScopeGeometry through scopeGeometry,
 * and the helpers turn world points into pixels with scopePoint and drop point marks that
 * insideScope refuses. Terrain takes its own path: scopeCellPart sorts cells into whole, cut or
 * outside, then cells under a pixel blend in ScopeInkRaster while larger ones are gathered into
 * polygon sets. Painting order is layer order, so moving a call changes what covers what, and each
 * pushed circle clip needs its pop.
 */
#include "render/ui/sensor_scope.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/game_client.h"
#include "hud/chart/zone_region_cache.h"
#include "hud/nav/flight_readouts.h"
#include "hud/targets/contact_list.h"
#include "hud/training/training_displays.h"
#include "net/wire/message_framing.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/world/shape_pictures.h"
#include "render/world/ship_drawing.h"
#include "render/world/world_drawing.h"
#include "render/world/world_markers.h"
#include "render/world/world_pass.h"
#include "render/world/world_scene.h"
#include "render/world/zone_structures.h"
#include "rules/byte_codec.h"
#include "rules/number_format.h"
#include "sim/combat/target_locking.h"
#include "sim/missions/training_arena.h"
#include "sim/zones/zone_labels.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Red, green, blue and alpha from 0 to 1. The dial's own parts have an alpha below 1 and let the
// view behind show through; the colours of contacts and markers are opaque.
constexpr Color kRim{0.25f, 0.32f, 0.39f, 0.85f};
constexpr Color kLine{0.4f, 0.51f, 0.61f, 0.82f};
constexpr Color kBright{0.57f, 0.66f, 0.73f, 0.84f};
constexpr Color kGrid{0.22f, 0.29f, 0.35f, 0.65f};
constexpr Color kTrail{0.17f, 0.23f, 0.28f, 0.55f};
constexpr Color kSand{0.8275f, 0.8f, 0.7294f, 1.0f};
constexpr Color kPink{1.0f, 0.38f, 0.75f, 1.0f};
constexpr Color kRed{1.0f, 0.18f, 0.1f, 1.0f};
constexpr Color kFriendlyPilot{0.2f, 1.0f, 1.0f, 1.0f};
// The server's sensor list entries: kind 0 a pilot, flag bit 0 present.
constexpr size_t kEntryX = 4;
constexpr size_t kEntryY = 8;
constexpr size_t kEntryKind = 12;
constexpr size_t kEntryFlags = 13;
constexpr size_t kEntrySquad = 18;
constexpr uint8_t kEntryPilot = 0;
// The navigation readouts' label and dial line colours, which the area caption and the waypoint
// pointer share.
constexpr Color kCaptionLabel{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kDialLine{0.45f, 0.72f, 0.82f, 1.0f};

// The end of an escort convoy's route.
constexpr WorldPoint kEscortRouteEnd{20520.0f, 0.0f};
// Salvage containers among the pickups.
constexpr int32_t kContainerPickup = 12;

// A stroke of 0 fills the shape, a positive one draws its outline at that width in pixels. The
// same holds for the polygons below, which is why the filled helpers pass 0.
void circle(GameClient* client, Vec2 p, float radius, float stroke, const Color& colour) {
    client->textOverlay.addCircle(p.x, p.y, radius, stroke, colour);
}
void line(GameClient* client, Vec2 a, Vec2 b, float width, const Color& colour) {
    client->textOverlay.addLine(a.x, a.y, b.x, b.y, width, colour);
}
void box(GameClient* client, Vec2 corner, float w, float h, const Color& colour) {
    const Vec2 points[4] = {
        corner, {corner.x + w, corner.y}, {corner.x + w, corner.y + h}, {corner.x, corner.y + h}};
    client->textOverlay.addPolygon(points, 4, 0.0f, colour);
}
void triangle(GameClient* client, Vec2 a, Vec2 b, Vec2 c, const Color& colour) {
    const Vec2 points[3] = {a, b, c};
    client->textOverlay.addPolygon(points, 3, 0.0f, colour);
}

// The scope's face, rings, cross and ticks: the same every frame, so drawn as one picture.
void queueScopeFrame(TextOverlay& o, Vec2 c, const void* radius) {
    const float R = *static_cast<const float*>(radius);
    o.addCircle(c.x, c.y, R, 0.0f, Color{1.0f, 1.0f, 1.0f, 0.05f});
    o.addCircle(c.x, c.y, R + 5.0f, 5.0f, kRim);
    o.addCircle(c.x, c.y, R + 2.0f, 2.5f, kLine);
    o.addCircle(c.x, c.y, R, 1.5f, kBright);
    o.addCircle(c.x, c.y, 0.67f * R, 1.0f, kGrid);
    o.addCircle(c.x, c.y, 0.34f * R, 1.0f, kGrid);
    o.addLine(c.x - (R - 5.0f), c.y, c.x + (R - 5.0f), c.y, 1.0f, kGrid);
    o.addLine(c.x, c.y - (R - 5.0f), c.x, c.y + (R - 5.0f), 1.0f, kGrid);
    // Ticks stand 15 degrees apart. Those with i of 0, 6, 12 and 18 fall on the ends of the cross
    // and are drawn longer (11 pixels against 6), thicker and brighter.
    for (int i = 0; i < 24; ++i) {
        const float a = kTwoPi * i / 24.0f;
        const bool major = i % 6 == 0;
        const float inner = major ? R - 11.0f : R - 6.0f;
        const Vec2 u{std::cos(a), std::sin(a)};
        o.addLine(c.x + inner * u.x, c.y + inner * u.y, c.x + R * u.x, c.y + R * u.y,
                  major ? 2.5f : 1.5f, major ? kBright : kLine);
    }
}
// The picture's key is this number together with the radius, so a resized dial gets another key
// and is not served the picture of the old size.
constexpr uint64_t kScopeFramePicture = 3;

// Compares squares and so needs no root. A point exactly on the limit counts as inside.
bool withinLimit(const ScopeGeometry& scope, Vec2 p, float limit) {
    const float dx = p.x - scope.centre.x;
    const float dy = p.y - scope.centre.y;
    return dx * dx + dy * dy <= limit * limit;
}

// The zone layout, or null when there is none or when it belongs to another zone instance than the
// one the client is in. Without the instance test, sites of a different zone would be drawn at
// this zone's coordinates, so callers take the layout from here and test for null.
const ZoneLayout* currentLayout(const GameClient* client) {
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout == nullptr || layout->instanceId != client->zoneInstanceId) return nullptr;
    return layout;
}

// Other pilots come from the server's sensor list, the one that carries their squads. In a match,
// a pilot inside the arena may be fought whatever the layer's security.
void drawScopePilots(GameClient* client, const ScopeGeometry& scope) {
    const WorldPoint arena = trainingGroundsLayout(client).centre;
    const uint32_t ownPilot = client->network.ownPilotId();
    for (const SensorContactEntry& entry : client->network.sensorContacts()) {
        // The constants above are byte offsets into this record, whose first four bytes hold the
        // pilot's id. Entries that are no pilot, are not flagged present or are the player's own
        // are skipped; the own ship is the fixed mark in the middle of the dial.
        const std::span<const uint8_t, kSensorContactSize> record(entry);
        if (loadU8<kEntryKind>(record) != kEntryPilot || !(loadU8<kEntryFlags>(record) & 1) ||
            loadU32<0>(record) == ownPilot)
            continue;
        const WorldPoint at{loadF32<kEntryX>(record), loadF32<kEntryY>(record)};
        if (!insideScope(scope, at)) continue;
        const bool inArena =
            client->trainingArenaActive != 0 && isInsideTrainingArena(arena, at.x, at.y, 0.0f);
        const bool hostile = isSquadHostile(client, loadU16<kEntrySquad>(record), inArena);
        const Color colour = hostile ? kRed : kFriendlyPilot;
        const Vec2 p = scopePoint(scope, at);
        circle(client, p, 5.0f, 1.5f, colour);
        circle(client, p, 2.2f, 0.0f, colour);
    }
}

// Two sources feed the contacts. With the network running and outside the wreckage field they come
// from the server's lists; otherwise the client's own entity slots are drawn. The escort marks
// come on top of either.
void drawContacts(GameClient* client, const ScopeGeometry& scope) {
    if (client->networkStarted && !client->inAlienWreckageField) {
        for (const SensorContact& contact : currentContacts(client)) {
            // Pilots are left to drawScopePilots, which knows their squads. Without this skip they
            // would be drawn twice, in two styles.
            if (contact.kind == kContactPilot) continue;
            drawScopeContact(client, scope, {contact.x, contact.y},
                             contact.hostility == 2 ? kScopeChasing : 0, contact.id);
        }
        drawScopePilots(client, scope);
    } else {
        // Slot 0 is the player's own ship, so the loop starts at 1. The contact id passed below is
        // 0, which makes drawScopeContact keep the colour chosen by the flags instead of looking
        // up a standing.
        for (size_t slot = 1; slot < client->entities.size(); ++slot) {
            const ZoneEntity& e = client->entities[slot];
            if (!e.alive) continue;
            uint8_t flags = 0;
            if (e.engaged) flags |= kScopeChasing;
            if (e.elite) flags |= kScopeElite;
            if (e.specialistIndex >= 0) flags |= kScopeSpecialist;
            drawScopeContact(client, scope, {e.x, e.y}, flags, 0);
        }
    }
    if (client->escortInstance) {
        for (const WorldPoint& base : client->midwayBasePoints) {
            if (insideScope(scope, base)) drawScopeMarker(client, scopePoint(scope, base));
        }
        const EscortMissionStatusImage* mission = client->network.escortMission();
        if (mission != nullptr) {
            const WorldPoint freighter = cameraFocusPoint(client, mission);
            if (insideScope(scope, freighter)) {
                const Vec2 p = scopePoint(scope, freighter);
                box(client, {p.x - 4.0f, p.y - 3.0f}, 8.0f, 6.0f, Color{1.0f, 0.7f, 0.14f, 1.0f});
                circle(client, p, 6.0f, 1.5f, Color{1.0f, 0.88f, 0.3f, 1.0f});
            }
        }
    }
}

// A marker point turns red when a hostile pilot lies within 150 units of it.
bool hostilePilotNear(const GameClient* client, WorldPoint point) {
    for (const SensorContact& contact : currentContacts(client)) {
        if (contact.kind != kContactPilot || contact.hostility != 2) continue;
        const WorldPoint d = wrappedDelta(point, WorldPoint{contact.x, contact.y});
        if (d.x * d.x + d.y * d.y <= 150.0f * 150.0f) return true;
    }
    return false;
}

// The triangles and outline are not tested against the dial, so they may reach far past its rim.
// The caller must have the circle clip pushed, as drawSensorScope does.
void drawZoneRegion(GameClient* client, const ScopeGeometry& scope) {
    for (const ZoneRegionTriangle& t : client->zoneRegionTriangles) {
        triangle(client, scopePoint(scope, t[0]), scopePoint(scope, t[1]), scopePoint(scope, t[2]),
                 Color{0.26f, 0.42f, 0.49f, 0.14f});
    }
    for (const ZoneRegionSegment& segment : client->zoneRegionOutline) {
        line(client, scopePoint(scope, segment[0]), scopePoint(scope, segment[1]), 1.2f,
             Color{0.52f, 0.65f, 0.71f, 0.75f});
    }
}

// The pointer toward the waypoint of this zone instance, and its name and distance below the
// scope.
void drawWaypoint(GameClient* client, const ScopeGeometry& scope) {
    if (!client->waypointSet || client->waypointZoneInstance != client->zoneInstanceId) return;
    const Vec2 o = scopeOffset(scope, client->waypointPosition);
    const float length = std::sqrt(o.x * o.x + o.y * o.y);
    // The pointer needs a unit vector, and a waypoint under the dial's centre, or a scale of 0,
    // gives an offset of almost no length. The pointer is then left out, while the name and
    // distance below are still written.
    if (length > 0.01f) drawDirectionPointer(client, {o.x / length, o.y / length});
    const UiRect box = hudPanelRect(client, 9);
    drawTextInRect(client, client->waypointName, box, {0.0f, 0.0f, 0.63f, 1.0f},
                   TextStyle::Regular12, Color{0.58f, 0.88f, 0.92f, 1.0f}, TextAlign::Leading,
                   false);
    // The distance runs from the player's ship in world units, not from the scope's focus in
    // pixels, so it does not change with the dial's scale, nor when the dial is centred on
    // something else.
    const ZoneEntity& own = client->entities[0];
    const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, client->waypointPosition);
    const long distance = std::lround(std::sqrt(d.x * d.x + d.y * d.y));
    std::string text = formatThousands(static_cast<uint64_t>(std::max(distance, 0L)));
    text += " Rz";
    drawTextInRect(client, text, box, {0.65f, 0.0f, 0.35f, 1.0f}, TextStyle::Regular12,
                   Color{0.35f, 0.58f, 0.68f, 1.0f}, TextAlign::Trailing, false);
}

// An axis-aligned cell's corners, clockwise from its top left.
void cellCorners(Vec2 point, float width, float height, Vec2 corners[4]) {
    const float hw = width * 0.5f;
    const float hh = height * 0.5f;
    corners[0] = {point.x - hw, point.y - hh};
    corners[1] = {point.x + hw, point.y - hh};
    corners[2] = {point.x + hw, point.y + hh};
    corners[3] = {point.x - hw, point.y + hh};
}

// Where a cell lies against the scope's 48-gon: wholly inside (its corners, clockwise, in
// `corners`), cut by it (the part inside, as clockwise, in `clipped`), or outside.
enum class ScopeCellPart { Outside, Whole, Cut };

// Fills `corners` in every case, but writes `clipped` only once the two cheap tests have failed to
// decide, so a caller must not read `clipped` after Whole: it may still hold an earlier cell's
// polygon.
ScopeCellPart scopeCellPart(const ScopeGeometry& scope, Vec2 point, float width, float height,
                            Vec2 corners[4], std::vector<Vec2>* clipped) {
    // The same limit that insideScope uses, 6 pixels inside the dial's radius, so terrain ends
    // where the contacts do.
    const float limit = scope.radius - 6.0f;
    const float hw = width * 0.5f;
    const float hh = height * 0.5f;
    cellCorners(point, width, height, corners);
    if (std::all_of(corners, corners + 4, [&](Vec2 q) { return withinLimit(scope, q, limit); }))
        return ScopeCellPart::Whole;
    // Half the cell's diagonal is the furthest any part of it lies from its centre. A centre
    // further out than the limit plus that cannot touch the dial, which saves the 48 cuts below
    // for cells that do straddle the rim.
    if (!withinLimit(scope, point, limit + std::sqrt(hw * hw + hh * hh)))
        return ScopeCellPart::Outside;
    clipScopeCell(scope.centre, limit, point, width, height, clipped);
    // Fewer than three corners enclose no area, so a cell that merely touches the polygon counts
    // as outside.
    return clipped->size() >= 3 ? ScopeCellPart::Cut : ScopeCellPart::Outside;
}

// One step of cutting a convex polygon by a line: the `count` corners at `from` that lie where
// `outside` is at most 0, with the points where the edges cross the line, written to `to` (room
// for `room` corners). Returns how many.
template <typename Outside>
size_t keepInsideLine(const Vec2* from, size_t count, Vec2* to, size_t room, Outside outside) {
    size_t kept = 0;
    // One pass of the loop can write two corners, the point itself and a crossing, so it stops
    // while there is still room for both and does not write past `room`.
    for (size_t i = 0; i < count && kept + 2 <= room; ++i) {
        const Vec2 p = from[i];
        const Vec2 q = from[(i + 1) % count];
        const float sp = outside(p);
        const float sq = outside(q);
        if (sp <= 0.0f) to[kept++] = p;
        if ((sp <= 0.0f) != (sq <= 0.0f)) {
            // The crossing as a fraction of the way from p to q. With sp = -1 and sq = 3 it is -1
            // / -4 = 0.25. One value is at most 0 and the other above it here, so the divisor
            // cannot be 0.
            const float f = sp / (sp - sq);
            to[kept++] = {p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f};
        }
    }
    return kept;
}

// What is left, pixel by pixel, of what lay under the scope's sub-pixel raster cells. Widened to
// a pixel, such cells overlap, and where they overlap their fills blend: each leaves 1 - a c of
// what lay under it, a its colour's alpha and c the share of the pixel it covers. A square a pixel
// wide covers at most four pixels, by the products of its column and row shares.
struct ScopeInkRaster {
    // The screen pixel of the raster's top left corner and its size in pixels. `kept` holds one
    // factor per pixel, row by row: 1 is untouched, and lower values mean more ink.
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<float> kept;

    // Sizes the raster to the dial's limit with a margin for cells that hang over the rim. For a
    // centre at 100 and a limit of 50.5, x0 is 49 - 2 = 47 and the width 101 + 5 = 106, so it
    // covers pixels 47 to 152. It must run before the first blend of a frame, since it also wipes
    // the previous frame's ink.
    void reset(const ScopeGeometry& scope, float limit) {
        x0 = static_cast<int>(std::floor(scope.centre.x - limit)) - 2;
        y0 = static_cast<int>(std::floor(scope.centre.y - limit)) - 2;
        width = height = static_cast<int>(std::ceil(2.0f * limit)) + 5;
        kept.assign(static_cast<size_t>(width) * height, 1.0f);
    }
    // Takes a square one pixel wide by its centre in screen pixels. A centre 10.75 pixels right of
    // x0 has its left edge at 10.25, so column 10 gets 0.75 of it and column 11 gets 0.25. If it
    // lies exactly on a row, an alpha of 0.2 multiplies those two pixels by 0.85 and 0.95.
    void blendPixelCell(Vec2 centre, float alpha) {
        const float left = centre.x - 0.5f - static_cast<float>(x0);
        const float top = centre.y - 0.5f - static_cast<float>(y0);
        const float column = std::floor(left);
        const float row = std::floor(top);
        const float fx = left - column;
        const float fy = top - row;
        const float across[2] = {1.0f - fx, fx};
        const float down[2] = {1.0f - fy, fy};
        for (int j = 0; j < 2; ++j) {
            const int y = static_cast<int>(row) + j;
            if (y < 0 || y >= height) continue;
            for (int i = 0; i < 2; ++i) {
                const int x = static_cast<int>(column) + i;
                const float share = across[i] * down[j];
                // A cell aligned with the pixel grid has a share of 0 in the next column or row;
                // there is nothing to blend there, and near the border that neighbour may lie
                // outside the raster.
                if (x < 0 || x >= width || share <= 0.0f) continue;
                kept[static_cast<size_t>(y) * width + x] *= 1.0f - alpha * share;
            }
        }
    }
    // A cell the rim cuts, as the convex polygon left of it: each pixel it reaches keeps 1 - a c,
    // c the area of the polygon inside that pixel.
    void blendCutCell(const std::vector<Vec2>& polygon, float alpha) {
        if (polygon.size() < 3) return;
        float left = polygon[0].x, right = left, top = polygon[0].y, bottom = top;
        for (const Vec2& p : polygon) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
        const int x0Pixel = static_cast<int>(std::floor(left));
        const int y0Pixel = static_cast<int>(std::floor(top));
        // Walks the pixels of the polygon's bounding box in screen coordinates and turns them into
        // raster indices by taking off x0 and y0. Pixels outside the raster are skipped, and
        // pixels of the box that the polygon misses have an area of 0 and stay as they are.
        for (int py = y0Pixel; static_cast<float>(py) < bottom; ++py) {
            for (int px = x0Pixel; static_cast<float>(px) < right; ++px) {
                const int x = px - x0, y = py - y0;
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                const float share =
                    areaInPixel(polygon, static_cast<float>(px), static_cast<float>(py));
                if (share > 0.0f) kept[static_cast<size_t>(y) * width + x] *= 1.0f - alpha * share;
            }
        }
    }
    // The area of a convex polygon inside the pixel whose top left is (px, py), clipped edge by
    // edge against the pixel's four sides.
    static float areaInPixel(const std::vector<Vec2>& polygon, float px, float py) {
        std::array<Vec2, 64> a{};
        std::array<Vec2, 64> b{};
        // Eight places are held back for the corners the four cuts may add, one per side. The
        // polygons from clipScopeCell have at most 52 corners, so the cap of 56 does not shorten
        // them.
        size_t count = std::min(polygon.size(), a.size() - 8);
        std::copy_n(polygon.begin(), count, a.begin());
        Vec2* from = a.data();
        Vec2* to = b.data();
        // Outside when above 0: px - x, x - px - 1, py - y, y - py - 1.
        for (int side = 0; side < 4 && count > 0; ++side) {
            const auto outside = [&](Vec2 q) {
                switch (side) {
                    case 0:
                        return px - q.x;
                    case 1:
                        return q.x - px - 1.0f;
                    case 2:
                        return py - q.y;
                    default:
                        return q.y - py - 1.0f;
                }
            };
            count = keepInsideLine(from, count, to, a.size(), outside);
            std::swap(from, to);
        }
        // The shoelace sum gives twice the signed area, its sign depending on the direction of the
        // corners, hence the absolute value. The result is capped at 1 because rounding could
        // otherwise put a full pixel slightly above its own area.
        float twice = 0.0f;
        for (size_t i = 0; i < count; ++i) {
            const Vec2 p = from[i];
            const Vec2 q = from[(i + 1) % count];
            twice += p.x * q.y - q.x * p.y;
        }
        return std::min(std::fabs(twice) * 0.5f, 1.0f);
    }
};

// The first solid cell of cells[from, to), or `to`. A zone's tiles are mostly open space, so the
// open runs are skipped eight cells at a time.
size_t nextSolidCell(const uint8_t* cells, size_t from, size_t to) {
    // memcpy reads the eight cells without asking for an aligned address. The loop stops at the
    // start of the first block that has a solid cell, and the byte loop below finds it. With cell
    // 13 the only solid one of 20, blocks 0 to 7 and 8 to 15 are read, and the bytes are walked
    // from 8 to 13. The same byte loop covers a tail shorter than eight.
    for (uint64_t word = 0; from + sizeof(word) <= to; from += sizeof(word)) {
        std::memcpy(&word, cells + from, sizeof(word));
        if (word != 0) break;
    }
    while (from < to && cells[from] == 0)
        ++from;
    return from;
}

// Blends the ink the raster's cells left as one image, cut to the pixels they reached: one blend
// in place of a fill per cell, each of which Cairo had to scan-convert.
void fillScopeInkRaster(GameClient* client, const ScopeInkRaster& raster, const Color& colour) {
    static thread_local std::vector<uint32_t> image;
    // The bounds start inverted, so that the first inked pixel sets all four. If they are still
    // inverted after the scan, no cell left ink and there is no image to add.
    int left = raster.width, right = -1, top = raster.height, bottom = -1;
    for (int y = 0; y < raster.height; ++y) {
        const float* row = raster.kept.data() + static_cast<size_t>(y) * raster.width;
        for (int x = 0; x < raster.width; ++x) {
            if (row[x] >= 1.0f) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < left) return;
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    // Reserved for the whole raster, so an area of cells that grows as the ship flies on does not
    // allocate again.
    if (image.capacity() < raster.kept.size()) image.reserve(raster.kept.size());
    image.resize(static_cast<size_t>(width) * height);
    // Rounds half away from zero, as lround does, at a fraction of its cost per channel: a float
    // below 256 plus a half is exact in double.
    const auto channel = [](float value) {
        return static_cast<uint32_t>(static_cast<double>(std::clamp(value, 0.0f, 1.0f) * 255.0f) +
                                     0.5);
    };
    // Pixels are written as alpha, red, green and blue from the high byte down, with the colours
    // already multiplied by the alpha. One cell of alpha 0.2 over a whole pixel leaves 0.8, so the
    // ink is 0.2 and the alpha byte 51; a second one on top leaves 0.64, and the byte becomes 92.
    for (int y = 0; y < height; ++y) {
        const float* row = raster.kept.data() + static_cast<size_t>(y + top) * raster.width + left;
        uint32_t* out = image.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const float ink = 1.0f - row[x];  // the cells' alpha is in `kept` already
            out[x] = channel(ink) << 24 | channel(colour.r * ink) << 16 |
                     channel(colour.g * ink) << 8 | channel(colour.b * ink);
        }
    }
    client->textOverlay.addPixels(raster.x0 + left, raster.y0 + top, width, height, image.data());
}

}  // namespace

// A zone's raster holds far more cells than the scope can show, so the scope coordinates of the
// cell centres are worked out once per column and once per row (axis by axis, as for a single
// point), and only rows and columns whose centres lie near enough to the centre on their own axis
// are visited. The cells kept are those `drawScopeCell` would draw, cut as it cuts them.
//
// Cells of a pixel or more lie side by side and are filled as one path, which inks each pixel once
// as their own fills would. Smaller ones, widened to a pixel, overlap and must blend as their own
// fills would: they go through the ink raster above, whole or as the part the rim leaves of them.
void drawScopeTerrain(GameClient* client, const ScopeGeometry& scope) {
    constexpr Color kCell{0.45f, 0.48f, 0.52f, 0.2f};
    // The buffers outlive the call to save allocations from frame to frame, one set per thread.
    // Whatever gathers across tiles therefore has to be cleared at the start, or last frame's
    // cells would be drawn again.
    static thread_local std::vector<float> columnX;
    static thread_local std::vector<uint8_t> columnNear;
    static thread_local std::vector<Vec2> quads;
    static thread_local std::vector<Vec2> triangles;
    static thread_local std::vector<Vec2> clipped;
    static thread_local ScopeInkRaster raster;
    quads.clear();
    triangles.clear();
    const float limit = scope.radius - 6.0f;
    bool rasterUsed = false;
    for (const TerrainTile& tile : client->terrainTiles) {
        // The width of a cell in pixels. At a scale of 0.02, cells of 100 units are 2 pixels wide
        // and go into the polygon sets; cells of 40 units come to 0.8, are widened to 1 and go
        // through the raster.
        const float spacing = tile.cellSize * scope.scale;
        const float side = std::max(spacing, 1.0f);
        const bool batched = spacing >= 1.0f;
        // The raster is prepared once, by the first tile that needs it, and then shared. Resetting
        // it per tile would lose the ink of the tiles before it.
        if (!batched && !rasterUsed) {
            raster.reset(scope, limit);
            rasterUsed = true;
        }
        const float half = side * 0.5f;
        // A cell is drawn only when its centre lies within `limit` and its half-diagonal of the
        // centre; a pixel more leaves room for rounding.
        const float reach = limit + std::sqrt(half * half + half * half) + 1.0f;
        // Written as "not greater", so an offset that is not a number passes here. scopeCellPart
        // then turns it down, because its own comparisons fail for such a value.
        const auto near = [&](float offset) { return !(std::fabs(offset) > reach); };
        columnX.resize(static_cast<size_t>(std::max(tile.columns, 0)));
        columnNear.resize(columnX.size());
        // The focus's own y is passed so that the other axis adds no offset; only the x of the
        // result is used. The rows below do the same the other way round.
        for (int32_t l = 0; l < tile.columns; ++l) {
            const float x =
                scopePoint(scope, {tile.originX + (l + 0.5f) * tile.cellSize, scope.focus.y}).x;
            columnX[l] = x;
            columnNear[l] = near(x - scope.centre.x);
        }
        for (int32_t k = 0; k < tile.rows; ++k) {
            const float y =
                scopePoint(scope, {scope.focus.x, tile.originY + (k + 0.5f) * tile.cellSize}).y;
            if (!near(y - scope.centre.y)) continue;
            const size_t rowStart = static_cast<size_t>(k) * tile.columns;
            // A tile may carry fewer cells than its rows and columns promise. Rows starting past
            // the end stop the loop, and a last partial row is cut to the cells that exist.
            if (rowStart >= tile.cells.size()) break;
            const size_t rowEnd = std::min(rowStart + tile.columns, tile.cells.size());
            for (size_t index = nextSolidCell(tile.cells.data(), rowStart, rowEnd); index < rowEnd;
                 index = nextSolidCell(tile.cells.data(), index + 1, rowEnd)) {
                const size_t l = index - rowStart;
                if (!columnNear[l]) continue;
                Vec2 corners[4];
                const ScopeCellPart part =
                    scopeCellPart(scope, {columnX[l], y}, side, side, corners, &clipped);
                if (part == ScopeCellPart::Outside) continue;
                if (!batched) {
                    if (part == ScopeCellPart::Whole)
                        raster.blendPixelCell({columnX[l], y}, kCell.a);
                    else
                        raster.blendCutCell(clipped, kCell.a);
                } else if (part == ScopeCellPart::Whole) {
                    quads.insert(quads.end(), corners, corners + 4);
                } else {
                    // Splits the convex polygon into a fan of triangles from its first corner,
                    // since the set takes polygons of one fixed corner count. Five corners give
                    // three triangles, nine points in all.
                    for (size_t i = 2; i < clipped.size(); ++i)
                        triangles.insert(triangles.end(), {clipped[0], clipped[i - 1], clipped[i]});
                }
            }
        }
    }
    if (rasterUsed) fillScopeInkRaster(client, raster, kCell);
    client->textOverlay.addPolygonSet(quads.data(), quads.size(), 4, kCell);
    client->textOverlay.addPolygonSet(triangles.data(), triangles.size(), 3, kCell);
}

namespace {

// The jurisdiction status fields the alert line reads.
struct JurisdictionView {
    uint32_t zoneInstance = 0;
    float seconds = 0.0f;
    float fraction = 0.0f;
    bool active = false;
};

// Reads straight from the message bytes: the first reader starts at byte 12 and moves on with each
// call, so the unused value must still be read for `seconds` to come from byte 20. The second
// reader starts again at byte 36, past the bytes in between.
JurisdictionView readJurisdiction(const JurisdictionStatusImage& status) {
    JurisdictionView view;
    ByteReader in(std::span<const uint8_t>(status).subspan(12));
    view.zoneInstance = in.u32();
    in.u32();  // layer code
    view.seconds = in.f32();
    ByteReader tail(std::span<const uint8_t>(status).subspan(36));
    view.fraction = tail.f32();
    view.active = tail.u8() != 0;
    return view;
}

void drawFactionAlert(GameClient* client) {
    if (!client->networkStarted) return;
    const JurisdictionStatusImage* status = client->network.jurisdictionStatus();
    if (status == nullptr) return;
    const JurisdictionView view = readJurisdiction(*status);
    const float w = static_cast<float>(client->clientWidth);
    const float h = static_cast<float>(client->clientHeight);
    // The layout unit is the window's height, or 9/16 of its width if that is less, so the line
    // shrinks with a narrow window. At 1920 by 1080 the unit is 1080 and the box starts at x 370.2
    // and is 1198.8 wide, measured from the right edge.
    const float u = std::max(1.0f, std::min(w * 9.0f / 16.0f, h));
    const UiRect box{w - 1.435f * u, 0.076608f * u, 1.11f * u, 0.037296f * u};
    char text[64];
    // The countdown is for the player's own zone instance. An alert active elsewhere falls through
    // to the cease-fire line, which is shown when its fraction is above 0. The percentage is cut,
    // not rounded, so 0.999 reads 99%.
    if (view.active && view.zoneInstance == client->zoneInstanceId) {
        formatFactionAlert(view.seconds, text, sizeof(text));
        drawTextInRect(client, text, box, {0, 0, 1, 1}, TextStyle::Semibold14,
                       Color{1.0f, 0.32f, 0.22f, 1.0f}, TextAlign::Centre, false);
    } else if (view.fraction > 0.0f) {
        std::snprintf(text, sizeof(text), "CEASE FIRE \xC2\xB7 NEUTRAL FACTION  %d%%",
                      static_cast<int>(view.fraction * 100.0f));
        drawTextInRect(client, text, box, {0, 0, 1, 1}, TextStyle::Regular14,
                       Color{1.0f, 0.72f, 0.2f, 1.0f}, TextAlign::Centre, false);
    }
}

// The heading is a screen angle, the direction of the dotted heading line. Marks sit 3 pixels
// outside the dial's radius, so this must be called with no circle clip in force.
void drawRimMarks(GameClient* client, const ScopeGeometry& scope, float heading) {
    const float t = client->clientClock;
    for (int k = 0; k < 96; ++k) {
        const float a = kTwoPi * k / 96.0f;
        // How close the mark is to the heading, from 1 on it down to 0 at 0.2 radians away. Marks
        // are about 0.065 apart, so the neighbours of a mark right on the heading get about 0.67,
        // 0.35 and 0.02, and the rest exactly 0, which the comparison further down relies on.
        // wrapAngle keeps the highlight whole where the angle passes a full turn.
        const float z = std::clamp(1.0f - std::fabs(wrapAngle(a - heading)) / 0.2f, 0.0f, 1.0f);
        // A slow shimmer that multiplies the colour by 0.56 to 1. The term with k shifts the phase
        // from mark to mark, so the brightness runs round the rim.
        const float g = 0.78f + 0.22f * std::sin(3.0f * t + 0.22f * k);
        const Vec2 p{scope.centre.x + (scope.radius + 3.0f) * std::cos(a),
                     scope.centre.y + (scope.radius + 3.0f) * std::sin(a)};
        const bool major = k % 8 == 0;
        circle(
            client, p, 0.55f * z + (major ? 3.6f : 2.6f), 0.0f,
            Color{(0.4f + 0.03f * z) * g, (0.51f + 0.11f * z) * g, (0.61f - 0.04f * z) * g, 0.82f});
        if (major) {
            circle(client, p, 1.5f, 0.0f, z == 0.0f ? kBright : Color{0.43f, 0.62f, 0.57f, 0.85f});
        }
    }
}

}  // namespace

// Seconds are rounded up, so the display reaches 0:00 only when the time is over: 59.2 becomes 60
// and reads 1:00, and 65 reads 1:05. Negative times are shown as 0:00.
void formatFactionAlert(float seconds, char* out, size_t size) {
    const int total = static_cast<int>(std::ceil(std::max(seconds, 0.0f)));
    std::snprintf(out, size, "FACTION ALERT  %d:%s%d", total / 60, total % 60 < 10 ? "0" : "",
                  total % 60);
}

// Works out the dial's place, centre, focus and scale for the current frame. Outside an escort the
// range is the active ship's detection range. In an escort it is derived from the zone's half
// height and the half size of the view in world units, and the focus moves to the mission's point
// while the own ship is dead.
ScopeGeometry scopeGeometry(const GameClient* client) {
    ScopeGeometry scope;
    scope.rect = hudPanelRect(client, 5);
    scope.centre = rectPointAt(scope.rect, 0.5f, 0.5f);
    scope.radius = 0.435f * scope.rect.width;
    scope.focus = cameraCentre(client);
    if (client->escortInstance) {
        const EscortMissionStatusImage* mission = client->network.escortMission();
        if (!client->entities[0].alive && mission != nullptr)
            scope.focus = cameraFocusPoint(client, mission);
        // The floor of 0.01 keeps the divisions below from blowing up when the camera's zoom is
        // close to 0.
        const float s = std::max(pixelsPerWorldUnit(client), 0.01f);
        scope.range = paddedRadius(zoneBounds.halfExtentY, client->clientWidth * 0.5f / s,
                                   client->clientHeight * 0.5f / s);
    } else {
        scope.range = activeShipDetectionRange(client);
    }
    // A point at full range lands 7 pixels inside the radius, one pixel within the limit
    // insideScope applies, so rounding does not drop it. A panel 400 wide has a radius of 174, and
    // with a range of 1000 the scale is 0.167. Without a range the scale is 0, which insideScope
    // takes as seeing nothing.
    scope.scale = scope.range > 0.0f ? (scope.radius - 7.0f) / scope.range : 0.0f;
    return scope;
}

// The pixel offset from the dial's centre, taken from the wrapped difference between focus and
// point. It is not limited to the dial, so it also serves for directions to places far outside it.
Vec2 scopeOffset(const ScopeGeometry& scope, WorldPoint point) {
    const WorldPoint d = wrappedDelta(scope.focus, point);
    return {scope.scale * d.x, scope.scale * d.y};
}

Vec2 scopePoint(const ScopeGeometry& scope, WorldPoint point) {
    const Vec2 o = scopeOffset(scope, point);
    return {scope.centre.x + o.x, scope.centre.y + o.y};
}

bool insideScope(const ScopeGeometry& scope, WorldPoint point) {
    // A ship without a sensor range sees nothing, rather than everything piled on its centre.
    if (!(scope.scale > 0.0f)) return false;
    const Vec2 o = scopeOffset(scope, point);
    const float limit = scope.radius - 6.0f;
    return o.x * o.x + o.y * o.y <= limit * limit;
}

// Draws one contact's mark. The flags choose the shape in the order of the tests below, the first
// match winning, so a contact both elite and specialist gets the elite square. The 0x20 ring is
// separate and is added to whatever shape was drawn.
void drawScopeContact(GameClient* client, const ScopeGeometry& scope, WorldPoint point,
                      uint8_t flags, uint32_t contactId) {
    if (!insideScope(scope, point)) return;
    Color colour = (flags & kScopeChasing) ? kPink : kSand;
    // A contact found by its id takes the colour of its standing, which replaces the one from the
    // chasing flag. With an id of 0, or one no longer on the list, the colour from the flag stays.
    if (contactId != 0) {
        for (const SensorContact& contact : currentContacts(client)) {
            if (contact.id != contactId) continue;
            colour = dispositionColour(contactStanding(contact));
            break;
        }
    }
    const Vec2 p = scopePoint(scope, point);
    if (flags & 0x40) {
        circle(client, p, 9.0f, 3.0f, Color{1.0f, 0.08f, 0.65f, 1.0f});
        circle(client, p, 4.0f, 0.0f, colour);
    } else if (flags & 0x80) {
        box(client, {p.x - 4.0f, p.y - 4.0f}, 8.0f, 8.0f, colour);
        line(client, {p.x - 7.0f, p.y}, {p.x + 7.0f, p.y}, 2.0f, colour);
        line(client, {p.x, p.y - 7.0f}, {p.x, p.y + 7.0f}, 2.0f, colour);
    } else if (flags & kScopeElite) {
        box(client, {p.x - 5.0f, p.y - 5.0f}, 10.0f, 10.0f, colour);
        box(client, {p.x - 2.0f, p.y - 2.0f}, 4.0f, 4.0f, Color{0.004f, 0.012f, 0.027f, 1.0f});
    } else if (flags & kScopeSpecialist) {
        box(client, {p.x - 4.0f, p.y - 4.0f}, 8.0f, 8.0f, colour);
        line(client, {p.x - 6.0f, p.y}, {p.x + 6.0f, p.y}, 1.0f, Color{0.73f, 0.43f, 0.96f, 1.0f});
    } else {
        circle(client, p, 4.0f, 0.0f,
               Color{colour.r * 0.48f, colour.g * 0.48f, colour.b * 0.48f, 1.0f});
        circle(client, p, 2.2f, 0.0f, colour);
    }
    if (flags & 0x20) circle(client, p, 9.0f, 1.5f, colour);
}

void clipScopeCell(Vec2 centre, float limit, Vec2 point, float width, float height,
                   std::vector<Vec2>* out) {
    // Two buffers ping-pong through the 48 half-planes; a square cut by a convex polygon keeps
    // at most 4 + 48 corners.
    std::array<Vec2, 64> a{};
    std::array<Vec2, 64> b{};
    size_t count = 4;
    cellCorners(point, width, height, a.data());
    // The distance from the centre to the middle of an edge, which puts the polygon's corners on
    // the circle of `limit` and its edges just inside. For a limit of 100 it is about 99.79, so a
    // cut cell ends at most about a fifth of a pixel short of the circle.
    const float reach = limit * std::cos(kPi / 48.0f);
    Vec2* from = a.data();
    Vec2* to = b.data();
    // The 48 edge normals, the same for every cell of every frame.
    static const std::array<Vec2, 48> normals = [] {
        std::array<Vec2, 48> out{};
        for (int v = 0; v < 48; ++v) {
            // Normals point at the middle of the edges, 3.75 degrees, 11.25 degrees and so on in
            // steps of 7.5, hence the half step.
            const float angle = (v + 0.5f) * kTwoPi / 48.0f;
            out[v] = {std::cos(angle), std::sin(angle)};
        }
        return out;
    }();
    for (int v = 0; v < 48 && count > 0; ++v) {
        const Vec2 n = normals[v];
        auto side = [&](Vec2 q) { return (q.x - centre.x) * n.x + (q.y - centre.y) * n.y - reach; };
        count = keepInsideLine(from, count, to, a.size(), side);
        // After the swap `from` holds the latest polygon, so the result is read from `from`
        // whichever buffer that is. A cell cut away completely ends the loop early and leaves
        // `out` empty.
        std::swap(from, to);
    }
    out->assign(from, from + count);
}

// Draws a single cell by the same test as the terrain, but with a fill of its own. `point` is the
// cell's centre in screen pixels and the size is in pixels too.
void drawScopeCell(GameClient* client, const ScopeGeometry& scope, Vec2 point, float width,
                   float height, const Color& colour) {
    Vec2 corners[4];
    static thread_local std::vector<Vec2> clipped;
    switch (scopeCellPart(scope, point, width, height, corners, &clipped)) {
        case ScopeCellPart::Whole:
            client->textOverlay.addPolygon(corners, 4, 0.0f, colour);
            return;
        case ScopeCellPart::Cut:
            for (size_t i = 2; i < clipped.size(); ++i)
                triangle(client, clipped[0], clipped[i - 1], clipped[i], colour);
            return;
        case ScopeCellPart::Outside:
            return;
    }
}

// Called twice per frame: the filled discs go under the region, terrain and contacts, and the
// outlines are drawn near the end so that nothing on the dial's face hides a site's edge. Both
// passes need the caller's circle clip.
void drawScopeSites(GameClient* client, const ScopeGeometry& scope, bool outlinePass) {
    if (client->escortInstance || client->inAlienWreckageField) return;
    const ZoneLayout* layout = currentLayout(client);
    if (layout == nullptr) return;
    for (const ZoneSite& site : layout->sites) {
        if (site.kind != 0) continue;
        const Vec2 p = scopePoint(scope, {site.x, site.y});
        const float r = scope.scale * site.radius;
        // The limit grows by the site's own radius, so a large site whose centre is off the dial
        // still shows the part that reaches in; the clip trims the rest.
        if (!withinLimit(scope, p, scope.radius - 6.0f + r)) continue;
        if (outlinePass)
            circle(client, p, r, 1.5f, Color{0.25f, 0.82f, 0.38f, 1.0f});
        else
            circle(client, p, r, 0.0f, Color{0.025f, 0.13f, 0.055f, 1.0f});
    }
}

// Paints from the bottom up: frame, sweep and heading line, then the clipped contents, then the
// marks on and beyond the rim. The geometry is taken once at the top, so every layer of this call
// shares one focus and scale.
void drawSensorScope(GameClient* client) {
    const ScopeGeometry scope = scopeGeometry(client);
    const Vec2 c = scope.centre;
    const float R = scope.radius;
    TextOverlay& o = client->textOverlay;

    flushAllLayers(client);
    // When the frame cannot be drawn as a picture, the same function queues its shapes directly,
    // so the dial looks alike either way.
    if (!drawShapePicture(client, pictureKey(kScopeFramePicture, {R}), c, queueScopeFrame, &R))
        queueScopeFrame(o, c, &R);
    // The angle grows by 0.72 radians per unit of clientClock, a full turn in about 8.7. The three
    // trails lie 0.075, 0.15 and 0.225 radians behind it and are 2 pixels shorter.
    const float sweep = 0.72f * client->clientClock;
    line(client, c, {c.x + (R - 8.0f) * std::cos(sweep), c.y + (R - 8.0f) * std::sin(sweep)}, 2.0f,
         kLine);
    for (int j = 1; j <= 3; ++j) {
        const float a = sweep - 0.075f * j;
        line(client, c, {c.x + (R - 10.0f) * std::cos(a), c.y + (R - 10.0f) * std::sin(a)}, 1.0f,
             kTrail);
    }
    // The heading as a unit vector on the screen. It is used again for the rim marks at the end,
    // so the dotted line and the highlight on the rim point the same way.
    const float heading = displayHeading(client);
    const Vec2 d =
        normalizedProduct({std::cos(heading), std::sin(heading)}, {scope.scale, scope.scale});
    for (float r = 10.0f; r <= R - 6.0f; r += 6.5f) {
        circle(client, {c.x + r * d.x, c.y + r * d.y}, 1.35f, 0.0f,
               Color{0.4f, 0.51f, 0.61f, 0.28f + 0.12f * r / R});
    }

    // The sweep and the rim marks move every frame; flushed apart from them, the contents drawn
    // between them keep their pixels while the ship stands still.
    flushAllLayers(client);
    drawFactionAlert(client);

    // Has the same radius as insideScope's limit. Marks are tested by their centre alone, so one
    // close to the rim would stick out without the clip, and the region is not tested at all.
    o.pushCircleClip(c.x, c.y, R - 6.0f);
    drawScopeSites(client, scope, false);
    // The cache is refreshed before its key is read, and the region is used only if that key names
    // the current zone. Otherwise `area` stays unfound, and the caption further down is left out
    // too.
    refreshZoneLayoutCache(client);
    ScopeAreaPoint area;
    if (client->zoneRegionKey.zoneId == currentZoneId(client)) {
        // The caption's place is found here, but the caption is drawn after the contacts and gates
        // so that they do not cover its text.
        area = findScopeAreaPoint(client, scope, R - 6.0f);
        drawZoneRegion(client, scope);
    }
    drawScopeTerrain(client, scope);
    drawContacts(client, scope);
    for (const WorldPoint& marker : client->zoneMarkerPoints) {
        if (!insideScope(scope, marker)) continue;
        const Color colour = hostilePilotNear(client, marker) ? kRed : kSand;
        const Vec2 p = scopePoint(scope, marker);
        box(client, {p.x - 5.0f, p.y - 5.0f}, 10.0f, 10.0f, colour);
        circle(client, p, 7.0f, 1.5f, colour);
    }
    if (const ZoneLayout* layout = currentLayout(client)) {
        for (const ZoneSite& site : layout->sites) {
            if (site.kind != 8 && site.kind != 14 && site.kind != 15 && site.kind != 18) continue;
            if (insideScope(scope, {site.x, site.y}))
                drawScopeMarker(client, scopePoint(scope, {site.x, site.y}));
        }
    }
    for (const LocalPickup& pickup : client->localPickups) {
        if (!pickup.active || pickup.kind != kContainerPickup) continue;
        if (insideScope(scope, {pickup.x, pickup.y}))
            circle(client, scopePoint(scope, {pickup.x, pickup.y}), 0.018f * R, 0.0f,
                   Color{1.0f, 0.62f, 0.18f, 1.0f});
    }
    // The frame around the target appears only while the target is on the contact list, locked and
    // on the dial. It is a square with sides of 14 pixels, made of four lines.
    if (const SensorContact* target = findContact(client, client->selectedTarget)) {
        const WorldPoint at{target->x, target->y};
        if (isContactLocked(client, client->selectedTarget) && insideScope(scope, at)) {
            const Vec2 p = scopePoint(scope, at);
            const Color cyan{0.45f, 0.94f, 1.0f, 1.0f};
            line(client, {p.x - 7.0f, p.y - 7.0f}, {p.x + 7.0f, p.y - 7.0f}, 1.6f, cyan);
            line(client, {p.x + 7.0f, p.y - 7.0f}, {p.x + 7.0f, p.y + 7.0f}, 1.6f, cyan);
            line(client, {p.x + 7.0f, p.y + 7.0f}, {p.x - 7.0f, p.y + 7.0f}, 1.6f, cyan);
            line(client, {p.x - 7.0f, p.y + 7.0f}, {p.x - 7.0f, p.y - 7.0f}, 1.6f, cyan);
        }
    }
    // The clip has to end here because the tip of the escort arrow lies one pixel outside the
    // dial's radius and would be cut off. It is pushed again below for the gates and the caption.
    o.popClip();

    if (client->escortInstance) {
        const Vec2 off = scopeOffset(scope, kEscortRouteEnd);
        // An offset shorter than 0.1 pixel has no usable direction, so the arrow is left out
        // instead of normalising a vector of almost no length.
        if (off.x * off.x + off.y * off.y > 0.01f) {
            const Vec2 u = normalize2(off);
            // The direction turned by a quarter, used to spread the arrow's head 8 pixels to
            // either side and to move the caption 9 pixels off its shaft.
            const Vec2 n{-u.y, u.x};
            const Vec2 tip{c.x + (R + 1.0f) * u.x, c.y + (R + 1.0f) * u.y};
            const Vec2 base{tip.x - 17.0f * u.x, tip.y - 17.0f * u.y};
            const Color green{0.18f, 1.0f, 0.4f, 1.0f};
            line(client, base, tip, 4.0f, green);
            triangle(client, tip, {base.x + 8.0f * n.x, base.y + 8.0f * n.y},
                     {base.x - 8.0f * n.x, base.y - 8.0f * n.y}, green);
            drawWorldCaption(client, "END",
                             {tip.x - 31.0f * u.x - 9.0f * n.x, tip.y - 31.0f * u.y - 9.0f * n.y},
                             Color{0.42f, 1.0f, 0.6f, 1.0f});
        }
    }

    o.pushCircleClip(c.x, c.y, R - 6.0f);
    for (const ZoneGate& gate : client->gates) {
        const RiftGateRecord record = riftGateRecord(gate);
        if (insideScope(scope, record.position))
            drawScopeGateIcon(client, scopePoint(scope, record.position), record.flags);
    }
    if (area.found) drawAreaCaption(client, area.point);
    if (client->unknownPortalFlag && insideScope(scope, client->unknownPortalPoint)) {
        const Vec2 p = scopePoint(scope, client->unknownPortalPoint);
        const Vec2 diamond[4] = {
            {p.x, p.y - 7.0f}, {p.x + 7.0f, p.y}, {p.x, p.y + 7.0f}, {p.x - 7.0f, p.y}};
        o.addPolygon(diamond, 4, 2.0f, Color{0.12f, 0.72f, 1.0f, 1.0f});
        circle(client, p, 2.2f, 0.0f, Color{0.82f, 1.0f, 1.0f, 1.0f});
    }
    // The own ship's mark is drawn after the contacts, gates and caption, so a contact at the
    // focus cannot hide it.
    circle(client, c, 7.0f, 0.0f, kRim);
    circle(client, c, 8.0f, 2.5f, kLine);
    circle(client, c, 3.0f, 0.0f, kBright);
    drawScopeSites(client, scope, true);
    o.popClip();

    const UiRect& rect = scope.rect;
    drawDegreeMark(client, UiRect{rect.x + 0.46f * rect.width, rect.y - 0.017f * rect.height,
                                  0.08f * rect.width, 0.055f * rect.height});
    flushAllLayers(client);
    drawRimMarks(client, scope, std::atan2(d.y, d.x));
    // These markers come after the last pop, so one close to the rim is drawn whole and over the
    // rim marks. Their centres must still pass insideScope.
    if (!client->escortInstance && !client->inAlienWreckageField) {
        if (insideScope(scope, client->nexusDockPoint))
            drawScopeMarker(client, scopePoint(scope, client->nexusDockPoint));
        if (client->tradingOutpostPresent && insideScope(scope, client->tradingOutpostPoint))
            drawScopeMarker(client, scopePoint(scope, client->tradingOutpostPoint));
    }
    drawWaypoint(client, scope);
}

// The mean, in screen pixels, of the points where the region's triangles come closest to the
// dial's centre, counting those that come within `limit`. Two such points at (100, 80) and (140,
// 120) give (120, 100). The mean of points inside a circle is inside it as well, so the result
// lies on the dial. If no triangle reaches the dial, the result is marked as not found.
ScopeAreaPoint findScopeAreaPoint(const GameClient* client, const ScopeGeometry& scope,
                                  float limit) {
    float sumX = 0.0f, sumY = 0.0f;
    int count = 0;
    for (const ZoneRegionTriangle& t : client->zoneRegionTriangles) {
        const Vec2 p = closestPointOnTriangle(scope.centre, scopePoint(scope, t[0]),
                                              scopePoint(scope, t[1]), scopePoint(scope, t[2]));
        if (!withinLimit(scope, p, limit)) continue;
        sumX += p.x;
        sumY += p.y;
        ++count;
    }
    if (count == 0) return {};
    return {{sumX / static_cast<float>(count), sumY / static_cast<float>(count)}, true};
}

// `direction` must have a length of 1, since it is multiplied by pixel distances directly. All
// sizes are fractions of the panel's width: at 400 the tip is 216 pixels from the centre and the
// base 193.2, both beyond the dial's radius of 174, so it must be drawn without the circle clip.
void drawDirectionPointer(GameClient* client, Vec2 direction) {
    const UiRect S = hudPanelRect(client, 5);
    const float w = S.width;
    const Vec2 Q = rectPointAt(S, 0.5f, 0.5f);
    const Vec2 d = direction;
    const Vec2 n{-d.y, d.x};
    const Vec2 tip{Q.x + 0.54f * w * d.x, Q.y + 0.54f * w * d.y};
    const Vec2 base{Q.x + 0.483f * w * d.x, Q.y + 0.483f * w * d.y};
    const Vec2 pointer[3] = {tip,
                             {base.x - 0.029f * w * n.x, base.y - 0.029f * w * n.y},
                             {base.x + 0.029f * w * n.x, base.y + 0.029f * w * n.y}};
    TextOverlay& o = client->textOverlay;
    // Three passes over the same triangle: a wide faint outline as a glow, a dark fill, and a thin
    // bright outline on top. In another order the glow would wash over the fill.
    o.addPolygon(pointer, 3, 0.018f * w, Color{0.3f, 1.0f, 0.62f, 0.15f});
    o.addPolygon(pointer, 3, 0.0f, Color{0.06f, 0.2f, 0.124f, 0.96f});
    o.addPolygon(pointer, 3, 0.006f * w, Color{0.3f, 1.0f, 0.62f, 1.0f});
    for (int i = 0; i < 5; ++i) {
        // Five dots lead from 0.08 to 0.38 of the width, which ends them inside the dial's radius
        // of 0.435.
        const float t = 0.08f + 0.075f * static_cast<float>(i);
        circle(client, {Q.x + t * w * d.x, Q.y + t * w * d.y}, 0.004f * w, 0.0f, kDialLine);
    }
}

// Places the caption an eighth of the panel's height below `point`, then pushes its box back until
// all four corners lie within a circle of 0.46 of the panel's width. The height is settled first,
// because the room left sideways depends on it.
void drawAreaCaption(GameClient* client, Vec2 point) {
    const UiRect S = hudPanelRect(client, 5);
    const Vec2 Q = rectPointAt(S, 0.5f, 0.5f);
    const float r = 0.46f * S.width;
    const float bw = 0.66f * S.width;
    const float bh = 0.095f * S.height;
    // How far the box's centre may move up or down while its corners stay in the circle. For a
    // panel of 400 by 400, r is 184 and the box 264 by 38, which gives about 128.2 - 19 = 109.2.
    const float ySpan = std::sqrt(std::max(r * r - 0.25f * bw * bw, 0.0f)) - 0.5f * bh;
    const float y = std::clamp(point.y + 0.125f * S.height, Q.y - ySpan, Q.y + ySpan);
    const float rise = std::fabs(y - Q.y) + 0.5f * bh;
    // The room left sideways at the chosen height. In the same panel a box 50 pixels below the
    // centre may shift about 38.6, and one at the furthest height 0, so it stays centred. The
    // floor of 0 keeps the lower bound of the clamp from passing the upper one, which std::clamp
    // does not allow.
    const float xSpan = std::max(std::sqrt(std::max(r * r - rise * rise, 0.0f)) - 0.5f * bw, 0.0f);
    const float x = std::clamp(point.x, Q.x - xSpan, Q.x + xSpan);
    drawTextInRect(client, currentZoneId(client) == 6 ? "MACHINE GRAVEYARD" : "ASTEROID BELT",
                   UiRect{x - 0.5f * bw, y - 0.5f * bh, bw, bh}, {0.0f, 0.0f, 1.0f, 1.0f},
                   TextStyle::Regular12, kCaptionLabel, TextAlign::Centre, false);
}

}  // namespace halcyra
