/*
 * Turns world positions into textured quads, name label rectangles, scope markers, rings and the
 * link beam. Whole-picture sprites pass through worldSpriteQuad, which picks hull sizing, glow and
 * clock from the texture pointer alone, then through buildQuad to submitSprite; sheet cells skip
 * that lookup and go straight to buildQuad. Scope shapes and overlay ellipses are queued on a text
 * overlay instead, while the beam is built from thick lines and filled discs. Window size, zoom,
 * clock and texture slots are read from the client on each call. The drawing functions leave the
 * blend mode alone, so a pass sets it with setWorldBlending before calling them.
 */
#include "render/world/world_scene.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "client/game_client.h"
#include "net/login/pilot_name.h"
#include "platform/gpu/gpu_device.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/byte_codec.h"
#include "rules/ship_classes.h"

namespace halcyra {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// The special hull's picture is drawn across its square frame and narrower along its length.
constexpr int kSpecialHullClass = 19;
constexpr float kSpecialShipLengthFactor = 0.5883792f;
constexpr float kSpecialShipPulseSeconds = 3.6f;
// Stands in the clock field of each vertex whose picture is not the Nexus one.
constexpr float kNoNexusClock = -1.0f;

constexpr Color kAmber{1.0f, 0.72f, 0.2f, 1.0f};

// The hull class whose picture a texture is, 0 when it is none of them.
int hullClassOfTexture(const GameClient* client, const platform::GpuTexture* texture) {
    // Without this test a null texture would match a slot that is itself null and be sized as a
    // hull.
    if (texture == nullptr) return 0;
    // Classes start at 1, which leaves 0 free to mean no hull. The scan runs once for each
    // whole-picture quad, and the lowest class wins if two share a texture.
    for (int c = 1; c <= kHullClassCount; ++c) {
        if (client->textures.slots[static_cast<size_t>(shipClassSlot(c))] == texture) return c;
    }
    return 0;
}

bool isNexusTexture(const GameClient* client, const platform::GpuTexture* texture) {
    return texture != nullptr &&
           texture == client->textures.slots[static_cast<size_t>(singleSlot(PicNexus))];
}

// Maps window pixels to device coordinates: in a window 1000 wide, 0 gives -1, 500 gives 0 and
// 1000 gives 1.
float toDeviceX(const GameClient* client, float x) {
    return 2.0f * x / static_cast<float>(client->clientWidth) - 1.0f;
}
// Pixel rows grow downwards and device y grows upwards, hence the flip: row 0 gives 1 and the
// bottom edge gives -1.
float toDeviceY(const GameClient* client, float y) {
    return 1.0f - 2.0f * y / static_cast<float>(client->clientHeight);
}

// Corners (-w,-h), (w,-h), (w,h), (-w,h) turned by `angle` around `centre`, with the texture
// rectangle's corners, as the six vertices 0, 1, 2, 0, 2, 3.
void buildQuad(const GameClient* client, Vec2 centre, float w, float h, float angle,
               const float uv[4], float opacity, SpriteTint tint, float glow, float clock,
               SpriteVertex out[6]) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float lx[4] = {-w, w, w, -w};
    const float ly[4] = {-h, -h, h, h};
    const float us[4] = {uv[0], uv[2], uv[2], uv[0]};
    const float vs[4] = {uv[1], uv[1], uv[3], uv[3]};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    // The turn is done in pixels and only then converted. Rotating device coordinates instead
    // would skew the picture whenever the window is not square.
    for (int i = 0; i < 6; ++i) {
        const int k = order[i];
        const float px = centre.x + lx[k] * c - ly[k] * s;
        const float py = centre.y + lx[k] * s + ly[k] * c;
        out[i] = SpriteVertex{toDeviceX(client, px),
                              toDeviceY(client, py),
                              us[k],
                              vs[k],
                              opacity,
                              tint.r,
                              tint.g,
                              tint.b,
                              glow,
                              clock};
    }
}

// Subtracting the floor keeps the result from 0 up to 1 for negative input too: -0.25 gives 0.75,
// where truncation would leave it negative.
float fractionalPart(float x) {
    return x - std::floor(x);
}

Color withAlpha(const float rgb[3], float alpha) {
    return {rgb[0], rgb[1], rgb[2], alpha};
}

// An ellipse point: radius a, vertical scale b, turned by r around (x, y).
// The point of an ellipse at parameter theta, with cr and sr the cosine and sine of its rotation.
Vec2 ellipsePoint(Vec2 centre, float a, float b, float cr, float sr, float theta) {
    // b is a ratio and not a length: the second semi-axis is a * b, so a = 100 with b = 0.5 gives
    // semi-axes of 100 and 50 pixels before the turn.
    const float ct = std::cos(theta), st = std::sin(theta);
    return {centre.x + a * ct * cr - a * b * st * sr, centre.y + a * ct * sr + a * b * st * cr};
}

}  // namespace

const platform::GpuTexture* singlePicture(const GameClient* client, SinglePicture picture) {
    return client->textures.slots[static_cast<size_t>(singleSlot(picture))];
}

void setWorldBlending(GameClient* client, bool alpha) {
    platform::setBlendMode(client->device,
                           alpha ? platform::BlendMode::Alpha : platform::BlendMode::Opaque);
}

// Gives 1 at the reference zoom and 2 at a zoom of 1.72, so a half extent of 20 units becomes 40
// pixels there.
float authoredSpriteScale(const GameClient* client) {
    return pixelsPerWorldUnit(client) / kReferenceZoom;
}

SpriteScale shipSpriteScale(int hullClass) {
    // The range test comes before either class lookup, so other numbers never reach them and the
    // picture keeps the size the caller passed.
    if (hullClass < 1 || hullClass > kHullClassCount) return {1.0f, 1.0f};
    const SpriteScale q = hullSpriteScale(hullClass);
    // Frigates and the civilian hulls are authored at their size value; gunships, mining ships
    // and the special hull at their outline's own scale.
    if (hullClass <= 8 || hullClass >= 20) {
        // Dividing by the draw size cancels it when the caller passes that size as the half
        // extent. With drawSize 43, d is 50; a half extent of 43 * k then becomes 43 * k * q.x /
        // 50, which is q.x times the pixels per world unit.
        const float d = shipClass(hullClass).drawSize / kReferenceZoom;
        return {q.x / d, q.y / d};
    }
    return q;
}

WorldSpriteQuad worldSpriteQuad(const GameClient* client, WorldPoint position, float w, float h,
                                float angle, const platform::GpuTexture* texture, float opacity,
                                Vec2 offset, SpriteTint tint) {
    // The texture decides the class, so a hull picture gets its class factors whichever pass draws
    // it, and callers must not apply shipSpriteScale to the extents themselves.
    const int hullClass = hullClassOfTexture(client, texture);
    if (hullClass != 0) {
        const SpriteScale f = shipSpriteScale(hullClass);
        w *= f.x;
        h *= f.y;
    }
    float glow = 0.0f;
    if (hullClass == kSpecialHullClass) {
        const float t = client->clientClock;
        // The cosine swings the glow smoothly between 0.1 and 1.2: clock 0 gives 0.1, 1.8 gives
        // 1.2 and 3.6 is back at 0.1.
        glow = 0.1f + 1.1f * (0.5f - 0.5f * std::cos(kTwoPi * t / kSpecialShipPulseSeconds));
        // The shortening applies to the quad's own width, before any rotation. With the added
        // quarter turn, a ship at angle 0 has its shortened side vertical on screen.
        w *= kSpecialShipLengthFactor;
        angle += kPi / 2.0f;
    }
    const float clock = isNexusTexture(client, texture) ? client->clientClock : kNoNexusClock;
    // The offset is added after projection, so it is in screen pixels and does not follow the zoom
    // unless the caller scales it.
    Vec2 centre = worldToScreen(client, position);
    centre.x += offset.x;
    centre.y += offset.y;
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    WorldSpriteQuad quad;
    buildQuad(client, centre, w, h, angle, uv, opacity, tint, glow, clock, quad.vertices);
    return quad;
}

void drawWorldSprite(GameClient* client, WorldPoint position, float n, float m, float angle,
                     const platform::GpuTexture* texture) {
    const float k = authoredSpriteScale(client);
    drawRotatedWorldSprite(client, position, n * k, m * k, angle, texture, 1.0f, {0.0f, 0.0f},
                           kWhiteTint);
}

void drawRotatedWorldSprite(GameClient* client, WorldPoint position, float w, float h, float angle,
                            const platform::GpuTexture* texture, float opacity, Vec2 offset,
                            SpriteTint tint) {
    const WorldSpriteQuad quad =
        worldSpriteQuad(client, position, w, h, angle, texture, opacity, offset, tint);
    submitSprite(client, quad.vertices, texture, client->spriteSampler);
}

void drawWorldSheetSprite(GameClient* client, WorldPoint position, float w, float h, float angle,
                          float left, float top, float right, float bottom, float opacity,
                          const platform::GpuTexture* texture) {
    const float uv[4] = {left, top, right, bottom};
    SpriteVertex quad[6];
    // Extents are used as given, with no tint, no glow and no clock, even if the sheet's texture
    // also sits in a hull or Nexus slot.
    buildQuad(client, worldToScreen(client, position), w, h, angle, uv, opacity, kWhiteTint, 0.0f,
              kNoNexusClock, quad);
    submitSprite(client, quad, texture, client->spriteSampler);
}

void pilotDisplayName(const ZonePilot& pilot, std::string* out) {
    out->clear();
    const uint8_t* field = pilot.data() + kZonePilotNameOffset;
    constexpr size_t kNameField = 20;
    // Starts at the full field size, so a field with no zero byte keeps length 20 and fails the
    // test below. A name is therefore accepted with 1 to 19 bytes, and an empty field falls back
    // to the number.
    size_t length = kNameField;
    for (size_t i = 0; i < kNameField; ++i) {
        if (field[i] == 0) {
            length = i;
            break;
        }
    }
    if (length > 0 && length < kNameField) {
        const std::string_view name(reinterpret_cast<const char*>(field), length);
        if (checkPilotName(name) == 0) {
            out->assign(name);
            return;
        }
    }
    const uint32_t id =
        loadU32<kZonePilotIdOffset>(std::span<const uint8_t, kZonePilotSize>(pilot));
    out->append("PILOT ");
    char digits[12];
    int n = 0;
    uint32_t v = id;
    // Digits come out lowest first and are appended in reverse: 305 is stored as 5, 0, 3. Testing
    // after the first step makes pilot 0 print one digit, and the largest 32-bit number needs 10
    // of the 12 places.
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0)
        out->push_back(digits[--n]);
}

UiRect worldLabelRect(GameClient* client, const ZonePilot& pilot) {
    const std::span<const uint8_t, kZonePilotSize> record(pilot);
    const float W = static_cast<float>(client->clientWidth);
    const float H = static_cast<float>(client->clientHeight);
    const float u = hudUnit(W, H);
    const WorldPoint at{loadF32<14>(record), loadF32<18>(record)};
    const Vec2 p = worldToScreen(client, at);
    thread_local std::string name;  // keeps its capacity between frames
    pilotDisplayName(pilot, &name);
    const float m = 0.012f * u;
    const float tw = client->textOverlay.measureTextWidth(name, TextStyle::Regular14, u / 720.0f);
    // The label is the text plus 0.024 u of padding, but at least 0.1 u wide. With u = 720, a text
    // of 100 pixels gives about 117 and a very short one gives 72.
    const float lw = std::max(tw / u + 0.024f, 0.1f) * u;
    const float lh = 0.032f * u;
    int hullClass = loadU8<51>(record);
    // The class byte comes from the server's record, so an unknown value is replaced by 1 before
    // it is used for the lookup.
    if (hullClass < 1 || hullClass > kHullClassCount) hullClass = 1;
    // Distance from the ship's centre to the label: the hull's drawn size at the current zoom plus
    // a fixed gap of 0.035 u.
    const float d =
        pixelsPerWorldUnit(client) * shipClass(hullClass).drawSize / kReferenceZoom + 0.035f * u;
    float x = p.x + d;
    // The label prefers the right side and moves to the left when it would touch or cross the
    // right margin. The clamp after it handles ships near or beyond an edge; in a window too
    // narrow for both margins, the right one wins.
    if (!(W - m > x + lw)) x = p.x - d - lw;
    x = std::min(std::max(x, m), W - lw - m);
    float y = p.y - d - lh;
    // Limits the label's top edge, keeping it at least 0.085 u above the window's bottom, which
    // leaves more room than the label's own height of 0.032 u.
    y = std::min(std::max(y, m), H - 0.085f * u);
    return {x, y, lw, lh};
}

void drawScopeGateIcon(GameClient* client, Vec2 p, uint8_t flags) {
    TextOverlay& o = client->textOverlay;
    const float x = p.x, y = p.y;
    // Bit 8 overrides the other bits and replaces the ring with a triangle. Sizes here are plain
    // pixels, independent of the zoom.
    if (flags & 8) {
        const Vec2 tri[3] = {{x, y - 10.0f}, {x - 9.0f, y + 7.0f}, {x + 9.0f, y + 7.0f}};
        o.addPolygon(tri, 3, 0.0f, Color{0.004f, 0.012f, 0.027f, 1.0f});
        o.addPolygon(tri, 3, 1.8f, kAmber);
        o.addLine(x, y - 3.5f, x, y + 0.5f, 2.0f, kAmber);
        o.addCircle(x, y + 4.0f, 1.1f, 0.0f, kAmber);
        return;
    }
    Color k{0.12f, 0.72f, 1.0f, 1.0f};
    // Bit 2 takes precedence over bit 4 for the ring, but the centre disc tests bit 4 by itself:
    // flags 6 draws an orange-red ring around a pale centre.
    if (flags & 2)
        k = {1.0f, 0.22f, 0.06f, 1.0f};
    else if (flags & 4)
        k = {0.75f, 0.95f, 1.0f, 1.0f};
    o.addCircle(x, y, 8.0f, 0.0f, Color{0.015f, 0.008f, 0.025f, 1.0f});
    o.addCircle(x, y, 7.0f, 2.5f, k);
    o.addCircle(x, y, 3.2f, 0.0f, (flags & 4) ? Color{0.82f, 1.0f, 1.0f, 1.0f} : k);
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * kPi / 2.0f;
        const float c = std::cos(a), s = std::sin(a);
        o.addLine(x + 8.0f * c, y + 8.0f * s, x + 10.0f * c, y + 10.0f * s, 2.0f, k);
    }
}

void drawScopeMarker(GameClient* client, Vec2 p) {
    TextOverlay& o = client->textOverlay;
    for (int sx = -1; sx <= 1; sx += 2) {
        for (int sy = -1; sy <= 1; sy += 2) {
            const float cx = p.x + 7.0f * static_cast<float>(sx);
            const float cy = p.y + 7.0f * static_cast<float>(sy);
            // Each corner sits 7 pixels out and its arms run 4 pixels inwards, so every side of
            // the bracket keeps a gap of 6 pixels.
            o.addLine(cx, cy, cx - 4.0f * static_cast<float>(sx), cy, 2.0f, kAmber);
            o.addLine(cx, cy, cx, cy - 4.0f * static_cast<float>(sy), 2.0f, kAmber);
        }
    }
    o.addCircle(p.x, p.y, 2.5f, 0.0f, kAmber);
}

void drawEllipseRing(GameClient* client, Vec2 centre, float a, float b, float r, float d,
                     const Color& colour, int n) {
    // The first argument selects the overload that takes the triangle batch, so this is not a
    // recursive call.
    drawEllipseRing(clientTriangles(client), centre, a, b, r, d, colour, n);
}

void queueOverlayEllipse(TextOverlay& overlay, Vec2 centre, float a, float b, float r,
                         float strokeWidth, const Color& colour) {
    constexpr int kPoints = 128;
    Vec2 points[kPoints];
    const float cr = std::cos(r), sr = std::sin(r);
    // Dividing by the point count stops one step short of a full turn, so the first point is not
    // repeated and the polygon closes the last gap.
    for (int i = 0; i < kPoints; ++i)
        points[i] = ellipsePoint(centre, a, b, cr, sr, kTwoPi * static_cast<float>(i) / kPoints);
    overlay.addPolygon(points, kPoints, strokeWidth, colour);
}

void drawOverlayEllipse(GameClient* client, Vec2 centre, float a, float b, float r,
                        float strokeWidth, const Color& colour) {
    queueOverlayEllipse(client->textOverlay, centre, a, b, r, strokeWidth, colour);
}

void drawLinkBeam(GameClient* client, Vec2 A, Vec2 B, float alpha, float phase) {
    const float t = client->clientClock;
    // Runs from B to A and keeps its full length, so a fraction of 0 lies on B and 1 on A
    // throughout this function.
    const Vec2 v{A.x - B.x, A.y - B.y};
    // The floor of one pixel avoids dividing by zero when both ends coincide; n is then zero and
    // the sideways offsets vanish.
    const float L = std::max(std::sqrt(v.x * v.x + v.y * v.y), 1.0f);
    const Vec2 n{-v.y / L, v.x / L};
    const float q = uiScale(client);
    const float G[3] = {0.22f, 0.86f, 0.43f};
    const float P[3] = {0.65f, 1.0f, 0.72f};

    // Three layers go from wide and faint to thin and bright, giving a soft halo around a sharp
    // core.
    drawThickLine(client, A, B, 10.0f * q, withAlpha(G, 0.05f * alpha));
    drawThickLine(client, A, B, 4.0f * q, withAlpha(G, 0.15f * alpha));
    drawThickLine(client, A, B, 0.9f * q, withAlpha(P, 0.48f * alpha));

    for (int j = -1; j <= 1; ++j) {
        Vec2 previous = B;
        for (int i = 1; i <= 20; ++i) {
            const float f = static_cast<float>(i) / 20.0f;
            // Three strands lie 3.2 q apart and ripple by 1.3 q. The factor sin(pi * f) pulls them
            // together at both ends. The ripple moves from B towards A at 9 / 24 = 0.375 of the
            // beam per clock second.
            const float o = (1.3f * std::sin(24.0f * f - 9.0f * t + phase + 2.1f * j) + 3.2f * j) *
                            std::sin(kPi * f) * q;
            const Vec2 point{B.x + v.x * f + n.x * o, B.y + v.y * f + n.y * o};
            drawThickLine(client, previous, point, 0.75f * q, withAlpha(G, 0.5f * alpha));
            previous = point;
        }
    }

    for (int j = 0; j < 4; ++j) {
        // Four pulses spaced a quarter of the beam apart, each covering 0.72 of its length per
        // second.
        const float h = fractionalPart(0.72f * t + 0.173f * phase + 0.25f * j);
        for (int i = 0; i <= 8; ++i) {
            const float g = h - 0.009f * i;
            // Tail discs that would lie behind B are dropped: with h = 0.02, discs 0 to 2 are
            // drawn and the rest wait until the pulse has moved on.
            if (g < 0.0f) continue;
            const float w = 1.0f - static_cast<float>(i) / 9.0f;
            drawFilledDisc(client, {B.x + v.x * g, B.y + v.y * g}, (1.4f * w + 1.1f) * q,
                           withAlpha(P, std::sin(kPi * g) * w * 0.85f * alpha), 10);
        }
    }

    for (int m = 0; m < 12; ++m) {
        // The speed grows with m, from 0.3 to 0.443 of the beam per second, so the specks keep
        // changing their spacing. Their opacity is zero at both ends, which hides the jump from A
        // back to B.
        const float g = fractionalPart((0.013f * m + 0.3f) * t + 0.083f * m + 0.1f * phase);
        // The sideways sway is widest near B, up to 7 q, and shrinks to nothing at A.
        const float l = std::sin(2.0f * t + 4.1f * m) * 7.0f * (1.0f - g) * q;
        drawFilledDisc(client, {B.x + v.x * g + n.x * l, B.y + v.y * g + n.y * l},
                       (0.25f * static_cast<float>(m % 3) + 0.6f) * q,
                       withAlpha(P, 0.6f * alpha * std::sin(kPi * g)), 8);
    }

    drawFilledDisc(client, B, 7.0f * q, withAlpha(G, 0.09f * alpha), 20);
    drawFilledDisc(client, B, 2.2f * q, withAlpha(P, 0.8f * alpha), 16);
    drawFilledDisc(client, A, 4.0f * q, withAlpha(P, 0.2f * alpha), 16);
}

const platform::GpuTexture* itemIconTexture(const GameClient* client, const ItemRecord& item) {
    const int kind = item.kind;
    if (kind >= kCoreKindFirst && kind < kCoreKindFirst + kCoreKindCount) {
        const int variant = item.variant();
        // A variant past the last slot yields null instead of indexing beyond this kind's
        // pictures, so callers must handle a missing icon.
        if (variant >= kCoreVariantSlots) return nullptr;
        return client->textures.slots[static_cast<size_t>(coreVariantSlot(kind, variant))];
    }
    return itemIconTexture(client, kind);
}

}  // namespace halcyra
