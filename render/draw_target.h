#pragma once
// Where the client's drawing goes: the main window's back buffer unless a pass points it at
// another window (the companion display) or at a texture (the companion's live view).

namespace halcyra::platform {
struct Window;
struct GpuRenderTexture;
}  // namespace halcyra::platform

namespace halcyra {

struct GameClient;

// A texture wins over a window; neither means the main window.
struct DrawTarget {
    platform::Window* window = nullptr;
    platform::GpuRenderTexture* texture = nullptr;
};

// Binds the client's current target with a viewport over all of it; false when it cannot be.
bool bindDrawTarget(GameClient* client);

}  // namespace halcyra
