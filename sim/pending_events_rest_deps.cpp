#include "sim/pending_events_rest_deps.h"

#include <algorithm>
#include <array>

#include "client/game_client.h"
#include "net/zone_layout.h"
#include "render/pending_panel_deps.h"
#include "render/ui_layout.h"
#include "rules/byte_codec.h"
#include "sim/docking.h"
#include "sim/pending_command_deps.h"
#include "sim/pending_travel_nav_deps.h"

namespace halcyra {

namespace {

constexpr int32_t kLocationRowsPerPage = 6;

}  // namespace

int32_t zoneListPageCount(const GameClient* client) {
    const auto n = static_cast<int32_t>(buildLocationList(client).size());
    return std::max(1, (n + kLocationRowsPerPage - 1) / kLocationRowsPerPage);
}

int32_t zoneListCurrentPage(const GameClient* client) {
    return std::clamp(client->zoneListPage, 0, zoneListPageCount(client) - 1);
}

ChartMapRect zoneChartMapRect(const GameClient* client) {
    const UiRect l = letterboxRect(client);
    const UiRect o{l.x + 0.012f * l.width, l.y + 0.012f * l.height, 0.976f * l.width,
                   0.976f * l.height};
    ChartMapRect m;
    if (const ZoneLayout* layout = client->network.zoneLayout()) {
        m.hx = std::max(1.0f, layout->halfWidth);
        m.hy = std::max(1.0f, layout->halfHeight);
    }
    const float aw = 0.64f, ah = 0.61f, ax = 0.055f, ay = 0.205f;
    m.s = std::min(aw * o.width / (2 * m.hx), ah * o.height / (2 * m.hy));
    m.w = 2 * m.hx * m.s;
    m.h = 2 * m.hy * m.s;
    m.x = o.x + ax * o.width + (aw * o.width - m.w) / 2;
    m.y = o.y + ay * o.height + (ah * o.height - m.h) / 2;
    return m;
}

std::optional<WorldPoint> nearestUnchartedCell(const ZoneChartMask&, WorldPoint) {
    return std::nullopt;
}

bool waypointInCurrentInstance(const GameClient* client, const SharedLocation& location) {
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout == nullptr || !client->network.isZoneActive() || client->spectatorView ||
        client->unknownPortalFlag)
        return false;
    const std::span<const uint8_t, kSharedLocationSize> l(location);
    if (loadU8<1>(l) != 0) return loadU32<7>(l) == client->zoneInstanceId;
    return layout->zoneClass == 2 && loadU32<3>(l) == layout->zoneId;
}

UiRect availableStationTabs(const GameClient* client, int32_t tab, const PanelLayout& layout) {
    static constexpr std::array<int32_t, 7> kStripOrder = {8, 0, 3, 6, 4, 7, 5};
    const bool nexus = isDockedAtNexus(client);
    const auto offered = [nexus](int32_t t) {
        if (t < 3) return true;
        if (nexus) return t == 3 || t == 4 || t == 5 || t == 7 || t == 8;
        return t == 5 || t == 6;
    };
    int32_t count = 0;
    int32_t position = -1;
    for (int32_t t : kStripOrder) {
        if (!offered(t)) continue;
        if (t == tab) position = count;
        ++count;
    }
    if (position < 0) return {};
    const float width = layout.contentWidth / static_cast<float>(count);
    return {layout.contentX + static_cast<float>(position) * width, layout.titleY, width,
            layout.rowHeight};
}

}  // namespace halcyra
