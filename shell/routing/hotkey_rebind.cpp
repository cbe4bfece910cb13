/*
 * Runs key binding in the pilot guide and converts hotkey lists kept from older layouts.
 * hotkeyRebindSlot holds the chosen entry, or -1 for none, and hotkeyPrompt the text that goes
 * with it. runHotkeyGuideControl chooses a row, and the next key reaches rebindModuleKeyWithShift,
 * which tries to bind it and then clears the choice. Keys are bound only on the bindings tab, and
 * changes to the key table end with saveSettings.
 */
#include "shell/routing/hotkey_rebind.h"

#include <algorithm>
#include <array>
#include <string>

#include "client/game_client.h"
#include "frontend/field_guide_pages.h"
#include "hud/modules/module_bar_drawing.h"
#include "hud/modules/module_bindings.h"
#include "platform/window/window.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "shell/audio_engine.h"
#include "shell/routing/module_hotkeys.h"
#include "shell/settings.h"
#include "sim/commands/world_input.h"
#include "sim/modules/module_bar.h"

namespace halcyra {
namespace {

constexpr int32_t kShieldsEntry = kShieldsBindingEntry;
// The old lists kept the shields key at this fixed index, apart from the keys numbered by module
// slot.
constexpr int32_t kLegacyShieldsEntry = 22;
constexpr uint32_t kOldShieldsDefault = 'B';

// The slots the old layouts counted, in their order: fitted slots within the hull's slot count.
size_t activeSlotCount(const GameClient* client) {
    return std::min<size_t>(shipClass(client->activeShipClass).slotCount, kModuleSlotCount);
}

// The keys the old layouts gave running index i by default; such a key carries no choice.
bool isOldDefaultKey(size_t i, uint32_t code) {
    // An index below 10 has two defaults: index 2 counts as unchanged with code 114 or '3', index
    // 9 with 121 or '0'. Index 14 has only 65650.
    if (i <= 11 && code == 112 + i) return true;
    if (i >= 12 && i <= 21 && code == 65648 + (i - 12)) return true;
    if (i <= 9 && code == static_cast<uint32_t>(i == 9 ? '0' : '1' + i)) return true;
    return false;
}

void selectGuideTab(GameClient* client, bool flightTab) {
    // Changing tabs drops a choice in progress, so a later key cannot bind a row picked before.
    client->pilotGuideFlightTab = flightTab ? 1 : 0;
    client->hotkeyRebindSlot = -1;
    client->hotkeyPrompt.clear();
}

void restoreDefaultHotkeys(GameClient* client) {
    // A legacy list still waiting is dropped too; otherwise a later migrateLegacyHotkeys would
    // apply it over the restored defaults.
    client->legacyHotkeysKept = 0;
    client->legacyHotkeysText.clear();
    defaultModuleHotkeys(&client->moduleHotkeys);
    client->hotkeyRebindSlot = -1;
    client->hotkeyPrompt = "DEFAULT HOTKEYS RESTORED";
    saveSettings(client);
}

void selectRebindRow(GameClient* client, int32_t index) {
    const BindableModules rows = bindableModules(client);
    // `index` is a position in the list of bindable modules, while hotkeyRebindSlot keeps the
    // entry found there. A position outside the list leaves the current choice as it is.
    if (index < 0 || static_cast<size_t>(index) >= rows.count) return;
    const int32_t row = rows.entries[static_cast<size_t>(index)];
    client->hotkeyRebindSlot = row;
    client->hotkeyPrompt = "PRESS A NEW KEY FOR ";
    client->hotkeyPrompt += bindingEntryName(client, row);
}

}  // namespace

void migrateLegacyHotkeys(GameClient* client) {
    if (!client->legacyHotkeysKept) return;
    const ModuleHotkeyTable legacy = client->legacyHotkeys;
    // Clearing the flag makes the list apply only once. The new table starts from the defaults,
    // which stay wherever the old key was itself a default.
    client->legacyHotkeysKept = 0;
    client->legacyHotkeysText.clear();
    defaultModuleHotkeys(&client->moduleHotkeys);

    const size_t slots = activeSlotCount(client);
    // With two fitted hardpoints the count reaches 2 in the first loop, so the first ability
    // module reads legacy.codes[2].
    size_t legacyIndex = 0;
    // The old layouts numbered the hardpoints first; they keep their fixed keys now.
    for (size_t s = 0; s < slots; ++s) {
        const ModuleSlot& slot = client->moduleSlots[s];
        if (slot.present && takesHardpoint(slot.kind)) ++legacyIndex;
    }
    std::array<bool, kModuleHotkeyCount> claimed{};
    for (size_t s = 0; s < slots; ++s) {
        const ModuleSlot& slot = client->moduleSlots[s];
        if (!slot.present || takesHardpoint(slot.kind) || !isAbilityModuleKind(slot.kind)) continue;
        // Each fitted ability module uses up an old index, even when it is skipped below. Modules
        // of the same kind share one entry, and the first of them claims it.
        const size_t i = legacyIndex++;
        const int32_t entry = abilityHotkeyIndex(slot.kind);
        if (entry < 0 || claimed[static_cast<size_t>(entry)] || i >= kModuleHotkeyCount - 1)
            continue;
        claimed[static_cast<size_t>(entry)] = true;
        const uint32_t code = legacy.codes[i];
        if (!isOldDefaultKey(i, code)) rebindModuleHotkey(client->moduleHotkeys, entry, code);
    }
    const uint32_t shields = legacy.codes[kLegacyShieldsEntry];
    // Zero and the old default carry no choice, so the new shields default stays.
    if (shields != 0 && shields != kOldShieldsDefault)
        rebindModuleHotkey(client->moduleHotkeys, kShieldsEntry, shields);
    saveSettings(client);
}

// The guide covers the flight view: a held thrust stops when it opens and when it closes.
void promptRebindModule(GameClient* client) {
    client->pilotGuideOpen = 1;
    selectGuideTab(client, true);
    stopThrust(client);
}

void cancelHotkeyRebind(GameClient* client) {
    // The mark is cleared once used, so a later close does not open the field guide again.
    if (client->returnToFieldGuide) {
        client->fieldGuideOpen = 1;
        client->fieldGuidePage = 0;
        resetFieldGuidePage(client);
        client->returnToFieldGuide = 0;
    }
    client->pilotGuideOpen = 0;
    client->hotkeyRebindSlot = -1;
    client->hotkeyPrompt.clear();
    stopThrust(client);
}

void rebindModuleKey(GameClient* client, int virtualKey) {
    rebindModuleKeyWithShift(client, virtualKey,
                             platform::keyDownInMessageState(platform::VK_SHIFT));
}

void rebindModuleKeyWithShift(GameClient* client, int virtualKey, bool shift) {
    if (!client->pilotGuideOpen) return;
    const bool escape = virtualKey == platform::VK_ESCAPE;
    // On the flight tab Escape closes the guide and other keys do nothing.
    if (client->pilotGuideFlightTab) {
        if (escape) cancelHotkeyRebind(client);
        return;
    }
    const int32_t row = client->hotkeyRebindSlot;
    if (escape) {
        // Escape backs out one step at a time: first the chosen row, then the guide.
        if (row < 0) {
            cancelHotkeyRebind(client);
        } else {
            client->hotkeyRebindSlot = -1;
            client->hotkeyPrompt = "REBIND CANCELLED  SELECT AN ACTIVE MODULE";
        }
        return;
    }
    if (row < 0) {
        client->hotkeyPrompt = "SELECT AN ACTIVE MODULE FIRST";
        return;
    }
    if (virtualKey < 0 || virtualKey > 0xFF) return;
    const uint32_t code = static_cast<uint32_t>(virtualKey) | (shift ? kHotkeyShift : 0);
    // A refused key leaves the row chosen, so another key can be pressed straight away.
    if (!isBindableKey(code) || isPlainF1toF10(code)) {
        client->hotkeyPrompt = isHotkeyCharReserved(static_cast<uint32_t>(virtualKey))
                                   ? "THAT KEY IS RESERVED FOR FLIGHT OR INTERFACE CONTROL"
                                   : "USE AN AVAILABLE LETTER OR SHIFT+F1–F10";
        return;
    }
    const int32_t entry = hotkeyIndexForEntry(client, row);
    const bool bound = rebindModuleHotkey(client->moduleHotkeys, entry, code);
    // A row whose key cannot change (a weapon's fixed key, a module no longer fitted) says so
    // rather than claiming an assignment that did not happen.
    client->hotkeyPrompt = bindingEntryName(client, row);
    client->hotkeyPrompt += bound ? " ASSIGNED TO " : " NOT ASSIGNED TO ";
    client->hotkeyPrompt += hotkeyDisplayName(code);
    // The choice ends whether or not the key was bound, but only a real change is saved.
    client->hotkeyRebindSlot = -1;
    if (bound) saveSettings(client);
}

bool runHotkeyGuideControl(GameClient* client, int32_t code) {
    switch (code) {
        case kGuideFlightTabControl:
            selectGuideTab(client, true);
            return true;
        case kGuideBindingsTabControl:
            selectGuideTab(client, false);
            return true;
        case kGuideResetControl:
            // Reset acts only on the bindings tab, yet it counts as handled on both, so
            // runFlightHudControl does not go on to look the code up.
            if (!client->pilotGuideFlightTab) restoreDefaultHotkeys(client);
            return true;
        case kGuideCloseControl:
            cancelHotkeyRebind(client);
            return true;
        default:
            break;
    }
    // Row codes become list positions from 0: kGuideFirstRowControl + 3 is the fourth row.
    if (code < kGuideFirstRowControl || code > kGuideLastRowControl) return false;
    selectRebindRow(client, code - kGuideFirstRowControl);
    return true;
}

}  // namespace halcyra
