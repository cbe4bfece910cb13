// The modal screens of the routing, each only while it is open: a press stores the control under
// the pointer and captures the mouse; the release performs the control only over the same one.
#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "client/text_field_edit.h"
#include "frontend/active_pilots/active_pilots_overlay.h"
#include "hud/astronav/astronav_rules.h"
#include "hud/nav/station_proximity.h"
#include "net/wire/zone_action_codes.h"
#include "render/ui/ui_layout.h"
#include "shell/routing/input_routing.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/station_commands.h"
#include "sim/commands/world_input.h"
#include "sim/travel/docking.h"
#include "station/dialogs/item_action_menu.h"
#include "station/dialogs/ship_name_dialog.h"
#include "station/forge_shop/forge_purchase.h"
#include "station/forge_shop/forge_shop_layout.h"
#include "station/hangar/hangar_layout.h"
#include "station/hangar/station_tabs.h"
#include "station/inventory/inventory_panels_layout.h"
#include "station/inventory/item_menu_actions.h"
#include "station/knowledge/pilot_knowledge_panel.h"
#include "station/market/market_input.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "station/ship_systems/ship_systems_layout.h"
#include "station/ship_systems/ship_systems_rules.h"
#include "station/transactions/hardpoint_swap.h"
#include "station/transactions/sale_confirmation.h"
#include "station/workshop/ammo_workshop.h"

namespace halcyra {

namespace {

using namespace platform;

constexpr size_t kKnowledgeQuantityLimit = 5;
constexpr int32_t kDockMenuTabBase = 100;
constexpr int32_t kKnowledgeWheelForward = 20;
constexpr int32_t kKnowledgeWheelBackward = 21;

// The last of `count` rectangles that holds the point, -1 none.
template <typename RectOf>
int32_t controlAt(int32_t count, float x, float y, RectOf rectOf) {
    int32_t found = -1;
    for (int32_t i = 0; i < count; ++i)
        if (rectContains(rectOf(i), x, y)) found = i;
    return found;
}

// The press-and-release rule of one screen: the press stores, the release hands back the
// control pressed when the pointer is on it again (else -1) and always clears the press.
int32_t releasePressed(int32_t& pressed, int32_t under) {
    const int32_t was = pressed;
    pressed = -1;
    releasePointer();
    return was >= 0 && was == under ? was : -1;
}

bool routeSaleConfirmation(GameClient* c, const RoutedMessage& m) {
    if (!c->saleConfirmOpen) return false;
    const auto under = [&] {
        return controlAt(3, pointerX(m), pointerY(m),
                         [c](int32_t i) { return confirmDialogRect(c, i); });
    };
    switch (m.message) {
        case WM_MOUSEMOVE:
            storePointer(c, m);
            return true;
        case WM_LBUTTONDOWN:
            storePointer(c, m);
            c->salePressed = under();
            capturePointer(m);
            return true;
        case WM_LBUTTONUP: {
            storePointer(c, m);
            const int32_t control = releasePressed(c->salePressed, under());
            if (control == 2) confirmCashSale(c);
            if (control == 0 || control == 1) c->saleConfirmOpen = 0;
            return true;
        }
        case WM_KEYDOWN:
            if (keyOf(m) == VK_ESCAPE) c->saleConfirmOpen = 0;
            return true;
        default:
            return isKeyboardMessage(m) || m.message == WM_LBUTTONDBLCLK || isRightButton(m) ||
                   m.message == WM_MOUSEWHEEL;
    }
}

bool routeItemMenu(GameClient* c, const RoutedMessage& m) {
    if (c->itemMenuState != 6) return false;
    if (m.message == WM_LBUTTONDOWN) {
        storePointer(c, m);
        c->itemMenuPressed = itemActionMenuHitTest(c) == 0 ? 0 : -1;
        capturePointer(m);
        return true;
    }
    if (m.message == WM_LBUTTONUP) {
        storePointer(c, m);
        const int32_t under = itemActionMenuHitTest(c) == 0 ? 0 : -1;
        if (releasePressed(c->itemMenuPressed, under) == 0) runItemMenuAction(c);
        closeItemActionMenu(c);
        return true;
    }
    if (isKeyDown(m, VK_ESCAPE)) {
        closeItemActionMenu(c);
        return true;
    }
    return false;
}

bool routeShipNameDialog(GameClient* c, const RoutedMessage& m) {
    if (!c->shipNameDialogOpen) return false;
    const auto under = [&] {
        return controlAt(3, pointerX(m), pointerY(m),
                         [c](int32_t i) { return shipNameDialogControlRect(c, i); });
    };
    switch (m.message) {
        case WM_KEYDOWN:
            if (keyOf(m) == VK_ESCAPE) {
                closeShipNameDialog(c);
                // Its Escape character is not typed into what lies below.
                c->swallowNextChar = 1;
            } else if (keyOf(m) == VK_RETURN) {
                commitShipNameDialog(c);
            }
            return true;
        case WM_CHAR:
            editTextField(c->shipNameField, c->shipNameText, static_cast<uint32_t>(m.wParam));
            return true;
        case WM_MOUSEMOVE:
            storePointer(c, m);
            return true;
        case WM_LBUTTONDOWN:
            storePointer(c, m);
            c->pressedRenameControl = under();
            capturePointer(m);
            return true;
        case WM_LBUTTONUP: {
            storePointer(c, m);
            const int32_t control = releasePressed(c->pressedRenameControl, under());
            if (control == 0) closeShipNameDialog(c);
            if (control == 2) commitShipNameDialog(c);
            return true;
        }
        default:
            return m.message == WM_KEYUP || m.message == WM_LBUTTONDBLCLK || isRightPress(m) ||
                   m.message == WM_MOUSEWHEEL;
    }
}

bool routeHangarCards(GameClient* c, const RoutedMessage& m) {
    if (!isDockedAtForgeOrNexus(c) || c->fieldGuideOpen || c->pilotGuideOpen || c->zoneChartOpen ||
        c->astronavOpen || isOnlinePlayActive(c))
        return false;
    if (m.message == WM_LBUTTONDOWN) {
        const int32_t control = renameControlAt(c, pointerX(m), pointerY(m));
        if (control < 0) return false;
        storePointer(c, m);
        c->pressedRenameControl = control;
        capturePointer(m);
        return true;
    }
    if (m.message == WM_LBUTTONUP && c->pressedRenameControl >= 0) {
        storePointer(c, m);
        const int32_t control =
            releasePressed(c->pressedRenameControl, renameControlAt(c, pointerX(m), pointerY(m)));
        if (control >= 0 && c->pilotStorageReceived) {
            const int32_t index = control - kRenameControlBase;
            HangarEntry scratch;
            const HangarEntry& target = hangarCardRecord(c, index, &scratch);
            if (target.shipId != 0)
                openShipRenameDialog(c, index, target.shipId, shipNameText(target.name));
        }
        return true;
    }
    return false;
}

bool routeModeSelect(GameClient* c, const RoutedMessage& m) {
    if (!isOnlinePlayActive(c)) return false;
    if (m.message == WM_KEYDOWN) {
        if (isFirstPress(m) && (keyOf(m) == 'O' || keyOf(m) == VK_ESCAPE)) c->activePilotsOpen = 0;
        return true;
    }
    if (isLeftPress(m)) {
        storePointer(c, m);
        c->activePilotsCloseArmed =
            rectContains(activePilotsCloseRect(c), pointerX(m), pointerY(m)) ? 1 : 0;
        capturePointer(m);
        return true;
    }
    if (m.message == WM_LBUTTONUP) {
        storePointer(c, m);
        const bool pressed = c->activePilotsCloseArmed != 0;
        c->activePilotsCloseArmed = 0;
        if (pressed && rectContains(activePilotsCloseRect(c), pointerX(m), pointerY(m)))
            c->activePilotsOpen = 0;
        releasePointer();
        return true;
    }
    return m.message == WM_CHAR || isRightButton(m) || m.message == WM_MOUSEWHEEL;
}

bool routeAmmoWorkshop(GameClient* c, const RoutedMessage& m) {
    if (!c->ammunitionWorkshopOpen) return false;
    // The layers run before double clicks become presses: the second press of a double click
    // is a press here too, and must not reach the world under the panel.
    if (isLeftPress(m)) {
        storePointer(c, m);
        c->ammoPressed = ammoWorkshopHitTest(c, pointerX(m), pointerY(m));
        capturePointer(m);
        return true;
    }
    switch (m.message) {
        case WM_KEYDOWN:
            if (keyOf(m) == VK_ESCAPE) {
                c->ammunitionWorkshopOpen = 0;
                c->ammoPressed = -1;
            }
            return true;
        case WM_MOUSEMOVE:
            storePointer(c, m);
            return true;
        case WM_LBUTTONUP: {
            storePointer(c, m);
            const int32_t control =
                releasePressed(c->ammoPressed, ammoWorkshopHitTest(c, pointerX(m), pointerY(m)));
            if (control >= 0) orderAmmunitionStock(c, control);
            return true;
        }
        default:
            return m.message == WM_CHAR || m.message == WM_SYSKEYDOWN || m.message == WM_SYSKEYUP ||
                   m.message == WM_SYSCHAR || isRightPress(m) || m.message == WM_MOUSEWHEEL;
    }
}

bool routeContainerPanelKeys(GameClient* c, const RoutedMessage& m) {
    if (!c->containerPanelOpen) return false;
    if (m.message == WM_KEYDOWN) {
        if (keyOf(m) == VK_ESCAPE) closeContainerPanel(c);
        return true;
    }
    return m.message == WM_MOUSEWHEEL;
}

bool routeFullScreenKeys(GameClient* c, const RoutedMessage& m) {
    const bool altEnter = keyOf(m) == VK_RETURN && hasAltContext(m);
    if ((m.message == WM_KEYDOWN && keyOf(m) == VK_F11 && isFirstPress(m) &&
         !c->containerPanelOpen) ||
        (m.message == WM_SYSKEYDOWN && altEnter && isFirstPress(m))) {
        toggleMainFullscreen(c);
        return true;
    }
    if (m.message == WM_SYSKEYUP && altEnter) return true;
    return m.message == WM_SYSCHAR && hasAltContext(m) && m.wParam == 13;
}

bool routeGameMenu(GameClient* c, const RoutedMessage& m) {
    if (!isGameMenuOpen(c)) return false;
    const float x = pointerX(m);
    const float y = pointerY(m);
    switch (m.message) {
        case WM_KEYDOWN:
            if (isFirstPress(m) && (keyOf(m) == 'K' || keyOf(m) == VK_ESCAPE)) closeGameMenu(c);
            return true;
        case WM_CHAR: {
            // Only the BURST WALLET tab has an entry; elsewhere characters are swallowed.
            if (c->knowledgeTab != kKnowledgeTabBurstWallet) return true;
            const uint32_t ch = static_cast<uint32_t>(m.wParam);
            std::string& text = c->knowledgeQuantityText;
            if (ch == kBackspaceChar && !text.empty()) text.pop_back();
            if (ch >= '0' && ch <= '9' && text.size() < kKnowledgeQuantityLimit)
                text.push_back(static_cast<char>(ch));
            return true;
        }
        case WM_LBUTTONDOWN: {
            int32_t pressed = -1;
            const int32_t tab = c->docked ? hitTestDockMenu(c, x, y) : -1;
            if (tab >= 0)
                pressed = tab + kDockMenuTabBase;
            else
                pressed = hitTestKnowledgePanel(c, x, y);
            // The overlay covers the flight view, so a press anywhere on it stays with it; in
            // the hangar only a press on the panel does, the rest of the hub keeps its controls.
            if (pressed < 0) return c->gameMenuFlag || rectContains(knowledgePanelRect(c), x, y);
            storePointer(c, m);
            c->gameMenuPressed = pressed;
            capturePointer(m);
            return true;
        }
        case WM_LBUTTONUP: {
            if (c->gameMenuPressed < 0) return false;
            storePointer(c, m);
            const int32_t pressed = c->gameMenuPressed;
            c->gameMenuPressed = -1;
            releasePointer();
            if (pressed >= kDockMenuTabBase) {
                const int32_t tab = c->docked ? hitTestDockMenu(c, x, y) : -1;
                if (tab + kDockMenuTabBase != pressed) return true;
                openStationTab(c, tab);
            } else if (pressed == hitTestKnowledgePanel(c, x, y)) {
                runKnowledgePanelAction(c, pressed);
            }
            return true;
        }
        case WM_MOUSEWHEEL:
            runKnowledgePanelAction(
                c, wheelDelta(m.wParam) > 0 ? kKnowledgeWheelForward : kKnowledgeWheelBackward);
            return true;
        default:
            return m.message == WM_KEYUP || m.message == WM_SYSKEYDOWN ||
                   m.message == WM_SYSKEYUP || m.message == WM_SYSCHAR || isRightButton(m);
    }
}

bool routeGameMenuKey(GameClient* c, const RoutedMessage& m) {
    if (!isKeyDown(m, 'K') || !isFirstPress(m) || ctrlHeld() || altHeld() || shiftHeld() ||
        c->commsInputOpen)
        return false;
    if (isDockedAtTradingOutpost(c) && marketFieldHasKeyboard(c)) return false;
    toggleGameMenu(c);
    return true;
}

bool routeForgeShop(GameClient* c, const RoutedMessage& m) {
    if (!isForgeShopPageActive(c)) return false;
    if (m.message == WM_LBUTTONDOWN) {
        const int32_t code = forgeShopGridHitTest(c, pointerX(m), pointerY(m));
        if (code < 0) return false;
        storePointer(c, m);
        c->forgeShopPressed = code;
        capturePointer(m);
        return true;
    }
    if (m.message == WM_LBUTTONUP && c->forgeShopPressed >= 0) {
        storePointer(c, m);
        const int32_t code =
            releasePressed(c->forgeShopPressed, forgeShopGridHitTest(c, pointerX(m), pointerY(m)));
        if (code >= 0) purchaseForgeStockItem(c, code);
        return true;
    }
    return false;
}

void secondFocusReset(GameClient* c, const RoutedMessage& m) {
    if (m.message != WM_KILLFOCUS && m.message != WM_CAPTURECHANGED) return;
    c->mainWindowButtonPressed = -1;
    c->navDragPart = -1;
    c->forgeShopPressed = -1;
    c->stationListPressed = -1;
    c->marketPressedControl = -1;
    // An interrupted press leaves no control pressed: a later release over it must not act.
    c->confirmPressed = -1;
    c->salePressed = -1;
    c->itemMenuPressed = -1;
    c->pressedRenameControl = -1;
    c->shipPanelPressed = -1;
    c->ammoPressed = -1;
    c->gameMenuPressed = -1;
    c->shipSystemsPressed = -1;
    c->shipSystemsSelection.draggedSlider = -1;
    c->shipOverviewPressed = -1;
    c->storeShipPressed = 0;
    c->pressedCargoFilterEntry = -1;
    c->escortLobbyPressedRow = -1;
    c->spectatorBarPressed = -1;
    c->activePilotsCloseArmed = 0;
    c->cancelPressed = 0;
    if (m.message == WM_KILLFOCUS) c->headingEntryActive = 0;
}

bool routeShipOverview(GameClient* c, const RoutedMessage& m) {
    // The release lets the held control go even when the overview stopped taking input while it
    // was held (a chart opened by key): nothing would clear it later and it would stay pressed.
    // It acts only on a control still enabled under the pointer.
    if (m.message == WM_LBUTTONUP && c->shipOverviewPressed >= 0) {
        storePointer(c, m);
        const int32_t pressed = c->shipOverviewPressed;
        c->shipOverviewPressed = -1;
        releasePointer();
        swapHardpoints(c, pressed, hitTestShipOverview(c, pointerX(m), pointerY(m)));
        return true;
    }
    if (!canOpenShipOverview(c)) return false;
    // Escape leaves a category page for the overview; later layers would undock or close.
    const int32_t page = c->shipInfoOpen ? c->shipPanelPage : c->stationPage;
    if (isKeyDown(m, VK_ESCAPE) && page == 0 && c->shipOverviewTab >= 0) {
        resetPanelSelections(c);
        return true;
    }
    // This layer comes before double clicks are turned into presses: a quick second click on
    // the pager or a card is a press too.
    if (isLeftPress(m)) {
        const int32_t control = hitTestShipOverview(c, pointerX(m), pointerY(m));
        if (control < 0) return false;
        storePointer(c, m);
        c->shipOverviewPressed = control;
        // The swap is refused when the loadout changed while the control was held.
        c->shipOverviewPressHash = loadoutFingerprint(c);
        capturePointer(m);
        return true;
    }
    return false;
}

// The SHIP SYSTEMS page: a press holds the control under the pointer (a slider follows the
// pointer from the press on); the release sends a dragged slider's value once, or completes the
// click when the pointer is still on the pressed control.
bool routeShipSystemsPage(GameClient* c, const RoutedMessage& m) {
    ShipSystemsSelection& s = c->shipSystemsSelection;
    // The release ends a drag or a press even when the page went away while it was held: nothing
    // else would let it go.
    const bool held = c->shipSystemsPressed >= 0 || s.draggedSlider >= 0;
    if (!held && !isShipSystemsPageActive(c)) return false;
    const float x = pointerX(m);
    const float y = pointerY(m);
    if (m.message == WM_MOUSEMOVE && s.draggedSlider >= 0) {
        storePointer(c, m);
        setPowerPriorityFromDrag(c, s.draggedSlider, x, false);
        return true;
    }
    if (isLeftPress(m) && isShipSystemsPageActive(c)) {
        const int32_t control = shipSystemsSlotAt(c, x, y);
        if (control < 0) return false;
        storePointer(c, m);
        c->shipSystemsPressed = control;
        if (control == kShipSystemsShieldSlider || control == kShipSystemsCapacitorSlider) {
            s.draggedSlider = control;
            setPowerPriorityFromDrag(c, control, x, false);
        }
        capturePointer(m);
        return true;
    }
    if (m.message == WM_LBUTTONUP && held) {
        storePointer(c, m);
        const int32_t slider = s.draggedSlider;
        s.draggedSlider = -1;
        const int32_t control =
            releasePressed(c->shipSystemsPressed, slider < 0 && isShipSystemsPageActive(c)
                                                      ? shipSystemsSlotAt(c, x, y)
                                                      : kShipSystemsNothing);
        releasePointer();
        if (slider >= 0)
            setPowerPriorityFromDrag(c, slider, x, true);
        else if (control >= 0)
            requestDockService(c, control);
        return true;
    }
    return false;
}

bool routeDockedScreens(GameClient* c, const RoutedMessage& m) {
    if (c->cargoFilterDropdownOpen && isKeyDown(m, VK_ESCAPE)) {
        c->cargoFilterDropdownOpen = 0;
        return true;
    }
    if (routeShipOverview(c, m)) return true;
    return routeShipSystemsPage(c, m);
}

}  // namespace

bool routeModalScreens(GameClient* c, RoutedMessage& m) {
    if (routeSaleConfirmation(c, m)) return true;
    if (routeItemMenu(c, m)) return true;
    if (routeShipNameDialog(c, m)) return true;
    if (routeHangarCards(c, m)) return true;
    if (routeModeSelect(c, m)) return true;
    if (routeAmmoWorkshop(c, m)) return true;
    if (routeContainerPanelKeys(c, m)) return true;
    if (routeFullScreenKeys(c, m)) return true;
    if (routeGameMenu(c, m)) return true;
    if (routeGameMenuKey(c, m)) return true;
    if (routeForgeShop(c, m)) return true;
    secondFocusReset(c, m);
    return routeDockedScreens(c, m);
}

}  // namespace halcyra
