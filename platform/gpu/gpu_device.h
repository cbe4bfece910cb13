#pragma once
// The GPU device: one GL 3.3 core context for the whole run, shared by every window that draws,
// with the few object kinds the renderer builds its two pipelines from.
//
// Objects are opaque; every create function returns null on failure and gives a result code
// (the GL error, or 0x80004005 when the library reports none) for the start-up error text.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace halcyra::platform {

struct Window;
struct GpuDevice;
struct GpuShaderStage;
struct GpuProgram;
struct GpuVertexBuffer;
struct GpuInputLayout;
struct GpuSampler;
struct GpuTexture;

inline constexpr uint32_t kGpuGenericFailure = 0x80004005u;

struct GpuDeviceInfo {
    bool software = false;        // Mesa's software rasteriser (llvmpipe or softpipe)
    bool doubleBuffered = false;  // frames are shown by swapping buffers, not drawn in view
    std::string renderer;
};

// Creates the context on the window and makes it current. Null on failure, with the reason and
// the result code.
GpuDevice* createGpuDevice(Window* window, std::string* error, uint32_t* code);
void destroyGpuDevice(GpuDevice* device);
GpuDeviceInfo gpuDeviceInfo(const GpuDevice* device);

// Makes the window's back buffer the target of the following drawing, with a viewport over all of
// it; false when it cannot be. Reports the back buffer's size.
bool bindWindowTarget(GpuDevice* device, Window* window, int* width, int* height);
void clearTarget(GpuDevice* device, float r, float g, float b, float a);
// Shows the window's back buffer. False (with the result code) when the context reports an error.
// With a sync interval of 1 the call returns no sooner than the display could show the frame:
// where swapping does not wait for the display (the software rasteriser, a virtual X server), it
// waits out the rest of the refresh period itself. Interval 0 never waits. The pacing is kept per
// device, for the one window that presents with interval 1.
bool presentWindow(GpuDevice* device, Window* window, int syncInterval, uint32_t* code);

// Length of one refresh of the display that shows the window: SDL's display mode, 60 Hz when the
// display mode gives no rate.
int64_t displayPeriodNs(const Window* window);

// The time source presents are paced by. Tests give a device their own.
struct PresentClock {
    int64_t (*now)();                  // steady clock, nanoseconds
    void (*sleepUntil)(int64_t time);  // returns at or after `time` on the same clock
};
PresentClock systemPresentClock();
void setPresentClock(GpuDevice* device, const PresentClock& clock);

struct PresentPacing {
    bool started = false;
    int64_t due = 0;       // the earliest time for the next present
    int64_t previous = 0;  // when the previous present returned
};

// Called right after an interval-1 swap. A frame that came back sooner than most of a period
// after the previous present was not held by the display: it sleeps until its slot. Slots are a
// period apart, so late wake-ups do not add up; a frame more than a period behind its slot starts
// the rhythm again rather than rushing to catch up. A frame that took most of a period or more
// (the display held it, or it was slow) is never delayed, and the rhythm restarts from it, so a
// display whose real rate differs a little from the reported one keeps its own times.
void pacePresent(PresentPacing* pacing, int64_t periodNs, const PresentClock& clock);

// A window whose frames are kept (one per device). Where the window system can show a rectangle
// of the back buffer without a swap (GLX_MESA_copy_sub_buffer on X11), the back buffer is no
// longer swapped and keeps the last frame: a frame's drawing is held from the first bind of the
// window until the frame is finished (at the latest by its present), then drawn only in the tiles
// where it differs from the last frame, and the present shows only those (at least one pixel, so
// that every present reaches the window system). An unchanged frame thus costs almost nothing,
// and a frame with a few changed pixels little more. A frame that does not begin by clearing the
// whole window is drawn whole, and so is one after the window's size changed or after the context
// was current on another window. Held triangles take their first element (location 0, two
// floats) as their position in device coordinates, and differ where any stream they read does.
// Anything that cannot wait (reading pixels back, binding another target, a streamed texture
// upload, changing or releasing what a held draw uses) draws what is held at once and the rest of
// that frame as it comes. Where the back buffer cannot be shown in parts, it is swapped whole.
void setWindowFrameKept(GpuDevice* device, Window* window, bool kept);
// Draws what the kept window's frame holds, so that its present only shows it.
void finishWindowFrame(GpuDevice* device, Window* window);

// The serial of the kept window frame being held, 0 when none is: a texture that a draw of the
// held frame reads cannot be written again before the frame is finished without drawing it at
// once.
uint64_t heldWindowFrame(const GpuDevice* device);

// What the kept window's frames cost, counted since it began to keep them.
struct KeptFrameCounts {
    uint64_t frames = 0;       // finished
    uint64_t unchanged = 0;    // of those, drawn nowhere
    uint64_t partial = 0;      // rectangles drawn again inside a frame
    uint64_t whole = 0;        // frames drawn whole
    uint64_t settled = 0;      // frames drawn as they went from something that could not wait
    uint64_t pixelsDrawn = 0;  // the pixels of what was drawn again
};
KeptFrameCounts keptFrameCounts(const GpuDevice* device);

// Reads back a rectangle of the bound target as RGBA8, rows from the top.
bool readTargetPixels(GpuDevice* device, int x, int y, int width, int height, uint8_t* rgba);

enum class ShaderStage { Vertex, Pixel };
GpuShaderStage* compileShader(GpuDevice* device, ShaderStage stage, std::string_view source,
                              uint32_t* code);
void releaseShader(GpuShaderStage* shader);
GpuProgram* createProgram(GpuDevice* device, GpuShaderStage* vertex, GpuShaderStage* pixel,
                          uint32_t* code);
void releaseProgram(GpuProgram* program);

GpuVertexBuffer* createDynamicVertexBuffer(GpuDevice* device, size_t bytes, uint32_t* code);
void releaseVertexBuffer(GpuVertexBuffer* buffer);
// Replaces the start of the buffer's contents (the earlier contents are discarded); false when the
// data does not fit or the buffer cannot be written.
bool writeVertexBuffer(GpuVertexBuffer* buffer, const void* data, size_t bytes);

// One float vertex input: its shader location, its component count, its byte offset and the
// stream (an index into the layout's buffers) it is read from.
struct VertexElement {
    uint32_t location;
    int components;
    uint32_t offset;
    uint32_t stream = 0;
};
// A buffer the vertex inputs read from, one vertex every `stride` bytes. Every stream of a layout
// is read at the same vertex index.
struct VertexStream {
    GpuVertexBuffer* buffer;
    uint32_t stride;
};
GpuInputLayout* createInputLayout(GpuDevice* device, std::span<const VertexStream> streams,
                                  std::span<const VertexElement> elements, uint32_t* code);
// The layout of a single stream.
GpuInputLayout* createInputLayout(GpuDevice* device, GpuVertexBuffer* buffer,
                                  std::span<const VertexElement> elements, uint32_t stride,
                                  uint32_t* code);
void releaseInputLayout(GpuInputLayout* layout);

struct SamplerDesc {
    float minLod = 0.0f;
    float maxLod = 3.402823466e38f;
};
GpuSampler* createSampler(GpuDevice* device, const SamplerDesc& desc, uint32_t* code);
void releaseSampler(GpuSampler* sampler);

// An immutable RGBA8 texture; every level is given (row pitch width * 4), level 0 first, each
// max(1, half) the size of the one before.
struct TextureLevel {
    int width;
    int height;
    const uint8_t* rgba;
};
GpuTexture* createTexture(GpuDevice* device, std::span<const TextureLevel> levels, uint32_t* code);
GpuTexture* retainTexture(GpuTexture* texture);  // a second reference to the same texture
void releaseTexture(GpuTexture* texture);
int textureWidth(const GpuTexture* texture);
int textureHeight(const GpuTexture* texture);
int textureLevels(const GpuTexture* texture);

enum class BlendMode {
    Opaque,  // blending off
    Alpha,   // colour by source alpha; alpha = source + destination * (1 - source alpha)
};
void setBlendMode(GpuDevice* device, BlendMode mode);
BlendMode blendMode(const GpuDevice* device);

// Draws `count` vertices from `first` as a triangle list, with no culling, no depth and no scissor.
// A null texture samples as transparent black, so nothing visible is drawn with it.
void drawTriangles(GpuDevice* device, GpuProgram* program, GpuInputLayout* layout,
                   const GpuTexture* texture, const GpuSampler* sampler, uint32_t first,
                   uint32_t count);

// A texture whose pixels change many times a frame (the text overlay's), in the byte order of
// Cairo's ARGB32 surfaces on a little-endian machine (B, G, R, A), premultiplied. Uploads stream
// through a buffer written without waiting for earlier draws, so the software rasteriser never
// finishes its scene to take one.
GpuTexture* createDynamicTexture(GpuDevice* device, int width, int height, uint32_t* code);
// Uploads a rectangle from a buffer whose rows are `rowPixels` pixels apart; only the rectangle
// crosses to the GPU. False when the rectangle does not lie inside the texture. Only the last
// upload is kept: a composite draws from it.
bool updateTextureRegion(GpuDevice* device, GpuTexture* texture, int x, int y, int width,
                         int height, const uint8_t* bgra, int rowPixels);
// Draws the rectangle (x, y, width, height, in pixels from the top left) of the last upload onto
// the same rectangle of the bound target, which is targetWidth x targetHeight pixels, blending the
// premultiplied colours over what is there (one, one minus source alpha). Every state it touches
// (program, vertex array, textures, sampler, viewport, framebuffer, blending) is restored after.
void compositePremultiplied(GpuDevice* device, const GpuTexture* texture, int x, int y, int width,
                            int height, int targetWidth, int targetHeight);

// How many times a bound target has been cleared. A frame starts by clearing its target, so the
// text overlay counts its flushes from one clear to the next to match them with the last frame's.
uint64_t targetClearCount(const GpuDevice* device);

// A texture that keeps pixels the text overlay drew, for composites on later frames: the byte
// order and premultiplied colours of a dynamic texture, without its streaming buffer, as it is
// written rarely and read every frame.
GpuTexture* createKeptTexture(GpuDevice* device, int width, int height, uint32_t* code);
// New storage of another size for a kept texture; what it held is lost.
bool resizeKeptTexture(GpuDevice* device, GpuTexture* texture, int width, int height);
// Writes the rectangle (x, y, width, height) of a kept texture from pixels whose rows are
// `rowPixels` pixels apart, `bgra` pointing at the rectangle's first pixel. False when the
// rectangle does not lie inside the texture.
bool writeKeptTexture(GpuDevice* device, GpuTexture* texture, int x, int y, int width, int height,
                      const uint8_t* bgra, int rowPixels);
// Draws the kept texture's top-left width x height texels onto the rectangle (x, y, width,
// height) of the bound target, blended like `compositePremultiplied`, and restores the same state.
void compositeKeptTexture(GpuDevice* device, const GpuTexture* texture, int x, int y, int width,
                          int height, int targetWidth, int targetHeight);
// A rectangle of target pixels.
struct KeptPart {
    int x = 0, y = 0, width = 0, height = 0;
};
// `compositeKeptTexture` drawn only over `parts`, rectangles within (x, y, width, height) outside
// which every texel is clear: blending a clear texel leaves the target as it was, and the
// rasteriser's cost follows the pixels a draw covers. A held frame composites the whole rectangle.
void compositeKeptParts(GpuDevice* device, const GpuTexture* texture, int x, int y, int width,
                        int height, std::span<const KeptPart> parts, int targetWidth,
                        int targetHeight);

// A texture a frame can be drawn into (the companion window's live view), with its own target.
// GL keeps its rows bottom-up: whoever samples it flips once.
struct GpuRenderTexture;
GpuRenderTexture* createRenderTexture(GpuDevice* device, int width, int height, uint32_t* code);
void releaseRenderTexture(GpuRenderTexture* target);
// Makes the texture the target of the following drawing, with a viewport over all of it.
bool bindRenderTexture(GpuDevice* device, GpuRenderTexture* target);
const GpuTexture* renderTextureColour(const GpuRenderTexture* target);

// A picture of a finished frame kept on the GPU: the bound target's top-left width x height
// pixels, copied into a new texture (released with `releaseTexture`), and copied back unchanged
// onto the top left of whatever target is bound later. The texture is only for the copy back.
GpuTexture* copyTargetToTexture(GpuDevice* device, int width, int height, uint32_t* code);
bool copyTextureToTarget(GpuDevice* device, const GpuTexture* texture);

}  // namespace halcyra::platform
