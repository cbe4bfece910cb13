/*
 * Finds one tab's cell by counting the offered tabs in strip order and splitting the content width
 * evenly among them.
 */
#include "sim/pending_events_rest_deps.h"

#include <algorithm>
#include <array>

#include "client/game_client.h"
#include "render/ui_layout.h"
#include "sim/docking.h"
#include "sim/pending_command_deps.h"

namespace halcyra {

UiRect availableStationTabs(const GameClient* client, int32_t tab, const PanelLayout& layout) {
    static constexpr std::array<int32_t, 7> kStripOrder = {8, 0, 3, 6, 4, 7, 5};
    const bool nexus = isDockedAtNexus(client);
    const auto offered = [nexus](int32_t t) {
        if (t < 3) return true;
        if (nexus) return t == 3 || t == 4 || t == 5 || t == 7 || t == 8;
        return t == 5 || t == 6;
    };
    int32_t count = 0;
    // Away from the Nexus the strip is 0, 6, 5, so tab 6 gets position 1 of 3 and its cell starts
    // a third of the way across.
    int32_t position = -1;
    for (int32_t t : kStripOrder) {
        if (!offered(t)) continue;
        if (t == tab) position = count;
        ++count;
    }
    // Tabs 1 and 2 pass the offered test but are not in the strip order, so they end here too.
    if (position < 0) return {};
    const float width = layout.contentWidth / static_cast<float>(count);
    return {layout.contentX + static_cast<float>(position) * width, layout.titleY, width,
            layout.rowHeight};
}

}  // namespace halcyra
