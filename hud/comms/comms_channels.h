#pragma once
// The chat channels as the comms window names and offers them, and the rules that keep the
// chosen channel in step with the casino and the squad.
#include <cstdint>
#include <string_view>

#include "hud/comms/comms_state.h"

namespace halcyra {

struct GameClient;

// The short name of a layer; a negative index means the current layer, and "LOCAL" stands for
// none.
std::string_view layerShortName(const GameClient* client, int32_t layer);
// The selector passes -1 (the current layer); a log line passes the layer it was sent from.
std::string_view chatChannelName(const GameClient* client, ChatChannel channel, int32_t layer);

// LOCAL, SQUAD (in a squad), BROADCAST, CASINO (in the casino), a DIRECT entry per partner and
// one for a typed direct target that is no partner.
ChatChannelList listChatChannels(const GameClient* client);
// Makes `choice` the current channel and target.
void selectChatChannel(GameClient* client, const ChatChannelChoice& choice);
// The entry after the current one, wrapping; both menus close.
void cycleChatChannel(GameClient* client);
// CASINO in the casino, else LOCAL, without a target.
void resetChatChannel(GameClient* client);
// Follows the casino being entered or left and the squad being left.
void syncChatInputMode(GameClient* client);

// Empties the whole comms state (the client's start and the front end's entry).
void resetCommsState(GameClient* client);

}  // namespace halcyra
