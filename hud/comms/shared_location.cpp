/*
 * Packs a position or waypoint into the fixed byte record that a chat line carries, reads it back,
 * and decides whether it can be used where the client is now. The writer and the reader share one
 * layout without padding: three single bytes, zone at 3, instance at 7, x at 11, y at 15 and the
 * name from 19. A change to either side needs the same change in the other.
 */
#include "hud/comms/shared_location.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "client/game_client.h"
#include "net/messages/economy_messages.h"
#include "net/messages/zone_layout.h"
#include "rules/byte_codec.h"
#include "rules/frequency_layers.h"
#include "sim/flight/navigation_commands.h"
#include "sim/notices.h"
#include "sim/zones/zone_labels.h"

namespace halcyra {

namespace {

constexpr size_t kNameAt = 19;
constexpr size_t kNameBytes = 48;
// The layer's shared zone; every other kind is one instance of its own.
constexpr uint8_t kSharedZoneKind = 2;
constexpr uint32_t kHighestSharedLayerByte = 5;
constexpr float kApproachNoticeSeconds = 4.0f;

}  // namespace

SharedLocationFields readSharedLocation(const SharedLocation& location) {
    const std::span<const uint8_t, kSharedLocationSize> l(location);
    SharedLocationFields f;
    f.valid = loadU8<0>(l);
    f.instanceBound = loadU8<1>(l);
    f.riftDepth = loadU8<2>(l);
    f.zone = static_cast<int32_t>(loadU32<3>(l));
    f.instance = loadU32<7>(l);
    f.x = loadF32<11>(l);
    f.y = loadF32<15>(l);
    const char* name = reinterpret_cast<const char*>(location.data() + kNameAt);
    // A name that fills all 48 bytes has no terminator, hence the bounded length. The view points
    // into the caller's record and must not outlive it.
    f.name = std::string_view(name, strnlen(name, kNameBytes));
    return f;
}

bool sharedLocationSet(const SharedLocation& location) {
    return location[0] == 1 && isValidSharedLocation(location);
}

// Returns an all-zero record, which counts as not set, when there is no zone layout or when the
// waypoint is missing or belongs to another instance.
SharedLocation makeSharedLocation(const GameClient* client, bool ownPosition) {
    SharedLocation out{};
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout == nullptr) return out;
    if (!ownPosition &&
        (!client->waypointSet || client->waypointZoneInstance != client->zoneInstanceId))
        return out;
    const uint8_t riftDepth = layout->levelLow;
    int32_t zone = client->currentZoneKind;
    // Outside the frequency layers the zone is taken from the layout and capped at 5: a classB of
    // 3 gives 3, one of 9 gives 5.
    if (!isFrequencyLayer(zone))
        zone = static_cast<int32_t>(std::min<uint32_t>(layout->classB, kHighestSharedLayerByte));
    const WorldPoint at = ownPosition ? WorldPoint{client->entities[0].x, client->entities[0].y}
                                      : client->waypointPosition;
    const std::string_view name =
        ownPosition ? kOwnPositionName : std::string_view(client->waypointName);
    ByteWriter w(out);
    w.u8(1);
    // Only a shared zone at depth 0 is left unbound; the same zone class at depth 2 is bound to
    // its instance.
    w.u8(layout->zoneClass == kSharedZoneKind && riftDepth == 0 ? 0 : 1);
    w.u8(riftDepth);
    w.i32(zone);
    w.u32(client->zoneInstanceId);
    w.f32(at.x);
    w.f32(at.y);
    // The record starts zeroed, so the bytes after a short name end it for the reader.
    const std::string_view cut = name.substr(0, kSharedLocationNameChars);
    w.bytes(std::span(reinterpret_cast<const uint8_t*>(cut.data()), cut.size()));
    return out;
}

// A bound location matches by instance id alone. An unbound one matches any instance of the shared
// zone with the same zone id.
bool waypointInCurrentInstance(const GameClient* client, const SharedLocation& location) {
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout == nullptr || !client->network.isZoneActive() || client->spectatorView ||
        client->unknownPortalFlag)
        return false;
    const SharedLocationFields f = readSharedLocation(location);
    if (f.instanceBound != 0) return f.instance == client->zoneInstanceId;
    return layout->zoneClass == kSharedZoneKind && static_cast<uint32_t>(f.zone) == layout->zoneId;
}

void appendSharedLocationLabel(const GameClient* client, const SharedLocation& location,
                               std::string* out) {
    const SharedLocationFields f = readSharedLocation(location);
    const LocationReference reference{f.instanceBound, f.riftDepth, static_cast<uint32_t>(f.zone)};
    appendLocationLabel(client->currentZoneKind, reference, out);
}

// Id 0 means no selection. A line that has left the log, or has no set location, also gives null,
// so the popup disappears even if the id is still stored.
const ChatLine* findSelectedChatLine(const GameClient* client) {
    const uint32_t id = client->selectedChatLineId;
    if (id == 0) return nullptr;
    for (const ChatLine& line : client->chatLog)
        if (line.id == id && sharedLocationSet(line.location)) return &line;
    return nullptr;
}

void approachSharedLocation(GameClient* client) {
    const ChatLine* line = findSelectedChatLine(client);
    if (line == nullptr || line->channel != kChatAnchorSecurity) return;
    if (waypointInCurrentInstance(client, line->location)) {
        // On success the function returns with the selection untouched; both notice branches fall
        // through to the end and clear it, so that a notice replaces the popup.
        if (canUseNavigation(client, false)) {
            setWaypointToSelectedLocation(client);
            setApproachCourse(client);
            return;
        }
        postNotice(client,
                   client->docked ? "UNDOCK TO APPROACH THIS WAYPOINT"
                                  : "NAVIGATION CURRENTLY UNAVAILABLE",
                   kApproachNoticeSeconds);
    } else {
        std::string notice = "WAYPOINT UNAVAILABLE \u00b7 GO TO ";
        appendSharedLocationLabel(client, line->location, &notice);
        postNotice(client, notice, kApproachNoticeSeconds);
    }
    client->selectedChatLineId = 0;
}

}  // namespace halcyra
