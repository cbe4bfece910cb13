#pragma once
// Locations attached to chat lines: the fields of the 67-byte record, the record made from the
// waypoint or the own position, whether a received one lies in the zone instance the pilot is in,
// and what a click on a received line's location chip does.
#include <cstdint>
#include <string>
#include <string_view>

#include "hud/comms/comms_state.h"

namespace halcyra {

struct GameClient;

// The record's fields; the name views the record it was read from.
struct SharedLocationFields {
    uint8_t valid = 0;
    uint8_t instanceBound = 0;
    uint8_t riftDepth = 0;
    int32_t zone = 0;  // layer index 0-6
    uint32_t instance = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::string_view name;
};

inline constexpr size_t kSharedLocationNameChars = 47;
inline constexpr std::string_view kOwnPositionName = "PILOT POSITION";

SharedLocationFields readSharedLocation(const SharedLocation& location);
// A location is attached and its record keeps every rule of the wire.
bool sharedLocationSet(const SharedLocation& location);
// The own ship's position with `ownPosition`, else the waypoint; the empty record when there is
// no zone layout or no waypoint of this instance.
SharedLocation makeSharedLocation(const GameClient* client, bool ownPosition);
bool waypointInCurrentInstance(const GameClient* client, const SharedLocation& location);
// The layer, instance or rift depth the location names ("EMBER · RIFT DEPTH 2"), appended.
void appendSharedLocationLabel(const GameClient* client, const SharedLocation& location,
                               std::string* out);

// The log's line with the selected id and an attachment, or null.
const ChatLine* findSelectedChatLine(const GameClient* client);
// A click on the selected line's chip: ANCHOR SECURITY locations set the waypoint and start the
// approach, or say why not.
void approachSharedLocation(GameClient* client);

}  // namespace halcyra
