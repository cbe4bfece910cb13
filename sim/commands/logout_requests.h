#pragma once
// Leaving the game and cancelling what runs: the logout request, the activity the banner can
// cancel, the Escape key's chain of choices and the window's close request.

#include <cstdint>

namespace halcyra {

struct GameClient;

// What the activity banner can cancel.
enum ActivityCode : int32_t {
    ActivityNone = 0,
    ActivityLogoutCountdown = 1,  // the server's logout countdown (running, cancelled or paused)
    ActivityPendingNavigation = 2,
    ActivityRouteCalibration = 3,
    ActivityZoneCountdown = 5,
};

// True when the window may close now; otherwise starts the logout (or says why it cannot) and
// the window closes when the server reports the logout complete.
bool requestLogout(GameClient* client);
int32_t cancellableActivity(const GameClient* client);
// The server counts the pilot's logout down (not once it cancelled, paused or completed it).
bool isLogoutCountdownRunning(const GameClient* client);
// The server's zone countdown of the current zone instance runs.
bool isZoneCountdownRunning(const GameClient* client);
void cancelCurrentActivity(GameClient* client);
void handleEscapeKey(GameClient* client);

// The main window's close request (window close button, Alt+F4, a termination signal): true when
// the window may close. Never leaves the window unclosable: off the world or without an active
// zone it disconnects and lets the window close, and in the world a second request within 5 s
// closes after the logout was asked for.
bool acceptCloseRequest(GameClient* client);

}  // namespace halcyra
