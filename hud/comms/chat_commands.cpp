/*
 * Splits a chat line into an optional recipient and the message text. A line without a leading
 * slash passes through unchanged; otherwise the name is cut out, put in upper case and checked,
 * and a failed check clears the valid flag.
 */
#include "hud/comms/chat_commands.h"

#include "net/login/pilot_name.h"

namespace halcyra {

ParsedChatLine parseChatLine(std::string_view text) {
    ParsedChatLine out;
    if (text.empty() || text.front() != '/') {
        out.messageText.assign(text);
        return out;
    }
    out.direct = 1;
    const std::string_view rest = text.substr(1);
    std::string_view name;
    std::string_view after;
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close == std::string_view::npos) {
            out.valid = 0;
            return out;
        }
        name = rest.substr(1, close - 1);
        after = rest.substr(close + 1);
        // "/[RED FOX]hi" runs the text into the name.
        if (!after.empty() && after.front() != ' ') {
            out.valid = 0;
            return out;
        }
    } else {
        const size_t space = rest.find(' ');
        // Without a space, find gives npos and substr takes the whole rest, so "/FOX" yields the
        // name FOX and an empty message, which still parses as valid if the name passes.
        name = rest.substr(0, space);
        if (space != std::string_view::npos) after = rest.substr(space);
    }
    const size_t start = after.find_first_not_of(' ');
    if (start != std::string_view::npos) out.messageText.assign(after.substr(start));
    out.pilotName.assign(name);
    for (char& c : out.pilotName)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out.valid = checkPilotName(out.pilotName) == PilotNameOk ? 1 : 0;
    return out;
}

}  // namespace halcyra
