#pragma once
// The nearby-target list's pointer: the left press that records what it hit (the target menu's
// item, the filter header or option, a row's lock strip, a lock card or a locked row), the
// double-click, the release that completes the press, and the wheel over the panel.

#include <cstdint>

namespace halcyra {

struct GameClient;

// True when the list, its menus or a HUD panel took the press; a taken press releases the
// mouse-held flight inputs.
bool pressTargetList(GameClient* client, float x, float y);
// True when the double-click was handled: on a row's body it locks or selects the contact, on
// its lock strip it only keeps the second release from toggling again.
bool handleTargetListDoubleClick(GameClient* client, float x, float y);
// A left press of the list, its filter, a lock card or the target menu waits for its release.
bool isTargetListDragActive(const GameClient* client);
// Completes one pending press, in this order: a row's lock strip (lock, select, unlock), the
// filter header or an option, a lock card or locked row (select); otherwise the target menu.
void handleTargetListRelease(GameClient* client, float x, float y);
// One row per notch over the list panel, towards the end for a negative delta; false elsewhere
// or while world input is not allowed.
bool scrollTargetList(GameClient* client, float x, float y, int32_t delta);

}  // namespace halcyra
