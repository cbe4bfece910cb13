#include "hud/nav/zone_edges.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"

namespace halcyra {

namespace {

constexpr Color kEscortBoundaryColour{1.0f, 0.32f, 0.22f, 1.0f};
constexpr Color kWrapSeamColour{0.5f, 0.24f, 0.72f, 0.58f};
constexpr float kLineWidth = 2.0f;          // pixels, the frame's and the seams'
constexpr float kEscortFrameInset = 24.0f;  // Rz inside the half extents
constexpr float kSeamScreenMargin = 2.0f;   // pixels beyond the screen a seam still shows
constexpr float kDashLength = 21.0f;        // pixels
constexpr float kDashPeriod = 44.0f;        // pixels, dash and gap

// The screen coordinate of world coordinate `v` on one axis, without wrapping: a seam is drawn
// where it lies, not where the nearer copy of the point would be.
float screenAxis(float v, float centre, float scale, float size) {
    return scale * (v - centre) + size * 0.5f;
}

bool seamShows(float at, float size) {
    return at >= -kSeamScreenMargin && at <= size + kSeamScreenMargin;
}

}  // namespace

int dashCount(float length) {
    if (!(length >= 1.0f)) return 0;
    return static_cast<int>(std::ceil(length / kDashPeriod));
}

DashSpan dashSpan(float length, int index) {
    const float from = kDashPeriod * static_cast<float>(index);
    return {from, std::min(from + kDashLength, length)};
}

ZoneEdgeLines zoneEdgeLines(const ZoneBounds& bounds, bool escortInstance, WorldPoint centre,
                            float scale, float width, float height) {
    ZoneEdgeLines out;
    if (escortInstance) {
        const float hx = bounds.halfExtentX - kEscortFrameInset;
        const float hy = bounds.halfExtentY - kEscortFrameInset;
        const float left = screenAxis(-hx, centre.x, scale, width);
        const float right = screenAxis(hx, centre.x, scale, width);
        const float top = screenAxis(-hy, centre.y, scale, height);
        const float bottom = screenAxis(hy, centre.y, scale, height);
        out.lines[0] = {{left, top}, {right, top}};
        out.lines[1] = {{right, top}, {right, bottom}};
        out.lines[2] = {{right, bottom}, {left, bottom}};
        out.lines[3] = {{left, bottom}, {left, top}};
        out.count = 4;
        return out;
    }
    out.dashed = true;
    if (bounds.wrapX) {
        for (const float seam : {-bounds.halfExtentX, bounds.halfExtentX}) {
            const float x = screenAxis(seam, centre.x, scale, width);
            if (seamShows(x, width)) out.lines[out.count++] = {{x, 0.0f}, {x, height}};
        }
    }
    if (bounds.wrapY) {
        for (const float seam : {-bounds.halfExtentY, bounds.halfExtentY}) {
            const float y = screenAxis(seam, centre.y, scale, height);
            if (seamShows(y, height)) out.lines[out.count++] = {{0.0f, y}, {width, y}};
        }
    }
    return out;
}

void drawDashedPath(GameClient* client, Vec2 a, Vec2 b, const Color& colour, float width) {
    const Vec2 ab{b.x - a.x, b.y - a.y};
    const float d = std::sqrt(ab.x * ab.x + ab.y * ab.y);
    const int count = dashCount(d);
    if (count == 0) return;
    const Vec2 u{ab.x / d, ab.y / d};
    const Vec2 n = normalize2({-u.y, u.x});
    const Vec2 p{0.5f * width * n.x, 0.5f * width * n.y};
    for (int i = 0; i < count; ++i) {
        const DashSpan span = dashSpan(d, i);
        const Vec2 s{a.x + span.from * u.x, a.y + span.from * u.y};
        const Vec2 e{a.x + span.to * u.x, a.y + span.to * u.y};
        drawTriangle(client, {s.x + p.x, s.y + p.y}, {e.x - p.x, e.y - p.y}, {e.x + p.x, e.y + p.y},
                     colour);
        drawTriangle(client, {s.x + p.x, s.y + p.y}, {s.x - p.x, s.y - p.y}, {e.x - p.x, e.y - p.y},
                     colour);
    }
}

void drawZoneEdges(GameClient* client) {
    // The projection's own centre, so the edges stay on the world drawn around them when the view
    // looks elsewhere than the own ship (the live view, the spectator view, a convoy followed).
    const ZoneEdgeLines edges =
        zoneEdgeLines(zoneBounds, client->escortInstance != 0, projectionCentre(client),
                      pixelsPerWorldUnit(client), static_cast<float>(client->clientWidth),
                      static_cast<float>(client->clientHeight));
    for (int i = 0; i < edges.count; ++i) {
        const ZoneEdgeLine& line = edges.lines[i];
        if (edges.dashed)
            drawDashedPath(client, line.from, line.to, kWrapSeamColour, kLineWidth);
        else
            drawThickLine(client, line.from, line.to, kLineWidth, kEscortBoundaryColour);
    }
}

}  // namespace halcyra
