#pragma once
// The text overlay's backend: Pango text layouts, and a Cairo ARGB32 canvas per overlay target
// whose drawn rectangle is uploaded to a GPU texture and composited over the bound GL target.
//
// A flush draws only inside its dirty rectangle: `beginCanvasDrawing` clears that rectangle and
// clips to it, `endCanvasDrawing` uploads exactly that rectangle and composites it premultiplied.
//
// A target on a GPU device can also keep what flushes drew, one numbered slot per flush of a
// frame, each the size of what its flush drew: a flush that repeats the last frame's is then
// composited from its slot without being drawn or uploaded again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace halcyra::platform {

struct GpuDevice;
struct TextContext;
struct TextFormat;
struct TextTarget;
struct TextLayout;

enum class TextAlignment : uint8_t { Leading, Centre, Trailing };

// True when the font configuration holds a family of exactly this name (aliases do not count).
bool fontFamilyInstalled(std::string_view family);

// A font (family, weight 100-900, em size in pixels) with the alignment wrapped lines take.
TextFormat* createTextFormat(std::string_view family, int weight, float pixelSize,
                             TextAlignment alignment);
void releaseTextFormat(const TextFormat* format);

// The Pango context every layout is made in (grey antialiasing, no hinting of outlines or
// metrics), with the cache of layouts. Null when Pango cannot give one.
TextContext* createTextContext();
void releaseTextContext(TextContext* context);
// With the cache off, every request builds its layout afresh (for measuring what the cache saves).
void setLayoutCacheEnabled(TextContext* context, bool enabled);
size_t cachedLayoutCount(const TextContext* context);

struct LayoutRequest {
    std::string_view key;   // identity in the cache together with the fields below
    std::string_view text;  // what is laid out (the key's text, or a form of it)
    const TextFormat* format = nullptr;
    float wrapWidth = 0.0f;  // above 0: lines wrap at words (or characters) to this width
    uint8_t variant = 0;     // tells layouts of one key apart that are built differently
    // Byte offsets of three-byte characters that keep their room but draw no ink.
    std::span<const uint32_t> hiddenCharacters;
};

// The layout for the request, from the cache when it holds one. Valid until the next request
// with the cache off, or until the context is released. Null when Pango fails.
TextLayout* layoutFor(TextContext* context, const LayoutRequest& request);

struct LayoutExtents {
    float logicalX, logicalY, logicalWidth, logicalHeight;
    float inkX, inkY, inkWidth, inkHeight;
};
LayoutExtents layoutExtents(const TextLayout* layout);
// The logical box of the character starting at the byte offset; false when there is none.
bool layoutCharacterBox(const TextLayout* layout, uint32_t byteIndex, float* x, float* y,
                        float* width, float* height);

// A canvas the size of its target, with the texture its pixels travel through.
TextTarget* createTextTarget(GpuDevice* device, int width, int height, uint32_t* code);
void releaseTextTarget(TextTarget* target);
int textTargetWidth(const TextTarget* target);
int textTargetHeight(const TextTarget* target);

// Starts drawing into the whole-pixel rectangle, clearing it; false when it lies off the canvas.
bool beginCanvasDrawing(TextTarget* target, int x, int y, int width, int height);
// Starts drawing again part of what a drawing of the clip rectangle drew: only the rectangle
// (x, y, width, height) inside it is cleared and later uploaded, but the drawing is clipped as the
// whole one was. Cairo's antialiasing at a clip's edge depends on where the edge lies, so only
// the same clip gives the same pixels.
bool beginCanvasRedraw(TextTarget* target, int x, int y, int width, int height, int clipX,
                       int clipY, int clipWidth, int clipHeight);
// Uploads the rectangle and composites it over the bound GL target. False when Cairo reports an
// error in the drawing.
bool endCanvasDrawing(TextTarget* target);
// Kept pixels take at most this many target-sized screens of GPU memory (RAM on the software
// rasteriser); a flush that would pass the limit is composited the ordinary way. A docked page of
// cards keeps about five screens' worth over its two dozen flushes.
inline constexpr size_t kKeptPixelScreens = 6;
// Whether `count` drawings composited apart would leave a held window frame held: each takes a
// texture of its own while a frame is held, and there are a few of them per frame.
bool canvasCompositesApart(const TextTarget* target, size_t count);
// True when the target can keep pixels (it has a GPU device).
bool canKeepPixels(const TextTarget* target);
// Ends drawing like `endCanvasDrawing`, but the drawn rectangle goes into the kept slot, which then
// holds the target rectangle (x, y, width, height), and the whole of it is composited. The drawn
// rectangle lies inside it; where the drawing did not reach, the slot must already hold that same
// rectangle and keeps its pixels. `*kept` is false when the slot could not keep them (memory
// limit, a failed upload): the slot is then empty and what was drawn is composited the ordinary
// way. Without `composite`, nothing is composited: the caller redraws more parts into the slot and
// then composites it (or, when it could not keep them, draws the whole rectangle again).
bool endCanvasDrawingKept(TextTarget* target, size_t slot, int x, int y, int width, int height,
                          bool* kept, bool composite = true);
// True when the slot holds exactly this rectangle.
bool keptPixelsHeld(const TextTarget* target, size_t slot, int x, int y, int width, int height);
// Composites the slot's pixels over the bound GL target again; false when it holds none.
bool compositeKeptPixels(TextTarget* target, size_t slot);
// Lets go of one slot's pixels, or of every slot's.
void dropKeptSlot(TextTarget* target, size_t slot);
void dropKeptPixels(TextTarget* target);
// GPU memory the slots take, and the most they may take.
size_t keptPixelBytes(const TextTarget* target);
size_t keptPixelLimit(const TextTarget* target);

// Reads the canvas (premultiplied B, G, R, A bytes, rows from the top) for checks and screenshots.
// With kept pixels it holds only what the last drawn flushes drew.
const uint8_t* canvasPixels(TextTarget* target, int* stride);

// Writes the canvas as a PNG file (for screenshot pages); false when it cannot be written.
bool saveCanvasPng(TextTarget* target, const char* path);

// Writes opaque RGBA8 pixels (rows from the top) as a PNG file.
bool savePixelsPng(const char* path, const uint8_t* rgba, int width, int height);

// Drawing state: the transform maps a point p to p * scale + (dx, dy).
void canvasSetTransform(TextTarget* target, float scale, float dx, float dy);
void canvasSetColour(TextTarget* target, float r, float g, float b, float a);

// Paths (current transform). Angles in radians, growing clockwise on screen.
void canvasNewPath(TextTarget* target);
void canvasMoveTo(TextTarget* target, float x, float y);
void canvasLineTo(TextTarget* target, float x, float y);
void canvasArc(TextTarget* target, float cx, float cy, float radius, float from, float to,
               bool counterClockwise);
void canvasCircle(TextTarget* target, float cx, float cy, float radius);  // a closed sub-path
void canvasClosePath(TextTarget* target);
void canvasFill(TextTarget* target);  // even-odd
// Blends premultiplied ARGB pixels (rows of `width`, native byte order) over the target with their
// top left at the whole pixel (x, y), whatever the current transform.
void canvasPaintPixels(TextTarget* target, int x, int y, int width, int height,
                       const uint32_t* pixels);
enum class LineCap : uint8_t { Flat, Round };
enum class LineJoin : uint8_t { Miter, Round };
void canvasStroke(TextTarget* target, float width, LineCap cap, LineJoin join);

// Clips nest: each push saves the drawing state, each pop returns to it.
// Between these two, drawing is clipped to the drawing's rectangle alone, as if no clip were
// pushed: for an item that lies well inside every pushed clip, which a curved clip would only
// slow down.
void canvasBeginUnclipped(TextTarget* target);
void canvasEndUnclipped(TextTarget* target);
void canvasPushCircleClip(TextTarget* target, float cx, float cy, float radius);
// Clips to everything outside the circle.
void canvasPushOutsideCircleClip(TextTarget* target, float cx, float cy, float radius);
void canvasPushRectClip(TextTarget* target, float x, float y, float width, float height);
void canvasPopClip(TextTarget* target);

// Draws the layout with its top left at (x, y) in the current colour and transform.
void canvasDrawLayout(TextTarget* target, const TextLayout* layout, float x, float y);

}  // namespace halcyra::platform
