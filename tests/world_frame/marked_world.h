#pragma once
// The busy zone of busy_world.h with the world view's marks held over it: four of its machine
// ships locked as the server's contacts (one selected, one still being acquired), two other
// pilots (a stranger and a squad mate) in a contested layer, the own and a pilot's mining beams
// on two rocks, three notices over the own ship and shields waiting for clearance. For the marks'
// screenshot page and their benchmark.
#include <cstring>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "hud/modules/mining_beams.h"
#include "hud/shield_clearance_notice.h"
#include "hud/ship_notices.h"
#include "hud/targets/integrity_bar.h"
#include "hud/targets/lock_brackets.h"
#include "hud/targets/ship_labels.h"
#include "hud/targets/target_locks.h"
#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "render/world/world_markers.h"
#include "render/world/world_pass.h"
#include "render/world/world_scene.h"
#include "rules/item_kinds.h"
#include "sim/modules/mining.h"
#include "tests/support/contact_records.h"
#include "tests/support/network_client_access.h"
#include "tests/world_frame/busy_world.h"

namespace halcyra::testing {

inline constexpr uint32_t kInstance = 4242;
inline constexpr uint32_t kOwnPilot = 100;
inline constexpr uint16_t kOwnSquad = 12;
inline constexpr int32_t kContestedLayer = 2;
inline constexpr uint32_t kOwnRock = 9001;
inline constexpr uint32_t kPilotRock = 9002;
// The locked ships: machine pilots 1-4 of the busy zone, mirrored from these server ids.
inline constexpr uint32_t kShipIds[] = {101, 102, 103, 104};
inline constexpr size_t kSelected = 1;   // cyan
inline constexpr size_t kAcquiring = 2;  // amber

inline ZonePilot pilotRecord(uint32_t id, WorldPoint at, std::string_view name, uint16_t squad,
                             int32_t zone) {
    ZonePilot record{};
    auto put = [&](size_t offset, const void* value) { std::memcpy(&record[offset], value, 4); };
    put(kZonePilotIdOffset, &id);
    put(kZonePilotXOffset, &at.x);
    put(kZonePilotYOffset, &at.y);
    put(kZonePilotZoneNumberOffset, &zone);
    record[kZonePilotFlagsOffset] = 1;
    record[kZonePilotHullClassOffset] = 3;
    std::memcpy(&record[kZonePilotNameOffset], name.data(), name.size());
    std::memcpy(&record[172], &squad, 2);
    return record;
}

inline WorldObstacle rockAt(uint32_t id, WorldPoint p) {
    WorldObstacle rock;
    rock.x = p.x;
    rock.y = p.y;
    rock.radius = 45;
    rock.active = 1;
    rock.placed = 1;
    rock.shapeKind = 5;
    rock.id = static_cast<int32_t>(id);
    return rock;
}

// The two rocks the beams work on; the busy world has none near the ship.
inline void placeMarkedRocks(GameClient* c) {
    c->obstacles.push_back(rockAt(kOwnRock, {330, -260}));
    c->obstacles.push_back(rockAt(kPilotRock, {-700, -420}));
}

// Online over the busy zone: the four ships as the server's contacts (the selected one with
// `hullPercent` left), two other pilots, the beams, the notices and the held shields.
inline void holdMarkedWorld(GameClient* c, uint8_t hullPercent) {
    NetworkClientAccess::State& net = NetworkClientAccess::state(c->network);
    c->networkStarted = 1;
    c->zoneInstanceId = kInstance;
    c->currentZoneKind = kContestedLayer;
    net.zoneInstanceId = kInstance;
    net.ownPilotId = kOwnPilot;
    net.ownSquadNumber = kOwnSquad;
    std::vector<SensorContact> contacts;
    for (size_t i = 0; i < 4; ++i) {
        ZoneEntity& ship = c->entities[i + 1];
        ship.replicatedId = kShipIds[i];
        SensorContact s;
        s.id = kShipIds[i];
        s.kind = kContactMachineShip;
        s.x = ship.x;
        s.y = ship.y;
        s.radius = 40;
        s.shieldPercent = 65;
        s.hullPercent = i == kSelected ? hullPercent : 90;
        contacts.push_back(s);
    }
    holdServerContacts(*c, contacts, kInstance);
    pruneTargetLocks(c);  // takes the server list's instance
    c->lockedTargets.clear();
    for (uint32_t id : kShipIds)
        c->lockedTargets.push_back({id, kContactMachineShip});
    c->sentTargetLocks = c->lockedTargets;
    c->selectedTarget = c->lockedTargets[kSelected];
    // The server holds every lock but the acquiring one, which it still needs 1.2 s for.
    OwnShipStateImage& state = c->ownShipState;
    std::memcpy(&state[12], &kInstance, 4);
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = 64 + 9 * i;
        std::memcpy(&state[at], &kShipIds[i], 4);
        state[at + 4] = kContactMachineShip;
        const float left = i == kAcquiring ? 1.2f : 0.0f;
        std::memcpy(&state[at + 5], &left, 4);
    }

    const int32_t zone = currentZoneId(c);
    net.zonePilots = {pilotRecord(555, {-760, -160}, "VANTA REEVE", 7, zone),
                      pilotRecord(556, {-120, 430}, "KESTREL", kOwnSquad, zone)};
    ModuleSlot& laser = c->moduleSlots[3];
    laser = ModuleSlot{};
    laser.kind = kind::MiningLasers;
    laser.quality = 70;
    laser.present = 1;
    c->miningLasers[3].asteroidId = kOwnRock;
    c->miningBeams = {MiningBeam{kOwnPilot, kOwnRock, 0.4f}, MiningBeam{555, kPilotRock, 0.4f}};
    c->miningTexts = {MiningText{"Alloy +25", 0.9f, 0}, MiningText{"CARGO HOLD FULL", 0.5f, 1},
                      MiningText{"Iridium +12", 0.1f, 0}};
    c->shieldsArmed = 1;
    c->shieldsAwaitingClearance = 1;
}

// The marks in the composer's order: the other pilots' ships they label, the beams, the
// notices, the labels, the brackets, the integrity bar and the shield notice.
inline void drawWorldMarks(GameClient* c) {
    setWorldBlending(c, true);
    drawOtherPilotShips(c);
    setWorldBlending(c, false);
    drawPilotMarkers(c);
    flushAllLayers(c);
    drawShipNotices(c);
    for (const ZonePilot& pilot : c->network.zonePilots())
        drawShipLabel(c, pilot);
    drawLockBrackets(c);
    drawIntegrityBar(c);
    drawShieldClearanceNotice(c);
    flushAllLayers(c);
}

// The busy world as the composer draws it offline, then the marks over it online.
inline void drawMarkedFrame(GameClient* c, uint8_t hullPercent) {
    c->networkStarted = 0;
    c->miningBeams.clear();
    c->miningTexts.clear();
    c->shieldsAwaitingClearance = 0;
    drawFrame(c, false);
    flushAllLayers(c);
    holdMarkedWorld(c, hullPercent);
    drawWorldMarks(c);
}

}  // namespace halcyra::testing
