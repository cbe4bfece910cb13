/*
 * Installs the selected cargo stack into the docked ship. Checks run from the cheapest to those
 * that build a full ship record, and each stops the install at the first failure, most with a
 * notice. Online, the client only sends the cargo index and marks an install as pending; offline,
 * it moves the item itself and asks for the ship to be stored. The pending timer links one install
 * to the next, since a new one is turned away while it runs.
 */
#include "station/transactions/slot_installation.h"

#include <algorithm>
#include <string>

#include "client/game_client.h"
#include "net/wire/zone_action_codes.h"
#include "rules/fitting_rules.h"
#include "rules/item_stats.h"
#include "rules/item_texts.h"
#include "rules/ship_classes.h"
#include "sim/commands/player_requests.h"
#include "sim/events/fitting_results.h"
#include "sim/notices.h"
#include "sim/travel/docking.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

constexpr int kReactorBay = 2;

// The first empty slot of the active hull that takes the kind; -1 when none does.
int firstAcceptingSlot(const GameClient* client, int hullClass, int k) {
    // The smaller of the hull's slot count and the array size, so the loop stays inside
    // moduleSlots for every hull.
    const int slots = std::min<int>(shipClass(hullClass).slotCount, kModuleSlotCount);
    for (int n = 0; n < slots; ++n)
        if (client->moduleSlots[static_cast<size_t>(n)].present == 0 &&
            slotAcceptsItemKind(hullClass, n, k))
            return n;
    return -1;
}

// The reason the ship cannot take the item into slot checks beyond the slot itself; empty when
// it can.
std::string_view shipLimitRefusal(const GameClient* client, int hullClass, const ItemRecord& item) {
    ShipRecord record;
    buildActiveShipRecord(client, record);
    const auto output =
        static_cast<int64_t>(computeItemStats(record.shipSystems[kReactorBay], 0).main);
    // The sum is taken in 64 bits so that it cannot wrap. With output 100 and a load of 90, an
    // item of 10 still fits, while one of 15 makes 105 and is refused.
    if (int64_t{record.totalReactorLoad()} + item.reactorLoad > output)
        return "SHIP REACTOR CAPACITY EXCEEDED";
    // Only kinds that take a hardpoint are held to this limit, so a ship with all weapons fitted
    // can still accept other modules.
    if (takesHardpoint(item.kind) &&
        countFittedWeapons(record.fittedSlots, hullClass) >= shipClass(hullClass).hardpointCount)
        return "ALL WEAPON HARDPOINTS OCCUPIED";
    return {};
}

void markInstallPending(GameClient* client, uint8_t itemKind) {
    client->pendingShipyardAction = kDockedActionInstall;
    client->pendingShipyardItemKind = itemKind;
    // installCargoItem refuses further installs while this timer is above zero.
    client->shipyardActionTimer = kShipyardAnswerSeconds;
}

// A systems upgrade module raises both pools at once, the current values by as much as the
// maxima.
void applyUpgradeModule(GameClient* client, const ItemRecord& item) {
    const UpgradeBonuses bonus = upgradeModuleBonuses(item);
    ShipMaxima& maxima = client->shipMaxima;
    ZoneEntity& own = client->entities[0];
    const float shields = maxima.maxShields * (1.0f + bonus.shields);
    const float capacitor = maxima.maxCapacitor * (1.0f + bonus.capacitor);
    // The gain is added to the current value before the maximum is overwritten, since it is the
    // difference between the two maxima. With 150 of 200 shields and a bonus of 0.25, the maximum
    // becomes 250 and the current value 200.
    own.shields += shields - maxima.maxShields;
    own.capacitor += capacitor - maxima.maxCapacitor;
    maxima.maxShields = shields;
    maxima.maxCapacitor = capacitor;
}

void installLocally(GameClient* client, int cargoIndex, int slot, int hullClass) {
    // Taken as a copy, because the entry is erased below and the item is still needed for the
    // notice.
    const ItemRecord item = client->cargoEntries[static_cast<size_t>(cargoIndex)];
    client->moduleSlots[static_cast<size_t>(slot)] = slotFromItem(item);
    if (item.kind == kind::SystemsUpgradeModule) applyUpgradeModule(client, item);
    client->cargoEntries.erase(client->cargoEntries.begin() + cargoIndex);
    // Erasing may leave the cursor past the end: from 3 entries with the cursor on 2, last becomes
    // 1 and so does the cursor. An emptied cargo gives 0 rather than -1.
    const int last = std::max<int>(static_cast<int>(client->cargoEntries.size()) - 1, 0);
    client->refitCargoIndex = std::clamp(client->refitCargoIndex, 0, last);
    client->refitTargetSlot = slot;
    client->refitFlashTimer = kInstallHighlightSeconds;
    postNotice(client,
               itemDisplayName(item) + " INSTALLED IN " + slotLabel(hullClass, slot) + " SLOT",
               3.0f);
    client->audio.playUpgradePickup();
    requestSecureShipIfDocked(client);
}

}  // namespace

void installCargoItem(GameClient* client) {
    const int index = client->refitCargoIndex;
    if (!client->docked || index < 0 || index >= static_cast<int>(client->cargoEntries.size()))
        return;
    if (client->shipyardActionTimer > 0.0f) {
        postNotice(client, "SHIPYARD ACTION ALREADY IN PROGRESS", 2.0f);
        return;
    }
    const ItemRecord item = client->cargoEntries[static_cast<size_t>(index)];
    const bool online = client->networkStarted != 0;
    const auto value = static_cast<uint32_t>(index);
    // Online ship systems leave before the slot, hull and reactor checks, so for them the decision
    // rests with the server.
    if (online && isShipSystemKind(item.kind)) {
        // The server picks the bay; the pending action keeps a second install from racing it.
        if (client->network.sendZoneAction(kZoneActionInstallFromCargo, value, 0, 0))
            markInstallPending(client, kind::Empty);
        return;
    }
    if (isAmmoKind(item.kind) && item.ammoCount() == 0) {
        postNotice(client, "EMPTY AMMO RESERVATION \xC2\xB7 RELEASE IT TO FREE SPACE", 3.0f);
        return;
    }
    if (item.present == 0) return;
    const int hullClass = client->activeShipClass;
    if (!classCanFitKind(hullClass, item.kind)) {
        postNotice(client, "GUNSHIPS CANNOT FIT MISSILE LAUNCHERS", 3.0f);
        return;
    }
    // This slot is filled offline. Online it is not part of the request, which names only the
    // cargo index; it is just remembered as refitTargetSlot.
    const int slot = firstAcceptingSlot(client, hullClass, item.kind);
    if (slot < 0) {
        postNotice(client, "NO COMPATIBLE COMPONENT BAY", 3.0f);
        return;
    }
    if (const std::string_view refusal = shipLimitRefusal(client, hullClass, item);
        !refusal.empty()) {
        postNotice(client, refusal, 3.0f);
        return;
    }
    if (!online) {
        installLocally(client, index, slot, hullClass);
        return;
    }
    if (!client->network.sendZoneAction(kZoneActionInstallFromCargo, value, 0, 0)) {
        postNotice(client, "INSTALL LINK FAILED", 2.0f);
        return;
    }
    // Marked only after a successful send, so a failed link does not block the next attempt.
    markInstallPending(client, item.kind);
    client->refitTargetSlot = slot;
    postNotice(client, "INSTALLING " + itemDisplayName(item) + "...", 2.0f);
}

void requestSecureShipIfDocked(GameClient* client) {
    if (!isDockedAtForgeOrNexus(client)) return;
    // Set before the test below, so the need to store is remembered even when a store is in flight
    // or still delayed.
    client->hangarSyncPending = 1;
    if (!client->hangarStoreInFlight && client->hangarStoreDelay <= 0.0f)
        storeShipInHangar(client, false, true, false);
}

}  // namespace halcyra
