// Loaded into the client by the present-rate smoke test (LD_PRELOAD): counts buffer swaps and, when
// the process ends, writes to the file HALCYRA_SWAP_COUNT_FILE names one line: the number of swaps,
// the seconds from the first to the last, and the refresh rate SDL reported for the display of the
// first swapped window (0 when it reported none).
#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using SwapFunction = void (*)(SDL_Window*);

struct SwapCount {
    long swaps = 0;
    std::chrono::steady_clock::time_point first;
    std::chrono::steady_clock::time_point last;
    int refreshRate = 0;

    ~SwapCount() {
        const char* path = std::getenv("HALCYRA_SWAP_COUNT_FILE");
        if (path == nullptr) return;
        std::FILE* file = std::fopen(path, "w");
        if (file == nullptr) return;
        std::fprintf(file, "%ld %.6f %d\n", swaps,
                     std::chrono::duration<double>(last - first).count(), refreshRate);
        std::fclose(file);
    }
};

SwapCount counted;

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto real = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (real != nullptr) real(window);
    const auto now = std::chrono::steady_clock::now();
    if (counted.swaps == 0) {
        counted.first = now;
        SDL_DisplayMode mode{};
        if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0)
            counted.refreshRate = mode.refresh_rate;
    }
    counted.last = now;
    ++counted.swaps;
}
