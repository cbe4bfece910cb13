/*
 * Every channel gets an empty name, and syncing the input mode changes nothing.
 */
#include "sim/pending_zone_events_deps.h"

namespace halcyra {

std::string_view chatChannelName(uint8_t) {
    return {};
}

void syncChatInputMode(GameClient*) {}

}  // namespace halcyra
