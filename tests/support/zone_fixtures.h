#pragma once
// Valid zone records and messages for decoder tests. Each writer fills one record at a
// message offset, so the same record serves a snapshot, an entity update or a shot message.

#include <cstdint>

#include "rules/item_record.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {

inline constexpr uint32_t kFixtureInstance = 4242;
inline constexpr uint32_t kFixturePilotId = 1234;

inline void writeZonePilot(MessageBuilder& m, size_t at) {
    m.u32(at + 10, kFixturePilotId);
    m.f32(at + 14, 100).f32(at + 18, 200);
    m.u32(at + 34, 5);
    m.u8(at + 42, 1);  // alive
    m.u32(at + 43, 11840);
    m.u8(at + 51, 1);  // hull class
    m.f32(at + 132, 50).f32(at + 136, 60).f32(at + 140, 100).f32(at + 144, 100);
    m.f32(at + 148, 100);
    m.text(at + 152, "ACE");
}

inline void writeReplicatedShip(MessageBuilder& m, size_t at, uint32_t id = 77) {
    m.u32(at, id);
    m.f32(at + 4, -300).f32(at + 8, 400);
    m.f32(at + 24, 10).f32(at + 28, 100).f32(at + 32, 10).f32(at + 36, 100);
    m.u8(at + 40, 1);    // present and alive
    m.u8(at + 41, 255);  // no class code
    m.u8(at + 49, 255);  // no hull class
}

inline void writeZoneShot(MessageBuilder& m, size_t at, uint32_t instance = kFixtureInstance) {
    m.u32(at, 5).u32(at + 4, 6);
    m.f32(at + 8, 1).f32(at + 12, 2).f32(at + 16, 100).f32(at + 20, -100);
    m.f32(at + 24, 2);
    m.u32(at + 28, instance);
    m.u8(at + 33, 1);  // level
    m.f32(at + 41, 1);
    m.u16(at + 45, 10);
}

inline void writeZoneWreck(MessageBuilder& m, size_t at) {
    m.u32(at, 9);
    m.f32(at + 12, 50);
    m.u8(at + 28, 1);
    m.u32(at + 31, 100);
}

inline void writeZonePickup(MessageBuilder& m, size_t at) {
    m.u32(at, 11);
    m.u32(at + 28, 500);
    m.f32(at + 32, 60).f32(at + 36, 50);
}

inline void writeEffectField(MessageBuilder& m, size_t at) {
    m.u32(at, 13);
    m.f32(at + 12, 200).f32(at + 16, 10);
    m.u32(at + 20, kFixtureInstance);
    m.u8(at + 24, 50);
}

// An item as pickups and awards carry it: the record without its presence byte.
inline void writeItemBytes(MessageBuilder& m, size_t at, const ItemRecord& item) {
    m.u8(at, item.kind).u8(at + 1, item.quality).u8(at + 2, item.size);
    m.u16(at + 3, item.reactorLoad);
    for (size_t i = 0; i < 8; ++i)
        m.u8(at + 5 + i, item.params[i]);
    m.u8(at + 13, item.flags);
}

}  // namespace halcyra::testing
