#pragma once
// The picture of a finished escort mission: the world's last frame, kept while the result panel
// shows over it, so the world need not be drawn again until the pilot returns.

namespace halcyra {

struct GameClient;

// Keeps what the window's back buffer holds now; on any failure none is held and the next frame
// is drawn in full.
void captureFrozenFrame(GameClient* client);
// Copies the kept picture onto the window's back buffer and leaves the window bound. False, and
// the picture dropped, when the window changed size since it was kept; false when none is held.
bool restoreFrozenFrame(GameClient* client);
// Lets go of the kept picture, if one is held.
void releaseFrozenFrame(GameClient* client);

}  // namespace halcyra
