/*
 * Composes the messages of a simulated zone as functions of an update number n: time, tick,
 * transfer ids and ship positions are worked out from n, so nothing is carried from one update to
 * the next. zoneShipsAt is the one source of ship states for the snapshot, the ship list, the
 * contact list and the log line, which keeps them in agreement. ZoneUpdateStream turns elapsed
 * time into the update numbers that are due and sends three messages for each; it has to be
 * started first. The remaining functions build the session's fixed pieces, such as the pilot's
 * ship and the asteroid.
 */
#include "tests/e2e/fake_server_snapshots.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "net/receive/replicated_records.h"
#include "rules/byte_codec.h"
#include "rules/item_kinds.h"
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
// The life left at update 0; zoneSnapshot subtracts the elapsed time from it.
constexpr float kPickupLifeSeconds = 60.0f;
constexpr float kFieldLifeSeconds = 10.0f;
constexpr uint8_t kShipListKind = 3;
constexpr uint8_t kFullListFlag = 4;
// A stand-in that fell behind (a stalled test machine) sends the present, not a backlog.
constexpr uint32_t kMostUpdatesAtOnce = 4;
// The contact lists are transfers of their own kind, numbered apart from the ship lists.
constexpr uint8_t kContactListKind = 10;
constexpr uint32_t kFirstContactTransferId = 100000;
constexpr float kContactRadius = 40.0f;
// Lies outside 0 to 100, so a missing reading stays distinct from a true 0 percent.
constexpr uint8_t kNoReading = 255;
constexpr uint8_t kMachineContact = 0;
constexpr uint8_t kAsteroidContact = 2;
constexpr uint8_t kContainerContact = 3;
constexpr float kContainerRadius = 42.0f;

// Callers overwrite the motion fields at most, so everything else stays as writeReplicatedShip
// left it.
ReplicatedShip shipRecord(uint32_t id) {
    MessageBuilder m = payloadBuilder(kReplicatedShipSize);
    writeReplicatedShip(m, 0, id);
    ReplicatedShip ship{};
    std::memcpy(ship.data(), m.bytes.data(), ship.size());
    return ship;
}

// There is no bounds check: `at` plus four must stay within the record. The bytes go in the
// machine's own order.
void putF32(ReplicatedShip& ship, size_t at, float v) {
    std::memcpy(ship.data() + at, &v, sizeof v);
}

// Multiplying from n, rather than adding up steps, keeps rounding errors from piling up; n = 200
// gives 10 s.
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
    // A record is listed while its life is above zero. The field's 10 s run out at update 200 and
    // the pickup's 60 s at update 1200; from then on the count is 0 and the record's bytes are
    // left out of the message.
    const uint16_t pickups = pickupLife > 0 ? 1 : 0;
    const uint16_t fields = fieldLife > 0 ? 1 : 0;
    // The size must match the records written below, which follow the order ships, wreck, pickup,
    // field. A record added to one place has to be added to the other and to the counts.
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
    writeSessionAsteroid(m, at);
    at += kZoneWreckSize;
    if (pickups) {
        writeZonePickup(m, at);
        // Set after the fixture writer so that this id and the remaining life are the values that
        // stand.
        m.u32(at, kPickupId).f32(at + 32, pickupLife);
        at += kZonePickupSize;
    }
    if (fields) {
        writeEffectField(m, at);
        m.u32(at, kFieldId).u32(at + 20, motion.instance).f32(at + 16, fieldLife);
    }
    return m.bytes;
}

// Each update is a transfer of its own: n = 3 is transfer 103 at tick 1205. The payload is the
// ship count, then the records from byte 4.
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

// Without `rolled` the parameters stay as ItemRecord sets them; with it they are all 60.
ItemRecord fittedItem(uint8_t kind, uint8_t quality, bool rolled) {
    ItemRecord item;
    item.kind = kind;
    item.quality = quality;
    item.size = 1;
    item.present = 1;
    item.reactorLoad = 8;
    if (rolled) item.params.fill(60);
    return item;
}

// The parked ship takes index 0, so course i is ship i + 1; the contact list and the ranges line
// rely on that shift.
std::vector<ReplicatedShip> zoneShipsAt(const ZoneMotion& motion, uint32_t n) {
    std::vector<ReplicatedShip> ships{shipRecord(kParkedShipId)};
    const float t = secondsAt(n);
    for (const CircleCourse& c : motion.courses) {
        const float a = c.startAngle + c.angularSpeed * t;
        // The velocity is the time derivative of the position below, and the heading follows from
        // it. Course 201 at n = 0 has angle 0: it stands at centreX + 760 and moves along +y at
        // 760 × 0.25 = 190 units a second, heading a quarter turn. A negative angular speed flips
        // both components and so the heading too.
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

namespace {

// The fields every listed contact has: where it is, how big, how far from the pilot and what it
// is; every condition reads "no reading" until the caller gives one.
void writeContactEntry(MessageBuilder& payload, size_t at, uint32_t id, float x, float y,
                       float radius, uint8_t kind, float ownX, float ownY) {
    const float distance = std::hypot(x - ownX, y - ownY);
    payload.u32(at + contact_record::kId, id);
    payload.f32(at + contact_record::kX, x).f32(at + contact_record::kY, y);
    payload.f32(at + contact_record::kRadius, radius);
    // Capped before the cast because the field holds 16 bits. The cast drops the fraction, so
    // 1759.6 is stored as 1759.
    payload.u16(at + contact_record::kDistance,
                static_cast<uint16_t>(std::min(distance, 16000.0f)));
    payload.u8(at + contact_record::kKind, kind);
    payload.u8(at + contact_record::kShieldPercent, kNoReading);
    payload.u8(at + contact_record::kHullPercent, kNoReading);
    payload.u8(at + contact_record::kThirdPercent, kNoReading);
}

}  // namespace

std::vector<uint8_t> zoneContactsMessage(const ZoneMotion& motion, uint32_t n, float ownX,
                                         float ownY, bool withContainer) {
    const std::vector<ReplicatedShip> ships = zoneShipsAt(motion, n);
    // The parked ship is the baseline's; the contacts are the circling ones.
    const size_t count = ships.size() - 1;
    // Three courses, the asteroid and the container make 5. This number both sizes the payload and
    // is written as its count, so a further contact has to be counted here as well.
    const size_t listed = count + 1 + (withContainer ? 1 : 0);
    MessageBuilder payload = payloadBuilder(4 + kTargetLockEntrySize * listed);
    payload.u32(0, static_cast<uint32_t>(listed));
    for (size_t i = 0; i < count; ++i) {
        const float x = loadF32At(ships[i + 1], 4);
        const float y = loadF32At(ships[i + 1], 8);
        const size_t at = 4 + kTargetLockEntrySize * i;
        writeContactEntry(payload, at, motion.courses[i].shipId, x, y, kContactRadius,
                          kMachineContact, ownX, ownY);
        // Each ship its own faction, hull and condition, so the cards and bars differ.
        constexpr uint8_t kShields[] = {90, 60, 20};
        constexpr uint8_t kHull[] = {100, 45, 15};
        // Wraps after three ships, so a fourth would look like the first. Hull classes run from 1
        // to 3, factions and types from 0 to 2.
        const size_t k = i % 3;
        payload.u8(at + contact_record::kHullClass, static_cast<uint8_t>(1 + k));
        payload.u8(at + contact_record::kShieldPercent, kShields[k]);
        payload.u8(at + contact_record::kHullPercent, kHull[k]);
        payload.u8(at + contact_record::kFaction, static_cast<uint8_t>(k));
        payload.u8(at + contact_record::kNpcType, static_cast<uint8_t>(k));
    }
    // Then the asteroid, which the pilot locks before a laser may work it.
    const size_t at = 4 + kTargetLockEntrySize * count;
    // Uses the id of the asteroid's wreck record in the snapshot, so the contact and the zone
    // object are one and the same.
    writeContactEntry(payload, at, kWreckId, kSessionAsteroidX, kSessionAsteroidY,
                      kSessionAsteroidRadius, kAsteroidContact, ownX, ownY);
    payload.u8(at + contact_record::kResource, 1);  // iridium, the first sheet
    if (withContainer) {
        const size_t box = at + kTargetLockEntrySize;
        writeContactEntry(payload, box, kSessionContainerId, kSessionContainerX, kSessionContainerY,
                          kContainerRadius, kContainerContact, ownX, ownY);
        payload.u8(box + contact_record::kHullPercent, 70);
    }
    const TransferFields head{kContactListKind, kFirstContactTransferId + n,
                              motion.instance,  tickAt(n),
                              motion.layoutId,  kFullListFlag};
    return transferChunk(head, payload.bytes, 0);
}

std::string contactRangesLine(const ZoneMotion& motion, uint32_t n, float ownX, float ownY) {
    const std::vector<ReplicatedShip> ships = zoneShipsAt(motion, n);
    std::string line = "ranges";
    // The first ship is the parked one; the circling ones follow in the courses' order.
    for (size_t i = 0; i < motion.courses.size(); ++i) {
        const float x = loadF32At(ships[i + 1], 4);
        const float y = loadF32At(ships[i + 1], 8);
        line += " " + std::to_string(motion.courses[i].shipId) + "=" +
                std::to_string(std::lround(std::hypot(x - ownX, y - ownY)));
    }
    return line;
}

std::vector<uint8_t> containerContentsMessage(uint32_t requestId, uint32_t instance) {
    // Rows are pickup records: id, kind byte at 12 (0 alloy, 4 iridium), amount at 28.
    constexpr size_t kRows = 27, kRowSize = 41;
    constexpr uint8_t kRowKinds[] = {0, 4};
    constexpr uint32_t kRowAmounts[] = {500, 120};
    MessageBuilder m(MessageType::ContainerContents, 599);
    m.u32(8, requestId).u32(12, instance).u32(16, kSessionContainerId);
    m.u16(20, 0).u16(22, 2).u8(24, 2).u8(25, 1);
    for (size_t i = 0; i < 2; ++i) {
        // Row 0 starts at byte 27 with id 1 and 500 of kind 0; row 1 starts at 27 + 41 = 68 with
        // id 2 and 120 of kind 4.
        const size_t at = kRows + kRowSize * i;
        m.u32(at, static_cast<uint32_t>(i + 1)).u8(at + 12, kRowKinds[i]);
        m.u32(at + 28, kRowAmounts[i]).f32(at + 32, 60).f32(at + 36, 50);
    }
    return m.bytes;
}

// The fixture's wreck is written first and then overwritten field by field, so the order matters.
// The buffer needs kZoneWreckSize bytes from `at`.
void writeSessionAsteroid(MessageBuilder& m, size_t at) {
    constexpr uint8_t kIridiumOre = 1;
    constexpr uint8_t kPlacedInTheField = 1;
    writeZoneWreck(m, at);
    m.u32(at, kWreckId);
    m.f32(at + 4, kSessionAsteroidX).f32(at + 8, kSessionAsteroidY);
    m.f32(at + 12, kSessionAsteroidRadius);
    m.u8(at + 29, kIridiumOre).u8(at + 30, kPlacedInTheField);
}

// Current values are set together with their maxima; raising a maximum alone would leave the ship
// damaged or drained. In the first session slot 2 stays as ShipRecord leaves it.
ShipRecord sessionShip(uint32_t session) {
    ShipRecord ship;
    ship.hullClass = 1;
    ship.maxShields = ship.shields = 100;
    ship.maxCapacitor = ship.capacitor = 125;
    ship.maxHull = ship.hull = 100;
    ship.fittedSlots[0] = fittedItem(kind::CadencePulseCannon, 80, true);
    ship.fittedSlots[1] = fittedItem(kind::CadencePulseCannon, 60, true);
    // Slots 0-2 are the VIPER's hardpoints; modules go after them. From the second session on
    // the third carries a mining laser for the asteroid beside the entry point (the first keeps
    // the bar of two guns, and its lock key the circling ships, which an asteroid would outrank
    // once a laser is fitted).
    if (session >= 2) ship.fittedSlots[2] = fittedItem(kind::MiningLasers, 50, false);
    ship.fittedSlots[3] = fittedItem(kind::OverchargeReactor, 70, false);
    ship.fittedSlots[4] = fittedItem(kind::ReactiveArmor, 55, false);
    return ship;
}

// The ship record is encoded from byte 24. The starbase messages take this result and then set the
// docked flag at 1406 or the cargo-only flag at 1408, so a change of layout here has to be carried
// over there.
std::vector<uint8_t> activeShipUpdateMessage(uint32_t sequence, uint32_t instance, uint32_t pilot,
                                             const ShipRecord& ship) {
    MessageBuilder m(MessageType::ActiveShipUpdate, 1410);
    m.u32(8, sequence).u32(12, instance).u32(20, pilot).raw(24, encodeShipRecord(ship));
    // Undocked, not spectating, the whole ship, accepted.
    m.u8(1409, 1);
    return m.bytes;
}

// Leaves ownX, ownY and listsContainer alone: the caller sets them, and a restart keeps them.
// Resetting the count along with the start time makes update 0 due at once.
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
    // Adding 1 makes update 0 due at zero elapsed time. At 0.12 s the quotient is cut to 2 and due
    // is 3, covering updates 0, 1 and 2.
    const uint32_t due = static_cast<uint32_t>(elapsed / kZoneUpdateSeconds) + 1;
    // With due at 101 and sent at 10, sent jumps to 97 and updates 97 to 100 go out. The skipped
    // ones are dropped for good, so the client sees a gap in ticks and transfer ids.
    if (due > sent + kMostUpdatesAtOnce) sent = due - kMostUpdatesAtOnce;
    for (; sent < due; ++sent) {
        for (const std::vector<uint8_t>& m : zoneUpdateMessages(motion, sent))
            server.send(client, m);
        server.send(client, zoneContactsMessage(motion, sent, ownX, ownY, listsContainer));
    }
}

// Radius times angular speed gives 190, 209 and 230 units a second. Ship 202 circles the opposite
// way because its speed is negative, and the start angles lie about a third of a turn apart.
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
