#pragma once
// The graphics a benchmark's client draws with, started in a window of its own as the client's
// start-up starts them (device, pipelines, main target, text overlay on the window, texture
// catalogue from HALCYRA_ASSETS_DIR, the geometry batch's room) and released again.
#include <string>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"
#include "render/graphics_startup.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_pipeline.h"
#include "render/pictures/texture_catalog.h"
#include "shell/main_window.h"

#ifndef HALCYRA_ASSETS_DIR
#error "a benchmark that draws defines HALCYRA_ASSETS_DIR"
#endif

namespace halcyra::bench {

// Opens the window (windowing already started) and the client's graphics in it; false with the
// reason in *error.
inline bool startBenchGraphics(GameClient* c, const char* title, int width, int height,
                               std::string* error) {
    platform::WindowDesc desc;
    desc.title = title;
    desc.clientWidth = width;
    desc.clientHeight = height;
    c->hwnd = platform::createWindow(desc, error);
    if (c->hwnd == nullptr) return false;
    if (!createGraphicsDevice(c) || !buildGeometryPipeline(c) || !buildSpritePipeline(c) ||
        !resizeMainTarget(c) || !c->textOverlay.attachToSwapChain(c->device, c->hwnd) ||
        !loadTextureCatalog(c, HALCYRA_ASSETS_DIR)) {
        *error = c->startupError.empty() ? "graphics start-up failed" : c->startupError;
        return false;
    }
    c->geometryBatch.reserve(kGeometryBatchCapacity);
    return true;
}

inline void stopBenchGraphics(GameClient* c) {
    c->textOverlay.releaseTarget();
    releaseGraphicsObjects(c);
    platform::destroyGpuDevice(c->device);
    c->device = nullptr;
}

}  // namespace halcyra::bench
