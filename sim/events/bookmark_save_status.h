#pragma once
// The zone chart's line on a bookmark save: confirmed or refused by the server's restated
// bookmarks, or given up after 8 s without an answer.
#include <cstdint>
#include <string>

namespace halcyra {

struct GameClient;

struct BookmarkSaveStatus {
    uint32_t requestId = 0;  // the BookmarkRequest awaited, 0 none
    float deadline = 0.0f;   // on the client clock
    uint32_t lastSequence = 0;
    std::string text;
};

// Called by the zone chart each frame.
void bookmarkSaveStatusText(GameClient* client);

}  // namespace halcyra
