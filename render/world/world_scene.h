#pragma once
// Drawing at world points, shared by every world pass: pictures placed, turned and tinted at a
// world position (whole, or one cell of a sheet), the per-class sizing of hull pictures, pilot
// name labels, the small marker shapes of the sensor scope, elliptical rings and the animated
// link beam. Sizes given in units are authored at the reference zoom: a size n is drawn with
// half extents n x pixelsPerWorldUnit / 0.86.
#include <cstdint>
#include <string_view>

#include "net/messages/zone_snapshot.h"
#include "render/kit/text_overlay.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "render/pictures/sprite_pipeline.h"
#include "render/pictures/texture_catalog.h"
#include "rules/hull_shapes.h"
#include "rules/item_record.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra::platform {
struct GpuTexture;
}

namespace halcyra {

struct GameClient;

// World sprite sizes are authored at this zoom.
inline constexpr float kReferenceZoom = 0.86f;

// A sprite's tint; the picture's own alpha is kept.
struct SpriteTint {
    float r = 1.0f, g = 1.0f, b = 1.0f;
};
inline constexpr SpriteTint kWhiteTint{};

// The catalogue's picture of a single-picture slot.
const platform::GpuTexture* singlePicture(const GameClient* client, SinglePicture picture);
// World passes turn alpha blending on around their sprites and translucent shapes, and back to
// the default (off) after.
void setWorldBlending(GameClient* client, bool alpha);

// Pixels per authored size unit at the current zoom (k).
float authoredSpriteScale(const GameClient* client);

// Per-axis factors a hull class picture is drawn with: (1, 1) outside 1-21.
SpriteScale shipSpriteScale(int hullClass);

// The picture at a world point, half extents n x k by m x k pixels, opaque, untinted.
void drawWorldSprite(GameClient* client, WorldPoint position, float halfWidthUnits,
                     float halfHeightUnits, float angle, const platform::GpuTexture* texture);
// The general world sprite: half extents in pixels, a pixel offset on screen and a tint. Class
// pictures are sized by their class; the special ship pulses and lies across its frame.
void drawRotatedWorldSprite(GameClient* client, WorldPoint position, float halfWidth,
                            float halfHeight, float angle, const platform::GpuTexture* texture,
                            float opacity, Vec2 offset, SpriteTint tint);
// One cell of a sprite sheet (texture rectangle left, top, right, bottom), no class sizing.
void drawWorldSheetSprite(GameClient* client, WorldPoint position, float halfWidth,
                          float halfHeight, float angle, float left, float top, float right,
                          float bottom, float opacity, const platform::GpuTexture* texture);

// What `drawRotatedWorldSprite` turns a quad into, before it is drawn: the six vertices.
struct WorldSpriteQuad {
    SpriteVertex vertices[6];
};
WorldSpriteQuad worldSpriteQuad(const GameClient* client, WorldPoint position, float halfWidth,
                                float halfHeight, float angle, const platform::GpuTexture* texture,
                                float opacity, Vec2 offset, SpriteTint tint);

// The name shown for another pilot: the record's name when it is a valid pilot name, else
// "PILOT " and the pilot number. `out` keeps its capacity between frames.
void pilotDisplayName(const ZonePilot& pilot, std::string* out);
// The rectangle of another pilot's name label beside the ship.
UiRect worldLabelRect(GameClient* client, const ZonePilot& pilot);

void drawScopeGateIcon(GameClient* client, Vec2 point, uint8_t flags);
void drawScopeMarker(GameClient* client, Vec2 point);

// A thick ellipse ring of `segments` chords into the geometry batch; nothing below 1 segment.
void drawEllipseRing(GameClient* client, Vec2 centre, float radius, float verticalScale,
                     float rotation, float thickness, const Color& colour, int segments);
// The same ellipse as a 128-point closed outline on the text overlay, or on another overlay (a
// picture's painter).
void queueOverlayEllipse(TextOverlay& overlay, Vec2 centre, float radius, float verticalScale,
                         float rotation, float strokeWidth, const Color& colour);
void drawOverlayEllipse(GameClient* client, Vec2 centre, float radius, float verticalScale,
                        float rotation, float strokeWidth, const Color& colour);

// The green link beam from `start` to `end` (pixels), its strands travelling with the clock.
void drawLinkBeam(GameClient* client, Vec2 end, Vec2 start, float strength, float phase);

// The icon of an item (core systems by their variant); null when the kind has none.
const platform::GpuTexture* itemIconTexture(const GameClient* client, const ItemRecord& item);

}  // namespace halcyra
