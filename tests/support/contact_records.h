#pragma once
// The server's nearby-contact records (the 64-byte entries of the target-lock transfer) written
// from a SensorContact, and a network client given them as an applied transfer leaves them.

#include <cstring>
#include <span>

#include "client/game_client.h"
#include "hud/contact_list.h"
#include "net/network_client_impl.h"
#include "net/replicated_records.h"
#include "tests/support/network_client_access.h"

namespace halcyra::testing {

// A record that passes the transfer's entry rule: the fields the contact names, a radius of at
// least 1 and every percentage "no reading" (255).
inline TargetLockEntry serverContactRecord(const SensorContact& c) {
    TargetLockEntry r{};
    const auto put = [&r](size_t at, const auto& v) { std::memcpy(r.data() + at, &v, sizeof v); };
    put(0, c.id);
    put(4, c.x);
    put(8, c.y);
    put(12, c.radius > 0 ? c.radius : 1.0f);
    put(16, c.heading);
    put(24, c.distance);
    r[26] = c.kind;
    r[32] = c.hostility;
    r[34] = c.hostilityB;
    r[35] = r[36] = r[37] = 255;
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
