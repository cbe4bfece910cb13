// A line built in place keeps what fits and never ends inside a character.
#include "render/kit/text_line.h"

#include <gtest/gtest.h>

#include <string_view>

namespace halcyra {
namespace {

TEST(TextLine, KeepsWhatFitsAndCutsOnlyBetweenCharacters) {
    struct Case {
        std::string_view what;
        const char* text;
        std::string_view expected;
    };
    // Capacity 8: seven bytes and the terminator.
    const Case cases[] = {
        {"fits", "AB \xC2\xB7 9", "AB \xC2\xB7 9"},
        {"exactly full", "ABCDEFG", "ABCDEFG"},
        {"cut after a whole character", "ABCDE\xC2\xB7XYZ", "ABCDE\xC2\xB7"},
        {"two-byte character across the cut", "ABCDEF\xC2\xB7", "ABCDEF"},
        {"three-byte character across the cut", "ABCDE\xE2\x80\xA2", "ABCDE"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        TextLine<8> line;
        line.format("%s", c.text);
        EXPECT_EQ(line.view(), c.expected) << c.what;
        EXPECT_EQ(line.chars[line.size], '\0') << c.what;
    }
}

TEST(TextLine, FormatsAgainOverWhatItHeld) {
    TextLine<16> line;
    line.format("%d ENEMY LOCKS", 12);
    line.format("%02d:%02d", 1, 5);
    EXPECT_EQ(line.view(), "01:05");
}

}  // namespace
}  // namespace halcyra
