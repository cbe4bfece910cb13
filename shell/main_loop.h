#pragma once
// The life of the client process: start-up, the main loop and the shutdown.

namespace halcyra {

struct GameClient;

// The client the window procedures reach; set right after construction, cleared before shutdown.
extern GameClient* activeClient;

inline constexpr const char* kStartupErrorCaption = "Ostravel - Startup Error";
inline constexpr const char* kStartupErrorDefault =
    "Ostravel could not initialize its graphics or game resources.";
inline constexpr const char* kInitialWindowTitle = "OSTRAVEL \u223F LOGIN REQUIRED";

// Exit codes: 0 after a normal quit (or when the updater took over), 1 when the main window cannot
// be created, 2 when graphics start-up fails.
int runClient();

// Rebuilds the main render target at the current client size.
bool resizeMainTarget(GameClient* client);

// Releases what the loop used, in order: companion window, network, sound, overlay, device.
void shutdownClient(GameClient* client);

struct WindowSize {
    int width = 0;
    int height = 0;
};

// Outer size of a window whose client area has this size. The window manager owns the frame on
// this system, so the client size is what a window is placed and limited by.
WindowSize windowSizeForClient(int clientWidth, int clientHeight);

}  // namespace halcyra
