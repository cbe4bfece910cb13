/*
 * Labels, enables and runs the actions on the selected cargo or vault row. The label decides what
 * is offered: an empty text keeps an action out of the menu. A release is matched against the
 * press and the hold, then performInventoryAction settles knowledge, comparison, shop sale, forge
 * recycling and quantity steps and passes the rest to the station services or to jettisoning.
 * Learning and jettisoning leave a pending id, which disables other cargo actions while it is set;
 * applyCargoActionResult clears it when the matching answer arrives.
 */
#include "station/inventory/inventory_actions.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "net/wire/message_images.h"
#include "net/wire/zone_action_codes.h"
#include "rules/byte_codec.h"
#include "rules/fitting_rules.h"
#include "rules/item_kinds.h"
#include "rules/item_texts.h"
#include "rules/number_format.h"
#include "sim/notices.h"
#include "sim/travel/docking.h"
#include "station/active_ship_record.h"
#include "station/inventory/cargo_recycling.h"
#include "station/inventory/inventory_panels_layout.h"
#include "station/slot_chooser/slot_chooser.h"
#include "station/transactions/shop_sale.h"
#include "station/transactions/slot_installation.h"
#include "station/transactions/starbase_transactions.h"
#include "station/workshop/ammo_workshop.h"

namespace halcyra {

namespace {

// The order the menu lists its actions in.
constexpr std::array<int32_t, 6> kMenuOrder = {kActionMove,          kActionInstall,
                                               kActionSell,          kActionForgeRecycle,
                                               kActionAllOfResource, kActionCompare};

// ZoneAction codes of the cargo actions.

// Account starbase transaction codes the list actions request.
constexpr uint8_t kStarbaseCargoToVault = 1;
constexpr uint8_t kStarbaseVaultToCargo = 2;
constexpr uint8_t kStarbaseInstallFromVault = 3;
constexpr uint8_t kStarbaseRecycleFromVault = 4;
constexpr uint8_t kStarbaseDepositResource = 5;
constexpr uint8_t kStarbaseLoadResource = 6;

// Knowledge entry types of the two knowledge kinds.
constexpr uint8_t kBlueprintEntry = 1;
constexpr uint8_t kTuningEntry = 2;

constexpr std::string_view kSellPrefix = "SELL FOR ";
constexpr std::string_view kSellSuffix = " Burst";

constexpr float kCargoActionAnswerSeconds = 5.0f;
constexpr float kActionNoticeSeconds = 3.0f;
constexpr float kResultNoticeSeconds = 5.0f;
// The largest value of the 16-bit quantity that performInventoryAction passes on.
constexpr uint32_t kQuantityLimit = 65535;
// Below this quantity the controls step by one; from it by a tenth.
constexpr uint32_t kTenthStepFrom = 100;

bool isKnowledgeRow(const InventoryEntry& row) {
    return row.isResource == 0 && isKnowledgeKind(row.record.kind);
}

bool isEmptyAmmoRow(const InventoryEntry& row) {
    return row.isResource == 0 && isAmmoKind(row.record.kind) && row.record.ammoCount() == 0;
}

// A kind other than ShipBlueprint is looked up as a tuning, so call this for knowledge items only.
// Bit 0 of the entry's flags marks it as learned.
bool isKnowledgeLearned(const GameClient* client, const ItemRecord& item) {
    const uint8_t type = item.kind == kind::ShipBlueprint ? kBlueprintEntry : kTuningEntry;
    return (client->pilotKnowledge.entryFlags(type, item.knowledgeTarget()) & 1) != 0;
}

// "SELL FOR " and the price, written into a buffer kept between frames so that drawing the
// label every frame allocates nothing once the buffer has grown.
std::string_view sellLabel(uint32_t price) {
    thread_local std::string label;
    thread_local std::string number;
    formatNumber(price, 0, &number);
    label.assign(kSellPrefix);
    label += number;
    label += kSellSuffix;
    return label;
}

// What the shop of the forge pays for the cargo stack the row shows, 0 when it is gone.
uint32_t shopPriceOfStack(const GameClient* client, const InventoryEntry& row) {
    // The price comes from a freshly built ship record, not from the row's copy, so an index past
    // the current cargo gives 0 instead of the price of a stack that has left.
    ShipRecord record;
    buildActiveShipRecord(client, record);
    if (row.index >= record.cargoCount) return 0;
    return npcBuybackPrice(record.cargo[row.index]);
}

bool ownShipAlive(const GameClient* client) {
    return client->entities[0].alive != 0;
}

// Labels the actions that depend on the berth. The tests run from the widest refusal to the
// narrowest: no usable services, then what the forge or the Nexus lacks, then resource rows, then
// empty ammo stacks, and last ordinary items. Moving a test changes which text wins.
std::string_view serviceLabel(const GameClient* client, int32_t code, const InventoryEntry& row,
                              bool vaultSide) {
    // Without services the move action turns into jettisoning and the other codes handled here
    // vanish.
    if (!shipServicesUsable(client)) return code == kActionMove ? "JETTISON" : "";
    // At the forge nothing moves between hold and vault, and resource rows get no service action.
    if (isDockedAtForge(client) &&
        (row.isResource != 0 || code == kActionMove || code == kActionAllOfResource))
        return "";
    // The Nexus installs nothing from either side; recycling there is offered for vault items but
    // not for cargo.
    if (isDockedAtNexus(client) && (code == kActionInstall || (code == kActionSell && !vaultSide)))
        return "";
    if (row.isResource != 0) {
        if (code == kActionMove)
            return vaultSide ? "LOAD SELECTED QUANTITY" : "DEPOSIT SELECTED QUANTITY";
        if (code == kActionAllOfResource)
            return vaultSide ? "LOAD ALL THAT WILL FIT" : "DEPOSIT ALL OF THIS RESOURCE";
        return "";
    }
    if (isEmptyAmmoRow(row)) return code == kActionMove ? "RELEASE RESERVATION" : "";
    if (code == kActionMove) return vaultSide ? "MOVE TO CARGO" : "MOVE TO VAULT";
    if (code == kActionInstall) return isAmmoKind(row.record.kind) ? "" : "INSTALL TO SHIP";
    if (code == kActionSell) return "RECYCLE TO MATERIALS";
    return "";
}

// The quantity the controls act on: a resource row's amount, rounds or copies; 0 for an item
// that does not come in quantities.
uint32_t steppedQuantity(const InventoryEntry& row) {
    if (row.isResource != 0 || isAmmoKind(row.record.kind) || isKnowledgeKind(row.record.kind))
        return inventoryEntryQuantity(row);
    return 0;
}

void stepSelectedQuantity(GameClient* client, int32_t code, int32_t q) {
    // A quantity of 99 steps by 1, one of 250 by 25. The step follows the row's whole quantity,
    // not the number selected so far.
    const int32_t step = q < static_cast<int32_t>(kTenthStepFrom) ? 1 : q / 10;
    int32_t& selected = client->selectedQuantity;
    switch (code) {
        case kActionQuantityMinus:
            // Stops at 1 instead of reaching zero or less: with a step of 25, a selection of 60
            // becomes 35 and one of 20 becomes 1.
            selected = step < selected && selected != step + 1 ? selected - step : 1;
            break;
        case kActionQuantityPlus:
            // The sum is taken in 64 bits and then held to the row's quantity, so 240 plus 25 of
            // 250 gives 250.
            selected = static_cast<int32_t>(std::min<int64_t>(int64_t{selected} + step, q));
            break;
        case kActionQuantityMax:
            selected = q;
            break;
        default:
            selected = 1;
            break;
    }
}

void learnKnowledge(GameClient* client, const InventoryEntry& row) {
    NetworkClient& net = client->network;
    // The hash taken at the press goes along with the index, tying the request to the hold the
    // pilot saw.
    if (!net.sendZoneAction(kZoneActionLearnKnowledge, row.index, 0,
                            static_cast<uint64_t>(client->pressedCargoHash)))
        return;
    // applyCargoActionResult accepts an answer only if it carries this id.
    client->pendingCargoActionId = net.lastZoneActionId();
    client->pendingCargoActionTimer = kCargoActionAnswerSeconds;
    postNotice(client, "LEARNING REQUESTED", kActionNoticeSeconds);
    // Cleared first, so a text left by an earlier request can't be shown for this one. Blueprints
    // leave it empty and get the general success notice.
    client->cargoActionSuccessText.clear();
    if (row.record.kind == kind::FrequencyTuning)
        client->cargoActionSuccessText =
            "LEARNED: " + knowledgeItemName(row.record) + " - ASTRONAV UNLOCKED";
}

void jettison(GameClient* client, const InventoryEntry& row, uint32_t n) {
    NetworkClient& net = client->network;
    // The code tells how the index is meant: a resource row carries its resource number, an item
    // row its position in the hold.
    const uint8_t code =
        row.isResource != 0 ? kZoneActionJettisonResource : kZoneActionJettisonItem;
    if (!net.sendZoneAction(code, row.index, n, static_cast<uint64_t>(client->pressedCargoHash))) {
        postNotice(client, "JETTISON FAILED \xC2\xB7 NO REALM LINK", kActionNoticeSeconds);
        return;
    }
    client->pendingCargoActionId = net.lastZoneActionId();
    client->pendingCargoActionTimer = kCargoActionAnswerSeconds;
    postNotice(client, "JETTISON REQUEST SENT", kActionNoticeSeconds);
}

void runServiceAction(GameClient* client, int32_t code, const InventoryEntry& row, uint16_t n) {
    const bool vault = isVaultSideInUse(client);
    // Row indexes have 32 bits and the request 16. Clamping keeps a larger index from wrapping
    // round to a low one that names another stack.
    const uint16_t index = static_cast<uint16_t>(std::min<uint32_t>(row.index, UINT16_MAX));
    if (row.isResource != 0) {
        // The quantity 0 stands for the whole-resource action. It can't be mistaken for a
        // selection, because n is at least 1.
        requestStarbaseTransaction(client, vault ? kStarbaseLoadResource : kStarbaseDepositResource,
                                   index, code == kActionAllOfResource ? 0 : n, "");
        return;
    }
    // A reservation is held in the hold; the vault keeps no empty stacks to release.
    if (!vault && isEmptyAmmoRow(row)) {
        releaseAmmoReservation(client, static_cast<int32_t>(row.index));
        return;
    }
    // Items move as whole stacks, so the quantity is sent as 0 and the selected number has no
    // effect.
    if (code == kActionMove) {
        requestStarbaseTransaction(client, vault ? kStarbaseVaultToCargo : kStarbaseCargoToVault,
                                   index, 0, "");
        return;
    }
    if (vault) {
        requestStarbaseTransaction(
            client, code == kActionInstall ? kStarbaseInstallFromVault : kStarbaseRecycleFromVault,
            index, 0, "");
        return;
    }
    // recycleSelectedCargoItem takes its stack from refitCargoIndex, so the index must be set
    // before the call.
    client->refitCargoIndex = static_cast<int32_t>(row.index);
    if (code == kActionInstall)
        installCargoItem(client);
    else
        recycleSelectedCargoItem(client);
}

}  // namespace

bool shipServicesUsable(const GameClient* client) {
    return client->docked && (isDockedAtNexus(client) || isDockedAtForge(client)) &&
           !client->escortMode && !client->trainingMode;
}

bool canCompareIfReplacing(const InventoryEntry& row) {
    return row.isResource == 0 && !isShipSystemKind(row.record.kind) &&
           isRefitCandidateKind(row.record);
}

std::vector<int32_t> listInventoryActions(const GameClient* client, const InventoryEntry& row) {
    std::vector<int32_t> codes;
    listInventoryActions(client, row, codes);
    return codes;
}

void listInventoryActions(const GameClient* client, const InventoryEntry& row,
                          std::vector<int32_t>& codes) {
    const bool vault = isVaultSideInUse(client);
    codes.clear();
    // Listing asks for a label, not for permission. Actions with a refusing text, such as ALREADY
    // LEARNED, therefore stay in the menu although they are disabled.
    for (int32_t code : kMenuOrder)
        if (!inventoryActionLabel(client, code, row, vault).empty()) codes.push_back(code);
}

// Knowledge and forge cases are settled first, because they override the general service labels;
// what is left falls through to serviceLabel.
std::string_view inventoryActionLabel(const GameClient* client, int32_t code,
                                      const InventoryEntry& row, bool vaultSide) {
    const bool services = shipServicesUsable(client);
    const bool knowledge = isKnowledgeRow(row);
    // Learning needs no station services, so this comes before they are considered. Knowledge in
    // the vault must be moved to cargo first.
    if (knowledge && code == kActionInstall) {
        if (vaultSide) return "";
        return isKnowledgeLearned(client, row.record) ? "ALREADY LEARNED" : "LEARN ONE COPY";
    }
    const bool cargoItemAtForge =
        row.isResource == 0 && !vaultSide && services && isDockedAtForge(client);
    if (code == kActionForgeRecycle)
        return cargoItemAtForge && !knowledge ? "RECYCLE TO MATERIALS" : "";
    if (code == kActionSell) {
        // Knowledge gets neither a sale nor a recycling label, on either side and at either berth.
        if (knowledge) return "";
        if (cargoItemAtForge) {
            const uint32_t price = shopPriceOfStack(client, row);
            // A price of 0 still gives a text, so the pilot sees the refusal;
            // isInventoryActionEnabled keeps the action from being enabled.
            if (price == 0) return "SHOP DECLINES THIS ITEM";
            return sellLabel(price);
        }
    }
    switch (code) {
        case kActionQuantityMinus:
            return "\xE2\x88\x92";
        case kActionQuantityPlus:
            return "+";
        case kActionQuantityMax:
            return "MAX";
        case kActionQuantityOne:
            return "1";
        case kActionCompare:
            return canCompareIfReplacing(row) ? "COMPARE IF REPLACING" : "";
        default:
            return serviceLabel(client, code, row, vaultSide);
    }
}

bool isInventoryActionEnabled(const GameClient* client, int32_t code, const InventoryEntry& row) {
    // Decided before the pending test, so a waiting cargo action or sale doesn't disable the
    // comparison.
    if (code == kActionCompare) return canCompareIfReplacing(row) && shipServicesAvailable(client);
    // One request at a time: the client keeps a single pending cargo action id, and a second
    // request would overwrite it.
    if (client->pendingCargoActionId != 0 || client->pendingSaleId != 0) return false;
    const bool vault = isVaultSideInUse(client);
    // Must match the shop label: the sale is enabled exactly when the price shown is above 0.
    if (code == kActionSell && !vault && row.isResource == 0 && isDockedAtForge(client))
        return shopPriceOfStack(client, row) > 0;
    const bool lockedMode = client->trainingMode || client->escortMode || !ownShipAlive(client);
    // Learning has no docking condition, so it works in flight too, provided the pilot's ship is
    // alive and neither training nor escort mode is on.
    if (code == kActionInstall && isKnowledgeRow(row))
        return !vault && !lockedMode && !isKnowledgeLearned(client, row.record);
    const bool services = shipServicesUsable(client);
    // Stepping needs at least two units and an action that uses the number. With services, item
    // stacks move whole, so only resource rows qualify; without them jettisoning also takes part
    // of an ammo stack or some copies.
    if (code >= kActionQuantityMinus && code <= kActionQuantityOne)
        return steppedQuantity(row) >= 2 && (row.isResource != 0 || !services);
    if (inventoryActionLabel(client, code, row, vault).empty()) return false;
    if (services) return true;
    // Only jettisoning still has a label here. It needs open space, a living ship and a quantity
    // above 0, which rules out empty ammo reservations.
    return !client->docked && !lockedMode && inventoryEntryQuantity(row) > 0;
}

void handleInventoryActionRelease(GameClient* client, float x, float y) {
    const int32_t code = client->pressedInventoryAction;
    // Cleared before any test, so every release ends the press, whether or not the action runs.
    client->pressedInventoryAction = -1;
    // Releasing elsewhere cancels without a notice and leaves the popup open.
    if (code < 0 || code != inventoryActionMenuHitTest(client, x, y)) return;
    std::vector<InventoryEntry> list;
    const InventoryEntry* entry = selectedInventoryEntry(client, list);
    client->actionPopupOpen = 0;
    // Both tests are needed: the key tells whether the same row is selected on the same side, the
    // hash whether the contents changed while the row stayed in place.
    if (entry != nullptr && inventoryEntryKey(client, *entry) == client->pressedEntryKey &&
        currentCargoHash(client) == static_cast<uint64_t>(client->pressedCargoHash)) {
        const InventoryEntry row = *entry;
        performInventoryAction(client, code, row);
        return;
    }
    postNotice(client, "CARGO CHANGED \xC2\xB7 SELECT AGAIN", kActionNoticeSeconds);
}

void performInventoryAction(GameClient* client, int32_t code, const InventoryEntry& row) {
    const uint32_t q = std::min(inventoryEntryQuantity(row), kQuantityLimit);
    const bool vault = isVaultSideInUse(client);
    if (code == kActionInstall && isKnowledgeRow(row)) {
        learnKnowledge(client, row);
        return;
    }
    if (code == kActionCompare) {
        openCompareIfReplacing(client, row);
        return;
    }
    // On the cargo side this code is a shop sale. On the vault side it goes on to
    // runServiceAction, which requests recycling from the vault.
    if (code == kActionSell && !vault) {
        sellCargoItemToShop(client, static_cast<int32_t>(row.index));
        return;
    }
    if (code == kActionForgeRecycle) {
        client->refitCargoIndex = static_cast<int32_t>(row.index);
        recycleSelectedCargoItem(client);
        return;
    }
    if (code >= kActionQuantityMinus && code <= kActionQuantityOne) {
        stepSelectedQuantity(client, code, static_cast<int32_t>(q));
        return;
    }
    // Brings the selection into the range from 1 to the row's quantity: 500 selected of 250 gives
    // 250, and 0 selected gives 1. An empty stack also gives 1, since the upper bound doesn't fall
    // below that.
    const uint32_t most = q < 2 ? 1 : q;
    const uint16_t n = static_cast<uint16_t>(
        client->selectedQuantity <= 0
            ? 1
            : std::min<uint32_t>(static_cast<uint32_t>(client->selectedQuantity), most));
    if (shipServicesUsable(client))
        runServiceAction(client, code, row, n);
    else
        jettison(client, row, n);
}

void applyCargoActionResult(GameClient* client, const ActiveShipUpdateMessage& result) {
    const std::span<const uint8_t, sizeof(ActiveShipUpdateMessage)> m(result);
    const uint32_t request = loadU32<kActiveShipUpdateRequestOffset>(m);
    // An id of 0 means nothing is pending. Answers to other requests are dropped before any state
    // changes.
    if (client->pendingCargoActionId == 0 || client->pendingCargoActionId != request) return;
    client->pendingCargoActionId = 0;
    client->pendingCargoActionTimer = 0.0f;
    std::string notice;
    if (loadU8<kActiveShipUpdateSuccessOffset>(m) != 0)
        notice = client->cargoActionSuccessText.empty() ? "CARGO UPDATED"
                                                        : client->cargoActionSuccessText;
    else
        notice = "CARGO ACTION REJECTED \xC2\xB7 CHECK CARGO AND PILOT STATE";
    // The notice already holds its own copy of the text, so clearing it here loses nothing.
    client->cargoActionSuccessText.clear();
    client->pressedInventoryAction = -1;
    client->actionPopupOpen = 0;
    // The answer may come with a shorter hold, so the selection and page are brought back into
    // range.
    clampCargoListView(client);
    postNotice(client, notice, kResultNoticeSeconds);
}

}  // namespace halcyra
