/*
 * Applies the server's answers to fitting, storage and docked actions to the client and tells the
 * pilot the outcome. Storage updates are handled before ship results, because a result looks for
 * its request number in `lastStorageSequence`, which a storage update sets. When the two match,
 * the generic notice is left out. Each message is decoded in full before the client is changed, so
 * one that cannot be read has no effect. The pending shipyard action and item kind, held on the
 * client, decide how a ship result is worded.
 */
#include "sim/events/fitting_results.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>

#include "client/game_client.h"
#include "net/wire/message_images.h"
#include "net/wire/wire_fields.h"
#include "render/ui/panel_rects.h"
#include "rules/fitting_rules.h"
#include "rules/ship_classes.h"
#include "sim/commands/player_requests.h"
#include "sim/events/server_ship_snapshot.h"
#include "sim/flight/own_ship_reconciliation.h"
#include "sim/notices.h"
#include "sim/travel/docking.h"
#include "station/forge_shop/forge_purchase.h"
#include "station/inventory/inventory_actions.h"

namespace halcyra {

namespace {

// Pilot storage update.
constexpr size_t kStorageSequenceOffset = 8;
constexpr size_t kStorageCargoHashOffset = 12;
constexpr size_t kStorageKnowledgeOffset = 37614;
constexpr size_t kStorageShortNoticeOffset = 38385;
constexpr size_t kStorageNoticeOffset = 38386;
// Ship result.
constexpr size_t kResultDockedOffset = 1406;
constexpr size_t kResultSpectatorOffset = 1407;
constexpr size_t kResultCargoOnlyOffset = 1408;

constexpr int32_t kTabAfterAction = 2;
constexpr int32_t kTabHangar = 4;
constexpr int32_t kTabShipyard = 5;
constexpr int32_t kTabKeptOverStorage = 7;
constexpr uint32_t kVaultResourceStack = 1000;
constexpr float kUndockCruiseThrottle = 0.4f;
constexpr float kRecycleHighlightSeconds = 2.0f;

// Each resource fills rows of 1000, rounded up: 2500 takes three rows, 1000 one and 0 none. The
// sum is 64-bit so that rounding a large amount cannot wrap, and it is capped before the narrowing
// to int.
int vaultRowCount(const PilotStorage& storage) {
    uint64_t rows = storage.vaultCount;
    for (uint32_t amount : storage.vaultResources)
        rows += (static_cast<uint64_t>(amount) + kVaultResourceStack - 1) / kVaultResourceStack;
    return static_cast<int>(std::min<uint64_t>(rows, INT32_MAX));
}

bool anyHangarBayOccupied(const PilotStorage& storage) {
    for (const HangarEntry& entry : storage.hangar)
        if (entry.occupied != 0) return true;
    return false;
}

// The text ends at the first zero byte; a field without one is used at its full length, so no
// terminator is needed.
std::string noticeText(std::span<const uint8_t, kResultTextBytes> field) {
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    return std::string(field.begin(), end);
}

void applyStorageUpdate(GameClient* client, const PilotStorageUpdateMessage& update) {
    const std::span<const uint8_t, sizeof(PilotStorageUpdateMessage)> m(update);
    // About 37 KiB: decoded off the stack, then moved into place.
    auto storage = std::make_unique<PilotStorage>();
    ByteReader storageBytes(std::span<const uint8_t>(m).subspan(kPilotStorageUpdateStorageOffset));
    if (!readPilotStorage(storageBytes, *storage)) return;
    ByteReader knowledgeBytes(std::span<const uint8_t>(m).subspan(kStorageKnowledgeOffset));
    PilotKnowledge knowledge;
    knowledge.count = knowledgeBytes.u16();
    // The count comes off the wire, so it is checked against the capacity before it is kept. The
    // loop below reads every entry of the array whatever the count says.
    if (knowledge.count > kMaxPilotKnowledge) return;
    for (KnowledgeEntry& entry : knowledge.entries) {
        entry.type = knowledgeBytes.u8();
        entry.target = knowledgeBytes.u32();
        entry.flags = knowledgeBytes.u8();
    }
    if (!knowledgeBytes.ok()) return;

    // From here on the client changes; both decodes have succeeded, so storage and knowledge are
    // replaced together.
    client->pilotStorage = *storage;
    client->pilotKnowledge = knowledge;
    client->storageCargoHash = loadU64<kStorageCargoHashOffset>(m);
    client->pilotStorageReceived = 1;
    // The storage the server sends after a forge purchase carries its outcome.
    settleForgePurchase(client);
    const uint32_t sequence = loadU32<kStorageSequenceOffset>(m);
    // Sequence 0 answers no request, so it must not overwrite a number that a ship result may
    // still have to match.
    if (sequence != 0) {
        client->lastStorageSequence = sequence;
        client->vaultViewHash = 0;
    }

    const int rows = vaultRowCount(client->pilotStorage);
    // Zero rows and one row both give 0 as the only index, which keeps the upper bound from
    // falling below the lower. With three rows the last index is 2.
    client->selectedVaultEntry = std::clamp(client->selectedVaultEntry, 0, rows < 2 ? 0 : rows - 1);

    // Without an active ship there is nothing to fly: the own entity is marked dead and the client
    // docked. The pilot is sent to the hangar if a bay is occupied, else to the shipyard, unless
    // tab 7 or a full-screen panel is up.
    if (client->pilotStorage.activeShipId == 0) {
        client->entities[0].alive = 0;
        client->docked = 1;
        const bool fullScreenPanel = client->astronavOpen || client->gameMenuFlag;
        if (client->screenTab != kTabKeptOverStorage && !fullScreenPanel)
            client->screenTab =
                anyHangarBayOccupied(client->pilotStorage) ? kTabHangar : kTabShipyard;
    }

    const std::string text = noticeText(m.subspan<kStorageNoticeOffset, kResultTextBytes>());
    if (!text.empty()) postNotice(client, text, loadU8<kStorageShortNoticeOffset>(m) ? 2.6f : 3.4f);
}

void clampCargoSelection(GameClient* client) {
    const int count = static_cast<int>(client->cargoEntries.size());
    // The inner max keeps the bounds in order when the cargo is empty, as `std::clamp` requires.
    // The selection is then 0 although no entry exists, so readers must still check the count.
    client->selectedCargoEntry = std::clamp(client->selectedCargoEntry, 0, std::max(0, count - 1));
}

// The ship left the station with this result: it starts from rest under the pilot's hands.
void settleUndockedShip(GameClient* client) {
    client->autopilot.cruiseThrottle = kUndockCruiseThrottle;
    cancelPendingNavigation(client);
    clearAutopilot(client);
    AutopilotState& autopilot = client->autopilot;
    // Set after `clearAutopilot`, so that all stop is the mode that remains.
    autopilot.mode = NavAllStop;
    autopilot.orbitTimer = 0;
    autopilot.escapeTimer = 0;
    client->pressedHudControl = -1;
    clearCorrectionOffset(client);
    ZoneEntity& own = client->entities[0];
    own.vx = 0;
    own.vy = 0;
    own.angle = 0;
    own.thrust = own.reverse = own.boost = 0;
}

// The slot an install went to: the first within the hull's slots holding that kind, else the
// first empty one, else slot 0.
int installedSlot(const GameClient* client, uint8_t kind) {
    // Limited by the hull and by the array, so the loops below never index past `moduleSlots`.
    const int slots = std::min<int>(shipClass(client->activeShipClass).slotCount,
                                    static_cast<int>(kModuleSlotCount));
    for (int i = 0; i < slots; ++i) {
        const ModuleSlot& slot = client->moduleSlots[i];
        if (slot.present != 0 && slot.kind == kind) return i;
    }
    for (int i = 0; i < slots; ++i)
        if (client->moduleSlots[i].present == 0) return i;
    return 0;
}

// Install and recycle name the item even if storage already answered, while the generic line
// appears only when it did not. An item kind out of range also falls back to that line, since it
// has no name to show.
void reportSuccess(GameClient* client, uint8_t action, uint8_t kind, bool reported) {
    client->audio.playUpgradePickup();
    if (action == kDockedActionInstall && kind < kItemKindCount) {
        const int slot = installedSlot(client, kind);
        client->refitTargetSlot = slot;
        client->refitFlashTimer = kInstallHighlightSeconds;
        postNotice(client,
                   std::string(itemKindName(kind)) + " INSTALLED IN " +
                       slotLabel(client->activeShipClass, slot) + " SLOT",
                   3.2f);
    } else if (action == kDockedActionRecycle && kind < kItemKindCount) {
        client->refitTargetSlot = -1;
        client->refitFlashTimer = kRecycleHighlightSeconds;
        postNotice(client, std::string(itemKindName(kind)) + " RECYCLED INTO VAULT MATERIALS",
                   3.2f);
    } else if (!reported) {
        postNotice(client, "SHIP SYSTEMS SYNCHRONIZED", 2.2f);
    }
    if (client->docked && !client->escortInstance &&
        (isDockedAtNexus(client) || isDockedAtForge(client))) {
        // The sync is marked as pending in any case, but the store request goes out now only if no
        // exit or sign-out is waiting on a hangar store and the store timer has run out.
        client->hangarSyncPending = 1;
        const bool logoutGuard = client->exitAfterHangarStore || client->signOutAfterHangarStore;
        if (!logoutGuard && client->hangarStoreTimer <= 0.0f)
            storeShipInHangar(client, false, true, false);
    }
}

// As with success, install and recycle are always reported in their own words; `reported` silences
// only the general rejection.
void reportFailure(GameClient* client, uint8_t action, bool reported) {
    if (action == kDockedActionInstall) {
        postNotice(client, "INSTALL REJECTED  CHECK SLOTS, HARDPOINTS, AND REACTOR", 3.2f);
    } else if (action == kDockedActionRecycle) {
        postNotice(client, "SALE REJECTED  CHECK CARGO SPACE", 3.2f);
    } else if (!reported) {
        postNotice(client,
                   client->ammunitionWorkshopOpen
                       ? "STOCK TARGET REJECTED · CHECK CARGO SPACE AND MODULE"
                       : "ACTION REJECTED BY REALM SERVER",
                   2.8f);
    }
}

void applyShipResult(GameClient* client, const ActiveShipUpdateMessage& result) {
    const std::span<const uint8_t, sizeof(ActiveShipUpdateMessage)> m(result);
    ByteReader shipBytes(
        std::span<const uint8_t>(m).subspan(kActiveShipUpdateShipOffset, kShipRecordSize));
    const ShipRecord ship = readShipRecord(shipBytes);
    if (!shipBytes.ok()) return;
    // Every ship result answers a forge purchase in flight, a cargo-only one (a delivered stack)
    // as well as a whole ship (applied plating).
    settleForgePurchase(client);

    // A cargo-only result stops here: the docked state, the pending action and the ship itself
    // stay as they were, and no success or failure is announced.
    if (loadU8<kResultCargoOnlyOffset>(m) != 0) {
        replaceCargoFromRecord(client, ship);
        clampCargoSelection(client);
        return;
    }

    const uint8_t spectator = loadU8<kResultSpectatorOffset>(m);
    // Acts only on a change, so repeated results in spectator view do not refit the view or drop a
    // held control.
    if (spectator != client->spectatorView) {
        client->spectatorView = spectator;
        client->pressedHudControl = -1;
        if (spectator) {
            client->trainingVictory = 0;
            client->trainingRingOut = 0;
            fitTrainingArenaView(client);
        }
    }

    // The snapshot resets the world tuning, the pending docked action with it: the action this
    // result answers is read first, or the pilot would never hear how it went.
    const uint8_t action = client->pendingShipyardAction;
    const uint8_t kind = client->pendingShipyardItemKind;
    const uint8_t docked = loadU8<kResultDockedOffset>(m);
    // Compared before `client->docked` is overwritten, the last point where the old state is
    // known.
    const bool undockedByResult = client->docked && !docked;
    applyServerShipSnapshot(client, ship, false);
    client->docked = docked;
    // Follows the snapshot, so the zeroed motion and the all stop mode are what the ship leaves
    // with.
    if (undockedByResult) settleUndockedShip(client);
    if (client->escortInstance) client->uplinkArrival = 0;
    clampCargoSelection(client);

    // The old highlight is cleared before the outcome is reported, because a successful install or
    // recycle sets a new one. Clearing the pending action keeps the next result from being taken
    // as its answer.
    if (action != kDockedActionNone) {
        client->refitTargetSlot = -1;
        client->refitFlashTimer = 0.0f;
        client->pendingShipyardAction = kDockedActionNone;
        client->pendingShipyardItemKind = kDockedActionNone;
        client->screenTab = kTabAfterAction;
    }

    const uint32_t request = loadU32<kActiveShipUpdateRequestOffset>(m);
    bool reported = false;
    // A match uses the number up. After storage sequence 41, the first result for request 41
    // counts as reported and a second one would not; request 0 never matches.
    if (request != 0 && request == client->lastStorageSequence) {
        client->lastStorageSequence = 0;
        reported = true;
    }

    if (loadU8<kActiveShipUpdateSuccessOffset>(m) != 0)
        reportSuccess(client, action, kind, reported);
    else
        reportFailure(client, action, reported);
    // Runs for both outcomes, once the snapshot and the notices are done.
    applyCargoActionResult(client, result);
}

}  // namespace

void applyFittingResults(GameClient* client) {
    for (const PilotStorageUpdateMessage& update : client->network.takePilotStorageUpdates())
        applyStorageUpdate(client, update);
    for (const ActiveShipUpdateMessage& result : client->network.takeActiveShipUpdates())
        applyShipResult(client, result);
}

}  // namespace halcyra
