#include "hud/modules/module_bindings.h"

#include <algorithm>

#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "sim/modules/module_bar.h"

namespace halcyra {

BindableModules bindableModules(const GameClient* client) {
    BindableModules list;
    list.entries[list.count++] = kShieldsBindingEntry;
    // A group is known by the hotkey it answers to; only its first fitted slot gets a row.
    std::array<bool, kModuleHotkeyCount> listed{};
    // Only the hull's own slots: a stale cell past its slot count holds no module a key reaches.
    const size_t slots =
        std::min<size_t>(shipClass(client->activeShipClass).slotCount, kModuleSlotCount);
    for (size_t s = 0; s < slots && list.count < kMaxBindableEntries; ++s) {
        const ModuleSlot& slot = client->moduleSlots[s];
        if (!slot.present) continue;
        const int32_t hotkey = abilityHotkeyIndex(slot.kind);
        if (hotkey < 0 || listed[static_cast<size_t>(hotkey)]) continue;
        listed[static_cast<size_t>(hotkey)] = true;
        list.entries[list.count++] = static_cast<int32_t>(s);
    }
    return list;
}

std::vector<int32_t> listBindableModules(const GameClient* client) {
    const BindableModules list = bindableModules(client);
    return {list.entries.begin(), list.entries.begin() + static_cast<std::ptrdiff_t>(list.count)};
}

std::string_view bindingEntryName(const GameClient* client, int32_t entry) {
    if (entry == kShieldsBindingEntry) return "SHIELDS";
    if (entry < 0 || entry >= static_cast<int32_t>(kModuleSlotCount)) return {};
    return itemKindName(client->moduleSlots[static_cast<size_t>(entry)].kind);
}

}  // namespace halcyra
