#pragma once
// The salvage container window: a page of up to twelve tiles of a container's contents, the
// pager, TAKE ALL, the close square and the COLLECT button a right-click puts at the pointer. One
// set of rectangles serves its drawing and its press and release handling; the takes go out
// through `openContainer`, and the collection step keeps the window's state between frames.

#include <cstdint>
#include <string>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct ContainerRow;

// The window's parts; a tile hit is kContainerFirstTile + its index on the page.
inline constexpr int32_t kContainerClose = 0;
inline constexpr int32_t kContainerPreviousPage = 1;
inline constexpr int32_t kContainerNextPage = 2;
inline constexpr int32_t kContainerCollect = 3;
inline constexpr int32_t kContainerTakeAll = 4;
inline constexpr int32_t kContainerFirstTile = 100;

// The window, 0.64 x 0.74 of the letterbox.
UiRect containerWindowRect(const GameClient* client);
// Part 0-4's rectangle; parts outside them have none a pointer can be in.
UiRect containerPanelRect(const GameClient* client, int32_t part);
// Tile `index` (0-11): four columns, three lines.
UiRect containerPanelSubRect(const GameClient* client, int32_t index);
// The pager the previous and next buttons are the ends of.
UiRect containerPagerRect(const GameClient* client);

// Whether a take is under way (TAKE ALL running or an answer awaited): the controls that take
// wait for it.
bool isContainerWindowBusy(const GameClient* client);
// What a press at the point would hit: a part, kContainerFirstTile + a tile, or -1.
int32_t containerWindowPartAt(const GameClient* client, float x, float y);

// The window's press (released false) and release (released true); false only while the window
// is closed.
bool hitTestContainerPanel(GameClient* client, float x, float y, bool released);
// The right press: the tile under the pointer becomes the row COLLECT takes, and COLLECT moves to
// the pointer; false only while the window is closed.
bool hitTestContainerTransfer(GameClient* client, float x, float y);

// The display name of a row by what it holds: an item with its roll, a blueprint, a hull core,
// a resource amount, BURST, or "RECOVERED SUPPLY".
void containerRowName(const GameClient* client, std::string* name, const ContainerRow& row);

void drawContainerWindow(GameClient* client);

}  // namespace halcyra
