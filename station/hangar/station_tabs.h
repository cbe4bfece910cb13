#pragma once
// The station tab strip of the docked hangar screen: which station pages have a tab here, where
// each tab lies, how a tab is drawn and what opening it does.
#include <array>
#include <cstdint>
#include <string_view>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct PanelLayout;

inline constexpr int32_t kAstronavStationPage = 8;
// Left to right; Ctrl+1 ... Ctrl+7 open the tab at the same position.
inline constexpr std::array<int32_t, 7> kStationStripOrder = {8, 0, 3, 6, 4, 7, 5};

// The label of a page's tab ("LOCAL STARTER" for the shipyard at the Nexus); empty for pages 1
// and 2, which have no tab.
std::string_view stationTabLabel(int32_t page, bool atNexus);
// The tab rectangle of `page`; empty when the page has no tab shown here.
UiRect availableStationTabs(const GameClient* client, int32_t page, const PanelLayout& layout);
void drawStationTabStrip(GameClient* client, const PanelLayout& layout);
// Callers check isScreenTabAllowed first.
void openStationTab(GameClient* client, int32_t page);

}  // namespace halcyra
