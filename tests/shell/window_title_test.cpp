/*
 * Pins down the title's choice: the pilot's name appears only when the client is online and the
 * name is not empty, and the sign before it is U+223F or a plain tilde, as the caller asks.
 */
#include "shell/window_title.h"

#include <gtest/gtest.h>

#include "client/game_client.h"

namespace halcyra {
namespace {

TEST(WindowTitle, Text) {
    struct Case {
        bool online;
        const char* pilot;
        bool wave;
        const char* title;
    } cases[] = {
        {false, "", true, "OSTRAVEL \u223F LOGIN REQUIRED"},
        {false, "ACE", true, "OSTRAVEL \u223F LOGIN REQUIRED"},
        {true, "", true, "OSTRAVEL \u223F LOGIN REQUIRED"},
        {true, "ACE-7", true, "OSTRAVEL \u223F ACE-7"},
        {true, "ACE-7", false, "OSTRAVEL ~ ACE-7"},
        {false, "", false, "OSTRAVEL ~ LOGIN REQUIRED"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowTitleText(c.online, c.pilot, c.wave), c.title);
}

TEST(WindowTitle, TheProjectFontsCarryTheWaveSign) {
    // Text using this sign needs a font that holds it; the second lookup shows that the query can
    // also answer no.
    EXPECT_TRUE(TextOverlay::fontHasGlyph("Segoe UI Symbol", 0x223F));
    EXPECT_FALSE(
        TextOverlay::fontHasGlyph("Segoe UI Symbol", 0x10FFFD));  // private use: no font has it
}

TEST(WindowTitle, RefreshStoresTheTitleOnceWithoutAWindow) {
    GameClient client;
    refreshWindowTitle(&client);
    EXPECT_EQ(client.windowTitle, "OSTRAVEL \u223F LOGIN REQUIRED");
    refreshWindowTitle(&client);
    EXPECT_EQ(client.windowTitle, "OSTRAVEL \u223F LOGIN REQUIRED");
}

}  // namespace
}  // namespace halcyra
