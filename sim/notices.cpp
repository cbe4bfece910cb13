#include "sim/notices.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "client/game_client.h"

namespace halcyra {
namespace {

bool startsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
    for (std::string_view prefix : prefixes)
        if (text.starts_with(prefix)) return true;
    return false;
}

bool containsAny(std::string_view text, std::initializer_list<std::string_view> keywords) {
    for (std::string_view keyword : keywords)
        if (text.find(keyword) != std::string_view::npos) return true;
    return false;
}

}  // namespace

NoticeCategory classifyNotice(std::string_view text) {
    // "ORBIT \xC2\xB7" is "ORBIT" and the middle dot in UTF-8, as the orbit command writes it.
    if (startsWithAny(text, {"ALL STOP", "HEADING ", "COURSE ", "NAV ", "APPROACHING",
                             "ORBIT \xC2\xB7", "EVADING", "WAYPOINT ", "SIGNAL ACQUIRED"}))
        return NoticeCategory::Nav;
    if (text.starts_with("Raiders detected near ") ||
        text.find("RAIDERS DETECTED NEAR") != std::string_view::npos)
        return NoticeCategory::RaiderAlert;
    if (containsAny(
            text, {"FAILED", "REJECTED", "WARNING", "INSUFFICIENT", "DESTROYED", "LOST", "FULL"}) ||
        (text.find("DEPLETED") != std::string_view::npos &&
         text.find("URANIUM") == std::string_view::npos))
        return NoticeCategory::Alert;
    if (text.find("BURST") != std::string_view::npos) return NoticeCategory::Burst;
    if (containsAny(text, {"ALLOY", "IRIDIUM", "PLUTONIUM", "URANIUM", "ARTIFACT", "CARGO",
                           "ACQUIRED", "MINED", "SOLD"}))
        return NoticeCategory::Loot;
    if (containsAny(text, {"DOCK", "HANGAR", "WAYPOINT", "PORTAL", "SIGNAL", "ZONE", "FREQUENCY",
                           "ROUTE", "CALIBRATION", "DEPLOYED"}))
        return NoticeCategory::Nav;
    return NoticeCategory::Sys;
}

void postNotice(GameClient* client, std::string_view text, float seconds) {
    // A caller may repost the current notice itself; assigning it to itself is skipped.
    if (text.data() != client->noticeText.data() || text.size() != client->noticeText.size())
        client->noticeText.assign(text);
    client->noticeTimer = seconds;
    if (text.empty()) return;
    client->systemFeedShowTimer = kSystemFeedShowSeconds;

    std::vector<SystemFeedEntry>& feed = client->systemFeed;
    if (!feed.empty() && feed.back().text == text && feed.back().age < kNoticeRepeatWindow) {
        SystemFeedEntry& newest = feed.back();
        newest.age = 0.0f;
        newest.repeatCount = std::min<uint16_t>(newest.repeatCount + 1, kNoticeRepeatLimit);
        return;
    }
    // A pilot who has scrolled back keeps seeing the same lines.
    if (client->systemFeedScroll > 0) ++client->systemFeedScroll;

    const NoticeCategory category = classifyNotice(text);
    if (feed.size() >= kSystemFeedLimit) {
        // The oldest line leaves and its storage is reused for the new one, so a full feed takes
        // new lines without allocating.
        std::rotate(feed.begin(), feed.begin() + 1, feed.end());
        SystemFeedEntry& line = feed.back();
        line.text.assign(text);
        line.age = 0.0f;
        line.repeatCount = 1;
        line.category = category;
        return;
    }
    feed.push_back(SystemFeedEntry{std::string(text), 0.0f, 1, category});
}

void ageSystemFeed(GameClient* client, float dt) {
    for (SystemFeedEntry& line : client->systemFeed)
        line.age += dt;
    client->systemFeedShowTimer = std::max(0.0f, client->systemFeedShowTimer - dt);
}

void countDownNotice(GameClient* client, float dt) {
    client->noticeTimer -= dt;
}

}  // namespace halcyra
