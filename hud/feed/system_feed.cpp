/*
 * Draws the system feed over the flight HUD: the toggle button and, while the feed is visible, the
 * panel with its header, scroll bar and rows. drawSystemFeed clamps the stored scroll value first
 * and then takes the thumb and the row range from the scroll functions, so both show the same
 * position. A row looks up its category's style and builds its text, and the header and row texts
 * go through drawWrappedTextInBox, which lays them out against the panel.
 */
#include "hud/feed/system_feed.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "client/game_client.h"
#include "hud/feed/feed_scroll.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"

namespace halcyra {

namespace {

// The flight HUD's code of the toggle button.
constexpr int32_t kFeedToggleId = 1;
constexpr std::string_view kOpenLabel = "SYSTEM FEED";
constexpr std::string_view kCloseLabel = "CLOSE FEED";
constexpr std::string_view kHeader = "SYSTEM FEED";
constexpr std::string_view kNoEvents = "NO RECENT SYSTEM EVENTS";
constexpr std::string_view kRepeatMark = "  x";
constexpr std::string_view kLineProbe = "X";  // measures the height of one line

constexpr TextStyle kFeedTextStyle = TextStyle::Regular12;
constexpr float kFeedTextScale = 0.78f;  // of the UI scale

// Fractions of the panel.
constexpr RectFraction kHeaderBox{0.035f, 0.0f, 0.72f, 0.13f};
constexpr RectFraction kNoEventsBox{0.035f, 0.16f, 0.93f, 0.13f};
constexpr float kFirstRowY = 0.15f;
constexpr float kRowPitch = 0.16f;
constexpr float kRowHeight = 0.155f;
constexpr float kBandX = 0.02f;
constexpr float kBandWidth = 0.92f;
constexpr float kTagX = 0.035f;
constexpr float kTagWidth = 0.12f;
constexpr float kTextX = 0.16f;
constexpr float kTextWidth = 0.78f;

constexpr Color kPanelFill{0.025f, 0.027f, 0.03f, 0.49f};
constexpr Color kQuietText{0.76f, 0.79f, 0.82f, 0.68f};  // header, empty feed, ordinary rows
constexpr Color kTrackFill{0.65f, 0.68f, 0.7f, 0.1f};    // also the band behind odd rows
constexpr Color kThumbFill{0.76f, 0.79f, 0.82f, 0.68f};
constexpr Color kDraggedThumbFill{0.85f, 0.88f, 0.9f, 0.86f};
constexpr Color kRaiderText{1.0f, 0.72f, 0.2f, 1.0f};

// A category colour drawn towards grey, so that only raider alerts stand out.
constexpr Color muted(float r, float g, float b) {
    // 35 % of the category's colour plus 65 % of the quiet text's red, green and blue: muted(1.0f,
    // 0.74f, 0.18f) becomes about 0.844, 0.773, 0.596. The grey share is written out as numbers,
    // so a change to kQuietText does not reach it.
    return {0.35f * r + 0.494f, 0.35f * g + 0.5135f, 0.35f * b + 0.533f, 0.62f};
}

// Indexed by the category's value, so the order must match kNoticeCategoryTags. Only the last
// entry skips muted() and the quiet row text.
constexpr std::array<FeedCategoryStyle, kNoticeCategoryCount> kCategoryStyles = {{
    {kNoticeCategoryTags[0], muted(0.35f, 1.0f, 1.0f), kQuietText},
    {kNoticeCategoryTags[1], muted(0.18f, 0.72f, 1.0f), kQuietText},
    {kNoticeCategoryTags[2], muted(0.3f, 1.0f, 0.62f), kQuietText},
    {kNoticeCategoryTags[3], muted(1.0f, 0.74f, 0.18f), kQuietText},
    {kNoticeCategoryTags[4], muted(1.0f, 0.72f, 0.2f), kQuietText},
    {kNoticeCategoryTags[5], Color{1.0f, 0.32f, 0.22f, 1.0f}, kRaiderText},
}};

void fillRect(GameClient* client, const UiRect& r, const Color& colour) {
    drawFilledRect(client, {r.x, r.y}, r.width, r.height, colour);
}

}  // namespace

FeedCategoryStyle feedCategoryStyle(NoticeCategory category) {
    const auto index = static_cast<size_t>(category);
    return index < kCategoryStyles.size() ? kCategoryStyles[index] : kCategoryStyles[0];
}

void feedEntryText(const SystemFeedEntry& entry, std::string* out) {
    // Assigned before the early return, because the caller reuses one string and would otherwise
    // show the previous row's text.
    out->assign(entry.text);
    if (entry.repeatCount <= 1) return;
    out->append(kRepeatMark);
    char digits[8];
    out->append(digits, std::to_chars(digits, digits + sizeof digits, entry.repeatCount).ptr);
}

void drawWrappedTextInBox(GameClient* client, std::string_view text, const RectFraction& box,
                          const Color& colour) {
    TextOverlay& overlay = client->textOverlay;
    const UiRect b = subRect(systemFeedPanelRect(client), box);
    const float scale = kFeedTextScale * uiScale(client);
    const float height = overlay.measureWrappedHeight(text, b.width, kFeedTextStyle, scale);
    // A text 20 high in a box 40 high starts 10 below the box's top.
    UiRect shown{b.x, b.y + 0.5f * (b.height - height), b.width, height};
    if (height > b.height) {
        // Too tall for its box: it starts at the box's top, and keeps the whole lines that fit,
        // so that the clip of its box cuts no line through the middle.
        const float line = overlay.measureWrappedHeight(kLineProbe, b.width, kFeedTextStyle, scale);
        // A box 40 high with lines of 15 keeps two lines, 30 high. Where the probe measures
        // nothing or not one line fits, the whole box height is used.
        const float lines = line > 0.0f ? std::floor(b.height / line) : 0.0f;
        shown.y = b.y;
        shown.height = lines >= 1.0f ? lines * line : b.height;
    }
    overlay.addText(text, shown, kFeedTextStyle, TextAlign::Leading, colour, scale, true);
}

void drawSystemFeed(GameClient* client) {
    if (!systemFeedAvailable(client)) return;
    // The panel is translucent: what lies under it is drawn first, then it blends over.
    flushBatchAndRestore2DStates(client);
    const bool visible = systemFeedVisible(client);
    // Drawn whether or not the feed is visible, since a closed feed is opened from here.
    drawHoverButton(client, systemFeedCollapsedRect(client), visible ? kCloseLabel : kOpenLabel,
                    kFeedToggleId, ButtonStyle::RoundedRow, true);
    if (visible) {
        const UiRect V = systemFeedPanelRect(client);
        fillRect(client, V, kPanelFill);
        drawWrappedTextInBox(client, kHeader, kHeaderBox, kQuietText);
        const std::vector<SystemFeedEntry>& feed = client->systemFeed;
        if (feed.empty()) drawWrappedTextInBox(client, kNoEvents, kNoEventsBox, kQuietText);

        // Written back to the client, not just clamped for this frame: the drawn thumb, the rows
        // and the next wheel step all start from a value within the feed's length.
        client->systemFeedScroll =
            std::clamp(client->systemFeedScroll, 0, feedHiddenEntries(feed.size()));
        fillRect(client, systemFeedScrollTrackRect(client), kTrackFill);
        fillRect(client, systemFeedScrollThumbRect(client),
                 client->systemFeedDragging ? kDraggedThumbFill : kThumbFill);

        thread_local std::string text;  // keeps its capacity between frames
        const FeedRows rows = visibleFeedRows(feed.size(), client->systemFeedScroll);
        for (int32_t k = 0; k < rows.count; ++k) {
            const SystemFeedEntry& entry = feed[static_cast<size_t>(rows.first + k)];
            // Row 4 starts at 0.79 and ends at 0.945; the pitch exceeds the row height by a gap of
            // 0.005.
            const float top = kFirstRowY + kRowPitch * static_cast<float>(k);
            // Bands belong to the row positions, not to the entries, so they stay in place while
            // the feed scrolls.
            if (k % 2 == 1)
                fillRect(client, subRect(V, kBandX, top, kBandWidth, kRowHeight), kTrackFill);
            const FeedCategoryStyle style = feedCategoryStyle(entry.category);
            drawWrappedTextInBox(client, style.tag, {kTagX, top, kTagWidth, kRowHeight},
                                 style.tagColour);
            feedEntryText(entry, &text);
            drawWrappedTextInBox(client, text, {kTextX, top, kTextWidth, kRowHeight},
                                 style.textColour);
        }
    }
    flushGeometryAndResetBlend(client);
}

}  // namespace halcyra
