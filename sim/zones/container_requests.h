#pragma once
// Salvage containers: viewing a page of a container and taking a row, through the server or,
// playing without it (and inside the alien wreckage field), by the client itself, which then
// writes the answer the server would have sent.

#include <cstdint>

namespace halcyra {

struct GameClient;
struct LocalPickup;

// Opens the container window on a container with nothing chosen or taken yet and asks for its
// first page.
void openContainerWindow(GameClient* client, uint32_t containerId);
// Shows `page` of the container in `containerPanelId`, or takes row `rowId` (0 takes nothing).
// Nothing while an answer is awaited, and one BURST take at a time.
void openContainer(GameClient* client, uint16_t page, uint32_t rowId);
// Writes the local answer for the container in `containerPanelId` into
// `localContainerContents`, taking row `rowId` first when one is given.
void transferContainerLocally(GameClient* client, uint16_t page, uint32_t rowId);
// Collects a pickup into the own ship; true when the pickup is used up.
bool collectPickup(GameClient* client, LocalPickup& pickup);

}  // namespace halcyra
