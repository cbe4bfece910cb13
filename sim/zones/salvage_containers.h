#pragma once
// Salvage containers: loose pickups gathered into containers, the container panel and the hover
// card over a container, and the key command that turns the weapons on the selected target.

#include <cstdint>

namespace halcyra {

struct GameClient;
struct ItemRecord;

// A row of a container page the hold refused, kept to know when it would fit.
struct RefusedContainerRow {
    uint32_t id = 0;
    uint8_t pickupKind = 0;
    uint8_t itemKind = 255;
};

void updateSalvageContainers(GameClient* client, float dt);
void updateContainerPanel(GameClient* client, float dt);
void updateContainerHover(GameClient* client, float dt);

// Puts a picked-up item into the active ship's cargo; false (with "CARGO HOLD FULL") when the
// hold has no room or no free stack.
bool pickUpItemIntoCargo(GameClient* client, const ItemRecord& item);

// Engage turns the weapons (or, on an asteroid, the mining lasers) on the selected target;
// release stands every weapon and mining laser down.
void engageSelectedTarget(GameClient* client, bool engage);

}  // namespace halcyra
