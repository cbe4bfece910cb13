#include "sim/pending_input_commands_deps.h"

#include <algorithm>
#include <array>

#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "shell/module_hotkeys.h"
#include "sim/module_bar.h"

namespace halcyra {

bool rebindModuleHotkey(ModuleHotkeyTable* table, int32_t entry, uint32_t code) {
    if (entry < 10 || entry >= kModuleHotkeyCount) return false;
    if (!isBindableKey(code) || (code >= 112 && code <= 121)) return false;
    std::array<uint32_t, kModuleHotkeyCount>& codes = table->codes;
    const size_t e = static_cast<size_t>(entry);
    if (codes[e] == code) return true;
    for (uint32_t& other : codes) {
        if (other == code) other = codes[e];
    }
    codes[e] = code;
    return true;
}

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

int32_t hitTestFlightHud(const GameClient*, float, float) {
    return -1;
}
int32_t loginOptionAt(const GameClient*, float, float) {
    return -1;
}
void focusPilotNameField(GameClient* client) {
    client->passwordField.focused = 0;
    if (client->pilotNameField.enabled && !client->pilotNameField.locked)
        client->pilotNameField.focused = 1;
}
void focusPasswordField(GameClient* client) {
    client->pilotNameField.focused = 0;
    if (client->passwordField.enabled && !client->passwordField.locked)
        client->passwordField.focused = 1;
}
void openAstronav(GameClient*) {}
void openStationTab(GameClient* client, int32_t page) {
    client->stationPage = page;
}
void installCargoItem(GameClient*) {}
void recycleSelectedCargoItem(GameClient*) {}
void closeSlotChooser(GameClient*) {}
void resetPointerState(GameClient*) {}
bool isModeSelectShownOnline(const GameClient*) {
    return false;
}
bool canEscapeRift(const GameClient*) {
    return false;
}
void openCommsInput(GameClient* client) {
    client->commsInputOpen = 1;
}
bool isZoneMapAvailable(const GameClient*) {
    return false;
}
void cycleChatChannel(GameClient*) {}
void onChatInputChar(GameClient*, uint32_t) {}
bool isZoneLinkReady(const GameClient* client) {
    return client->network.isZoneActive();
}

bool editTextField(TextFieldSpec&, std::string&, uint32_t) {
    return false;
}
int32_t hitTestZoneChartPanel(const GameClient*, float, float) {
    return -1;
}
UiRect zoneChartOverlayRect(const GameClient* client) {
    return UiRect{0, 0, static_cast<float>(client->clientWidth),
                  static_cast<float>(client->clientHeight)};
}
void pickHeadingOnChart(GameClient*, float, float) {}
void syncPilotBookmarks(GameClient*) {}
UiRect navPanelElementRect(const GameClient*, int32_t) {
    return UiRect{};
}
void pressNavPanelButton(GameClient*, int32_t) {}
void dragHeadingDial(GameClient*, float, float) {}
void dragThrottleSlider(GameClient*, float) {}
void finishNavPanelClick(GameClient*, float, float) {}
bool windowButtonsMouse(GameClient*, uint32_t, float, float) {
    return false;
}
bool onCommsWindowMouse(GameClient*, uint32_t, float, float) {
    return false;
}

}  // namespace halcyra
