#pragma once
// Services around the main window that the loop, graphics start-up and the window procedures
// share.

namespace halcyra {

struct GameClient;

// Rebuilds the main render target at the current client size.
bool resizeMainTarget(GameClient* client);

struct WindowSize {
    int width = 0;
    int height = 0;
};

// Outer size of a window whose client area has this size. The window manager owns the frame on
// this system, so the client size is what a window is placed and limited by.
WindowSize windowSizeForClient(int clientWidth, int clientHeight);

}  // namespace halcyra
