#pragma once
// Notices and the system feed. Every short message the pilot is shown (a command's
// acknowledgement, a refusal, an award, a link failure) goes through `postNotice`: it becomes the
// current notice, opens the feed for a few seconds and is added as a feed line tagged with a
// category read from its words. The flight HUD draws the feed; this is its state.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace halcyra {

struct GameClient;

enum class NoticeCategory : uint8_t {
    Sys = 0,
    Nav = 1,
    Loot = 2,
    Burst = 3,
    Alert = 4,
    RaiderAlert = 5,  // drawn in a redder colour than the other alerts
};
inline constexpr int kNoticeCategoryCount = 6;

// The tag the feed draws before a line, by category.
inline constexpr std::array<std::string_view, kNoticeCategoryCount> kNoticeCategoryTags = {
    "SYS", "NAV", "LOOT", "BURST", "ALERT", "ALERT",
};
static_assert(kNoticeCategoryTags.size() == kNoticeCategoryCount);

// One line of the system feed.
struct SystemFeedEntry {
    std::string text;
    float age = 0.0f;          // seconds since the line was added or last repeated
    uint16_t repeatCount = 1;  // identical notices in quick succession; never above 999
    NoticeCategory category = NoticeCategory::Sys;
};

inline constexpr size_t kSystemFeedLimit = 100;
inline constexpr float kSystemFeedShowSeconds = 6.0f;
// The same text again within this time raises the newest line's count instead of adding a line,
// so a held key or a burst of identical events does not flood the feed.
inline constexpr float kNoticeRepeatWindow = 1.25f;
inline constexpr uint16_t kNoticeRepeatLimit = 999;

// Makes `text` the current notice for `seconds` (the caller's display time) and adds it to the
// feed. `text` may be the client's current notice text itself. An empty text clears the current
// notice and leaves the feed alone.
void postNotice(GameClient* client, std::string_view text, float seconds);

// The category of a notice, from its leading words and keywords (case-sensitive). The first rule
// that matches decides, so "CARGO HOLD FULL" is an alert, not loot.
NoticeCategory classifyNotice(std::string_view text);

inline std::string_view noticeCategoryTag(NoticeCategory category) {
    return kNoticeCategoryTags[static_cast<size_t>(category)];
}

// Per-frame ageing, called by the frame at the two points where it counts these timers: every
// feed line grows older and the feed's show timer runs down to 0 ...
void ageSystemFeed(GameClient* client, float dt);
// ... and the current notice's display time runs down without a floor (above 0 means showing).
void countDownNotice(GameClient* client, float dt);

}  // namespace halcyra
