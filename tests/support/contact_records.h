#pragma once
// The server's nearby-contact records (the 64-byte entries of the target-lock transfer) written
// from a SensorContact, and a network client given them as an applied transfer leaves them.

#include <cstring>
#include <span>

#include "client/game_client.h"
#include "hud/targets/contact_list.h"
#include "net/network_client_impl.h"
#include "net/receive/replicated_records.h"
#include "tests/support/network_client_access.h"

namespace halcyra::testing {

// A contact of radius 30 at (x, 0), the own ship standing at the origin.
inline SensorContact contactAt(ContactRef ref, float x) {
    SensorContact c;
    c.id = ref.id;
    c.kind = ref.kind;
    c.x = x;
    c.radius = 30;
    return c;
}

// An asteroid of the zone at (x, 0) that mining can reach, and a mining laser to reach it with.
inline void placeMinableAsteroid(GameClient& client, uint32_t id, float x) {
    WorldObstacle rock;
    rock.id = static_cast<int32_t>(id);
    rock.active = 1;
    rock.placed = 1;
    rock.radius = 40;
    rock.x = x;
    client.obstacles.push_back(rock);
    client.moduleSlots[0].kind = kind::MiningLasers;
    client.moduleSlots[0].present = 1;
}

// A record that passes the transfer's entry rule: the fields the contact names, a radius of at
// least 1; a percentage above 100 goes out as "no reading" (255).
inline TargetLockEntry serverContactRecord(const SensorContact& c) {
    TargetLockEntry r{};
    const auto put = [&r](size_t at, const auto& v) { std::memcpy(r.data() + at, &v, sizeof v); };
    put(0, c.id);
    put(4, c.x);
    put(8, c.y);
    put(12, c.radius > 0 ? c.radius : 1.0f);
    put(16, c.heading);
    put(24, c.distance);
    r[contact_record::kKind] = c.kind;
    r[contact_record::kHullClass] = c.hullClass;
    std::memcpy(r.data() + contact_record::kDesignDigits, c.designDigits.data(), 4);
    r[contact_record::kHostility] = c.hostility;
    r[contact_record::kNpcFlags] = c.npcFlags;
    r[contact_record::kThreat] = c.threat;
    const auto percent = [](uint8_t v) { return v <= kConditionMax ? v : uint8_t{255}; };
    r[contact_record::kShieldPercent] = percent(c.shieldPercent);
    r[contact_record::kHullPercent] = percent(c.hullPercent);
    r[contact_record::kThirdPercent] = percent(c.thirdPercent);
    r[contact_record::kFaction] = c.faction;
    r[contact_record::kNpcType] = c.npcType;
    r[contact_record::kSpecialist] = c.specialistIndex;
    r[contact_record::kResource] = c.resource;
    std::memcpy(r.data() + contact_record::kPilotName, c.pilotName.data(),
                contact_record::kPilotNameBytes - 1);
    r[62] = c.factionShip;
    r[63] = c.disposition;
    return r;
}

// The network client holds `contacts` as the server's list of zone instance `instance`, and the
// client has copied it as a network step does.
inline void holdServerContacts(GameClient& client, std::span<const SensorContact> contacts,
                               uint32_t instance) {
    TargetLocks& held = NetworkClientAccess::state(client.network).lockedTargets;
    held.transferId += 1;
    held.instanceId = instance;
    held.entries.clear();
    for (const SensorContact& c : contacts)
        held.entries.push_back(serverContactRecord(c));
    refreshServerContacts(&client);
}

}  // namespace halcyra::testing
