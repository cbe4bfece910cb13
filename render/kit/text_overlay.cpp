#include "render/kit/text_overlay.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

#include "platform/gpu/gpu_device.h"
#include "platform/text/fonts.h"
#include "platform/text/text_canvas.h"

namespace halcyra {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr Color kCoinColour{0.69f, 0.60f, 0.42f, 1.0f};
// Antialiased edges reach a pixel past the geometry.
constexpr float kEdgeMargin = 2.0f;
// Flushes of a frame past this many are drawn every time (the composer makes 15-30).
constexpr size_t kKeptFlushLimit = 64;
// Flushes in a row at one place that redraw before it stops keeping pixels.
constexpr uint32_t kUnsteadyFlushes = 3;
// Flushes in a row at one place with the same area before it keeps a whole drawing of a queue it
// could draw in parts.
constexpr uint32_t kSteadyAreas = 2;

// U+25C6 BLACK DIAMOND, the room the coin is drawn in.
constexpr std::string_view kCoinPlaceholder = "\xE2\x97\x86";

// A value cast from a table out of range draws like the last style or alignment, as a format
// index past the end must never be read.
TextStyle knownStyle(TextStyle style) {
    return static_cast<TextStyle>(std::min<int>(static_cast<int>(style), 7));
}
TextAlign knownAlign(TextAlign align) {
    return static_cast<TextAlign>(std::min<int>(static_cast<int>(align), 2));
}

platform::TextAlignment alignmentOf(int align) {
    switch (align) {
        case 1:
            return platform::TextAlignment::Centre;
        case 2:
            return platform::TextAlignment::Trailing;
        default:
            return platform::TextAlignment::Leading;
    }
}

bool hasDigit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string_view utf8ToWide(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c == 0) return kInvalidText;
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t cp = 0;
        uint32_t least = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, least = 0x10000;
        } else {
            return kInvalidText;
        }
        if (n - i <= static_cast<size_t>(extra)) return kInvalidText;
        for (int k = 1; k <= extra; ++k) {
            const unsigned b = p[i + k];
            if ((b & 0xC0) != 0x80) return kInvalidText;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalidText;
        i += 1 + extra;
    }
    return text;
}

TextSizeClass sizeClassForReferenceHeight(float referenceHeight) {
    if (referenceHeight >= 1620.0f) return 2;
    if (referenceHeight >= 900.0f) return 1;
    return 0;
}

bool applyCurrencyRule(std::string_view text, std::string* out, std::vector<uint32_t>* positions) {
    out->clear();
    positions->clear();
    if (!hasDigit(text) || (text.find("BURST") == std::string_view::npos &&
                            text.find("Burst") == std::string_view::npos)) {
        return false;
    }
    size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.size() >= 5 && (rest.substr(0, 5) == "BURST" || rest.substr(0, 5) == "Burst")) {
            positions->push_back(static_cast<uint32_t>(out->size()));
            out->append(kCoinPlaceholder);
            i += 5;
        } else {
            out->push_back(text[i]);
            ++i;
        }
    }
    return true;
}

TextOverlay::TextOverlay(TextOverlay&& other) noexcept
    : device_(std::exchange(other.device_, nullptr)),
      context_(std::exchange(other.context_, nullptr)),
      target_(std::exchange(other.target_, nullptr)),
      formats_(std::exchange(other.formats_, {})),
      texts_(std::move(other.texts_)),
      shapes_(std::move(other.shapes_)),
      spareStrings_(std::move(other.spareStrings_)),
      sparePoints_(std::move(other.sparePoints_)),
      sparePixels_(std::move(other.sparePixels_)),
      textBoxes_(std::move(other.textBoxes_)),
      shapeBoxes_(std::move(other.shapeBoxes_)),
      keptFlushes_(std::move(other.keptFlushes_)),
      keepFlushPixels_(other.keepFlushPixels_),
      frameClears_(other.frameClears_),
      flushPlace_(other.flushPlace_),
      flushCounts_(other.flushCounts_) {
    other.texts_.clear();
    other.shapes_.clear();
    other.keptFlushes_.clear();
}

TextOverlay& TextOverlay::operator=(TextOverlay&& other) noexcept {
    if (this == &other) return *this;
    releaseAll();
    device_ = std::exchange(other.device_, nullptr);
    context_ = std::exchange(other.context_, nullptr);
    target_ = std::exchange(other.target_, nullptr);
    formats_ = std::exchange(other.formats_, {});
    texts_ = std::move(other.texts_);
    shapes_ = std::move(other.shapes_);
    spareStrings_ = std::move(other.spareStrings_);
    sparePoints_ = std::move(other.sparePoints_);
    sparePixels_ = std::move(other.sparePixels_);
    textBoxes_ = std::move(other.textBoxes_);
    shapeBoxes_ = std::move(other.shapeBoxes_);
    keptFlushes_ = std::move(other.keptFlushes_);
    keepFlushPixels_ = other.keepFlushPixels_;
    frameClears_ = other.frameClears_;
    flushPlace_ = other.flushPlace_;
    flushCounts_ = other.flushCounts_;
    other.texts_.clear();
    other.shapes_.clear();
    other.keptFlushes_.clear();
    return *this;
}

TextOverlay::~TextOverlay() {
    releaseAll();
}

void TextOverlay::releaseAll() {
    texts_.clear();
    shapes_.clear();
    releaseTarget();
    for (const platform::TextFormat*& format : formats_) {
        platform::releaseTextFormat(format);
        format = nullptr;
    }
    platform::releaseTextContext(context_);
    context_ = nullptr;
    device_ = nullptr;
}

void swapTextOverlays(TextOverlay& a, TextOverlay& b) {
    TextOverlay held(std::move(a));
    a = std::move(b);
    b = std::move(held);
}

bool TextOverlay::fontHasGlyph(std::string_view family, uint32_t codePoint) {
    return platform::fontHasGlyph(family, codePoint);
}

bool TextOverlay::create(platform::GpuDevice* device, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    device_ = device;
    platform::releaseTextContext(context_);
    context_ = platform::createTextContext();
    if (context_ == nullptr) return false;
    const std::string_view family =
        platform::fontFamilyInstalled("Bahnschrift") ? "Bahnschrift" : "Segoe UI";
    for (int sizeClass = 0; sizeClass < 3; ++sizeClass) {
        for (int style = 0; style < 8; ++style) {
            for (int align = 0; align < kTextAlignCount; ++align) {
                const platform::TextFormat*& slot = formats_[formatIndex(
                    sizeClass, static_cast<TextStyle>(style), static_cast<TextAlign>(align))];
                platform::releaseTextFormat(slot);
                slot = platform::createTextFormat(
                    family, kTextStyles[style].weight,
                    kTextStyles[style].size * kTextSizeFactors[sizeClass], alignmentOf(align));
                if (slot == nullptr) return false;
            }
        }
    }
    if (!setTargetSurface(width, height)) return false;
    if (texts_.capacity() < 32) texts_.reserve(32);
    return true;
}

bool TextOverlay::attachToSwapChain(platform::GpuDevice* device, platform::Window* window) {
    if (device == nullptr || window == nullptr) return false;
    int width = 0, height = 0;
    if (!platform::bindWindowTarget(device, window, &width, &height)) return false;
    return create(device, width, height);
}

bool TextOverlay::setTargetSurface(int width, int height) {
    if (context_ == nullptr) return false;
    releaseTarget();
    uint32_t code = 0;
    target_ = platform::createTextTarget(device_, width, height, &code);
    return target_ != nullptr;
}

bool TextOverlay::retarget(platform::Window* window) {
    if (context_ == nullptr || device_ == nullptr || window == nullptr) return false;
    releaseTarget();
    int width = 0, height = 0;
    if (!platform::bindWindowTarget(device_, window, &width, &height)) return false;
    return setTargetSurface(width, height);
}

// The kept pixels go with the target (a new one may have another size).
void TextOverlay::releaseTarget() {
    platform::releaseTextTarget(target_);
    target_ = nullptr;
    forgetKeptFlushes();
}

// Each queue position keeps the string and point list it had the last time a flush used it. A
// frame flushes many times with different queues, but a frame like the one before it puts the
// same items at the same positions, so from its second frame on every buffer is already long
// enough and nothing is allocated.
TextItem& TextOverlay::nextText() {
    const size_t position = texts_.size();
    TextItem& item = texts_.emplace_back();
    if (position < spareStrings_.size()) item.text = std::move(spareStrings_[position]);
    return item;
}

ShapeItem& TextOverlay::nextShape() {
    const size_t position = shapes_.size();
    ShapeItem& shape = shapes_.emplace_back();
    if (position < sparePoints_.size()) {
        shape.points = std::move(sparePoints_[position]);
        shape.points.clear();
    }
    if (position < sparePixels_.size()) {
        shape.pixels = std::move(sparePixels_[position]);
        shape.pixels.clear();
    }
    return shape;
}

void TextOverlay::recycleQueues() {
    if (spareStrings_.size() < texts_.size()) spareStrings_.resize(texts_.size());
    for (size_t i = 0; i < texts_.size(); ++i) {
        if (texts_[i].text.capacity() > spareStrings_[i].capacity())
            spareStrings_[i] = std::move(texts_[i].text);
    }
    if (sparePoints_.size() < shapes_.size()) sparePoints_.resize(shapes_.size());
    for (size_t i = 0; i < shapes_.size(); ++i) {
        if (shapes_[i].points.capacity() > sparePoints_[i].capacity())
            sparePoints_[i] = std::move(shapes_[i].points);
    }
    if (sparePixels_.size() < shapes_.size()) sparePixels_.resize(shapes_.size());
    for (size_t i = 0; i < shapes_.size(); ++i) {
        if (shapes_[i].pixels.capacity() > sparePixels_[i].capacity())
            sparePixels_[i] = std::move(shapes_[i].pixels);
    }
    texts_.clear();
    shapes_.clear();
}

void TextOverlay::addText(std::string_view text, UiRect rect, TextStyle style, TextAlign align,
                          const Color& colour, float scale, bool wrap) {
    if (text.empty() || !(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
    TextItem& item = nextText();
    item.text.assign(utf8ToWide(text));
    item.rect = rect;
    item.style = knownStyle(style);
    item.align = knownAlign(align);
    item.colour = colour;
    item.sizeClass = 0;
    item.scale = std::max(scale, 0.1f);
    item.wrap = wrap;
    item.fitted = false;
}

void TextOverlay::addScaledText(std::string_view text, UiRect rect, TextStyle style,
                                TextAlign align, const Color& colour, float referenceHeight) {
    if (text.empty()) return;
    TextItem& item = nextText();
    item.text.assign(utf8ToWide(text));
    item.rect = rect;
    item.style = knownStyle(style);
    item.align = knownAlign(align);
    item.colour = colour;
    item.sizeClass = sizeClassForReferenceHeight(referenceHeight);
    item.scale = 1.0f;
    item.wrap = false;
    item.fitted = false;
}

void TextOverlay::addFittedText(std::string_view text, UiRect rect, TextStyle style,
                                const Color& colour, float maxScale) {
    if (text.empty() || !(rect.width > 0.0f) || !(rect.height > 0.0f) || context_ == nullptr)
        return;
    style = knownStyle(style);
    const std::string_view checked = utf8ToWide(text);
    float scale = std::max(maxScale, 0.1f);
    platform::LayoutRequest request;
    request.key = checked;
    request.text = checked;
    request.format = formats_[formatIndex(0, style, TextAlign::Centre)];
    if (const platform::TextLayout* layout = platform::layoutFor(context_, request)) {
        const platform::LayoutExtents e = platform::layoutExtents(layout);
        if (e.inkWidth > 0.0f && e.inkHeight > 0.0f) {
            scale = std::min(
                {std::max(maxScale, 0.1f), rect.width / e.inkWidth, rect.height / e.inkHeight});
        }
    }
    TextItem& item = nextText();
    item.text.assign(checked);
    item.rect = rect;
    item.style = style;
    item.align = TextAlign::Centre;
    item.colour = colour;
    item.sizeClass = 0;
    item.scale = std::max(scale, 0.1f);
    item.wrap = false;
    item.fitted = true;
}

void TextOverlay::addCircle(float x, float y, float radius, float strokeWidth,
                            const Color& colour) {
    if (!(radius > 0.0f)) return;
    ShapeItem& s = nextShape();
    s.x = x, s.y = y, s.radius = radius, s.strokeWidth = strokeWidth, s.colour = colour;
}

void TextOverlay::addProgressRing(float x, float y, float radius, float width, float fraction,
                                  const Color& colour) {
    if (!(radius > 0.0f) || !(width > 0.0f) || !(fraction > 0.0f)) return;
    ShapeItem& s = nextShape();
    s.x = x, s.y = y, s.radius = radius, s.strokeWidth = width;
    s.fraction = std::min(fraction, 1.0f);
    s.colour = colour;
}

void TextOverlay::addCrescent(float x, float y, float radius, float strokeWidth,
                              const Color& colour, float cutX, float cutY, float cutRadius) {
    if (!(radius > 0.0f)) return;
    ShapeItem& s = nextShape();
    s.x = x, s.y = y, s.radius = radius, s.strokeWidth = strokeWidth, s.colour = colour;
    s.cutX = cutX, s.cutY = cutY, s.cutRadius = cutRadius;
}

void TextOverlay::addArc(float x, float y, float outerRadius, float innerRadius, float startAngle,
                         float sweep, const Color& colour) {
    if (!(outerRadius > 0.0f) || innerRadius < 0.0f || innerRadius >= outerRadius ||
        !(sweep > 0.0f)) {
        return;
    }
    ShapeItem& s = nextShape();
    s.x = x, s.y = y, s.radius = outerRadius, s.strokeWidth = 0.0f, s.colour = colour;
    s.isArc = true;
    s.innerRadius = innerRadius;
    s.startAngle = startAngle;
    s.sweep = std::min(sweep, kTwoPi);
}

void TextOverlay::addLine(float x1, float y1, float x2, float y2, float width,
                          const Color& colour) {
    if (!(width > 0.0f)) return;
    ShapeItem& s = nextShape();
    s.strokeWidth = width, s.colour = colour;
    s.points.push_back({x1, y1});
    s.points.push_back({x2, y2});
}

void TextOverlay::addPolygon(const ShapePoint* points, size_t count, float strokeWidth,
                             const Color& colour) {
    if (points == nullptr || count < 3) return;
    ShapeItem& s = nextShape();
    s.strokeWidth = strokeWidth, s.colour = colour;
    s.points.assign(points, points + count);
}

void TextOverlay::addPolyline(const ShapePoint* points, size_t count, float width,
                              const Color& colour) {
    if (points == nullptr || count < 2 || !(width > 0.0f)) return;
    ShapeItem& s = nextShape();
    s.strokeWidth = width, s.colour = colour, s.openPath = true;
    s.points.assign(points, points + count);
}

void TextOverlay::addPolygonSet(const ShapePoint* points, size_t count, size_t corners,
                                const Color& colour) {
    if (points == nullptr || corners < 3 || count < corners) return;
    ShapeItem& s = nextShape();
    s.colour = colour, s.pathCorners = static_cast<int32_t>(corners);
    s.points.assign(points, points + count - count % corners);
}

void TextOverlay::addPixels(int x, int y, int width, int height, const uint32_t* pixels) {
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    ShapeItem& s = nextShape();
    s.x = static_cast<float>(x), s.y = static_cast<float>(y), s.pixelWidth = width;
    s.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
}

void TextOverlay::pushCircleClip(float x, float y, float radius) {
    ShapeItem& s = nextShape();
    s.x = x, s.y = y, s.radius = radius, s.command = 1;
}

void TextOverlay::popClip() {
    nextShape().command = -1;
}

void TextOverlay::clear() {
    recycleQueues();
}

bool TextOverlay::itemBounds(const TextItem& item, UiRect* bounds) {
    if (!item.fitted) {
        // Drawn from its rounded origin and clipped to its box there.
        *bounds = {std::floor(item.rect.x + 0.5f), std::floor(item.rect.y + 0.5f), item.rect.width,
                   item.rect.height};
        return true;
    }
    const float s = item.scale;
    platform::LayoutRequest request;
    request.key = item.text;
    request.text = item.text;
    request.format = formats_[formatIndex(item.sizeClass, item.style, item.align)];
    const platform::TextLayout* layout = platform::layoutFor(context_, request);
    if (layout == nullptr) return false;
    const platform::LayoutExtents e = platform::layoutExtents(layout);
    const float cx = item.rect.x + item.rect.width * 0.5f;
    const float cy = item.rect.y + item.rect.height * 0.5f;
    *bounds = {cx - e.inkWidth * s * 0.5f - kEdgeMargin, cy - e.inkHeight * s * 0.5f - kEdgeMargin,
               e.inkWidth * s + 2 * kEdgeMargin, e.inkHeight * s + 2 * kEdgeMargin};
    return true;
}

namespace {

// Bitwise, so that an item equals its copy whatever its floats hold (-0 and NaN included).
bool sameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool sameColour(const Color& a, const Color& b) {
    return sameBits(a.r, b.r) && sameBits(a.g, b.g) && sameBits(a.b, b.b) && sameBits(a.a, b.a);
}

// Every field of an item decides its pixels; a new field must be compared here too.
static_assert(sizeof(TextItem) == sizeof(std::string) + 48, "compare the new field in sameText");
bool sameText(const TextItem& a, const TextItem& b) {
    return a.text == b.text && sameBits(a.rect.x, b.rect.x) && sameBits(a.rect.y, b.rect.y) &&
           sameBits(a.rect.width, b.rect.width) && sameBits(a.rect.height, b.rect.height) &&
           a.style == b.style && a.align == b.align && sameColour(a.colour, b.colour) &&
           a.sizeClass == b.sizeClass && sameBits(a.scale, b.scale) && a.wrap == b.wrap &&
           a.fitted == b.fitted;
}

static_assert(sizeof(ShapeItem) ==
                  sizeof(std::vector<ShapePoint>) + sizeof(std::vector<uint32_t>) + 80,
              "compare the new field in sameShape");
bool sameShape(const ShapeItem& a, const ShapeItem& b) {
    if (a.command != b.command || a.isArc != b.isArc || a.openPath != b.openPath ||
        a.pathCorners != b.pathCorners || a.points.size() != b.points.size() ||
        a.pixelWidth != b.pixelWidth || a.pixels != b.pixels || !sameColour(a.colour, b.colour)) {
        return false;
    }
    const float fa[] = {a.x,          a.y,     a.radius, a.strokeWidth, a.fraction, a.innerRadius,
                        a.startAngle, a.sweep, a.cutX,   a.cutY,        a.cutRadius};
    const float fb[] = {b.x,          b.y,     b.radius, b.strokeWidth, b.fraction, b.innerRadius,
                        b.startAngle, b.sweep, b.cutX,   b.cutY,        b.cutRadius};
    for (size_t i = 0; i < std::size(fa); ++i)
        if (!sameBits(fa[i], fb[i])) return false;
    for (size_t i = 0; i < a.points.size(); ++i) {
        if (!sameBits(a.points[i].x, b.points[i].x) || !sameBits(a.points[i].y, b.points[i].y))
            return false;
    }
    return true;
}

void widen(float* x0, float* y0, float* x1, float* y1, bool* any, float ax, float ay, float bx,
           float by) {
    if (!(bx > ax) || !(by > ay)) return;
    if (!*any) {
        *x0 = ax, *y0 = ay, *x1 = bx, *y1 = by;
        *any = true;
        return;
    }
    *x0 = std::min(*x0, ax), *y0 = std::min(*y0, ay);
    *x1 = std::max(*x1, bx), *y1 = std::max(*y1, by);
}

// The whole pixels that cover the float box, within the canvas.
PixelRect coveringPixels(float x0, float y0, float x1, float y1, int width, int height) {
    const int ix0 = static_cast<int>(std::floor(std::clamp(x0, 0.0f, static_cast<float>(width))));
    const int iy0 = static_cast<int>(std::floor(std::clamp(y0, 0.0f, static_cast<float>(height))));
    const int ix1 = static_cast<int>(std::ceil(std::clamp(x1, 0.0f, static_cast<float>(width))));
    const int iy1 = static_cast<int>(std::ceil(std::clamp(y1, 0.0f, static_cast<float>(height))));
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

bool meets(const PixelRect& r, float x0, float y0, float x1, float y1) {
    return x1 > static_cast<float>(r.x) && x0 < static_cast<float>(r.x + r.width) &&
           y1 > static_cast<float>(r.y) && y0 < static_cast<float>(r.y + r.height);
}

// A ring, a progress ring or a sector with a hole leaves no ink in the disc of this radius around
// its centre; 0 for other shapes. A part redrawn within the hole of a dial's rings (the figure at
// its centre) need not stroke them, which costs Cairo the whole ring however little is drawn.
float inkHoleRadius(const ShapeItem& s) {
    if (s.command != 0 || s.pixelWidth > 0 || s.cutRadius > 0.0f || !s.points.empty()) return 0.0f;
    if (s.isArc) return s.innerRadius > 0.0f ? s.innerRadius - 0.2f - kEdgeMargin : 0.0f;
    if (s.strokeWidth <= 0.0f) return 0.0f;
    return s.radius - s.strokeWidth * 0.5f - kEdgeMargin;
}

// Whether the rectangle lies wholly inside the disc.
bool insideDisc(const PixelRect& r, float cx, float cy, float radius) {
    if (!(radius > 0.0f)) return false;
    const float dx = std::max(std::fabs(static_cast<float>(r.x) - cx),
                              std::fabs(static_cast<float>(r.x + r.width) - cx));
    const float dy = std::max(std::fabs(static_cast<float>(r.y) - cy),
                              std::fabs(static_cast<float>(r.y + r.height) - cy));
    return dx * dx + dy * dy < radius * radius;
}

void shapeBounds(const ShapeItem& s, float* x0, float* y0, float* x1, float* y1, bool* any) {
    if (s.command != 0) return;
    if (s.pixelWidth > 0) {
        const float rows = static_cast<float>(s.pixels.size() / static_cast<size_t>(s.pixelWidth));
        widen(x0, y0, x1, y1, any, s.x, s.y, s.x + static_cast<float>(s.pixelWidth), s.y + rows);
        return;
    }
    const float pad = std::max(s.strokeWidth, 0.0f) * 0.5f + kEdgeMargin;
    if (!s.points.empty()) {
        float ax = s.points[0].x, ay = s.points[0].y, bx = ax, by = ay;
        for (const ShapePoint& p : s.points) {
            ax = std::min(ax, p.x), ay = std::min(ay, p.y);
            bx = std::max(bx, p.x), by = std::max(by, p.y);
        }
        // Round joins and caps stay within half the width; flat polygon corners are mitred up to
        // ten times that.
        const float reach = s.openPath || s.points.size() == 2
                                ? pad
                                : std::max(s.strokeWidth, 0.0f) * 5.0f + kEdgeMargin;
        widen(x0, y0, x1, y1, any, ax - reach, ay - reach, bx + reach, by + reach);
        return;
    }
    if (s.isArc && s.sweep > 0.0f && s.sweep < kTwoPi && std::isfinite(s.startAngle)) {
        // The sector's corners, the outer circle's extremes within its sweep, and the centre when
        // it has no hole; the outline's mitred corners reach up to 2 pixels beyond them.
        const float a0 = s.startAngle, a1 = s.startAngle + s.sweep;
        const float R = s.radius, r = std::max(s.innerRadius, 0.0f);
        float ax = s.x + std::cos(a0) * R, ay = s.y + std::sin(a0) * R, bx = ax, by = ay;
        const auto include = [&](float px, float py) {
            ax = std::min(ax, px), ay = std::min(ay, py);
            bx = std::max(bx, px), by = std::max(by, py);
        };
        include(s.x + std::cos(a1) * R, s.y + std::sin(a1) * R);
        include(s.x + std::cos(a0) * r, s.y + std::sin(a0) * r);
        include(s.x + std::cos(a1) * r, s.y + std::sin(a1) * r);
        constexpr float kQuarter = kTwoPi / 4.0f;
        constexpr float kAxisX[4] = {1.0f, 0.0f, -1.0f, 0.0f};
        constexpr float kAxisY[4] = {0.0f, 1.0f, 0.0f, -1.0f};
        const double first = std::ceil(static_cast<double>(a0) / kQuarter);
        for (double k = first; k * kQuarter <= a1 && k < first + 5.0; k += 1.0) {
            const int q = static_cast<int>(std::fmod(std::fmod(k, 4.0) + 4.0, 4.0));
            include(s.x + kAxisX[q] * R, s.y + kAxisY[q] * R);
        }
        const float reach = 0.2f + 2.0f + kEdgeMargin;
        widen(x0, y0, x1, y1, any, ax - reach, ay - reach, bx + reach, by + reach);
        return;
    }
    const float r = s.radius + (s.isArc ? 0.2f + kEdgeMargin : pad);
    widen(x0, y0, x1, y1, any, s.x - r, s.y - r, s.x + r, s.y + r);
}

}  // namespace

// Flushes are told apart by their place in their frame. Every frame starts by clearing its target
// (another window's or the live view's frame clears its own), so clears counted since the last
// flush mean that this one begins a frame.
size_t TextOverlay::nextFlushPlace() {
    const uint64_t clears = platform::targetClearCount(device_);
    if (clears != frameClears_) {
        frameClears_ = clears;
        flushPlace_ = 0;
    }
    return flushPlace_++;
}

TextOverlay::KeptFlush* TextOverlay::keptFlushAt(size_t place) {
    if (!keepFlushPixels_ || place >= kKeptFlushLimit || !platform::canKeepPixels(target_)) {
        return nullptr;
    }
    if (keptFlushes_.size() <= place) keptFlushes_.resize(place + 1);
    return &keptFlushes_[place];
}

bool TextOverlay::repeatsKeptFlush(const KeptFlush& kept) const {
    if (kept.textCount != texts_.size() || kept.shapeCount != shapes_.size()) return false;
    for (size_t i = 0; i < shapes_.size(); ++i)
        if (!sameShape(kept.shapes[i], shapes_[i])) return false;
    for (size_t i = 0; i < texts_.size(); ++i)
        if (!sameText(kept.texts[i], texts_[i])) return false;
    return true;
}

// The ink box of every queued item, and the pixels they cover together.
PixelRect TextOverlay::measureQueue() {
    textBoxes_.resize(texts_.size());
    shapeBoxes_.resize(shapes_.size());
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (size_t i = 0; i < shapes_.size(); ++i) {
        InkBox& box = shapeBoxes_[i];
        bool inked = false;
        shapeBounds(shapes_[i], &box.x0, &box.y0, &box.x1, &box.y1, &inked);
        if (!inked) box = InkBox{};
        widen(&x0, &y0, &x1, &y1, &any, box.x0, box.y0, box.x1, box.y1);
    }
    for (size_t i = 0; i < texts_.size(); ++i) {
        InkBox& box = textBoxes_[i];
        UiRect r;
        box = InkBox{};
        if (itemBounds(texts_[i], &r)) box = {r.x, r.y, r.x + r.width, r.y + r.height};
        widen(&x0, &y0, &x1, &y1, &any, box.x0, box.y0, box.x1, box.y1);
    }
    if (!any) return {};
    return coveringPixels(x0, y0, x1, y1, platform::textTargetWidth(target_),
                          platform::textTargetHeight(target_));
}

// The parts of `area` where this queue and the kept one can differ: wherever an item that is not
// the same at the same place left ink or leaves it now. Unchanged items keep their places and
// order, so everywhere else both draw the same. Items changed far apart (a distance in a list, a
// draft at the foot of a window) give parts of their own, so that the pixels between them are
// neither drawn nor uploaded again. A changed clip reaches every shape after it: the one part is
// then the whole area, and the answer false. Queues of another length pair the items they begin
// and end with alike, so that an item that comes or goes (a caret that blinks) does not count
// every item after it as changed.
bool TextOverlay::changedParts(const KeptFlush& kept, const PixelRect& area,
                               PixelParts* changed) const {
    changed->count = 0;
    const int width = platform::textTargetWidth(target_);
    const int height = platform::textTargetHeight(target_);
    const auto add = [&](const InkBox& b) {
        if (!(b.x1 > b.x0 && b.y1 > b.y0)) return;
        changed->add(
            platform::intersection(coveringPixels(b.x0, b.y0, b.x1, b.y1, width, height), area));
    };
    // Calls `differ(before, now)` for each pair that differs and each item without a pair (the
    // other index then past its list's end); false as soon as it does.
    const auto eachDifference = [](size_t beforeCount, size_t nowCount, auto same, auto differ) {
        if (beforeCount == nowCount) {
            for (size_t i = 0; i < nowCount; ++i)
                if (!same(i, i) && !differ(i, i)) return false;
            return true;
        }
        const size_t shorter = std::min(beforeCount, nowCount);
        size_t head = 0;
        while (head < shorter && same(head, head))
            ++head;
        size_t tail = 0;
        while (tail < shorter - head && same(beforeCount - 1 - tail, nowCount - 1 - tail))
            ++tail;
        for (size_t i = head; i < beforeCount - tail; ++i)
            if (!differ(i, nowCount)) return false;
        for (size_t i = head; i < nowCount - tail; ++i)
            if (!differ(beforeCount, i)) return false;
        return true;
    };
    const bool shapesBounded = eachDifference(
        kept.shapeCount, shapes_.size(),
        [&](size_t b, size_t n) { return sameShape(kept.shapes[b], shapes_[n]); },
        [&](size_t b, size_t n) {
            const bool before = b < kept.shapeCount, now = n < shapes_.size();
            if ((before && kept.shapes[b].command != 0) || (now && shapes_[n].command != 0))
                return false;
            if (before) add(kept.shapeBoxes[b]);
            if (now) add(shapeBoxes_[n]);
            return true;
        });
    if (!shapesBounded) {
        changed->count = 0;
        changed->add(area);
        return false;
    }
    eachDifference(
        kept.textCount, texts_.size(),
        [&](size_t b, size_t n) { return sameText(kept.texts[b], texts_[n]); },
        [&](size_t b, size_t n) {
            if (b < kept.textCount) add(kept.textBoxes[b]);
            if (n < texts_.size()) add(textBoxes_[n]);
            return true;
        });
    return true;
}

// Whether the changed parts (`changedParts_`) are a small part of the area only, which redrawing
// into kept pixels is worth: clearly less than what drawing the queue anew would draw, which for
// items far apart (`apart`, in `inkParts_`) is only the parts they cover.
bool TextOverlay::changesLittle(const PixelRect& area, bool apart) const {
    const int64_t drawn = apart ? inkParts_.pixels() : pixelCount(area);
    return 4 * changedParts_.pixels() < 3 * drawn;
}

// Whether the queue differs from the one kept at its place, over the same area, in a small part
// only (see changesLittle).
bool TextOverlay::changesLittleFromKept(const KeptFlush& kept, const PixelRect& area, bool apart) {
    if (!kept.queueHeld || area.empty() || !(kept.area == area)) return false;
    changedParts(kept, area, &changedParts_);
    return changesLittle(area, apart);
}

// Copies the queue into the entry item by item, so that the entry's strings and point lists keep
// their capacity and a frame like the last one allocates nothing.
void TextOverlay::keepQueue(KeptFlush& kept, const PixelRect& area, bool held, bool copyQueue) {
    kept.area = area;
    kept.held = held;
    kept.queueHeld = copyQueue;
    if (!copyQueue) return;
    if (kept.texts.size() < texts_.size()) {
        kept.texts.resize(texts_.size());
        kept.textBoxes.resize(texts_.size());
    }
    for (size_t i = 0; i < texts_.size(); ++i) {
        TextItem& to = kept.texts[i];
        const TextItem& from = texts_[i];
        to.text.assign(from.text);
        to.rect = from.rect, to.style = from.style, to.align = from.align;
        to.colour = from.colour, to.sizeClass = from.sizeClass, to.scale = from.scale;
        to.wrap = from.wrap, to.fitted = from.fitted;
        kept.textBoxes[i] = textBoxes_[i];
    }
    kept.textCount = texts_.size();
    if (kept.shapes.size() < shapes_.size()) {
        kept.shapes.resize(shapes_.size());
        kept.shapeBoxes.resize(shapes_.size());
    }
    for (size_t i = 0; i < shapes_.size(); ++i) {
        ShapeItem& to = kept.shapes[i];
        const ShapeItem& from = shapes_[i];
        to.points.assign(from.points.begin(), from.points.end());
        to.x = from.x, to.y = from.y, to.radius = from.radius, to.strokeWidth = from.strokeWidth;
        to.fraction = from.fraction, to.innerRadius = from.innerRadius;
        to.startAngle = from.startAngle, to.sweep = from.sweep;
        to.cutX = from.cutX, to.cutY = from.cutY, to.cutRadius = from.cutRadius;
        to.colour = from.colour, to.command = from.command;
        to.isArc = from.isArc, to.openPath = from.openPath, to.pathCorners = from.pathCorners;
        to.pixelWidth = from.pixelWidth;
        to.pixels.assign(from.pixels.begin(), from.pixels.end());
        kept.shapeBoxes[i] = shapeBoxes_[i];
    }
    kept.shapeCount = shapes_.size();
}

bool TextOverlay::insideClipCircles(const InkBox& box, size_t count) const {
    // Cairo draws a clip circle as a flattened arc within a tenth of a pixel of the circle and
    // smooths its edge over a pixel: two pixels inside it, nothing is cut.
    constexpr float kMargin = 2.0f;
    for (size_t i = 0; i < count; ++i) {
        const ClipCircle& c = clipCircles_[i];
        const float limit = c.radius - kMargin;
        if (!(limit > 0.0f)) return false;
        const float dx = std::max(std::fabs(box.x0 - c.x), std::fabs(box.x1 - c.x));
        const float dy = std::max(std::fabs(box.y0 - c.y), std::fabs(box.y1 - c.y));
        if (!(dx * dx + dy * dy <= limit * limit)) return false;
    }
    return true;
}

// Draws the queued items whose ink can reach the `drawn` rectangle, in order.
void TextOverlay::drawItemsMeeting(const PixelRect& drawn) {
    int openClips = 0;
    // The circles of the clips pushed so far. A shape well inside all of them is drawn without
    // them: a curved clip costs Cairo several times the shape, and changes none of its pixels.
    size_t circles = 0;
    // Shapes in a row drawn without the clips share one change of the clip: every shape sets the
    // state it draws with.
    bool unclipped = false;
    for (size_t i = 0; i < shapes_.size(); ++i) {
        const ShapeItem& shape = shapes_[i];
        const InkBox& b = shapeBoxes_[i];
        if (shape.command == 0 && (!meets(drawn, b.x0, b.y0, b.x1, b.y1) ||
                                   insideDisc(drawn, shape.x, shape.y, inkHoleRadius(shape))))
            continue;
        const int clipsBefore = openClips;
        if (shape.command == 0 && openClips > 0 && static_cast<size_t>(openClips) == circles &&
            shape.cutRadius <= 0.0f && insideClipCircles(b, circles)) {
            if (!unclipped) platform::canvasBeginUnclipped(target_);
            unclipped = true;
            drawShape(shape, &openClips);
            continue;
        }
        if (unclipped) platform::canvasEndUnclipped(target_);
        unclipped = false;
        drawShape(shape, &openClips);
        if (openClips > clipsBefore) {
            if (circles < clipCircles_.size() && static_cast<size_t>(clipsBefore) == circles)
                clipCircles_[circles++] = {shape.x, shape.y, shape.radius};
        } else if (openClips < clipsBefore && circles > static_cast<size_t>(openClips)) {
            circles = static_cast<size_t>(openClips);
        }
    }
    if (unclipped) platform::canvasEndUnclipped(target_);
    while (openClips > 0) {
        platform::canvasPopClip(target_);
        --openClips;
    }
    for (size_t i = 0; i < texts_.size(); ++i) {
        const InkBox& b = textBoxes_[i];
        if (meets(drawn, b.x0, b.y0, b.x1, b.y1)) drawTextItem(texts_[i]);
    }
    platform::canvasSetTransform(target_, 1.0f, 0.0f, 0.0f);
}

// Draws the items that reach the `drawn` part of `area`, clipped to the whole area as a drawing of
// all of it is, and keeps only that part; with an entry, the pixels go into its slot, which then
// holds `area`.
bool TextOverlay::drawQueue(const PixelRect& drawn, KeptFlush* kept, size_t place,
                            const PixelRect& area) {
    if (!platform::beginCanvasRedraw(target_, drawn.x, drawn.y, drawn.width, drawn.height, area.x,
                                     area.y, area.width, area.height)) {
        if (kept != nullptr) keepQueue(*kept, area, false, false);
        return true;
    }
    drawItemsMeeting(drawn);
    if (kept == nullptr) return platform::endCanvasDrawing(target_);
    if (kept->misses >= kUnsteadyFlushes) {
        platform::dropKeptSlot(target_, place);
        keepQueue(*kept, area, false, true);
        return platform::endCanvasDrawing(target_);
    }
    bool held = false;
    const bool ok = platform::endCanvasDrawingKept(target_, place, area.x, area.y, area.width,
                                                   area.height, &held);
    keepQueue(*kept, area, held && ok, held && ok);
    return ok;
}

// Redraws the changed parts into the kept pixels of the same area, each part cleared, drawn and
// uploaded on its own, and composites the slot once. A slot that cannot take a part (a failed
// upload) lets go of its pixels, and the whole area is drawn again.
bool TextOverlay::redrawChangedParts(KeptFlush* kept, size_t place, const PixelRect& area) {
    if (changedParts_.count == 1) return drawQueue(changedParts_.parts[0], kept, place, area);
    bool ok = true;
    for (size_t i = 0; i < changedParts_.count; ++i) {
        const PixelRect& part = changedParts_.parts[i];
        if (!platform::beginCanvasRedraw(target_, part.x, part.y, part.width, part.height, area.x,
                                         area.y, area.width, area.height))
            continue;
        drawItemsMeeting(part);
        bool held = false;
        ok = platform::endCanvasDrawingKept(target_, place, area.x, area.y, area.width, area.height,
                                            &held, false) &&
             ok;
        if (!held) {
            keepQueue(*kept, area, false, false);
            return drawQueue(area, kept, place, area) && ok;
        }
    }
    platform::compositeKeptPixels(target_, place);
    keepQueue(*kept, area, ok, ok);
    return ok;
}

// A queue of items far apart (arcs around a ring, captions across the window, labels over the
// ships in view) leaves most of the rectangle around them empty; drawn as the separate rectangles
// its items cover, the empty pixels are neither cleared, uploaded nor composited, and compositing
// nothing there would have left the window as it was. Overlapping items fall in one part, so each
// part is drawn with every item that reaches it, in order. False when the area is best drawn
// whole.
bool TextOverlay::separateInkParts(const PixelRect& area) {
    inkParts_.count = 0;
    const int width = platform::textTargetWidth(target_);
    const int height = platform::textTargetHeight(target_);
    const auto add = [&](const InkBox& b) {
        if (b.x1 > b.x0 && b.y1 > b.y0)
            inkParts_.add(coveringPixels(b.x0, b.y0, b.x1, b.y1, width, height));
    };
    for (size_t i = 0; i < shapes_.size(); ++i)
        if (shapes_[i].command == 0) add(shapeBoxes_[i]);
    for (size_t i = 0; i < texts_.size(); ++i)
        add(textBoxes_[i]);
    // Every part costs a composite of its own: worth it only where it spares most of the area.
    return inkParts_.count >= 2 && 2 * inkParts_.pixels() <= pixelCount(area);
}

// A whole drawing of a queue whose pixels are not kept, part by part where it has separate parts
// (`apart`, in `inkParts_`).
bool TextOverlay::drawQueueInParts(KeptFlush* kept, size_t place, const PixelRect& area,
                                   bool apart) {
    if (!apart || !platform::canvasCompositesApart(target_, inkParts_.count))
        return drawQueue(area, kept, place, area);
    if (kept != nullptr) {
        platform::dropKeptSlot(target_, place);
        keepQueue(*kept, area, false, true);
    }
    bool ok = true;
    for (size_t i = 0; i < inkParts_.count; ++i)
        ok = drawQueue(inkParts_.parts[i], nullptr, place, area) && ok;
    ++flushCounts_.inParts;
    return ok;
}

bool TextOverlay::flush() {
    if (target_ == nullptr || context_ == nullptr) return true;
    if (texts_.empty() && shapes_.empty()) return true;
    const size_t place = nextFlushPlace();
    KeptFlush* kept = keptFlushAt(place);
    if (kept != nullptr && kept->held && repeatsKeptFlush(*kept) &&
        platform::compositeKeptPixels(target_, place)) {
        kept->misses = 0;
        ++flushCounts_.repeated;
        recycleQueues();
        return true;
    }
    const PixelRect area = measureQueue();
    // Whether the queue falls in separate parts, worked out once for every choice below.
    const bool apart = !area.empty() && separateInkParts(area);
    if (kept != nullptr) {
        kept->areaRepeats = kept->area == area ? std::min(kept->areaRepeats + 1, kSteadyAreas) : 0;
        // A place that stopped keeping pixels keeps them again once its queue repeats or changes
        // in a small part only (a figure in a steady panel).
        if (!kept->held && changesLittleFromKept(*kept, area, apart))
            kept->misses = 0;
        else if (kept->misses < kUnsteadyFlushes)
            ++kept->misses;
    }
    bool ok = true;
    if (area.empty()) {
        if (kept != nullptr) keepQueue(*kept, area, false, false);
    } else if (kept != nullptr && kept->held && kept->misses < kUnsteadyFlushes &&
               kept->area == area &&
               platform::keptPixelsHeld(target_, place, area.x, area.y, area.width, area.height)) {
        changedParts(*kept, area, &changedParts_);
        // A small change redrawn into kept pixels is what keeping them is for.
        if (changesLittle(area, apart)) kept->misses = 0;
        if (changedParts_.count == 0) {
            // Only items that leave no ink changed: the kept pixels are still right.
            platform::compositeKeptPixels(target_, place);
            keepQueue(*kept, area, true, true);
            kept->misses = 0;
            ++flushCounts_.repeated;
        } else {
            const uint64_t pixels = static_cast<uint64_t>(changedParts_.pixels());
            ok = redrawChangedParts(kept, place, area);
            ++flushCounts_.redrawn;
            flushCounts_.redrawnPixels += pixels;
        }
    } else if (kept != nullptr && kept->misses < kUnsteadyFlushes &&
               (!kept->queueHeld || kept->areaRepeats >= kSteadyAreas ||
                platform::heldWindowFrame(device_) != 0 || !apart)) {
        ok = drawQueue(area, kept, place, area);
        ++flushCounts_.drawn;
    } else {
        // A place unsteady, or one whose area moves (labels over the ships in view), is drawn as
        // it is now, in parts: keeping a whole area costs more than drawing the parts it inks,
        // and pays only where the next frames redraw little of it. A held window frame is drawn
        // again where its commands changed, so there a place that went back and forth between
        // kept and separate composites would cost more than the parts spare.
        ok = drawQueueInParts(kept, place, area, apart);
        ++flushCounts_.drawn;
    }
    recycleQueues();
    return ok;
}

void TextOverlay::forgetKeptFlushes() {
    for (KeptFlush& kept : keptFlushes_)
        kept.held = false;
}

void TextOverlay::setKeepFlushPixels(bool keep) {
    keepFlushPixels_ = keep;
    if (keep) return;
    platform::dropKeptPixels(target_);
    forgetKeptFlushes();
}

size_t TextOverlay::keptPixelBytes() const {
    return platform::keptPixelBytes(target_);
}

void TextOverlay::drawShape(const ShapeItem& s, int* openClips) {
    platform::TextTarget* t = target_;
    platform::canvasSetTransform(t, 1.0f, 0.0f, 0.0f);
    if (s.command == 1) {
        if (!(s.radius > 0.0f)) return;  // no geometry could be made: nothing is pushed
        platform::canvasPushCircleClip(t, s.x, s.y, s.radius);
        ++*openClips;
        return;
    }
    if (s.command == -1) {
        if (*openClips > 0) {
            platform::canvasPopClip(t);
            --*openClips;
        }
        return;
    }
    if (s.pixelWidth > 0) {
        const auto rows = static_cast<int>(s.pixels.size() / static_cast<size_t>(s.pixelWidth));
        platform::canvasPaintPixels(t, static_cast<int>(s.x), static_cast<int>(s.y), s.pixelWidth,
                                    rows, s.pixels.data());
        return;
    }
    platform::canvasSetColour(t, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
    platform::canvasNewPath(t);
    using platform::LineCap;
    using platform::LineJoin;
    if (s.cutRadius > 0.0f) {
        if (s.strokeWidth <= 0.0f) {
            platform::canvasPushOutsideCircleClip(t, s.cutX, s.cutY, s.cutRadius);
            platform::canvasCircle(t, s.x, s.y, s.radius);
            platform::canvasFill(t);
            platform::canvasPopClip(t);
        } else {
            // The outline of disc minus cut: the disc's edge outside the cut, the cut's edge
            // inside the disc.
            platform::canvasPushOutsideCircleClip(t, s.cutX, s.cutY, s.cutRadius);
            platform::canvasCircle(t, s.x, s.y, s.radius);
            platform::canvasStroke(t, s.strokeWidth, LineCap::Flat, LineJoin::Miter);
            platform::canvasPopClip(t);
            platform::canvasPushCircleClip(t, s.x, s.y, s.radius);
            platform::canvasCircle(t, s.cutX, s.cutY, s.cutRadius);
            platform::canvasStroke(t, s.strokeWidth, LineCap::Flat, LineJoin::Miter);
            platform::canvasPopClip(t);
        }
        return;
    }
    if (s.isArc) {
        const float R = s.radius, r = s.innerRadius;
        const float a0 = s.startAngle, a1 = s.startAngle + s.sweep;
        platform::canvasMoveTo(t, s.x + std::cos(a0) * R, s.y + std::sin(a0) * R);
        platform::canvasArc(t, s.x, s.y, R, a0, a1, false);
        if (r > 0.0f) {
            platform::canvasLineTo(t, s.x + std::cos(a1) * r, s.y + std::sin(a1) * r);
            platform::canvasArc(t, s.x, s.y, r, a1, a0, true);
        } else {
            platform::canvasLineTo(t, s.x, s.y);
        }
        platform::canvasClosePath(t);
        platform::canvasFill(t);
        // The same figure again for its thin outline (filling consumed the path).
        platform::canvasMoveTo(t, s.x + std::cos(a0) * R, s.y + std::sin(a0) * R);
        platform::canvasArc(t, s.x, s.y, R, a0, a1, false);
        if (r > 0.0f) {
            platform::canvasLineTo(t, s.x + std::cos(a1) * r, s.y + std::sin(a1) * r);
            platform::canvasArc(t, s.x, s.y, r, a1, a0, true);
        } else {
            platform::canvasLineTo(t, s.x, s.y);
        }
        platform::canvasClosePath(t);
        platform::canvasStroke(t, 0.4f, LineCap::Flat, LineJoin::Miter);
        return;
    }
    if (s.points.size() == 2) {
        platform::canvasMoveTo(t, s.points[0].x, s.points[0].y);
        platform::canvasLineTo(t, s.points[1].x, s.points[1].y);
        platform::canvasStroke(t, s.strokeWidth, LineCap::Round, LineJoin::Miter);
        return;
    }
    if (s.points.empty()) {
        if (s.strokeWidth <= 0.0f) {
            platform::canvasCircle(t, s.x, s.y, s.radius);
            platform::canvasFill(t);
        } else if (s.fraction >= 1.0f) {
            platform::canvasCircle(t, s.x, s.y, s.radius);
            platform::canvasStroke(t, s.strokeWidth, LineCap::Flat, LineJoin::Miter);
        } else {
            // From twelve o'clock, clockwise.
            const float top = -kPi * 0.5f;
            platform::canvasArc(t, s.x, s.y, s.radius, top, top + kTwoPi * s.fraction, false);
            platform::canvasStroke(t, s.strokeWidth, LineCap::Flat, LineJoin::Miter);
        }
        return;
    }
    if (s.pathCorners > 0) {
        const size_t corners = static_cast<size_t>(s.pathCorners);
        for (size_t first = 0; first + corners <= s.points.size(); first += corners) {
            platform::canvasMoveTo(t, s.points[first].x, s.points[first].y);
            for (size_t i = first + 1; i < first + corners; ++i)
                platform::canvasLineTo(t, s.points[i].x, s.points[i].y);
            platform::canvasClosePath(t);
        }
        platform::canvasFill(t);
        return;
    }
    platform::canvasMoveTo(t, s.points[0].x, s.points[0].y);
    for (size_t i = 1; i < s.points.size(); ++i)
        platform::canvasLineTo(t, s.points[i].x, s.points[i].y);
    if (!s.openPath) platform::canvasClosePath(t);
    if (s.strokeWidth <= 0.0f) {
        platform::canvasFill(t);
    } else {
        platform::canvasStroke(t, s.strokeWidth, s.openPath ? LineCap::Round : LineCap::Flat,
                               LineJoin::Round);
    }
}

void TextOverlay::drawTextItem(const TextItem& item) {
    platform::TextTarget* t = target_;
    const float s = item.scale;
    platform::canvasSetColour(t, item.colour.r, item.colour.g, item.colour.b, item.colour.a);
    float ox = item.rect.x, oy = item.rect.y;
    if (!item.fitted) {
        ox = std::floor(ox + 0.5f);
        oy = std::floor(oy + 0.5f);
    }
    platform::canvasSetTransform(t, s, ox, oy);
    const float boxW = item.rect.width / s;
    const float boxH = item.rect.height / s;
    platform::LayoutRequest request;
    request.key = item.text;
    request.text = item.text;
    request.format = formats_[formatIndex(item.sizeClass, item.style, item.align)];

    if (item.fitted) {
        const platform::TextLayout* layout = platform::layoutFor(context_, request);
        if (layout == nullptr) return;
        const platform::LayoutExtents e = platform::layoutExtents(layout);
        platform::canvasDrawLayout(t, layout, boxW * 0.5f - (e.inkX + e.inkWidth * 0.5f),
                                   boxH * 0.5f - (e.inkY + e.inkHeight * 0.5f));
        return;
    }
    if (drawCurrencyItem(item, boxW, boxH)) return;

    if (item.wrap) request.wrapWidth = boxW;
    const platform::TextLayout* layout = platform::layoutFor(context_, request);
    if (layout == nullptr) return;
    float x = 0.0f, y = 0.0f;
    if (!item.wrap) {
        // Unwrapped runs are aligned and centred on their box by hand: Pango would wrap them
        // if it were given the width.
        const platform::LayoutExtents e = platform::layoutExtents(layout);
        x = item.align == TextAlign::Leading  ? 0.0f
            : item.align == TextAlign::Centre ? (boxW - e.logicalWidth) * 0.5f
                                              : boxW - e.logicalWidth;
        x -= e.logicalX;
        y = (boxH - e.logicalHeight) * 0.5f - e.logicalY;
    }
    platform::canvasPushRectClip(t, 0.0f, 0.0f, boxW, boxH);
    platform::canvasDrawLayout(t, layout, x, y);
    platform::canvasPopClip(t);
}

bool TextOverlay::drawCurrencyItem(const TextItem& item, float boxW, float boxH) {
    if (!applyCurrencyRule(item.text, &currencyText_, &currencyPositions_)) return false;
    platform::TextTarget* t = target_;
    platform::LayoutRequest request;
    request.key = item.text;
    request.text = currencyText_;
    request.format = formats_[formatIndex(item.sizeClass, item.style, item.align)];
    request.variant = 1;
    request.hiddenCharacters = currencyPositions_;
    if (item.wrap) request.wrapWidth = boxW;
    const platform::TextLayout* layout = platform::layoutFor(context_, request);
    if (layout == nullptr) return false;
    float x = 0.0f, y = 0.0f;
    if (!item.wrap) {
        const platform::LayoutExtents e = platform::layoutExtents(layout);
        x = item.align == TextAlign::Leading  ? 0.0f
            : item.align == TextAlign::Centre ? (boxW - e.logicalWidth) * 0.5f
                                              : boxW - e.logicalWidth;
        x -= e.logicalX;
        y = (boxH - e.logicalHeight) * 0.5f - e.logicalY;
    }
    platform::canvasPushRectClip(t, 0.0f, 0.0f, boxW, boxH);
    platform::canvasDrawLayout(t, layout, x, y);
    platform::canvasSetColour(t, kCoinColour.r, kCoinColour.g, kCoinColour.b, item.colour.a);
    for (uint32_t position : currencyPositions_) {
        float bx = 0, by = 0, bw = 0, bh = 0;
        if (!platform::layoutCharacterBox(layout, position, &bx, &by, &bw, &bh)) continue;
        bx += x;
        by += y;
        const float cx = bx + 0.5f * bw, cy = by + 0.51f * bh;
        const float r = std::min(0.34f * bh, 0.42f * bw);
        const float w = std::max(0.12f * r, 0.75f);
        platform::canvasNewPath(t);
        platform::canvasCircle(t, cx, cy, r);
        platform::canvasStroke(t, w, platform::LineCap::Flat, platform::LineJoin::Miter);
        const ShapePoint pulse[6] = {{cx - 0.58f * r, cy},
                                     {cx - 0.26f * r, cy},
                                     {cx - 0.06f * r, cy - 0.58f * r},
                                     {cx + 0.14f * r, cy + 0.54f * r},
                                     {cx + 0.33f * r, cy},
                                     {cx + 0.62f * r, cy}};
        for (int i = 0; i < 5; ++i) {
            platform::canvasNewPath(t);
            platform::canvasMoveTo(t, pulse[i].x, pulse[i].y);
            platform::canvasLineTo(t, pulse[i + 1].x, pulse[i + 1].y);
            platform::canvasStroke(t, w, platform::LineCap::Flat, platform::LineJoin::Miter);
        }
    }
    platform::canvasPopClip(t);
    return true;
}

float TextOverlay::measureTextWidth(std::string_view text, TextStyle style, float scale) const {
    if (text.empty() || context_ == nullptr) return 0.0f;
    platform::LayoutRequest request;
    request.key = utf8ToWide(text);
    request.text = request.key;
    request.format = formats_[formatIndex(0, knownStyle(style), TextAlign::Leading)];
    const platform::TextLayout* layout = platform::layoutFor(context_, request);
    if (layout == nullptr) return 0.0f;
    return platform::layoutExtents(layout).logicalWidth * scale;
}

float TextOverlay::measureWrappedHeight(std::string_view text, float width, TextStyle style,
                                        float scale) const {
    if (text.empty() || !(width > 0.0f) || !(scale > 0.0f) || context_ == nullptr) return 0.0f;
    platform::LayoutRequest request;
    request.key = utf8ToWide(text);
    request.text = request.key;
    request.format = formats_[formatIndex(0, knownStyle(style), TextAlign::Leading)];
    request.wrapWidth = width / scale;
    const platform::TextLayout* layout = platform::layoutFor(context_, request);
    if (layout == nullptr) return 0.0f;
    return platform::layoutExtents(layout).logicalHeight * scale;
}

}  // namespace halcyra
