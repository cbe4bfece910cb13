/*
 * Edits the chat draft one character at a time and, on Enter, parses it and hands it to the
 * network with the chosen channel, target and attachment. The draft and the attachment live in the
 * client and are cleared only after the send is accepted. A refused line leaves them in place, so
 * the pilot can correct it or try again.
 */
#include "hud/comms/chat_input.h"

#include <string_view>

#include "client/game_client.h"
#include "hud/comms/chat_commands.h"
#include "hud/comms/comms_channels.h"
#include "hud/comms/shared_location.h"
#include "shell/companion/companion_display.h"
#include "sim/notices.h"

namespace halcyra {

namespace {

constexpr std::string_view kUsageNotice = "DIRECT MESSAGE: /PILOT message or /[PILOT NAME] message";
constexpr float kUsageSeconds = 4.0f;
constexpr float kTooLongSeconds = 3.0f;
constexpr float kNotSentSeconds = 2.0f;
// The text a bare attachment is sent with.
constexpr std::string_view kBareAttachmentText = "Waypoint";

}  // namespace

void submitChatDraft(GameClient* client) {
    const ParsedChatLine line = parseChatLine(client->chatDraft);
    if (!line.valid) {
        postNotice(client, kUsageNotice, kUsageSeconds);
        return;
    }
    // The channel switches before the length check and the send, so after a failure the direct
    // channel and its target remain selected.
    if (line.direct) {
        client->chatChannel = kChatDirect;
        client->chatDirectTarget = line.pilotName;
    }
    // The limit applies to the message without the slash and name, which is why a draft longer
    // than this can still be sent.
    if (line.messageText.size() > kChatMessageLimit) {
        postNotice(client, "MESSAGE TOO LONG", kTooLongSeconds);
        return;
    }
    const bool attached = sharedLocationSet(client->commsOutgoingAttachment);
    if (line.messageText.empty() && !attached) {
        // "/NAME" alone picks the direct channel to that pilot.
        if (line.direct) client->chatDraft.clear();
        return;
    }
    const std::string_view text =
        line.messageText.empty() ? kBareAttachmentText : std::string_view(line.messageText);
    if (client->network.sendChat(text, client->chatChannel, client->chatDirectTarget,
                                 client->commsOutgoingAttachment) == 0) {
        // The pilot keeps what was typed and may send it again.
        postNotice(client, "MESSAGE NOT SENT", kNotSentSeconds);
        return;
    }
    client->commsOutgoingAttachment.fill(0);
    client->chatDraft.clear();
    client->commsChannelMenuOpen = 0;
    client->commsAttachmentMenuOpen = 0;
    // Each sent line ends the direct selection as well: the next one goes to the casino or local
    // channel unless another is picked.
    resetChatChannel(client);
    // The input stays open for the next line where the companion window is usable or the casino's
    // comms are open; elsewhere sending closes it.
    if (!isCompanionWindowUsable(client) && !(client->inCasino && client->casinoCommsOpen))
        client->commsInputOpen = 0;
}

void onChatInputChar(GameClient* client, uint32_t character) {
    if (!client->commsInputOpen) return;
    switch (character) {
        case kChatEnter:
            // The Enter that opened the input.
            if (client->swallowNextChar) {
                client->swallowNextChar = 0;
                return;
            }
            submitChatDraft(client);
            return;
        case kChatTab:
            return;
        case kChatBackspace:
            // Dropping one char removes one whole character, since typing adds just printable
            // ASCII.
            if (!client->chatDraft.empty()) client->chatDraft.pop_back();
            return;
        default:
            if (character >= 32 && character <= 126 && client->chatDraft.size() < kChatDraftLimit)
                client->chatDraft.push_back(static_cast<char>(character));
            return;
    }
}

}  // namespace halcyra
