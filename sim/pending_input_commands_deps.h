#pragma once
// Operations the key commands, the flight HUD controls and the companion window call whose owners
// are not in the tree yet. Each gives its callers the simplest sound answer for now.
#include <cstdint>
#include <string_view>
#include <vector>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct ModuleHotkeyTable;

// Changes entry 10-22 to a bindable code (not a plain F1-F10); a code held elsewhere swaps.
bool rebindModuleHotkey(ModuleHotkeyTable* table, int32_t entry, uint32_t code);
// The MODULE BINDINGS rows: 22 (the shields) first, then the first fitted slot of each ability
// entry, in slot order.
std::vector<int32_t> listBindableModules(const GameClient* client);
// The flight HUD control under a point, -1 none.
int32_t hitTestFlightHud(const GameClient* client, float x, float y);
// The login panel's option row under a point: 0, 1 or -1.
int32_t loginOptionAt(const GameClient* client, float x, float y);
void focusPilotNameField(GameClient* client);
void focusPasswordField(GameClient* client);
void openAstronav(GameClient* client);
void openStationTab(GameClient* client, int32_t page);
void installCargoItem(GameClient* client);
void recycleSelectedCargoItem(GameClient* client);
void closeSlotChooser(GameClient* client);
void resetPointerState(GameClient* client);
bool isModeSelectShownOnline(const GameClient* client);
bool canEscapeRift(const GameClient* client);
void openCommsInput(GameClient* client);
bool isZoneMapAvailable(const GameClient* client);
void cycleChatChannel(GameClient* client);
void onChatInputChar(GameClient* client, uint32_t character);
bool isZoneLinkReady(const GameClient* client);

}  // namespace halcyra
