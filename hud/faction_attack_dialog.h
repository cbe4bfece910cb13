#pragma once
// The "ATTACK FACTION SHIP?" confirmation that holds slot orders on faction ships.
#include "net/message_images.h"

namespace halcyra {

struct GameClient;

// True when the slot order is held for the pilot's confirmation; false when it may leave now
// (with its confirmed flag set when the pilot already confirmed this target).
bool queueFactionAttackConfirmation(GameClient* client,
                                    MessageImage<MessageType::TargetLockRequest>& request);

}  // namespace halcyra
