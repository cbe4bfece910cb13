/*
 * Turns one received chat message into what the pilot sees. The message is validated whole, then
 * its fields are read from fixed byte offsets. A valid line always reaches the chat log; the two
 * system channels also post it as a notice, and a direct message from another pilot updates the
 * partner list.
 */
#include "sim/events/zone_event_chat.h"

#include <algorithm>
#include <cstring>

#include "client/game_client.h"
#include "hud/comms/comms_channels.h"
#include "net/messages/economy_messages.h"
#include "rules/byte_codec.h"
#include "sim/notices.h"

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
constexpr float kSystemNoticeSeconds = 8.0f;

std::string fieldText(const ChatMessageImage& m, size_t at, size_t size) {
    const char* text = reinterpret_cast<const char*>(m.data() + at);
    return std::string(text, strnlen(text, size));
}

// Keeps the list newest first and free of duplicates by removing the name before putting it in
// front: A, B, C becomes B, A, C when B writes. Past the limit the names at the back drop out. The
// name must not refer to an element of the list, as the erase would shift it.
void rememberDirectPartner(GameClient* client, const std::string& name) {
    std::vector<std::string>& partners = client->chatDirectPartners;
    std::erase(partners, name);
    partners.insert(partners.begin(), name);
    if (partners.size() > kDirectPartnerLimit) partners.resize(kDirectPartnerLimit);
}

}  // namespace

void addIncomingChatLine(GameClient* client, const ChatMessageImage& message) {
    // The log shows names, texts and locations as they came: a line whose fields break the
    // message's rules (bytes outside 32-126, a missing NUL, a location off the map) is dropped.
    if (!isValidChatMessage(message)) return;
    const std::span<const uint8_t, sizeof(ChatMessageImage)> m(message);
    const ChatChannel channel = loadU8<kChatChannelAt>(m);
    const int32_t layer = static_cast<int32_t>(loadU32<kChatLayerAt>(m));
    const std::string sender = fieldText(message, kChatSenderNameAt, kChatNameBytes);
    const std::string text = fieldText(message, kChatTextAt, kChatTextBytes);
    if (channel == kChatSystem || channel == kChatAnchorSecurity) {
        // The notice comes on top of the log entry: there is no return here, so the line is still
        // logged below.
        std::string notice = "[";
        notice += chatChannelName(client, channel, layer);
        notice += "] ";
        notice += text;
        postNotice(client, notice, kSystemNoticeSeconds);
    }
    std::string label = sender;
    if (channel == kChatDirect) {
        // A direct message sent by the own pilot is labelled with its recipient and leaves the
        // partner list alone.
        if (loadU32<kChatSenderAt>(m) == client->network.ownPilotId()) {
            label = "TO " + fieldText(message, kChatRecipientNameAt, kChatNameBytes);
        } else {
            label = "FROM " + sender;
            rememberDirectPartner(client, sender);
        }
    }
    ChatLine line;
    line.label = std::move(label);
    line.text = text;
    line.value = loadU32<kChatValueAt>(m);
    line.channel = channel;
    line.layer = layer;
    std::copy_n(message.begin() + kChatLocationAt, kSharedLocationSize, line.location.begin());
    line.id = loadU32<kChatSequenceAt>(m);
    client->chatLog.push_back(std::move(line));
    // The size test must come first, since stepping back the full limit from the end of a shorter
    // log would land before its beginning.
    if (client->chatLog.size() > kChatLogLimit)
        client->chatLog.erase(client->chatLog.begin(),
                              client->chatLog.end() - static_cast<ptrdiff_t>(kChatLogLimit));
}

}  // namespace halcyra
