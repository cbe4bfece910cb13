#pragma once
// Operations the key commands, the flight HUD controls and the companion window call whose owners
// are not in the tree yet. Each gives its callers the simplest sound answer for now.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct ModuleHotkeyTable;
struct TextFieldSpec;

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
// Typed characters into a text field by its kind and limit; true when the text changed.
bool editTextField(TextFieldSpec& spec, std::string& text, uint32_t character);
int32_t hitTestZoneChartPanel(const GameClient* client, float x, float y);
UiRect zoneChartOverlayRect(const GameClient* client);
void pickHeadingOnChart(GameClient* client, float x, float y);
void syncPilotBookmarks(GameClient* client);
// The nav panel element's rectangle for the display being handled; empty when it has none.
UiRect navPanelElementRect(const GameClient* client, int32_t element);
void pressNavPanelButton(GameClient* client, int32_t element);
void dragHeadingDial(GameClient* client, float x, float y);
void dragThrottleSlider(GameClient* client, float y);
void finishNavPanelClick(GameClient* client, float x, float y);
bool windowButtonsMouse(GameClient* client, uint32_t message, float x, float y);
bool onCommsWindowMouse(GameClient* client, uint32_t message, float x, float y);

}  // namespace halcyra
