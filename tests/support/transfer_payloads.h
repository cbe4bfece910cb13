#pragma once
// Payloads of the zone transfers, written from the zone record fixtures.

#include <cstdint>
#include <span>
#include <vector>

#include "net/receive/transfer_assembler.h"
#include "tests/support/message_builder.h"
#include "tests/support/zone_fixtures.h"

namespace halcyra::testing {

// A builder over a zero-filled payload: payloads carry no message header.
inline MessageBuilder payloadBuilder(size_t length) {
    MessageBuilder m(MessageType::StateTransferChunk, 0);
    m.bytes.assign(length, 0);
    return m;
}

struct BaselineCounts {
    uint32_t pilots = 1, ships = 1, shots = 1, wrecks = 1, pickups = 1, fields = 1;
};

// A baseline of the fixture records (pilot 1234, ship 77 and up, shot 5, wreck 9, pickup 11,
// field 13); extra ships get ids 78, 79 and on.
inline std::vector<uint8_t> baselinePayload(uint32_t instance, uint32_t tick,
                                            BaselineCounts c = {}) {
    const size_t length = 32 + 174 * c.pilots + 50 * c.ships + 47 * c.shots + 35 * c.wrecks +
                          41 * c.pickups + 25 * c.fields;
    MessageBuilder m = payloadBuilder(length);
    m.u32(0, instance).u32(4, tick);
    m.u32(8, c.pilots).u32(12, c.ships).u32(16, c.shots).u32(20, c.wrecks).u32(24, c.pickups);
    m.u32(28, c.fields);
    size_t at = 32;
    for (uint32_t i = 0; i < c.pilots; ++i, at += 174) {
        writeZonePilot(m, at);
        m.u32(at + 10, kFixturePilotId + i);
    }
    for (uint32_t i = 0; i < c.ships; ++i, at += 50)
        writeReplicatedShip(m, at, 77 + i);
    for (uint32_t i = 0; i < c.shots; ++i, at += 47) {
        writeZoneShot(m, at, instance);
        m.u32(at, 5 + i);
    }
    for (uint32_t i = 0; i < c.wrecks; ++i, at += 35) {
        writeZoneWreck(m, at);
        m.u32(at, 9 + i);
    }
    for (uint32_t i = 0; i < c.pickups; ++i, at += 41) {
        writeZonePickup(m, at);
        m.u32(at, 11 + i);
    }
    for (uint32_t i = 0; i < c.fields; ++i, at += 25) {
        writeEffectField(m, at);
        m.u32(at, 13 + i);
    }
    return m.bytes;
}

// A run-length coded image of literal runs only, as a whole image (base revision 0) or XOR-coded
// against the held image of `baseRevision` (the caller passes the XORed bytes).
inline std::vector<uint8_t> literalRunPayload(std::span<const uint8_t> coded,
                                              std::span<const uint8_t> image,
                                              uint32_t baseRevision = 0) {
    MessageBuilder m = payloadBuilder(16);
    m.u32(0, static_cast<uint32_t>(coded.size())).u32(4, baseRevision);
    m.u64(8, transferHash(image));
    for (size_t at = 0; at < coded.size(); at += 128) {
        const size_t n = std::min<size_t>(128, coded.size() - at);
        m.bytes.push_back(static_cast<uint8_t>(n - 1));
        m.bytes.insert(m.bytes.end(), coded.begin() + static_cast<std::ptrdiff_t>(at),
                       coded.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    return m.bytes;
}

}  // namespace halcyra::testing
