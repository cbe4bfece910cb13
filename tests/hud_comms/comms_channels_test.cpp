// The channels the selector offers, their names, Tab's cycling and the rules that follow the
// casino and the squad.
#include "hud/comms/comms_channels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/hud_comms/comms_fixture.h"

namespace halcyra::testing {
namespace {

using CommsChannels = CommsClient;

// Flattens the offered list into strings that can be compared in one go: a plain channel gives its
// name, a direct entry gives "DIRECT:" and its target. Layer -1 makes LOCAL take the name of the
// client's current zone, EMBER in this fixture.
std::vector<std::string> shown(const GameClient& c) {
    std::vector<std::string> out;
    const ChatChannelList list = listChatChannels(&c);
    for (size_t i = 0; i < list.count; ++i)
        out.push_back(
            std::string(chatChannelName(&c, list.entries[i].channel, -1)) +
            (list.entries[i].target.empty() ? "" : ":" + std::string(list.entries[i].target)));
    return out;
}

// The layer matters only for LOCAL and for a channel with no name of its own; the named channels
// ignore it.
TEST_F(CommsChannels, NamesComeFromTheChannelOrTheLayer) {
    struct Case {
        ChatChannel channel;
        int32_t layer;
        const char* name;
    };
    // Layer -1 falls back to the current zone, layer 7 has no name and gives LOCAL, and the
    // unknown channel 9 is named by its layer, 5.
    const Case cases[] = {
        {kChatLocal, 1, "VIGIL"},
        {kChatLocal, -1, "EMBER"},
        {kChatLocal, 7, "LOCAL"},
        {kChatLocal, 6, "QIRK'S GRAVEYARD"},
        {kChatBroadcast, 1, "BROADCAST"},
        {kChatSquad, 1, "SQUAD"},
        {kChatCasino, 1, "CASINO"},
        {kChatDirect, 1, "DIRECT"},
        {kChatSystem, 1, "SYSTEM"},
        {kChatAnchorSecurity, 1, "ANCHOR SECURITY"},
        {9, 5, "NULL REACH"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chatChannelName(&client, c.channel, c.layer), c.name) << int(c.channel);
    // With no current zone either, the fallback for layer -1 has nothing to name and ends at
    // LOCAL.
    client.currentZoneKind = -1;
    EXPECT_EQ(layerShortName(&client, -1), "LOCAL");
}

// Builds the list up step by step. The order is fixed: the local layer, SQUAD, BROADCAST, CASINO,
// then the direct partners in their stored order.
TEST_F(CommsChannels, TheListFollowsSquadCasinoPartnersAndATypedTarget) {
    EXPECT_EQ(shown(client), (std::vector<std::string>{"EMBER", "BROADCAST"}));
    client.squadNumber = 12;
    client.inCasino = 1;
    client.chatDirectPartners = {"WREN", "ORIN VALE"};
    EXPECT_EQ(shown(client), (std::vector<std::string>{"EMBER", "SQUAD", "BROADCAST", "CASINO",
                                                       "DIRECT:WREN", "DIRECT:ORIN VALE"}));
    // A partner typed by hand is listed once; another name gets its own entry at the end.
    client.chatChannel = kChatDirect;
    // WREN is already a partner, so the count stays at six: four channels and two partners.
    client.chatDirectTarget = "WREN";
    EXPECT_EQ(listChatChannels(&client).count, 6u);
    client.chatDirectTarget = "NOVA";
    EXPECT_EQ(shown(client).back(), "DIRECT:NOVA");
    client.chatChannel = kChatLocal;
    EXPECT_EQ(listChatChannels(&client).count, 6u) << "only while the channel is DIRECT";

    // Eight distinct partners, PA to PH, with the squad and the casino still on and NOVA still the
    // typed target, make 4 + 8 + 1 = 13 candidates. The list must stop at its limit.
    client.chatDirectPartners.assign(8, "P");
    for (size_t i = 0; i < 8; ++i)
        client.chatDirectPartners[i] += static_cast<char>('A' + i);
    client.chatChannel = kChatDirect;
    EXPECT_EQ(listChatChannels(&client).count, kMaxChatChannelChoices);
}

// Tab walks the same list the selector shows. Here that is LOCAL, BROADCAST, WREN and the typed
// NOVA, so the step from NOVA wraps to the first entry. Leaving a direct entry clears the target,
// and either open menu is closed.
TEST_F(CommsChannels, TabCyclesThroughTheTypedTargetAndWrapsToLocal) {
    client.chatDirectPartners = {"WREN"};
    client.chatChannel = kChatDirect;
    client.chatDirectTarget = "NOVA";
    client.commsChannelMenuOpen = 1;
    client.commsAttachmentMenuOpen = 1;
    cycleChatChannel(&client);
    EXPECT_EQ(client.chatChannel, kChatLocal) << "from the last entry back to the first";
    EXPECT_EQ(client.chatDirectTarget, "");
    EXPECT_EQ(client.commsChannelMenuOpen, 0);
    EXPECT_EQ(client.commsAttachmentMenuOpen, 0);
    // NOVA is no longer offered once the channel left it: LOCAL, BROADCAST, WREN, LOCAL.
    const std::pair<ChatChannel, const char*> order[] = {
        {kChatBroadcast, ""}, {kChatDirect, "WREN"}, {kChatLocal, ""}};
    for (const auto& [channel, target] : order) {
        cycleChatChannel(&client);
        EXPECT_EQ(client.chatChannel, channel);
        EXPECT_EQ(client.chatDirectTarget, target);
    }
    // A current channel that is missing from the list has no next entry, so cycling starts over at
    // LOCAL.
    client.chatChannel = kChatSquad;  // not offered without a squad
    cycleChatChannel(&client);
    EXPECT_EQ(client.chatChannel, kChatLocal);
}

// Two rules meet here: a change of the casino flag against the last seen one moves the channel,
// and SQUAD cannot stay without a squad number. A draft in progress protects the channel on a
// casino change, unless that channel is CASINO and the casino was just left.
TEST_F(CommsChannels, TheChannelFollowsTheCasinoAndTheSquad) {
    struct Case {
        const char* what;
        uint8_t lastSeenCasino, inCasino;
        ChatChannel channel;
        const char* draft;
        uint16_t squad;
        ChatChannel expected;
    };
    const Case cases[] = {
        {"entering with an empty draft", 0, 1, kChatBroadcast, "", 0, kChatCasino},
        {"entering with a draft keeps the channel", 0, 1, kChatBroadcast, "typed", 0,
         kChatBroadcast},
        {"leaving with CASINO and a draft", 1, 0, kChatCasino, "typed", 0, kChatLocal},
        {"leaving with another channel and a draft", 1, 0, kChatBroadcast, "typed", 0,
         kChatBroadcast},
        {"leaving with an empty draft", 1, 0, kChatBroadcast, "", 0, kChatLocal},
        {"no change in the casino", 1, 1, kChatBroadcast, "", 0, kChatBroadcast},
        {"SQUAD without a squad", 0, 0, kChatSquad, "typed", 0, kChatLocal},
        {"SQUAD without a squad in the casino", 1, 1, kChatSquad, "typed", 0, kChatCasino},
        {"SQUAD in a squad", 0, 0, kChatSquad, "", 7, kChatSquad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every input of the sync is set again for each row, since the call before it changed the
        // channel and the last seen flag.
        client.commsLastSeenCasino = c.lastSeenCasino;
        client.inCasino = c.inCasino;
        client.chatChannel = c.channel;
        client.chatDirectTarget = "";
        client.chatDraft = c.draft;
        client.squadNumber = c.squad;
        syncChatInputMode(&client);
        EXPECT_EQ(client.chatChannel, c.expected);
        // The last seen flag must catch up in every case, or the same entry or exit would be
        // handled again on the next call.
        EXPECT_EQ(client.commsLastSeenCasino, c.inCasino);
    }
    // Equal flags mean no casino change, so a direct target survives even though the draft is not
    // touched here.
    client.commsLastSeenCasino = 0;
    client.inCasino = 0;
    client.chatChannel = kChatDirect;
    client.chatDirectTarget = "WREN";
    syncChatInputMode(&client);
    EXPECT_EQ(client.chatDirectTarget, "WREN") << "nothing changed, nothing reset";
}

}  // namespace
}  // namespace halcyra::testing
