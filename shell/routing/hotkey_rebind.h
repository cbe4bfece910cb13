#pragma once
// Rebinding module hotkeys in the pilot guide, and bringing a hotkey list of an older release over
// to the current layout once the active ship is known.
#include <cstdint>

#include "hud/pilot_guide.h"

namespace halcyra {

struct GameClient;

// Applies a kept legacy hotkey list to the active ship's slots, then saves the settings.
void migrateLegacyHotkeys(GameClient* client);

// Opens the pilot guide on its FLIGHT COMMANDS tab with no row selected.
void promptRebindModule(GameClient* client);
// Closes the pilot guide, back to the field guide when it was opened from there.
void cancelHotkeyRebind(GameClient* client);

// A key pressed while the pilot guide is open; Shift is read from the message being handled.
void rebindModuleKey(GameClient* client, int virtualKey);
void rebindModuleKeyWithShift(GameClient* client, int virtualKey, bool shift);

// Runs a released pilot guide control (the tabs, RESET DEFAULTS, close, a bindings row); false
// when the code is not one of them.
bool runHotkeyGuideControl(GameClient* client, int32_t code);

}  // namespace halcyra
