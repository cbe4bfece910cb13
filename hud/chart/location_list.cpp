#include "hud/chart/location_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>

#include "client/game_client.h"
#include "hud/location_kind.h"
#include "net/zone_layout.h"
#include "sim/navigation_commands.h"
#include "sim/zone_labels.h"

namespace halcyra {
namespace {

// The kinds the list shows, in the order it shows them; every other kind stays off the list.
constexpr std::array<uint8_t, 15> kListedKindOrder = {20, 18, 15, 1, 19, 13, 14, 12,
                                                      2,  6,  7,  8, 9,  10, 11};
constexpr uint8_t kSurfaceSystemClass = 2;
constexpr uint8_t kRiftEscortMission = 8;
constexpr uint8_t kRiftExitToSystem = 4;
constexpr uint8_t kRiftAscend = 1;

// The server's bookmark list: a count, then fixed records.
constexpr size_t kBookmarkCountAt = 13;
constexpr size_t kBookmarkFirstAt = 14;
constexpr size_t kBookmarkRecordSize = 47;
constexpr size_t kBookmarkZoneAt = 1;
constexpr size_t kBookmarkXAt = 6;
constexpr size_t kBookmarkYAt = 10;
constexpr size_t kBookmarkNameAt = 14;
constexpr size_t kBookmarkNameLimit = 32;

std::string siteName(const GameClient* client, const ZoneLayout& layout, const ZoneSite& site) {
    const auto kind = static_cast<LocationKind>(site.kind);
    if (kind == LocationKind::ResourceDepot)
        return resourceDepotLabel(static_cast<int32_t>(site.id), true);
    if (kind == LocationKind::FrequencyRiftEntrance) {
        if (site.flags & kRiftEscortMission) return "ESCORT MISSION";
        if (site.flags & kRiftExitToSystem) return "EXIT TO SYSTEM";
        if (site.flags & kRiftAscend) return "ASCEND";
        if (layout.levelLow != 0) return "DESCEND";
    }
    // Site ids past the signed range name no graveyard front.
    const int32_t key = site.id <= INT32_MAX ? static_cast<int32_t>(site.id) : -1;
    return std::string(locationTypeName(client, site.kind, key));
}

// Runs of equal adjacent names are told apart by their place in the run.
void numberEqualNames(std::vector<LocationEntry>& entries) {
    size_t first = 0;
    while (first < entries.size()) {
        size_t end = first + 1;
        while (end < entries.size() && entries[end].name == entries[first].name)
            ++end;
        if (end - first >= 2) {
            for (size_t i = first; i < end; ++i)
                entries[i].name += " " + std::to_string(i - first + 1);
        }
        first = end;
    }
}

// Bookmarks of this zone, the last record first; a record with a slot outside 0-31 or a
// position that is not a number is dropped.
void prependBookmarks(const GameClient* client, std::vector<LocationEntry>& list) {
    if (!isInSurfaceSystem(client)) return;
    const PilotBookmarksImage* image = client->network.pilotBookmarks();
    if (image == nullptr) return;
    const std::span<const uint8_t> m(*image);
    const size_t count = std::min<size_t>(m[kBookmarkCountAt], kBookmarkSlotCount);
    std::vector<LocationEntry> bookmarks;
    for (size_t i = 0; i < count; ++i) {
        const std::span<const uint8_t> r =
            m.subspan(kBookmarkFirstAt + i * kBookmarkRecordSize, kBookmarkRecordSize);
        if (r[0] >= kBookmarkSlotCount || r[kBookmarkZoneAt] != client->currentZoneKind) continue;
        float x = 0, y = 0;
        std::memcpy(&x, r.data() + kBookmarkXAt, sizeof x);
        std::memcpy(&y, r.data() + kBookmarkYAt, sizeof y);
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        const char* name = reinterpret_cast<const char*>(r.data() + kBookmarkNameAt);
        LocationEntry e;
        e.id = static_cast<int32_t>(r[0] - kBookmarkIdBase);
        e.kind = static_cast<uint8_t>(LocationKind::Nexus);
        e.position = {x, y};
        e.name.assign(name, strnlen(name, kBookmarkNameLimit));
        bookmarks.push_back(std::move(e));
    }
    std::reverse(bookmarks.begin(), bookmarks.end());
    list.insert(list.begin(), std::make_move_iterator(bookmarks.begin()),
                std::make_move_iterator(bookmarks.end()));
}

bool isHeldLayoutApplied(const GameClient* client, const ZoneLayout* layout) {
    return layout != nullptr && layout->instanceId == client->zoneInstanceId;
}

// Everything of the surface system test but the zone kind and rift depth.
const ZoneLayout* surveyedLayout(const GameClient* client) {
    if (!client->networkStarted || !client->network.isOnline()) return nullptr;
    if (client->escortInstance || client->inAlienWreckageField) return nullptr;
    return currentZoneLayout(client);
}

}  // namespace

std::vector<LocationEntry> buildLocationList(const GameClient* client) {
    std::vector<LocationEntry> list;
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout == nullptr) return list;
    for (const uint8_t kind : kListedKindOrder) {
        for (const ZoneSite& site : layout->sites) {
            if (site.kind != kind) continue;
            LocationEntry e;
            e.id = static_cast<int32_t>(site.id);
            e.kind = site.kind;
            e.position = {site.x, site.y};
            e.name = siteName(client, *layout, site);
            e.flags = site.flags;
            list.push_back(std::move(e));
        }
    }
    numberEqualNames(list);
    if (client->unknownPortalFlag && !client->escortInstance && !client->inAlienWreckageField) {
        LocationEntry rift;
        rift.id = kUnknownRiftEntryId;
        rift.kind = static_cast<uint8_t>(LocationKind::FrequencyRiftEntrance);
        rift.position = client->unknownPortalPoint;
        rift.name = "UNKNOWN FREQUENCY RIFT";
        list.push_back(std::move(rift));
    }
    prependBookmarks(client, list);
    return list;
}

int32_t zoneListPageCount(const GameClient* client) {
    const auto n = static_cast<int64_t>(buildLocationList(client).size());
    return static_cast<int32_t>(
        std::max<int64_t>(1, (n + kLocationRowsPerPage - 1) / kLocationRowsPerPage));
}

int32_t zoneListCurrentPage(const GameClient* client) {
    return std::clamp(client->zoneListPage, 0, zoneListPageCount(client) - 1);
}

const ZoneLayout* currentZoneLayout(const GameClient* client) {
    const ZoneLayout* layout = client->network.zoneLayout();
    return isHeldLayoutApplied(client, layout) ? layout : nullptr;
}

bool isInSurfaceSystem(const GameClient* client) {
    const ZoneLayout* layout = surveyedLayout(client);
    return layout != nullptr && layout->zoneClass == kSurfaceSystemClass && layout->levelLow == 0;
}

bool isSurveyableZone(const GameClient* client) {
    const ZoneLayout* layout = surveyedLayout(client);
    return layout != nullptr && (layout->zoneClass == kSurfaceSystemClass || layout->levelLow != 0);
}

bool isZoneMapAvailable(const GameClient* client) {
    if (!client->network.isOnline() || currentZoneLayout(client) == nullptr) return false;
    if (client->outOfWorld || client->frontScreen || client->commsInputOpen || client->docked)
        return false;
    if (client->shipInfoOpen || client->inCasino || client->astronavOpen ||
        client->hotkeyRebindSlot >= 0)
        return false;
    return client->zoneTransitionState == 0;
}

}  // namespace halcyra
