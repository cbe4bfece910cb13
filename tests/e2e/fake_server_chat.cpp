#include "tests/e2e/fake_server_chat.h"

#include <cstdio>
#include <cstring>

#include "rules/byte_codec.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {
namespace {

// ChatSend: the id, the channel, the recipient's name[20], the text[97], the shared location[67].
constexpr size_t kSendSize = 197;
constexpr size_t kSendChannelOffset = 12;
constexpr size_t kSendRecipientOffset = 13;
constexpr size_t kSendTextOffset = 33;
constexpr size_t kSendLocationOffset = 130;
// ChatMessage: the sequence, the sender's id, the zone number (in a layer's zones the layer's
// index, which names a LOCAL line), the layer's code, the channel, the recipient's id, both
// names[20], the text[97], the shared location[67], the squad.
constexpr size_t kMessageSize = 235;
constexpr size_t kNameBytes = 20;
constexpr size_t kTextBytes = 97;
constexpr size_t kLocationBytes = 67;
constexpr uint32_t kAnchorLayer = 0;
constexpr uint32_t kAnchorLayerCode = 11840;
constexpr uint8_t kDirect = 4;
constexpr uint32_t kReplierId = 9001;
constexpr std::string_view kReplier = "ACE";
constexpr std::string_view kReply = "COPY THAT, PILOT";

std::string_view field(std::span<const uint8_t> m, size_t at, size_t bytes) {
    const auto* text = reinterpret_cast<const char*>(m.data() + at);
    return {text, strnlen(text, bytes)};
}

std::vector<uint8_t> relayed(uint32_t sequence, uint32_t senderId, std::string_view sender,
                             uint8_t channel, uint32_t recipientId, std::string_view recipient,
                             std::string_view text, std::span<const uint8_t> location) {
    MessageBuilder m(MessageType::ChatMessage, kMessageSize);
    m.u32(8, sequence)
        .u32(12, senderId)
        .u32(16, kAnchorLayer)
        .u32(20, kAnchorLayerCode)
        .u8(24, channel);
    m.u32(25, channel == kDirect ? recipientId : 0);
    m.text(29, sender.substr(0, kNameBytes - 1));
    if (channel == kDirect) m.text(49, recipient.substr(0, kNameBytes - 1));
    m.text(69, text.substr(0, kTextBytes - 1));
    if (!location.empty()) m.raw(166, location);
    return std::move(m.bytes);
}

}  // namespace

ChatAnswer answerChatSend(std::span<const uint8_t> send, std::string_view pilot, uint32_t pilotId,
                          uint32_t& sequence) {
    ChatAnswer answer;
    if (send.size() < kSendSize) {
        answer.line = "chat unreadable";
        return answer;
    }
    const uint8_t channel = send[kSendChannelOffset];
    const std::string_view to = field(send, kSendRecipientOffset, kNameBytes);
    const std::string_view text = field(send, kSendTextOffset, kTextBytes);
    const std::span<const uint8_t> location = send.subspan(kSendLocationOffset, kLocationBytes);
    char line[200];
    std::snprintf(line, sizeof line, "chat channel=%u to=%.*s text=%.*s location=%u",
                  static_cast<unsigned>(channel), static_cast<int>(to.size()), to.data(),
                  static_cast<int>(text.size()), text.data(), static_cast<unsigned>(location[0]));
    answer.line = line;
    answer.replies.push_back(
        relayed(++sequence, pilotId, pilot, channel, kReplierId, to, text, location));
    // A direct line is answered by its recipient, to the sender; any other by a pilot nearby.
    const std::string_view replier = channel == kDirect ? to : kReplier;
    answer.replies.push_back(
        relayed(++sequence, kReplierId, replier, channel, pilotId, pilot, kReply, {}));
    return answer;
}

}  // namespace halcyra::testing
