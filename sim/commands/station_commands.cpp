/*
 * Turns control numbers from the ship-systems page, the zone chart and the escort lobby into
 * changes of the client's selection state and requests to the server. The ship-systems page builds
 * up a choice of system, variant and grade, or of an owned drive, and only its confirm control
 * sends it. After a refit or install is sent, a timer refuses the next one while it runs. The
 * chart sets waypoints that a later approach or phase jump uses, and its bookmark requests go
 * through syncBookmarks in the player requests.
 */
#include "sim/commands/station_commands.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "hud/chart/chart_survey.h"
#include "hud/chart/location_list.h"
#include "hud/chart/zone_chart.h"
#include "hud/nav/flight_readouts.h"
#include "net/messages/zone_layout.h"
#include "net/wire/message_framing.h"
#include "rules/byte_codec.h"
#include "rules/fitting_rules.h"
#include "shell/audio_engine.h"
#include "sim/commands/player_requests.h"
#include "sim/commands/world_input.h"
#include "sim/events/fitting_results.h"
#include "sim/flight/flight_controls.h"
#include "sim/flight/navigation_commands.h"
#include "sim/missions/escort_mission.h"
#include "sim/notices.h"
#include "sim/travel/docking.h"
#include "sim/travel/phase_jump.h"
#include "station/forge_shop/forge_shop_layout.h"
#include "station/ship_systems/ship_systems_rules.h"
#include "station/transactions/drive_refit.h"

namespace halcyra {
namespace {

constexpr float kShieldNoticeSeconds = 2.0f;
constexpr float kZoneMapNoticeSeconds = 2.0f;
constexpr float kRefitNoticeSeconds = 3.0f;
constexpr float kBusyNoticeSeconds = 2.0f;
constexpr uint8_t kBookmarkReload = 0;
constexpr uint8_t kBookmarkDelete = 2;
constexpr size_t kBookmarkSlotOffset = kBookmarkOperationOffset + 1;
constexpr float kPhaseJumpNoticeSeconds = 2.0f;
constexpr float kWaypointClearedNoticeSeconds = 1.8f;

// The variant and grade a ship-system item's flags byte encodes.
int32_t itemVariant(uint8_t b) {
    // Bit 1 gives the low bit of the variant and bits 5 and 6 the two above it. For 0x22 the parts
    // are 4 and 2, together 6, and the shift makes that variant 3.
    return (((b >> 3) & 0xC) | (b & 2)) >> 1;
}
int32_t itemGrade(uint8_t b) {
    // The grade is in bits 2 to 4: 0x0C gives 3.
    return (b >> 2) & 7;
}

int32_t wrapInto(int32_t value, int32_t low, int32_t high) {
    const int32_t span = high - low + 1;
    // The remainder of a negative number is negative in C++, hence the second addition: in 0 to 7,
    // stepping down from 0 gives -1, then 7. In 1 to 5, stepping up from 5 gives 1. The range must
    // hold at least one value, or this divides by zero.
    return low + (((value - low) % span) + span) % span;
}

// Starts the choice from the fitted item's own variant and grade and leaves both browsing lists.
// The system is used as an index without a check, so callers must pass a valid one.
void selectShipSystem(GameClient* client, int32_t system) {
    ShipSystemsSelection& s = client->shipSystemsSelection;
    const uint8_t flags = client->shipSystems[static_cast<size_t>(system)].flags;
    s.system = system;
    s.browsingDrives = 0;
    s.driveIndex = 0;
    s.variant = itemVariant(flags);
    s.tier = itemGrade(flags);
    s.browsingReplacements = 0;
}

// The variant the zone's faction forge stocks of `system` (the first forge's past the sixth
// zone); 0 for systems it stocks in more than one form.
int32_t forgeStockedVariant(const GameClient* client, int32_t system) {
    const int32_t zone = client->currentZoneKind;
    const FactionForge& forge =
        factionForgeTable[zone >= 0 && static_cast<size_t>(zone) < factionForgeTable.size()
                              ? static_cast<size_t>(zone)
                              : 0];
    switch (system) {
        case 0:
            return forge.propulsionVariant;
        case 2:
            return forge.reactorVariant;
        case 3:
            return forge.capacitorVariant;
        case 4:
            return forge.shieldVariant;
        default:
            return 0;
    }
}

void toggleReplacementBrowsing(GameClient* client) {
    ShipSystemsSelection& s = client->shipSystemsSelection;
    // The forge fabricates hull plating on its own shop page, not through a refit.
    if (s.system == kHullPlatingSystem && isDockedAtForge(client)) {
        resetPanelSelections(client);
        client->stationPage = kForgeShopStationPage;
        client->forgeStockCategory = kForgeCategoryPlating;
        return;
    }
    // Only opening the list takes the forge's variant; closing it keeps the variant last chosen.
    if (!s.browsingReplacements) s.variant = forgeStockedVariant(client, s.system);
    s.browsingReplacements = !s.browsingReplacements;
    // Systems from 2 up have grades 1 to 5, so a fitted grade of 0 becomes 1 here and a 7 becomes
    // 5.
    if (s.system >= 2) s.tier = std::clamp(s.tier, 1, 5);
}

// Both ends wrap: propulsion and hull plating go from 7 on to 0, the other systems from 5 on to 1.
void stepGrade(ShipSystemsSelection& s, int32_t step) {
    if (s.system == kPropulsionSystem || s.system == kHullPlatingSystem)
        s.tier = wrapInto(s.tier + step, 0, 7);
    else
        s.tier = wrapInto(s.tier + step, 1, 5);
}

// A refit or install waits for the server's ship result: a second request before it arrives
// (a double click) would act on a ship that has already changed.
bool shipyardActionRunning(GameClient* client) {
    if (client->shipyardActionTimer <= 0.0f) return false;
    postNotice(client, "SHIPYARD ACTION ALREADY IN PROGRESS", kBusyNoticeSeconds);
    return true;
}

void markShipyardActionPending(GameClient* client, uint8_t action) {
    // No fitted-slot kind: the ship result reports it as a systems change.
    client->pendingShipyardAction = action;
    client->pendingShipyardItemKind = kDockedActionNone;
    // The running timer is what shipyardActionRunning tests, so this may be called only after a
    // successful send; otherwise the page would be blocked with no answer to come.
    client->shipyardActionTimer = kShipyardAnswerSeconds;
}

void installSelectedDrive(GameClient* client) {
    if (!client->networkStarted) return;
    const int32_t count = countOwnedDrives(client);
    if (count == 0 || shipyardActionRunning(client)) return;
    const std::vector<OwnedDrive> drives = listOwnedDrives(client);
    // The list is built anew and may have become shorter since the drive was picked, so the index
    // is folded into it: 3 with two drives left picks 1. The count test above keeps the divisor
    // from being zero.
    const auto i = static_cast<uint32_t>(client->shipSystemsSelection.driveIndex) %
                   static_cast<uint32_t>(drives.size());
    // The request carries the drive's own stored index, not its place in this list.
    if (client->network.sendZoneAction(kZoneActionInstallFromCargo,
                                       static_cast<uint32_t>(drives[i].index)))
        markShipyardActionPending(client, kDockedActionInstall);
}

// The drive list's own controls; false when the control is not one of them.
bool driveListControl(GameClient* client, int32_t control) {
    ShipSystemsSelection& s = client->shipSystemsSelection;
    if (s.system != kPropulsionSystem) return false;
    // Controls 30 to 34 pick variants 0 to 4 directly.
    if (control >= 30 && control <= 34) {
        s.variant = control - 30;
        return true;
    }
    if (control == 27) {
        s.browsingDrives = !s.browsingDrives;
        s.driveIndex = 0;
        return true;
    }
    // Controls 12, 17 and 13 step and install only while the drive list is shown. Otherwise the
    // false result lets requestDockService use them for the grade and the refit.
    if (!s.browsingDrives || (control != 12 && control != 17 && control != 13)) return false;
    if (control == 13) {
        installSelectedDrive(client);
        return true;
    }
    const int32_t count = countOwnedDrives(client);
    // With no drives the range would be empty, which wrapInto cannot handle.
    if (count > 0) s.driveIndex = wrapInto(s.driveIndex + (control == 17 ? 1 : -1), 0, count - 1);
    return true;
}

void requestSystemRefit(GameClient* client) {
    if (!client->networkStarted || shipyardActionRunning(client)) return;
    const ShipSystemsSelection& s = client->shipSystemsSelection;
    // The grade takes the low three bits, with system times five plus variant above it: system 2,
    // variant 1, grade 3 gives 3 + 11 * 8 = 91. A variant above 4 or a grade above 7 would run
    // into the neighbouring value.
    const uint32_t value = static_cast<uint32_t>(s.tier + (s.system * 5 + s.variant) * 8);
    if (!client->network.sendZoneAction(kZoneActionSystemRefit, value)) return;
    markShipyardActionPending(client, kZoneActionSystemRefit);
    postNotice(client,
               s.system == kHullPlatingSystem
                   ? "HULL PLATING SERVICE REQUESTED"
                   : "SYSTEM REFIT REQUESTED \xC2\xB7 REPLACED ITEM RETURNS TO CARGO",
               kRefitNoticeSeconds);
}

// A bookmark request of `operation` for `slot`; the reply is awaited through the save status.
void sendBookmarkRequest(GameClient* client, uint8_t operation, int32_t slot) {
    BookmarkRequestImage request{};
    ByteWriter out(request);
    writeMessageHeader(out, MessageType::BookmarkRequest);
    request[kBookmarkOperationOffset] = operation;
    request[kBookmarkSlotOffset] = static_cast<uint8_t>(std::clamp(slot, 0, 255));
    syncBookmarks(client, request);
}

// The server jumps the ship to the waypoint; a bookmark or a free point is named by position.
void requestPhaseJump(GameClient* client) {
    if (!canStartPhaseJump(client)) return;
    // The local course ends before the send, so the autopilot is at all stop even when the command
    // cannot be sent.
    clearAutopilot(client);
    AutopilotState& a = client->autopilot;
    a.mode = NavAllStop;
    a.orbitTimer = 0;
    a.escapeTimer = 0;
    // The whole "or" is the condition: id 0 gives 1, id 12 without a bookmark gives 0, and id 12
    // with bookmark slot 3 selected gives 1.
    const uint8_t freePoint = client->waypointId == 0 || client->selectedBookmarkSlot >= 0 ? 1 : 0;
    if (!client->network.sendNavigationCommand(static_cast<uint32_t>(client->waypointId), 0,
                                               freePoint, client->waypointPosition.x,
                                               client->waypointPosition.y))
        return;
    // With this set, cancelPendingNavigation sends a cancel even before the server has reported
    // the jump.
    client->serverNavigationActive = 1;
    client->zoneChartOpen = 0;
    postNotice(client, "PHASE JUMP \xC2\xB7 CALIBRATION REQUESTED", kPhaseJumpNoticeSeconds);
}

// The mode changes here at once, as the slider targets do; the server hears of it when online.
void setPowerPriority(GameClient* client, uint8_t mode) {
    client->powerPriority.mode = mode;
    if (client->networkStarted) client->network.sendZoneAction(kZoneActionPowerPriority, mode);
}

}  // namespace

void toggleShields(GameClient* client) {
    const uint8_t arm = client->shieldsArmed ? 0 : 1;
    // Unlike the power priority, the shields change locally only once the request was sent, so a
    // failed send leaves the old state and posts nothing.
    if (client->networkStarted && !client->network.sendZoneAction(kZoneActionShields, arm)) return;
    client->shieldsArmed = arm;
    client->shieldsAwaitingClearance = arm;
    postNotice(client, arm ? "SHIELDS ARMING" : "SHIELDS DISCHARGED", kShieldNoticeSeconds);
}

void openZoneMap(GameClient* client) {
    if (client->uplinkFailureScreen) return;
    // These conditions apply to opening only; a chart that is already open can still be closed
    // after the layout is gone.
    if (!client->zoneChartOpen && (client->network.zoneLayout() == nullptr ||
                                   !client->networkStarted || client->outOfWorld)) {
        postNotice(client, "ZONE MAP NOT AVAILABLE", kZoneMapNoticeSeconds);
        return;
    }
    client->zoneChartOpen = !client->zoneChartOpen;
    client->headingPopup.shown = 0;
    closeBookmarkDialog(client);
    // While the id of an earlier request is held, opening the chart asks for nothing. A failed
    // send leaves the id at 0, so the next opening tries again.
    if (client->zoneChartOpen && isInSurfaceSystem(client) &&
        client->bookmarkSaveStatus.requestId == 0) {
        BookmarkRequestImage request{};
        ByteWriter out(request);
        writeMessageHeader(out, MessageType::BookmarkRequest);
        request[kBookmarkOperationOffset] = kBookmarkReload;
        syncBookmarks(client, request);
    }
    client->pressedChartButton = -1;
    stopThrust(client);
}

void handleZoneMapCommand(GameClient* client, int32_t id, float x, float y) {
    if (id == kZoneMapSetHeading) {
        const HeadingPopup& popup = client->headingPopup;
        // A heading entered in another zone instance is dropped: the popup closes without steering
        // the ship.
        if (popup.zoneInstance == client->zoneInstanceId && canUseNavigation(client, false))
            setManualHeading(client,
                             compassDegreesToRadians(static_cast<float>(popup.headingDegrees)),
                             1.0f, false);
        client->headingPopup.shown = 0;
        return;
    }
    if (id == 0) {
        client->zoneChartOpen = 0;
        stopThrust(client);
        return;
    }
    if (id == 2 || id == 3) {
        const int32_t pages = zoneListPageCount(client);
        // The page count is added first so that going back from page 0 stays positive: with three
        // pages, (3 + 0 - 1) % 3 is 2. The count must be at least 1.
        client->zoneListPage = (pages + zoneListCurrentPage(client) + (id == 2 ? -1 : 1)) % pages;
        return;
    }
    // Setting a heading, closing and paging are handled above, so they work outside a surface
    // system as well.
    if (!isInSurfaceSystem(client)) return;
    switch (id) {
        case 1:
            clearNavigationTarget(client);
            postNotice(client, "WAYPOINT CLEARED", kWaypointClearedNoticeSeconds);
            return;
        case 4:
            openBookmarkDialog(client);
            return;
        case 5:
            // The slot is read for the delete request before the navigation target is cleared.
            sendBookmarkRequest(client, kBookmarkDelete, client->selectedBookmarkSlot);
            clearNavigationTarget(client);
            return;
        case 6:
            if (isPilotShipLaunched(client)) return;
            setApproachCourse(client);
            client->zoneChartOpen = 0;
            return;
        case 7:
            sendBookmarkRequest(client, kBookmarkReload, 0);
            return;
        case 8:
            requestPhaseJump(client);
            return;
        case 9: {
            const ZoneEntity& own = client->entities[0];
            // When no uncharted cell is found, the current waypoint stays.
            if (const std::optional<WorldPoint> cell =
                    nearestUnchartedCell(client->network.zoneChartMask(), {own.x, own.y}))
                setWaypointToLocation(client, *cell, "UNCHARTED PATCH", 0);
            return;
        }
        case kZoneMapCustomPoint: {
            WorldPoint point{};
            // A point outside the map area is ignored and the waypoint stays.
            if (!zoneChartPointAt(zoneChartMapRect(client), x, y, &point)) return;
            setWaypointToLocation(client, point, "CUSTOM WAYPOINT", 0);
            return;
        }
        case kZoneMapSaveBookmark:
            syncPilotBookmarks(client);
            return;
        case kZoneMapCancelBookmark:
            closeBookmarkDialog(client);
            return;
        default:
            break;
    }
    // Ids from the base up are list rows, so base + 2 is the third entry. Turning lower ids away
    // first keeps the subtraction from going negative before the unsigned cast.
    if (id < kZoneMapLocationBase) return;
    const std::vector<LocationEntry> locations = buildLocationList(client);
    const auto index = static_cast<size_t>(id - kZoneMapLocationBase);
    // The list is rebuilt at each press and may be shorter than the one the row was picked from.
    if (index >= locations.size()) return;
    const LocationEntry& entry = locations[index];
    setWaypointToLocation(client, entry.position, entry.name, entry.id);
}

void requestDockService(GameClient* client, int32_t control) {
    if (!isShipSystemsControlEnabled(client, control)) return;
    ShipSystemsSelection& s = client->shipSystemsSelection;
    if (control >= 0 && control <= 5) {
        selectShipSystem(client, control);
        return;
    }
    if (control == 25 || control == 26) {
        const auto at =
            std::find(kShipSystemDisplayOrder.begin(), kShipSystemDisplayOrder.end(), s.system);
        const auto i = at - kShipSystemDisplayOrder.begin() + (control == 26 ? 1 : -1);
        // The arrows stop at both ends instead of wrapping: 25 on the first system gives -1 and
        // does nothing. A system that is not in the order, such as -1 on the overview, is turned
        // away too.
        if (at == kShipSystemDisplayOrder.end() || i < 0 ||
            i >= static_cast<long>(kShipSystemDisplayOrder.size()))
            return;
        selectShipSystem(client, kShipSystemDisplayOrder[static_cast<size_t>(i)]);
        return;
    }
    // This has to come before the switch, because the drive list shares controls 12, 13 and 17
    // with the grade steps and the refit.
    if (driveListControl(client, control)) return;
    switch (control) {
        case 14:
            resetPanelSelections(client);
            // The page opens on its overview again.
            s.system = -1;
            s.browsingReplacements = 0;
            s.browsingDrives = 0;
            return;
        case 24:
            toggleReplacementBrowsing(client);
            return;
        case 10:
            s.variant = 0;
            return;
        case 11:
            s.variant = 1;
            return;
        case 28:
            s.variant = 2;
            return;
        case 12:
            stepGrade(s, -1);
            return;
        case 17:
            stepGrade(s, 1);
            return;
        case 13:
            requestSystemRefit(client);
            return;
        case 20:
        case 21:
        case 22:
            // Controls 20 to 22 become power modes 0 to 2.
            setPowerPriority(client, static_cast<uint8_t>(control - 20));
            return;
        default:
            return;
    }
}

void applyEscortLobbyChoice(GameClient* client, int32_t row) {
    if (!isEscortElementEnabled(client, row)) return;
    NetworkClient& net = client->network;
    if (row >= 0 && row <= 2) {
        // Each call carries one of the two choices and passes 255 in the other place: row 1 sends
        // (1, 255) and row 4 sends (255, 1).
        net.setEscortLobbyChoices(static_cast<uint8_t>(row), 255);
    } else if (row >= 3 && row <= 5) {
        net.setEscortLobbyChoices(255, static_cast<uint8_t>(row - 3));
    } else if (row == 6) {
        client->escortLobbyReady = !client->escortLobbyReady;
        // The flag is flipped first, so the new value is what gets sent.
        net.setEscortReady(client->escortLobbyReady);
    } else if (row == 7) {
        net.requestMode(0);
        client->frontEndState = 3;
    } else if (row >= 8 && row <= 10) {
        // Rows 8 to 10 send options 0 to 2, and the choice closes the upgrade panel.
        net.setEscortLobbyOption(static_cast<uint8_t>(row - 8));
        client->missionUpgradeOpen = 0;
    } else if (row == 11) {
        client->returnRequested = net.requestMode(1);
    } else if (row == 12) {
        client->missionUpgradeOpen = 1;
    } else if (row == 13) {
        client->missionUpgradeOpen = 0;
        // Leaving the upgrade panel this way picks no option; a docked ship goes on to the normal
        // undock request, with its usual waits.
        if (client->docked) requestUndock(client);
    }
}

}  // namespace halcyra
