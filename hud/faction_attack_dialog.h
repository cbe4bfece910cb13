#pragma once
// The "ATTACK FACTION SHIP?" confirmation that holds slot orders on faction ships.
#include <cstdint>

#include "net/wire/message_images.h"

namespace halcyra {

struct GameClient;

// True when the slot order is held for the pilot's confirmation; false when it may leave now
// (with its confirmed flag set when the pilot already confirmed this target).
bool queueFactionAttackConfirmation(GameClient* client,
                                    MessageImage<MessageType::TargetLockRequest>& request);

// The dialog, over the HUD, while orders wait for the pilot's answer.
void drawFactionAttackDialog(GameClient* client);
// 0 (ATTACK) or 1 (CANCEL) for a point in that button, else -1.
int32_t confirmDialogButtonAt(const GameClient* client, float x, float y);

}  // namespace halcyra
