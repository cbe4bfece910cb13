/*
 * Builds the list of channels the pilot can choose from, names them, and moves the current channel
 * and direct target kept in the client. The list is computed afresh from squad, casino and partner
 * state on each call, so cycling and the drawn menu follow the same order. The sync function must
 * run regularly, because it finds casino changes by comparing with the state it last saw.
 */
#include "hud/comms/comms_channels.h"

#include <algorithm>
#include <string>

#include "client/game_client.h"
#include "rules/frequency_layers.h"

namespace halcyra {

namespace {

bool isOffered(const ChatChannelList& list, const ChatChannelChoice& choice) {
    const auto* end = list.entries.begin() + list.count;
    return std::any_of(list.entries.begin(), end, [&](const ChatChannelChoice& e) {
        return e.channel == choice.channel && e.target == choice.target;
    });
}

// An entry that no longer fits is dropped silently, so the fixed array is never overrun.
void add(ChatChannelList& list, ChatChannel channel, std::string_view target = {}) {
    if (list.count < list.entries.size()) list.entries[list.count++] = {channel, target};
}

}  // namespace

std::string_view layerShortName(const GameClient* client, int32_t layer) {
    // The replacement layer may itself be no frequency layer, so the table is indexed only after
    // the check below.
    if (layer < 0) layer = client->currentZoneKind;
    if (!isFrequencyLayer(layer)) return "LOCAL";
    return frequencyLayerTable[static_cast<size_t>(layer)].name;
}

std::string_view chatChannelName(const GameClient* client, ChatChannel channel, int32_t layer) {
    switch (channel) {
        case kChatBroadcast:
            return "BROADCAST";
        case kChatSquad:
            return "SQUAD";
        case kChatCasino:
            return "CASINO";
        case kChatDirect:
            return "DIRECT";
        case kChatSystem:
            return "SYSTEM";
        case kChatAnchorSecurity:
            return "ANCHOR SECURITY";
        default:
            return layerShortName(client, layer);
    }
}

ChatChannelList listChatChannels(const GameClient* client) {
    ChatChannelList list;
    add(list, kChatLocal);
    if (client->squadNumber != 0) add(list, kChatSquad);
    add(list, kChatBroadcast);
    if (client->inCasino) add(list, kChatCasino);
    const size_t partners = std::min(client->chatDirectPartners.size(), kDirectPartnerLimit);
    for (size_t i = 0; i < partners; ++i)
        add(list, kChatDirect, client->chatDirectPartners[i]);
    const ChatChannelChoice typed{kChatDirect, client->chatDirectTarget};
    // A typed target shows up as its own entry only while it is the current channel, which lets
    // cycling find its place in the list; a partner is not listed twice.
    if (client->chatChannel == kChatDirect && !typed.target.empty() && !isOffered(list, typed))
        add(list, kChatDirect, typed.target);
    return list;
}

void selectChatChannel(GameClient* client, const ChatChannelChoice& choice) {
    // The choice may name the target it replaces.
    std::string target(choice.target);
    client->chatChannel = choice.channel;
    client->chatDirectTarget = std::move(target);
}

void cycleChatChannel(GameClient* client) {
    const ChatChannelList list = listChatChannels(client);
    const ChatChannelChoice current{client->chatChannel, client->chatDirectTarget};
    // If the current choice is not in the list, for instance CASINO after leaving, cycling starts
    // at the first entry, LOCAL.
    size_t next = 0;
    for (size_t i = 0; i < list.count; ++i) {
        const ChatChannelChoice& e = list.entries[i];
        if (e.channel == current.channel && e.target == current.target) {
            // With three entries, index 2 gives (2 + 1) % 3 = 0 and returns to the start.
            next = (i + 1) % list.count;
            break;
        }
    }
    selectChatChannel(client, list.entries[next]);
    client->commsChannelMenuOpen = 0;
    client->commsAttachmentMenuOpen = 0;
}

void resetChatChannel(GameClient* client) {
    client->chatChannel = client->inCasino ? kChatCasino : kChatLocal;
    client->chatDirectTarget.clear();
}

void syncChatInputMode(GameClient* client) {
    const uint8_t casino = client->inCasino ? 1 : 0;
    if (casino != client->commsLastSeenCasino) {
        const bool leftWithCasinoChannel = !casino && client->chatChannel == kChatCasino;
        // A half-typed draft keeps the channel it was meant for when the casino state changes. The
        // exception is a casino draft after leaving, whose channel is no longer offered.
        if (client->chatDraft.empty() || leftWithCasinoChannel) resetChatChannel(client);
        client->commsLastSeenCasino = casino;
    }
    // Checked on every call rather than on a change, so a squad channel is dropped as soon as
    // there is no squad number, even with a draft in the field.
    if (client->chatChannel == kChatSquad && client->squadNumber == 0) resetChatChannel(client);
}

void resetCommsState(GameClient* client) {
    client->chatChannel = kChatLocal;
    client->chatDirectTarget.clear();
    client->chatDraft.clear();
    client->commsInputOpen = 0;
    client->swallowNextChar = 0;
    client->commsChannelMenuOpen = 0;
    client->commsAttachmentMenuOpen = 0;
    client->commsCollapsedByPlayer = 0;
    client->commsPressedPart = -1;
    // With the last seen state at zero, a client that is in the casino counts as just having
    // entered at the next sync, and its empty draft lets the channel move to CASINO.
    client->commsLastSeenCasino = 0;
    client->commsOutgoingAttachment.fill(0);
    client->selectedChatLineId = 0;
    client->commsLocationChips.clear();
    client->chatDirectPartners.clear();
    client->chatLog.clear();
}

}  // namespace halcyra
