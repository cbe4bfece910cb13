#pragma once
// shell/: the program shell: entry, main loop, window procedure, the services around the main
// window, settings and the device passkey file, audio, and the hand-over to the updater.
// May include: everything of the client. Its top (this header and window_proc.h) is included by
// the shell alone; the game subsystems call only its services.
//
// The top of the client program: start-up, the main loop and the shutdown. The services the game
// code calls around the main window are in main_window.h.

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

// Runs passes of the main loop on the client's window until the quit message.
void runMainLoop(GameClient* client);

// Releases what the loop used, in order: companion window, network, sound, overlay, device.
void shutdownClient(GameClient* client);

}  // namespace halcyra
