#pragma once
// station/hangar/: the docked hangar hub: its frame and pages, the station tabs, the command bar,
// the shipyard and the hull portrait. May include: the lower libraries and the other game folders
// (not the shell's top).
//
// The full-screen hub drawn while docked at the Nexus or a faction forge: the frame, title,
// status chip, BURST balance, station tabs, close button and the current station page, with the
// HANGAR page's bay grid.
#include <cstdint>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// What the hub paints the whole window with before anything of its own.
inline constexpr Color kHangarBackdrop{0.004f, 0.012f, 0.027f, 1.0f};

void drawHangarScreen(GameClient* client);
// `entry` is a hangar entry index 0-15, or -2 for the active ship.
void drawRenameButton(GameClient* client, const UiRect& rect, int32_t entry);

}  // namespace halcyra
