// The direct-message command of the chat line, over every form the pilot may type.
#include "hud/comms/chat_commands.h"

#include <gtest/gtest.h>

namespace halcyra {
namespace {

// Every row goes through parseChatLine; the two flags are compared in all rows, the name and the
// text only in valid ones.
TEST(ChatCommands, TypedLinesParseAsPlainDirectOrInvalid) {
    struct Case {
        const char* typed;
        uint8_t direct, valid;
        const char* name;
        const char* text;
    };
    // A slash counts only as the very first character, so " /NOVA hi" stays a plain line with its
    // space kept. A bare name ends at the first space and is upper-cased: "/red fox hi" addresses
    // RED with the text "fox hi". Brackets let a name hold a space.
    const Case cases[] = {
        {"hello", 0, 1, "", "hello"},
        {"", 0, 1, "", ""},
        {"/NOVA hello", 1, 1, "NOVA", "hello"},
        {"/[RED FOX] hi there", 1, 1, "RED FOX", "hi there"},
        {"/nova", 1, 1, "NOVA", ""},
        {"/nova    spaced", 1, 1, "NOVA", "spaced"},
        {"/[RED FOX]hi", 1, 0, "", ""},
        {"/[RED FOX", 1, 0, "", ""},
        {"/red fox hi", 1, 1, "RED", "fox hi"},
        {"/", 1, 0, "", ""},
        {"/ hello", 1, 0, "", "hello"},
        {"/[RED FOX]", 1, 1, "RED FOX", ""},
        {"/[] hi", 1, 0, "", "hi"},
        {"/A hi", 1, 0, "A", "hi"},  // too short a name
        {"/WAYTOOLONGPILOTNAME hi", 1, 0, "WAYTOOLONGPILOTNAME", "hi"},
        {"/NO/VA hi", 1, 0, "NO/VA", "hi"},
        {" /NOVA hi", 0, 1, "", " /NOVA hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const ParsedChatLine p = parseChatLine(c.typed);
        EXPECT_EQ(p.direct, c.direct);
        EXPECT_EQ(p.valid, c.valid);
        // The name and text columns of invalid rows are not compared.
        if (!c.valid) continue;
        EXPECT_EQ(p.pilotName, c.name);
        EXPECT_EQ(p.messageText, c.text);
    }
}

}  // namespace
}  // namespace halcyra
