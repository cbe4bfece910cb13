#pragma once
// The world's small mouse handlers that the window procedure offers each press, release and
// wheel step to, in its fixed order. A press handler records what lies under the pointer and
// says whether it took the press; the matching release acts only when the pointer is still over
// the same element. Also the camera zoom step, the module hotkey rebinding rule, the gate that
// tells whether any modal is up, the quantity field parser and the docked screens' reset.
#include <cstdint>

namespace halcyra {

struct GameClient;
struct ModuleHotkeyTable;

inline constexpr float kCameraZoomMin = 0.18f;
inline constexpr float kCameraZoomMax = 1.05f;
inline constexpr float kEscortZoomMin = 0.24f;
inline constexpr float kEscortZoomMax = 0.72f;
// The zoom shown as 100 percent.
inline constexpr float kCameraZoomReference = 0.72f;
// A press record that was spent closing a menu.
inline constexpr int32_t kPressSpentClosing = -2;

// Press handlers: true when the press was taken.
bool pressInventoryActionMenu(GameClient* client, float x, float y);
bool pressCargoFilterDropdown(GameClient* client, float x, float y);
bool pressFlightHudControl(GameClient* client, float x, float y);
bool pressMiningPanel(GameClient* client, float x, float y);

// Release handlers.
void finishNavPanelClick(GameClient* client, float x, float y);
void pickWorldObjectAtCursor(GameClient* client, float x, float y);
void handleFrontScreenButton(GameClient* client, float x, float y);

// One wheel step of the camera zoom, saved with the settings outside escort missions.
void adjustCameraZoom(GameClient* client, float step);

// Binds `key` to module slot 10-22, swapping with the slot that held it; false (no change) for
// another slot, a key that is not bindable or a key on F1-F10.
bool rebindModuleHotkey(ModuleHotkeyTable& table, int32_t slot, int64_t key);

bool isAnyModalOpen(const GameClient* client);
// The quantity field's digits as a number; 0 when empty, holding anything else or above 65535.
uint32_t parseQuantityText(const GameClient* client);
// Back to the first page of the docked screens with nothing selected.
void resetPanelSelections(GameClient* client);

}  // namespace halcyra
