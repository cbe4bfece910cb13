/*
 * Converts between the system feed's scroll value and what the panel shows: which entries fill the
 * rows, and where the thumb lies in its track. The scroll value counts the entries hidden below
 * the rows, so 0 shows the newest ones, while the drag computes its complement, the older entries
 * above. The readers clamp the stored value for themselves, so one left over from a longer feed
 * still gives valid rows.
 */
#include "hud/feed/feed_scroll.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"

namespace halcyra {

namespace {

// Fractions of the feed panel.
constexpr float kTrackX = 0.955f;
constexpr float kTrackY = 0.15f;
constexpr float kTrackWidth = 0.03f;
constexpr float kTrackHeight = 0.8f;
// Fractions of the track.
constexpr float kThumbX = 0.3f;
constexpr float kThumbWidth = 0.4f;
constexpr float kMinThumbLength = 0.06f;

int32_t clampedScroll(size_t entries, int32_t scroll) {
    return std::clamp(scroll, 0, feedHiddenEntries(entries));
}

}  // namespace

int32_t feedHiddenEntries(size_t entries) {
    const auto n = static_cast<int64_t>(std::min<size_t>(entries, INT32_MAX));
    return static_cast<int32_t>(std::max<int64_t>(n - kFeedRowsShown, 0));
}

FeedRows visibleFeedRows(size_t entries, int32_t scroll) {
    // Twelve entries at scroll 3 give end 9 and first 4, so entries 4 to 8 show; a feed of three
    // gives first 0 and count 3.
    const auto n = static_cast<int32_t>(std::min<size_t>(entries, INT32_MAX));
    const int32_t end = n - clampedScroll(entries, scroll);
    const int32_t first = std::max(end - kFeedRowsShown, 0);
    return {first, end - first};
}

float feedThumbLength(size_t entries) {
    if (entries <= static_cast<size_t>(kFeedRowsShown)) return 1.0f;
    // Twenty entries give 0.25; from 84 entries on, 5 / n falls below the minimum and the length
    // stays at 0.06.
    return std::max(static_cast<float>(kFeedRowsShown) / static_cast<float>(entries),
                    kMinThumbLength);
}

float feedThumbPosition(size_t entries, int32_t scroll) {
    const int32_t hidden = feedHiddenEntries(entries);
    if (hidden == 0) return 0.0f;
    const int32_t s = clampedScroll(entries, scroll);
    // The thumb travels the part of the track it does not fill: 20 entries at scroll 5 give 10 *
    // 0.75 / 15 = 0.5.
    return static_cast<float>(hidden - s) * (1.0f - feedThumbLength(entries)) /
           static_cast<float>(hidden);
}

UiRect systemFeedScrollTrackRect(const GameClient* client) {
    return subRect(systemFeedPanelRect(client), kTrackX, kTrackY, kTrackWidth, kTrackHeight);
}

UiRect systemFeedScrollThumbRect(const GameClient* client) {
    const UiRect t = systemFeedScrollTrackRect(client);
    const size_t n = client->systemFeed.size();
    return {t.x + kThumbX * t.width,
            t.y + feedThumbPosition(n, client->systemFeedScroll) * t.height, kThumbWidth * t.width,
            feedThumbLength(n) * t.height};
}

int32_t feedDragOlderEntries(size_t entries, float fraction) {
    const float f = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
    // std::lround rounds halves away from zero.
    return static_cast<int32_t>(std::lround(static_cast<float>(feedHiddenEntries(entries)) * f));
}

int32_t dragSystemFeedScroll(GameClient* client, float y) {
    const UiRect track = systemFeedScrollTrackRect(client);
    const UiRect thumb = systemFeedScrollThumbRect(client);
    // A thumb that fills its track has no travel; one pixel at least keeps the division below
    // finite.
    const float travel = std::max(track.height - thumb.height, 1.0f);
    const size_t entries = client->systemFeed.size();
    const int32_t older =
        feedDragOlderEntries(entries, (y - client->systemFeedGrabOffset - track.y) / travel);
    // The drag counts from the oldest entry, the stored value from the newest.
    client->systemFeedScroll = feedHiddenEntries(entries) - older;
    return older;
}

void scrollSystemFeed(GameClient* client, bool forward) {
    const int32_t step = forward ? 1 : -1;
    client->systemFeedScroll =
        clampedScroll(client->systemFeed.size(), client->systemFeedScroll + step);
    client->systemFeedOpened = 1;
}

}  // namespace halcyra
