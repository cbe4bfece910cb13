#include "render/pending_panel_deps.h"

#include <algorithm>

#include "client/game_client.h"
#include "rules/ship_classes.h"
#include "shell/module_hotkeys.h"
#include "sim/module_bar.h"

namespace halcyra {

namespace {

// Lies left of and above the client area, so the inclusive point test never finds a pointer in it.
constexpr UiRect kNowhere{-1.0f, -1.0f, 0.0f, 0.0f};

}  // namespace

bool astronavControlEnabled(const GameClient*, int control) {
    return control == 0;
}

UiRect targetListHeaderRect(const GameClient*) {
    return kNowhere;
}

UiRect targetFilterMenuRect(const GameClient*) {
    return kNowhere;
}

// No filter yet: every contact of the current list passes.
std::span<const SensorContact> listFilteredContacts(const GameClient* client) {
    return currentContacts(client);
}

bool isNavPanelVisible(const GameClient*) {
    return false;
}

UiRect navPanelRect(const GameClient*) {
    return kNowhere;
}

int32_t hitTestNavPanel(const GameClient*, float, float) {
    return -1;
}

UiRect setHeadingButtonRect(const GameClient*) {
    return kNowhere;
}

// The shields entry drives the shields key; a slot of the hull drives its own key.
int32_t hotkeyIndexForEntry(const GameClient* client, int32_t entry) {
    if (entry == 22) return 22;
    const int32_t slots = std::min<int32_t>(shipClass(client->activeShipClass).slotCount,
                                            static_cast<int32_t>(kModuleSlotCount));
    if (entry < 0 || entry >= slots) return -1;
    return moduleSlotHotkeyIndex(client, entry);
}

std::string entryHotkeyText(const GameClient* client, int32_t entry) {
    const int32_t index = hotkeyIndexForEntry(client, entry);
    if (index < 0) return {};
    const uint32_t code = client->moduleHotkeys.codes[static_cast<size_t>(index)];
    return code == 0 ? std::string() : hotkeyDisplayName(code);
}

}  // namespace halcyra
