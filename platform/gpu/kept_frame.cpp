#include <SDL.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "platform/gpu/frame_record.h"
#include "platform/gpu/gpu_device.h"
#include "platform/gpu/gpu_objects.h"
#include "platform/window/window_native.h"

namespace halcyra::platform {

// Kept window frames. A kept window's frame is held from the first bind of its back buffer until
// the frame is finished, and then drawn only inside the tiles where it differs from the last
// frame, which the back buffer still holds everywhere else: where the window system can show a
// rectangle of the back buffer without a swap (GLX_MESA_copy_sub_buffer), the back buffer is
// never swapped, and only the rectangles drawn again are shown. Elsewhere the window is drawn as
// any other. (A texture that kept the frame instead would cost a copy of the whole window every
// frame, and the rasteriser rounds a few pixels of a texture target otherwise than the window's.)

enum class KeptTarget : uint8_t { Unknown, BackBuffer, Unkept };

struct KeptWindowFrame {
    Window* window = nullptr;
    KeptTarget target = KeptTarget::Unknown;
    int width = 0;
    int height = 0;
    bool bound = false;        // its back buffer is the drawing target
    bool open = false;         // a frame is being drawn into it
    bool held = false;         // the open frame's commands wait until it is finished
    bool lastShown = false;    // `last` is whole and the back buffer holds what it drew
    bool showWhole = true;     // the next show shows the whole frame
    bool swapNext = true;      // the next show swaps: the back buffer must be made anew
    uint64_t frame = 0;        // serial of the open frame
    uint64_t replays = 0;      // of held frames, counted to know what each sent its buffers
    uint32_t exposures = 0;    // the window's exposures the last show saw
    uint64_t madeCurrent = 0;  // the device's context changes its last bind saw
    FrameRecord current;
    FrameRecord last;
    std::vector<GpuVertexBuffer*> written;  // buffers the held frame wrote
    std::vector<FrameRect> damage;
    std::vector<FrameRect> cover;
    std::vector<FrameRect> toShow;  // rectangles of the back buffer the next show shows
    KeptFrameCounts counts;
};

namespace {

// The software rasteriser covers its tiles in blocks of 16 x 16 pixels: damage is drawn again in
// whole blocks, so that each block it touches is drawn as a drawing of the whole frame draws it.
constexpr int kRasterBlock = 16;
// More separate damaged rectangles than this are drawn again as fewer that hold them.
constexpr size_t kDamageRectangles = 8;

int gCopyErrors = 0;

int countCopyError(Display*, XErrorEvent*) {
    ++gCopyErrors;
    return 0;
}

// Shows the rectangles of the back buffer to be shown. A window resized since the back buffer was
// made refuses rectangles beyond the old size with an X error, which would end the program: the
// copies are made with a handler that counts errors, and waited for. False after an error.
bool copyToWindow(const KeptWindowFrame& k) {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0) return false;
    XSync(display, False);
    gCopyErrors = 0;
    const auto previous = XSetErrorHandler(countCopyError);
    for (const FrameRect& r : k.toShow)
        glXCopySubBufferMESA(display, drawable, r.x, k.height - r.y - r.height, r.width, r.height);
    XSync(display, False);
    XSetErrorHandler(previous);
    return gCopyErrors == 0;
}

bool hasCopySubBuffer(GpuDevice* device) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return false;
    // SDL's GL context on X11 is the GLX context, unless it chose EGL.
    if (glXGetCurrentContext() != static_cast<GLXContext>(device->context)) return false;
    Display* display = glXGetCurrentDisplay();
    return display != nullptr &&
           epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer");
}

// Draws the held commands that reach the rectangle (all of them, without a scissor, for none).
// Pixels written into textures were written as the frame went; vertices are sent again.
void replayHeld(GpuDevice* device, const FrameRect* within) {
    KeptWindowFrame& k = *device->kept;
    // The window's context is current: the frame is finished at its present or where something
    // could not wait, and only the kept window's own binds open frames.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, k.width, k.height);
    if (within != nullptr) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(within->x, k.height - within->y - within->height, within->width, within->height);
    }
    const FrameRecord& r = k.current;
    const uint64_t replay = ++k.replays;
    // Each stream's contents are sent when they are not those its buffer has from this replay.
    const auto send = [&](const void* object, size_t offset, size_t bytes) {
        auto* buffer = static_cast<GpuVertexBuffer*>(const_cast<void*>(object));
        if (buffer->sentReplay == replay && buffer->sentOffset == offset) return;
        uploadVertices(buffer, r.data.data() + offset, bytes);
        buffer->sentReplay = replay;
        buffer->sentOffset = offset;
    };
    // What was drawn before the last clear of the whole window would be wiped at once.
    const std::span<const FrameCommand> shown = std::span(r.commands).subspan(lastWholeClear(r));
    for (const FrameCommand& c : shown) {
        if (within != nullptr && intersection(c.bounds, *within).empty()) continue;
        switch (c.op) {
            case FrameOp::Clear:
                glClearColor(c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
                glClear(GL_COLOR_BUFFER_BIT);
                break;
            case FrameOp::Draw: {
                send(c.buffer, c.dataOffset, c.dataBytes);
                for (size_t s = 0; s < c.besideCount; ++s)
                    send(c.beside[s].buffer, c.beside[s].dataOffset, c.beside[s].dataBytes);
                applyBlend(static_cast<BlendMode>(c.blend));
                drawNow(device, static_cast<GpuProgram*>(const_cast<void*>(c.program)),
                        static_cast<GpuInputLayout*>(const_cast<void*>(c.layout)),
                        static_cast<const GpuTexture*>(c.textureObject),
                        static_cast<const GpuSampler*>(c.sampler), c.first, c.count);
                break;
            }
            case FrameOp::Composite: {
                const KeptPart whole{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
                compositeKeptNow(device, static_cast<const GpuTexture*>(c.textureObject), c.rect.x,
                                 c.rect.y, std::span(&whole, 1), k.width, k.height);
                break;
            }
            case FrameOp::Write:
                break;
        }
    }
    if (within != nullptr) glDisable(GL_SCISSOR_TEST);
    applyBlend(device->blend);
}

// Every buffer the held frame wrote holds its last contents again, for what is drawn at once.
void restoreWrittenBuffers(KeptWindowFrame& k) {
    for (GpuVertexBuffer* buffer : k.written) {
        if (buffer->heldFrame != k.frame) continue;
        uploadVertices(buffer, k.current.data.data() + buffer->heldOffset, buffer->heldBytes);
        buffer->heldFrame = 0;
    }
    k.written.clear();
}

}  // namespace

bool holding(const GpuDevice* device) {
    const KeptWindowFrame* k = device != nullptr ? device->kept : nullptr;
    return k != nullptr && k->bound && k->open && k->held;
}

int keptWidth(const GpuDevice* device) {
    return device->kept != nullptr ? device->kept->width : 0;
}

int keptHeight(const GpuDevice* device) {
    return device->kept != nullptr ? device->kept->height : 0;
}

uint64_t keptFrameSerial(const GpuDevice* device) {
    return holding(device) ? device->kept->frame : 0;
}

uint64_t heldWindowFrame(const GpuDevice* device) {
    return keptFrameSerial(device);
}

// True when a draw of the held frame reads the texture: it must not change before it is drawn.
bool heldFrameReads(const GpuTexture* texture) {
    return holding(texture->device) && texture->readInFrame == texture->device->kept->frame;
}

Window* keptWindow(const GpuDevice* device) {
    return device->kept != nullptr ? device->kept->window : nullptr;
}

FrameCommand& recordCommand(GpuDevice* device, FrameOp op) {
    FrameCommand& c = device->kept->current.commands.emplace_back();
    c.op = op;
    return c;
}

void recordVertices(GpuVertexBuffer* buffer, const void* data, size_t bytes) {
    KeptWindowFrame& k = *buffer->device->kept;
    std::vector<uint8_t>& store = k.current.data;
    buffer->heldOffset = store.size();
    buffer->heldBytes = bytes;
    store.insert(store.end(), static_cast<const uint8_t*>(data),
                 static_cast<const uint8_t*>(data) + bytes);
    if (buffer->heldFrame != k.frame) k.written.push_back(buffer);
    buffer->heldFrame = k.frame;
}

void boundDraw(GpuDevice* device, FrameCommand& draw) {
    const KeptWindowFrame& k = *device->kept;
    draw.bounds = draw.positionOffset < 0
                      ? FrameRect{0, 0, k.width, k.height}
                      : drawBounds(k.current.drawnVertices(draw), draw.stride,
                                   static_cast<uint32_t>(draw.positionOffset), k.width, k.height);
}

// Something the frame does cannot wait: everything held is drawn now, whole, and the rest of the
// frame is drawn as it comes. The next frame is then drawn whole too.
void settleKeptFrame(GpuDevice* device) {
    if (!holding(device)) return;
    KeptWindowFrame& k = *device->kept;
    replayHeld(device, nullptr);
    restoreWrittenBuffers(k);
    k.held = false;
    ++k.counts.settled;
}

// Binds the kept window's back buffer (its context is current) and opens a frame when none is
// open. False when the window cannot keep frames: it is then drawn as any other.
bool bindKeptFrame(GpuDevice* device, int width, int height) {
    KeptWindowFrame& k = *device->kept;
    if (k.target == KeptTarget::Unknown)
        k.target = hasCopySubBuffer(device) ? KeptTarget::BackBuffer : KeptTarget::Unkept;
    if (k.target == KeptTarget::Unkept) return false;
    if (k.width != width || k.height != height) {
        // A new size: what the back buffer held is gone, and the window system makes the back
        // buffer of the new size only at a swap.
        settleKeptFrame(device);
        k.width = width;
        k.height = height;
        k.lastShown = false;
        k.showWhole = true;
        k.swapNext = true;
    }
    if (k.madeCurrent != device->madeCurrent) {
        // The context was current on another window since: the software rasteriser makes a
        // window's buffers anew when its context comes back, so the last frame is gone.
        settleKeptFrame(device);
        k.madeCurrent = device->madeCurrent;
        k.lastShown = false;
        k.showWhole = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    k.bound = true;
    if (k.open) return true;
    k.open = true;
    k.held = true;
    k.frame = ++device->keptFrames;
    k.current.clear();
    k.current.width = width;
    k.current.height = height;
    return true;
}

// Another target is bound: the kept frame cannot wait for what is drawn there.
void leaveKeptFrame(GpuDevice* device) {
    if (device == nullptr || device->kept == nullptr || !device->kept->bound) return;
    settleKeptFrame(device);
    device->kept->bound = false;
}

void finishKeptFrame(GpuDevice* device) {
    KeptWindowFrame& k = *device->kept;
    if (!k.open) return;
    ++k.counts.frames;
    const FrameRect whole{0, 0, k.width, k.height};
    if (k.held && SDL_GL_GetCurrentWindow() != nativeWindow(k.window)) {
        // Finished from another window's context: the back buffer is drawn whole once it is
        // current again.
        SDL_GL_MakeCurrent(nativeWindow(k.window), device->context);
        k.madeCurrent = ++device->madeCurrent;
        k.lastShown = false;
        k.showWhole = true;
    }
    if (k.held) {
        frameDamage(k.lastShown ? &k.last : nullptr, k.current, &k.damage);
        coverDamage(k.damage, k.width, k.height, kRasterBlock, kDamageRectangles, &k.cover);
        if (k.cover.empty()) ++k.counts.unchanged;
        for (const FrameRect& r : k.cover) {
            replayHeld(device, r == whole ? nullptr : &r);
            k.counts.pixelsDrawn += static_cast<uint64_t>(r.width) * r.height;
            ++(r == whole ? k.counts.whole : k.counts.partial);
            k.toShow.push_back(r);
        }
        restoreWrittenBuffers(k);
    } else {
        // Drawn as it went: the target holds the frame, but its record is not whole.
        ++k.counts.whole;
        k.counts.pixelsDrawn += static_cast<uint64_t>(k.width) * k.height;
        k.showWhole = true;
    }
    k.lastShown = k.held;
    std::swap(k.last, k.current);
    k.current.clear();
    k.open = false;
    k.held = false;
}

// Shows what was drawn again since the last show (all of it after an exposure), without a swap:
// true. False when the back buffer is to be swapped instead, which the caller does.
bool showKeptFrame(GpuDevice* device) {
    KeptWindowFrame& k = *device->kept;
    if (k.target != KeptTarget::BackBuffer) return false;
    if (k.swapNext || SDL_GL_GetCurrentWindow() != nativeWindow(k.window)) {
        // Swapped, the back buffer holds nothing known: the next frame is drawn and shown whole.
        k.swapNext = false;
        k.lastShown = false;
        k.showWhole = true;
        k.toShow.clear();
        return false;
    }
    const uint32_t exposures = windowExposures(k.window);
    if (exposures != k.exposures || k.showWhole) {
        k.toShow.assign(1, FrameRect{0, 0, k.width, k.height});
        k.exposures = exposures;
        k.showWhole = false;
    }
    // A frame that changed nowhere is presented all the same, every refresh: one pixel is shown
    // again.
    if (k.toShow.empty()) k.toShow.push_back({0, 0, 1, 1});
    if (!copyToWindow(k)) {
        // The back buffer was not of the size the window had: a swap makes it anew.
        k.swapNext = true;
        k.showWhole = true;
    }
    k.toShow.clear();
    return true;
}

void dropKeptFrame(GpuDevice* device) {
    KeptWindowFrame* k = device->kept;
    if (k == nullptr) return;
    // What an open frame drew so far stays in the back buffer, where drawing goes on.
    settleKeptFrame(device);
    restoreWrittenBuffers(*k);
    delete k;
    device->kept = nullptr;
}

void setWindowFrameKept(GpuDevice* device, Window* window, bool kept) {
    if (device == nullptr || window == nullptr) return;
    if (kept) {
        if (device->kept != nullptr && device->kept->window == window) return;
        dropKeptFrame(device);
        device->kept = new KeptWindowFrame;
        device->kept->window = window;
    } else if (device->kept != nullptr && device->kept->window == window) {
        dropKeptFrame(device);
    }
}

void finishWindowFrame(GpuDevice* device, Window* window) {
    if (device != nullptr && device->kept != nullptr && device->kept->window == window)
        finishKeptFrame(device);
}

KeptFrameCounts keptFrameCounts(const GpuDevice* device) {
    return device != nullptr && device->kept != nullptr ? device->kept->counts : KeptFrameCounts{};
}

}  // namespace halcyra::platform
