/*
 * Turns the pointer's presses, double-clicks, releases and wheel turns into changes of the
 * selection, the locks, the category filter and the scroll position. A press mostly just records
 * what it hit in the client's pressed fields; the matching release tests the point again and acts
 * only when it still lies on the same thing. The handlers that act prune the locks first, and
 * those that need rows take one snapshot of them for the whole event.
 */
#include "hud/targets/target_list_input.h"

#include <algorithm>

#include "client/game_client.h"
#include "hud/targets/contact_list.h"
#include "hud/targets/target_list.h"
#include "hud/targets/target_locks.h"
#include "hud/targets/target_menu.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "shell/audio_engine.h"
#include "sim/combat/target_locking.h"
#include "sim/commands/input_panels.h"

namespace halcyra {

namespace {

// Every entry point starts from a valid lock list and scroll position.
void prepareTargetList(GameClient* client) {
    // This one call also clamps the scroll, and it can clear the menu target, so callers must read
    // those fields after it.
    pruneTargetLocks(client);
}

// The snapshot has to follow the pruning, because it starts at `targetListScroll`, which pruning
// may reset or clamp.
VisibleTargetRows preparedRows(GameClient* client) {
    prepareTargetList(client);
    return visibleTargetRows(client);
}

// Id and kind together identify a contact, so a pending press survives rows moving between press
// and release.
ContactRef refOf(const SensorContact& c) {
    return {c.id, c.kind};
}

bool inLockStrip(const GameClient* client, int32_t row, float x, float y) {
    return rectContains(targetRowLockStripRect(targetListRowRect(client, row)), x, y);
}

// The press is the HUD's: the ship stops being flown by the held button.
bool takePress(GameClient* client) {
    stopThrust(client);
    return true;
}

// The last enabled item of the open target menu under the point, -1 for none.
int32_t menuItemAt(const GameClient* client, float x, float y) {
    // A later item wins where enabled items overlap; a disabled item is never hit, so a press on
    // it records -1.
    int32_t hit = -1;
    for (int32_t n = 0; n < targetMenuItemCount(client); ++n)
        if (targetMenuItemEnabled(client, n) && hitTargetMenuItem(client, n, x, y)) hit = n;
    return hit;
}

// Looks the pressed contact up again in the current rows, since it may have moved to another row
// or out of view; then, or with the release off its strip, nothing happens.
void releaseRowStrip(GameClient* client, const VisibleTargetRows& rows, ContactRef pressed,
                     bool wasSelected, float x, float y) {
    for (int32_t i = 0; i < rows.shown; ++i) {
        if (refOf(rows.contacts[static_cast<size_t>(i)]) != pressed) continue;
        if (!inLockStrip(client, i, x, y)) continue;
        // Clicks on the strip cycle: lock (and select), select, unlock.
        if (!isContactLocked(client, pressed) || (wasSelected && client->selectedTarget == pressed))
            toggleTargetLock(client, pressed);
        else
            client->selectedTarget = pressed;
        return;
    }
}

void releaseFilter(GameClient* client, int32_t pressed, float x, float y) {
    // `pressed` is 0 or more here, so a release outside the header and options, which gives -1,
    // never matches.
    if (hitTestTargetFilter(client, x, y) != pressed) return;
    if (pressed == kFilterHeaderHit) {
        client->filterMenuOpen = client->filterMenuOpen ? 0 : 1;
        return;
    }
    // The header has returned above, so `pressed` is 1-6. From mask 31, "Pilots" (1) gives 30 and
    // a second click gives 31 again. "All contacts" completes a partial mask, 30 to 31, but clears
    // a full one to 0, which empties the list.
    const uint8_t mask = kTargetFilterOptions[static_cast<size_t>(pressed - 1)].mask;
    if ((client->contactFilterMask & mask) == mask)
        client->contactFilterMask = static_cast<uint8_t>(client->contactFilterMask & ~mask);
    else
        client->contactFilterMask = static_cast<uint8_t>(client->contactFilterMask | mask);
    client->targetListScroll = 0;
}

void releaseLock(GameClient* client, const VisibleTargetRows& rows, ContactRef pressed, float x,
                 float y) {
    // Slots count from 1, so slot 3 is card 2; 0 means the lock has gone since the press.
    const int32_t slot = targetLockSlot(client, pressed);
    if (slot == 0) return;
    bool over = rectContains(lockedTargetCardRect(client, slot - 1), x, y);
    const int32_t row = targetRowAt(client, rows, x, y);
    // The card and the row stand for the same contact, so a press on one may end on the other.
    if (row >= 0 && refOf(rows.contacts[static_cast<size_t>(row)]) == pressed) over = true;
    if (over) client->selectedTarget = pressed;
}

}  // namespace

// Tests the targets in a fixed order and the first match takes the press: target menu, filter,
// lock strip, lock card, locked row.
bool pressTargetList(GameClient* client, float x, float y) {
    const VisibleTargetRows rows = preparedRows(client);
    if (!worldInputAllowed(client)) return false;
    // An open target menu takes the press wherever it falls; one outside its rectangle also closes
    // it.
    if (client->menuTarget.id != 0) {
        client->menuPressedItem = menuItemAt(client, x, y);
        if (!rectContains(targetMenuRect(client), x, y)) closeTargetMenu(client);
        return takePress(client);
    }
    if (client->filterMenuOpen || rectContains(targetListHeaderRect(client), x, y)) {
        client->pressedFilterItem = hitTestTargetFilter(client, x, y);
        // A press beside the open filter menu closes it and is still taken, so it does not reach
        // the rows or the world.
        if (client->pressedFilterItem < 0) client->filterMenuOpen = 0;
        return takePress(client);
    }
    // The release looks at this field first, so an old strip press left here would win over the
    // press now being recorded.
    client->pressedRowRef = {};
    const int32_t row = targetRowAt(client, rows, x, y);
    if (row >= 0 && inLockStrip(client, row, x, y)) {
        client->pressedRowRef = refOf(rows.contacts[static_cast<size_t>(row)]);
        // Kept from press time, because the release unlocks only a contact that was already
        // selected when the click began.
        client->pressedRowWasSelected = client->pressedRowRef == client->selectedTarget ? 1 : 0;
        return takePress(client);
    }
    client->pressedLockRef = {};
    if (const int32_t card = lockCardAt(client, x, y); card >= 0) {
        // Stores the contact rather than the card index, since pruning can erase an earlier lock
        // and shift the cards before the release.
        client->pressedLockRef = client->lockedTargets[static_cast<size_t>(card)];
        return takePress(client);
    }
    if (row >= 0) {
        const ContactRef ref = refOf(rows.contacts[static_cast<size_t>(row)]);
        if (isContactLocked(client, ref)) {
            client->pressedLockRef = ref;
            return takePress(client);
        }
    }
    // A press on the rows, the header, an open filter menu or a lock card is the HUD's even
    // when it asked for nothing; elsewhere it is the world's.
    return isOverHudPanel(client, x, y) && takePress(client);
}

bool handleTargetListDoubleClick(GameClient* client, float x, float y) {
    const VisibleTargetRows rows = preparedRows(client);
    if (!worldInputAllowed(client)) return false;
    if (client->filterMenuOpen || rectContains(targetListHeaderRect(client), x, y)) return true;
    if (client->menuTarget.id != 0 && rectContains(targetMenuRect(client), x, y)) return false;
    const int32_t row = targetRowAt(client, rows, x, y);
    if (row < 0) return false;
    if (inLockStrip(client, row, x, y)) {
        // The first click's release already toggled the lock; the second one must not.
        client->pressedRowRef = {};
        return true;
    }
    const ContactRef ref = refOf(rows.contacts[static_cast<size_t>(row)]);
    closeTargetMenu(client);
    client->pressedLockRef = {};
    // Toggling would unlock a contact that is already locked, so that one is only selected.
    if (isContactLocked(client, ref))
        client->selectedTarget = ref;
    else
        toggleTargetLock(client, ref);
    return takePress(client);
}

// An open target menu counts as active even with no item pressed. The empty values are -1 for
// items and id 0 for contacts.
bool isTargetListDragActive(const GameClient* client) {
    return client->pressedFilterItem >= 0 || client->menuTarget.id != 0 ||
           client->menuPressedItem >= 0 || client->pressedLockRef.id != 0 ||
           client->pressedRowRef.id != 0;
}

void handleTargetListRelease(GameClient* client, float x, float y) {
    const VisibleTargetRows rows = preparedRows(client);
    // Each branch copies and clears its field before acting, so a press is used up even when world
    // input is shut or the release misses.
    if (client->pressedRowRef.id != 0) {
        const ContactRef pressed = client->pressedRowRef;
        client->pressedRowRef = {};
        if (worldInputAllowed(client))
            releaseRowStrip(client, rows, pressed, client->pressedRowWasSelected != 0, x, y);
        return;
    }
    if (client->pressedFilterItem >= 0) {
        const int32_t pressed = client->pressedFilterItem;
        client->pressedFilterItem = -1;
        releaseFilter(client, pressed, x, y);
        return;
    }
    if (client->pressedLockRef.id != 0) {
        const ContactRef pressed = client->pressedLockRef;
        client->pressedLockRef = {};
        if (worldInputAllowed(client)) releaseLock(client, rows, pressed, x, y);
        return;
    }
    releaseTargetMenuItem(client, x, y);
}

bool scrollTargetList(GameClient* client, float x, float y, int32_t delta) {
    prepareTargetList(client);
    if (!worldInputAllowed(client)) return false;
    if (!rectContains(targetListPanelRect(client), x, y)) return false;
    // A turn toward the pilot (a negative delta) moves down the list.
    client->targetListScroll += delta < 1 ? 1 : -1;
    // A step is one row whatever the size of `delta`. With 25 contacts passing, the first row goes
    // up to 15, so a step down from there gives 16 and is brought back to 15.
    clampTargetListScroll(client);
    return true;
}

}  // namespace halcyra
