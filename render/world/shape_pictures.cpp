#include "render/world/shape_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/text/text_canvas.h"
#include "render/pictures/geometry_batch.h"

namespace halcyra {

namespace {

// Pictures (and tiles) kept at once: those of the shapes on screen, and the half-pixel places of
// those the camera carries along.
constexpr size_t kPictureLimit = 384;
// The GPU memory they may take (RAM on the software rasteriser).
constexpr size_t kPictureBytes = size_t{32} << 20;
constexpr size_t kAnchorLimit = 32;
// Places per pixel and axis of the pictures of a moving shape.
constexpr float kMovingSteps = 2.0f;
// Antialiased edges reach a pixel past the geometry; one more keeps rounding inside.
constexpr float kEdgeMargin = 2.0f;
// The painter's first canvas; it grows to the largest picture asked for.
constexpr int kPainterSide = 256;
// The side of a tile of a tiled picture.
constexpr int kTileSide = 64;

ShapePictures& pictures(GameClient* client) {
    if (!client->shapePictures) client->shapePictures = std::make_unique<ShapePictures>();
    return *client->shapePictures;
}

uint64_t mix(uint64_t h, uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

uint64_t bitsOf(float f) {
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof(b));
    return b;
}

struct InkBounds {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool any = false;
    bool clipped = false;  // a clip command: such a queue is not drawn as a picture
};

void widen(InkBounds* b, float x0, float y0, float x1, float y1) {
    if (!b->any) {
        *b = {x0, y0, x1, y1, true, b->clipped};
        return;
    }
    b->x0 = std::min(b->x0, x0), b->y0 = std::min(b->y0, y0);
    b->x1 = std::max(b->x1, x1), b->y1 = std::max(b->y1, y1);
}

// Where the queued shapes leave ink: strokes reach half their width past their path (lines have
// round caps, polygons round joins), sectors their thin outline.
InkBounds inkBounds(const std::vector<ShapeItem>& shapes) {
    InkBounds b;
    for (const ShapeItem& s : shapes) {
        if (s.command != 0) {
            b.clipped = true;
            continue;
        }
        const float reach = std::max(s.strokeWidth, 0.0f) * 0.5f + kEdgeMargin;
        if (!s.points.empty()) {
            float ax = s.points[0].x, ay = s.points[0].y, bx = ax, by = ay;
            for (const ShapePoint& p : s.points) {
                ax = std::min(ax, p.x), ay = std::min(ay, p.y);
                bx = std::max(bx, p.x), by = std::max(by, p.y);
            }
            widen(&b, ax - reach, ay - reach, bx + reach, by + reach);
            continue;
        }
        const float r = s.radius + (s.isArc ? 0.2f + kEdgeMargin : reach);
        widen(&b, s.x - r, s.y - r, s.x + r, s.y + r);
    }
    return b;
}

PictureAnchor& anchorFor(ShapePictures& cache, uint64_t key, bool* seen) {
    for (PictureAnchor& a : cache.anchors) {
        if (a.key == key) {
            *seen = true;
            return a;
        }
    }
    *seen = false;
    if (cache.anchors.size() < kAnchorLimit) return cache.anchors.emplace_back();
    return cache.anchors[cache.uses % kAnchorLimit];
}

ShapePicture* findPicture(ShapePictures& cache, uint64_t key) {
    for (ShapePicture& p : cache.pictures)
        if (p.key == key && p.texture != nullptr) return &p;
    return nullptr;
}

size_t pictureBytes(const ShapePicture& p) {
    return p.texture == nullptr ? 0
                                : static_cast<size_t>(platform::textureWidth(p.texture)) *
                                      static_cast<size_t>(platform::textureHeight(p.texture)) * 4;
}

void emptyPicture(ShapePictures& cache, ShapePicture& p) {
    cache.bytes -= pictureBytes(p);
    platform::releaseTexture(p.texture);
    p = ShapePicture{};
}

// A slot for a new picture of `bytes`: the least recently used pictures make room within the
// memory limit (shapes whose size changes every frame, as while the zoom moves, make a new picture
// every frame), then an empty slot is taken, a new one below the limit, else the least recently
// used.
ShapePicture& freeSlot(ShapePictures& cache, size_t bytes) {
    auto older = [](const ShapePicture& a, const ShapePicture& b) {
        if ((a.texture == nullptr) != (b.texture == nullptr)) return a.texture == nullptr;
        return a.lastUse < b.lastUse;
    };
    while (cache.bytes + bytes > kPictureBytes) {
        ShapePicture* oldest = nullptr;
        for (ShapePicture& p : cache.pictures)
            if (p.texture != nullptr && (oldest == nullptr || p.lastUse < oldest->lastUse))
                oldest = &p;
        if (oldest == nullptr) break;
        emptyPicture(cache, *oldest);
    }
    for (ShapePicture& p : cache.pictures)
        if (p.texture == nullptr) return p;
    if (cache.pictures.size() < kPictureLimit) {
        if (cache.pictures.capacity() < kPictureLimit) cache.pictures.reserve(kPictureLimit);
        return cache.pictures.emplace_back();
    }
    ShapePicture& oldest = *std::min_element(cache.pictures.begin(), cache.pictures.end(), older);
    emptyPicture(cache, oldest);
    return oldest;
}

// Rasterises the shapes with the rectangle (left, top, width, height) from the anchor's pixel at
// the painter's corner: whole pixels away from where they stand, so they keep their place inside
// the pixel. The painter's canvas is at least that large.
ShapePicture* buildPicture(GameClient* client, TextOverlay& painter, uint64_t key, Vec2 anchor,
                           int left, int top, int width, int height, PictureShapes queue,
                           const void* context) {
    ShapePictures& cache = pictures(client);
    // A flush clears only the box its shapes span, which need not cover the picture (a tile of a
    // ring): the rest would keep an earlier picture's pixels.
    if (!platform::beginCanvasDrawing(painter.target(), 0, 0, width, height)) return nullptr;
    platform::endCanvasDrawing(painter.target());
    painter.clear();
    queue(painter, {anchor.x - static_cast<float>(left), anchor.y - static_cast<float>(top)},
          context);
    if (!painter.flush()) return nullptr;
    int stride = 0;
    const uint8_t* pixels = platform::canvasPixels(painter.target(), &stride);
    if (pixels == nullptr) return nullptr;

    ShapePicture& slot =
        freeSlot(cache, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    uint32_t code = 0;
    platform::GpuTexture* texture =
        platform::createKeptTexture(client->device, width, height, &code);
    if (texture == nullptr || !platform::writeKeptTexture(client->device, texture, 0, 0, width,
                                                          height, pixels, stride / 4)) {
        platform::releaseTexture(texture);
        return nullptr;
    }
    slot = ShapePicture{key, texture, left, top, width, height, 0};
    cache.bytes += pictureBytes(slot);
    ++cache.built;
    return &slot;
}

// Where a picture of the shapes at `at` goes: the anchor's pixel and its place inside it, from
// where the same shapes stood last time.
struct Placement {
    int x = 0, y = 0;  // the anchor's pixel
    Vec2 inside;       // the anchor's place inside it
    uint64_t key = 0;  // the caller's key with that place
};

bool placePicture(GameClient* client, uint64_t key, Vec2 at, Placement* out) {
    const TextOverlay& overlay = client->textOverlay;
    if (client->device == nullptr || !overlay.initialised()) return false;
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || std::fabs(at.x) > 1e6f ||
        std::fabs(at.y) > 1e6f) {
        return false;
    }
    ShapePictures& cache = pictures(client);
    float ax = std::floor(at.x), ay = std::floor(at.y);
    float fx = at.x - ax, fy = at.y - ay;
    // Moving means standing elsewhere than in an earlier frame; a shape drawn twice in a frame
    // keeps the decision of its first drawing.
    const uint64_t frame = platform::targetClearCount(client->device);
    bool seen = false;
    PictureAnchor& last = anchorFor(cache, key, &seen);
    if (!seen || last.frame != frame) {
        const bool moving = seen && (last.fx != fx || last.fy != fy);
        last = {key, frame, fx, fy, moving};
    }
    if (last.moving) {
        fx = std::round(fx * kMovingSteps) / kMovingSteps;
        fy = std::round(fy * kMovingSteps) / kMovingSteps;
        if (fx >= 1.0f) fx -= 1.0f, ax += 1.0f;
        if (fy >= 1.0f) fy -= 1.0f, ay += 1.0f;
    }
    *out = {static_cast<int>(ax),
            static_cast<int>(ay),
            {fx, fy},
            mix(mix(key, bitsOf(fx)), bitsOf(fy))};
    return true;
}

bool ensurePainter(TextOverlay& painter, int side) {
    return painter.initialised() || painter.create(nullptr, side, side);
}

}  // namespace

uint64_t pictureKey(uint64_t kind, std::initializer_list<float> parameters) {
    uint64_t h = mix(0x5eed, kind);
    for (float p : parameters)
        h = mix(h, bitsOf(p));
    return h;
}

bool ringBandReaches(float radius, float stroke, float x0, float y0, float x1, float y1) {
    const float reach = stroke * 0.5f + kEdgeMargin;
    const float nx = std::max({x0, 0.0f, -x1}), ny = std::max({y0, 0.0f, -y1});
    const float fx = std::max(std::fabs(x0), std::fabs(x1));
    const float fy = std::max(std::fabs(y0), std::fabs(y1));
    const float outer = radius + reach, inner = std::max(radius - reach, 0.0f);
    return nx * nx + ny * ny <= outer * outer && fx * fx + fy * fy >= inner * inner;
}

void flushShapesUnderQueuedTexts(GameClient* client) {
    flushGeometryBatch(client);
    TextOverlay& overlay = client->textOverlay;
    if (overlay.queuedShapes().empty()) return;
    std::vector<TextItem>& held = pictures(client).heldTexts;
    held.swap(overlay.queuedTexts());
    overlay.flush();
    held.swap(overlay.queuedTexts());
}

bool drawShapePicture(GameClient* client, uint64_t key, Vec2 at, PictureShapes queue,
                      const void* context) {
    Placement place;
    if (!placePicture(client, key, at, &place)) return false;
    ShapePictures& cache = pictures(client);
    ShapePicture* picture = findPicture(cache, place.key);
    if (picture == nullptr) {
        TextOverlay& painter = cache.painter;
        if (!ensurePainter(painter, kPainterSide)) return false;
        painter.clear();
        queue(painter, place.inside, context);
        const InkBounds ink = inkBounds(painter.queuedShapes());
        const bool texts = !painter.queuedTexts().empty();
        painter.clear();
        if (!ink.any || ink.clipped || texts) return false;
        const int left = static_cast<int>(std::floor(ink.x0));
        const int top = static_cast<int>(std::floor(ink.y0));
        const int width = static_cast<int>(std::ceil(ink.x1)) - left;
        const int height = static_cast<int>(std::ceil(ink.y1)) - top;
        if (width <= 0 || height <= 0) return false;
        const int canvasW = platform::textTargetWidth(painter.target());
        const int canvasH = platform::textTargetHeight(painter.target());
        if ((width > canvasW || height > canvasH) &&
            !painter.setTargetSurface(std::max(width, canvasW), std::max(height, canvasH))) {
            return false;
        }
        picture = buildPicture(client, painter, place.key, place.inside, left, top, width, height,
                               queue, context);
        if (picture == nullptr) return false;
    }
    picture->lastUse = ++cache.uses;
    flushShapesUnderQueuedTexts(client);
    const TextOverlay& overlay = client->textOverlay;
    platform::compositeKeptTexture(client->device, picture->texture, place.x + picture->left,
                                   place.y + picture->top, picture->width, picture->height,
                                   platform::textTargetWidth(overlay.target()),
                                   platform::textTargetHeight(overlay.target()));
    return true;
}

bool drawTiledShapePicture(GameClient* client, uint64_t key, Vec2 at, PictureShapes queue,
                           PictureInk inked, const void* context) {
    Placement place;
    if (!placePicture(client, key, at, &place)) return false;
    ShapePictures& cache = pictures(client);
    if (!ensurePainter(cache.tilePainter, kTileSide)) return false;
    const TextOverlay& overlay = client->textOverlay;
    const int targetW = platform::textTargetWidth(overlay.target());
    const int targetH = platform::textTargetHeight(overlay.target());
    auto tileBelow = [](int offset) {
        return offset >= 0 ? offset / kTileSide : -((-offset + kTileSide - 1) / kTileSide);
    };
    const int i0 = tileBelow(-place.x), i1 = tileBelow(targetW - 1 - place.x);
    const int j0 = tileBelow(-place.y), j1 = tileBelow(targetH - 1 - place.y);
    flushShapesUnderQueuedTexts(client);
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const float x0 = static_cast<float>(i * kTileSide) - place.inside.x;
            const float y0 = static_cast<float>(j * kTileSide) - place.inside.y;
            if (!inked(x0, y0, x0 + kTileSide, y0 + kTileSide, context)) continue;
            const uint64_t tileKey =
                mix(mix(place.key, static_cast<uint32_t>(i)), static_cast<uint32_t>(j));
            ShapePicture* tile = findPicture(cache, tileKey);
            if (tile == nullptr) {
                tile = buildPicture(client, cache.tilePainter, tileKey, place.inside, i * kTileSide,
                                    j * kTileSide, kTileSide, kTileSide, queue, context);
                if (tile == nullptr) continue;
            }
            tile->lastUse = ++cache.uses;
            platform::compositeKeptTexture(client->device, tile->texture, place.x + tile->left,
                                           place.y + tile->top, tile->width, tile->height, targetW,
                                           targetH);
        }
    }
    return true;
}

void releaseShapePictures(GameClient* client) {
    if (!client->shapePictures) return;
    ShapePictures& cache = *client->shapePictures;
    for (ShapePicture& p : cache.pictures)
        platform::releaseTexture(p.texture);
    cache.pictures.clear();
    cache.bytes = 0;
    cache.anchors.clear();
    cache.painter.releaseTarget();
    cache.tilePainter.releaseTarget();
}

}  // namespace halcyra
