/*
 * Turns one received chat message image into a line of the client's chat log and, on two of the
 * channels, also into a timed notice. Text is cut out of fixed-width byte fields, the label is
 * chosen from the channel and the sender, and the finished line is appended to a log of limited
 * length. A direct message from another pilot also moves that pilot's name to the front of a short
 * list of recent partners.
 */
#include "sim/zone_event_chat.h"

#include <algorithm>
#include <cstring>

#include "client/game_client.h"
#include "rules/byte_codec.h"
#include "sim/notices.h"
#include "sim/pending_zone_events_deps.h"

namespace halcyra {

namespace {

constexpr size_t kChatSequenceAt = 8;
constexpr size_t kChatSenderAt = 12;
constexpr size_t kChatLayerAt = 16;
constexpr size_t kChatValueAt = 20;
constexpr size_t kChatChannelAt = 24;
constexpr size_t kChatSenderNameAt = 29;
constexpr size_t kChatRecipientNameAt = 49;
constexpr size_t kChatNameBytes = 20;
constexpr size_t kChatTextAt = 69;
constexpr size_t kChatLocationAt = 166;
constexpr uint8_t kDirectChannel = 4;
constexpr uint8_t kSystemChannel = 5;
constexpr uint8_t kSecurityChannel = 6;
constexpr float kSystemNoticeSeconds = 8.0f;

// A field may fill all its bytes without a NUL, so the search stops at `size`: a 20-byte name with
// no terminator gives 20 characters.
std::string fieldText(const ChatMessageImage& m, size_t at, size_t size) {
    const char* text = reinterpret_cast<const char*>(m.data() + at);
    return std::string(text, strnlen(text, size));
}

// Erasing before inserting keeps a name from appearing twice: with A, B, C held, a message from C
// gives C, A, B. A ninth name pushes out the last one.
void rememberCorrespondent(GameClient* client, const std::string& name) {
    std::vector<std::string>& recent = client->recentCorrespondents;
    std::erase(recent, name);
    recent.insert(recent.begin(), name);
    if (recent.size() > kRecentCorrespondentLimit) recent.resize(kRecentCorrespondentLimit);
}

}  // namespace

void addIncomingChatLine(GameClient* client, const ChatMessageImage& message) {
    const std::span<const uint8_t, sizeof(ChatMessageImage)> m(message);
    const uint8_t channel = loadU8<kChatChannelAt>(m);
    const std::string sender = fieldText(message, kChatSenderNameAt, kChatNameBytes);
    const std::string text = fieldText(message, kChatTextAt, kChatTextBytes);
    if (channel == kSystemChannel || channel == kSecurityChannel)
        postNotice(client, "[" + std::string(chatChannelName(channel)) + "] " + text,
                   kSystemNoticeSeconds);
    std::string label = sender;
    if (channel == kDirectChannel) {
        if (loadU32<kChatSenderAt>(m) == client->network.ownPilotId()) {
            label = "TO " + fieldText(message, kChatRecipientNameAt, kChatNameBytes);
        } else {
            label = "FROM " + sender;
            rememberCorrespondent(client, sender);
        }
    }
    ChatLine line;
    line.label = std::move(label);
    line.text = text;
    line.value = loadU32<kChatValueAt>(m);
    line.channel = channel;
    line.layer = static_cast<int32_t>(loadU32<kChatLayerAt>(m));
    std::copy_n(message.begin() + kChatLocationAt, kSharedLocationSize, line.location.begin());
    line.id = loadU32<kChatSequenceAt>(m);
    client->chatLog.push_back(std::move(line));
    // Each call adds one line, so dropping the front one, the oldest, is enough to hold the limit.
    if (client->chatLog.size() > kChatLogLimit) client->chatLog.erase(client->chatLog.begin());
}

}  // namespace halcyra
