/*
 * Places, draws and opens the tabs of the docked station pages. A tab's place is found by walking
 * the fixed strip order and counting the pages isScreenTabAllowed accepts, so the tabs share the
 * width equally and close up where one is absent. An empty rectangle tells the drawing loop to
 * skip that page. Opening a tab hands over to the astronav screen or clears menu and panel state
 * and stores the new page.
 */
#include "station/hangar/station_tabs.h"

#include <array>

#include "client/game_client.h"
#include "hud/astronav/astronav_rules.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/world_input.h"
#include "sim/travel/docking.h"

namespace halcyra {

namespace {

constexpr Color kStripOutline{0.4f, 0.44f, 0.48f, 0.48f};
// Indexed by page number, not by position in the strip.
constexpr std::array<std::string_view, kStationTabCount> kTabLabels = {
    "CURRENT SHIP",    "",        "", "PILOT VAULT", "HANGAR", "SHIPYARD", "FORGE SHOP",
    "PILOT KNOWLEDGE", "ASTRONAV"};
constexpr std::string_view kNexusShipyardLabel = "LOCAL STARTER";

// Pages 1 and 2 are reached from the CURRENT SHIP page and light its tab.
bool tabSelected(int32_t page, int32_t current) {
    return page == current || (page == 0 && (current == 1 || current == 2));
}

}  // namespace

std::string_view stationTabLabel(int32_t page, bool atNexus) {
    if (page < 0 || page >= kStationTabCount) return {};
    if (page == 5 && atNexus) return kNexusShipyardLabel;
    return kTabLabels[static_cast<size_t>(page)];
}

UiRect availableStationTabs(const GameClient* client, int32_t page, const PanelLayout& layout) {
    if (page == 1 || page == 2) return {};
    int32_t count = 0;
    int32_t position = -1;
    // The walk goes on past the page, since the width needs the full count. If pages 6 and 7 are
    // not allowed, five tabs remain and page 4 has position 3; with a content width of 1000 it
    // starts at 600 and is 200 wide.
    for (int32_t t : kStationStripOrder) {
        if (!isScreenTabAllowed(client, t)) continue;
        if (t == page) position = count;
        ++count;
    }
    // A found page also means the count is at least 1, so the division below cannot be by zero.
    if (position < 0) return {};
    const float width = layout.contentWidth / static_cast<float>(count);
    return {layout.contentX + static_cast<float>(position) * width, layout.titleY, width,
            layout.rowHeight};
}

void drawStationTabStrip(GameClient* client, const PanelLayout& layout) {
    const std::array<Vec2, 4> outline = {
        Vec2{layout.contentX, layout.titleY},
        Vec2{layout.contentX + layout.contentWidth, layout.titleY},
        Vec2{layout.contentX + layout.contentWidth, layout.contentBottom},
        Vec2{layout.contentX, layout.contentBottom}};
    drawPolygon2D(client, outline, kStripOutline, 1.0f);
    // Sends the outline out first, so that the tabs lie over it.
    flushAllLayers(client);
    const bool atNexus = isDockedAtNexus(client);
    for (int32_t page : kStationStripOrder) {
        const UiRect r = availableStationTabs(client, page, layout);
        if (r.width <= 0.0f) continue;
        drawTabButton(client, r, stationTabLabel(page, atNexus), {},
                      tabSelected(page, client->stationPage),
                      client->dockMenuPressed == page || pointerIn(client, r));
    }
}

void openStationTab(GameClient* client, int32_t page) {
    // Astronav leaves early: the stored page, the game menu and the panel selections are not
    // touched here.
    if (page == kAstronavStationPage) {
        openAstronavFromStation(client);
        client->dockMenuPressed = -1;
        return;
    }
    client->gameMenuFlag = 0;
    client->gameMenuPressed = -1;
    resetPanelSelections(client);
    client->stationPage = page;
    client->squadDialogOpen = 0;
}

}  // namespace halcyra
