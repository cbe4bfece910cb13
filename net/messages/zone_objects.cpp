#include "net/messages/zone_objects.h"

#include <span>

#include "net/network_client.h"
#include "net/network_client_impl.h"
#include "rules/byte_codec.h"

namespace halcyra {

namespace {

// Where a shot record keeps what the world view needs of it.
constexpr size_t kShotIdAt = 0;
constexpr size_t kShotOwnerAt = 4;
constexpr size_t kShotXAt = 8;
constexpr size_t kShotYAt = 12;
constexpr size_t kShotVelocityXAt = 16;
constexpr size_t kShotVelocityYAt = 20;
constexpr size_t kShotArmedAt = 32;
// The stop flag: the shot ends on terrain and its removal is an explosion. Only kind 0 may
// carry it, so it marks the launched projectiles among the plain shots.
constexpr size_t kShotMovingAt = 34;
constexpr size_t kShotKindAt = 39;
// Zero to three seconds: a mine's trigger run.
constexpr size_t kShotLockTimerAt = 41;
// The owner's squad number (at most 9999), which the trail segments carry as well.
constexpr size_t kShotSquadAt = 45;

}  // namespace

ZoneObject zoneObjectFromShot(const ZoneShot& shot) {
    const std::span<const uint8_t, kZoneShotSize> r(shot);
    ZoneObject o;
    o.id = loadU32<kShotIdAt>(r);
    o.owner = loadU32<kShotOwnerAt>(r);
    o.squad = loadU16<kShotSquadAt>(r);
    o.x = loadF32<kShotXAt>(r);
    o.y = loadF32<kShotYAt>(r);
    o.vx = loadF32<kShotVelocityXAt>(r);
    o.vy = loadF32<kShotVelocityYAt>(r);
    o.instanceId = loadU32<kZoneShotInstanceOffset>(r);
    o.type = loadU8<kShotKindAt>(r);
    o.moving = loadU8<kShotMovingAt>(r);
    o.armed = loadU8<kShotArmedAt>(r);
    o.lockTimer = loadF32<kShotLockTimerAt>(r);
    return o;
}

void buildZoneObjects(const std::vector<ZoneShot>& shots, std::vector<ZoneObject>& out) {
    out.resize(shots.size());
    for (size_t i = 0; i < shots.size(); ++i)
        out[i] = zoneObjectFromShot(shots[i]);
}

const std::vector<ZoneObject>& NetworkClient::zoneObjects() const {
    buildZoneObjects(displayedShots(), impl_->zoneObjectList);
    return impl_->zoneObjectList;
}

}  // namespace halcyra
