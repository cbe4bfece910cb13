/*
 * Turns window messages into changes of the slot chooser's state in client->slotChooser. Each
 * message first meets the leftovers of earlier input: a held Escape, a chooser gone stale, a
 * release still to be swallowed, a lost focus. What remains goes to one of two routes, by whether
 * the chooser is open. A left click takes effect on release, and only if press and release land on
 * the same hit code from the layout. Returning true consumes the message, false leaves it to the
 * caller.
 */
#include "station/slot_chooser/slot_chooser_input.h"

#include <algorithm>

#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "station/active_ship_record.h"
#include "station/slot_chooser/slot_chooser.h"
#include "station/slot_chooser/slot_chooser_layout.h"

namespace halcyra {

namespace {

using namespace platform;

struct Pointer {
    float x = 0.0f;
    float y = 0.0f;
};

// Key messages carry no position in lParam, so their result has no meaning; the routes read it
// only for mouse messages.
Pointer pointerOf(Window* window, uint32_t message, intptr_t lParam) {
    int x = pointParamX(lParam);
    int y = pointParamY(lParam);
    // The wheel carries screen coordinates.
    if (message == WM_MOUSEWHEEL) screenToClient(window, &x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

bool holdsCapture(const Window* window) {
    return window != nullptr && captureWindow() == window;
}

// Leaves the capture alone when another window holds it.
void releaseHeldCapture(const Window* window) {
    if (holdsCapture(window)) releaseCapture();
}

bool isRightPress(uint32_t message) {
    return message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
}
bool isEscape(uintptr_t wParam) {
    return static_cast<int>(wParam) == VK_ESCAPE;
}

// A turn away from the pilot (a positive delta) goes back a page.
int32_t wheelStep(uintptr_t wParam) {
    return wheelDelta(wParam) > 0 ? -1 : 1;
}

// The upper bound is floored at 0, so a card with no pages stays at index 0. With 3 pages, a step
// of 1 from index 2 gives 3 and is clamped back to 2.
void stepCardPage(SlotChooserState& s, int32_t step) {
    s.card.pageIndex = std::clamp(s.card.pageIndex + step, 0, std::max(0, s.card.pageCount - 1));
}

void storePointer(GameClient* client, Pointer p) {
    client->mouseX = static_cast<int32_t>(p.x);
    client->mouseY = static_cast<int32_t>(p.y);
    client->slotChooser.pointerX = p.x;
    client->slotChooser.pointerY = p.y;
}

// Carries out a completed click. Slot codes are offset by 100, so 103 pins the card to slot 3 and
// starts it on its first page; a code without a branch does nothing.
void act(GameClient* client, int32_t control) {
    SlotChooserState& s = client->slotChooser;
    if (control == kSlotChooserClose) {
        closeSlotChooser(client);
    } else if (control == kSlotChooserPreviousPage || control == kSlotChooserNextPage) {
        stepCardPage(s, control == kSlotChooserNextPage ? 1 : -1);
    } else if (control == kSlotChooserPromptRow) {
        s.mode = kSlotChooserSlotList;
        s.slotPage = 0;
    } else if (control >= kSlotChooserFirstSlot) {
        s.source.targetSlot = control - kSlotChooserFirstSlot;
        s.card.pageIndex = 0;
        s.mode = kSlotChooserPinned;
    }
}

bool routeClosed(GameClient* client, uint32_t message, uintptr_t wParam, Pointer p) {
    SlotChooserState& s = client->slotChooser;
    if (isRightPress(message)) {
        if (isCargoPanelIdle(client)) return false;
        // The hover copy keeps its capacity; the chooser takes its note over.
        RefitSource& picked = pickRefitSource(client, p.x, p.y, s.hover);
        // Ship-system items get their card from holding Shift over them, so a right press on one
        // is passed on.
        if (picked.valid == 0 || isShipSystemKind(picked.item.kind)) return false;
        openSlotChooser(client, picked, true);
        return true;
    }
    if (message == WM_MOUSEWHEEL) {
        const bool shift = (wParam & MK_SHIFT) != 0 || keyDownInMessageState(VK_SHIFT);
        // Without Shift, or while the card's rectangle has no width, the wheel is left to the
        // caller so that lists can still scroll.
        if (!shift || !(s.card.rect.width > 0.0f)) return false;
        stepCardPage(s, wheelStep(wParam));
        return true;
    }
    return false;
}

bool routeOpen(GameClient* client, Window* window, uint32_t message, uintptr_t wParam, Pointer p) {
    SlotChooserState& s = client->slotChooser;
    switch (message) {
        case WM_MOUSEMOVE:
            storePointer(client, p);
            setCursor(slotChooserHitTest(client, p.x, p.y) >= 0 ? CursorKind::Hand
                                                                : CursorKind::Arrow);
            return true;
        case WM_MOUSEWHEEL:
            // In the prompt there is nothing to page, but the wheel is consumed all the same.
            if (s.mode == kSlotChooserPinned)
                stepCardPage(s, wheelStep(wParam));
            else if (s.mode == kSlotChooserSlotList)
                s.slotPage =
                    std::clamp(s.slotPage + wheelStep(wParam), 0, slotChooserLastPage(client));
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            storePointer(client, p);
            const int32_t hit = slotChooserHitTest(client, p.x, p.y);
            // -2 marks a press that hit nothing, -1 no press at all; being negative, neither can
            // trigger an action on release.
            s.pressed = hit >= 0 ? hit : -2;
            // With the capture held, the release arrives even if the pointer has left the window
            // by then.
            if (window != nullptr) setCapture(window);
            return true;
        }
        case WM_LBUTTONUP: {
            storePointer(client, p);
            // The press is taken and cleared before acting, so one press acts at most once.
            // Sliding off the control before letting go cancels the click.
            const int32_t pressed = s.pressed;
            s.pressed = -1;
            if (pressed >= 0 && pressed == slotChooserHitTest(client, p.x, p.y))
                act(client, pressed);
            releaseHeldCapture(window);
            return true;
        }
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            closeSlotChooser(client);
            // The release of this right press comes when the chooser is already closed; the flag
            // lets handleRefitModalInput consume it instead of passing it on.
            s.swallowRelease = 1;
            releaseHeldCapture(window);
            return true;
        case WM_KEYDOWN:
            if (!isEscape(wParam)) return false;
            // Remembers that this Escape press was used here, so its repeats and its release are
            // consumed too.
            s.escapeHeld = 1;
            closeSlotChooser(client);
            releaseHeldCapture(window);
            return true;
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_RBUTTONUP:
            releaseHeldCapture(window);
            return true;
        default:
            return false;
    }
}

}  // namespace

bool handleRefitModalInput(GameClient* client, Window* window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
    SlotChooserState& s = client->slotChooser;
    // Must come before the routing: the chooser is closed by now, and routeClosed would let the
    // rest of the Escape press through. The key's release ends the hold.
    if (s.escapeHeld && (message == WM_KEYDOWN || message == WM_KEYUP) && isEscape(wParam)) {
        if (message == WM_KEYUP) s.escapeHeld = 0;
        return true;
    }
    // Runs before the swallow check below, so that when the very message that finds the chooser
    // stale is a button release, it is consumed at once. A held capture means a press is still
    // waiting for its release.
    if (isSlotChooserOpen(client) && !isSlotChooserStillValid(client)) {
        closeSlotChooser(client);
        if (holdsCapture(window)) s.swallowRelease = 1;
    }
    if (s.swallowRelease && (message == WM_LBUTTONUP || message == WM_RBUTTONUP)) {
        s.swallowRelease = 0;
        releaseHeldCapture(window);
        return true;
    }
    // The Escape release may now go to another window, so the hold is dropped; kept, it would eat
    // the next Escape press. The message is passed on.
    if (message == WM_KILLFOCUS) {
        if (isSlotChooserOpen(client)) closeSlotChooser(client);
        s.hover.note.clear();
        s.escapeHeld = 0;
        return false;
    }
    const Pointer p = pointerOf(window, message, lParam);
    // The open state is asked again because the stale check may just have closed the chooser; a
    // right press can then open a new one straight away.
    if (!isSlotChooserOpen(client)) return routeClosed(client, message, wParam, p);
    return routeOpen(client, window, message, wParam, p);
}

}  // namespace halcyra
