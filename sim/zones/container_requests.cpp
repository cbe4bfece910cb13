/*
 * Opens container pages and takes rows from them, either by sending a request to the server or by
 * working out the answer in the client. openContainerWindow resets the window's state and asks for
 * the first page; openContainer lets one request run at a time and picks the route. The local
 * route writes its answer in the same byte layout as a server answer, so the same readers serve
 * both. A local take ends in collectPickup, which credits resources, cargo or a ship upgrade and
 * tells the caller whether the pickup is used up.
 */
#include "sim/zones/container_requests.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "net/wire/request_formats.h"
#include "rules/cargo_rules.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "sim/combat/effects.h"
#include "sim/commands/input_panels.h"
#include "sim/notices.h"
#include "sim/station_steps/cargo_capacity.h"
#include "sim/zones/container_contents.h"
#include "sim/zones/salvage_containers.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

namespace {

// ContainerContents: sequence, zone instance, container, page, total rows, filled rows, success,
// twelve 41-byte rows and the 80-byte result text.
constexpr size_t kContentsSequenceOffset = 8;
// These offsets have to agree with the ones in container_contents.cpp, whose readers decode the
// page written here.
constexpr size_t kContentsRowCountOffset = 24;
constexpr size_t kContentsSuccessOffset = 25;
constexpr size_t kContentsRowsOffset = 27;
constexpr size_t kContentsTextOffset = 519;
constexpr size_t kContentsTextBytes = 80;
constexpr size_t kRowBytes = 41;
constexpr size_t kRowKindOffset = 12;
constexpr size_t kRowItemOffset = 14;
constexpr size_t kRowAmountOffset = 28;

constexpr int32_t kSalvageContainerKind = 12;
constexpr float kContainerReach = 1000.0f;

// Pickup kinds that are resource amounts, and the resource each fills.
constexpr int32_t kAlloyPickup = 0;
constexpr int32_t kMegaAlloyPickup = 8;
constexpr int32_t kMegaAlloyAmount = 100;
constexpr int32_t kItemPickup = 9;
constexpr int32_t kScatterPickup = 1;
constexpr int32_t kShieldPickup = 3;
constexpr float kShieldPickupShields = 45.0f;
constexpr float kShieldPickupHull = 12.0f;
constexpr float kWeaponPickupSeconds = 22.0f;
constexpr float kUpgradeNoticeSeconds = 2.4f;

// Gives the index into resourceAmounts, or -1 for a pickup that is not a resource; collectPickup
// relies on the -1 to go on to its other cases. Mega alloy shares index 0 with plain alloy.
int resourceOfPickup(int32_t kind) {
    switch (kind) {
        case kAlloyPickup:
        case kMegaAlloyPickup:
            return 0;
        case 4:
            return 1;
        case 5:
            return 2;
        case 6:
            return 3;
        default:
            return -1;
    }
}

using ContentsView = std::span<const uint8_t, sizeof(ContainerContentsImage)>;

// True when row `rowId` of the shown container is an amount of BURST.
bool isBurstRow(const ContainerContentsImage& contents, uint32_t containerId, uint32_t rowId) {
    const ContainerPageHead head = readContainerPageHead(contents);
    // Row id 0 means that a page is only being viewed. Contents that belong to another container
    // say nothing about this row, so it does not count as BURST.
    if (rowId == 0 || head.container != containerId) return false;
    for (size_t i = 0; i < head.filledRows; ++i) {
        const ContainerRow row = readContainerRow(contents, i);
        if (row.id == rowId) return row.kind == kContainerRowBurst;
    }
    return false;
}

// The item bytes go out in the order readContainerRow takes them in: kind, quality, size, the two
// load bytes, the parameters and the flags. A change to one side needs the same change to the
// other.
void writeRow(std::span<uint8_t> row, const LocalPickup& entry) {
    ByteWriter id(row);
    id.u32(static_cast<uint32_t>(entry.id));
    row[kRowKindOffset] = static_cast<uint8_t>(entry.kind);
    ByteWriter item(row.subspan(kRowItemOffset));
    item.u8(entry.itemKind);
    item.u8(entry.itemQuality);
    item.u8(entry.itemSize);
    item.u16(entry.itemReactorLoad);
    item.bytes(entry.itemParams);
    item.u8(entry.itemFlags);
    ByteWriter(row.subspan(kRowAmountOffset)).u32(static_cast<uint32_t>(entry.amount));
}

void writeResultText(ContainerContentsImage& contents, std::string_view text) {
    const auto field =
        std::span<uint8_t>(contents).subspan(kContentsTextOffset, kContentsTextBytes);
    std::fill(field.begin(), field.end(), uint8_t{0});
    // At most 79 characters are copied into the cleared 80-byte field, so a NUL always remains at
    // its end.
    const size_t n = std::min(text.size(), kContentsTextBytes - 1);
    std::copy_n(text.begin(), n, field.begin());
}

// The result points at the list entry itself, so clearing `active` through it retires the
// container, and later searches pass it by.
LocalPickup* findLocalContainer(GameClient* client, uint32_t containerId) {
    for (LocalPickup& p : client->localPickups)
        if (p.kind == kSalvageContainerKind && p.active &&
            static_cast<uint32_t>(p.id) == containerId)
            return &p;
    return nullptr;
}

// Takes as much as fits and leaves the rest in the pickup: with 100 units and room for 60, the
// ship gains 60, the pickup keeps 40 and the result is false. True means that nothing is left.
bool collectResource(GameClient* client, LocalPickup& pickup, int resource) {
    // Mega alloy becomes 100 units of plain alloy before the room is worked out, so that a partial
    // take can leave an ordinary remainder behind.
    if (pickup.kind == kMegaAlloyPickup) {
        pickup.kind = kAlloyPickup;
        pickup.amount = kMegaAlloyAmount;
    }
    const int hull = client->activeShipClass;
    const std::array<uint32_t, 4> amounts =
        cappedResourceAmounts(std::span<const int32_t, 4>(client->resourceAmounts), hull);
    const uint32_t room =
        resourceRoomInCargo(cargoItemUnitsUsed(client->cargoEntries), amounts, resource,
                            resourceHoldLimit(hull), freeCargoCapacityNow(client));
    // Both sides are widened to 64 bits because the room is unsigned and the amount signed. A
    // negative amount counts as 0, and the result cannot exceed the amount, so it fits the 32-bit
    // type.
    const auto taken =
        static_cast<int32_t>(std::min<int64_t>(room, std::max<int32_t>(pickup.amount, 0)));
    if (taken == 0) {
        postNotice(client, "CARGO HOLD FULL", 2.0f);
        return false;
    }
    client->resourceAmounts[static_cast<size_t>(resource)] += taken;
    pickup.amount -= taken;
    pickup.active = pickup.amount > 0 ? 1 : 0;
    client->audio.playResourcePickup();
    postNotice(client,
               "COLLECTED " + formatThousands(static_cast<uint64_t>(taken)) + " RESOURCE UNITS",
               2.0f);
    return pickup.amount <= 0;
}

bool collectItem(GameClient* client, const LocalPickup& pickup) {
    ItemRecord item;
    item.kind = pickup.itemKind;
    item.quality = pickup.itemQuality;
    item.size = pickup.itemSize;
    item.present = 1;
    item.reactorLoad = pickup.itemReactorLoad;
    item.params = pickup.itemParams;
    item.flags = pickup.itemFlags;
    const std::array<uint32_t, 4> amounts = cappedResourceAmounts(
        std::span<const int32_t, 4>(client->resourceAmounts), client->activeShipClass);
    // Only a sum above the limit is refused; an item that fills the hold exactly goes on to
    // pickUpItemIntoCargo.
    if (item.cargoUnits() + cargoUnitsUsed(client->cargoEntries, amounts) >
        freeCargoCapacityNow(client)) {
        postNotice(client, "CARGO FULL", 2.0f);
        return false;
    }
    // An item the hold refuses stays where it was rather than being lost.
    return pickUpItemIntoCargo(client, item);
}

void collectUpgrade(GameClient* client, LocalPickup& pickup) {
    pickup.active = 0;
    ZoneEntity& own = client->entities[0];
    const Vec2 at{pickup.x, pickup.y};
    if (pickup.kind == kShieldPickup) {
        // Both gains stop at the ship's maxima: with shields at 80 of 100, the pickup gives 100
        // and not 125. The hull rises as well, though the notice names only the shield.
        own.shields = std::min(client->shipMaxima.maxShields, own.shields + kShieldPickupShields);
        own.hull = std::min(client->shipMaxima.maxHull, own.hull + kShieldPickupHull);
        client->audio.playUpgradePickup();
        spawnSparks(client, at, Color{0.1f, 0.75f, 1.0f, 1.0f}, 14, 150.0f, 1.0f);
        postNotice(client, "SHIELD +45", kUpgradeNoticeSeconds);
        return;
    }
    const bool scatter = pickup.kind == kScatterPickup;
    // The kind and time are overwritten, not added to: a second weapon pickup with 10 seconds left
    // on the first sets the timer to 22, not 32.
    own.powerUpKind = scatter ? 1 : 2;
    own.powerUpTime = kWeaponPickupSeconds;
    client->audio.playUpgradePickup();
    spawnSparks(client, at, Color{1.0f, 0.75f, 0.12f, 1.0f}, 14, 150.0f, 1.0f);
    postNotice(client, scatter ? "SCATTER WEAPON" : "RAPID WEAPON", kUpgradeNoticeSeconds);
}

}  // namespace

void openContainerWindow(GameClient* client, uint32_t containerId) {
    closeContainerPanel(client);
    client->containerSelectedRow = 0;
    client->containerTakenRow = 0;
    client->containerTakenItems.clear();
    client->containerRefreshTimer = 0;
    client->containerHoldFullUnits = -1;
    client->containerRefusedRowHeld = 0;
    client->containerTakeIsBurst = 0;
    client->containerPanelOpen = 1;
    // The id has to be set before the call below, since openContainer takes the container from the
    // client and not from a parameter.
    client->containerPanelId = containerId;
    openContainer(client, 0, 0);
}

// Asks for a page and, when `rowId` is not 0, also takes that row. A call made while a request is
// pending is dropped, as is a BURST take while an earlier one is still recorded. Both checks come
// before the row and age are stored, so a dropped call leaves the running request's values alone.
void openContainer(GameClient* client, uint16_t page, uint32_t rowId) {
    if (client->containerRequestPending != 0) return;
    const bool burst = isBurstRow(shownContainerContents(client), client->containerPanelId, rowId);
    if (burst && client->burstTakeRequestId != 0) return;
    client->containerRequestRow = rowId;
    client->containerRequestAge = 0;
    if (!serverKeepsContainers(client)) {
        transferContainerLocally(client, page, rowId);
        // The transfer is already finished at this point. The pending id takes the sequence number
        // just written into the local answer, so the two match, and it holds back further requests
        // until it is cleared.
        client->containerRequestPending =
            loadU32<kContentsSequenceOffset>(ContentsView(client->localContainerContents));
        return;
    }
    ContainerRequestImage request = defaultMessageImage<MessageType::ContainerRequest>();
    const std::span<uint8_t> bytes(request);
    ByteWriter(bytes.subspan(kContainerRequestContainerOffset)).u32(client->containerPanelId);
    ByteWriter(bytes.subspan(kContainerRequestRowOffset)).u32(rowId);
    bytes[kContainerRequestTakeOffset] = rowId != 0 ? 1 : 0;
    ByteWriter(bytes.subspan(kContainerRequestPageOffset)).u16(page);
    const uint32_t id = client->network.sendContainerRequest(request);
    // An id of 0 means that no request went out. The pending id stays 0, so a later call can try
    // again, while a running take-all is switched off.
    if (id == 0) {
        client->containerTakeAll = 0;
        client->containerStatusText = "CONTAINER LINK UNAVAILABLE";
        postNotice(client, client->containerStatusText, 2.0f);
        return;
    }
    client->containerRequestPending = id;
    client->containerTakeIsBurst = burst ? 1 : 0;
    if (burst) client->burstTakeRequestId = id;
}

void transferContainerLocally(GameClient* client, uint16_t page, uint32_t rowId) {
    ContainerContentsImage& contents = client->localContainerContents;
    contents = defaultMessageImage<MessageType::ContainerContents>();
    // The sequence, zone instance and container are written before the checks below, so an answer
    // that stops early can still be matched to its container.
    ByteWriter head(std::span<uint8_t>(contents).subspan(kContentsSequenceOffset));
    head.u32(++client->localContainerSequence);
    head.u32(client->localZoneInstance);
    head.u32(client->containerPanelId);

    LocalPickup* container = findLocalContainer(client, client->containerPanelId);
    if (container == nullptr) return;
    const ZoneEntity& own = client->entities[0];
    const WorldPoint d =
        wrappedDelta(WorldPoint{own.x, own.y}, WorldPoint{container->x, container->y});
    // The offset is taken across the zone's seam where an axis wraps. Comparing squares avoids a
    // root: 600 by 800 gives exactly 1000, which is still in reach.
    if (d.x * d.x + d.y * d.y > kContainerReach * kContainerReach) return;
    contents[kContentsSuccessOffset] = 1;

    std::vector<LocalPickup>& loot = client->containerContents[container->id];
    // Row id 0 matches no entry, so a plain page view takes nothing and goes straight on to
    // listing the rows.
    const auto taken = std::find_if(loot.begin(), loot.end(), [&](const LocalPickup& e) {
        return rowId != 0 && static_cast<uint32_t>(e.id) == rowId;
    });
    if (taken != loot.end()) {
        // An entry is erased only once it is used up. A resource taken in part stays listed with
        // its remainder, and the answer then carries the cargo space message although some units
        // were moved.
        if (collectPickup(client, *taken)) {
            loot.erase(taken);
            if (loot.empty()) {
                container->active = 0;
                spawnSmallBlast(client, Vec2{container->x, container->y});
            }
            writeResultText(contents, "Transferred to ship");
        } else {
            writeResultText(contents, "NOT ENOUGH CARGO SPACE");
        }
    }

    // The page is worked out after the take because the list may have shrunk. If 13 entries lose
    // the one on page 1, 12 remain, (12 - 1) / 12 is 0, and page 0 is shown instead of an empty
    // page.
    const size_t total = loot.size();
    const size_t lastPage = total == 0 ? 0 : (total - 1) / kContainerRowsPerPage;
    const size_t shownPage = std::min<size_t>(page, lastPage);
    ByteWriter counts(std::span<uint8_t>(contents).subspan(20));
    counts.u16(static_cast<uint16_t>(shownPage));
    counts.u16(static_cast<uint16_t>(std::min<size_t>(total, UINT16_MAX)));
    size_t filled = 0;
    // With 30 entries, page 2 starts at index 24 and the loop stops at the end of the list with 6
    // rows filled; a fuller page stops at 12.
    for (size_t i = shownPage * kContainerRowsPerPage; i < total && filled < kContainerRowsPerPage;
         ++i, ++filled) {
        const auto row = std::span<uint8_t>(contents).subspan(
            kContentsRowsOffset + filled * kRowBytes, kRowBytes);
        writeRow(row, loot[i]);
    }
    contents[kContentsRowCountOffset] = static_cast<uint8_t>(filled);
}

// True tells transferContainerLocally to remove the entry. Resources can be taken in part and
// items can be refused, but an upgrade is used up at once.
bool collectPickup(GameClient* client, LocalPickup& pickup) {
    const int resource = resourceOfPickup(pickup.kind);
    if (resource >= 0) return collectResource(client, pickup, resource);
    if (pickup.kind == kItemPickup) return collectItem(client, pickup);
    collectUpgrade(client, pickup);
    return true;
}

}  // namespace halcyra
