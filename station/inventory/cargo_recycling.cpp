/*
 * Turns the selected cargo stack into resources, by a request to the server when the network is
 * started and on the spot otherwise. recycleSelectedCargoItem checks the selection and picks the
 * path. The online path changes no cargo here and leaves a pending shipyard action behind; the
 * local path works out the whole outcome first, tests that it fits, and then alters the hold. Both
 * work on refitCargoIndex, so callers set it beforehand.
 */
#include "station/inventory/cargo_recycling.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "client/game_client.h"
#include "net/wire/zone_action_codes.h"
#include "rules/cargo_rules.h"
#include "rules/item_kinds.h"
#include "rules/item_texts.h"
#include "rules/ship_classes.h"
#include "sim/events/fitting_results.h"
#include "sim/notices.h"
#include "sim/station_steps/cargo_capacity.h"
#include "station/active_ship_record.h"
#include "station/transactions/slot_installation.h"

namespace halcyra {

namespace {

constexpr float kRecycleFlashSeconds = 2.0f;
constexpr float kShortNoticeSeconds = 2.0f;
constexpr float kNoticeSeconds = 3.0f;
// Quality above these pays a thousandth of IRIDIUM, and of PLUTONIUM.
constexpr int kIridiumQuality = 69;
constexpr int kPlutoniumQuality = 89;
constexpr size_t kAlloy = 0;
constexpr size_t kIridium = 1;
constexpr size_t kPlutonium = 2;

void recycleOnline(GameClient* client, const ItemRecord& stack) {
    if (!client->network.sendZoneAction(kZoneActionRecycleCargo,
                                        static_cast<uint32_t>(client->refitCargoIndex), 0, 0)) {
        postNotice(client, "SALE LINK FAILED", kShortNoticeSeconds);
        return;
    }
    // Set once the send has succeeded, so a failed send leaves nothing pending; the running timer
    // makes recycleSelectedCargoItem refuse a second request.
    client->pendingShipyardAction = kDockedActionRecycle;
    client->pendingShipyardItemKind = stack.kind;
    client->refitTargetSlot = -1;
    client->shipyardActionTimer = kShipyardAnswerSeconds;
    postNotice(client, "RECYCLING " + itemDisplayName(stack) + "...", kShortNoticeSeconds);
}

void sellLocally(GameClient* client, const ItemRecord& stack) {
    const int32_t proceeds =
        localSaleProceeds(stack, fittedModuleLevel(client, kind::SalvageConverter));
    const std::array<uint32_t, 4> capped = cappedResourceAmounts(
        std::span<const int32_t, 4>(client->resourceAmounts), client->activeShipClass);
    const std::array<uint32_t, 4> after = resourcesAfterLocalSale(
        capped, stack, proceeds, resourceHoldLimit(client->activeShipClass));
    // The sold stack frees its own units, so they are taken off before the proceeds are tested for
    // room.
    const int64_t itemUnits = cargoItemUnitsUsed(client->cargoEntries) - stack.cargoUnits();
    if (!canCargoAccept(freeCargoCapacityNow(client), after, itemUnits)) {
        postNotice(client, "NO CARGO SPACE FOR SALE PROCEEDS", kNoticeSeconds);
        return;
    }
    // Nothing in the hold changes before this point, so a refused sale leaves it as it was.
    for (size_t r : {kAlloy, kIridium, kPlutonium})
        client->resourceAmounts[r] = static_cast<int32_t>(after[r]);
    const std::string name = itemDisplayName(stack);
    client->cargoEntries.erase(client->cargoEntries.begin() + client->refitCargoIndex);
    const int32_t count = static_cast<int32_t>(client->cargoEntries.size());
    // Erasing the last stack would leave the index one past the end: with 5 stacks and index 4 it
    // becomes 3. An emptied hold gives 0.
    client->refitCargoIndex = std::clamp(client->refitCargoIndex, 0, std::max(count - 1, 0));
    client->refitFlashTimer = kRecycleFlashSeconds;
    // What the hold limit let in, not the price: the pilot is told what actually arrived.
    const uint32_t credited = after[kAlloy] - capped[kAlloy];
    postNotice(client, name + " SOLD  +" + std::to_string(credited) + " ALLOY", kNoticeSeconds);
    client->audio.playResourcePickup();
    requestSecureShipIfDocked(client);
}

}  // namespace

int32_t localSaleProceeds(const ItemRecord& item, int converterLevel) {
    // A fitted converter starts at 10 percent and adds half a percent a level, so level 4 gives
    // 0.12.
    const float bonus =
        converterLevel != 0 ? 0.005f * static_cast<float>(converterLevel) + 0.1f : 0.0f;
    const int base = 3 * item.size + item.quality / 10 + 4;
    // Rounds up. Size 2 and quality 75 make a base of 6 + 7 + 4 = 17; at level 4 that is 19.04,
    // paid as 20.
    return static_cast<int32_t>(std::ceil((1.0f + bonus) * static_cast<float>(base)));
}

std::array<uint32_t, 4> resourcesAfterLocalSale(const std::array<uint32_t, 4>& capped,
                                                const ItemRecord& item, int32_t proceeds,
                                                uint32_t holdLimit) {
    std::array<uint32_t, 4> out = capped;
    const auto add = [&](size_t r, int64_t amount) {
        // Adds in 64 bits, so the sum can't wrap before the limit is applied.
        out[r] = static_cast<uint32_t>(std::min<int64_t>(int64_t{capped[r]} + amount, holdLimit));
    };
    add(kAlloy, std::max(proceeds, 0));
    if (item.quality > kIridiumQuality) add(kIridium, 1);
    // Tested apart from IRIDIUM, so quality 95 pays one of both and 89 just the IRIDIUM.
    if (item.quality > kPlutoniumQuality) add(kPlutonium, 1);
    return out;
}

void recycleSelectedCargoItem(GameClient* client) {
    const int32_t index = client->refitCargoIndex;
    if (!client->docked || index < 0 || static_cast<size_t>(index) >= client->cargoEntries.size())
        return;
    if (client->shipyardActionTimer > 0) {
        postNotice(client, "SHIPYARD ACTION ALREADY IN PROGRESS", kShortNoticeSeconds);
        return;
    }
    // A copy, because sellLocally erases the entry from the vector and would otherwise hold a
    // reference into it.
    const ItemRecord stack = client->cargoEntries[static_cast<size_t>(index)];
    if (isAmmoKind(stack.kind) && stack.ammoCount() == 0) {
        postNotice(client, "EMPTY AMMO RESERVATION \xC2\xB7 RELEASE IT TO FREE SPACE",
                   kNoticeSeconds);
        return;
    }
    if (client->networkStarted)
        recycleOnline(client, stack);
    else
        sellLocally(client, stack);
}

}  // namespace halcyra
