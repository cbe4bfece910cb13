/*
 * Implements a GPU device on OpenGL 3.3 core through SDL and libepoxy, from the context to pacing,
 * resources, draws and overlay composites. While holding(device) is true, clears, draws, vertex
 * writes and kept composites of the window's frame are recorded as commands; a present finishes
 * that frame, and settleKeptFrame is called before work that the record cannot contain. The device
 * mirrors the bound program, vertex array, blend mode and swap interval, so code that changes the
 * GL state directly must put back what the mirror says. Resource creators first empty GL's error
 * queue, then report their own failure through an optional code and a null result.
 */
#include "platform/gpu/gpu_device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "platform/gpu/gpu_objects.h"
#include "platform/window/window.h"
#include "platform/window/window_native.h"

namespace halcyra::platform {

// Serials start at 1, which leaves 0 free to mean "no texture" in a recorded draw. The counter is
// a plain static, so serials are unique only while textures are made on one thread.
uint64_t newTextureSerial() {
    static uint64_t serials = 0;
    return ++serials;
}

namespace {

// Takes one pending error off GL's queue. The generic code stands in when GL has none to give, so
// that a failure still has a code to report.
uint32_t failureCode() {
    const GLenum err = glGetError();
    return err != GL_NO_ERROR ? static_cast<uint32_t>(err) : kGpuGenericFailure;
}

// glGetError hands back one recorded error per call, so it is asked until none is left. Without
// this an error from earlier work would be blamed on the object made next.
void clearErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

// Wraps a texture just made, or deletes it when making it left a GL error, which `code` gets.
GpuTexture* adoptNewTexture(GpuDevice* device, GLuint texture, int width, int height, int levels,
                            uint32_t* code) {
    // The texture name is handed over in both outcomes: after a null result it is already deleted,
    // and the caller must not delete it again.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        if (code) *code = err;
        return nullptr;
    }
    // The last value is the reference count. The caller owns that one reference and gives it up
    // through releaseTexture.
    auto* result = new GpuTexture{texture, width, height, levels, 1};
    result->device = device;
    return result;
}

// The storage a growing buffer makes when a write needs more than it holds: at least what the
// write needs, twice what it held, and no more than its limit, so that a frame that keeps growing
// makes new storage a few times only.
size_t grownStorage(size_t held, size_t needed, size_t first, size_t limit) {
    // Holding 64 KiB and needing 70 KiB gives 128 KiB, or 100 KiB if that is the limit. The result
    // covers the write only while `needed` is within `limit`, which writeVertexBuffer and
    // updateTextureRegion check beforehand.
    return std::min(std::max({needed, held * 2, first}), limit);
}

}  // namespace

// Changes GL's state but not device->blend, which setBlendMode keeps; endComposite relies on this
// to restore the mirrored mode.
void applyBlend(BlendMode mode) {
    if (mode == BlendMode::Alpha) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target's alpha adds up as coverage. Source alpha
        // 0.5 over target alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would
        // give 0.5 * 0.5 + 0.25 = 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// On success the new context is current on this thread with `window`, and the caller owns the
// device until destroyGpuDevice. On failure the context, if one was made, is deleted again, and
// `error` and `code` are filled where given.
GpuDevice* createGpuDevice(Window* window, std::string* error, uint32_t* code) {
    if (code) *code = 0;
    SDL_Window* sdl = nativeWindow(window);
    if (sdl == nullptr) {
        if (error) *error = "no window";
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdl);
    if (context == nullptr) {
        if (error) *error = SDL_GetError();
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    // epoxy_gl_version gives ten times the major version plus the minor, so 33 means 3.3. It needs
    // a current context, which SDL_GL_CreateContext has just left behind.
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is not available";
        if (code) *code = kGpuGenericFailure;
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    auto device = std::make_unique<GpuDevice>();
    device->context = context;
    // glGetString may return null, from which a std::string must not be built.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    device->info.renderer = renderer ? renderer : "";
    // Mesa's software rasterisers are recognised by their names within the renderer string.
    device->info.software = device->info.renderer.find("llvmpipe") != std::string::npos ||
                            device->info.renderer.find("softpipe") != std::string::npos;
    int doubleBuffer = 0;
    // SDL returns 0 when the query worked. A failed query counts as not double buffered.
    device->info.doubleBuffered =
        SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer) == 0 && doubleBuffer != 0;

    // One transparent texel stands in wherever there is no texture to read: in drawNow for a draw
    // without one, and in compositePremultiplied for a texture without storage.
    const uint8_t transparent[4] = {0, 0, 0, 0};
    glGenTextures(1, &device->transparentTexture);
    glBindTexture(GL_TEXTURE_2D, device->transparentTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, transparent);
    // By default GL expects a chain of mipmaps. Without this limit a texture with one level would
    // be incomplete under the default minifying filter and would sample as opaque black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Rows are packed byte for byte, where GL's default rounds the start of each row up to four
    // bytes. Uploads that need a longer row set the row length and put it back to 0.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // setBlendMode returns early when the mode matches device->blend, so GL has to start in a
    // known mode and not in one left to chance.
    applyBlend(BlendMode::Opaque);
    clearErrors();
    return device.release();
}

// GL objects go before the context that owns them, and the device's memory goes last. The names
// are tested against 0 because the composite programs, their vertex arrays and the copy
// framebuffer are made on first use and may not exist.
void destroyGpuDevice(GpuDevice* device) {
    if (device == nullptr) return;
    if (device->context != nullptr) {
        dropKeptFrame(device);
        if (device->transparentTexture != 0) glDeleteTextures(1, &device->transparentTexture);
        if (device->compositeProgram != 0) glDeleteProgram(device->compositeProgram);
        if (device->compositeVertexArray != 0)
            glDeleteVertexArrays(1, &device->compositeVertexArray);
        if (device->keptProgram != 0) glDeleteProgram(device->keptProgram);
        if (device->keptVertexArray != 0) glDeleteVertexArrays(1, &device->keptVertexArray);
        if (device->copyFramebuffer != 0) glDeleteFramebuffers(1, &device->copyFramebuffer);
        // Unbinding first means that the context being deleted is not current on this thread. GL
        // calls after this need another context to be made current.
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(device->context);
    }
    delete device;
}

GpuDeviceInfo gpuDeviceInfo(const GpuDevice* device) {
    return device ? device->info : GpuDeviceInfo{};
}

// Chooses where the window's drawing goes: into the kept frame if there is one for this window and
// it can be bound at the current size, otherwise into the default framebuffer. Returns false, with
// `width` and `height` untouched, if there is no window or the context cannot be made current.
bool bindWindowTarget(GpuDevice* device, Window* window, int* width, int* height) {
    SDL_Window* sdl = nativeWindow(window);
    if (device == nullptr || sdl == nullptr) return false;
    // Making a context current can flush and is costly, so it is skipped when both the window and
    // the context already match. Both are compared because one context can be current with
    // different windows. madeCurrent counts the real switches.
    if (SDL_GL_GetCurrentWindow() != sdl || SDL_GL_GetCurrentContext() != device->context) {
        if (SDL_GL_MakeCurrent(sdl, device->context) != 0) return false;
        ++device->madeCurrent;
    }
    int w = 1, h = 1;
    // This is the size in pixels, which differs from the window's size on scaled displays. The
    // clamp to 1 below keeps a minimised or empty window from giving a zero size, by which the
    // shaders would divide.
    SDL_GL_GetDrawableSize(sdl, &w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    // The order of the tests matters: the kept frame's window is asked for only when a kept frame
    // exists, and the frame is bound only when it belongs to this window.
    if (device->kept == nullptr || keptWindow(device) != window || !bindKeptFrame(device, w, h)) {
        leaveKeptFrame(device);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The viewport must span the whole target. readTargetPixels, copyTargetToTexture and
    // copyTextureToTarget take the target's height from it to turn window rows into GL rows.
    glViewport(0, 0, w, h);
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

void clearTarget(GpuDevice* device, float r, float g, float b, float a) {
    if (device == nullptr) return;
    // Counted whether the clear is recorded or issued, so targetClearCount moves on in both cases.
    // A caller that compares two counts learns whether the target was cleared in between.
    ++device->targetClears;
    if (holding(device)) {
        FrameCommand& c = recordCommand(device, FrameOp::Clear);
        c.colour[0] = r, c.colour[1] = g, c.colour[2] = b, c.colour[3] = a;
        // A clear touches the whole target, so its bounds are the kept frame's full size.
        c.bounds = {0, 0, keptWidth(device), keptHeight(device)};
        return;
    }
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Completes the window's frame in a fixed order: finish or settle held work, show or swap, read
// the GL error, wait for the display's rhythm, then report. The wait is left out when syncInterval
// is below 1.
bool presentWindow(GpuDevice* device, Window* window, int syncInterval, uint32_t* code) {
    if (code) *code = 0;
    SDL_Window* sdl = nativeWindow(window);
    if (device == nullptr || sdl == nullptr) {
        if (code) *code = kGpuGenericFailure;
        return false;
    }
    // A kept frame on the back buffer is shown where it changed, without a swap.
    bool shown = false;
    // Only a kept frame made for this window may be finished and shown here. Otherwise the held
    // work is settled, and the window is presented by an ordinary swap.
    if (device->kept != nullptr && keptWindow(device) == window) {
        finishKeptFrame(device);
        shown = showKeptFrame(device);
    } else {
        settleKeptFrame(device);
    }
    if (!shown) {
        // The interval is set just before a swap and only when it changes. A driver may ignore it,
        // which is one reason why pacePresent measures the time itself.
        if (device->swapInterval != syncInterval) {
            SDL_GL_SetSwapInterval(syncInterval);
            device->swapInterval = syncInterval;
        }
        SDL_GL_SwapWindow(sdl);
    }
    // Swapping reports nothing itself; a lost or broken context shows up as a GL error.
    const GLenum err = glGetError();
    // A failing present is paced too: the loop goes on presenting and must not spin meanwhile.
    if (syncInterval >= 1)
        pacePresent(&device->pacing, displayPeriodNs(window), device->presentClock);
    if (err != GL_NO_ERROR) {
        if (code) *code = err;
        return false;
    }
    return true;
}

// Integer division drops the fraction: 60 Hz gives 16,666,666 ns and 144 Hz gives 6,944,444 ns. A
// rate of zero or less counts as unknown and becomes 60, which also avoids dividing by zero.
int64_t displayPeriodNs(const Window* window) {
    constexpr int kUnknownRefreshRate = 60;
    const int rate = displayRefreshRate(window);
    return 1'000'000'000 / (rate > 0 ? rate : kUnknownRefreshRate);
}

// Both functions count nanoseconds from steady_clock's epoch, so a time from the first plus a
// period can be handed to the second. A steady clock is not disturbed when the system's time of
// day is set.
PresentClock systemPresentClock() {
    return PresentClock{
        [] {
            return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            std::chrono::steady_clock::now().time_since_epoch())
                                            .count());
        },
        [](int64_t time) {
            std::this_thread::sleep_until(
                std::chrono::steady_clock::time_point(std::chrono::nanoseconds(time)));
        },
    };
}

// The pacing holds times of the old clock, which mean nothing on the new one. After the reset the
// next present counts as the first and starts a new rhythm without waiting.
void setPresentClock(GpuDevice* device, const PresentClock& clock) {
    if (device == nullptr) return;
    device->presentClock = clock;
    device->pacing = PresentPacing{};
}

// Waits only when presents come faster than the display. With a 16 ms period, a first present at 0
// sets due to 16. One at 1 ms is early and sleeps until 16, and due becomes 32. One at 17 ms
// sleeps until 32, so the loop settles at one present per period.
void pacePresent(PresentPacing* pacing, int64_t periodNs, const PresentClock& clock) {
    const int64_t now = clock.now();
    // Reported rates are rounded to whole hertz and a display's refreshes jitter: a frame within
    // an eighth of a period of a full one counts as held by the display.
    const bool early = pacing->started && now - pacing->previous < periodNs - periodNs / 8;
    // A first present, or one at least seven eighths of a period after the last, is slow enough
    // already. It restarts the rhythm from now: with 16 ms, a gap of 14 ms passes here and one of
    // 13 ms goes on below.
    if (!early) {
        pacing->started = true;
        pacing->due = now + periodNs;
        pacing->previous = now;
        return;
    }
    // An early present may still be past its slot. With 16 ms, a sleep until 16 that wakes at 20
    // leaves previous at 20 and due at 32. A present at 33 comes 13 ms after the last, which is
    // early, yet has nothing to wait for, and due moves to 48.
    if (now < pacing->due) {
        clock.sleepUntil(pacing->due);
        // The clock is read again because a sleep can overrun. The next slot is counted from the
        // old slot and not from the waking time, so that overruns do not add up.
        pacing->previous = clock.now();
        pacing->due += periodNs;
        return;
    }
    // Woken late for this slot: keep the rhythm unless a whole period was lost.
    pacing->due = now - pacing->due < periodNs ? pacing->due + periodNs : now + periodNs;
    pacing->previous = now;
}

// `x` and `y` count from the target's top left, and `rgba` must have room for width * height * 4
// bytes, which are filled with the top row first.
bool readTargetPixels(GpuDevice* device, int x, int y, int width, int height, uint8_t* rgba) {
    if (device == nullptr || rgba == nullptr || width <= 0 || height <= 0) return false;
    // Recorded commands have not reached the target yet, so reading without settling would return
    // pixels from before them.
    settleKeptFrame(device);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // GL counts rows from the bottom. In a target 600 high, 20 rows from y = 10 start at GL row
    // 600 - 10 - 20 = 570 and end at 589, which is window row 10.
    const int targetHeight = viewport[3];
    // The cast comes first so that the product is computed in size_t and not in int.
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    glReadPixels(x, targetHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                 rows.data());
    // GL keeps the bottom row first; callers think in window rows from the top.
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        // With three rows, output row 0 comes from GL row 2 and output row 2 from GL row 0.
        std::memcpy(rgba + stride * row, rows.data() + stride * (height - 1 - row), stride);
    }
    return glGetError() == GL_NO_ERROR;
}

// The caller owns the stage and frees it with releaseShader. Source that does not compile is
// reported with the generic code, because GL shows it in the compile status and not as an error
// from glGetError.
GpuShaderStage* compileShader(GpuDevice* device, ShaderStage stage, std::string_view source,
                              uint32_t* code) {
    if (code) *code = 0;
    if (device == nullptr) {
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    clearErrors();
    const GLuint shader =
        glCreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    if (shader == 0) {
        if (code) *code = failureCode();
        return nullptr;
    }
    const GLchar* text = source.data();
    // A string_view need not end in a zero byte, so GL is told the length.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteShader(shader);
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    return new GpuShaderStage{shader};
}

void releaseShader(GpuShaderStage* shader) {
    if (shader == nullptr) return;
    glDeleteShader(shader->shader);
    delete shader;
}

// Links two compiled stages, which remain the caller's. As with compiling, a failed link shows in
// a status and raises no GL error, hence the generic code.
GpuProgram* createProgram(GpuDevice* device, GpuShaderStage* vertex, GpuShaderStage* pixel,
                          uint32_t* code) {
    if (code) *code = 0;
    if (device == nullptr || vertex == nullptr || pixel == nullptr) {
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    clearErrors();
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex->shader);
    glAttachShader(program, pixel->shader);
    glLinkProgram(program);
    // The linked program has its own executable and no longer needs the stages. Detaching them
    // lets releaseShader free a stage at once; GL keeps a stage that is still attached until its
    // program goes.
    glDetachShader(program, vertex->shader);
    glDetachShader(program, pixel->shader);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteProgram(program);
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    // Every texture the pipelines read sits in unit 0.
    glUseProgram(program);
    // glUniform1i acts on the program in use, which is why the new one is bound for a moment. The
    // location is -1 when the shaders have no such sampler in use, and there is nothing to set.
    const GLint samplerLocation = glGetUniformLocation(program, "spriteTexture");
    if (samplerLocation >= 0) glUniform1i(samplerLocation, 0);
    // drawNow skips glUseProgram when the mirror already names its program. Leaving the new
    // program bound here would make such a draw run with the wrong one.
    glUseProgram(device->boundProgram);
    return new GpuProgram{program, device};
}

void releaseProgram(GpuProgram* program) {
    if (program == nullptr) return;
    // A recorded draw keeps a plain pointer to its program, so a held frame is settled before the
    // program is deleted. Buffers, layouts and samplers are released in the same order for the
    // same reason.
    settleKeptFrame(program->device);
    glDeleteProgram(program->program);
    delete program;
}

// `bytes` is the largest write the buffer will accept, not what is allocated: the storage held
// starts at 0 and uploadVertices grows it. A limit of 0 is refused.
GpuVertexBuffer* createDynamicVertexBuffer(GpuDevice* device, size_t bytes, uint32_t* code) {
    if (code) *code = 0;
    if (device == nullptr || bytes == 0) {
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    clearErrors();
    GLuint buffer = 0;
    // Its storage comes with the writes: the software rasteriser clears all of a buffer's storage
    // as it makes it, and most frames use a small part of the room they may need.
    glGenBuffers(1, &buffer);
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        glDeleteBuffers(1, &buffer);
        if (code) *code = err;
        return nullptr;
    }
    return new GpuVertexBuffer{buffer, bytes, 0, device};
}

void releaseVertexBuffer(GpuVertexBuffer* buffer) {
    if (buffer == nullptr) return;
    settleKeptFrame(buffer->device);
    glDeleteBuffers(1, &buffer->buffer);
    delete buffer;
}

// Replaces the buffer's contents from its start, immediately. The buffer must not be null and
// `bytes` must be between 1 and the buffer's limit, as writeVertexBuffer ensures; GL refuses to
// map an empty range.
bool uploadVertices(GpuVertexBuffer* buffer, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer->buffer);
    if (bytes > buffer->stored) {
        constexpr size_t kFirstStorage = size_t{64} * 1024;
        // With a limit of 1 MiB, a first write of 10 KiB makes 64 KiB, and a later one of 100 KiB
        // makes 128 KiB. The old contents need no copying because a write replaces them.
        buffer->stored = grownStorage(buffer->stored, bytes, kFirstStorage, buffer->bytes);
        // Storage the driver cannot make shows as a mapping that fails, below.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer->stored), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    // Orphaning the old storage lets the driver keep drawing from it while we fill the new one,
    // as a discard map does.
    void* target = glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    if (target == nullptr) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return false;
    }
    std::memcpy(target, data, bytes);
    // GL returns false when the storage was lost while it was mapped. The vertices are then
    // undefined and the caller has to write them again.
    const bool ok = glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return ok;
}

// Records the vertices while a frame is held and uploads them otherwise. An empty write succeeds
// and leaves the earlier contents in place; one beyond the buffer's limit is refused whole.
bool writeVertexBuffer(GpuVertexBuffer* buffer, const void* data, size_t bytes) {
    if (buffer == nullptr || bytes > buffer->bytes) return false;
    if (bytes == 0) return true;
    if (holding(buffer->device)) {
        recordVertices(buffer, data, bytes);
        return true;
    }
    // These vertices go to GL and not into a record. Clearing the mark keeps drawTriangles from
    // taking older recorded bytes for the buffer's present contents.
    buffer->heldFrame = 0;
    return uploadVertices(buffer, data, bytes);
}

// Builds a vertex array from the elements, then notes the streams so that drawTriangles can record
// draws made with it. The layout keeps plain pointers to the buffers and does not own them, so
// they have to outlive their use through it.
GpuInputLayout* createInputLayout(GpuDevice* device, std::span<const VertexStream> streams,
                                  std::span<const VertexElement> elements, uint32_t* code) {
    if (code) *code = 0;
    bool usable = device != nullptr && !streams.empty() && !elements.empty();
    for (const VertexStream& s : streams)
        usable = usable && s.buffer != nullptr;
    // An element that names a stream beyond the span is refused here, because the index is used
    // without a check further down.
    for (const VertexElement& e : elements)
        usable = usable && e.stream < streams.size();
    if (!usable) {
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    clearErrors();
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    for (const VertexElement& e : elements) {
        const VertexStream& s = streams[e.stream];
        // glVertexAttribPointer captures the buffer bound at the time of the call, so each element
        // binds its stream's buffer first. The vertex array remembers the buffer object and not
        // its storage, which lets uploadVertices replace the storage without rebuilding layouts.
        glBindBuffer(GL_ARRAY_BUFFER, s.buffer->buffer);
        glEnableVertexAttribArray(e.location);
        glVertexAttribPointer(e.location, e.components, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(s.stride),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(e.offset)));
    }
    // Puts back the vertex array named by the mirror, since drawNow does not bind one that the
    // mirror says is bound already.
    glBindVertexArray(device->boundVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        glDeleteVertexArrays(1, &vertexArray);
        if (code) *code = err;
        return nullptr;
    }
    // A held draw records its positions' stream and the others beside it.
    auto* layout = new GpuInputLayout{vertexArray, device};
    // The position is the element at location 0 with at least two components; if several match,
    // the last wins. With no match, stream 0 takes the place of the positions' stream and
    // positionOffset keeps its initial value.
    size_t positions = 0;
    for (const VertexElement& e : elements) {
        if (e.location == 0 && e.components >= 2) {
            positions = e.stream;
            layout->positionOffset = static_cast<int32_t>(e.offset);
        }
    }
    // A recorded draw has room for a fixed number of streams beside the positions. A layout with
    // more gets no buffer noted, so drawTriangles finds it not held and settles the frame before
    // drawing.
    if (streams.size() <= 1 + kFrameBesideStreams) {
        layout->buffer = streams[positions].buffer;
        layout->stride = streams[positions].stride;
        for (size_t i = 0; i < streams.size(); ++i) {
            // The positions' stream is skipped and the others keep their order: with streams A, B
            // and C and the positions in B, `buffer` is B and `beside` holds A, then C.
            if (i == positions) continue;
            layout->beside[layout->besideCount] = streams[i].buffer;
            layout->besideStride[layout->besideCount] = streams[i].stride;
            ++layout->besideCount;
        }
    }
    return layout;
}

GpuInputLayout* createInputLayout(GpuDevice* device, GpuVertexBuffer* buffer,
                                  std::span<const VertexElement> elements, uint32_t stride,
                                  uint32_t* code) {
    // The elements must name stream 0, as there is no other. A null buffer is refused by the
    // general function, and the local stream need only last for the call.
    const VertexStream stream{buffer, stride};
    return createInputLayout(device, {&stream, 1}, elements, code);
}

void releaseInputLayout(GpuInputLayout* layout) {
    if (layout == nullptr) return;
    settleKeptFrame(layout->device);
    glDeleteVertexArrays(1, &layout->vertexArray);
    delete layout;
}

// Makes a sampler that blends within and between mip levels and clamps at the edges, so that a
// border does not pick up texels from the opposite side. The LOD range limits which levels are
// read; equal ends pin sampling to one level.
GpuSampler* createSampler(GpuDevice* device, const SamplerDesc& desc, uint32_t* code) {
    if (code) *code = 0;
    if (device == nullptr) {
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    clearErrors();
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, desc.minLod);
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, desc.maxLod);
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, 0.0f);
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        glDeleteSamplers(1, &sampler);
        if (code) *code = err;
        return nullptr;
    }
    return new GpuSampler{sampler, device};
}

void releaseSampler(GpuSampler* sampler) {
    if (sampler == nullptr) return;
    settleKeptFrame(sampler->device);
    glDeleteSamplers(1, &sampler->sampler);
    delete sampler;
}

// `levels` runs from the full size down to the smallest level, with pixels as packed RGBA. The
// result reports level 0's size as its own.
GpuTexture* createTexture(GpuDevice* device, std::span<const TextureLevel> levels, uint32_t* code) {
    if (code) *code = 0;
    if (device == nullptr || levels.empty() || levels[0].width <= 0 || levels[0].height <= 0) {
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    // A negative value means not asked yet; the answer is kept as 0 or 1, so the driver is asked
    // once per device.
    if (device->textureStorage < 0) {
        device->textureStorage =
            epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage") ? 1 : 0;
    }
    clearErrors();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (device->textureStorage == 1) {
        // The whole chain in one allocation, filled in place. Given level by level, the driver
        // cannot know the chain's final shape and allocates storage for it more than once (Mesa's
        // software rasteriser held about 1.75 times the pixels).
        glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(levels.size()), GL_RGBA8,
                       levels[0].width, levels[0].height);
        // The storage has sizes fixed by halving and rounding down, such as 5x3, 2x1, 1x1. A given
        // level larger than its place is a GL error, and adoptNewTexture then deletes the texture.
        for (size_t i = 0; i < levels.size(); ++i) {
            glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), 0, 0, levels[i].width,
                            levels[i].height, GL_RGBA, GL_UNSIGNED_BYTE, levels[i].rgba);
        }
    } else {
        for (size_t i = 0; i < levels.size(); ++i) {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, levels[i].width,
                         levels[i].height, 0, GL_RGBA, GL_UNSIGNED_BYTE, levels[i].rgba);
        }
    }
    // A limited chain is only complete when the texture says where it ends.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size() - 1));
    glBindTexture(GL_TEXTURE_2D, 0);
    return adoptNewTexture(device, texture, levels[0].width, levels[0].height,
                           static_cast<int>(levels.size()), code);
}

GpuTexture* retainTexture(GpuTexture* texture) {
    if (texture != nullptr) ++texture->references;
    return texture;
}

// Drops one reference, and the last one destroys the texture with its streaming objects.
void releaseTexture(GpuTexture* texture) {
    if (texture == nullptr || --texture->references > 0) return;
    // A held frame that still has to read the texture is drawn first; after the deletion below its
    // pixels would be gone.
    if (heldFrameReads(texture)) settleKeptFrame(texture->device);
    glDeleteTextures(1, &texture->texture);
    if (texture->streamTexture != 0) glDeleteTextures(1, &texture->streamTexture);
    if (texture->streamBuffer != 0) glDeleteBuffers(1, &texture->streamBuffer);
    delete texture;
}

int textureWidth(const GpuTexture* texture) {
    return texture ? texture->width : 0;
}
int textureHeight(const GpuTexture* texture) {
    return texture ? texture->height : 0;
}
int textureLevels(const GpuTexture* texture) {
    return texture ? texture->levels : 0;
}

// Applies the mode at once, even while a frame is held. A recorded draw copies device->blend, so
// later changes do not reach draws already recorded.
void setBlendMode(GpuDevice* device, BlendMode mode) {
    if (device == nullptr || device->blend == mode) return;
    device->blend = mode;
    applyBlend(mode);
}

BlendMode blendMode(const GpuDevice* device) {
    return device ? device->blend : BlendMode::Opaque;
}

// Issues one draw immediately. The program and layout must not be null; the texture and sampler
// may be.
void drawNow(GpuDevice* device, GpuProgram* program, GpuInputLayout* layout,
             const GpuTexture* texture, const GpuSampler* sampler, uint32_t first, uint32_t count) {
    if (device->boundProgram != program->program) {
        glUseProgram(program->program);
        device->boundProgram = program->program;
    }
    if (device->boundVertexArray != layout->vertexArray) {
        glBindVertexArray(layout->vertexArray);
        device->boundVertexArray = layout->vertexArray;
    }
    // Textures and samplers are not mirrored, because uploads and creators change the binding on
    // their own. They are therefore bound for each draw.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D,
                  texture != nullptr ? texture->texture : device->transparentTexture);
    // Without a sampler object, the texture's own filter and wrap settings apply.
    glBindSampler(0, sampler != nullptr ? sampler->sampler : 0);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

// Records the draw if a frame is held and the record has its vertices, and otherwise draws now. A
// draw that cannot be recorded settles the frame first, which keeps it behind the commands issued
// before it.
void drawTriangles(GpuDevice* device, GpuProgram* program, GpuInputLayout* layout,
                   const GpuTexture* texture, const GpuSampler* sampler, uint32_t first,
                   uint32_t count) {
    if (device == nullptr || program == nullptr || layout == nullptr || count == 0) return;
    GpuVertexBuffer* buffer = layout->buffer;
    // A draw whose vertices the record holds, in every stream, waits for the present with the
    // rest of the frame.
    if (holding(device)) {
        const uint64_t frame = keptFrameSerial(device);
        bool held = buffer != nullptr && buffer->heldFrame == frame;
        for (size_t s = 0; held && s < layout->besideCount; ++s)
            held = layout->beside[s]->heldFrame == frame;
        if (!held) settleKeptFrame(device);
    }
    // Asked again because the settling above can have ended the hold. If it has, the draw goes
    // straight to drawNow.
    if (holding(device)) {
        FrameCommand& c = recordCommand(device, FrameOp::Draw);
        // The command copies the state as it is now, including the texture's version and where the
        // vertices lie in the record, because all of it may change before the frame is drawn.
        c.blend = static_cast<uint8_t>(device->blend);
        c.program = program;
        c.layout = layout;
        c.sampler = sampler;
        c.buffer = buffer;
        c.textureObject = texture;
        // The serial identifies the texture better than its address, which a later allocation may
        // reuse.
        c.texture = texture != nullptr ? texture->serial : 0;
        c.textureVersion = texture != nullptr ? texture->version : 0;
        c.first = first;
        c.count = count;
        c.stride = layout->stride;
        c.positionOffset = layout->positionOffset;
        c.dataOffset = buffer->heldOffset;
        c.dataBytes = buffer->heldBytes;
        c.besideCount = layout->besideCount;
        for (size_t s = 0; s < layout->besideCount; ++s) {
            const GpuVertexBuffer* b = layout->beside[s];
            c.beside[s] = {b, layout->besideStride[s], b->heldOffset, b->heldBytes};
        }
        boundDraw(device, c);
        // Marks the texture as read by this frame. Its pixels have to stay as they are until the
        // frame has been drawn.
        if (texture != nullptr) texture->readInFrame = keptFrameSerial(device);
        return;
    }
    drawNow(device, program, layout, texture, sampler, first, count);
}

namespace {

// The rectangle is given in target pixels from the top left; the texture's rows are stored top
// row first, so the texture coordinate follows the pixel row directly.
constexpr const char* kCompositeVertexShader = R"(#version 330 core
uniform vec4 rect;        // x, y, width, height in pixels
uniform vec2 targetSize;  // of the bound target, which is also the texture's size
out vec2 texCoord;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vec2 pixel = rect.xy + corner * rect.zw;
    texCoord = pixel;
    gl_Position = vec4(pixel.x / targetSize.x * 2.0 - 1.0, 1.0 - pixel.y / targetSize.y * 2.0,
                       0.0, 1.0);
}
)";

// texCoord falls on pixel centres, so truncation gives the pixel itself: 12.5 becomes 12. With
// region (10, 20, 100, 4000), pixel (12, 21) reads texel 4000 + 1 * 100 + 2 = 4102. The stream is
// viewed as RGBA although its bytes start with blue, hence the swizzle.
constexpr const char* kCompositePixelShader = R"(#version 330 core
uniform sampler2D overlay;
uniform samplerBuffer stream;  // B, G, R, A bytes of the last upload, rows packed
uniform int streamed;
uniform ivec4 region;          // x, y, width of the upload, and its first texel
in vec2 texCoord;
out vec4 colour;
void main() {
    ivec2 p = ivec2(texCoord);
    if (streamed != 0) {
        colour = texelFetch(stream, region.w + (p.y - region.y) * region.z + (p.x - region.x)).bgra;
    } else {
        colour = texelFetch(overlay, p, 0);
    }
}
)";

// Compiles one stage for the two built-in programs and returns 0 on failure. The source must end
// in a zero byte, as no length is passed.
GLuint compileStage(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds the program on first use. A failure leaves compositeProgram at 0, so the present
// composite draws nothing and the next one tries again.
bool ensureCompositeProgram(GpuDevice* device) {
    if (device->compositeProgram != 0) return true;
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, kCompositeVertexShader);
    const GLuint pixel = compileStage(GL_FRAGMENT_SHADER, kCompositePixelShader);
    // One stage may have compiled although the other failed, so each is deleted if it exists.
    if (vertex == 0 || pixel == 0) {
        if (vertex) glDeleteShader(vertex);
        if (pixel) glDeleteShader(pixel);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, pixel);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion, so the two stages live until the program is
    // deleted.
    glDeleteShader(vertex);
    glDeleteShader(pixel);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteProgram(program);
        return false;
    }
    device->compositeProgram = program;
    device->compositeRectLocation = glGetUniformLocation(program, "rect");
    device->compositeSizeLocation = glGetUniformLocation(program, "targetSize");
    glUseProgram(program);
    // The two samplers need different units: GL refuses to draw when samplers of different types
    // point at the same unit, and both would start at 0.
    glUniform1i(glGetUniformLocation(program, "overlay"), 0);
    glUniform1i(glGetUniformLocation(program, "stream"), 1);
    device->compositeStreamedLocation = glGetUniformLocation(program, "streamed");
    device->compositeRegionLocation = glGetUniformLocation(program, "region");
    glUseProgram(device->boundProgram);
    // The array stays empty because the corners come from gl_VertexID, but the core profile does
    // not draw without a vertex array bound.
    glGenVertexArrays(1, &device->compositeVertexArray);
    return true;
}

// Makes storage whose pixels are undefined until they are uploaded. The previous binding is
// restored, as this can run in the middle of other drawing.
void allocateDynamicStorage(GLuint texture, int width, int height) {
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

// New storage for the uploads to come; the draws still queued keep reading the old storage.
void growStreamStorage(GpuTexture* texture, size_t bytes) {
    constexpr size_t kFirstStorage = size_t{256} * 1024;
    // This also runs when the capacity is already at the limit. The size then stays the same, and
    // the call merely exchanges the used storage for a fresh one.
    texture->streamCapacity =
        grownStorage(texture->streamCapacity, bytes, kFirstStorage, texture->streamLimit);
    // Acts on the buffer bound to GL_TEXTURE_BUFFER, so the caller binds it first. The buffer
    // texture refers to the buffer object, not to its storage, and needs no new attachment.
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(texture->streamCapacity), nullptr,
                 GL_STREAM_DRAW);
    texture->streamCursor = 0;
}

}  // namespace

// Prepares a texture for frequent partial uploads. Where GL allows it, uploads go through a buffer
// that the composite shader reads directly, and the texture itself gets no storage until an upload
// has to fall back on it.
GpuTexture* createDynamicTexture(GpuDevice* device, int width, int height, uint32_t* code) {
    if (code) *code = 0;
    if (device == nullptr || width <= 0 || height <= 0) {
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    clearErrors();
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    const GLenum setupError = glGetError();
    if (setupError != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        if (code) *code = setupError;
        return nullptr;
    }
    auto* result = new GpuTexture{texture, width, height, 1, 1};
    result->device = device;
    // Room for one full-size upload before the buffer is orphaned and begun again; its storage is
    // made by the first upload.
    GLint maxTexels = 0;
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &maxTexels);
    const size_t full = static_cast<size_t>(width) * static_cast<size_t>(height);
    // GL limits a buffer texture by its number of texels, and a full upload has to fit: 1920x1080
    // needs 2,073,600. The maximum with 0 keeps a negative answer from turning into a huge
    // unsigned number.
    if (static_cast<size_t>(std::max(maxTexels, 0)) >= full) {
        glGenBuffers(1, &result->streamBuffer);
        glGenTextures(1, &result->streamTexture);
        glBindBuffer(GL_TEXTURE_BUFFER, result->streamBuffer);
        glBindTexture(GL_TEXTURE_BUFFER, result->streamTexture);
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA8, result->streamBuffer);
        glBindTexture(GL_TEXTURE_BUFFER, 0);
        glBindBuffer(GL_TEXTURE_BUFFER, 0);
        if (glGetError() == GL_NO_ERROR) {
            // The limit is in bytes, four per texel, so 1920x1080 gives 8,294,400. It is set only
            // after GL has accepted the buffer and its texture, and updateTextureRegion takes it
            // as the sign that streaming can be used.
            result->streamLimit = full * 4;
            result->hasStorage = false;
        } else {
            // Without streaming the texture still works, through ordinary uploads.
            glDeleteTextures(1, &result->streamTexture);
            glDeleteBuffers(1, &result->streamBuffer);
            result->streamTexture = result->streamBuffer = 0;
        }
    }
    // Still true when streaming was not set up. The texture then needs its storage now, and a
    // failure to make it fails the creation.
    if (result->hasStorage) {
        allocateDynamicStorage(texture, width, height);
        const GLenum err = glGetError();
        if (err != GL_NO_ERROR) {
            releaseTexture(result);
            if (code) *code = err;
            return nullptr;
        }
    }
    return result;
}

// `bgra` points at the top left of the whole image and not of the rectangle, and `rowPixels` is
// the length of the image's rows. writeKeptTexture differs here: it takes a pointer to the
// rectangle's first pixel.
bool updateTextureRegion(GpuDevice* device, GpuTexture* texture, int x, int y, int width,
                         int height, const uint8_t* bgra, int rowPixels) {
    if (device == nullptr || texture == nullptr || bgra == nullptr) return false;
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > texture->width ||
        y + height > texture->height || rowPixels < x + width) {
        return false;
    }
    // A composite draws from the last upload only: a held frame cannot wait for it.
    settleKeptFrame(device);
    ++texture->version;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // Cleared before trying, so that if streaming fails a composite reads the texture that the
    // ordinary upload below fills.
    texture->lastStreamed = false;
    if (texture->streamLimit >= bytes) {
        glBindBuffer(GL_TEXTURE_BUFFER, texture->streamBuffer);
        // Unsynchronised mapping does not wait for draws that still read the buffer. That works
        // because the cursor only moves forward, so an upload never overwrites bytes that an
        // earlier one left in the same storage.
        GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
        // For a 400x300 texture the limit is 480,000 bytes. Uploads of 100x100 take 40,000 each:
        // six fit in the first 262,144, and the seventh would end at 280,000. New storage of
        // 480,000 is made, and the cursor starts again at 0.
        if (texture->streamCursor + bytes > texture->streamCapacity)
            growStreamStorage(texture, bytes);
        void* mapped =
            glMapBufferRange(GL_TEXTURE_BUFFER, static_cast<GLintptr>(texture->streamCursor),
                             static_cast<GLsizeiptr>(bytes), access);
        if (mapped != nullptr) {
            const size_t row = static_cast<size_t>(width) * 4;
            // Rows are packed together in the buffer but lie `rowPixels` apart in the source. With
            // rowPixels 400, x 10 and y 5, the first row starts at pixel 5 * 400 + 10 = 2010,
            // which is byte 8040.
            for (int r = 0; r < height; ++r) {
                std::memcpy(static_cast<uint8_t*>(mapped) + row * r,
                            bgra + (static_cast<size_t>(y + r) * rowPixels + x) * 4, row);
            }
            const bool ok = glUnmapBuffer(GL_TEXTURE_BUFFER) == GL_TRUE;
            glBindBuffer(GL_TEXTURE_BUFFER, 0);
            // If the unmapping reports lost contents, nothing is noted and the cursor stays; the
            // pixels then go through the ordinary upload below.
            if (ok) {
                // The shader counts in texels, so the byte cursor is divided by 4. Nothing is
                // lost, as each upload advances it by a multiple of 4.
                texture->lastOffset = texture->streamCursor / 4;
                texture->streamCursor += bytes;
                texture->lastX = x, texture->lastY = y;
                texture->lastWidth = width, texture->lastHeight = height;
                texture->lastStreamed = true;
                return true;
            }
        }
        glBindBuffer(GL_TEXTURE_BUFFER, 0);
    }
    // The first upload that cannot be streamed gives the texture its storage, which stays from
    // then on.
    if (!texture->hasStorage) {
        allocateDynamicStorage(texture->texture, texture->width, texture->height);
        texture->hasStorage = true;
    }
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture->texture);
    // Only the rectangle travels: the buffer's row length lets GL step over the rest of each row.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    const uint8_t* first = bgra + (static_cast<size_t>(y) * rowPixels + x) * 4;
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, first);
    // Back to 0, which means rows as long as the upload is wide. The other uploads rely on that.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return glGetError() == GL_NO_ERROR;
}

namespace {

// The state a composite changes, kept so the drawing around it continues as if it never ran.
struct CompositeState {
    GLint viewport[4] = {0, 0, 0, 0};
    GLint framebuffer = 0;
    GLint boundTexture = 0;
    GLint activeUnit = GL_TEXTURE0;
    GLint sampler = 0;
};

// Saves that state, then sets what every composite draws with: the target's viewport, unit 0
// without a sampler object, premultiplied blending.
CompositeState beginComposite(int targetWidth, int targetHeight) {
    CompositeState saved;
    glGetIntegerv(GL_VIEWPORT, saved.viewport);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &saved.framebuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &saved.activeUnit);
    // The bindings read below are those of the active unit, so unit 0 is selected first. The
    // caller's unit has to be read before that, or it would be lost.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved.boundTexture);
    glGetIntegerv(GL_SAMPLER_BINDING, &saved.sampler);
    glViewport(0, 0, targetWidth, targetHeight);
    glBindSampler(0, 0);
    glEnable(GL_BLEND);
    // The colour is already multiplied by its alpha, so it is added as it is. Half-transparent
    // white arrives as 0.5 in all four channels and gives 0.5 plus half the target; weighting it
    // by alpha again would darken it.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return saved;
}

// The program, vertex array and blend mode come back from the device's mirror, which composites
// leave alone, and the rest from what beginComposite saved.
void endComposite(GpuDevice* device, const CompositeState& saved) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(saved.framebuffer));
    glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    glUseProgram(device->boundProgram);
    glBindVertexArray(device->boundVertexArray);
    // The texture and sampler belong to unit 0, which must still be active here. The caller's unit
    // is selected only after them.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(saved.boundTexture));
    glBindSampler(0, static_cast<GLuint>(saved.sampler));
    glActiveTexture(static_cast<GLenum>(saved.activeUnit));
    applyBlend(device->blend);
}

}  // namespace

// Draws the given rectangle of a texture laid out like the target: each pixel takes the texel at
// its own position, so the rectangle selects a part and does not move or scale it.
void compositePremultiplied(GpuDevice* device, const GpuTexture* texture, int x, int y, int width,
                            int height, int targetWidth, int targetHeight) {
    if (device == nullptr || texture == nullptr || width <= 0 || height <= 0 || targetWidth <= 0 ||
        targetHeight <= 0) {
        return;
    }
    if (!ensureCompositeProgram(device)) return;
    // Held commands come before this composite and must be drawn first, since blending depends on
    // what already lies beneath.
    settleKeptFrame(device);
    const CompositeState saved = beginComposite(targetWidth, targetHeight);
    glUseProgram(device->compositeProgram);
    glBindVertexArray(device->compositeVertexArray);
    // Without storage the texture is incomplete, which samples as opaque black; what it stands for
    // is a texture nothing was written to, transparent everywhere.
    glBindTexture(GL_TEXTURE_2D,
                  texture->hasStorage ? texture->texture : device->transparentTexture);
    glUniform4f(device->compositeRectLocation, static_cast<float>(x), static_cast<float>(y),
                static_cast<float>(width), static_cast<float>(height));
    glUniform2f(device->compositeSizeLocation, static_cast<float>(targetWidth),
                static_cast<float>(targetHeight));
    // The last upload is streamed when it covers this rectangle; otherwise the texture holds it.
    const bool streamed = texture->lastStreamed && x >= texture->lastX && y >= texture->lastY &&
                          x + width <= texture->lastX + texture->lastWidth &&
                          y + height <= texture->lastY + texture->lastHeight;
    GLint boundBufferTexture = 0;
    // The stream is read from unit 1, which CompositeState does not cover, so that unit's previous
    // binding is saved here and restored after the draw.
    if (streamed) {
        glActiveTexture(GL_TEXTURE1);
        glGetIntegerv(GL_TEXTURE_BINDING_BUFFER, &boundBufferTexture);
        glBindTexture(GL_TEXTURE_BUFFER, texture->streamTexture);
        glActiveTexture(GL_TEXTURE0);
    }
    glUniform1i(device->compositeStreamedLocation, streamed ? 1 : 0);
    glUniform4i(device->compositeRegionLocation, texture->lastX, texture->lastY, texture->lastWidth,
                static_cast<GLint>(texture->lastOffset));
    // Vertices 0 to 3 give the corners (0, 0), (1, 0), (0, 1) and (1, 1), which as a strip form
    // the rectangle without a vertex buffer.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (streamed) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_BUFFER, static_cast<GLuint>(boundBufferTexture));
        glActiveTexture(GL_TEXTURE0);
    }

    endComposite(device, saved);
}

// Kept overlay pixels: textures that hold one rectangle of a target each, written rarely and
// composited every frame.

uint64_t targetClearCount(const GpuDevice* device) {
    return device ? device->targetClears : 0;
}

namespace {

// Texel (0, 0) of the kept texture lands on the target pixel `origin`; the quad covers `rect`, all
// of what was kept or a part of it. The quad is a strip: the software rasteriser fills a list of
// two triangles as a rectangle, and its choice of path for a tile then rounds other drawing in
// that tile differently from a redraw's composite.
constexpr const char* kKeptVertexShader = R"(#version 330 core
uniform vec4 rect;  // x, y, width, height in target pixels
uniform vec2 origin;
uniform vec2 targetSize;
out vec2 texCoord;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vec2 pixel = rect.xy + corner * rect.zw;
    texCoord = pixel - origin;
    gl_Position = vec4(pixel.x / targetSize.x * 2.0 - 1.0, 1.0 - pixel.y / targetSize.y * 2.0,
                       0.0, 1.0);
}
)";

// Reads whole texels without filtering. With the origin at x = 100, the pixel centre 105.5 becomes
// 5.5 and reads texel 5.
constexpr const char* kKeptPixelShader = R"(#version 330 core
uniform sampler2D kept;
in vec2 texCoord;
out vec4 colour;
void main() {
    colour = texelFetch(kept, ivec2(texCoord), 0);
}
)";

// Follows the same steps as ensureCompositeProgram, with one sampler in unit 0 and an origin in
// place of the stream's region.
bool ensureKeptProgram(GpuDevice* device) {
    if (device->keptProgram != 0) return true;
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, kKeptVertexShader);
    const GLuint pixel = compileStage(GL_FRAGMENT_SHADER, kKeptPixelShader);
    if (vertex == 0 || pixel == 0) {
        if (vertex) glDeleteShader(vertex);
        if (pixel) glDeleteShader(pixel);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, pixel);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(pixel);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteProgram(program);
        return false;
    }
    device->keptProgram = program;
    device->keptRectLocation = glGetUniformLocation(program, "rect");
    device->keptSizeLocation = glGetUniformLocation(program, "targetSize");
    device->keptOriginLocation = glGetUniformLocation(program, "origin");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "kept"), 0);
    glUseProgram(device->boundProgram);
    glGenVertexArrays(1, &device->keptVertexArray);
    return true;
}

// Storage in the byte order of Cairo's surfaces, so that uploads are plain copies.
void allocateKeptStorage(GLuint texture, int width, int height) {
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Calling this again for the same texture replaces its storage, so the old pixels are gone and
    // the new ones are undefined until written.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

}  // namespace

GpuTexture* createKeptTexture(GpuDevice* device, int width, int height, uint32_t* code) {
    if (code) *code = 0;
    if (device == nullptr || width <= 0 || height <= 0) {
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    clearErrors();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    allocateKeptStorage(texture, width, height);
    return adoptNewTexture(device, texture, width, height, 1, code);
}

// Gives the texture a new size and drops its contents, so the caller has to write the pixels again
// before compositing them.
bool resizeKeptTexture(GpuDevice* device, GpuTexture* texture, int width, int height) {
    if (device == nullptr || texture == nullptr || width <= 0 || height <= 0) return false;
    // A held frame that reads the old pixels must be drawn before the storage is replaced.
    if (heldFrameReads(texture)) settleKeptFrame(device);
    ++texture->version;
    clearErrors();
    allocateKeptStorage(texture->texture, width, height);
    // The noted size changes only once GL has made the storage, because writeKeptTexture and
    // compositeKeptParts check their rectangles against it.
    if (glGetError() != GL_NO_ERROR) return false;
    texture->width = width;
    texture->height = height;
    return true;
}

// `bgra` points at the rectangle's own first pixel, and `rowPixels` is the distance between its
// rows. A rectangle 20 wide cut from a surface 400 wide passes 400, so a row length of at least
// `width` is enough.
bool writeKeptTexture(GpuDevice* device, GpuTexture* texture, int x, int y, int width, int height,
                      const uint8_t* bgra, int rowPixels) {
    if (device == nullptr || texture == nullptr || bgra == nullptr) return false;
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > texture->width ||
        y + height > texture->height || rowPixels < width) {
        return false;
    }
    // Pixels that a held frame has still to read as they are now must wait until it is drawn.
    if (heldFrameReads(texture)) settleKeptFrame(device);
    // The upload below happens at once even while a frame is held. The record only notes which
    // rectangle was written and a hash of its pixels, not the pixels themselves.
    if (holding(device)) {
        FrameCommand& c = recordCommand(device, FrameOp::Write);
        c.textureObject = texture;
        c.texture = texture->serial;
        c.rect = {x, y, width, height};
        c.pixelHash = pixelRowsHash(bgra, width, height, rowPixels);
    } else {
        ++texture->version;
    }
    clearErrors();
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture->texture);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return glGetError() == GL_NO_ERROR;
}

// Draws the parts immediately. Parts are in target pixels and must lie within the kept rectangle,
// since a fetch outside the texture is undefined. With the texture at (100, 50), the part (110,
// 60, 20, 10) reads texels (10, 10) to (29, 19).
void compositeKeptNow(GpuDevice* device, const GpuTexture* texture, int x, int y,
                      std::span<const KeptPart> parts, int targetWidth, int targetHeight) {
    if (parts.empty() || !ensureKeptProgram(device)) return;
    const CompositeState saved = beginComposite(targetWidth, targetHeight);
    glUseProgram(device->keptProgram);
    glBindVertexArray(device->keptVertexArray);
    glBindTexture(GL_TEXTURE_2D, texture->texture);
    glUniform2f(device->keptOriginLocation, static_cast<float>(x), static_cast<float>(y));
    glUniform2f(device->keptSizeLocation, static_cast<float>(targetWidth),
                static_cast<float>(targetHeight));
    // State is set once for all parts, and only the rectangle changes between draws. Parts that
    // overlap would be blended twice where they meet.
    for (const KeptPart& p : parts) {
        glUniform4f(device->keptRectLocation, static_cast<float>(p.x), static_cast<float>(p.y),
                    static_cast<float>(p.width), static_cast<float>(p.height));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    endComposite(device, saved);
}

void compositeKeptTexture(GpuDevice* device, const GpuTexture* texture, int x, int y, int width,
                          int height, int targetWidth, int targetHeight) {
    // Passing a span over this local works because a recorded composite copies the rectangle and
    // does not keep the span.
    const KeptPart whole{x, y, width, height};
    compositeKeptParts(device, texture, x, y, width, height, std::span(&whole, 1), targetWidth,
                       targetHeight);
}

// Draws only the given parts when no frame is held. While one is held it records the whole
// rectangle instead, and the parts are not used.
void compositeKeptParts(GpuDevice* device, const GpuTexture* texture, int x, int y, int width,
                        int height, std::span<const KeptPart> parts, int targetWidth,
                        int targetHeight) {
    if (device == nullptr || texture == nullptr || width <= 0 || height <= 0 ||
        width > texture->width || height > texture->height || targetWidth <= 0 ||
        targetHeight <= 0) {
        return;
    }
    // Recorded composites carry no target size of their own, so one meant for another size than
    // the kept frame's cannot join the record.
    if (holding(device) &&
        (targetWidth != keptWidth(device) || targetHeight != keptHeight(device))) {
        settleKeptFrame(device);
    }
    if (holding(device)) {
        FrameCommand& c = recordCommand(device, FrameOp::Composite);
        c.textureObject = texture;
        c.texture = texture->serial;
        c.textureVersion = texture->version;
        c.rect = {x, y, width, height};
        // The bounds are clipped to the target, while `rect` stays whole because it also places
        // the texture. At x = -10 with a width of 50, the bounds run from 0 to 40.
        c.bounds = intersection(c.rect, {0, 0, targetWidth, targetHeight});
        texture->readInFrame = keptFrameSerial(device);
        return;
    }
    compositeKeptNow(device, texture, x, y, parts, targetWidth, targetHeight);
}

// Owns the framebuffer and one reference to the colour texture attached to it;
// releaseRenderTexture gives up both.
struct GpuRenderTexture {
    GpuTexture* colour = nullptr;
    GLuint framebuffer = 0;
};

GpuRenderTexture* createRenderTexture(GpuDevice* device, int width, int height, uint32_t* code) {
    if (code) *code = 0;
    if (device == nullptr || width <= 0 || height <= 0) {
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    clearErrors();
    GLint savedFramebuffer = 0;
    // Creation can happen while another target is bound, so that one is remembered and bound again
    // before returning.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &savedFramebuffer);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and limiting the chain to it makes the texture complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFramebuffer));
    const GLenum err = glGetError();
    // A framebuffer can be incomplete without any GL error, in which case the generic code is
    // reported.
    if (!complete || err != GL_NO_ERROR) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        if (code) *code = err != GL_NO_ERROR ? err : kGpuGenericFailure;
        return nullptr;
    }
    auto* colour = new GpuTexture{texture, width, height, 1, 1};
    colour->device = device;
    return new GpuRenderTexture{colour, framebuffer};
}

void releaseRenderTexture(GpuRenderTexture* target) {
    if (target == nullptr) return;
    // The framebuffer goes first, so the texture is no longer attached to anything when its
    // reference is dropped.
    glDeleteFramebuffers(1, &target->framebuffer);
    releaseTexture(target->colour);
    delete target;
}

// Directs drawing into the texture until another target is bound; bindWindowTarget leads back to
// the window.
bool bindRenderTexture(GpuDevice* device, GpuRenderTexture* target) {
    if (device == nullptr || target == nullptr) return false;
    // Drawing into the texture must not land in the window's kept frame, so that frame is left
    // before the framebuffer changes.
    leaveKeptFrame(device);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glViewport(0, 0, target->colour->width, target->colour->height);
    return true;
}

// The texture still belongs to the render texture, so the caller must not release it.
const GpuTexture* renderTextureColour(const GpuRenderTexture* target) {
    return target == nullptr ? nullptr : target->colour;
}

// Copies the top left width by height pixels of the bound target into a new texture that the
// caller owns. copyTextureToTarget puts them back in the same place.
GpuTexture* copyTargetToTexture(GpuDevice* device, int width, int height, uint32_t* code) {
    if (code) *code = 0;
    if (device == nullptr || width <= 0 || height <= 0) {
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    settleKeptFrame(device);
    clearErrors();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Pixels outside the target are undefined, so a copy larger than the viewport is refused. GL
    // counts rows from the bottom: for the top 200 rows of a target 600 high, the copy starts at
    // row 400.
    if (width > viewport[2] || height > viewport[3]) {
        if (code) *code = kGpuGenericFailure;
        return nullptr;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The copy keeps GL's rows bottom-up; only the copy back reads it, the same way round.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, viewport[3] - height, width, height);
    glBindTexture(GL_TEXTURE_2D, 0);
    return adoptNewTexture(device, texture, width, height, 1, code);
}

bool copyTextureToTarget(GpuDevice* device, const GpuTexture* texture) {
    if (device == nullptr || texture == nullptr || texture->texture == 0) return false;
    settleKeptFrame(device);
    clearErrors();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // Made on first use and kept for later copies until destroyGpuDevice deletes it.
    if (device->copyFramebuffer == 0) glGenFramebuffers(1, &device->copyFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, device->copyFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           texture->texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        const int top = viewport[3];
        // Both rectangles have the same size and direction, so nothing is scaled or flipped. A
        // texture 200 high goes to rows 400 to 599 of a target 600 high, its top rows. A blit
        // ignores blending, so the pixels replace what was there.
        glBlitFramebuffer(0, 0, texture->width, texture->height, 0, top - texture->height,
                          texture->width, top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Detaching keeps the long-lived framebuffer from holding on to the texture's storage after
    // the texture is released.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    // Reading goes back to the target being drawn to, because readTargetPixels and
    // copyTargetToTexture read from whatever is bound for reading.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
    return complete && glGetError() == GL_NO_ERROR;
}

}  // namespace halcyra::platform
