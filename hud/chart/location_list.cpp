/*
 * Builds the chart's location list from the zone layout and the pilot's bookmarks, and answers
 * whether the zone and its map can be used. The list is filled in a fixed order: bookmarks, then
 * sites grouped by kind, then an unknown rift if one is flagged. Entries are written over those of
 * the previous fill, with a running count that trims the vector at the end. Paging works from the
 * entry count, and the zone queries share one test that the held layout belongs to the current
 * instance.
 */
#include "hud/chart/location_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>

#include "client/game_client.h"
#include "hud/location_kind.h"
#include "net/messages/zone_layout.h"
#include "sim/flight/navigation_commands.h"
#include "sim/zones/zone_labels.h"

namespace halcyra {
namespace {

// The kinds the list shows, in the order it shows them; every other kind stays off the list.
constexpr std::array<uint8_t, 15> kListedKindOrder = {20, 18, 15, 1, 19, 13, 14, 12,
                                                      2,  6,  7,  8, 9,  10, 11};
constexpr uint8_t kSurfaceSystemClass = 2;
// These are bits of a rift site's flags and can be combined; riftEntranceName tests them in this
// order, so a site with 8 and 1 set reads as an escort mission.
constexpr uint8_t kRiftEscortMission = 8;
constexpr uint8_t kRiftExitToSystem = 4;
constexpr uint8_t kRiftAscend = 1;

// The server's bookmark list: a count, then fixed records.
constexpr size_t kBookmarkCountAt = 13;
// Record i starts at 14 + 47 * i, so record 2 starts at byte 108.
constexpr size_t kBookmarkFirstAt = 14;
constexpr size_t kBookmarkRecordSize = 47;
// Offsets from here on count from the start of a record, whose byte 0 is the slot.
constexpr size_t kBookmarkZoneAt = 1;
constexpr size_t kBookmarkXAt = 6;
constexpr size_t kBookmarkYAt = 10;
constexpr size_t kBookmarkNameAt = 14;
constexpr size_t kBookmarkNameLimit = 32;

// The next entry of a list being refilled: an entry kept from the last fill keeps its name's
// storage, so a list refilled every frame allocates nothing once it has reached its size.
LocationEntry& nextEntry(std::vector<LocationEntry>& out, size_t& used) {
    // Growing the vector can move its entries, so the returned reference holds only until the next
    // call. Flags alone are reset; the caller must set id, kind, position and name, or the last
    // fill's values remain.
    if (used == out.size()) out.emplace_back();
    LocationEntry& e = out[used++];
    e.flags = 0;
    return e;
}

// What a rift entrance leads to, by its flags; null keeps the kind's name.
const char* riftEntranceName(const ZoneLayout& layout, const ZoneSite& site) {
    if (site.flags & kRiftEscortMission) return "ESCORT MISSION";
    if (site.flags & kRiftExitToSystem) return "EXIT TO SYSTEM";
    if (site.flags & kRiftAscend) return "ASCEND";
    // Without any of the bits, a nonzero low level means the entrance leads further down.
    return layout.levelLow != 0 ? "DESCEND" : nullptr;
}

// Depots and recognised rift entrances get their own names; everything else, including a rift
// without a special name, uses the name of its kind.
void assignSiteName(const GameClient* client, const ZoneLayout& layout, const ZoneSite& site,
                    std::string& name) {
    const auto kind = static_cast<LocationKind>(site.kind);
    if (kind == LocationKind::ResourceDepot) {
        resourceDepotLabel(static_cast<int32_t>(site.id), true, name);
        return;
    }
    if (kind == LocationKind::FrequencyRiftEntrance) {
        if (const char* rift = riftEntranceName(layout, site)) {
            name = rift;
            return;
        }
    }
    // Site ids past the signed range name no graveyard front.
    const int32_t key = site.id <= INT32_MAX ? static_cast<int32_t>(site.id) : -1;
    name = locationTypeName(client, site.kind, key);
}

// Runs of equal adjacent names among entries [first, end) are told apart by their place in the
// run.
void numberEqualNames(std::vector<LocationEntry>& entries, size_t first, size_t end) {
    // "A", "A", "B" becomes "A 1", "A 2", "B". Equal names that are not neighbours are not joined
    // into one run. The run's end is found before any name changes, since the added number would
    // break the comparison.
    while (first < end) {
        size_t runEnd = first + 1;
        while (runEnd < end && entries[runEnd].name == entries[first].name)
            ++runEnd;
        if (runEnd - first >= 2) {
            for (size_t i = first; i < runEnd; ++i) {
                entries[i].name += ' ';
                entries[i].name += std::to_string(i - first + 1);
            }
        }
        first = runEnd;
    }
}

// Bookmarks of this zone, the last record first; a record with a slot outside 0-31 or a
// position that is not a number is dropped.
void addBookmarks(const GameClient* client, std::vector<LocationEntry>& out, size_t& used) {
    if (!isInSurfaceSystem(client)) return;
    const PilotBookmarksImage* image = client->network.pilotBookmarks();
    if (image == nullptr) return;
    const std::span<const uint8_t> m(*image);
    // The count byte is capped at the number of slots, which bounds the record offsets computed
    // below.
    const size_t count = std::min<size_t>(m[kBookmarkCountAt], kBookmarkSlotCount);
    for (size_t i = count; i-- > 0;) {
        const std::span<const uint8_t> r =
            m.subspan(kBookmarkFirstAt + i * kBookmarkRecordSize, kBookmarkRecordSize);
        if (r[0] >= kBookmarkSlotCount || r[kBookmarkZoneAt] != client->currentZoneKind) continue;
        float x = 0, y = 0;
        // The floats sit at unaligned offsets, so they are copied out bytewise instead of being
        // read through a cast pointer.
        std::memcpy(&x, r.data() + kBookmarkXAt, sizeof x);
        std::memcpy(&y, r.data() + kBookmarkYAt, sizeof y);
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        const char* name = reinterpret_cast<const char*>(r.data() + kBookmarkNameAt);
        LocationEntry& e = nextEntry(out, used);
        // The slot is shifted by kBookmarkIdBase, so adding the base to the id gives the slot
        // back.
        e.id = static_cast<int32_t>(r[0] - kBookmarkIdBase);
        // Bookmarks carry the Nexus kind, so kind alone does not tell the two apart.
        e.kind = static_cast<uint8_t>(LocationKind::Nexus);
        e.position = {x, y};
        // A name that fills all 32 bytes has no terminator, hence the bounded length.
        e.name.assign(name, strnlen(name, kBookmarkNameLimit));
    }
}

// A layout may be held for an instance other than the one the client is in; only matching ids
// count as applied.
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
    fillLocationList(client, list);
    return list;
}

// Reuses `out` as storage, so its old contents do not survive. With no layout the list ends up
// empty, bookmarks included.
void fillLocationList(const GameClient* client, std::vector<LocationEntry>& out) {
    size_t used = 0;
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout != nullptr) {
        addBookmarks(client, out, used);
        // Numbering starts after the bookmarks, so names the pilot typed are left as they are.
        const size_t firstSite = used;
        // The outer loop over kinds sets the order, and sites of one kind keep their layout order.
        // This also puts equal names of a kind near each other for the numbering.
        for (const uint8_t kind : kListedKindOrder) {
            for (const ZoneSite& site : layout->sites) {
                if (site.kind != kind) continue;
                LocationEntry& e = nextEntry(out, used);
                e.id = static_cast<int32_t>(site.id);
                e.kind = site.kind;
                e.position = {site.x, site.y};
                e.flags = site.flags;
                assignSiteName(client, *layout, site, e.name);
            }
        }
        numberEqualNames(out, firstSite, used);
        // Added after the numbering, so its name gets no suffix.
        if (client->unknownPortalFlag && !client->escortInstance && !client->inAlienWreckageField) {
            LocationEntry& rift = nextEntry(out, used);
            rift.id = kUnknownRiftEntryId;
            rift.kind = static_cast<uint8_t>(LocationKind::FrequencyRiftEntrance);
            rift.position = client->unknownPortalPoint;
            rift.name = "UNKNOWN FREQUENCY RIFT";
        }
    }
    // Drops entries left over from a longer previous fill.
    out.resize(used);
}

// Builds the whole list just to count it; a caller that already has the list should pass its size
// to the overload below.
int32_t zoneListPageCount(const GameClient* client) {
    return zoneListPageCount(buildLocationList(client).size());
}

int32_t zoneListCurrentPage(const GameClient* client) {
    return zoneListCurrentPage(client, buildLocationList(client).size());
}

// Rounds up, and an empty list still has one page, so the last page index is never negative.
int32_t zoneListPageCount(size_t entries) {
    const size_t pages = (entries + kLocationRowsPerPage - 1) / kLocationRowsPerPage;
    return static_cast<int32_t>(std::clamp<size_t>(pages, 1, INT32_MAX));
}

// Clamps the stored page for this call without writing it back, so a list that shrank still shows
// a valid page.
int32_t zoneListCurrentPage(const GameClient* client, size_t entries) {
    return std::clamp(client->zoneListPage, 0, zoneListPageCount(entries) - 1);
}

const ZoneLayout* currentZoneLayout(const GameClient* client) {
    const ZoneLayout* layout = client->network.zoneLayout();
    return isHeldLayoutApplied(client, layout) ? layout : nullptr;
}

bool isInSurfaceSystem(const GameClient* client) {
    const ZoneLayout* layout = surveyedLayout(client);
    return layout != nullptr && layout->zoneClass == kSurfaceSystemClass && layout->levelLow == 0;
}

// Wider than isInSurfaceSystem: a layout of any class also qualifies when its low level is not 0.
bool isSurveyableZone(const GameClient* client) {
    const ZoneLayout* layout = surveyedLayout(client);
    return layout != nullptr && (layout->zoneClass == kSurfaceSystemClass || layout->levelLow != 0);
}

// Other screens and modes that would compete with the map block it, and so does a pending hotkey
// rebind, marked by a slot of 0 or more.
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
