#pragma once
// What the game server stand-in tells a client about its zone once the pilot is in: twenty
// times a second the zone's picture (a ZoneSnapshot) and the machine ships' states (a full
// ship-update state transfer) of the same server tick, as a game server does. A few machine
// ships circle the NEXUS at a steady speed; the baseline's ship, asteroid, pickup and effect field
// stay where the baseline put them, and the pickup and the field run out as their lives do.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "net/messages/zone_snapshot.h"
#include "platform/transport/transport.h"
#include "rules/ship_record.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {

struct GameServerFake;

inline constexpr float kZoneUpdateSeconds = 0.05f;
// The first update is sent right after the grant, ticks and transfer ids counting on from these.
inline constexpr uint32_t kFirstUpdateTick = 1202;
inline constexpr uint32_t kFirstUpdateTransferId = 100;

struct CircleCourse {
    uint32_t shipId = 0;
    float radius = 0;
    float angularSpeed = 0;  // radians a second; its sign is the sense of turning
    float startAngle = 0;
};

// The courses of the moving machine ships, around the given centre.
struct ZoneMotion {
    uint32_t instance = 0;
    uint32_t layoutId = 0;
    float centreX = 0;
    float centreY = 0;
    std::vector<CircleCourse> courses;
};

// The ships of update n: the baseline's parked ship, then each circling ship on its course at
// n × kZoneUpdateSeconds, moving along the circle's tangent.
std::vector<ReplicatedShip> zoneShipsAt(const ZoneMotion& motion, uint32_t n);

// The two messages of update n, the snapshot first: a ZoneSnapshot and one chunk of a ship
// update transfer (kind 3, the full list), both of tick kFirstUpdateTick + n.
std::vector<std::vector<uint8_t>> zoneUpdateMessages(const ZoneMotion& motion, uint32_t n);

// The stand-in's stream of updates to one client; started at the zone grant.
struct ZoneUpdateStream {
    ZoneMotion motion;
    transport::ConnectionHandle client = transport::kInvalidConnection;
    std::chrono::steady_clock::time_point started;
    uint32_t sent = 0;
    // Where the pilot was placed; each update's contact list is measured from it.
    float ownX = 0;
    float ownY = 0;
    bool listsContainer = false;  // the session's salvage container among the contacts

    void start(transport::ConnectionHandle to, const ZoneMotion& zone);
    // Sends the updates that are due by now; nothing before the start or once the client's
    // link is closed.
    void sendDue(GameServerFake& server);
};

// The motion of the session's zone: three ships circling the NEXUS at (x, y).
ZoneMotion sessionZoneMotion(uint32_t instance, uint32_t layoutId, float nexusX, float nexusY);

// The nearby contacts of update n, as the server lists them to a pilot at (ownX, ownY): the
// circling machine ships, the asteroid and, with `withContainer`, the salvage container, one chunk
// of a target-lock transfer (kind 10) of tick kFirstUpdateTick + n. The pilot can lock them and
// turn weapons on them.
std::vector<uint8_t> zoneContactsMessage(const ZoneMotion& motion, uint32_t n, float ownX,
                                         float ownY, bool withContainer = false);

// How far each circling ship of update n is from (ownX, ownY), in whole units, as a log line:
// "ranges 201=1760 202=1950 203=2150".
std::string contactRangesLine(const ZoneMotion& motion, uint32_t n, float ownX, float ownY);

// The salvage container of the sessions after the first (the first keeps its F key locking a
// circling ship, which a container would outrank): 300 units south of the entry point, within
// the 1000 units a container opens from.
inline constexpr uint32_t kSessionContainerId = 31;
inline constexpr float kSessionContainerX = -1500.0f;
inline constexpr float kSessionContainerY = -1700.0f;
// The contents the stand-in answers a ContainerRequest for that container with: a page of two
// resource rows, request `requestId`'s answer in zone instance `instance`.
std::vector<uint8_t> containerContentsMessage(uint32_t requestId, uint32_t instance);

// Items as the server fits them: of a real quality and size, drawing a little power; a rolled
// item has all its parameters rolled.
ItemRecord fittedItem(uint8_t kind, uint8_t quality, bool rolled);

// The pilot's ship as the stand-in restores it once the pilot is in the zone: a VIPER with pulse
// cannons in slots 0 and 1, an OVERCHARGE REACTOR in slot 3 and REACTIVE ARMOR in slot 4, whole
// and charged, so the module bar has weapons, an ability, the shields and a passive system.
// The own ship of a session (1 the first): a VIPER with two guns and two modules, and from the
// second session on a mining laser.
ShipRecord sessionShip(uint32_t session);

// The zone's one asteroid (the fixtures' wreck 9, placed in the zone's field and listed among
// the contacts): 400 units west of the entry point, within the mining laser's reach, so a
// right-click on it opens the mining panel.
inline constexpr float kSessionAsteroidX = -1900.0f;
inline constexpr float kSessionAsteroidY = -2000.0f;
inline constexpr float kSessionAsteroidRadius = 60.0f;
// Writes it as the wreck record at `at` of a snapshot or the baseline.
void writeSessionAsteroid(MessageBuilder& m, size_t at);
// The ActiveShipUpdate that hands that ship to pilot `pilot` in zone instance `instance`.
std::vector<uint8_t> activeShipUpdateMessage(uint32_t sequence, uint32_t instance, uint32_t pilot,
                                             const ShipRecord& ship);

}  // namespace halcyra::testing
