#pragma once
// Functions of the comms window the zone events call, standing in until the comms window is
// built.

#include <cstdint>
#include <string_view>

namespace halcyra {

struct GameClient;

// The name of chat channel `channel`.
std::string_view chatChannelName(uint8_t channel);
// Opens or closes the chat input to match the comms state.
void syncChatInputMode(GameClient* client);

}  // namespace halcyra
