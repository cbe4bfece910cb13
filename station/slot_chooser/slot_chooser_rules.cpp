// Which docked list offers the refit action, the item under the pointer there, the slots it
// could go into and whether an open chooser still speaks of what the pilot sees.
#include <algorithm>
#include <vector>

#include "client/game_client.h"
#include "frontend/active_pilots/active_pilots_overlay.h"
#include "hud/nav/station_proximity.h"
#include "render/ui/ui_layout.h"
#include "rules/fitting_rules.h"
#include "rules/item_kinds.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "sim/commands/input_panels.h"
#include "sim/missions/escort_mission.h"
#include "sim/travel/docking.h"
#include "station/active_ship_record.h"
#include "station/forge_shop/forge_shop_layout.h"
#include "station/inventory/cargo_panel.h"
#include "station/inventory/inventory_list.h"
#include "station/inventory/inventory_panels_layout.h"
#include "station/market/market_layout.h"
#include "station/market/market_selection.h"
#include "station/ship_systems/ship_systems_layout.h"
#include "station/ship_systems/ship_systems_rules.h"
#include "station/slot_chooser/slot_chooser.h"

namespace halcyra {

namespace {

// Fractions of the panel layout's content (left, top, width, height): the detail area beside
// the cargo and vault grids.
constexpr float kInventoryDetailLeft = 0.72f;
constexpr float kInventoryDetailTop = 0.11f;
constexpr float kInventoryDetailWidth = 0.28f;
// About 0.587 of the content height; with the top at 0.11 the area ends near 0.697.
constexpr float kInventoryDetailHeight = 0.89f * 0.66f;
// Of the letterbox: the selected entry's detail area at the trading outpost.
constexpr RectFraction kOutpostDetail{0.69f, 0.335f, 0.285f, 0.385f};
constexpr int32_t kFirstAmmunitionForgeSlots = 2;  // forge stock slots 0 and 1
// The slot of class 19 that carries its DEADBAND MISSILE ACCELERATOR for good.
constexpr int kShipboundHullClass = 19;
constexpr int32_t kShipboundSlot = 16;

constexpr std::string_view kHardpointLabel = "HP";
constexpr std::string_view kSystemBayLabel = "SYSTEM BAY ";

constexpr std::string_view kNeedMoreBurst = "INSUFFICIENT BURST \xC2\xB7 NEED ";
constexpr std::string_view kMoreBurst = " MORE BURST";
constexpr std::string_view kCannotPurchase = "INSUFFICIENT BURST TO PURCHASE";

// The rows of the inventory list under the pointer, kept so that a hover frame allocates nothing.
std::vector<InventoryEntry>& keptInventoryRows() {
    // One list shared by all calls. The next fill overwrites it, so a pointer into it must not be
    // kept past the pick that took it.
    static std::vector<InventoryEntry> rows;
    return rows;
}

// `hotkeyRebindSlot` counts as open from 0 upwards; a negative value is what means no rebind is
// under way.
bool anyDialogOpen(const GameClient* c) {
    return c->serverDisconnectScreen || c->zoneTransitionState != 0 || c->saleConfirmOpen ||
           c->squadDialogOpen || c->containerPanelOpen || c->hotkeyRebindSlot >= 0 ||
           c->shipNameDialogOpen || !c->pendingFactionAttacks.empty() ||
           c->factionAttackDialogOpen || c->bookmarkDialogOpen || c->fieldGuideOpen ||
           c->pilotGuideOpen || c->astronavOpen || c->ammunitionWorkshopOpen ||
           c->raiseAmountEditing;
}

// The same RefitSource is reused from frame to frame, so each pick starts from here. A pick that
// finds nothing then leaves a default item and index -1 instead of the previous frame's item.
void clearSource(RefitSource& out, const GameClient* client, int32_t state) {
    out.item = ItemRecord{};
    out.origin = kRefitFromCargo;
    out.index = -1;
    out.targetSlot = -1;
    out.zone = client->currentZoneKind;
    out.rect = UiRect{};
    out.actionState = state;
    out.listingId = 0;
    out.note.clear();
    out.valid = 0;
}

// Tries the cards of the current page first and then the detail area, which stands for the
// selected entry. Returning early leaves the item as `clearSource` set it, and `pickRefitSource`
// turns that into `valid` 0.
void pickInventory(const GameClient* client, float x, float y, int32_t state, RefitSource& out) {
    std::vector<InventoryEntry>& rows = keptInventoryRows();
    filterInventoryEntries(client, rows);
    const PanelLayout layout = computePanelLayout(client);
    const bool vault = state == kRefitActionVault;
    // Widened to 64 bits before the multiplication, so that a large page number cannot overflow.
    // The row check in the loop rejects whatever falls outside the list.
    const int64_t first =
        int64_t{vault ? client->vaultListPage : client->cargoListPage} * kInventoryRowsPerPage;
    const InventoryEntry* found = nullptr;
    for (int32_t i = 0; i < kInventoryRowsPerPage && found == nullptr; ++i) {
        const UiRect cell = inventoryCardRect(layout, i);
        const int64_t row = first + i;
        // On a short last page the cells past the end of the list have no row and are passed over
        // even when the pointer is on them.
        if (row >= 0 && row < static_cast<int64_t>(rows.size()) && rectContains(cell, x, y)) {
            found = &rows[static_cast<size_t>(row)];
            out.rect = cell;
        }
    }
    if (found == nullptr) {
        const float w = layout.contentWidth;
        const float h = layout.contentBottom - layout.contentTop;
        const UiRect detail{layout.contentX + kInventoryDetailLeft * w,
                            layout.contentTop + kInventoryDetailTop * h, kInventoryDetailWidth * w,
                            kInventoryDetailHeight * h};
        // The selection counts through the whole filtered list, not the page, so it is used
        // without adding `first`. It can outlive a change of filter, hence the check against the
        // list's size.
        const int32_t selected = vault ? client->selectedVaultEntry : client->selectedCargoEntry;
        if (!rectContains(detail, x, y) || selected < 0 ||
            static_cast<size_t>(selected) >= rows.size())
            return;
        found = &rows[static_cast<size_t>(selected)];
        out.rect = detail;
    }
    // Resources cannot be fitted. The rectangle may already be set here, but the item is still the
    // default one.
    if (found->isResource != 0) return;
    out.item = found->record;
    out.origin = vault ? kRefitFromVault : kRefitFromCargo;
    // The entry's own index, not its row in the filtered list: `sourceStillThere` later looks it
    // up directly in the cargo or the vault.
    out.index = static_cast<int32_t>(found->index);
}

void pickForgeStock(const GameClient* client, float x, float y, RefitSource& out) {
    // Maps the cells shown to stock slot numbers; the k-th cell need not be stock slot k, so the
    // number is read from `shown.slots`.
    const ForgeShopSlots shown = listForgeShopSlots(client);
    int32_t slot = -1;
    for (int32_t k = 0; k < shown.count && slot < 0; ++k) {
        const UiRect cell = forgeShopRect(client, k);
        if (rectContains(cell, x, y)) {
            slot = shown.slots[static_cast<size_t>(k)];
            out.rect = cell;
        }
    }
    if (slot < 0) {
        const UiRect detail = forgeShopDetailRect(computePanelLayout(client));
        if (!rectContains(detail, x, y)) return;
        slot = client->forgeStockSlot;
        out.rect = detail;
    }
    // Rejects the ammunition slots as well as a `forgeStockSlot` outside the stock. Slot 1 returns
    // without an item, slot 2 is the first that can give one.
    if (slot < kFirstAmmunitionForgeSlots || slot >= kForgeStockSlots) return;
    const ForgeStockOffer offer = forgeStockItem(slot);
    out.item = offer.item;
    out.origin = kRefitFromForgeStock;
    out.index = slot;
    const uint64_t balance = client->network.burstBalance();
    // Both amounts are unsigned, so the difference is taken only when the price is the larger.
    // With a balance of 1200 and a price of 5000 the note asks for 3800 more. The item is picked
    // either way; the note does not block it.
    if (balance < offer.price) {
        // The grouped number first, then the words around it, in the note's own capacity.
        formatThousands(offer.price - balance, &out.note);
        out.note.insert(0, kNeedMoreBurst);
        out.note.append(kMoreBurst);
    }
}

// The n-th PROPULSION SYSTEM stack of the cargo, taken modulo how many there are; the same drive
// `listOwnedDrives` would give, found without building the list.
int32_t carriedDriveIndex(const GameClient* client, int32_t n) {
    const auto& cargo = client->cargoEntries;
    const int32_t count =
        static_cast<int32_t>(std::count_if(cargo.begin(), cargo.end(), [](const ItemRecord& item) {
            return item.kind == kind::PropulsionSystem;
        }));
    if (count == 0) return -1;
    // The second modulo brings negative numbers into range, so stepping back from the first drive
    // reaches the last. With 3 drives, n = -1 gives 2 and n = 4 gives 1.
    int32_t wanted = ((n % count) + count) % count;
    // The kind is tested before `wanted--`, so the countdown moves on drives alone. With `wanted`
    // at 1, the first drive lowers it to 0 and the second is returned.
    for (size_t i = 0; i < cargo.size(); ++i)
        if (cargo[i].kind == kind::PropulsionSystem && wanted-- == 0)
            return static_cast<int32_t>(i);
    return -1;
}

// While carried drives are being browsed, the item is a real cargo stack with its index. Otherwise
// it is the previewed item, which lies in no list, so its index stays -1.
void pickShipSystemsPreview(const GameClient* client, float x, float y, RefitSource& out) {
    const ShipSystemsSelection& s = client->shipSystemsSelection;
    const bool propulsion = s.system == kShipSystemPropulsion;
    const UiRect box = subRect(shipSystemsContentRect(client),
                               propulsion ? kPropulsionItemBox : kShipSystemsItemBox);
    if (!rectContains(box, x, y)) return;
    out.rect = box;
    if (propulsion && s.browsingDrives) {
        const int32_t at = carriedDriveIndex(client, s.driveIndex);
        if (at < 0) return;
        out.item = client->cargoEntries[static_cast<size_t>(at)];
        // `isRefitCandidateKind` turns down an item whose `present` is 0, so the copy is marked;
        // the cargo entry itself is not touched.
        out.item.present = 1;
        out.origin = kRefitFromCargo;
        out.index = at;
        return;
    }
    out.item = refitPreviewItem(client);
    out.origin = kRefitFromShipSystemsPreview;
}

// Finds the card or the selected row first and only then asks what it holds, since the same cards
// show either the pilot's own cargo or market listings, depending on `tab`.
void pickOutpostEntry(const GameClient* client, float x, float y, int32_t tab, RefitSource& out) {
    int32_t d = -1;
    for (int32_t i = 0; i < kMarketCardsPerPage && d < 0; ++i) {
        const UiRect cell = marketControlRect(client, kMarketFirstCard + i);
        if (rectContains(cell, x, y)) {
            d = i;
            out.rect = cell;
        }
    }
    if (d < 0) {
        const UiRect detail = marketFractionRect(client, kOutpostDetail);
        if (!rectContains(detail, x, y)) return;
        d = client->marketSelectedRow;
        out.rect = detail;
        // With nothing selected, the detail area stands for no entry.
        if (d < 0) return;
    }
    if (tab == kMarketTabMyCargo) {
        const CarriedMarketItems carried = listCarriedItemsForMarket(client);
        // Cards are numbered within the page, while the carried list runs across pages. Were a
        // page 8 cards long, card 3 of page 2 would be entry 19.
        const int64_t i = int64_t{d} + int64_t{kMarketCardsPerPage} * client->carriedItemsPage;
        if (i < 0 || i >= carried.count) return;
        // `carried` is a list of cargo indices, so the source points at the cargo stack itself and
        // is later checked like one picked in the cargo panel.
        const int32_t at = carried.indices[static_cast<size_t>(i)];
        out.item = client->cargoEntries[static_cast<size_t>(at)];
        out.origin = kRefitFromCargo;
        out.index = at;
        return;
    }
    const MarketListing listing = marketListing(client, d);
    if (!listing.present) return;
    out.item = listing.item;
    out.origin = kRefitFromMarketListing;
    out.index = d;
    // Rows can shift as listings come and go, so the id is what finds this listing again in
    // `sourceStillThere`.
    out.listingId = listing.id;
    // The pilot's own listing gets no shortage note, whatever its price.
    if (!listing.own && client->network.burstBalance() < listing.price)
        out.note.assign(kCannotPurchase);
}

}  // namespace

// The common gate for pointer picks, for `listCandidateSlots` and for `openCompareIfReplacing`. A
// kind added to the refusals below disappears from all three at once.
bool isRefitCandidateKind(const ItemRecord& item) {
    if (item.present == 0 || !item.isValid(true)) return false;
    switch (item.kind) {
        case kind::RetiredReinforcement:
        case kind::RailgunSlugs:
        case kind::BasicMissiles:
        // Refused as an incoming item here, while `listCandidateSlots` skips slots that already
        // hold one, so the chooser neither fits nor replaces it.
        case kind::DeadbandAccelerator:
        case kind::ShipBlueprint:
        case kind::FrequencyTuning:
            return false;
        default:
            return true;
    }
}

// Everything that rules out refitting, whichever docked screen is up. `refitActionState` asks this
// first, so a dialog opening over the list also ends an open chooser through
// `isSlotChooserStillValid`.
bool shipServicesAvailable(const GameClient* c) {
    if (c->outOfWorld || c->frontScreen || c->frontEndTransition || c->casinoDoorTimer > 0.0f)
        return false;
    if (anyDialogOpen(c) || isOnlinePlayActive(c) || isGameMenuOpen(c) || c->inCasino ||
        c->spectatorView || !c->entities[0].alive)
        return false;
    if (c->controlLockCountdown > 0.0f || c->zoneTransitionEffectTimer > 0.0f ||
        isEscortMissionOver(c))
        return false;
    // An `activeShipId` of 0 counts as having no ship only once the storage has arrived; before
    // that it is not judged.
    if (c->pilotStorageReceived && c->pilotStorage.activeShipId == 0) return false;
    return !isDockedWithoutShip(c);
}

// Names the list on screen as a number. That number is stored in the source when it is picked and
// compared again later, so two lists sharing a value would let a chooser survive a change of
// screen.
int32_t refitActionState(const GameClient* client) {
    if (!shipServicesAvailable(client)) return kRefitActionNone;
    // The first match wins, so the cargo panel goes before the shop pages. While its filter
    // dropdown is open, the panel offers nothing and the later tests decide.
    if (isCargoPanelAvailable(client) && !client->cargoFilterDropdownOpen)
        return isVaultSideInUse(client) ? kRefitActionVault : kRefitActionCargo;
    if (isForgeShopPageActive(client)) return kRefitActionForgeShop;
    if (isShipSystemsPageActive(client) && client->shipSystemsSelection.browsingReplacements)
        return kRefitActionShipSystems;
    if (!isDockedAtTradingOutpost(client) || client->tradeOrderOpen) return kRefitActionNone;
    const int32_t tab = client->marketTab;
    // Tab 1 becomes `kRefitActionFirstOutpostTab` and tab 3 that value plus 2. `pickRefitSource`
    // undoes the same shift, so the two formulas must change together.
    if (tab >= kMarketTabPlayerMarket && tab <= kMarketTabMyCargo)
        return tab + kRefitActionFirstOutpostTab - 1;
    return kRefitActionNone;
}

// Fills the caller's object and returns it, so one kept source can serve each frame. The pick
// functions set item, place and note; `valid` is decided here alone.
RefitSource& pickRefitSource(const GameClient* client, float x, float y, RefitSource& out) {
    const int32_t state = refitActionState(client);
    clearSource(out, client, state);
    switch (state) {
        case kRefitActionCargo:
        case kRefitActionVault:
            pickInventory(client, x, y, state, out);
            break;
        case kRefitActionForgeShop:
            pickForgeStock(client, x, y, out);
            break;
        case kRefitActionShipSystems:
            pickShipSystemsPreview(client, x, y, out);
            break;
        case kRefitActionFirstOutpostTab:
        case kRefitActionFirstOutpostTab + 1:
        case kRefitActionFirstOutpostTab + 2:
            pickOutpostEntry(client, x, y, state - kRefitActionFirstOutpostTab + 1, out);
            break;
        default:
            return out;
    }
    out.valid = isRefitCandidateKind(out.item) ? 1 : 0;
    // A pick may have written a shortage note before the item was refused, and that note must not
    // be shown for nothing.
    if (out.valid == 0) out.note.clear();
    return out;
}

// Slots come out in ascending order. The list is empty for items that are no candidates, for ship
// systems, which take no numbered slot, and for kinds the hull class cannot fit.
CandidateSlots listCandidateSlots(const ShipRecord& ship, const ItemRecord& item) {
    CandidateSlots list;
    if (!isRefitCandidateKind(item) || isShipSystemKind(item.kind)) return list;
    const int hullClass = ship.hullClass;
    const ShipClass& row = shipClass(hullClass);
    const int32_t slots = std::min<int32_t>(row.slotCount, kFittedSlotCount);
    if (!classCanFitKind(hullClass, item.kind)) return list;
    const uint8_t mount = weaponMountTypeBits(item.kind);
    for (int32_t i = 0; i < slots; ++i) {
        if (hullClass == kShipboundHullClass && i == kShipboundSlot) continue;
        // Holds for every hull class and slot, besides the one fixed slot skipped above.
        if (ship.fittedSlots[static_cast<size_t>(i)].kind == kind::DeadbandAccelerator) continue;
        // Slots below `hardpointCount` are hardpoints and need a mount type in common with the
        // item: a mask of 0110 and mount bits of 0010 share one. The remaining slots take just the
        // kinds that need no hardpoint.
        const bool fits = i < row.hardpointCount ? (hardpointTypeMask(hullClass, i) & mount) != 0
                                                 : !takesHardpoint(item.kind);
        // Each slot is added at most once, so the count cannot pass `kFittedSlotCount`, which
        // `list.slots` has to be able to hold.
        if (fits) list.slots[static_cast<size_t>(list.count++)] = i;
    }
    return list;
}

// Both groups count from 1. On a hull with 4 hardpoints slot 0 reads HP1 and slot 5 reads SYSTEM
// BAY 2, since 5 - 4 + 1 is 2.
void shortSlotLabel(const GameClient* client, int32_t slot, std::string* out) {
    const int32_t hardpoints = shipClass(client->activeShipClass).hardpointCount;
    const bool hardpoint = slot < hardpoints;
    out->assign(hardpoint ? kHardpointLabel : kSystemBayLabel);
    // The clamp to 0 comes before the cast, so that a negative slot cannot turn into a huge
    // unsigned number.
    appendDecimal(static_cast<uint64_t>(std::max(0, hardpoint ? slot + 1 : slot - hardpoints + 1)),
                  out);
}

}  // namespace halcyra
