/*
 * Brings up what drawing needs and stops at the first step that fails. initGraphics takes the
 * window's size, then builds the device, the geometry pipeline, the sprite resources, the main
 * target, the text overlay and the local world, and at a real start-up goes on to the settings and
 * the front end. The device comes first because the pipeline and the overlay are made from
 * client->device. The steps defined here report failure by returning setGraphicsError, which fills
 * startupError and yields false.
 */
#include "render/graphics_startup.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_pipeline.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "shell/world_reset.h"
#include "sim/commands/front_end_entry.h"

namespace halcyra {
namespace {

// The vertices alone: the shape inputs keep their default of 0, a plain triangle.
constexpr platform::VertexElement kGeometryElements[] = {{0, 2, 0}, {1, 4, 8}};
// The same vertices (stream 0), and beside each its shape (stream 1).
constexpr platform::VertexElement kShapeElements[] = {
    {0, 2, 0, 0}, {1, 4, 8, 0}, {2, 2, 0, 1}, {3, 4, 8, 1}};

}  // namespace

// The hardware driver first; when it gives no context, Mesa's software rasteriser.
bool createGraphicsDevice(GameClient* client) {
    // Both attempts are handed the same reason and code, so the final error carries what they hold
    // after the second.
    std::string reason;
    uint32_t code = 0;
    client->device = platform::createGpuDevice(client->hwnd, &reason, &code);
    if (client->device == nullptr) {
        std::fprintf(stderr,
                     "Ostravel: no hardware GL device (%s); trying the software rasteriser\n",
                     reason.c_str());
        // Must be set before the second attempt, as Mesa looks at it when it picks a driver. The
        // last argument replaces a value already in the environment, and the setting stays for the
        // rest of the process.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        client->device = platform::createGpuDevice(client->hwnd, &reason, &code);
    }
    if (client->device == nullptr) {
        std::fprintf(stderr, "Ostravel: no GL device: %s\n", reason.c_str());
        std::fflush(stderr);
        return setGraphicsError(
            client, "Unable to create an OpenGL 3.3 hardware or software device.", code);
    }
    const platform::GpuDeviceInfo info = platform::gpuDeviceInfo(client->device);
    // Read from the device rather than from which attempt succeeded, so a first attempt that
    // already lands on a software driver counts too.
    client->warp = info.software ? 1 : 0;
    client->doubleBuffered = info.doubleBuffered ? 1 : 0;
    return true;
}

// Both shaders compile before anything old is released, so a compile error leaves an earlier
// pipeline whole. After that each old object goes just before its successor is made, and a failure
// midway leaves a mix of new, null and old objects.
bool buildGeometryPipeline(GameClient* client) {
    uint32_t code = 0;
    platform::GpuShaderStage* vertex = platform::compileShader(
        client->device, platform::ShaderStage::Vertex, kGeometryVertexShader, &code);
    if (vertex == nullptr)
        return setGraphicsError(client, "Unable to compile the geometry vertex shader.", code);
    platform::GpuShaderStage* pixel = platform::compileShader(
        client->device, platform::ShaderStage::Pixel, kGeometryPixelShader, &code);
    if (pixel == nullptr) {
        // Nothing else owns the vertex stage yet, so this early return has to free it.
        platform::releaseShader(vertex);
        return setGraphicsError(client, "Unable to compile the geometry pixel shader.", code);
    }
    platform::releaseProgram(client->geometryProgram);
    client->geometryProgram = platform::createProgram(client->device, vertex, pixel, &code);
    // The stages serve only to build the program. Releasing them before the null check covers
    // success and failure alike.
    platform::releaseShader(vertex);
    platform::releaseShader(pixel);
    if (client->geometryProgram == nullptr) {
        return setGraphicsError(client, "Unable to create the geometry vertex shader.", code);
    }
    platform::releaseVertexBuffer(client->geometryVertexBuffer);
    // Room for one full batch: 120000 vertices of 24 bytes, 2,880,000 bytes.
    client->geometryVertexBuffer = platform::createDynamicVertexBuffer(
        client->device, kGeometryBatchCapacity * sizeof(GeometryVertex), &code);
    if (client->geometryVertexBuffer == nullptr) {
        return setGraphicsError(client, "Unable to create the geometry buffer.", code);
    }
    platform::releaseVertexBuffer(client->shapeVertexBuffer);
    // Same vertex count as the geometry buffer, because the two streams are read side by side:
    // shape i belongs to vertex i.
    client->shapeVertexBuffer = platform::createDynamicVertexBuffer(
        client->device, kGeometryBatchCapacity * sizeof(ShapeVertex), &code);
    if (client->shapeVertexBuffer == nullptr) {
        return setGraphicsError(client, "Unable to create the geometry buffer.", code);
    }
    platform::releaseInputLayout(client->geometryInputLayout);
    // The layout is made from the buffer itself, so it comes after the buffer and is rebuilt
    // together with it.
    client->geometryInputLayout =
        platform::createInputLayout(client->device, client->geometryVertexBuffer, kGeometryElements,
                                    sizeof(GeometryVertex), &code);
    if (client->geometryInputLayout == nullptr) {
        return setGraphicsError(client, "Unable to create the geometry input layout.", code);
    }
    // The order here gives the stream numbers that kShapeElements refers to; swapping the entries
    // would read positions from the shape data.
    const platform::VertexStream streams[] = {
        {client->geometryVertexBuffer, sizeof(GeometryVertex)},
        {client->shapeVertexBuffer, sizeof(ShapeVertex)}};
    platform::releaseInputLayout(client->shapeInputLayout);
    client->shapeInputLayout =
        platform::createInputLayout(client->device, streams, kShapeElements, &code);
    if (client->shapeInputLayout == nullptr) {
        return setGraphicsError(client, "Unable to create the geometry input layout.", code);
    }
    return true;
}

namespace {

// Reserves both lists up front, so a frame can append up to 120000 geometry or 12288 sprite
// entries without reallocating.
void reserveFrameLists(GameClient* client) {
    if (client->geometryBatch.capacity() < kGeometryBatchCapacity)
        client->geometryBatch.reserve(kGeometryBatchCapacity);
    if (client->scaffoldSprites.capacity() < kSpriteVertexCapacity)
        client->scaffoldSprites.reserve(kSpriteVertexCapacity);
}

}  // namespace

// The text is ten characters, eight digits padded with zeros, so it fits the 16 bytes with its
// terminator: code 5 becomes 0x00000005. Any earlier message is replaced.
bool setGraphicsError(GameClient* client, std::string_view message, uint32_t code) {
    char hex[16];
    std::snprintf(hex, sizeof(hex), "0x%08X", code);
    client->startupError.assign(message);
    client->startupError += "\n\nError: ";
    client->startupError += hex;
    return false;
}

bool initGraphics(GameClient* client, platform::Window* window, bool startup) {
    client->hwnd = window;
    int width = 1, height = 1;
    platform::clientSize(window, &width, &height);
    client->clientWidth = width;
    client->clientHeight = height;
    if (!createGraphicsDevice(client)) return false;
    if (!buildGeometryPipeline(client)) return false;
    if (!loadSpriteResources(client)) return false;
    reserveFrameLists(client);
    if (!resizeMainTarget(client)) return false;
    if (!client->textOverlay.attachToSwapChain(client->device, client->hwnd)) {
        // attachToSwapChain answers only true or false, so the code shown here is a fixed one.
        return setGraphicsError(client, "Unable to initialize the Pango UI text overlay.",
                                0x80004005u);
    }
    // The zone generator's one exception ends start-up here, as a start-up error box.
    if (!startLocalWorld(client)) return false;
    // Comes after every step that can fail, so a failed start neither loads the settings nor
    // starts the login connection.
    if (startup) loadSettingsAndEnterFrontEnd(client);
    platform::keepFreedMemoryForReuse();
    return true;
}

void loadSettingsAndEnterFrontEnd(GameClient* client) {
    loadSettings(client);
    // The player starts on the login form, and the connection it logs in over is already on its
    // way: without it the form would wait for a server nobody called.
    enterFrontEnd(client, true);
}

}  // namespace halcyra
