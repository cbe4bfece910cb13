#pragma once
// Typing into the comms window's message field and sending the line.
#include <cstddef>
#include <cstdint>

namespace halcyra {

struct GameClient;

inline constexpr uint32_t kChatEnter = 13;
inline constexpr uint32_t kChatTab = 9;
inline constexpr uint32_t kChatBackspace = 8;
// What one line may carry to the server.
inline constexpr size_t kChatMessageLimit = 96;

// A character message of the main or the companion window while the input is open.
void onChatInputChar(GameClient* client, uint32_t character);
// What Enter does with the draft: selects a direct channel, sends the line or says why not.
void submitChatDraft(GameClient* client);

}  // namespace halcyra
