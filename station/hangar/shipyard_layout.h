#pragma once
// The SHIPYARD page: its design groups and the rectangles of the group tabs, the class cards, the
// build button and the Nexus commission button. Drawing and the click handler take every
// rectangle from here.
#include <array>
#include <cstdint>
#include <string_view>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct PanelLayout;

inline constexpr int32_t kShipyardStationPage = 5;

// A design group: its tab label and its run of hull classes, four cards to a row.
struct ShipyardGroup {
    std::string_view label;
    int32_t firstClass;
    int32_t classCount;
};
inline constexpr std::array<ShipyardGroup, 3> kShipyardGroups = {{
    {"GENERAL DESIGNS", 1, 8},
    {"GUNSHIP DESIGNS", 9, 5},
    {"MINING SHIPS", 14, 5},
}};
inline constexpr int32_t kShipyardGroupCount = static_cast<int32_t>(kShipyardGroups.size());

// The group shown for a stored group number; out-of-range values show group 0.
const ShipyardGroup& shipyardGroupRow(int32_t group);
// Shows a group and selects its first class, as its tab and the module bar's group buttons do;
// a group outside 0-2 changes nothing.
void selectShipyardGroup(GameClient* client, int32_t group);

UiRect shipyardGroupTabRect(const PanelLayout& layout, int32_t group);
// Card n of the shown group, n = hull class minus the group's first class.
UiRect shipyardClassCardRect(const PanelLayout& layout, int32_t card);
UiRect shipyardBuildButtonRect(const PanelLayout& layout);
UiRect shipyardCommissionRect(const PanelLayout& layout);

}  // namespace halcyra
