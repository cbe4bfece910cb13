#include "render/world/effect_rings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "client/game_client.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "sim/combat/world_fields.h"

namespace halcyra {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// EMP rings: each layer's thickness and feather in world units (scaled by the zoom), with a
// floor in pixels, and its colour at full brightness.
constexpr float kEmpFadeDrop = 0.35f;
struct EmpLayer {
    float thickness;     // units
    float minThickness;  // pixels
    float feather;       // units, or pixels when `featherInPixels`
    bool featherInPixels;
    Color colour;
};
constexpr std::array<EmpLayer, 3> kEmpLayers = {
    EmpLayer{16.0f, 0.0f, 7.0f, false, {0.64f, 0.24f, 1.0f, 0.58f}},
    EmpLayer{5.0f, 3.0f, 2.0f, false, {0.9f, 0.64f, 1.0f, 0.95f}},
    EmpLayer{2.0f, 1.5f, 1.25f, true, {0.98f, 0.9f, 1.0f, 1.0f}}};
// The trailing ring inside the front, once the ring has grown past `kEmpTrailOnset`.
constexpr float kEmpTrailOnset = 24.0f;  // units
constexpr float kEmpTrailInset = 18.0f;  // units
constexpr EmpLayer kEmpTrail{2.0f, 1.0f, 1.25f, true, {0.9f, 0.64f, 1.0f, 0.38f}};
// The batch is drawn before a ring's four feathered layers would overrun what one flush draws.
constexpr size_t kEmpRingMaxVertices = 4 * kFeatheredRingMaxVertices;

// Pulse waves.
constexpr float kPulseWaveReach = 12000.0f;
constexpr float kPulseWaveBand = 1350.0f;
constexpr float kPulseWaveFadeOut = 6.0f;
constexpr float kPulseWaveFadeIn = 25.0f;
constexpr int kPulseWaveArms = 12;
constexpr int kPulseWaveArmPoints = 81;
constexpr float kPulseWaveSway = 65.0f;
constexpr float kPulseWaveLength = 420.0f;
constexpr float kPulseWaveTravel = 8.0f;
struct PulseStroke {
    float width;     // units
    float minWidth;  // pixels
    Color colour;
};
constexpr std::array<PulseStroke, 3> kPulseStrokes = {
    PulseStroke{18.0f, 3.0f, {0.12f, 0.72f, 1.0f, 0.22f}},
    PulseStroke{6.0f, 1.5f, {0.3f, 0.9f, 1.0f, 0.75f}},
    PulseStroke{2.0f, 1.0f, {0.88f, 0.98f, 1.0f, 0.95f}}};

Color faded(Color c, float fade) {
    c.a *= fade;
    return c;
}

void drawEmpLayer(GameClient* client, Vec2 centre, float radius, const EmpLayer& layer, float s,
                  float fade) {
    const float feather = layer.featherInPixels ? layer.feather : layer.feather * s;
    tessellateRing(centre, radius, std::max(layer.thickness * s, layer.minThickness),
                   faded(layer.colour, fade), feather, client);
}

// The points of an arm from the first to the last segment that comes within `margin` of the
// target: how many, and from which (none when the whole arm lies off it).
size_t visiblePulseWaveArm(const TriangleTarget& target, const ShapePoint* arm, size_t count,
                           float margin, size_t* first) {
    size_t begin = count, end = 0;
    for (size_t i = 0; i + 1 < count; ++i) {
        if (boxOffTarget(target, arm[i], arm[i + 1], margin)) continue;
        begin = std::min(begin, i);
        end = i + 2;
    }
    if (begin >= end) return 0;
    *first = begin;
    return end - begin;
}

}  // namespace

EmpRingShape empRingShape(float age) {
    const float k = std::clamp(age / kEmpPulseRingLifetime, 0.0f, 1.0f);
    return {k, 1.0f - kEmpFadeDrop * k};
}

PulseWaveShape pulseWaveShape(float age) {
    const float p = std::clamp(age / kPulseWaveLifetime, 0.0f, 1.0f);
    const float outer = kPulseWaveReach * p;
    return {outer, std::max(outer - kPulseWaveBand, 0.0f),
            std::min(kPulseWaveFadeOut * (1.0f - p), 1.0f) * std::min(kPulseWaveFadeIn * p, 1.0f)};
}

void drawEmpPulses(GameClient* client) {
    const float s = pixelsPerWorldUnit(client);
    for (const EmpPulseRing& ring : client->empPulseRings) {
        if (client->geometryBatch.size() + kEmpRingMaxVertices > kGeometryBatchCapacity)
            flushGeometryBatch(client);
        const EmpRingShape shape = empRingShape(ring.age);
        const Vec2 c = worldToScreen(client, {ring.x, ring.y});
        const float q = shape.growth * ring.radius * s;
        for (const EmpLayer& layer : kEmpLayers)
            drawEmpLayer(client, c, q, layer, s, shape.fade);
        if (q > kEmpTrailOnset * s)
            drawEmpLayer(client, c, q - kEmpTrailInset * s, kEmpTrail, s, shape.fade);
    }
}

void drawPulseWaves(GameClient* client) {
    if (client->pulseWaves.empty()) return;
    flushAllLayers(client);
    flushBatchAndRestore2DStates(client);
    const float s = pixelsPerWorldUnit(client);
    const TriangleTarget view = clientTriangles(client);
    // How far the widest stroke, with its antialiased rim, reaches off an arm's points.
    float margin = 0.0f;
    for (const PulseStroke& stroke : kPulseStrokes)
        margin = std::max(margin, std::max(stroke.width * s, stroke.minWidth) / 2.0f + 2.0f);
    std::array<ShapePoint, kPulseWaveArmPoints> arm;
    for (const PulseWave& wave : client->pulseWaves) {
        const PulseWaveShape shape = pulseWaveShape(wave.age);
        if (!(shape.fade > 0.0f)) continue;
        const Vec2 c = worldToScreen(client, {wave.x, wave.y});
        // An arm's points lie between the band's radii and kPulseWaveSway beyond its outer one:
        // a wave that cannot reach the client area, lying wholly off it or wholly around it,
        // strokes nothing.
        const float dx = std::max({-c.x, c.x - view.width, 0.0f});
        const float dy = std::max({-c.y, c.y - view.height, 0.0f});
        const float farX = std::max(c.x, view.width - c.x);
        const float farY = std::max(c.y, view.height - c.y);
        const float reach = (shape.outerRadius + kPulseWaveSway) * s + margin;
        const float hole = (shape.innerRadius - kPulseWaveSway) * s - margin;
        if (dx * dx + dy * dy > reach * reach ||
            (hole > 0.0f && farX * farX + farY * farY < hole * hole))
            continue;
        for (int j = 0; j < kPulseWaveArms; ++j) {
            const float angle = static_cast<float>(j) * 2.0f * kPi / kPulseWaveArms;
            const Vec2 d{std::cos(angle), std::sin(angle)};
            const Vec2 n{-d.y, d.x};
            for (int i = 0; i < kPulseWaveArmPoints; ++i) {
                const float u = static_cast<float>(i) / (kPulseWaveArmPoints - 1);
                const float w = shape.innerRadius + (shape.outerRadius - shape.innerRadius) * u;
                const float o =
                    kPulseWaveSway * std::sin(u * kPi) *
                    std::sin(2.0f * kPi * w / kPulseWaveLength - kPulseWaveTravel * wave.age);
                arm[i] = {c.x + s * (w * d.x + o * n.x), c.y + s * (w * d.y + o * n.y)};
            }
            // Only the run of segments that can reach the client area is stroked: its ends are
            // points of the arm, whose round caps the arm's round joins cover there anyway.
            size_t first = 0;
            const size_t count = visiblePulseWaveArm(view, arm.data(), arm.size(), margin, &first);
            if (count == 0) continue;
            for (const PulseStroke& stroke : kPulseStrokes)
                client->textOverlay.addPolyline(arm.data() + first, count,
                                                std::max(stroke.width * s, stroke.minWidth),
                                                faded(stroke.colour, shape.fade));
        }
    }
}

}  // namespace halcyra
