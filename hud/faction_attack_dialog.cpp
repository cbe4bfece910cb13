#include "hud/faction_attack_dialog.h"

namespace halcyra {

// Filled in with the confirmation dialog; until then no order is held.
bool queueFactionAttackConfirmation(GameClient*, MessageImage<MessageType::TargetLockRequest>&) {
    return false;
}

}  // namespace halcyra
