#pragma once
// Small rules other screens call: the two buttons of the front screen's login form, and the
// quantity the item action panel starts from.
#include <cstdint>

namespace halcyra {

struct GameClient;
struct InventoryEntry;

inline constexpr int32_t kLoginConfirmButton = 0;
inline constexpr int32_t kLoginSwitchButton = 1;

// Button 0 logs in (or creates the pilot on the creation form); button 1 switches between
// logging in and creating a pilot. Other values do nothing.
void loginFormButton(GameClient* client, int32_t button);

// Takes the selected stack's natural quantity when the selection or the cargo changed since the
// last call; otherwise keeps the quantity the pilot chose.
void refreshSelectedStackQuantity(GameClient* client, const InventoryEntry& entry);

}  // namespace halcyra
