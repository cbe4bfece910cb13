#include "platform/gpu/gpu_device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>

#include "platform/window/window_native.h"

namespace halcyra::platform {

struct GpuDevice {
    SDL_GLContext context = nullptr;
    GpuDeviceInfo info;
};

GpuDevice* createGpuDevice(Window* window, std::string* error, uint32_t* code) {
    if (code) *code = 0;
    SDL_Window* sdl = nativeWindow(window);
    if (sdl == nullptr) {
        if (error) *error = "no window";
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdl);
    if (context == nullptr) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is not available";
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    auto device = std::make_unique<GpuDevice>();
    device->context = context;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    device->info.renderer = renderer ? renderer : "";
    device->info.software = device->info.renderer.find("llvmpipe") != std::string::npos ||
                            device->info.renderer.find("softpipe") != std::string::npos;
    return device.release();
}

void destroyGpuDevice(GpuDevice* device) {
    if (device == nullptr) return;
    if (device->context != nullptr) {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(device->context);
    }
    delete device;
}

GpuDeviceInfo gpuDeviceInfo(const GpuDevice* device) {
    return device ? device->info : GpuDeviceInfo{};
}

bool bindWindowTarget(GpuDevice* device, Window* window, int* width, int* height) {
    SDL_Window* sdl = nativeWindow(window);
    if (device == nullptr || sdl == nullptr) return false;
    if (SDL_GL_MakeCurrent(sdl, device->context) != 0) return false;
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(sdl, &w, &h);
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

void clearTarget(GpuDevice* device, float r, float g, float b, float a) {
    if (device == nullptr) return;
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

bool presentWindow(GpuDevice* device, Window* window, int syncInterval, uint32_t* code) {
    if (code) *code = 0;
    SDL_Window* sdl = nativeWindow(window);
    if (device == nullptr || sdl == nullptr) return false;
    SDL_GL_SetSwapInterval(syncInterval);
    SDL_GL_SwapWindow(sdl);
    // Swapping reports nothing itself; a lost or broken context shows up as a GL error.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        if (code) *code = err;
        return false;
    }
    return true;
}

}  // namespace halcyra::platform
