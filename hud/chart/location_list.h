#pragma once
// The places a pilot can pick as a waypoint in the current zone, in the one order the chart's
// list, its map markers, the chart commands and the service search share: the pilot's bookmarks
// of this zone, the layout's sites by kind, then an unknown frequency rift once one is found.
// The list is built afresh on every call; nothing of it is kept.
//
// Also the zone predicates that decide whether the chart, its list and the bookmarks are there
// at all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;
struct ZoneLayout;

struct LocationEntry {
    // A site's id; -2 the unknown rift; a bookmark's slot minus 16777216 (read as unsigned, at
    // least 0xFF000000).
    int32_t id = 0;
    uint8_t kind = 0;  // `LocationKind`; a bookmark is listed as a NEXUS-kind entry (1)
    WorldPoint position;
    std::string name;
    uint8_t flags = 0;  // the site's flag byte, 0 for the unknown rift and bookmarks
};

inline constexpr int32_t kUnknownRiftEntryId = -2;
inline constexpr int32_t kLocationRowsPerPage = 6;

// Empty while no zone layout is held.
std::vector<LocationEntry> buildLocationList(const GameClient* client);
// The same list written over `out`, whose entries and names keep their storage: a screen that
// lists every frame refills one vector and, but for the labels of resource depots, allocates
// nothing once warm.
void fillLocationList(const GameClient* client, std::vector<LocationEntry>& out);
// Pages of six rows, at least one.
int32_t zoneListPageCount(const GameClient* client);
// The stored page brought into the pages the list has now: it may have shrunk since.
int32_t zoneListCurrentPage(const GameClient* client);
// The same for a list already built, of `entries` entries.
int32_t zoneListPageCount(size_t entries);
int32_t zoneListCurrentPage(const GameClient* client, size_t entries);

// The held layout when it is the one the client last applied (the zone it is in); null else.
const ZoneLayout* currentZoneLayout(const GameClient* client);
// Online in the surface system of the applied layout, outside rifts, escort instances and the
// pocket zone behind an unknown portal.
bool isInSurfaceSystem(const GameClient* client);
// The same, but frequency rifts count too: the chart can survey both.
bool isSurveyableZone(const GameClient* client);
// Whether the zone map may be opened now; rifts and escort instances allow it.
bool isZoneMapAvailable(const GameClient* client);

}  // namespace halcyra
