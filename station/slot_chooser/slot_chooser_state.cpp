// The chooser's lifetime: opening on an item, closing from every path, and the check that closes
// it once the screen, the loadout or the item it was opened on has changed.
#include <algorithm>
#include <utility>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "station/active_ship_record.h"
#include "station/inventory/inventory_list.h"
#include "station/market/market_selection.h"
#include "station/slot_chooser/slot_chooser.h"

namespace halcyra {

namespace {

// The cargo stack the chooser was opened on, byte for byte where the fit reads it.
bool sameCargoStack(const ItemRecord& a, const ItemRecord& b) {
    // Only these fields count, so a difference elsewhere in the record does not close the chooser.
    // Vault stacks and market listings are compared with `sameAs` instead.
    return a.present == b.present && a.kind == b.kind && a.quality == b.quality &&
           a.size == b.size && a.reactorLoad == b.reactorLoad && a.flags == b.flags &&
           a.params == b.params;
}

// Cargo and vault items are looked up by place, so a stack that has moved to another index counts
// as gone unless an equal one now lies at the old index.
bool sourceStillThere(const GameClient* client, const RefitSource& s) {
    switch (s.origin) {
        case kRefitFromCargo: {
            const auto& cargo = client->cargoEntries;
            return s.index >= 0 && static_cast<size_t>(s.index) < cargo.size() &&
                   sameCargoStack(cargo[static_cast<size_t>(s.index)], s.item);
        }
        case kRefitFromVault: {
            const PilotStorage& storage = client->pilotStorage;
            // Capped by the array's limit, so a larger reported count cannot lead past the end of
            // `vault`.
            const int32_t count = std::min<int32_t>(storage.vaultCount, kVaultStackLimit);
            return s.index >= 0 && s.index < count &&
                   storage.vault[static_cast<size_t>(s.index)].sameAs(s.item);
        }
        case kRefitFromMarketListing: {
            if (!client->marketStatePresent) return false;
            const int32_t count = marketListingCount(client);
            // Searched by id, since the listing may be on a different row by now. The first row
            // with that id settles the matter: if its item differs, the source counts as gone.
            for (int32_t row = 0; row < count; ++row) {
                const MarketListing l = marketListing(client, row);
                if (l.present && l.id == s.listingId) return l.item.sameAs(s.item);
            }
            return false;
        }
        // Forge stock and ship-systems previews have no stored stack to look up; for them the
        // screen and loadout checks in `isSlotChooserStillValid` decide alone.
        default:
            return true;
    }
}

void clearCardRectangles(FitCardState& card) {
    card.rect = UiRect{};
    card.previousRect = UiRect{};
    card.nextRect = UiRect{};
    card.closeRect = UiRect{};
}

}  // namespace

bool isSlotChooserOpen(const GameClient* client) {
    return client->slotChooser.mode != kSlotChooserClosed;
}

// A closed chooser is never valid. An open one must still have the same list on screen, the
// loadout hash it was opened with and its item in place; failing one of these is enough for the
// drawing code to close it.
bool isSlotChooserStillValid(const GameClient* client) {
    const SlotChooserState& s = client->slotChooser;
    if (s.mode == kSlotChooserClosed) return false;
    if (refitActionState(client) != s.source.actionState) return false;
    if (activeShipLoadoutHash(client) != s.loadoutHash) return false;
    return sourceStillThere(client, s.source);
}

// Takes over the caller's source and resets everything left from an earlier use: page, press,
// hover and card page. An already open chooser is simply replaced.
void openSlotChooser(GameClient* client, RefitSource& source, bool prompt) {
    SlotChooserState& s = client->slotChooser;
    s.source.item = source.item;
    s.source.origin = source.origin;
    s.source.index = source.index;
    // No slot is chosen yet, whatever the caller's source held.
    s.source.targetSlot = -1;
    s.source.zone = source.zone;
    s.source.rect = source.rect;
    s.source.actionState = source.actionState;
    s.source.listingId = source.listingId;
    // The strings trade storage instead of copying. The caller's note is emptied afterwards, so a
    // caller that still needs the text must keep its own copy.
    s.source.note.swap(source.note);
    source.note.clear();
    s.source.valid = source.valid;
    s.hover = RefitSource{};
    s.mode = prompt ? kSlotChooserPrompt : kSlotChooserSlotList;
    s.slotPage = 0;
    s.card.pageIndex = 0;
    s.pressed = -1;
    // The baseline for `isSlotChooserStillValid`: any later change that alters the hash closes the
    // chooser.
    s.loadoutHash = activeShipLoadoutHash(client);
    client->actionPopupOpen = 0;
}

void closeSlotChooser(GameClient* client) {
    SlotChooserState& s = client->slotChooser;
    // A press the chooser took is still down: its release must not reach the screen below.
    if (s.pressed != -1) s.swallowRelease = 1;
    s.mode = kSlotChooserClosed;
    s.source.note.clear();
    s.source.targetSlot = -1;
    s.source.rect = UiRect{};
    // Cleared only after the test above has used it; earlier, the release would no longer be
    // swallowed.
    s.pressed = -1;
    clearCardRectangles(s.card);
    s.card.pageIndex = 0;
    s.card.pageCount = 0;
    s.slotPage = 0;
}

// Opens the chooser from an inventory row without a pointer pick, so the source is put together by
// hand. Resources, refused kinds and ship systems do nothing, the last because they have no slots
// to list.
void openCompareIfReplacing(GameClient* client, const InventoryEntry& row) {
    if (row.isResource != 0 || !isRefitCandidateKind(row.record) ||
        isShipSystemKind(row.record.kind))
        return;
    const PanelLayout layout = computePanelLayout(client);
    RefitSource source;
    source.item = row.record;
    // The same test by which `refitActionState` tells vault from cargo, so the origin and the
    // stored action state agree.
    source.origin = isVaultSideInUse(client) ? kRefitFromVault : kRefitFromCargo;
    source.index = static_cast<int32_t>(row.index);
    source.zone = client->currentZoneKind;
    // The whole content area serves as the anchor, as no single card is known here.
    source.rect = {layout.contentX, layout.contentTop, layout.contentWidth,
                   layout.contentBottom - layout.contentTop};
    source.actionState = refitActionState(client);
    source.valid = 1;
    // Without the prompt, so the slot list appears straight away.
    openSlotChooser(client, source, false);
}

}  // namespace halcyra
