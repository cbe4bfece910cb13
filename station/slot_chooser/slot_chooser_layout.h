#pragma once
// The slot chooser's rectangles: the box, its rows and its close button, and the control a point
// lands on. The drawing and the input both take them from here.
#include <cstdint>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// Hit codes: 0 closes (the close button, or anywhere outside the box or the pinned card), 1 and
// 2 the card's previous and next page, 10 the "CHOOSE EQUIPMENT SLOT" prompt, 100 + s slot s of
// the list; -1 nothing.
inline constexpr int32_t kSlotChooserNothing = -1;
inline constexpr int32_t kSlotChooserClose = 0;
inline constexpr int32_t kSlotChooserPreviousPage = 1;
inline constexpr int32_t kSlotChooserNextPage = 2;
inline constexpr int32_t kSlotChooserPromptRow = 10;
inline constexpr int32_t kSlotChooserFirstSlot = 100;
inline constexpr int32_t kSlotChooserRowsPerPage = 8;

UiRect slotChooserRect(const GameClient* client);
UiRect slotChooserRowRect(const GameClient* client, int32_t row);
UiRect slotChooserCloseRect(const GameClient* client);
int32_t slotChooserHitTest(const GameClient* client, float x, float y);
// The last page of the slot list: (candidates - 1) div 8, at least 0.
int32_t slotChooserLastPage(const GameClient* client);

}  // namespace halcyra
