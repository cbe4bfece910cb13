// Loaded into the client by the present-rate smoke test (LD_PRELOAD): counts presents and, when
// the process ends, writes to the file HALCYRA_SWAP_COUNT_FILE names one line: the number of
// presents, the seconds from the first to the last, and the refresh rate SDL reported for the
// display of the first swapped window (0 when it reported none). Where HALCYRA_SWAP_COUNT_START
// names a file, presents count only once it exists: the test makes it when the client idles, so
// that the seconds of starting up (loading, the first frames drawn whole) do not count.
//
// Mesa's software rasteriser shows a frame by putting its pixels into the window, whether a swap
// shows the whole back buffer or a window that keeps its frames shows the rectangles that changed
// (at least one pixel, every present): the puts of one present follow each other at once, and the
// first put after a pause begins the next present.
#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
// Puts closer together than this belong to one present; presents are a refresh period apart.
constexpr auto kOnePresent = std::chrono::milliseconds(2);

struct PresentCount {
    long presents = 0;
    Clock::time_point first;
    Clock::time_point last;  // of the last put
    Clock::time_point lastPresent;
    int refreshRate = 0;
    bool started = false;

    ~PresentCount() {
        const char* path = std::getenv("HALCYRA_SWAP_COUNT_FILE");
        if (path == nullptr) return;
        std::FILE* file = std::fopen(path, "w");
        if (file == nullptr) return;
        std::fprintf(file, "%ld %.6f %d\n", presents,
                     std::chrono::duration<double>(lastPresent - first).count(), refreshRate);
        std::fclose(file);
    }

    void put() {
        if (!started) {
            const char* start = std::getenv("HALCYRA_SWAP_COUNT_START");
            started = start == nullptr || access(start, F_OK) == 0;
            if (!started) return;
        }
        const Clock::time_point now = Clock::now();
        if (presents == 0 || now - last > kOnePresent) {
            if (presents == 0) first = now;
            lastPresent = now;
            ++presents;
        }
        last = now;
    }
};

PresentCount counted;

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto swap = real<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    if (counted.refreshRate == 0) {
        SDL_DisplayMode mode{};
        if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0)
            counted.refreshRate = mode.refresh_rate;
    }
    if (swap != nullptr) swap(window);
}

extern "C" int XPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int srcX,
                         int srcY, int dstX, int dstY, unsigned int width, unsigned int height) {
    static const auto put = real<int (*)(Display*, Drawable, GC, XImage*, int, int, int, int,
                                         unsigned int, unsigned int)>("XPutImage");
    counted.put();
    return put != nullptr ? put(display, drawable, gc, image, srcX, srcY, dstX, dstY, width, height)
                          : 0;
}

extern "C" Bool XShmPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int srcX,
                             int srcY, int dstX, int dstY, unsigned int width, unsigned int height,
                             Bool sendEvent) {
    static const auto put = real<Bool (*)(Display*, Drawable, GC, XImage*, int, int, int, int,
                                          unsigned int, unsigned int, Bool)>("XShmPutImage");
    counted.put();
    return put != nullptr
               ? put(display, drawable, gc, image, srcX, srcY, dstX, dstY, width, height, sendEvent)
               : False;
}
