#pragma once
// The GL device: one context for the whole run, shared by every window that draws.
#include <cstdint>
#include <string>

namespace halcyra::platform {

struct Window;
struct GpuDevice;  // opaque

struct GpuDeviceInfo {
    bool software = false;  // Mesa's software rasteriser (llvmpipe or softpipe)
    std::string renderer;
};

// Creates the context on the window and makes it current. Null on failure, with the reason and
// the library's error code (0 when it gives none).
GpuDevice* createGpuDevice(Window* window, std::string* error, uint32_t* code);
void destroyGpuDevice(GpuDevice* device);
GpuDeviceInfo gpuDeviceInfo(const GpuDevice* device);

// Makes the window the target of the following drawing; false when it cannot be.
bool bindWindowTarget(GpuDevice* device, Window* window, int* width, int* height);
void clearTarget(GpuDevice* device, float r, float g, float b, float a);
// Shows the window's back buffer. False (with the error code) when the context reports an error.
bool presentWindow(GpuDevice* device, Window* window, int syncInterval, uint32_t* code);

}  // namespace halcyra::platform
