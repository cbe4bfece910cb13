#pragma once
// The stand-in's side of the chat: a ChatSend (13) is logged and answered as the game server
// relays a line, by the line itself back to its sender and by one reply from another pilot, so a
// session sees its own line and an answer in its log.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra::testing {

struct ChatAnswer {
    std::string line;                           // "chat channel=0 to= text=hello pilots"
    std::vector<std::vector<uint8_t>> replies;  // ChatMessages (14); none for an unreadable send
};

// `sequence` numbers the session's chat lines; `pilot` is the sender's name, `pilotId` its id.
ChatAnswer answerChatSend(std::span<const uint8_t> send, std::string_view pilot, uint32_t pilotId,
                          uint32_t& sequence);

}  // namespace halcyra::testing
