#pragma once
// For the other platform modules only: the SDL window behind a Window.
struct SDL_Window;

namespace halcyra::platform {
struct Window;
SDL_Window* nativeWindow(const Window* window);
}  // namespace halcyra::platform
