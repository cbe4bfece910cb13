#pragma once
// The stand-in's side of the pilot bookmarks: a session keeps its pilot's 32 slots, answers each
// BookmarkRequest (66) with the whole list restated under the request's id, and saves or deletes
// as the game server does.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace halcyra::testing {

struct StoredBookmark {
    uint8_t zone = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::string name;
};

struct BookmarkBook {
    std::array<std::optional<StoredBookmark>, 32> slots;
};

struct BookmarkAnswer {
    std::string line;            // "bookmark op=1 slot=2 name=DEPOT WEST"
    std::vector<uint8_t> reply;  // the PilotBookmarks (67); empty when the request was unreadable
};

// Applies one BookmarkRequest to the book: a save into a free or its own slot is kept, a delete
// empties its slot, a reload changes nothing; anything else is answered as not saved.
BookmarkAnswer answerBookmarkRequest(BookmarkBook& book, std::span<const uint8_t> request);

}  // namespace halcyra::testing
