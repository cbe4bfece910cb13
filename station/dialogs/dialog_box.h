#pragma once
// station/dialogs/: the docked screens' dialogs: the dialog box, the item action menu, the sale
// confirmation and the ship name dialog. May include: the lower libraries and the other game
// folders (not the shell's top).
//
// The look the docked modal dialogs share: the letterbox dimmed under a dark box with a thin
// steel outline, drawn over everything queued before.

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

inline constexpr Color kDialogBoxFill{0.018f, 0.02f, 0.023f, 0.97f};
inline constexpr Color kDialogBoxOutline{0.29f, 0.35f, 0.39f, 0.85f};

// Flushes what was queued, dims the letterbox with `dim` and draws the box `box`.
void drawDialogBox(GameClient* client, const UiRect& box, const Color& dim);

}  // namespace halcyra
