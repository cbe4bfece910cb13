#pragma once
// The layer of queued text runs and vector shapes drawn over a window's back buffer.
//
// Drawing code only queues; `flush` draws the shape queue and then the text queue into the dirty
// rectangle of the overlay's canvas and composites that rectangle over the bound GL target. The
// composer flushes the geometry batch first, so within a layer triangles lie under shapes and
// shapes under text.
//
// The interface redraws every frame, and most frames queue what the frame before them queued. So a
// flush keeps the pixels it drew together with a copy of its queue; the flush at the same place of
// the next frame (counted from the last clear of a target, which starts every frame) that queues
// the same items only composites the kept pixels, and one that differs redraws only the
// rectangle its changed items cover.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/kit/pixel_parts.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra::platform {
struct GpuDevice;
struct Window;
struct TextContext;
struct TextTarget;
struct TextFormat;
}  // namespace halcyra::platform

namespace halcyra {

// What a text looks like: its pixel size at size class 0 and its weight. The values index
// kTextStyles.
enum class TextStyle : uint8_t {
    Bold26 = 0,
    Regular16 = 1,
    Regular14 = 2,
    Regular12 = 3,
    Semibold14 = 4,
    Regular21 = 5,
    Semibold18 = 6,
    Regular15 = 7,
};
enum class TextAlign : uint8_t { Leading = 0, Centre = 1, Trailing = 2 };
using TextSizeClass = uint8_t;  // 0-2: size factor 1, 1.5 or 3

struct TextStyleFont {
    float size;
    int weight;
};
inline constexpr std::array<TextStyleFont, 8> kTextStyles = {{
    {26.0f, 700},
    {16.0f, 400},
    {14.0f, 400},
    {12.0f, 400},
    {14.0f, 600},
    {21.0f, 400},
    {18.0f, 600},
    {15.0f, 400},
}};
inline constexpr std::array<float, 3> kTextSizeFactors = {1.0f, 1.5f, 3.0f};
inline constexpr int kTextAlignCount = 3;
inline constexpr int kTextFormatCount =
    static_cast<int>(kTextSizeFactors.size() * kTextStyles.size()) * kTextAlignCount;
static_assert(kTextFormatCount == 72);

// Shown in place of a text that is not valid UTF-8.
inline constexpr std::string_view kInvalidText = "[invalid text]";

// One queued text run.
struct TextItem {
    std::string text;  // valid UTF-8 (see utf8ToWide)
    UiRect rect;
    TextStyle style = TextStyle::Bold26;
    TextAlign align = TextAlign::Leading;
    Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    TextSizeClass sizeClass = 0;
    float scale = 1.0f;
    bool wrap = false;
    bool fitted = false;
};
using QueuedText = TextItem;

using ShapePoint = Vec2;

// One queued shape or clip command. The geometry leads, then the colour and the point list.
struct ShapeItem {
    float x = 0.0f;  // centre of a circle, ring, crescent, sector or clip
    float y = 0.0f;
    float radius = 0.0f;       // the outer radius of a sector
    float strokeWidth = 0.0f;  // 0 or less fills
    float fraction = 1.0f;     // of a progress ring
    float innerRadius = 0.0f;  // of a sector; 0 makes a pie
    float startAngle = 0.0f;
    float sweep = 0.0f;  // above 0, at most 2 pi
    float cutX = 0.0f;   // the disc cut out of a crescent
    float cutY = 0.0f;
    float cutRadius = 0.0f;
    Color colour{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<ShapePoint> points{};  // a line's two ends, or a polygon's vertices
    int32_t command = 0;               // 0 draw, 1 push a circular clip, -1 pop the innermost clip
    bool isArc = false;
    bool openPath = false;
    // Above 0: the points are closed polygons of this many corners each, filled as one path.
    int32_t pathCorners = 0;
    // Above 0: `pixels` is an image of this many columns, premultiplied ARGB, blended with its top
    // left at the whole pixel (x, y).
    int32_t pixelWidth = 0;
    std::vector<uint32_t> pixels{};
};
using QueuedShape = ShapeItem;

// What the flushes of an overlay did with their queues, counted from its creation.
struct OverlayFlushCounts {
    uint64_t drawn = 0;     // drawn whole
    uint64_t redrawn = 0;   // drawn only where items changed since the last frame
    uint64_t repeated = 0;  // composited from the last frame's pixels
    uint64_t inParts = 0;   // of those drawn whole, drawn as the separate parts its items cover
    uint64_t redrawnPixels = 0;  // the pixels the redrawn flushes drew again
};

// The overlay's own text form: the caller's UTF-8, checked strictly (overlong forms, surrogates,
// code points past U+10FFFF, truncated sequences and NUL bytes are refused). Empty gives empty;
// anything invalid gives "[invalid text]".
std::string_view utf8ToWide(std::string_view text);

// The size class of a text drawn against a letterbox of this height.
TextSizeClass sizeClassForReferenceHeight(float referenceHeight);

// The currency form of a text: every "BURST" or "Burst" becomes the placeholder U+25C6, whose
// byte offsets are recorded. Applies only to texts with a decimal digit; false otherwise.
bool applyCurrencyRule(std::string_view text, std::string* out, std::vector<uint32_t>* positions);

class TextOverlay {
public:
    TextOverlay() = default;
    // Takes the target, the formats and both queues; the source is left empty. The main window's
    // and the companion's overlays are exchanged this way.
    TextOverlay(TextOverlay&& other) noexcept;
    TextOverlay& operator=(TextOverlay&& other) noexcept;
    TextOverlay(const TextOverlay&) = delete;
    TextOverlay& operator=(const TextOverlay&) = delete;
    ~TextOverlay();

    // True when the family the name resolves to has a glyph for the code point.
    static bool fontHasGlyph(std::string_view family, uint32_t codePoint);

    // Builds the text context and the 72 formats, then a target of the given size.
    bool create(platform::GpuDevice* device, int width, int height);
    // `create` with the size of the window's back buffer (the main and companion windows).
    bool attachToSwapChain(platform::GpuDevice* device, platform::Window* window);
    // A new target of another size for an overlay that exists (the live view's texture).
    bool setTargetSurface(int width, int height);
    // After the window's back buffer was resized.
    bool retarget(platform::Window* window);
    // Lets go of the target (before a resize, when a window closes, at shutdown).
    void releaseTarget();

    bool initialised() const { return target_ != nullptr; }
    const platform::TextTarget* target() const { return target_; }
    platform::TextTarget* target() { return target_; }
    platform::TextContext* textContext() { return context_; }
    const std::array<const platform::TextFormat*, kTextFormatCount>& formats() const {
        return formats_;
    }
    std::vector<TextItem>& queuedTexts() { return texts_; }
    std::vector<ShapeItem>& queuedShapes() { return shapes_; }

    void addText(std::string_view text, UiRect rect, TextStyle style, TextAlign align,
                 const Color& colour, float scale, bool wrap);
    void addScaledText(std::string_view text, UiRect rect, TextStyle style, TextAlign align,
                       const Color& colour, float referenceHeight);
    void addFittedText(std::string_view text, UiRect rect, TextStyle style, const Color& colour,
                       float maxScale);

    void addCircle(float x, float y, float radius, float strokeWidth, const Color& colour);
    void addProgressRing(float x, float y, float radius, float width, float fraction,
                         const Color& colour);
    void addCrescent(float x, float y, float radius, float strokeWidth, const Color& colour,
                     float cutX, float cutY, float cutRadius);
    void addArc(float x, float y, float outerRadius, float innerRadius, float startAngle,
                float sweep, const Color& colour);
    void addLine(float x1, float y1, float x2, float y2, float width, const Color& colour);
    void addPolygon(const ShapePoint* points, size_t count, float strokeWidth, const Color& colour);
    void addPolyline(const ShapePoint* points, size_t count, float width, const Color& colour);
    // Fills many polygons of `corners` corners each, given one after another, as one path: what
    // they cover is inked once, however many of them meet there. Hundreds of small cells cost one
    // fill instead of hundreds. Points past the last whole polygon are left out.
    void addPolygonSet(const ShapePoint* points, size_t count, size_t corners, const Color& colour);
    // Blends an image the caller worked out pixel by pixel (premultiplied ARGB, rows of `width`)
    // with its top left at the whole pixel (x, y): ink no path could give as cheaply.
    void addPixels(int x, int y, int width, int height, const uint32_t* pixels);
    void pushCircleClip(float x, float y, float radius);
    void popClip();

    // Empties both queues without drawing.
    void clear();
    // Draws and empties both queues; false only when the drawing reported a failure.
    bool flush();

    // Whether flushes keep their pixels for the next frame (on by default; only a target on a GPU
    // device can). Turning it off lets go of what is kept.
    void setKeepFlushPixels(bool keep);
    // GPU memory the kept pixels take.
    size_t keptPixelBytes() const;
    const OverlayFlushCounts& flushCounts() const { return flushCounts_; }

    // Measuring lays the text out but queues nothing: the overlay draws as it would have.
    float measureTextWidth(std::string_view text, TextStyle style, float scale) const;
    float measureWrappedHeight(std::string_view text, float width, TextStyle style,
                               float scale) const;

    // Modes some screens set for the time they draw and then restore: labels in capitals, and
    // world labels sized for the station screens. They act when texts are queued, so what a flush
    // draws depends on its queue alone.
    bool uppercaseLabels = false;
    bool stationLabels = false;

private:
    // Where an item can leave ink, in canvas pixels; nowhere when it has no width or height.
    struct InkBox {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    };
    // The queue a flush drew at one place of the frame, and whether the target keeps its pixels.
    // Items past the counts are spares whose buffers keep their capacity.
    struct KeptFlush {
        std::vector<TextItem> texts;
        std::vector<ShapeItem> shapes;
        std::vector<InkBox> textBoxes;
        std::vector<InkBox> shapeBoxes;
        size_t textCount = 0;
        size_t shapeCount = 0;
        PixelRect area;
        bool held = false;       // the target keeps the pixels of `area`
        bool queueHeld = false;  // the copy of the queue is that of the last flush here
        // Flushes in a row here that could not reuse the kept pixels. A place that changes every
        // frame (an animated marker) stops keeping pixels, so the memory they may take goes to
        // places that repeat (panels and texts), until its queue repeats again.
        uint32_t misses = 0;
        uint32_t areaRepeats = 0;  // flushes in a row here with the area of the one before
    };

    static int formatIndex(int sizeClass, TextStyle style, TextAlign align) {
        return sizeClass * 24 + static_cast<int>(style) * 3 + static_cast<int>(align);
    }
    void releaseAll();
    TextItem& nextText();
    ShapeItem& nextShape();
    void recycleQueues();
    bool itemBounds(const TextItem& item, UiRect* bounds);
    size_t nextFlushPlace();
    KeptFlush* keptFlushAt(size_t place);
    bool repeatsKeptFlush(const KeptFlush& kept) const;
    PixelRect measureQueue();
    bool changedParts(const KeptFlush& kept, const PixelRect& area, PixelParts* changed) const;
    bool changesLittle(const PixelRect& area, bool apart) const;
    bool changesLittleFromKept(const KeptFlush& kept, const PixelRect& area, bool apart);
    void keepQueue(KeptFlush& kept, const PixelRect& area, bool held, bool copyQueue);
    void drawItemsMeeting(const PixelRect& drawn);
    bool drawQueue(const PixelRect& drawn, KeptFlush* kept, size_t place, const PixelRect& area);
    bool redrawChangedParts(KeptFlush* kept, size_t place, const PixelRect& area);
    bool separateInkParts(const PixelRect& area);
    bool drawQueueInParts(KeptFlush* kept, size_t place, const PixelRect& area, bool apart);
    void forgetKeptFlushes();
    void drawShape(const ShapeItem& shape, int* openClips);
    struct ClipCircle {
        float x = 0.0f, y = 0.0f, radius = 0.0f;
    };
    bool insideClipCircles(const InkBox& box, size_t count) const;
    void drawTextItem(const TextItem& item);
    bool drawCurrencyItem(const TextItem& item, float boxW, float boxH);

    platform::GpuDevice* device_ = nullptr;
    platform::TextContext* context_ = nullptr;
    platform::TextTarget* target_ = nullptr;
    std::array<const platform::TextFormat*, kTextFormatCount> formats_{};
    std::vector<TextItem> texts_;
    std::vector<ShapeItem> shapes_;
    // Strings and point lists of emptied queue entries by queue position, kept with their
    // capacity so that a frame like the one before it allocates nothing.
    std::vector<std::string> spareStrings_;
    std::vector<std::vector<ShapePoint>> sparePoints_;
    std::vector<std::vector<uint32_t>> sparePixels_;
    std::string currencyText_;
    std::vector<uint32_t> currencyPositions_;
    // The ink boxes of the queued items, measured when a flush draws.
    std::vector<InkBox> textBoxes_;
    std::vector<InkBox> shapeBoxes_;
    // One entry per flush of a frame, by its place in the frame.
    std::vector<KeptFlush> keptFlushes_;
    std::array<ClipCircle, 8> clipCircles_{};  // the circle clips open while a queue is drawn
    PixelParts inkParts_;                      // the separate parts of a queue drawn apart
    PixelParts changedParts_;  // where a queue differs from the one kept at its place
    bool keepFlushPixels_ = true;
    uint64_t frameClears_ = 0;  // the target clears seen when the frame's first flush came
    size_t flushPlace_ = 0;     // the place of the next flush in its frame
    OverlayFlushCounts flushCounts_;
};

// Holds the upper-case flag set for a screen drawn in capitals and gives the caller's value back
// on every way out of it.
struct UppercaseScope {
    TextOverlay& overlay;
    bool saved;
    explicit UppercaseScope(TextOverlay& o) : overlay(o), saved(o.uppercaseLabels) {
        overlay.uppercaseLabels = true;
    }
    ~UppercaseScope() { overlay.uppercaseLabels = saved; }
    UppercaseScope(const UppercaseScope&) = delete;
    UppercaseScope& operator=(const UppercaseScope&) = delete;
};

// Exchanges two overlays (the companion window draws through the main slot).
void swapTextOverlays(TextOverlay& a, TextOverlay& b);

}  // namespace halcyra
