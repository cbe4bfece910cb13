/*
 * Settles a pending bookmark save by matching the server's sequence with the awaited request, or
 * by timing out.
 */
#include "sim/events/bookmark_save_status.h"

#include <span>

#include "client/game_client.h"

namespace halcyra {

void bookmarkSaveStatusText(GameClient* client) {
    BookmarkSaveStatus& status = client->bookmarkSaveStatus;
    if (const PilotBookmarksImage* bookmarks = client->network.pilotBookmarks()) {
        const std::span<const uint8_t, sizeof(PilotBookmarksImage)> b(*bookmarks);
        const uint32_t sequence = loadU32<8>(b);
        // Each sequence is handled once, so the same image seen on later calls cannot rewrite the
        // text.
        if (sequence != status.lastSequence) {
            status.lastSequence = sequence;
            // The restated bookmarks carry the id of the request they answer.
            if (status.requestId != 0 && status.requestId == sequence) {
                status.requestId = 0;
                status.text =
                    loadU8<12>(b) ? "Saved to pilot account" : "Could not save · please retry";
            }
        }
    }
    // Checked after the answer, so a reply found past the deadline still counts.
    if (status.requestId != 0 && client->clientClock > status.deadline) {
        status.requestId = 0;
        status.text = "No response · reopen map to reload";
    }
}

}  // namespace halcyra
