#include "tests/e2e/fake_server_snapshots.h"

#include <cmath>
#include <cstring>

#include "tests/support/game_server_fake.h"
#include "tests/support/message_builder.h"
#include "tests/support/transfer_chunks.h"
#include "tests/support/transfer_payloads.h"
#include "tests/support/zone_fixtures.h"

namespace halcyra::testing {

namespace {

// The baseline's records (tests/support/transfer_payloads.h): ship 77 parked, wreck 9,
// pickup 11 with 60 s of life and effect field 13 with 10 s.
constexpr uint32_t kParkedShipId = 77;
constexpr uint32_t kWreckId = 9;
constexpr uint32_t kPickupId = 11;
constexpr uint32_t kFieldId = 13;
constexpr float kPickupLifeSeconds = 60.0f;
constexpr float kFieldLifeSeconds = 10.0f;
constexpr uint8_t kShipListKind = 3;
constexpr uint8_t kFullListFlag = 4;
// A stand-in that fell behind (a stalled test machine) sends the present, not a backlog.
constexpr uint32_t kMostUpdatesAtOnce = 4;

ReplicatedShip shipRecord(uint32_t id) {
    MessageBuilder m = payloadBuilder(kReplicatedShipSize);
    writeReplicatedShip(m, 0, id);
    ReplicatedShip ship{};
    std::memcpy(ship.data(), m.bytes.data(), ship.size());
    return ship;
}

void putF32(ReplicatedShip& ship, size_t at, float v) {
    std::memcpy(ship.data() + at, &v, sizeof v);
}

float secondsAt(uint32_t n) {
    return static_cast<float>(n) * kZoneUpdateSeconds;
}

uint32_t tickAt(uint32_t n) {
    return kFirstUpdateTick + n;
}

std::vector<uint8_t> zoneSnapshot(const ZoneMotion& motion, uint32_t n,
                                  const std::vector<ReplicatedShip>& ships) {
    const float t = secondsAt(n);
    const float pickupLife = kPickupLifeSeconds - t;
    const float fieldLife = kFieldLifeSeconds - t;
    const uint16_t pickups = pickupLife > 0 ? 1 : 0;
    const uint16_t fields = fieldLife > 0 ? 1 : 0;
    MessageBuilder m(MessageType::ZoneSnapshot, 28 + kReplicatedShipSize * ships.size() +
                                                    kZoneWreckSize + kZonePickupSize * pickups +
                                                    kZoneEffectFieldSize * fields);
    m.u32(8, tickAt(n)).u32(12, motion.instance);
    m.u16(18, static_cast<uint16_t>(ships.size())).u16(22, 1).u16(24, pickups).u16(26, fields);
    size_t at = 28;
    for (const ReplicatedShip& ship : ships) {
        m.raw(at, ship);
        at += kReplicatedShipSize;
    }
    writeZoneWreck(m, at);
    m.u32(at, kWreckId);
    at += kZoneWreckSize;
    if (pickups) {
        writeZonePickup(m, at);
        m.u32(at, kPickupId).f32(at + 32, pickupLife);
        at += kZonePickupSize;
    }
    if (fields) {
        writeEffectField(m, at);
        m.u32(at, kFieldId).u32(at + 20, motion.instance).f32(at + 16, fieldLife);
    }
    return m.bytes;
}

std::vector<uint8_t> shipUpdateChunk(const ZoneMotion& motion, uint32_t n,
                                     const std::vector<ReplicatedShip>& ships) {
    MessageBuilder payload = payloadBuilder(4 + kReplicatedShipSize * ships.size());
    payload.u32(0, static_cast<uint32_t>(ships.size()));
    for (size_t i = 0; i < ships.size(); ++i)
        payload.raw(4 + kReplicatedShipSize * i, ships[i]);
    const TransferFields head{kShipListKind,   kFirstUpdateTransferId + n,
                              motion.instance, tickAt(n),
                              motion.layoutId, kFullListFlag};
    return transferChunk(head, payload.bytes, 0);
}

}  // namespace

std::vector<ReplicatedShip> zoneShipsAt(const ZoneMotion& motion, uint32_t n) {
    std::vector<ReplicatedShip> ships{shipRecord(kParkedShipId)};
    const float t = secondsAt(n);
    for (const CircleCourse& c : motion.courses) {
        const float a = c.startAngle + c.angularSpeed * t;
        const float vx = -c.radius * c.angularSpeed * std::sin(a);
        const float vy = c.radius * c.angularSpeed * std::cos(a);
        ReplicatedShip ship = shipRecord(c.shipId);
        putF32(ship, 4, motion.centreX + c.radius * std::cos(a));
        putF32(ship, 8, motion.centreY + c.radius * std::sin(a));
        putF32(ship, 12, vx);
        putF32(ship, 16, vy);
        putF32(ship, 20, std::atan2(vy, vx));
        ships.push_back(ship);
    }
    return ships;
}

std::vector<std::vector<uint8_t>> zoneUpdateMessages(const ZoneMotion& motion, uint32_t n) {
    const std::vector<ReplicatedShip> ships = zoneShipsAt(motion, n);
    return {zoneSnapshot(motion, n, ships), shipUpdateChunk(motion, n, ships)};
}

void ZoneUpdateStream::start(transport::ConnectionHandle to, const ZoneMotion& zone) {
    motion = zone;
    client = to;
    started = std::chrono::steady_clock::now();
    sent = 0;
}

void ZoneUpdateStream::sendDue(GameServerFake& server) {
    if (client == transport::kInvalidConnection || server.isClosed(client)) return;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const uint32_t due = static_cast<uint32_t>(elapsed / kZoneUpdateSeconds) + 1;
    if (due > sent + kMostUpdatesAtOnce) sent = due - kMostUpdatesAtOnce;
    for (; sent < due; ++sent)
        for (const std::vector<uint8_t>& m : zoneUpdateMessages(motion, sent))
            server.send(client, m);
}

ZoneMotion sessionZoneMotion(uint32_t instance, uint32_t layoutId, float nexusX, float nexusY) {
    ZoneMotion motion;
    motion.instance = instance;
    motion.layoutId = layoutId;
    motion.centreX = nexusX;
    motion.centreY = nexusY;
    // Outside the station's ring, at 190 to 250 units a second.
    motion.courses = {
        {201, 760.0f, 0.25f, 0.0f}, {202, 950.0f, -0.22f, 2.1f}, {203, 1150.0f, 0.2f, 4.2f}};
    return motion;
}

}  // namespace halcyra::testing
