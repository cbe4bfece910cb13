#pragma once
// The pilot guide ("PILOT GUIDE · CONTROLS"): a modal sheet over the flight view with two pages,
// FLIGHT COMMANDS (a fixed table of the flight keys) and MODULE BINDINGS (the ability modules
// whose hotkeys the pilot rebinds, with RESET DEFAULTS), a SECOND DISPLAY toggle beside the page
// tabs and a close button. Its controls answer as flight HUD control codes; the drawing and the hit
// test take their rectangles from the functions below. What a control does on release lives with
// the hotkey rebinding (shell/routing/hotkey_rebind.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// The guide's flight HUD control codes; 100 + i is row i of the MODULE BINDINGS list.
inline constexpr int32_t kGuideFlightTabControl = 10;
inline constexpr int32_t kGuideBindingsTabControl = 11;
inline constexpr int32_t kGuideResetControl = 12;
inline constexpr int32_t kGuideCloseControl = 13;
inline constexpr int32_t kGuideSecondDisplayControl = 27;
inline constexpr int32_t kGuideFirstRowControl = 100;
inline constexpr int32_t kGuideLastRowControl = 199;

// One line of the FLIGHT COMMANDS page: the key as its cap shows it, and what it does.
struct FlightCommand {
    std::string_view key;
    std::string_view action;
};
inline constexpr size_t kFlightCommandCount = 24;
extern const std::array<FlightCommand, kFlightCommandCount> kFlightCommands;

// The sheet's panel inside the letterbox.
UiRect pilotGuidePanelRect(const GameClient* client);
// The SECOND DISPLAY toggle shows (and answers) with two monitors or the companion display chosen.
bool isSecondDisplayToggleShown(const GameClient* client);
// The FLIGHT COMMANDS and MODULE BINDINGS tabs and the SECOND DISPLAY toggle, by control code.
UiRect pilotGuideTabRect(const GameClient* client, int32_t code);
UiRect pilotGuideCloseRect(const GameClient* client);
UiRect resetDefaultsRect(const GameClient* client);
// Row i of the MODULE BINDINGS list: three columns of at least five rows.
UiRect bindingRowRect(const GameClient* client, int32_t i);
// Row i of the FLIGHT COMMANDS table: its action line and its key cap under it, whose width grows
// with the key's length.
UiRect flightCommandActionRect(const GameClient* client, size_t row);
UiRect flightCommandKeyCapRect(const GameClient* client, size_t row);

// The guide's control code under a point (edges included), -1 for none. Rows and RESET DEFAULTS
// answer only on the MODULE BINDINGS page.
int32_t pilotGuideControlAt(const GameClient* client, float x, float y);

// Draws the guide while it is open; nothing otherwise.
void drawPilotGuide(GameClient* client);

}  // namespace halcyra
