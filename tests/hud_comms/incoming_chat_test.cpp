// Received chat lines: a line that breaks the message's rules never reaches the log, a flood
// keeps the newest 100, and direct partners keep the last 8.
#include <gtest/gtest.h>

#include <string>

#include "sim/events/zone_event_chat.h"
#include "tests/hud_comms/comms_fixture.h"

namespace halcyra::testing {
namespace {

using IncomingChat = CommsClient;

// The tests set 501 as the client's own id, so direct lines from 777 count as received.
constexpr uint32_t kOwnPilot = 501;
constexpr uint32_t kOtherPilot = 777;

// Writes the message by byte offset: sequence at 8, sender id at 12, channel at 24, recipient id
// at 25, sender name at 29, recipient name at 49 and text at 69. Server channels carry sender id 0
// and a fixed name.
MessageBuilder chatMessage(uint32_t sequence, uint8_t channel, std::string_view text) {
    MessageBuilder m(MessageType::ChatMessage, sizeof(ChatMessageImage));
    const bool server = channel == kChatSystem || channel == kChatAnchorSecurity;
    m.u32(8, sequence).u32(12, server ? 0 : kOtherPilot).u32(16, 1).u32(20, 29625);
    m.u8(24, channel);
    m.text(29, channel == kChatSystem ? "SYSTEM" : server ? "ANCHOR SECURITY" : "WREN");
    if (channel == kChatDirect) m.u32(25, kOwnPilot).text(49, "OWNPILOT");
    m.text(69, text);
    return m;
}

ChatMessageImage imageOf(const MessageBuilder& m) {
    ChatMessageImage image{};
    std::copy(m.bytes.begin(), m.bytes.end(), image.begin());
    return image;
}

TEST_F(IncomingChat, LinesThatBreakTheRulesAreDropped) {
    net.ownPilotId = kOwnPilot;
    addIncomingChatLine(&client, imageOf(chatMessage(1, kChatLocal, "fine")));
    // This accepted line is the baseline: each broken one below must leave the size at 1.
    ASSERT_EQ(client.chatLog.size(), 1u);
    EXPECT_EQ(client.chatLog[0].layer, 1);
    struct Case {
        const char* what;
        size_t at;
        uint8_t byte;
    };
    // Each case spoils one thing in an otherwise identical message. Offset 0 is no real target but
    // marks the case that overwrites the whole text field.
    const Case cases[] = {
        {"a control byte in the text", 70, 0x07},
        {"a byte above 126 in the text", 69, 0xC3},
        {"a text without its NUL", 0, 0},
        {"a control byte in the sender's name", 30, 0x1B},
        {"a location with a bad valid byte", 166, 2},
        {"a location off the layers", 169, 9},
        {"a channel out of range", 24, 7},
        {"a zone number out of range", 19, 0x7F},
    };
    for (const Case& c : cases) {
        MessageBuilder m = chatMessage(2, kChatLocal, "bad");
        // Filling 97 bytes from 69 reaches 165, right up to the location's first byte at 166, so
        // no terminator is left in the text.
        if (c.at == 0)
            m.fill(69, 97, 'x');
        else
            m.u8(c.at, c.byte);
        addIncomingChatLine(&client, imageOf(m));
        EXPECT_EQ(client.chatLog.size(), 1u) << c.what;
    }
    MessageBuilder located = chatMessage(3, kChatLocal, "here");
    located.u8(166, 1).u8(167, 0).u32(169, 2).u32(173, 5100).text(185, "RENDEZVOUS");
    located.u32(177, 0x7FC00000u);  // x is NaN
    addIncomingChatLine(&client, imageOf(located));
    EXPECT_EQ(client.chatLog.size(), 1u) << "a location at a non-finite point";
    // Only x changes, so acceptance now shows that the NaN alone caused the refusal.
    located.f32(177, 12.0f);
    addIncomingChatLine(&client, imageOf(located));
    ASSERT_EQ(client.chatLog.size(), 2u);
    EXPECT_EQ(client.chatLog.back().location[0], 1);
}

TEST_F(IncomingChat, AFloodKeepsTheNewestHundredAndTheLastEightPartners) {
    net.ownPilotId = kOwnPilot;
    for (uint32_t i = 1; i <= 250; ++i)
        addIncomingChatLine(&client, imageOf(chatMessage(i, kChatBroadcast, "spam")));
    ASSERT_EQ(client.chatLog.size(), 100u);
    // With 250 lines and room for 100, ids 1 to 150 fall out and 151 becomes the oldest.
    EXPECT_EQ(client.chatLog.front().id, 151u);
    EXPECT_EQ(client.chatLog.back().id, 250u);

    // Nine distinct names and one repeat: I9 pushes out A1, then the second B2 moves to the front
    // instead of being listed twice, which leaves eight with C3 last.
    const char* names[] = {"A1", "B2", "C3", "D4", "E5", "F6", "G7", "H8", "I9", "B2"};
    uint32_t sequence = 300;
    for (const char* name : names) {
        MessageBuilder m = chatMessage(++sequence, kChatDirect, "psst");
        // Clears the 20-byte name field first, so no letters of WREN remain behind a shorter name.
        m.fill(29, 20, 0).text(29, name);
        addIncomingChatLine(&client, imageOf(m));
    }
    EXPECT_EQ(client.chatDirectPartners,
              (std::vector<std::string>{"B2", "I9", "H8", "G7", "F6", "E5", "D4", "C3"}));
    EXPECT_EQ(client.chatLog.back().label, "FROM B2");

    // A system line goes to the log and also becomes the on-screen notice, with its label in
    // brackets.
    addIncomingChatLine(&client, imageOf(chatMessage(400, kChatSystem, "RESTART SOON")));
    EXPECT_EQ(client.noticeText, "[SYSTEM] RESTART SOON");
    EXPECT_EQ(client.chatLog.back().label, "SYSTEM");
}

}  // namespace
}  // namespace halcyra::testing
