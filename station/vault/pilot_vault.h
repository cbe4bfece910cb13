#pragma once
// station/vault/: the two inventory pages of one design, the pilot vault at the Nexus and the
// ship's cargo: the grid of twenty cards a page, the capacity line and bar, the one action button
// (vault expansion or DEPOSIT ALL CARGO) and the side column of inspection, actions and filter.
// The page sends nothing: the station click handlers carry out its controls at the rectangles
// given here.

#include <cstdint>
#include <string>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct PanelLayout;

// Pages of a list of `rows` entries, at least 1.
int32_t inventoryPageCount(size_t rows);
// The page navigator above the grid; its "<" takes the first 16 % and ">" starts at 84 %.
UiRect vaultPagerRect(const PanelLayout& layout);
UiRect vaultPagerButtonRect(const PanelLayout& layout, bool next);
// The action button under the grid: the vault expansion or DEPOSIT ALL CARGO.
UiRect vaultActionButtonRect(const PanelLayout& layout);

// The action button's text, and whether it is enabled, for the vault or the cargo page.
struct VaultActionButton {
    std::string label;
    bool enabled = false;
};
void vaultActionButton(const GameClient* client, bool vault, VaultActionButton* out);

// The used and total capacity units the page shows.
struct InventoryCapacity {
    int64_t used = 0;
    int64_t total = 0;
};
InventoryCapacity inventoryCapacity(const GameClient* client, bool vault);

// Sends the vault expansion when there is one and the balance covers it; true when sent.
bool requestVaultExpansion(GameClient* client);

// Draws the vault (`vault` set) or the ship's cargo page; `buttons` adds the action button and
// the item actions (the hangar's pages), clear on the ship information overlay.
void drawPilotVault(GameClient* client, const PanelLayout& layout, bool buttons, bool vault);

}  // namespace halcyra
