#pragma once
// Zone layouts written as the server sends them: a ZoneLayoutUpdate message from a layout
// record, a valid layout to start from, completed transfers carrying any payload, and the
// ZoneEntryGranted message.

#include <cstdint>
#include <span>
#include <vector>

#include "net/messages/zone_layout.h"
#include "net/receive/transfer_assembler.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {

inline constexpr uint32_t kFixtureLayoutId = 31;
inline constexpr uint32_t kFixtureLayoutInstance = 4242;
inline constexpr uint32_t kFixtureZoneId = 17;

// A closed 6000 x 6000 zone with one 4 x 4 raster of 100-unit cells at the origin whose cell
// (row 1, column 2) blocks, an arrival site clear of it, a NEXUS site, an area and an obstacle.
inline ZoneLayout fixtureLayout() {
    ZoneLayout l;
    l.layoutId = kFixtureLayoutId;
    l.instanceId = kFixtureLayoutInstance;
    l.tick = 900;
    l.zoneId = kFixtureZoneId;
    l.zoneClass = 0;
    l.flags = 0;
    l.halfWidth = 3000;
    l.halfHeight = 3000;
    ZoneRaster r;
    r.x0 = 0;
    r.y0 = 0;
    r.cellSize = 100;
    r.columns = 4;
    r.rows = 4;
    r.cells.assign(16, 0);
    r.cells[1 * 4 + 2] = 1;  // covers x 200-300, y 100-200
    l.rasters.push_back(r);
    l.sites.push_back({1, 0, 0, -1000, -1000, 50});  // arrival
    l.sites.push_back({2, 1, 0, 1500, 1500, 190});   // NEXUS
    l.areas.push_back({5, 0, 15, 500, -500, 100, 120, 30});
    l.obstacles.push_back({-2000, 2000, 40});
    return l;
}

// The message of `l`, byte for byte as the field table lays it out.
inline std::vector<uint8_t> zoneLayoutMessage(const ZoneLayout& l) {
    size_t length =
        kZoneLayoutHeadSize + 20 * l.sites.size() + 28 * l.areas.size() + 12 * l.obstacles.size();
    for (const ZoneRaster& r : l.rasters)
        length += 20 + r.cells.size();
    MessageBuilder m(MessageType::ZoneLayoutUpdate, length);
    m.u32(8, l.layoutId).u32(12, l.instanceId).u32(16, l.tick).u32(20, l.zoneId);
    m.u8(24, l.zoneClass).u8(25, l.flags);
    m.f32(26, l.halfWidth).f32(30, l.halfHeight).f32(34, l.layoutParameter).u32(38, l.layoutValue);
    m.u8(42, l.classA).u8(43, l.classB).u8(44, l.levelLow).u8(45, l.levelHigh);
    m.u32(46, static_cast<uint32_t>(l.obstacles.size()));
    m.u32(50, static_cast<uint32_t>(l.rasters.size()));
    m.u32(54, static_cast<uint32_t>(l.sites.size()));
    m.u32(58, static_cast<uint32_t>(l.areas.size()));
    size_t at = kZoneLayoutHeadSize;
    for (const ZoneRaster& r : l.rasters) {
        m.f32(at, r.x0).f32(at + 4, r.y0).f32(at + 8, r.cellSize);
        m.u16(at + 12, r.columns).u16(at + 14, r.rows);
        m.u32(at + 16, static_cast<uint32_t>(r.cells.size()));
        m.raw(at + 20, r.cells);
        at += 20 + r.cells.size();
    }
    for (const ZoneSite& s : l.sites) {
        m.u32(at, s.id).u8(at + 4, s.kind).u8(at + 5, s.flags);
        m.f32(at + 8, s.x).f32(at + 12, s.y).f32(at + 16, s.radius);
        at += 20;
    }
    for (const ZoneArea& a : l.areas) {
        m.u32(at, a.id).u8(at + 4, a.areaKind).u8(at + 5, a.areaType);
        m.f32(at + 8, a.x).f32(at + 12, a.y).f32(at + 16, a.radiusX).f32(at + 20, a.radiusY);
        m.f32(at + 24, a.strength);
        at += 28;
    }
    for (const ZoneObstacle& o : l.obstacles) {
        m.f32(at, o.x).f32(at + 4, o.y).f32(at + 8, o.radius);
        at += 12;
    }
    return m.bytes;
}

struct TransferOf {
    uint8_t kind = 0;
    uint32_t transferId = 1;
    uint32_t scope = kFixtureLayoutInstance;
    uint32_t sequence = 1000;
    uint32_t layoutId = kFixtureLayoutId;
    uint8_t flags = 0;
};

// A completed transfer as the assembler hands it over.
inline CompletedTransfer completedTransfer(const TransferOf& t, std::span<const uint8_t> payload) {
    CompletedTransfer c;
    c.head.transferId = t.transferId;
    c.head.scope = t.scope;
    c.head.sequence = t.sequence;
    c.head.layoutId = t.layoutId;
    c.head.totalSize = payload.size();
    c.head.hash = transferHash(payload);
    c.head.chunkCount = static_cast<uint32_t>((payload.size() + 1023) / 1024);
    c.head.chunkLength = static_cast<uint16_t>(payload.size() < 1024 ? payload.size() : 1024);
    c.head.kind = t.kind;
    c.head.flags = t.flags;
    c.payload.assign(payload.begin(), payload.end());
    return c;
}

inline std::vector<uint8_t> zoneEntryGranted(uint32_t pilotId, uint32_t instance, uint32_t tick,
                                             uint32_t layoutId) {
    MessageBuilder m(MessageType::ZoneEntryGranted, 24);
    m.u32(8, pilotId).u32(12, instance).u32(16, tick).u32(20, layoutId);
    return m.bytes;
}

}  // namespace halcyra::testing
