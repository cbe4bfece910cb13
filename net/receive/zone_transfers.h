#pragma once
// The state transfers that fill and update the replicated lists of the zone: the acknowledged
// zone baseline, which replaces every list at once, the updates of pilots, machine ships, shots
// and scenery, and the removals of entities. Also the shot trails drawn behind fast shots.
// The transfers are applied by NetworkClient::Impl::applyStateTransfer; the payload readers and
// the trail bookkeeping are here.

#include <cstdint>
#include <span>

#include "net/messages/zone_snapshot.h"
#include "net/receive/replicated_records.h"
#include "net/wire/wire_fields.h"

namespace halcyra {

inline constexpr size_t kZoneBaselineHeadSize = 32;
// Records carried by the baseline and by updates of other kinds whose entity id is not the
// record's first field.
inline constexpr size_t kPilotStateIdOffset = 11;
// A ship update with this flag lists every ship of the zone.
inline constexpr uint8_t kShipFullListFlag = 4;
// Entity kinds of the per-entity tick book.
inline constexpr uint8_t kEntityPilot = 0;
inline constexpr uint8_t kEntityShip = 1;
inline constexpr uint8_t kEntityShot = 2;
inline constexpr uint8_t kEntityWreck = 3;
inline constexpr uint8_t kEntityPickup = 4;
inline constexpr uint8_t kEntityEffectField = 5;

// Little-endian fields of held records at offsets the caller keeps inside the record.
inline uint16_t recordU16(std::span<const uint8_t> record, size_t at) {
    ByteReader in(record.subspan(at));
    return in.u16();
}
inline uint32_t recordU32(std::span<const uint8_t> record, size_t at) {
    ByteReader in(record.subspan(at));
    return in.u32();
}
inline uint64_t recordU64(std::span<const uint8_t> record, size_t at) {
    ByteReader in(record.subspan(at));
    return readU64(in);
}
inline float recordF32(std::span<const uint8_t> record, size_t at) {
    ByteReader in(record.subspan(at));
    return in.f32();
}

// A zone baseline as views of its six record lists inside the payload.
struct ZoneBaselineView {
    uint32_t instanceId = 0;
    uint32_t baselineTick = 0;
    std::span<const uint8_t> pilots;
    std::span<const uint8_t> ships;
    std::span<const uint8_t> shots;
    std::span<const uint8_t> wrecks;
    std::span<const uint8_t> pickups;
    std::span<const uint8_t> effectFields;
};

// True when the payload is exactly a baseline head and its six lists, and every record passes
// the rule of its kind (a shot's and an effect field's instance need only be non-zero). The
// length formula is taken in 64 bits: counts come from outside.
bool parseZoneBaseline(std::span<const uint8_t> payload, ZoneBaselineView& out);

// The three lists of a scenery update, as views into the payload, every record checked.
struct SceneryUpdateView {
    std::span<const uint8_t> wrecks;
    std::span<const uint8_t> pickups;
    std::span<const uint8_t> effectFields;
};
bool parseSceneryUpdates(std::span<const uint8_t> payload, SceneryUpdateView& out);

// A payload of a uint32 count and that many records of `recordSize` bytes, exactly; the list
// view when the length matches.
bool countedRecordList(std::span<const uint8_t> payload, size_t recordSize,
                       std::span<const uint8_t>& list);

bool isValidPilotState(std::span<const uint8_t> record);     // 97 bytes
bool isValidEntityRemoval(std::span<const uint8_t> record);  // 27 bytes

// Copies a pilot state record's fields into a held pilot record.
void copyPilotStateIntoZonePilot(std::span<const uint8_t, kBaselinePilotSize> state,
                                 ZonePilot& pilot);
// The record a pilot not yet listed starts from.
ZonePilot defaultZonePilot(uint32_t pilotId);

// Shot trails. Only shots of kind 2 leave trails; a shot of another instance restarts them.
void recordShotTrail(ObjectUpdates& trails, const ZoneShot& shot, uint32_t tick);
// Removes a shot's tracked record, first adding a last segment to (x, y) when `finalSegment`.
void endShotTrail(ObjectUpdates& trails, uint32_t shotId, float x, float y, bool finalSegment);
// Appends one segment from the tracked position to (x, y) unless they are equal.
void addTrailSegment(ObjectUpdates& trails, const TrackedShot& tracked, float x, float y);

}  // namespace halcyra
