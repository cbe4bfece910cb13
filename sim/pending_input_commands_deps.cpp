#include "sim/pending_input_commands_deps.h"

#include <algorithm>
#include <array>

#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "shell/module_hotkeys.h"
#include "sim/module_bar.h"

namespace halcyra {

std::vector<int32_t> listBindableModules(const GameClient* client) {
    std::vector<int32_t> rows{22};
    std::array<bool, kModuleHotkeyCount> listed{};
    const size_t slots =
        std::min<size_t>(shipClass(client->activeShipClass).slotCount, kModuleSlotCount);
    for (size_t s = 0; s < slots; ++s) {
        const ModuleSlot& slot = client->moduleSlots[s];
        if (!slot.present || takesHardpoint(slot.kind)) continue;
        const int32_t entry = abilityHotkeyIndex(slot.kind);
        if (entry < 0 || listed[static_cast<size_t>(entry)]) continue;
        listed[static_cast<size_t>(entry)] = true;
        rows.push_back(static_cast<int32_t>(s));
    }
    return rows;
}

void openStationTab(GameClient* client, int32_t page) {
    client->stationPage = page;
}
void installCargoItem(GameClient*) {}
void recycleSelectedCargoItem(GameClient*) {}
void closeSlotChooser(GameClient*) {}
bool canEscapeRift(const GameClient*) {
    return false;
}
bool isZoneMapAvailable(const GameClient*) {
    return false;
}

int32_t hitTestZoneChartPanel(const GameClient*, float, float) {
    return -1;
}
UiRect zoneChartOverlayRect(const GameClient* client) {
    return UiRect{0, 0, static_cast<float>(client->clientWidth),
                  static_cast<float>(client->clientHeight)};
}
UiRect navPanelElementRect(const GameClient*, int32_t) {
    return UiRect{};
}

}  // namespace halcyra
