#pragma once
// Pictures of overlay shapes that look the same from frame to frame apart from where they stand
// (a rift gate's glow, the jurisdiction's base ring, the sensor scope's frame).
//
// The overlay rasterises every queued shape again each frame and composites the whole rectangle
// its flush spans, which for a few large translucent strokes is most of a frame. A picture is
// drawn once, by an overlay of its own with the same rasteriser, into a texture sized to its ink,
// and from then on only composited at its place: at the moment it is drawn, over what was drawn
// or queued before it and under what is queued after it, as the shapes would have been.
//
// The anchor of a picture keeps its place inside its pixel, so a picture stands exactly where its
// shapes would have been drawn. While the camera carries a shape along, that place changes every
// frame; its pictures are then made for half-pixel places (at most a quarter of a pixel off, which
// no eye follows on a shape in motion), so a moving shape needs at most four of them, and a
// flight through a zone rasterises few new ones. A shape at rest gets its exact picture again.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "render/kit/text_overlay.h"

namespace halcyra::platform {
struct GpuTexture;
}

namespace halcyra {

struct GameClient;

// Queues the shapes of one picture into an overlay, with their anchor at `anchor`.
using PictureShapes = void (*)(TextOverlay& overlay, Vec2 anchor, const void* context);

struct ShapePicture {
    uint64_t key = 0;  // the caller's key of the shapes, and the anchor's place in its pixel
    platform::GpuTexture* texture = nullptr;
    int left = 0, top = 0;  // the ink rectangle, from the anchor's pixel
    int width = 0, height = 0;
    uint64_t lastUse = 0;
};

// Where a shape (by the caller's key) stood inside its pixel in the last frame that drew it, and
// whether it had moved since the frame before.
struct PictureAnchor {
    uint64_t key = 0;
    uint64_t frame = 0;  // the target clears counted when it was drawn
    float fx = 0.0f, fy = 0.0f;
    bool moving = false;
};

struct ShapePictures {
    TextOverlay painter;              // without a device: it only rasterises, into its own canvas
    TextOverlay tilePainter;          // the same, with a canvas of one tile
    std::vector<TextItem> heldTexts;  // queued texts, aside while the shapes under them flush
    std::vector<ShapePicture> pictures;
    std::vector<PictureAnchor> anchors;
    uint64_t uses = 0;
    uint64_t built = 0;  // pictures rasterised so far
    size_t bytes = 0;    // the GPU memory the pictures take
};

// Draws the shapes that `queue` puts at `at` as their picture, composited now onto the bound
// target, after drawing the geometry and shapes queued before; builds the picture first when
// there is none for `key` at this place. `key` must tell apart every set of shapes that differs
// other than by where it stands. False when no picture can be drawn (no device or overlay
// target): the caller queues the shapes itself.
bool drawShapePicture(GameClient* client, uint64_t key, Vec2 at, PictureShapes queue,
                      const void* context);

// Whether shapes may leave ink in the rectangle (x0, y0)-(x1, y1), given in pixels from their
// anchor point. It may say yes for a rectangle they miss, never no for one they reach.
using PictureInk = bool (*)(float x0, float y0, float x1, float y1, const void* context);

// `drawShapePicture` for shapes far larger than a picture may be (the jurisdiction's rings): the
// picture is cut into square tiles on a grid from the anchor's pixel, and only the tiles that lie
// on the target and that `inked` allows are built and drawn.
bool drawTiledShapePicture(GameClient* client, uint64_t key, Vec2 at, PictureShapes queue,
                           PictureInk inked, const void* context);

// Whether a circle's stroke of this radius and width, around the anchor, can leave ink in the
// rectangle (x0, y0)-(x1, y1) from it: some point of the rectangle lies within the band's outer
// edge and some corner beyond its inner edge.
bool ringBandReaches(float radius, float stroke, float x0, float y0, float x1, float y1);

// Draws the geometry and the shapes queued so far, leaving the queued texts queued: the shapes a
// frame queues after this lie under those texts, as the shapes of one flush lie under its texts.
void flushShapesUnderQueuedTexts(GameClient* client);

// The key of a set of shapes from its parameters, in order.
uint64_t pictureKey(uint64_t kind, std::initializer_list<float> parameters);

// Lets go of every picture (with the device's other objects).
void releaseShapePictures(GameClient* client);

}  // namespace halcyra
