/*
 * Turns the pilot's picks on the chart, the chat, the field guide and the target menu into state
 * on the client. The waypoint is a group of fields that the setters write together, and
 * waypointSet says whether the rest count. Its id ties it to a zone site or, through
 * bookmarkSlotOfId, to a bookmark slot. setApproachCourse copies the waypoint into the autopilot,
 * while the range functions restart a command on the menu's contact. Saving a bookmark takes two
 * steps: openBookmarkDialog picks the slot, and syncPilotBookmarks later sends the name and
 * position under it.
 */
#include "sim/flight/navigation_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <span>
#include <vector>

#include "client/game_client.h"
#include "client/text_field_edit.h"
#include "frontend/field_guide.h"
#include "frontend/session_status.h"
#include "hud/chart/location_list.h"
#include "hud/comms/shared_location.h"
#include "hud/location_kind.h"
#include "net/messages/economy_messages.h"
#include "rules/byte_codec.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/player_requests.h"
#include "sim/events/zone_event_chat.h"
#include "sim/events/zone_events.h"
#include "sim/flight/flight_controls.h"
#include "sim/notices.h"

namespace halcyra {

namespace {

// Both limits are themselves allowed. setTargetMenuRange pulls a value inside them, while
// applyTypedCommandRange refuses one outside.
constexpr float kMinRange = 100.0f;
constexpr float kMaxRange = 20000.0f;
// The target menu's stored range of each command, in the order of its range page.
constexpr size_t kApproachRangeSlot = 0;
constexpr size_t kFollowRangeSlot = 1;
constexpr size_t kOrbitRangeSlot = 2;
constexpr float kWaypointFlashSeconds = 0.3f;
// Part of a dockable site's radius used as the arrival distance: a radius of 300 gives 246.
constexpr float kDockStopShare = 0.82f;
constexpr float kDefaultArrivalDistance = 40.0f;
constexpr uint8_t kBookmarkFetch = 0;
constexpr uint8_t kBookmarkSave = 1;
constexpr size_t kBookmarkNameBytes = 32;
constexpr size_t kBookmarksCountOffset = 13;
// Record i starts at 14 + i * 47, so the third one (i = 2) starts at byte 108, and its first byte
// is the slot number.
constexpr size_t kBookmarksFirstOffset = 14;
constexpr size_t kBookmarkRecordBytes = 47;
constexpr size_t kRequestOperationOffset = 12;
constexpr size_t kRequestEntryOffset = 13;
constexpr uint8_t kEscortCheckpointKind = 3;
constexpr std::array<uint8_t, 7> kDockableKinds = {1, 8, 13, 14, 15, 18, 19};

// Escort mode replaces the list instead of adding to it: the checkpoint kind is then the one kind
// that docks.
bool isDockableKind(const GameClient* client, uint8_t kind) {
    if (client->escortMode) return kind == kEscortCheckpointKind;
    return std::find(kDockableKinds.begin(), kDockableKinds.end(), kind) != kDockableKinds.end();
}

WorldPoint ownPosition(const GameClient* client) {
    return {client->entities[0].x, client->entities[0].y};
}

// Slots 0-31 the server's bookmark list holds.
uint32_t usedBookmarkSlots(const PilotBookmarksImage& image) {
    const std::span<const uint8_t> m(image);
    // The count comes from the message, so it is capped at 32 records before it drives the loop.
    const size_t count = std::min<size_t>(m[kBookmarksCountOffset], kBookmarkSlotCount);
    uint32_t used = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t slot = m[kBookmarksFirstOffset + i * kBookmarkRecordBytes];
        // The test keeps the shift below the 32 bits of the mask, where a larger one would be
        // undefined. Slots 0, 1 and 3 give binary 1011.
        if (slot < kBookmarkSlotCount) used |= 1u << slot;
    }
    return used;
}

// Strips spaces alone, not tabs. The result is a view into the caller's text, so it holds just as
// long as that text is unchanged; text of nothing but spaces gives an empty view.
std::string_view trimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Reverses the id made when a bookmark is saved: -16777211 + 16777216 is slot 5. An id of 0 lands
// far above 31 and gives -1.
int32_t bookmarkSlotOfId(int64_t id) {
    const int64_t slot = id + kBookmarkIdBase;
    return slot >= 0 && slot < kBookmarkSlotCount ? static_cast<int32_t>(slot) : -1;
}

int32_t headingDegrees(float angle) {
    // The 90 degrees move zero from +x to -y: an angle of 0 reads 90, and -pi/2 reads 0. fmod
    // keeps the sign of its input, hence the correction below for negative results.
    double d = std::fmod(static_cast<double>(angle) * 180.0 / std::numbers::pi + 90.0, 360.0);
    if (d < 0) d += 360.0;
    // The second modulo is for rounding: 359.6 rounds to 360 and must read 0.
    return static_cast<int32_t>(std::lround(d) % 360);
}

std::string formatHeadingDegrees(float angle) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", headingDegrees(angle));
    return std::string(text) + "\xC2\xB0";
}

std::string formatSetHeadingLabel(const GameClient* client) {
    // Brings any stored number into 0-359, negative ones included: -90 becomes 270 and 450 becomes
    // 90.
    const int32_t degrees = ((client->headingPopup.headingDegrees % 360) + 360) % 360;
    // Takes off the 90 degrees that headingDegrees adds back, so the label shows the number that
    // was picked.
    const double angle =
        std::remainder((degrees - 90) * std::numbers::pi / 180.0, 2.0 * std::numbers::pi);
    return "Set heading " + formatHeadingDegrees(static_cast<float>(angle));
}

// Each test is a reason to refuse, and all must pass. `allowDuringJump` lifts just the pilot
// session test; a dead, docked or spectating pilot is refused either way.
bool canUseNavigation(const GameClient* client, bool allowDuringJump) {
    if (!client->entities[0].alive || client->docked || client->spectatorView) return false;
    if (client->outOfWorld || client->frontScreen || client->inAlienWreckageField) return false;
    if (!allowDuringJump && isPilotSessionActive(client)) return false;
    if (client->routeCalibration >= 0 || isBlackHolePullRunning(client)) return false;
    if (client->zoneTransitionState != 0) return false;
    // Offline play skips this test; with the network started, both the connection and the zone
    // must be up.
    if (client->networkStarted && (!client->network.isOnline() || !client->network.isZoneActive()))
        return false;
    return true;
}

void setWaypointToLocation(GameClient* client, WorldPoint position, std::string_view name,
                           int32_t id) {
    if (!isInSurfaceSystem(client)) return;
    // A bookmark's id selects its slot, so opening the dialog later renames that bookmark instead
    // of taking a free slot. Other ids give -1.
    client->selectedBookmarkSlot = bookmarkSlotOfId(id);
    client->waypointSet = 1;
    client->waypointId = id;
    client->waypointZoneInstance = client->zoneInstanceId;
    client->waypointPosition = position;
    // The name is copied because the view may point into a list that the caller is about to drop,
    // as in routeToNearestService.
    client->waypointName.assign(name);
    client->waypointFlashTimer = kWaypointFlashSeconds;
    postNotice(client, "WAYPOINT SET  " + client->waypointName, 2.0f);
}

void setWaypointToSelectedLocation(GameClient* client) {
    const ChatLine* line = findSelectedChatLine(client);
    if (line == nullptr || !waypointInCurrentInstance(client, line->location)) return;
    const SharedLocationFields location = readSharedLocation(line->location);
    client->waypointSet = 1;
    // A shared location belongs to no bookmark: with id 0 and slot -1, saving it takes a new slot.
    client->waypointId = 0;
    client->selectedBookmarkSlot = -1;
    client->waypointZoneInstance = client->zoneInstanceId;
    client->waypointPosition = {location.x, location.y};
    client->waypointName.assign(location.name);
    client->waypointFlashTimer = kWaypointFlashSeconds;
    postNotice(client, "WAYPOINT SET \xC2\xB7 " + client->waypointName, 2.0f);
    // Reached only once the waypoint is set, so a refused location leaves the chat line selected.
    client->selectedChatLineId = 0;
}

// The old position stays in place; waypointSet at 0 is what makes setApproachCourse and
// openBookmarkDialog ignore it. The autopilot is not touched here, and it holds its own copy of
// the target point.
void clearNavigationTarget(GameClient* client) {
    client->selectedBookmarkSlot = -1;
    client->waypointId = 0;
    client->waypointZoneInstance = 0;
    client->waypointName.clear();
    client->waypointSet = 0;
    client->waypointFlashTimer = 0;
}

uint8_t serviceLocationKind(int32_t service) {
    switch (service) {
        case 1:
            return static_cast<uint8_t>(LocationKind::AsteroidBelt);
        case 2:
            return static_cast<uint8_t>(LocationKind::ResourceDepot);
        case 4:
            return static_cast<uint8_t>(LocationKind::MiningDepot);
        case 5:
            return static_cast<uint8_t>(LocationKind::TrainingGrounds);
        case 6:
            return static_cast<uint8_t>(LocationKind::Nexus);
        default:
            return static_cast<uint8_t>(LocationKind::VezevOrodev);
    }
}

// Builds the location list afresh on each call. An unlisted service code is looked up as the
// default kind, so it can still return true.
bool hasDiscoveredService(const GameClient* client, int32_t service) {
    if (!isInSurfaceSystem(client)) return false;
    const uint8_t kind = serviceLocationKind(service);
    const std::vector<LocationEntry> list = buildLocationList(client);
    return std::any_of(list.begin(), list.end(),
                       [&](const LocationEntry& e) { return e.kind == kind; });
}

void routeToNearestService(GameClient* client, uint8_t locationKind) {
    const std::vector<LocationEntry> list = buildLocationList(client);
    // Points into `list`, which therefore has to outlive the call that sets the waypoint.
    const LocationEntry* nearest = nullptr;
    float nearestDistance = 0;
    for (const LocationEntry& entry : list) {
        if (entry.kind != locationKind) continue;
        // The wrapped difference measures the short way across the zone's edge, so a place near
        // the opposite edge can be the nearest. On a tie the earlier entry stays.
        const WorldPoint d = wrappedDelta(ownPosition(client), entry.position);
        const float distance = std::hypot(d.x, d.y);
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = &entry;
            nearestDistance = distance;
        }
    }
    // Outside a surface system the notice appears even when the list held a match, because
    // setWaypointToLocation would do nothing there. The field guide closes only on success.
    if (nearest == nullptr || !isInSurfaceSystem(client)) {
        postNotice(client, "EXPLORE THIS SYSTEM TO DISCOVER THE NEAREST SERVICE", 4.0f);
        return;
    }
    setWaypointToLocation(client, nearest->position, nearest->name, nearest->id);
    closeFieldGuide(client);
}

void setApproachCourse(GameClient* client) {
    if (!client->waypointSet) return;
    // While the server navigates and reports state 2 or higher, its course is left alone.
    if (isPilotSessionActive(client) && serverNavigationReport(client).state >= 2) return;
    // The stop comes first so that whatever it resets cannot wipe the course written after it.
    allStop(client, false);
    AutopilotState& autopilot = client->autopilot;
    autopilot.mode = NavWaypoint;
    autopilot.target = ContactRef{};
    autopilot.targetPoint = client->waypointPosition;
    autopilot.zoneInstance = client->zoneInstanceId;
    bool dock = false;
    if (const ZoneLayout* layout = client->network.zoneLayout()) {
        for (const ZoneSite& site : layout->sites) {
            // The waypoint must carry the site's id; lying at the same position is not enough.
            // Written as a negated comparison, the radius test also turns away NaN.
            if (static_cast<int64_t>(site.id) != client->waypointId || !(site.radius > 0.0f) ||
                !isDockableKind(client, site.kind))
                continue;
            dock = true;
            autopilot.dockingApproach = 1;
            autopilot.arrivalDistance = kDockStopShare * site.radius;
            break;
        }
    }
    if (!dock) autopilot.arrivalDistance = kDefaultArrivalDistance;
    // The heading is taken along the short way round. A waypoint straight towards -y has an atan2
    // of -pi/2 and is announced as 000.
    const WorldPoint d = wrappedDelta(ownPosition(client), client->waypointPosition);
    postNotice(client,
               "COURSE SET \xC2\xB7 " + formatHeadingDegrees(std::atan2(d.y, d.x)) + " \xC2\xB7 " +
                   (dock ? "DOCK APPROACH" : "WAYPOINT"),
               2.0f);
}

// Confirms values already held in the autopilot and writes no course itself. A throttle of zero or
// less means all stop, without the course notice; 0.75 is announced as 75% CRUISE.
void commitCourse(GameClient* client) {
    if (!canUseNavigation(client, false)) return;
    const AutopilotState& autopilot = client->autopilot;
    if (autopilot.cruiseThrottle <= 0.0f) {
        allStop(client, false);
        return;
    }
    postNotice(client,
               "COURSE SET \xC2\xB7 " + formatHeadingDegrees(autopilot.courseHeading) +
                   " \xC2\xB7 " + std::to_string(std::lround(autopilot.cruiseThrottle * 100.0f)) +
                   "% CRUISE",
               2.0f);
}

// A range of 50 becomes 100. The text drops the fraction, so 1500.9 shows as 1500 and contains
// only digits, which applyTypedCommandRange can read back.
void setTargetMenuRange(GameClient* client, float range) {
    client->customRange = std::clamp(range, kMinRange, kMaxRange);
    client->rangeEntryText = std::to_string(static_cast<int32_t>(client->customRange));
    client->rangeEntryInvalid = 0;
}

void setNavRangeAndReissue(GameClient* client, float range) {
    const NavMode asked = client->rangeNavMode;
    // A mode that is neither approach nor follow counts as orbit, for the stored range as well as
    // for the command.
    const NavMode command = asked == NavApproach || asked == NavFollow ? asked : NavOrbit;
    const size_t slot = command == NavApproach ? kApproachRangeSlot
                        : command == NavFollow ? kFollowRangeSlot
                                               : kOrbitRangeSlot;
    client->modeRanges[slot] = range;
    client->customRange = range;
    // The menu's contact is read before the menu closes, so closing is free to clear it. The range
    // is not clamped here; the caller brings it within limits.
    startAutopilotCommand(client, command, client->menuTarget, range);
    closeTargetMenu(client);
    resetPointerState(client);
}

// Takes digits only, so a sign, a decimal point or a space makes the entry invalid, as does an
// empty text. Leading zeros pass: 00150 is 150. A refused entry starts no command and keeps the
// earlier range.
void applyTypedCommandRange(GameClient* client) {
    const std::string& text = client->rangeEntryText;
    int32_t value = 0;
    bool valid = !text.empty();
    for (const char c : text) {
        if (c < '0' || c > '9') {
            valid = false;
            break;
        }
        value = value * 10 + (c - '0');
        // Testing after each digit stops a long entry before it can overflow: the value is at most
        // 20000 before the next digit, so it never exceeds 200009.
        if (value > static_cast<int32_t>(kMaxRange)) {
            valid = false;
            break;
        }
    }
    if (!valid || value < static_cast<int32_t>(kMinRange)) {
        client->rangeEntryInvalid = 1;
        return;
    }
    client->customRange = static_cast<float>(value);
    setNavRangeAndReissue(client, client->customRange);
}

void openBookmarkDialog(GameClient* client) {
    // A request id other than zero means a bookmark request is still running, and a second one
    // must not start over it.
    if (!client->waypointSet || client->bookmarkSaveStatus.requestId != 0 ||
        !isInSurfaceSystem(client))
        return;
    const PilotBookmarksImage* bookmarks = client->network.pilotBookmarks();
    // Without a list the free slots are unknown. This call only asks for it and returns, so the
    // dialog needs another call once the list is there.
    if (bookmarks == nullptr) {
        BookmarkRequestImage request = defaultMessageImage<MessageType::BookmarkRequest>();
        request[kRequestOperationOffset] = kBookmarkFetch;
        syncBookmarks(client, request);
        return;
    }
    int32_t slot = client->selectedBookmarkSlot;
    if (slot < 0) {
        const uint32_t used = usedBookmarkSlots(*bookmarks);
        // Takes the lowest clear bit: with slots 0, 1 and 3 in use, the new bookmark gets slot 2.
        for (int32_t s = 0; s < kBookmarkSlotCount && slot < 0; ++s)
            if (!(used & (1u << s))) slot = s;
        if (slot < 0) {
            client->bookmarkSaveStatus.text = "32 bookmarks saved \xC2\xB7 delete one first";
            return;
        }
    }
    client->bookmarkEditorSlot = slot;
    if (client->selectedBookmarkSlot >= 0) {
        client->bookmarkNameText = client->waypointName;
    } else {
        client->bookmarkNameText.clear();
    }
    client->bookmarkNameEmpty = 0;
    client->bookmarkDialogOpen = 1;
    TextFieldSpec& field = client->chartTextField;
    field.focused = field.locked ? 0 : 1;
}

bool typeBookmarkName(GameClient* client, uint32_t character) {
    if (!editTextField(client->chartTextField, client->bookmarkNameText, character)) return false;
    client->bookmarkNameEmpty = 0;
    return true;
}

void closeBookmarkDialog(GameClient* client) {
    client->bookmarkDialogOpen = 0;
    client->chartTextField.focused = 0;
}

// The waypoint takes on the saved name and the bookmark's id only after the request has been
// accepted, so a refusal leaves both the waypoint and the dialog as they were.
void syncPilotBookmarks(GameClient* client) {
    const std::string_view name = trimBlanks(client->bookmarkNameText);
    if (name.empty()) {
        client->bookmarkNameEmpty = 1;
        return;
    }
    // An out-of-range slot wraps past 31 and the sender refuses it.
    const int32_t slot = client->bookmarkEditorSlot;
    // Still a view into the dialog's text, which must not change until the name is copied into the
    // waypoint below.
    const std::string_view stored = name.substr(0, kBookmarkNameBytes);
    BookmarkRequestImage request = defaultMessageImage<MessageType::BookmarkRequest>();
    request[kRequestOperationOffset] = kBookmarkSave;
    // The order of writes is the message layout: slot at byte 13, zone kind at 14, x at 19, y at
    // 23 and the name from 27. Bytes after a shorter name keep the default image's values.
    ByteWriter out(std::span<uint8_t>(request).subspan(kRequestEntryOffset));
    out.u8(static_cast<uint8_t>(slot));
    out.u8(static_cast<uint8_t>(std::clamp(client->currentZoneKind, 0, 255)));
    out.u32(0);
    out.f32(client->waypointPosition.x);
    out.f32(client->waypointPosition.y);
    out.bytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()));
    syncBookmarks(client, request);
    // Still zero after the call means that no request was started.
    if (client->bookmarkSaveStatus.requestId == 0) return;
    client->selectedBookmarkSlot = slot;
    client->waypointName.assign(stored);
    // Slot 5 becomes id -16777211, which bookmarkSlotOfId turns back into 5.
    client->waypointId = static_cast<int32_t>(slot - kBookmarkIdBase);
    closeBookmarkDialog(client);
}

}  // namespace halcyra
