#pragma once
// Received chat lines as the comms window keeps them.

#include <cstdint>
#include <string>

#include "net/network_client.h"

namespace halcyra {

struct GameClient;

struct ChatLine {
    std::string label;  // "TO " / "FROM " + the other pilot on direct lines, else the sender
    std::string text;
    float age = 0.0f;
    uint32_t value = 0;  // copied from the message, not shown
    uint8_t channel = 0;
    int32_t layer = 0;  // the sender's layer, names LOCAL lines
    SharedLocation location{};
    uint32_t id = 0;  // the message's sequence
};

inline constexpr size_t kChatLogLimit = 100;
inline constexpr size_t kRecentCorrespondentLimit = 8;

// One received chat message: its notice on the system channels, the direct partner list and the
// chat log.
void addIncomingChatLine(GameClient* client, const ChatMessageImage& message);

}  // namespace halcyra
