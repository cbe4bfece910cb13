#include "sim/modules/module_timers.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "rules/fitting_rules.h"
#include "rules/item_kinds.h"
#include "sim/notices.h"

namespace halcyra {

namespace {

constexpr float kCloakDrainCapacitor = 20.0f;
constexpr float kCloakDrainInterval = 3.0f;

void clampDown(float& timer, float dt) {
    timer = std::max(0.0f, timer - dt);
}

// The latch stays while any fitted gun is still cycling or a gun fired this frame.
bool allGunsReady(const GameClient* client) {
    for (size_t s = 0; s < client->moduleSlots.size(); ++s) {
        const ModuleSlot& slot = client->moduleSlots[s];
        if (!slot.present || !isGunWeaponKind(slot.kind)) continue;
        if (!slotAcceptsItemKind(client->activeShipClass, static_cast<int>(s), slot.kind)) continue;
        if (client->slotCooldowns[s] != 0) return false;
    }
    return true;
}

}  // namespace

void stepModuleTimers(GameClient* client, float dt) {
    for (float& cooldown : client->kindCooldowns)
        clampDown(cooldown, dt);
    for (size_t s = 0; s < client->slotCooldowns.size(); ++s) {
        float& cooldown = client->slotCooldowns[s];
        // How far into the frame the slot became ready, so a cycling weapon keeps its rhythm.
        client->slotOvershoot[s] = cooldown > 0 ? std::max(0.0f, dt - cooldown) : 0.0f;
        clampDown(cooldown, dt);
    }
    if (allGunsReady(client) && !client->firedThisFrame) client->gunsFiring = 0;
    client->firedThisFrame = 0;
    clampDown(client->overchargeTimer, dt);
    clampDown(client->linkTimer, dt);
    clampDown(client->screenFlashTimer, dt);
}

void drainPhaseCloak(GameClient* client, float dt) {
    if (!(client->phaseCloakLevel > 0)) return;
    ZoneEntity& own = client->entities[0];
    client->phaseCloakDrainTimer -= dt;
    // Each tick adds a whole interval, so only a timer that is not a number could keep the loop
    // from ending.
    if (!std::isfinite(client->phaseCloakDrainTimer)) client->phaseCloakDrainTimer = 0;
    while (client->phaseCloakLevel > 0 && client->phaseCloakDrainTimer <= 0) {
        own.capacitor = std::max(0.0f, own.capacitor - kCloakDrainCapacitor);
        client->phaseCloakDrainTimer += kCloakDrainInterval;
        if (own.capacitor <= 0) {
            client->phaseCloakLevel = 0;
            client->phaseCloakDrainTimer = 0;
            postNotice(client, "PHASE CLOAK CAPACITOR DEPLETED", 2);
        }
    }
}

}  // namespace halcyra
