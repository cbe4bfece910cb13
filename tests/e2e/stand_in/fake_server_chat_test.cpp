// The stand-in's chat: a sent line is logged and relayed back with one reply, in messages the
// client takes, on the line's own channel (a direct line to its recipient and from them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/messages/economy_messages.h"
#include "tests/e2e/fake_server_chat.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {
namespace {

// Sends one line on each of three channels through answerChatSend and reads the two replies at
// fixed byte offsets. chatSend lays out the request with the channel at byte 12, the recipient at
// 13 and the text at 33. One sequence counter runs through the whole test, so the cases build on
// each other.
std::vector<uint8_t> chatSend(uint8_t channel, const std::string& to, const std::string& text) {
    MessageBuilder m(MessageType::ChatSend, 197);
    m.u32(8, 5).u8(12, channel).text(13, to).text(33, text);
    return m.bytes;
}

TEST(FakeServerChat, ALineIsRelayedToItsSenderAndAnsweredOnItsChannel) {
    struct Case {
        uint8_t channel;
        std::string to, line;
    };
    const Case cases[] = {
        {0, "", "chat channel=0 to= text=hello pilots location=0"},
        {1, "", "chat channel=1 to= text=hello pilots location=0"},
        {4, "NOVA", "chat channel=4 to=NOVA text=hello pilots location=0"},
    };
    uint32_t sequence = 0;
    for (const Case& c : cases) {
        const ChatAnswer answer =
            answerChatSend(chatSend(c.channel, c.to, "hello pilots"), "E2E PILOT", 1001, sequence);
        EXPECT_EQ(answer.line, c.line);
        ASSERT_EQ(answer.replies.size(), 2u);
        for (const std::vector<uint8_t>& reply : answer.replies) {
            EXPECT_TRUE(isValidChatMessage(reply)) << int(c.channel);
            EXPECT_EQ(reply[24], c.channel);
        }
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer.replies[0].data() + 69)),
                  "hello pilots");
        // The second reply's sender name, at byte 29, is the recipient for a direct line: channel
        // 4 to NOVA is answered by NOVA, channels 0 and 1 by ACE.
        const std::string replier(reinterpret_cast<const char*>(answer.replies[1].data() + 29));
        EXPECT_EQ(replier, c.channel == 4 ? "NOVA" : "ACE");
    }
    // Three cases of two replies each take the counter from 0 to 6.
    EXPECT_EQ(sequence, 6u) << "every relayed line takes the next sequence";
    EXPECT_EQ(answerChatSend(std::vector<uint8_t>(40, 0), "E2E PILOT", 1001, sequence).line,
              "chat unreadable");
}

}  // namespace
}  // namespace halcyra::testing
