#pragma once
// The chat line's one command: a leading "/" sends the rest to one pilot, "/NAME text" or
// "/[NAME WITH SPACES] text".
#include <cstdint>
#include <string>
#include <string_view>

namespace halcyra {

struct ParsedChatLine {
    uint8_t direct = 0;
    uint8_t valid = 1;
    std::string pilotName;  // upper case
    std::string messageText;
};

ParsedChatLine parseChatLine(std::string_view text);

}  // namespace halcyra
