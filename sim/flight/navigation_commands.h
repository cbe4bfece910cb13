#pragma once
// The pilot's navigation in a surface system: the one waypoint and the commands around it (the
// nearest service, the approach course, the committed course, the typed range, the heading texts)
// and saving the waypoint as a pilot bookmark.

#include <cstdint>
#include <string>
#include <string_view>

#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// A bookmark's waypoint id is its slot minus this.
inline constexpr int64_t kBookmarkIdBase = 16777216;
inline constexpr int32_t kBookmarkSlotCount = 32;

// The bookmark slot a waypoint id stands for, -1 when it is no bookmark's.
int32_t bookmarkSlotOfId(int64_t id);

// Compass degrees 0-359 of a heading angle: 0 points along -y, 90 along +x.
int32_t headingDegrees(float angle);
// Three digits and the degree sign: "007°".
std::string formatHeadingDegrees(float angle);
// "Set heading " and the heading picked on the zone chart.
std::string formatSetHeadingLabel(const GameClient* client);

// Whether a navigation command may be given now. With `allowDuringJump` a command is also taken
// while the server is navigating the ship.
bool canUseNavigation(const GameClient* client, bool allowDuringJump);

// Sets the waypoint; nothing outside a surface system.
void setWaypointToLocation(GameClient* client, WorldPoint position, std::string_view name,
                           int32_t id);
void clearNavigationTarget(GameClient* client);
// The waypoint from the location shared on the selected chat line, when that location lies in
// this zone instance; the selection clears.
void setWaypointToSelectedLocation(GameClient* client);

// Service codes: 1 asteroid belt, 2 resource depot, 4 mining depot, 5 training grounds,
// 6 the Nexus, any other the Veze'v orodev.
uint8_t serviceLocationKind(int32_t service);
bool hasDiscoveredService(const GameClient* client, int32_t service);
void routeToNearestService(GameClient* client, uint8_t locationKind);

// The autopilot's course to the waypoint, or into its dock when it is a dockable site.
void setApproachCourse(GameClient* client);
// Confirms the course chosen on the NAV panel.
void commitCourse(GameClient* client);

void setTargetMenuRange(GameClient* client, float range);
// The target menu's range choice: kept for its command (approach, follow or orbit) and as the
// menu's range, the command restarted on the menu's contact at that range, and the menu closed.
void setNavRangeAndReissue(GameClient* client, float range);
// Applies the range typed into the target menu, or marks the entry invalid.
void applyTypedCommandRange(GameClient* client);

// Opens the bookmark dialog on the waypoint (a new bookmark in the lowest free slot, or a rename
// of the waypoint's own), or fetches the list first when none has come since login.
void openBookmarkDialog(GameClient* client);
// One typed character for the dialog's name; true when the name changed, which also takes back an
// empty-name refusal.
bool typeBookmarkName(GameClient* client, uint32_t character);
// Saves the trimmed name into the dialog's slot; a blank name is refused and the dialog stays.
void syncPilotBookmarks(GameClient* client);
// The typed name stays until the next opening replaces it.
void closeBookmarkDialog(GameClient* client);

}  // namespace halcyra
