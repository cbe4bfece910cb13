// Typing into the comms window and sending: what each character does in each state of the input,
// the limits of the draft and of a line, the direct command, bare attachments and refused sends,
// with the lines checked as the game server receives them.
#include "hud/comms/chat_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/comms/comms_channels.h"
#include "tests/hud_comms/comms_fixture.h"
#include "tests/support/server_link.h"

namespace halcyra::testing {
namespace {

using Lines = std::vector<std::vector<uint8_t>>;

// Runs the real input code against an attached server link, so a test can check both the client's
// state after a key and the bytes that arrived.
struct ChatInput : CommsClient {
    ServerLink link;

    // The base SetUp puts the client in flight before the link attaches to its network. The input
    // is then opened by hand, because typed characters and Enter are ignored while it is closed.
    void SetUp() override {
        CommsClient::SetUp();
        std::string error;
        ASSERT_TRUE(link.attach(client.network, &error)) << error;
        client.commsInputOpen = 1;
    }
    // Goes through the same entry point as real keys, one byte at a time. The cast to uint8_t
    // keeps a char above 127 from reaching the handler as a huge sign-extended value.
    void type(std::string_view text) {
        for (const char c : text)
            onChatInputChar(&client, static_cast<uint8_t>(c));
    }
    void enter() { onChatInputChar(&client, kChatEnter); }
    Lines sent(size_t atLeast) { return link.received(MessageType::ChatSend, atLeast); }
    // The ChatSend the server should receive.
    static std::vector<uint8_t> line(uint32_t sequence, uint8_t channel, std::string_view to,
                                     std::string_view text, const SharedLocation& at = {}) {
        // The text field runs from offset 33 up to the location at 130, which is 97 bytes: the
        // longest line of 96 and one byte more.
        MessageBuilder m(MessageType::ChatSend, 197);
        m.u32(8, sequence).u8(12, channel).text(13, to).text(33, text).raw(130, at);
        return m.bytes;
    }
};

// The same keys are tried with the input closed and open, then at both ends of the draft's length.
TEST_F(ChatInput, CharactersEditTheDraftOnlyWhileTheInputIsOpen) {
    client.commsInputOpen = 0;
    type("ab");
    EXPECT_EQ(client.chatDraft, "") << "closed: nothing";
    client.commsInputOpen = 1;
    onChatInputChar(&client, kChatBackspace);
    EXPECT_EQ(client.chatDraft, "") << "Backspace on an empty draft";
    type("ab");
    // The values sit at the borders of the accepted range: 31 is just below the space and 127 just
    // above the last printable character, 126.
    for (const uint32_t c : {kChatTab, 7u, 31u, 127u, 0xE9u})
        onChatInputChar(&client, c);
    EXPECT_EQ(client.chatDraft, "ab") << "Tab, control bytes and bytes above 126 are not typed";
    onChatInputChar(&client, kChatBackspace);
    EXPECT_EQ(client.chatDraft, "a");

    // The draft is filled directly to 119, so "y" makes it 120 and "z" finds it full.
    client.chatDraft = std::string(119, 'x');
    type("yz");
    EXPECT_EQ(client.chatDraft, std::string(119, 'x') + "y") << "the 121st character is refused";
}

// The flag eats one character and clears itself. The first Enter therefore changes neither the
// draft nor the open input, and the second one sends.
TEST_F(ChatInput, TheEnterThatOpenedTheInputIsSwallowedOnce) {
    client.chatDraft = "hello";
    client.swallowNextChar = 1;
    enter();
    EXPECT_EQ(client.swallowNextChar, 0);
    EXPECT_EQ(client.chatDraft, "hello");
    EXPECT_EQ(client.commsInputOpen, 1);
    enter();
    // The only line received carries sequence 1, so the swallowed Enter sent nothing.
    EXPECT_EQ(sent(1), (Lines{line(1, kChatLocal, "", "hello")}));
    EXPECT_EQ(client.chatDraft, "");
    EXPECT_EQ(client.commsInputOpen, 0) << "a sent line closes the input";
}

// The limit applies to the text after the direct command, not to the whole draft: "/NOVA " and 96
// bytes make a draft of 102, which still goes.
TEST_F(ChatInput, LinesOfNinetySixBytesGoAndLongerOnesStay) {
    const std::string longest(96, 'm');
    client.chatDraft = longest + "n";
    enter();
    EXPECT_EQ(client.noticeText, "MESSAGE TOO LONG");
    EXPECT_FLOAT_EQ(client.noticeTimer, 3.0f);
    EXPECT_EQ(client.chatDraft, longest + "n");
    EXPECT_EQ(client.commsInputOpen, 1);
    // The too-long text still picked its direct channel.
    client.chatDraft = "/NOVA " + longest + "n";
    // Parsing comes before the length check, so this refused Enter has already changed the channel
    // and the target.
    enter();
    EXPECT_EQ(client.chatChannel, kChatDirect);
    EXPECT_EQ(client.chatDirectTarget, "NOVA");
    client.chatDraft = "/NOVA " + longest;
    enter();
    // Both refused attempts used up no sequence number; the first line to go out is number 1.
    EXPECT_EQ(sent(1), (Lines{line(1, kChatDirect, "NOVA", longest)}));
    EXPECT_EQ(client.chatChannel, kChatLocal) << "a sent direct line leaves the channel at LOCAL";
    EXPECT_EQ(client.chatDirectTarget, "");
}

// Covers three outcomes of Enter on a direct command or an empty draft: a malformed command stays
// for correction, a command without text only selects the target, and an empty draft does nothing.
TEST_F(ChatInput, TheDirectCommandPicksAChannelAndABadOneExplainsItself) {
    client.chatDraft = "/[RED FOX]hi";
    enter();
    EXPECT_EQ(client.noticeText, "DIRECT MESSAGE: /PILOT message or /[PILOT NAME] message");
    EXPECT_FLOAT_EQ(client.noticeTimer, 4.0f);
    EXPECT_EQ(client.chatDraft, "/[RED FOX]hi");
    EXPECT_EQ(client.chatChannel, kChatLocal);

    // The lower-case name is stored as RED FOX. With no text after it there is nothing to send, so
    // the input stays open for the message typed next.
    client.chatDraft = "/[red fox]";
    enter();
    EXPECT_EQ(client.chatChannel, kChatDirect);
    EXPECT_EQ(client.chatDirectTarget, "RED FOX");
    EXPECT_EQ(client.chatDraft, "") << "the command alone is spent";
    EXPECT_EQ(client.commsInputOpen, 1);
    type("hi there");
    enter();
    EXPECT_EQ(sent(1), (Lines{line(1, kChatDirect, "RED FOX", "hi there")}));

    // An empty draft without an attachment sends nothing and keeps the input open.
    client.commsInputOpen = 1;
    enter();
    EXPECT_EQ(client.commsInputOpen, 1);
    // Still the one line from before, so the empty Enter added none.
    EXPECT_EQ(sent(1).size(), 1u);
}

// With an empty draft the attachment alone is enough to send, and the text becomes "Waypoint".
// Sending clears the attachment and closes its menu, so the next line does not carry it again.
TEST_F(ChatInput, ABareAttachmentGoesAsWaypointAndIsSpent) {
    const SharedLocation at = sharedLocation({});
    client.commsOutgoingAttachment = at;
    client.commsAttachmentMenuOpen = 1;
    enter();
    EXPECT_EQ(sent(1), (Lines{line(1, kChatLocal, "", "Waypoint", at)}));
    EXPECT_EQ(client.commsOutgoingAttachment, SharedLocation{});
    EXPECT_EQ(client.commsAttachmentMenuOpen, 0);
}

TEST_F(ChatInput, ARefusedLineKeepsItsDraftAndSaysSo) {
    // The fixture's net refers to the client's own network state, so this alone makes the send
    // fail; the link stays attached.
    net.connectionState = ConnectionState::NetConnecting;
    const SharedLocation at = sharedLocation({});
    client.commsOutgoingAttachment = at;
    client.chatDraft = "anyone here";
    enter();
    EXPECT_EQ(client.noticeText, "MESSAGE NOT SENT");
    EXPECT_FLOAT_EQ(client.noticeTimer, 2.0f);
    EXPECT_EQ(client.chatDraft, "anyone here");
    // Draft and attachment are both kept, so the pilot can press Enter again without rebuilding
    // the message.
    EXPECT_EQ(client.commsOutgoingAttachment, at);
    EXPECT_EQ(client.commsInputOpen, 1);
}

// Contrast with flight, where a sent line closes the input: here the input and the CASINO channel
// both survive the send.
TEST_F(ChatInput, InTheOpenCasinoChatTheInputStaysForTheNextLine) {
    client.inCasino = 1;
    client.casinoCommsOpen = 1;
    client.chatChannel = kChatCasino;
    client.chatDraft = "good luck";
    enter();
    EXPECT_EQ(sent(1), (Lines{line(1, kChatCasino, "", "good luck")}));
    EXPECT_EQ(client.commsInputOpen, 1);
    EXPECT_EQ(client.chatChannel, kChatCasino);
}

}  // namespace
}  // namespace halcyra::testing
