#pragma once
// For the files of platform/gpu only: the objects behind the device's handles, and what the
// device's drawing and its kept window frames (kept_frame.cpp) call of each other.
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gpu/frame_record.h"
#include "platform/gpu/gpu_device.h"

namespace halcyra::platform {

struct KeptWindowFrame;

struct GpuDevice {
    SDL_GLContext context = nullptr;
    GpuDeviceInfo info;
    GLuint transparentTexture = 0;  // stands in for a null texture: samples as transparent black
    int textureStorage = -1;  // immutable texture storage available: 1, 0, or -1 not yet asked
    BlendMode blend = BlendMode::Opaque;
    int swapInterval = -2;
    PresentClock presentClock = systemPresentClock();
    PresentPacing pacing;
    GLuint boundProgram = 0;
    GLuint boundVertexArray = 0;
    // The overlay composite's own program and empty vertex array (its quad comes from the vertex
    // index), made the first time a composite is asked for.
    GLuint compositeProgram = 0;
    GLuint compositeVertexArray = 0;
    GLint compositeRectLocation = -1;
    GLint compositeSizeLocation = -1;
    GLint compositeStreamedLocation = -1;
    GLint compositeRegionLocation = -1;
    // The composite of kept overlay pixels, made the first time one is asked for.
    GLuint keptProgram = 0;
    GLuint keptVertexArray = 0;
    GLint keptRectLocation = -1;
    GLint keptSizeLocation = -1;
    GLint keptOriginLocation = -1;
    uint64_t targetClears = 0;
    GLuint copyFramebuffer = 0;       // reads a saved frame back onto a target, made on first use
    KeptWindowFrame* kept = nullptr;  // the window whose frames are kept, if any
    uint64_t keptFrames = 0;          // serials of kept frames, never 0
    uint64_t madeCurrent = 0;         // times the context was made current on another window
};

struct GpuShaderStage {
    GLuint shader = 0;
};

struct GpuProgram {
    GLuint program = 0;
    GpuDevice* device = nullptr;
};

struct GpuVertexBuffer {
    GLuint buffer = 0;
    size_t bytes = 0;   // the most one write may give
    size_t stored = 0;  // the storage the buffer has now, grown as writes need it
    GpuDevice* device = nullptr;
    // While a kept frame is held, a write goes only into the frame's record: its place there, and
    // the frame it belongs to (0 when GL holds the latest contents).
    uint64_t heldFrame = 0;
    size_t heldOffset = 0;
    size_t heldBytes = 0;
    // What a replay of the held frame last sent it: the replay, and the place of the contents.
    uint64_t sentReplay = 0;
    size_t sentOffset = 0;
};

struct GpuInputLayout {
    GLuint vertexArray = 0;
    GpuDevice* device = nullptr;
    // What a held draw records of its vertices: the stream its positions come from, and the
    // streams read beside it. No buffer when it reads more streams than a record holds.
    GpuVertexBuffer* buffer = nullptr;
    uint32_t stride = 0;
    int32_t positionOffset = -1;  // of the position (location 0, two floats); -1 none
    uint8_t besideCount = 0;
    GpuVertexBuffer* beside[kFrameBesideStreams] = {};
    uint32_t besideStride[kFrameBesideStreams] = {};
};

struct GpuSampler {
    GLuint sampler = 0;
    GpuDevice* device = nullptr;
};

// A number no texture made before has; the first is 1.
uint64_t newTextureSerial();

struct GpuTexture {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    int levels = 0;
    int references = 1;
    // A dynamic texture streams its rectangles through a buffer texture: each upload is written
    // unsynchronised at the next free place of the buffer, so it never waits for a draw that
    // still reads an earlier upload (a software rasteriser would finish its whole scene first).
    GLuint streamBuffer = 0;
    GLuint streamTexture = 0;
    // The buffer's storage grows to what the uploads use, up to the limit: the software
    // rasteriser clears all of a buffer's storage as it makes it, so unused room would be memory
    // held for nothing.
    size_t streamLimit = 0;     // bytes; 0 without streaming
    size_t streamCapacity = 0;  // bytes of the storage the buffer has now
    size_t streamCursor = 0;
    // A dynamic texture that streams gets its own storage only when an upload cannot stream.
    bool hasStorage = true;
    size_t lastOffset = 0;  // texels
    int lastX = 0, lastY = 0, lastWidth = 0, lastHeight = 0;
    bool lastStreamed = false;
    GpuDevice* device = nullptr;
    // What a kept frame compares textures by: a serial that no later texture takes, a count of
    // the changes no recorded write made, and the held frame that last read it.
    uint64_t serial = newTextureSerial();
    uint64_t version = 0;
    mutable uint64_t readInFrame = 0;
};

// The device's own drawing, at once (gpu_device.cpp).
void applyBlend(BlendMode mode);
bool uploadVertices(GpuVertexBuffer* buffer, const void* data, size_t bytes);
void drawNow(GpuDevice* device, GpuProgram* program, GpuInputLayout* layout,
             const GpuTexture* texture, const GpuSampler* sampler, uint32_t first, uint32_t count);
void compositeKeptNow(GpuDevice* device, const GpuTexture* texture, int x, int y,
                      std::span<const KeptPart> parts, int targetWidth, int targetHeight);

// Kept window frames (kept_frame.cpp). A frame is held while its window is bound and open.
bool holding(const GpuDevice* device);
void settleKeptFrame(GpuDevice* device);
bool bindKeptFrame(GpuDevice* device, int width, int height);
void leaveKeptFrame(GpuDevice* device);
void finishKeptFrame(GpuDevice* device);
bool showKeptFrame(GpuDevice* device);
void dropKeptFrame(GpuDevice* device);
FrameCommand& recordCommand(GpuDevice* device, FrameOp op);
void recordVertices(GpuVertexBuffer* buffer, const void* data, size_t bytes);
void boundDraw(GpuDevice* device, FrameCommand& draw);
Window* keptWindow(const GpuDevice* device);
int keptWidth(const GpuDevice* device);
int keptHeight(const GpuDevice* device);
uint64_t keptFrameSerial(const GpuDevice* device);
bool heldFrameReads(const GpuTexture* texture);

}  // namespace halcyra::platform
