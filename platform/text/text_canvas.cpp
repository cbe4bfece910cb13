/*
 * Draws text and shapes with Pango and Cairo into a CPU surface and brings the changed rectangle
 * to the GPU. beginCanvasDrawing or beginCanvasRedraw clears that rectangle and sets the clip, the
 * canvas calls draw, and endCanvasDrawing or endCanvasDrawingKept uploads and composites. The kept
 * form also leaves the pixels in a numbered slot, for compositeKeptPixels to show again without
 * drawing. Layouts come from a cache in TextContext that recycles its entries. TextTarget carries
 * the dirty rectangle, the clip depth and the kept byte count from one step to the next.
 */
#include "platform/text/text_canvas.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gpu/gpu_device.h"
#include "platform/text/fonts.h"

namespace halcyra::platform {

// Owns its font description. The layout cache tells formats apart by address, not content, so two
// equal formats get entries of their own.
struct TextFormat {
    PangoFontDescription* font = nullptr;
    TextAlignment alignment = TextAlignment::Leading;
};

// Lives inside a cache entry; lastUse is the request count at which layoutFor last gave it out.
struct TextLayout {
    PangoLayout* layout = nullptr;
    uint64_t lastUse = 0;
};

namespace {

struct LayoutKey {
    std::string text;
    const TextFormat* format;
    int32_t wrap;
    uint8_t variant;
};

// The same key without a copy of the text, so a lookup allocates nothing. It is valid only as long
// as the caller's text.
struct LayoutKeyView {
    std::string_view text;
    const TextFormat* format;
    int32_t wrap;
    uint8_t variant;
};

struct LayoutKeyHash {
    using is_transparent = void;
    size_t operator()(const LayoutKeyView& k) const {
        size_t h = std::hash<std::string_view>()(k.text);
        h ^= std::hash<const void*>()(k.format) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        // The variant sits in the eight bits below the wrap value: wrap 1024 with variant 3 hashes
        // 1024 * 256 + 3 = 262147.
        h ^= std::hash<int64_t>()((int64_t(k.wrap) << 8) | k.variant) + (h << 6) + (h >> 2);
        return h;
    }
    // Goes through the view so that a stored key and a view of the same text hash alike; lookups
    // by view depend on it.
    size_t operator()(const LayoutKey& k) const {
        return (*this)(LayoutKeyView{k.text, k.format, k.wrap, k.variant});
    }
};

struct LayoutKeyEqual {
    using is_transparent = void;
    static LayoutKeyView view(const LayoutKey& k) { return {k.text, k.format, k.wrap, k.variant}; }
    static LayoutKeyView view(const LayoutKeyView& k) { return k; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
        const LayoutKeyView x = view(a);
        const LayoutKeyView y = view(b);
        // The cheap comparisons come first; the text is compared only when they all agree.
        return x.format == y.format && x.wrap == y.wrap && x.variant == y.variant &&
               x.text == y.text;
    }
};

// Enough for every text of a busy screen and the screen before it; beyond it, layouts unused
// for a while are let go.
constexpr size_t kLayoutCacheLimit = 4096;
// Counted in layout requests, not in time: at 500 requests a frame, an entry is idle after some 40
// frames.
constexpr uint64_t kLayoutIdleRequests = 20000;
// Room every cached key keeps for its text: a figure on the HUD that changes every frame is a new
// text every frame, and takes a dropped entry whose string already holds it.
constexpr size_t kLayoutKeyRoom = 64;

using LayoutCache = std::unordered_map<LayoutKey, TextLayout, LayoutKeyHash, LayoutKeyEqual>;

}  // namespace

struct TextContext {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    LayoutCache cache;
    // Entries taken out of the cache, kept with their key strings for the next new texts, so a
    // text the cache has not seen allocates no entry once the cache has turned over.
    std::vector<LayoutCache::node_type> spareEntries;
    bool cacheEnabled = true;
    // Goes up by one with each layoutFor call that has a context and a format, and serves as the
    // clock for lastUse.
    uint64_t requests = 0;
};

// The software rasteriser bins a draw into tiles of 64 x 64 pixels from the target's top-left
// corner, and pays for every tile the draw covers. Kept pixels are composited only over the tiles
// where they hold ink: the rest of their rectangle is clear, and blending clear texels leaves the
// target as it was.
constexpr int kInkBlock = 64;
// Kept pixels whose ink falls in more separate parts than this are composited whole.
constexpr size_t kMostKeptParts = 24;
// Flushes of one held window frame drawn through textures of their own; any more are drawn with
// the frame settled, as it goes.
constexpr size_t kFlushTextures = 8;

// Pixels one flush drew, in the top-left corner of a texture that may be larger (it only grows,
// so that a flush whose size wavers does not remake its storage every frame).
struct KeptSlot {
    // May outlast the pixels: an emptied slot can keep a texture of one texel while its width is
    // 0.
    GpuTexture* texture = nullptr;
    int x = 0, y = 0, width = 0, height = 0;  // the target rectangle it holds; width 0: none
    // For each block of the rectangle, row by row: whether it may hold ink.
    std::vector<uint8_t> inked;
    // The rectangles that cover the inked blocks; none when there is no ink. Without `partsKnown`
    // the whole rectangle is composited.
    std::array<KeptPart, kMostKeptParts> parts{};
    size_t partCount = 0;
    bool partsKnown = false;
};

// The Cairo surface is the drawing's home; the textures are copies of parts of it. Without a
// device there are no textures, and the result is read through canvasPixels or saveCanvasPng.
struct TextTarget {
    GpuDevice* device = nullptr;
    GpuTexture* texture = nullptr;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int width = 0;
    int height = 0;
    // The rectangle the current drawing cleared, in target pixels, and the only part uploaded at
    // its end. The end calls set its size back to 0.
    int dirtyX = 0, dirtyY = 0, dirtyW = 0, dirtyH = 0;
    int areaX0 = 0, areaY0 = 0, areaX1 = 0, areaY1 = 0;  // the clip of the drawing under way
    // Clips pushed and not yet popped, each standing for one cairo_save.
    int clipDepth = 0;
    std::vector<KeptSlot> kept;
    // Four bytes for each texel of the slots' textures, spare room included; reserveSlot holds it
    // under keptPixelLimit.
    size_t keptBytes = 0;
    // A held window frame is drawn only when it is finished, from what its textures hold then;
    // the canvas texture's streamed uploads cannot wait for that. While a frame is held, each
    // flush the canvas draws writes its pixels into a texture of its own, these in turn, grown
    // as needed.
    std::vector<GpuTexture*> flushTextures;
    uint64_t heldFrame = 0;  // the held frame they were last used in
    size_t flushTexturesUsed = 0;
};

// Lists the installed fonts instead of matching, so no substitute is accepted and the aliases are
// not applied: an alias name counts only if a real font bears it.
bool fontFamilyInstalled(std::string_view family) {
    if (!configureFonts()) return false;
    const std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    if (objects) FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

TextFormat* createTextFormat(std::string_view family, int weight, float pixelSize,
                             TextAlignment alignment) {
    if (pixelSize <= 0.0f) return nullptr;
    PangoFontDescription* font = pango_font_description_new();
    if (font == nullptr) return nullptr;
    const std::string name(family);
    pango_font_description_set_family(font, name.c_str());
    pango_font_description_set_weight(font, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(font, PANGO_STYLE_NORMAL);
    pango_font_description_set_stretch(font, PANGO_STRETCH_NORMAL);
    // An absolute size is in Pango units and does not depend on the resolution: 16 pixels become
    // 16 * 1024 = 16384.
    pango_font_description_set_absolute_size(font, pixelSize * PANGO_SCALE);
    return new TextFormat{font, alignment};
}

void releaseTextFormat(const TextFormat* format) {
    if (format == nullptr) return;
    pango_font_description_free(format->font);
    delete format;
}

TextContext* createTextContext() {
    if (!configureFonts()) return nullptr;
    auto context = std::make_unique<TextContext>();
    context->fontMap = pango_cairo_font_map_new();
    if (context->fontMap == nullptr) return nullptr;
    context->context = pango_font_map_create_context(context->fontMap);
    if (context->context == nullptr) {
        // TextContext has no destructor for its Pango objects, so the font map is released by hand
        // on this way out.
        g_object_unref(context->fontMap);
        return nullptr;
    }
    // Layout must not depend on the screen: grey coverage, outlines and advances unhinted.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context->context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context->context, 96.0);
    // Glyphs may sit between pixels, so advances add up without rounding and a text keeps its
    // proportions at each size.
    pango_context_set_round_glyph_positions(context->context, FALSE);
    // The entries a full cache holds are made once, here: texts that change every frame turn
    // the cache over without a heap allocation of its own.
    context->cache.reserve(kLayoutCacheLimit);
    context->spareEntries.reserve(kLayoutCacheLimit);
    // Each entry is taken out again before the next goes in, so all of them can use the same empty
    // key, and the cache ends up empty with its nodes in the spare list.
    for (size_t i = 0; i < kLayoutCacheLimit; ++i) {
        LayoutKey key{std::string(), nullptr, 0, 0};
        key.text.reserve(kLayoutKeyRoom);
        context->spareEntries.push_back(
            context->cache.extract(context->cache.emplace(std::move(key), TextLayout{}).first));
    }
    return context.release();
}

namespace {

// Leaves null behind, so an entry can be dropped twice and the drawing calls can tell that it
// holds nothing.
void dropLayout(TextLayout& entry) {
    if (entry.layout != nullptr) g_object_unref(entry.layout);
    entry.layout = nullptr;
}

// Gives a new layout whose reference passes to the caller. What is laid out is request.text;
// request.key only names it in the cache.
PangoLayout* buildLayout(TextContext* context, const LayoutRequest& request) {
    PangoLayout* layout = pango_layout_new(context->context);
    if (layout == nullptr) return nullptr;
    pango_layout_set_font_description(layout, request.format->font);
    // Texts come from the server too: always plain text, never markup.
    pango_layout_set_text(layout, request.text.data(), static_cast<int>(request.text.size()));
    // Alignment is set only together with a width. Without one, the layout keeps Pango's left
    // alignment whatever the format says.
    if (request.wrapWidth > 0.0f) {
        pango_layout_set_width(layout, static_cast<int>(request.wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        switch (request.format->alignment) {
            case TextAlignment::Leading:
                pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
                break;
            case TextAlignment::Centre:
                pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
                break;
            case TextAlignment::Trailing:
                pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
                break;
        }
    }
    if (!request.hiddenCharacters.empty()) {
        PangoAttrList* attributes = pango_attr_list_new();
        for (uint32_t start : request.hiddenCharacters) {
            // A hidden character is taken to be three bytes long. In a text of 10 bytes, start 7
            // covers bytes 7 to 9 and is used; start 8 would need byte 10 and is skipped.
            if (start + 3 > request.text.size()) continue;
            // Alpha 0 reads as "not set" to the renderer; 1/65535 rounds to no coverage.
            PangoAttribute* alpha = pango_attr_foreground_alpha_new(1);
            alpha->start_index = start;
            alpha->end_index = start + 3;
            pango_attr_list_insert(attributes, alpha);
        }
        pango_layout_set_attributes(layout, attributes);
        // The layout holds its own reference to the list, so ours is let go.
        pango_attr_list_unref(attributes);
    }
    return layout;
}

// Frees the layout but keeps the node and its string for addEntry. A TextLayout pointer handed out
// earlier for it finds a null layout until the node serves another text.
void dropEntry(TextContext* context, LayoutCache::iterator it) {
    dropLayout(it->second);
    context->spareEntries.push_back(context->cache.extract(it));
}

// Runs before a new entry is added and does nothing below the limit. The limit is soft: if every
// entry was used recently, none is dropped and the cache grows past it.
void evictIdleLayouts(TextContext* context) {
    if (context->cache.size() < kLayoutCacheLimit) return;
    for (auto it = context->cache.begin(); it != context->cache.end();) {
        // Taken before the entry may be extracted, since that makes `it` unusable for stepping on.
        const auto next = std::next(it);
        // With the count at 50000, an entry last used at 29000 goes (21000 requests ago) and one
        // used at 31000 stays.
        if (context->requests - it->second.lastUse > kLayoutIdleRequests) dropEntry(context, it);
        it = next;
    }
}

// A cache entry for a text it does not hold, a spare one when there is one.
LayoutCache::iterator addEntry(TextContext* context, const LayoutKeyView& view) {
    if (context->spareEntries.empty())
        return context->cache
            .emplace(LayoutKey{std::string(view.text), view.format, view.wrap, view.variant},
                     TextLayout{})
            .first;
    LayoutCache::node_type entry = std::move(context->spareEntries.back());
    context->spareEntries.pop_back();
    LayoutKey& key = entry.key();
    // Assigning reuses the string's storage, so a text that fits the room it already has costs no
    // allocation.
    key.text.assign(view.text);
    key.format = view.format;
    key.wrap = view.wrap;
    key.variant = view.variant;
    entry.mapped() = TextLayout{};
    // The caller has just looked the key up without success, so the insert cannot meet a duplicate
    // and the position is that of this node.
    return context->cache.insert(std::move(entry)).position;
}

}  // namespace

// Layouts go before the Pango context and font map they were made from. The spare entries need no
// release of their own, as dropEntry freed their layouts.
void releaseTextContext(TextContext* context) {
    if (context == nullptr) return;
    for (auto& [key, entry] : context->cache)
        dropLayout(entry);
    context->cache.clear();
    if (context->context) g_object_unref(context->context);
    if (context->fontMap) g_object_unref(context->fontMap);
    delete context;
}

// Turning the cache off does not empty it: layoutFor then rebuilds the matching entry on each
// request.
void setLayoutCacheEnabled(TextContext* context, bool enabled) {
    if (context) context->cacheEnabled = enabled;
}

size_t cachedLayoutCount(const TextContext* context) {
    return context ? context->cache.size() : 0;
}

// Finds or builds the layout for a request; the cache owns the result. Only key, format, wrap
// width and variant are compared, so requests that differ in text or hidden characters must also
// differ in one of those, or they get the earlier layout.
TextLayout* layoutFor(TextContext* context, const LayoutRequest& request) {
    if (context == nullptr || request.format == nullptr) return nullptr;
    // Widths are compared in Pango units: 150.5 becomes 154112. Every width of zero or less
    // becomes -1, so all unwrapped requests share one value.
    const int32_t wrap =
        request.wrapWidth > 0.0f ? static_cast<int32_t>(request.wrapWidth * PANGO_SCALE) : -1;
    const LayoutKeyView view{request.key, request.format, wrap, request.variant};
    ++context->requests;
    auto it = context->cache.find(view);
    if (it != context->cache.end()) {
        if (context->cacheEnabled) {
            it->second.lastUse = context->requests;
            return &it->second;
        }
        // Reached on a hit with the cache turned off; the entry stays in place and gets a fresh
        // layout below.
        dropLayout(it->second);
    } else {
        evictIdleLayouts(context);
        it = addEntry(context, view);
    }
    it->second.layout = buildLayout(context, request);
    it->second.lastUse = context->requests;
    // An entry without a layout must not stay, or the next request would count it as a hit and
    // return it empty.
    if (it->second.layout == nullptr) {
        dropEntry(context, it);
        return nullptr;
    }
    return &it->second;
}

// Turns Pango's units into pixels, 15360 / 1024 = 15. Without a layout all the extents are zero.
LayoutExtents layoutExtents(const TextLayout* layout) {
    LayoutExtents e{};
    if (layout == nullptr || layout->layout == nullptr) return e;
    PangoRectangle ink{}, logical{};
    pango_layout_get_extents(layout->layout, &ink, &logical);
    const float k = 1.0f / PANGO_SCALE;
    e.logicalX = logical.x * k;
    e.logicalY = logical.y * k;
    e.logicalWidth = logical.width * k;
    e.logicalHeight = logical.height * k;
    e.inkX = ink.x * k;
    e.inkY = ink.y * k;
    e.inkWidth = ink.width * k;
    e.inkHeight = ink.height * k;
    return e;
}

// byteIndex counts bytes of the UTF-8 text, not characters. The outputs are written only when the
// result is true.
bool layoutCharacterBox(const TextLayout* layout, uint32_t byteIndex, float* x, float* y,
                        float* width, float* height) {
    if (layout == nullptr || layout->layout == nullptr) return false;
    const char* text = pango_layout_get_text(layout->layout);
    // Pango also gives a position for the end of the text; here that index is refused because no
    // character stands there.
    if (text == nullptr || byteIndex >= std::char_traits<char>::length(text)) return false;
    PangoRectangle box{};
    pango_layout_index_to_pos(layout->layout, static_cast<int>(byteIndex), &box);
    const float k = 1.0f / PANGO_SCALE;
    // A right-to-left run reports a negative width; the box is the same either way.
    float left = box.x * k, w = box.width * k;
    // An x of 50 with width -8 becomes a left edge of 42 with width 8.
    if (w < 0.0f) {
        left += w;
        w = -w;
    }
    *x = left;
    *y = box.y * k;
    *width = w;
    *height = box.height * k;
    return true;
}

TextTarget* createTextTarget(GpuDevice* device, int width, int height, uint32_t* code) {
    if (code) *code = 0;
    if (width <= 0 || height <= 0) {
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    auto target = std::make_unique<TextTarget>();
    target->device = device;
    target->width = width;
    target->height = height;
    target->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through an error object, not a null pointer, so the status has to be
    // asked, and that object is still destroyed like any other.
    if (cairo_surface_status(target->surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(target->surface);
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    target->cr = cairo_create(target->surface);
    if (cairo_status(target->cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(target->cr);
        cairo_surface_destroy(target->surface);
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    cairo_set_antialias(target->cr, CAIRO_ANTIALIAS_GRAY);
    if (device != nullptr) {
        target->texture = createDynamicTexture(device, width, height, code);
        if (target->texture == nullptr) {
            cairo_destroy(target->cr);
            cairo_surface_destroy(target->surface);
            return nullptr;
        }
    }
    return target.release();
}

// Releases the slots, the flush textures and the canvas texture one by one, as each has storage of
// its own. The device is only borrowed and stays.
void releaseTextTarget(TextTarget* target) {
    if (target == nullptr) return;
    dropKeptPixels(target);
    for (GpuTexture* texture : target->flushTextures)
        releaseTexture(texture);
    releaseTexture(target->texture);
    cairo_destroy(target->cr);
    cairo_surface_destroy(target->surface);
    delete target;
}

int textTargetWidth(const TextTarget* target) {
    return target ? target->width : 0;
}
int textTargetHeight(const TextTarget* target) {
    return target ? target->height : 0;
}

bool beginCanvasDrawing(TextTarget* target, int x, int y, int width, int height) {
    return beginCanvasRedraw(target, x, y, width, height, x, y, width, height);
}

// Cuts the clip to the target and the rectangle to the clip; what is left is the dirty rectangle.
// At x -20 with width 100 and a clip that does not cut further, 0 to 80 remains. False means
// nothing is left and no Cairo state was saved, so no end call may follow it.
bool beginCanvasRedraw(TextTarget* target, int x, int y, int width, int height, int clipX,
                       int clipY, int clipWidth, int clipHeight) {
    if (target == nullptr) return false;
    const int cx0 = std::clamp(clipX, 0, target->width);
    const int cy0 = std::clamp(clipY, 0, target->height);
    // A negative width counts as zero, so the right edge never falls left of the left one and the
    // clamps below get ordered limits.
    const int cx1 = std::clamp(clipX + std::max(clipWidth, 0), 0, target->width);
    const int cy1 = std::clamp(clipY + std::max(clipHeight, 0), 0, target->height);
    const int x0 = std::clamp(x, cx0, cx1);
    const int y0 = std::clamp(y, cy0, cy1);
    const int x1 = std::clamp(x + std::max(width, 0), cx0, cx1);
    const int y1 = std::clamp(y + std::max(height, 0), cy0, cy1);
    if (x1 <= x0 || y1 <= y0) return false;
    target->dirtyX = x0;
    target->dirtyY = y0;
    target->dirtyW = x1 - x0;
    target->dirtyH = y1 - y0;
    target->clipDepth = 0;
    cairo_t* cr = target->cr;
    // Undone by the last restore in finishDrawing; everything the drawing sets in between goes
    // with it.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    // Painting is limited only by the clip, so this zeroes exactly the dirty rectangle and leaves
    // its neighbours. The operator must go back to OVER afterwards, or the drawing itself would
    // erase.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_reset_clip(cr);
    cairo_rectangle(cr, cx0, cy0, cx1 - cx0, cy1 - cy0);
    cairo_clip(cr);
    // Remembered for canvasBeginUnclipped, which has to set a clip again after lifting the pushed
    // ones.
    target->areaX0 = cx0, target->areaY0 = cy0, target->areaX1 = cx1, target->areaY1 = cy1;
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    return true;
}

namespace {

// Closes the drawing: pops what is still pushed and makes the surface's pixels readable. False
// when Cairo reports an error in the drawing.
bool finishDrawing(TextTarget* target) {
    cairo_t* cr = target->cr;
    while (target->clipDepth > 0) {
        cairo_restore(cr);
        --target->clipDepth;
    }
    cairo_restore(cr);
    // A Cairo error sticks to the context, so this one check covers all the calls since the
    // drawing began.
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    // Cairo may still hold back drawing; the pixels must not be read directly before this.
    cairo_surface_flush(target->surface);
    return ok;
}

// Address of one pixel, with the row length in pixels rather than bytes. With a stride of 400,
// pixel (10, 2) lies at byte 2 * 400 + 10 * 4 = 840 and a row is 100 pixels.
const uint8_t* surfacePixel(TextTarget* target, int x, int y, int* rowPixels) {
    const int stride = cairo_image_surface_get_stride(target->surface);
    uint8_t* pixels = cairo_image_surface_get_data(target->surface);
    if (pixels == nullptr) return nullptr;
    *rowPixels = stride / 4;
    return pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4;
}

// Composites the dirty rectangle through a texture of its own while a window frame is held.
// False when it cannot, for the canvas texture to do it.
bool compositeThroughFlushTexture(TextTarget* target) {
    const uint64_t frame = heldWindowFrame(target->device);
    if (frame == 0) return false;
    // A new frame starts again with the first texture; within one frame none is written twice,
    // since the frame still needs what was put there.
    if (frame != target->heldFrame) {
        target->heldFrame = frame;
        target->flushTexturesUsed = 0;
    }
    if (target->flushTexturesUsed >= kFlushTextures) return false;
    if (target->flushTextures.size() <= target->flushTexturesUsed)
        target->flushTextures.push_back(nullptr);
    // A reference into the vector, so that a texture made below is stored there as well.
    GpuTexture*& texture = target->flushTextures[target->flushTexturesUsed];
    const int w = target->dirtyW, h = target->dirtyH;
    if (texture == nullptr) {
        uint32_t code = 0;
        texture = createKeptTexture(target->device, w, h, &code);
        if (texture == nullptr) return false;
    } else if (textureWidth(texture) < w || textureHeight(texture) < h) {
        // Each side only grows: a 300 x 40 texture asked for 200 x 60 becomes 300 x 60.
        if (!resizeKeptTexture(target->device, texture, std::max(w, textureWidth(texture)),
                               std::max(h, textureHeight(texture))))
            return false;
    }
    int rowPixels = 0;
    const uint8_t* first = surfacePixel(target, target->dirtyX, target->dirtyY, &rowPixels);
    if (first == nullptr ||
        !writeKeptTexture(target->device, texture, 0, 0, w, h, first, rowPixels))
        return false;
    // Counted only after the write worked, so a failed try leaves this texture free for the next
    // flush.
    ++target->flushTexturesUsed;
    compositeKeptTexture(target->device, texture, target->dirtyX, target->dirtyY, w, h,
                         target->width, target->height);
    return true;
}

void compositeDirtyRectangle(TextTarget* target) {
    if (target->texture == nullptr || target->dirtyW <= 0 || target->dirtyH <= 0) return;
    if (compositeThroughFlushTexture(target)) return;
    int rowPixels = 0;
    // This upload takes the surface from its first pixel and finds the rectangle itself, unlike
    // writeKeptTexture, which is given the rectangle's own first pixel.
    const uint8_t* pixels = surfacePixel(target, 0, 0, &rowPixels);
    if (pixels == nullptr) return;
    if (updateTextureRegion(target->device, target->texture, target->dirtyX, target->dirtyY,
                            target->dirtyW, target->dirtyH, pixels, rowPixels)) {
        compositePremultiplied(target->device, target->texture, target->dirtyX, target->dirtyY,
                               target->dirtyW, target->dirtyH, target->width, target->height);
    }
}

size_t textureBytes(const GpuTexture* texture) {
    return static_cast<size_t>(textureWidth(texture)) *
           static_cast<size_t>(textureHeight(texture)) * 4;
}

// Lets go of what the slot holds. Unless `release`, the texture stays with the slot at a single
// texel, for the pixels kept here next: a place that stops keeping pixels and takes them up again
// a few frames later then allocates nothing.
void emptySlot(TextTarget* target, KeptSlot& slot, bool release) {
    // Takes the old storage off the count; what remains is added back after the change. A 200 x
    // 100 texture goes from 80000 bytes to 4.
    target->keptBytes -= textureBytes(slot.texture);
    GpuTexture* texture = slot.texture;
    if (texture != nullptr && (release || !resizeKeptTexture(target->device, texture, 1, 1))) {
        releaseTexture(texture);
        texture = nullptr;
    }
    target->keptBytes += textureBytes(texture);
    // The ink map keeps its capacity for the pixels kept here next.
    std::vector<uint8_t> inked = std::move(slot.inked);
    slot = KeptSlot{};
    slot.texture = texture;
    slot.inked = std::move(inked);
}

// Whether any pixel of the surface's rectangle holds ink (Cairo's pixels are premultiplied, so a
// clear pixel is all zeros).
bool holdsInk(TextTarget* target, int x, int y, int width, int height) {
    int rowPixels = 0;
    const uint8_t* first = surfacePixel(target, x, y, &rowPixels);
    // Unreadable pixels count as ink: blending a clear block costs a little time, while leaving
    // out an inked one would lose part of the picture.
    if (first == nullptr) return true;
    for (int row = 0; row < height; ++row) {
        const auto* p =
            reinterpret_cast<const uint32_t*>(first) + static_cast<size_t>(row) * rowPixels;
        for (int i = 0; i < width; ++i)
            if (p[i] != 0) return true;
    }
    return false;
}

// After the surface's dirty rectangle was kept in the slot: the blocks it covers whole are looked
// at again, those it covers in part may have gained ink, the others are as they were.
void mapInk(TextTarget* target, KeptSlot& slot, bool whole) {
    // Blocks follow the target's grid, not the slot's corner. A slot at x 100 with width 100
    // touches blocks 1 to 3, so it has 3 columns, the first and last of them cut short.
    const int bx0 = slot.x / kInkBlock, by0 = slot.y / kInkBlock;
    const int columns = (slot.x + slot.width - 1) / kInkBlock - bx0 + 1;
    const int rows = (slot.y + slot.height - 1) / kInkBlock - by0 + 1;
    // Only a whole drawing starts a new map. A partial one relies on the map from before, which
    // keepDrawing ensures belongs to the same rectangle.
    if (whole) slot.inked.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    const int dx0 = target->dirtyX, dy0 = target->dirtyY;
    const int dx1 = dx0 + target->dirtyW, dy1 = dy0 + target->dirtyH;
    for (int r = 0; r < rows; ++r) {
        const int y0 = std::max((by0 + r) * kInkBlock, slot.y);
        const int y1 = std::min((by0 + r + 1) * kInkBlock, slot.y + slot.height);
        const int cy0 = std::max(y0, dy0), cy1 = std::min(y1, dy1);
        if (cy1 <= cy0) continue;
        for (int c = 0; c < columns; ++c) {
            const int x0 = std::max((bx0 + c) * kInkBlock, slot.x);
            const int x1 = std::min((bx0 + c + 1) * kInkBlock, slot.x + slot.width);
            const int cx0 = std::max(x0, dx0), cx1 = std::min(x1, dx1);
            if (cx1 <= cx0) continue;
            uint8_t& inked = slot.inked[static_cast<size_t>(r) * columns + c];
            // Compared with the block as cut to the slot, so a short block at the edge can be
            // covered too.
            const bool covered = cx0 == x0 && cx1 == x1 && cy0 == y0 && cy1 == y1;
            if (covered) inked = 0;
            // A partly covered block that held ink stays marked even if the redraw cleared that
            // ink. The map may show too much ink, but not too little.
            if (!inked) inked = holdsInk(target, cx0, cy0, cx1 - cx0, cy1 - cy0) ? 1 : 0;
        }
    }
    // Runs of inked blocks along each row of blocks, joined with the run of the row above that
    // spans the same columns.
    slot.partCount = 0;
    slot.partsKnown = true;
    for (int r = 0; r < rows && slot.partsKnown; ++r) {
        const int y0 = std::max((by0 + r) * kInkBlock, slot.y);
        const int y1 = std::min((by0 + r + 1) * kInkBlock, slot.y + slot.height);
        for (int c = 0; c < columns;) {
            if (!slot.inked[static_cast<size_t>(r) * columns + c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns && slot.inked[static_cast<size_t>(r) * columns + end])
                ++end;
            const int x0 = std::max((bx0 + c) * kInkBlock, slot.x);
            const int x1 = std::min((bx0 + end) * kInkBlock, slot.x + slot.width);
            c = end;
            KeptPart* above = nullptr;
            for (size_t i = 0; i < slot.partCount; ++i) {
                KeptPart& p = slot.parts[i];
                // The part above must have the same columns and end where this row starts. Two
                // full rows of blocks with ink in the first two columns thus give one part 128
                // wide and 128 high.
                if (p.x == x0 && p.width == x1 - x0 && p.y + p.height == y0) above = &p;
            }
            if (above != nullptr) {
                above->height += y1 - y0;
            } else if (slot.partCount < slot.parts.size()) {
                slot.parts[slot.partCount++] = {x0, y0, x1 - x0, y1 - y0};
            } else {
                // With the list full, a further part cannot be recorded, so the parts are given up
                // and compositeSlot uses the whole rectangle.
                slot.partsKnown = false;
                break;
            }
        }
    }
}

// A slot known to hold no ink passes an empty list, which differs from unknown parts, where the
// whole rectangle stands in as the single part.
void compositeSlot(TextTarget* target, const KeptSlot& slot) {
    const KeptPart whole{slot.x, slot.y, slot.width, slot.height};
    const std::span<const KeptPart> parts =
        slot.partsKnown ? std::span<const KeptPart>(slot.parts.data(), slot.partCount)
                        : std::span<const KeptPart>(&whole, 1);
    compositeKeptParts(target->device, slot.texture, slot.x, slot.y, slot.width, slot.height, parts,
                       target->width, target->height);
}

// Storage for a width x height rectangle in the slot, within the memory limit.
bool reserveSlot(TextTarget* target, KeptSlot& slot, int width, int height) {
    const int haveW = textureWidth(slot.texture), haveH = textureHeight(slot.texture);
    // Storage that is large enough is used as it is, so a smaller rectangle costs no new memory
    // and is not checked against the limit again.
    if (slot.texture != nullptr && haveW >= width && haveH >= height) return true;
    const int w = std::max(haveW, width), h = std::max(haveH, height);
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    // The slot's present storage is taken off first because the new one replaces it. Growing from
    // 100 x 100 to 200 x 100 adds 40000 bytes to the count, not 80000.
    if (target->keptBytes - textureBytes(slot.texture) + bytes > keptPixelLimit(target)) {
        return false;
    }
    if (slot.texture == nullptr) {
        uint32_t code = 0;
        slot.texture = createKeptTexture(target->device, w, h, &code);
        if (slot.texture == nullptr) return false;
    } else {
        const size_t before = textureBytes(slot.texture);
        if (!resizeKeptTexture(target->device, slot.texture, w, h)) return false;
        // The count changes only after the resize worked, so a failure leaves it as it was.
        target->keptBytes -= before;
    }
    target->keptBytes += bytes;
    return true;
}

// Copies the dirty rectangle into the slot's texture. False leaves it to the caller to empty the
// slot, which may still describe older pixels.
bool keepDrawing(TextTarget* target, KeptSlot& slot, int x, int y, int width, int height,
                 bool composite) {
    const bool whole = target->dirtyX == x && target->dirtyY == y && target->dirtyW == width &&
                       target->dirtyH == height;
    const bool holds = slot.width > 0 && slot.x == x && slot.y == y && slot.width == width &&
                       slot.height == height;
    // A partial drawing is enough only when the slot already holds the rest of the same rectangle;
    // otherwise the texture would have parts never written.
    if (!whole && !holds) return false;
    if (!reserveSlot(target, slot, width, height)) return false;
    int rowPixels = 0;
    const uint8_t* first = surfacePixel(target, target->dirtyX, target->dirtyY, &rowPixels);
    if (first == nullptr ||
        !writeKeptTexture(target->device, slot.texture, target->dirtyX - x, target->dirtyY - y,
                          target->dirtyW, target->dirtyH, first, rowPixels)) {
        return false;
    }
    // Must come before mapInk and compositeSlot, which both work from the slot's rectangle.
    slot.x = x, slot.y = y, slot.width = width, slot.height = height;
    mapInk(target, slot, whole);
    if (composite) compositeSlot(target, slot);
    return true;
}

}  // namespace

// Needs a begin call that returned true. The pixels are composited even after a Cairo error; the
// result only tells the caller about it.
bool endCanvasDrawing(TextTarget* target) {
    if (target == nullptr) return false;
    const bool ok = finishDrawing(target);
    compositeDirtyRectangle(target);
    target->dirtyW = target->dirtyH = 0;
    return ok;
}

// Tells whether `count` more flushes can each have a texture of their own in the held frame. With
// 6 of the 8 used, 2 more fit and 3 do not. With no frame held there is nothing to run out of.
bool canvasCompositesApart(const TextTarget* target, size_t count) {
    if (target == nullptr || target->device == nullptr) return true;
    const uint64_t frame = heldWindowFrame(target->device);
    if (frame == 0) return true;
    // The count belongs to an older frame until the first flush of this one, so it is taken as 0
    // then.
    const size_t used = frame == target->heldFrame ? target->flushTexturesUsed : 0;
    return used + count <= kFlushTextures;
}

bool canKeepPixels(const TextTarget* target) {
    return target != nullptr && target->device != nullptr && target->texture != nullptr;
}

// Ends the drawing and tries to keep the rectangle x, y, width, height in the slot. If that fails,
// the fresh pixels still reach the screen through the canvas texture when `composite` is set;
// *kept tells which happened.
bool endCanvasDrawingKept(TextTarget* target, size_t slot, int x, int y, int width, int height,
                          bool* kept, bool composite) {
    *kept = false;
    if (target == nullptr) return false;
    const bool ok = finishDrawing(target);
    // The kept rectangle must lie in the target and contain all that was drawn; ink outside it
    // would be missing from the slot.
    const bool inside = x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= target->width &&
                        y + height <= target->height && target->dirtyX >= x &&
                        target->dirtyY >= y && target->dirtyX + target->dirtyW <= x + width &&
                        target->dirtyY + target->dirtyH <= y + height;
    if (canKeepPixels(target)) {
        // Slots are made on first use. Growing the vector moves them, so the reference is taken
        // only afterwards.
        if (target->kept.size() <= slot) target->kept.resize(slot + 1);
        KeptSlot& entry = target->kept[slot];
        *kept = inside && target->dirtyW > 0 && target->dirtyH > 0 &&
                keepDrawing(target, entry, x, y, width, height, composite);
        // The surface has changed, so what the slot held before is out of date and must not be
        // shown again.
        if (!*kept) emptySlot(target, entry, false);
    }
    if (!*kept && composite) compositeDirtyRectangle(target);
    target->dirtyW = target->dirtyH = 0;
    return ok;
}

// Asks for exactly the same rectangle; a slot that merely contains it does not count, as a partial
// redraw needs equal bounds.
bool keptPixelsHeld(const TextTarget* target, size_t slot, int x, int y, int width, int height) {
    if (target == nullptr || slot >= target->kept.size()) return false;
    const KeptSlot& entry = target->kept[slot];
    return entry.width > 0 && entry.x == x && entry.y == y && entry.width == width &&
           entry.height == height;
}

bool compositeKeptPixels(TextTarget* target, size_t slot) {
    if (target == nullptr || slot >= target->kept.size()) return false;
    const KeptSlot& entry = target->kept[slot];
    // Width 0 marks an emptied slot, which may still own its one-texel texture.
    if (entry.width <= 0 || entry.texture == nullptr) return false;
    compositeSlot(target, entry);
    return true;
}

// Empties one slot but lets it keep a texel of storage for the next pixels, whereas dropKeptPixels
// releases the storage of all slots.
void dropKeptSlot(TextTarget* target, size_t slot) {
    if (target == nullptr || slot >= target->kept.size()) return;
    emptySlot(target, target->kept[slot], false);
}

void dropKeptPixels(TextTarget* target) {
    if (target == nullptr) return;
    for (KeptSlot& entry : target->kept)
        emptySlot(target, entry, true);
}

size_t keptPixelBytes(const TextTarget* target) {
    return target ? target->keptBytes : 0;
}

// Grows with the canvas: each of the kKeptPixelScreens screens counts 1920 * 1080 * 4 = 8294400
// bytes on a canvas of that size.
size_t keptPixelLimit(const TextTarget* target) {
    if (target == nullptr) return 0;
    return kKeptPixelScreens * static_cast<size_t>(target->width) *
           static_cast<size_t>(target->height) * 4;
}

// The pointer belongs to the surface and ends with the target. Rows are *stride bytes apart, and
// the colours are premultiplied by alpha.
const uint8_t* canvasPixels(TextTarget* target, int* stride) {
    if (target == nullptr) return nullptr;
    cairo_surface_flush(target->surface);
    if (stride) *stride = cairo_image_surface_get_stride(target->surface);
    return cairo_image_surface_get_data(target->surface);
}

bool saveCanvasPng(TextTarget* target, const char* path) {
    if (target == nullptr || path == nullptr) return false;
    cairo_surface_flush(target->surface);
    return cairo_surface_write_to_png(target->surface, path) == CAIRO_STATUS_SUCCESS;
}

bool savePixelsPng(const char* path, const uint8_t* rgba, int width, int height) {
    if (path == nullptr || rgba == nullptr || width <= 0 || height <= 0) return false;
    // This format ignores alpha, so the picture is saved opaque whatever the input's fourth byte
    // holds.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The input rows follow each other without padding, while Cairo's rows are `stride`
            // bytes apart.
            const uint8_t* in = rgba + (static_cast<size_t>(y) * width + x) * 4;
            uint8_t* out = data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4;
            // Cairo keeps a pixel as one 32-bit word, which puts blue first in memory on a
            // little-endian machine, so red and blue change places.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    }
    // Tells Cairo that the pixels were changed behind its back, before it reads them for the file.
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

// Replaces the transform instead of adding to it: with scale 2 and dx 10, x = 5 lands on pixel 20.
// A clip already set stays where it is.
void canvasSetTransform(TextTarget* target, float scale, float dx, float dy) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, scale, 0.0, 0.0, scale, dx, dy);
    cairo_set_matrix(target->cr, &m);
}

void canvasSetColour(TextTarget* target, float r, float g, float b, float a) {
    cairo_set_source_rgba(target->cr, r, g, b, a);
}

void canvasNewPath(TextTarget* target) {
    cairo_new_path(target->cr);
}
void canvasMoveTo(TextTarget* target, float x, float y) {
    cairo_move_to(target->cr, x, y);
}
void canvasLineTo(TextTarget* target, float x, float y) {
    cairo_line_to(target->cr, x, y);
}
// Angles are in radians. Cairo joins the path's current point to the start of the arc with a line,
// so an arc meant to stand alone needs a new path first.
void canvasArc(TextTarget* target, float cx, float cy, float radius, float from, float to,
               bool counterClockwise) {
    if (counterClockwise) {
        cairo_arc_negative(target->cr, cx, cy, radius, from, to);
    } else {
        cairo_arc(target->cr, cx, cy, radius, from, to);
    }
}
void canvasCircle(TextTarget* target, float cx, float cy, float radius) {
    // Without this, a line would run from the path's last point to the circle.
    cairo_new_sub_path(target->cr);
    cairo_arc(target->cr, cx, cy, radius, 0.0, 2.0 * M_PI);
    cairo_close_path(target->cr);
}
void canvasClosePath(TextTarget* target) {
    cairo_close_path(target->cr);
}
void canvasFill(TextTarget* target) {
    // Where shapes of one path overlap, even-odd leaves a hole: two circles around one centre fill
    // as a ring. The fill also uses up the path.
    cairo_set_fill_rule(target->cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(target->cr);
}
void canvasPaintPixels(TextTarget* target, int x, int y, int width, int height,
                       const uint32_t* pixels) {
    if (width <= 0 || height <= 0 || pixels == nullptr) return;
    cairo_t* cr = target->cr;
    // Cairo only reads the pixels, but its interface takes them as writable.
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels)), CAIRO_FORMAT_ARGB32, width,
        height, width * 4);
    cairo_save(cr);
    // Places the image by target pixels whatever transform is set, one image pixel to one target
    // pixel.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, image, x, y);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
    // Also drops the source that refers to the image, so the caller's pixels need to last only for
    // this call.
    cairo_restore(cr);
    cairo_surface_destroy(image);
}
void canvasStroke(TextTarget* target, float width, LineCap cap, LineJoin join) {
    cairo_t* cr = target->cr;
    // The width is measured under the transform in force when the stroke is made, so a scale of 2
    // doubles it.
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, cap == LineCap::Round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr,
                        join == LineJoin::Round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 10.0);
    cairo_stroke(cr);
}

// The save here is not counted in clipDepth, so canvasEndUnclipped has to come before the next pop
// or the end of the drawing.
void canvasBeginUnclipped(TextTarget* target) {
    cairo_t* cr = target->cr;
    cairo_save(cr);
    cairo_reset_clip(cr);
    cairo_rectangle(cr, target->areaX0, target->areaY0, target->areaX1 - target->areaX0,
                    target->areaY1 - target->areaY0);
    cairo_clip(cr);
}

void canvasEndUnclipped(TextTarget* target) {
    cairo_restore(target->cr);
}

// The circle narrows the clip already in force. The matching pop also brings back the transform
// and colour that were set before the push.
void canvasPushCircleClip(TextTarget* target, float cx, float cy, float radius) {
    cairo_t* cr = target->cr;
    cairo_save(cr);
    ++target->clipDepth;
    // Saving does not put the path aside, so leftovers have to go or they would become part of the
    // clip.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0.0, 2.0 * M_PI);
    cairo_clip(cr);
}

// Clips to everything but the circle: a rectangle around the whole target plus the circle in one
// path, where even-odd leaves the circle out.
void canvasPushOutsideCircleClip(TextTarget* target, float cx, float cy, float radius) {
    cairo_t* cr = target->cr;
    cairo_save(cr);
    ++target->clipDepth;
    cairo_new_path(cr);
    double x0 = 0, y0 = 0, x1 = target->width, y1 = target->height;
    // The path is given in transformed units, so the target's corners are converted back. At scale
    // 2 without offset, a width of 800 becomes 400, and the margin of 1 on each side makes the
    // rectangle 402 wide.
    cairo_device_to_user(cr, &x0, &y0);
    cairo_device_to_user(cr, &x1, &y1);
    cairo_rectangle(cr, std::min(x0, x1) - 1, std::min(y0, y1) - 1, std::abs(x1 - x0) + 2,
                    std::abs(y1 - y0) + 2);
    cairo_arc(cr, cx, cy, radius, 0.0, 2.0 * M_PI);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
}

void canvasPushRectClip(TextTarget* target, float x, float y, float width, float height) {
    cairo_t* cr = target->cr;
    cairo_save(cr);
    ++target->clipDepth;
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
}

void canvasPopClip(TextTarget* target) {
    // A pop too many is ignored; otherwise it would undo the state beginCanvasRedraw saved, and
    // with it the drawing's clip.
    if (target->clipDepth <= 0) return;
    cairo_restore(target->cr);
    --target->clipDepth;
}

void canvasDrawLayout(TextTarget* target, const TextLayout* layout, float x, float y) {
    if (layout == nullptr || layout->layout == nullptr) return;
    // Pango takes the current point as the top left corner of the layout, not as the baseline of
    // its first line.
    cairo_move_to(target->cr, x, y);
    pango_cairo_show_layout(target->cr, layout->layout);
}

}  // namespace halcyra::platform
