// The translation of system keys and double clicks, the spectator view, and the overlays of the
// world view: the guides, the control lock, the chart and failure screens, the feed's scroll
// drag, the cargo filter, the nav panel's heading entry and the target menu's range entry.
#include <algorithm>

#include "client/game_client.h"
#include "client/text_field_edit.h"
#include "frontend/field_guide.h"
#include "frontend/field_guide_pages.h"
#include "frontend/update_banner.h"
#include "hud/chart/zone_chart.h"
#include "hud/feed/feed_scroll.h"
#include "hud/nav/flight_readouts.h"
#include "hud/nav/nav_panel.h"
#include "hud/nav/station_proximity.h"
#include "net/wire/zone_action_codes.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "shell/audio_engine.h"
#include "shell/routing/input_routing.h"
#include "sim/combat/target_locking.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/station_commands.h"
#include "sim/commands/world_input.h"
#include "sim/flight/flight_controls.h"
#include "sim/flight/navigation_commands.h"
#include "sim/missions/training_arena.h"
#include "sim/zones/world_hazards.h"
#include "station/inventory/inventory_panels_layout.h"

namespace halcyra {

namespace {

using namespace platform;

constexpr float kSpectatorZoomIn = 1.18f;
// The inverse of the zoom-in factor: 1.18 times 0.84745765 is 1, so one notch in and one notch out
// restore the scale, unless a limit was reached.
constexpr float kSpectatorZoomOut = 0.84745765f;
constexpr float kSpectatorMaxScale = 0.72f;
// A fraction of the chart overlay's height: at a height of 1000 the pointer may stray 12 and still
// count as a click.
constexpr float kChartClickSlop = 0.012f;
// Six low bits, one for each cargo category.
constexpr uint8_t kAllCargoCategories = 63;
constexpr size_t kHeadingDigits = 3;
constexpr int32_t kFullCircleDegrees = 360;

bool worldScreensClosed(const GameClient* c) {
    return !c->outOfWorld && !c->frontScreen && !c->uplinkFailureScreen;
}

// While the pilot guide is open it takes key presses, characters, left and right presses and the
// wheel. WM_KEYUP is not among them, so the release of an ordinary key goes on to the later
// routes.
bool routePilotGuide(GameClient* c, const RoutedMessage& m) {
    if (!c->pilotGuideOpen) return false;
    switch (m.message) {
        case WM_SYSKEYDOWN:
            if (keyOf(m) == VK_RETURN && hasAltContext(m) && isFirstPress(m))
                toggleMainFullscreen(c);
            return true;
        case WM_KEYDOWN:
            // Each key press is offered as a new module binding, so none of them acts as a game
            // command while the guide is open.
            rebindModuleKey(c, keyOf(m));
            return true;
        case WM_MOUSEMOVE:
            storePointer(c, m);
            return true;
        case WM_LBUTTONDOWN:
            storePointer(c, m);
            pressFlightHudControl(c, pointerX(m), pointerY(m));
            capturePointer(m);
            return true;
        case WM_LBUTTONUP:
            storePointer(c, m);
            releaseFlightHudControl(c, pointerX(m), pointerY(m));
            releasePointer();
            return true;
        default:
            return m.message == WM_CHAR || m.message == WM_SYSKEYUP || m.message == WM_SYSCHAR ||
                   isRightPress(m) || m.message == WM_MOUSEWHEEL;
    }
}

bool routeFieldGuideKey(GameClient* c, const RoutedMessage& m) {
    const bool f12 = (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && keyOf(m) == VK_F12;
    // These dialogs and screens keep F12 to themselves: the message is left untaken and no guide
    // opens over them.
    if (!f12 || c->commsInputOpen || c->shipNameDialogOpen || c->saleConfirmOpen ||
        c->shipInfoOpen || c->zoneChartOpen)
        return false;
    // Key repeats are taken without effect, otherwise holding F12 would open and close the guide
    // over and over.
    if (!isFirstPress(m)) return true;
    if (c->fieldGuideOpen) {
        c->fieldGuideOpen = 0;
    } else if (c->pilotGuideOpen) {
        c->returnToFieldGuide = 0;
        cancelHotkeyRebind(c);
    } else {
        openFieldGuide(c);
    }
    return true;
}

bool routeFieldGuide(GameClient* c, const RoutedMessage& m) {
    if (!c->fieldGuideOpen) return false;
    // The guide fades in; its entries ignore the pointer until it has.
    const bool live = c->fieldGuideOpenTimer <= 0.0f;
    switch (m.message) {
        case WM_KEYDOWN:
            if (keyOf(m) == VK_ESCAPE) closeFieldGuide(c);
            return true;
        case WM_SYSKEYDOWN:
            if (keyOf(m) == VK_RETURN && hasAltContext(m) && isFirstPress(m))
                toggleMainFullscreen(c);
            return true;
        case WM_MOUSEMOVE:
            storePointer(c, m);
            setCursor(live && hitTestPilotGuide(c, pointerX(m), pointerY(m)) >= 0
                          ? CursorKind::Hand
                          : CursorKind::Arrow);
            return true;
        case WM_LBUTTONDOWN:
            storePointer(c, m);
            pressFieldGuideButton(c, pointerX(m), pointerY(m));
            capturePointer(m);
            return true;
        case WM_LBUTTONUP:
            storePointer(c, m);
            // Giving the capture back reports a capture change, which drops every pressed
            // control: the button acts first.
            releaseFieldGuideButton(c, pointerX(m), pointerY(m));
            releasePointer();
            return true;
        case WM_MOUSEWHEEL:
            // A long topic's pages turn with the wheel too: towards the reader shows the next.
            if (live) turnFieldGuidePage(c, wheelDelta(m.wParam) > 0 ? -1 : 1);
            return true;
        default:
            // Other keyboard messages and right presses stop at the guide; anything else is passed
            // on.
            return isKeyboardMessage(m) || isRightPress(m);
    }
}

// During the countdown every key, button and wheel message is dropped and stops the thrust. Mouse
// moves are not taken, so the pointer and cursor keep working.
bool routeControlLock(GameClient* c, const RoutedMessage& m) {
    if (!isControlLockCountdownActive(c)) return false;
    const bool buttons = isLeftPress(m) || m.message == WM_LBUTTONUP || isRightButton(m);
    if (!isKeyboardMessage(m) && !buttons && m.message != WM_MOUSEWHEEL) return false;
    stopThrust(c);
    return true;
}

bool routeDeleteKey(GameClient* c, const RoutedMessage& m) {
    const bool del =
        (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && keyOf(m) == VK_DELETE;
    // Delete is left alone while a heading is being typed or the world does not accept input.
    if (!del || c->docked || c->headingEntryActive || !worldInputAllowed(c)) return false;
    // The toggle is called only for a contact that is already locked, so Delete drops a lock and
    // does not start one. Repeats are taken but do nothing.
    if (isFirstPress(m) && isContactLocked(c, c->selectedTarget))
        toggleTargetLock(c, c->selectedTarget);
    return true;
}

bool routeMapKeys(GameClient* c, const RoutedMessage& m) {
    if (m.message != WM_KEYDOWN || c->commsInputOpen || c->outOfWorld || c->frontScreen ||
        c->squadNumberField.focused || isDockedAtTradingOutpost(c))
        return false;
    const bool mapKey = keyOf(m) == 'M' && !c->pilotGuideOpen;
    // D counts only together with Ctrl; a plain D is passed on and stays free for its own command.
    const bool diagnostics = keyOf(m) == 'D' && ctrlHeld();
    if (!mapKey && !diagnostics) return false;
    if (isFirstPress(m)) {
        if (mapKey)
            openZoneMap(c);
        else
            c->diagnosticsOpen = c->diagnosticsOpen ? 0 : 1;
    }
    return true;
}

// While the bookmark dialog is open it holds the keyboard, ahead of the map and Delete keys: the
// name, Enter to save, Escape to cancel, and no other key acts.
bool routeBookmarkDialogKeys(GameClient* c, const RoutedMessage& m) {
    if (!c->bookmarkDialogOpen || !c->zoneChartOpen || c->uplinkFailureScreen) return false;
    if (m.message == WM_CHAR) {
        typeBookmarkName(c, static_cast<uint32_t>(m.wParam));
        return true;
    }
    if (m.message != WM_KEYDOWN) return false;
    // Repeats are taken without effect, so holding Enter does not save the bookmark more than
    // once.
    if (!isFirstPress(m)) return true;
    if (keyOf(m) == VK_RETURN) syncPilotBookmarks(c);
    if (keyOf(m) == VK_ESCAPE) closeBookmarkDialog(c);
    return true;
}

// Serves both the chart and the uplink failure screen. Every key press is taken, so flight
// commands do not run behind either of them.
bool routeChartKeys(GameClient* c, const RoutedMessage& m) {
    if (m.message == WM_KEYDOWN) {
        if (!isFirstPress(m)) return true;
        if (keyOf(m) == VK_ESCAPE && !c->uplinkFailureScreen) {
            // Escape works in steps: a shown heading popup goes first, and only the next press
            // acts on the chart itself.
            if (c->headingPopup.shown)
                c->headingPopup.shown = 0;
            else
                updateBannerClick(c, 0);
        }
        // Enter works only on the failure screen, and not while a reconnection is already running.
        if (keyOf(m) == VK_RETURN && c->uplinkFailureScreen && !c->uplinkReconnecting)
            updateBannerClick(c, 0);
        return true;
    }
    return m.message == WM_KEYUP || m.message == WM_CHAR || m.message == WM_SYSCHAR ||
           m.message == WM_RBUTTONUP || m.message == WM_MOUSEWHEEL;
}

// A chart click needs press and release on the same item. The press stores the item, the position
// and the zone instance, and the release compares all three before a command runs.
bool routeChartMouse(GameClient* c, const RoutedMessage& m) {
    const float x = pointerX(m);
    const float y = pointerY(m);
    switch (m.message) {
        case WM_MOUSEMOVE:
            storePointer(c, m);
            setCursor(hitTestZoneChartOverlay(c, x, y) >= 0 ? CursorKind::Hand : CursorKind::Arrow);
            return true;
        case WM_LBUTTONDOWN:
            storePointer(c, m);
            stopThrust(c);
            // A press away from the popup's button dismisses the popup, and the same press then
            // goes on to whatever it hit on the chart.
            if (c->headingPopup.shown && !rectContains(setHeadingButtonRect(c), x, y)) {
                c->headingPopup.shown = 0;
                c->pressedChartButton = -1;
            }
            c->pressedChartButton = hitTestZoneChartOverlay(c, x, y);
            c->chartPressX = static_cast<int32_t>(x);
            c->chartPressY = static_cast<int32_t>(y);
            c->chartPressInstance = c->zoneInstanceId;
            capturePointer(m);
            return true;
        case WM_LBUTTONUP: {
            storePointer(c, m);
            // The pressed item is copied and cleared before the capture is given back, since a
            // capture change drops pressed controls.
            const int32_t pressed = c->pressedChartButton;
            c->pressedChartButton = -1;
            releasePointer();
            if (pressed < 0 || pressed != hitTestZoneChartOverlay(c, x, y)) return true;
            // On the failure screen the item is one of the banner's buttons, so the distance and
            // zone checks for chart items do not apply.
            if (c->uplinkFailureScreen) {
                updateBannerClick(c, pressed);
                return true;
            }
            const float dx = x - static_cast<float>(c->chartPressX);
            const float dy = y - static_cast<float>(c->chartPressY);
            const float slop = kChartClickSlop * zoneChartOverlayRect(c).height;
            // Squares are compared, so no root is needed. With a slop of 12, a shift of 8 by 8
            // gives 128 against 144 and still counts as a click, while 10 by 8 gives 164 and does
            // not.
            const bool still = dx * dx + dy * dy <= slop * slop;
            // The command is dropped if the zone changed while the button was held, as the item
            // belonged to the old chart. Items below kChartLocationBase ignore pointer movement;
            // the others need the pointer to have stayed still.
            if (c->chartPressInstance == c->zoneInstanceId &&
                (pressed < kChartLocationBase || still))
                handleZoneMapCommand(c, pressed, x, y);
            return true;
        }
        case WM_RBUTTONDOWN:
            storePointer(c, m);
            // No heading can be picked through the failure screen, but the right press is still
            // taken.
            if (c->zoneChartOpen && !c->uplinkFailureScreen) pickHeadingOnChart(c, x, y);
            return true;
        default:
            return false;
    }
}

bool routeFeedDrag(GameClient* c, const RoutedMessage& m) {
    if (!c->systemFeedDragging) return false;
    // Losing the focus or the capture ends the drag, but the message is not taken, so other
    // holders of pressed state can react to it too.
    if (m.message == WM_KILLFOCUS || m.message == WM_CAPTURECHANGED) {
        c->systemFeedDragging = 0;
        return false;
    }
    if (m.message != WM_MOUSEMOVE && m.message != WM_LBUTTONUP) return false;
    storePointer(c, m);
    // The release applies its own position as well, so the list ends where the pointer was let go.
    dragSystemFeedScroll(c, pointerY(m));
    if (m.message == WM_LBUTTONUP) {
        // The flag goes down before the capture is given back, so the resulting capture change
        // finds no drag to end.
        c->systemFeedDragging = 0;
        releasePointer();
    }
    return true;
}

// Completes a press on the cargo filter dropdown. The release is taken even when it lands on
// another entry, which cancels the press.
bool routeCargoFilterRelease(GameClient* c, const RoutedMessage& m) {
    if (c->pressedCargoFilterEntry < 0 || m.message != WM_LBUTTONUP) return false;
    storePointer(c, m);
    const int32_t pressed = c->pressedCargoFilterEntry;
    c->pressedCargoFilterEntry = -1;
    releasePointer();
    if (pressed != hitTestCargoFilterDropdown(c, pointerX(m), pointerY(m))) return true;
    // Bound by reference, so the changes below go straight to the vault's filter on station page 3
    // while docked, and to the cargo filter everywhere else.
    uint8_t& mask = c->docked && c->stationPage == 3 ? c->vaultFilterMask : c->cargoFilterMask;
    // Entry 0 is the dropdown's own head and only opens or closes it; the filter stays as it is.
    if (pressed == 0) {
        c->cargoFilterDropdownOpen = c->cargoFilterDropdownOpen ? 0 : 1;
        return true;
    }
    // Entry 1 switches everything: a full mask becomes 0 and any other mask becomes 63. Later
    // entries flip one bit, so entry 4 flips bit 2 and turns 63 into 59.
    if (pressed == 1)
        mask = mask == kAllCargoCategories ? 0 : kAllCargoCategories;
    else
        mask = static_cast<uint8_t>(mask ^ (1u << (pressed - 2)));
    // A new filter changes which entries are listed, so the old page and selections could point at
    // something else or past the end.
    c->cargoListPage = 0;
    c->selectedCargoEntry = 0;
    c->selectedVaultEntry = 0;
    return true;
}

void applyHeadingEntry(GameClient* c) {
    const std::string& text = c->headingEntryText;
    const bool digits =
        !text.empty() && text.size() <= kHeadingDigits &&
        std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    // Text that is empty, too long or not all digits becomes 360, the first refused value, so one
    // test covers both bad text and a bad angle. The length limit also keeps std::stoi from
    // overflowing. "007" gives 7 and "359" is accepted, but "360" is not.
    const int32_t degrees = digits ? std::stoi(text) : kFullCircleDegrees;
    if (degrees >= kFullCircleDegrees) {
        // A refused entry stays active, so the pilot can correct it in place.
        c->headingEntryInvalid = 1;
        return;
    }
    setManualHeading(c, compassDegreesToRadians(static_cast<float>(degrees)), 0.0f, false);
    c->headingEntryActive = 0;
}

bool routeHeadingEntry(GameClient* c, const RoutedMessage& m) {
    // Escape closes the popup even when its entry is not being edited, so this comes before the
    // test for an active entry.
    if (isKeyDown(m, VK_ESCAPE) && c->headingPopupOpen) {
        c->headingPopupOpen = 0;
        c->headingEntryActive = 0;
        return true;
    }
    if (!c->headingPopupOpen || !c->headingEntryActive) return false;
    if (m.message == WM_CHAR) {
        const uint32_t ch = static_cast<uint32_t>(m.wParam);
        if (ch >= '0' && ch <= '9' && c->headingEntryText.size() < kHeadingDigits)
            c->headingEntryText.push_back(static_cast<char>(ch));
        if (ch == kBackspaceChar && !c->headingEntryText.empty()) c->headingEntryText.pop_back();
        c->headingEntryInvalid = 0;
        return true;
    }
    if (m.message == WM_KEYDOWN || m.message == WM_KEYUP) {
        // Space is passed on even while a heading is typed, so its own command still works. Other
        // keys are taken, so typing digits does not trigger commands.
        if (keyOf(m) == VK_SPACE) return false;
        if (isKeyDown(m, VK_RETURN)) applyHeadingEntry(c);
        return true;
    }
    return false;
}

}  // namespace

// The range entry of the target menu holds up to five digits. It needs both a menu target and
// editing switched on; otherwise every message is passed on.
bool routeRangeEntry(GameClient* c, const RoutedMessage& m) {
    if (c->menuTarget.id == 0 || !c->rangeEditing) return false;
    if (m.message == WM_CHAR) {
        const uint32_t ch = static_cast<uint32_t>(m.wParam);
        // Enter's own character follows its key press: the refusal that key gave must stay.
        if (ch == '\r') return true;
        if (ch >= '0' && ch <= '9' && c->rangeEntryText.size() < 5)
            c->rangeEntryText.push_back(static_cast<char>(ch));
        if (ch == kBackspaceChar && !c->rangeEntryText.empty()) c->rangeEntryText.pop_back();
        c->rangeEntryInvalid = 0;
        return true;
    }
    if (m.message == WM_KEYDOWN || m.message == WM_KEYUP) {
        const int key = keyOf(m);
        // These three keys keep their usual commands during editing. The rest are taken, both
        // press and release, so typed digits do not act as hotkeys.
        if (key == VK_ESCAPE || key == VK_SPACE || key == VK_OEM_3) return false;
        if (isKeyDown(m, VK_RETURN)) applyTypedCommandRange(c);
        return true;
    }
    return false;
}

// Rewrites the message before it is routed, so the routes need to know only plain presses. It
// returns true when the message is finished and should not be routed at all.
bool translateRoutedMessage(GameClient* c, RoutedMessage& m) {
    // Windows reports F10 as a system key even without Alt. Making it an ordinary key press lets
    // it work like the other function keys, while combinations with Alt stay system keys.
    if (m.message == WM_SYSKEYDOWN && isFunctionKey(keyOf(m)) && !hasAltContext(m))
        m.message = WM_KEYDOWN;
    else if (m.message == WM_SYSKEYUP && isFunctionKey(keyOf(m)))
        return true;
    // With the container panel open the second press of a double click is dropped and its pressed
    // part cleared. This has to come before the rewriting below, which would turn it into a plain
    // press. The client may be null here, so it is checked first.
    if (m.message == WM_LBUTTONDBLCLK && c != nullptr && c->containerPanelOpen) {
        c->containerPressedPart = -1;
        return true;
    }
    if (m.message == WM_LBUTTONDBLCLK) m.message = WM_LBUTTONDOWN;
    if (m.message == WM_RBUTTONDBLCLK) m.message = WM_RBUTTONDOWN;
    return false;
}

// While spectating, this view takes the mouse buttons, the wheel and its few keys. Other key
// presses return false and are passed on.
bool routeSpectatorView(GameClient* c, RoutedMessage& m) {
    if (!c->spectatorView) return false;
    switch (m.message) {
        case WM_KEYDOWN:
            if (!isFirstPress(m)) return false;
            if (keyOf(m) == VK_ESCAPE) {
                // This only asks the zone to end spectating; spectatorView is not changed here.
                c->network.sendZoneAction(kZoneActionSpectate, 0);
                return true;
            }
            if (keyOf(m) == VK_HOME) {
                fitTrainingArenaView(c);
                return true;
            }
            if (keyOf(m) == 'D' && ctrlHeld()) {
                c->diagnosticsOpen = c->diagnosticsOpen ? 0 : 1;
                return true;
            }
            return false;
        case WM_SYSKEYDOWN:
            if (keyOf(m) == VK_RETURN && hasAltContext(m) && isFirstPress(m))
                toggleMainFullscreen(c);
            return true;
        case WM_CHAR:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            return true;
        case WM_LBUTTONDOWN:
            storePointer(c, m);
            c->spectatorBarPressed = hitTopBarButton(c, pointerX(m), pointerY(m));
            capturePointer(m);
            return true;
        case WM_LBUTTONUP:
            storePointer(c, m);
            c->spectatorBarPressed = -1;
            pickWorldObjectAtCursor(c, pointerX(m), pointerY(m));
            releasePointer();
            return true;
        case WM_MBUTTONDOWN:
            storePointer(c, m);
            c->spectatorPanning = 1;
            // The starting point is stored on the press, so the first move pans by the distance
            // from there and the view does not jump.
            c->panLastX = c->mouseX;
            c->panLastY = c->mouseY;
            capturePointer(m);
            return true;
        case WM_MBUTTONUP:
            c->spectatorPanning = 0;
            releasePointer();
            return true;
        case WM_MOUSEMOVE:
            storePointer(c, m);
            // Without a held middle button the move only updates the pointer and is passed on.
            if (!c->spectatorPanning) return false;
            // Dividing by the scale turns pixels into arena units: at a scale of 0.5, a move of 50
            // pixels shifts the centre by 100. The test prevents a division by zero.
            if (c->spectatorScale > 0) {
                // The arena follows the pointer.
                c->spectatorCentre.x -=
                    static_cast<float>(c->mouseX - c->panLastX) / c->spectatorScale;
                c->spectatorCentre.y -=
                    static_cast<float>(c->mouseY - c->panLastY) / c->spectatorScale;
            }
            // The last position moves on even when the scale was zero, so each move counts only
            // its own distance.
            c->panLastX = c->mouseX;
            c->panLastY = c->mouseY;
            clampCameraToArena(c);
            return true;
        case WM_MOUSEWHEEL: {
            const float w = static_cast<float>(c->clientWidth);
            const float h = static_cast<float>(c->clientHeight);
            // The smaller ratio sets the lowest scale, so the tighter side of the window decides.
            // At 1920 by 1080 the height gives about 0.061 and the width about 0.078, so zooming
            // out stops at 0.061.
            const float least = std::min(h / 17600.0f, w / 24600.0f);
            const float factor = wheelDelta(m.wParam) > 0 ? kSpectatorZoomIn : kSpectatorZoomOut;
            c->spectatorScale = std::clamp(c->spectatorScale * factor, least, kSpectatorMaxScale);
            // A new scale changes how much of the arena is in view, so the centre has to be
            // limited again.
            clampCameraToArena(c);
            return true;
        }
        default:
            return false;
    }
}

// Offers the message to each overlay in turn and stops at the first that takes it. The order is
// the priority: the guides come before the control lock, so they still work during the countdown,
// and the bookmark dialog comes before Delete and M, so those keys do not act while a name is
// typed.
bool routeWorldOverlays(GameClient* c, RoutedMessage& m) {
    if (worldScreensClosed(c)) {
        if (routePilotGuide(c, m)) return true;
        if (routeFieldGuideKey(c, m)) return true;
        if (routeFieldGuide(c, m)) return true;
    }
    if (routeControlLock(c, m)) return true;
    if (routeBookmarkDialogKeys(c, m)) return true;
    if (routeDeleteKey(c, m)) return true;
    if (routeMapKeys(c, m)) return true;
    // The failure screen uses the chart's routes even when no chart is open, which is why both
    // flags are tested here and again inside them.
    if (c->zoneChartOpen || c->uplinkFailureScreen) {
        if (routeChartKeys(c, m)) return true;
        if (routeChartMouse(c, m)) return true;
    }
    if (routeFeedDrag(c, m)) return true;
    if (routeCargoFilterRelease(c, m)) return true;
    if (isNavPanelVisible(c)) {
        // The heading entry sees keys and characters before the panel's mouse route, whose outside
        // press can end that entry.
        if (routeHeadingEntry(c, m)) return true;
        if (routeNavPanelMouse(c, m)) return true;
    }
    // The range entry comes last, so an open heading entry gets typed digits before it does.
    return routeRangeEntry(c, m);
}

}  // namespace halcyra
