#pragma once
// Received chat lines as the comms window keeps them (the line itself: hud/comms/comms_state.h).

#include "hud/comms/comms_state.h"
#include "net/network_client.h"

namespace halcyra {

struct GameClient;

// One received chat message: its notice on the system channels, the direct partner list and the
// chat log.
void addIncomingChatLine(GameClient* client, const ChatMessageImage& message);

}  // namespace halcyra
