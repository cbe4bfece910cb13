#pragma once
// hud/feed/: the SYSTEM FEED: the notices' list, its visibility and its scrolling.
// May include: the lower libraries and the other game folders (not the shell's top).
//
// The system feed panel in the top left of the flight HUD: the SYSTEM FEED / CLOSE FEED toggle
// and, while the feed is visible, the last notices in five rows with their category tags, repeat
// counts and a scroll bar (its geometry is feed_scroll.h's).
#include <string>
#include <string_view>

#include "render/kit/triangle_batch.h"
#include "render/ui/text_helpers.h"
#include "sim/notices.h"

namespace halcyra {

struct GameClient;

// How a row of one category looks.
struct FeedCategoryStyle {
    std::string_view tag;
    Color tagColour;
    Color textColour;
};
// Unknown category values look like SYS.
FeedCategoryStyle feedCategoryStyle(NoticeCategory category);

// The row's text: the entry's text and, when it was repeated, two spaces, "x" and the count.
void feedEntryText(const SystemFeedEntry& entry, std::string* out);

// Queues a text wrapped to the width of a box given in fractions of the feed panel, as tall as it
// wraps but never taller than the box, and centred in the box's height.
void drawWrappedTextInBox(GameClient* client, std::string_view text, const RectFraction& box,
                          const Color& colour);

void drawSystemFeed(GameClient* client);

}  // namespace halcyra
