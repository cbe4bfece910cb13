#pragma once
// For the other platform modules only: the SDL window behind a Window.
struct SDL_Window;

namespace halcyra::platform {
struct Window;
SDL_Window* nativeWindow(const Window* window);
// How many times the window was exposed: parts of it that were hidden and lost their pixels
// were shown again, and need them drawn.
uint32_t windowExposures(const Window* window);
}  // namespace halcyra::platform
