#pragma once
// A pilot in flight at 1280 x 720 whose system feed holds a given number of entries.
#include <string>

#include "client/game_client.h"
#include "sim/notices.h"

namespace halcyra::testing {

inline void enterFeedFlight(GameClient& client) {
    client.clientWidth = 1280;
    client.clientHeight = 720;
    client.outOfWorld = 0;
    client.frontScreen = 0;
    client.entities[0].alive = 1;
}

// Entries "EVENT 0" (oldest) to "EVENT n-1" (newest).
inline void fillFeed(GameClient& client, size_t n) {
    client.systemFeed.clear();
    for (size_t i = 0; i < n; ++i)
        client.systemFeed.push_back(
            SystemFeedEntry{"EVENT " + std::to_string(i), 10.0f, 1, NoticeCategory::Sys});
}

}  // namespace halcyra::testing
