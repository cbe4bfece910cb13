#pragma once
// The chart's small modal window that names the waypoint to keep it as a pilot bookmark.

namespace halcyra {

struct GameClient;

// Drawn over the full chart, under the heading popup; nothing while the dialog is closed.
void drawBookmarkDialog(GameClient* client);

}  // namespace halcyra
