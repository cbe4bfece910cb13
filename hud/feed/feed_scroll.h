#pragma once
// The system feed's scroll geometry: which entries its five rows show, the scroll bar's track and
// thumb, and the thumb's drag. Drawing and the input routing use the same functions, so a press
// lands on the thumb that is drawn.
#include <cstddef>
#include <cstdint>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

inline constexpr int32_t kFeedRowsShown = 5;

// How many entries do not fit the rows: the largest scroll position.
int32_t feedHiddenEntries(size_t entries);

// The entries the rows show, oldest at the top: indices first .. first + count - 1.
struct FeedRows {
    int32_t first = 0;
    int32_t count = 0;
};
FeedRows visibleFeedRows(size_t entries, int32_t scroll);

// The thumb's length and top as fractions of the track. A thumb never shrinks below 0.06 of the
// track, so that a full feed keeps something to grab; scroll 0 puts it at the bottom.
float feedThumbLength(size_t entries);
float feedThumbPosition(size_t entries, int32_t scroll);

UiRect systemFeedScrollTrackRect(const GameClient* client);
UiRect systemFeedScrollThumbRect(const GameClient* client);

// The older entries above the rows for a thumb at `fraction` (0 top .. 1 bottom, clamped) of its
// travel, rounded to the nearest entry with halves away from zero.
int32_t feedDragOlderEntries(size_t entries, float fraction);

// Scrolls so that the thumb, held `systemFeedGrabOffset` below its top, follows the cursor's y.
// Returns how many older entries lie above the rows.
int32_t dragSystemFeedScroll(GameClient* client, float y);

// One wheel notch over the panel: a forward turn shows older entries. The feed stays open.
void scrollSystemFeed(GameClient* client, bool forward);

}  // namespace halcyra
