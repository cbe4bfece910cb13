#include "tests/e2e/fake_server_docking.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "net/messages/own_pilot_replay.h"
#include "net/messages/pilot_messages.h"
#include "net/receive/replicated_records.h"
#include "net/receive/zone_transfers.h"
#include "net/wire/wire_fields.h"
#include "rules/byte_codec.h"
#include "rules/fitting_rules.h"
#include "rules/frequency_layers.h"
#include "tests/support/message_builder.h"
#include "tests/support/transfer_chunks.h"
#include "tests/support/transfer_payloads.h"

namespace halcyra::testing {
namespace {

constexpr uint8_t kPilotUpdateKind = 2;
constexpr size_t kRecordAt = 4;  // after the list's count
// The record's limit after the three maxima must be positive; the zone fixtures give 100.
constexpr float kRecordLimit = 100.0f;
constexpr size_t kAnchor = 0;
constexpr size_t kVigil = 1;

// PilotStorageUpdate: the request it answers, the storage's hash, the storage, the knowledge
// (a count and 128 entries of kind, value and flags), the standing, the short-notice flag and
// the notice.
constexpr size_t kStorageMessageSize = 38451;
constexpr size_t kStorageRequestAt = 8;
constexpr size_t kStorageHashAt = 12;
// The storage has 37614 - 20 = 37594 bytes of room before the knowledge count.
constexpr size_t kStorageAt = 20;
constexpr size_t kKnowledgeCountAt = 37614;
constexpr size_t kKnowledgeAt = 37616;
constexpr size_t kStorageNoticeAt = 38386;
constexpr uint64_t kStorageHash = 0x5EED5EED;
constexpr uint8_t kTuningEntry = 2;
constexpr uint8_t kLearned = 1;
constexpr uint32_t kActiveShipId = 1;
constexpr uint8_t kSessionHangarBays = 2;

}  // namespace

DockStation stationOfDock(uint32_t docksBefore) {
    constexpr DockStation kTour[] = {DockStation::Nexus, DockStation::Forge, DockStation::Outpost,
                                     DockStation::Depot};
    // Counts past the table are held to its last entry: 0 gives Nexus, 3 and 7 both give Depot.
    return kTour[std::min<size_t>(docksBefore, std::size(kTour) - 1)];
}

std::string_view dockStationName(DockStation station) {
    switch (station) {
        case DockStation::Nexus:
            return "NEXUS";
        case DockStation::Forge:
            return factionForgeTable[static_cast<size_t>(kSessionForge)].name;
        case DockStation::Outpost:
            return "TRADING OUTPOST";
        case DockStation::Depot:
            return "RESOURCE DEPOT";
    }
    // Reached only by a value outside the four enumerators.
    return "NEXUS";
}

std::vector<std::vector<uint8_t>> ownPilotUpdateChunks(uint32_t transferId, uint32_t instance,
                                                       uint32_t layoutId, uint32_t tick,
                                                       const OwnPilotPlace& place,
                                                       const ShipRecord& ship) {
    MessageBuilder m = payloadBuilder(kRecordAt + kBaselinePilotSize);
    m.u32(0, 1);
    // Record offsets count from r, past the four-byte list count: the shields at r + 43 land at
    // payload byte 47.
    const size_t r = kRecordAt;
    m.u32(r + kPilotStateIdOffset, place.pilot).u32(r + 15, place.appliedInput);
    m.f32(r + 19, place.x).f32(r + 23, place.y);
    m.f32(r + 43, ship.shields).f32(r + 47, ship.hull).f32(r + 51, ship.capacitor);
    m.f32(r + 55, ship.maxShields).f32(r + 59, ship.maxHull).f32(r + 63, ship.maxCapacitor);
    m.f32(r + 67, kRecordLimit);
    m.u64(r + 71, place.balance);
    m.raw(r + 83, ship.designDigits);
    m.u8(r + 87, ship.hullClass);
    // Docked is a flag on top of alive, so a docked pilot carries both.
    m.u8(r + 90, kOwnPilotAlive | (place.docked ? kOwnPilotDocked : 0));
    m.u32(r + 91, frequencyLayerTable[kAnchor].carrierCode);
    return transferChunks({kPilotUpdateKind, transferId, instance, tick, layoutId, 0}, m.bytes);
}

std::unique_ptr<PilotStorage> sessionPilotStorage() {
    auto storage = std::make_unique<PilotStorage>();
    storage->activeShipId = kActiveShipId;
    storage->nextShipId = kActiveShipId + 1;
    storage->hangarBays = kSessionHangarBays;
    // strncpy writes no terminator when the name fills its limit, so the last byte is kept out of
    // the copy.
    std::strncpy(storage->activeShipName.data(), "VIPER", storage->activeShipName.size() - 1);
    return storage;
}

std::vector<uint8_t> pilotStorageMessage(const PilotStorage& storage, uint32_t request,
                                         std::string_view notice) {
    // The storage is first written to a buffer of its own, which then goes into the message as one
    // block at offset 20.
    std::vector<uint8_t> bytes(kPilotStorageSize);
    ByteWriter out(bytes);
    writePilotStorage(out, storage);

    MessageBuilder m(MessageType::PilotStorageUpdate, kStorageMessageSize);
    // The hash is a constant and does not follow the storage's contents.
    m.u32(kStorageRequestAt, request).u64(kStorageHashAt, kStorageHash).raw(kStorageAt, bytes);
    m.text(kStorageNoticeAt, notice.substr(0, kResultTextBytes - 1));
    m.u16(kKnowledgeCountAt, 2);
    size_t at = kKnowledgeAt;
    for (const size_t layer : {kAnchor, kVigil}) {
        // An entry is one byte of kind, four of value and one of flags, which puts the flags at +
        // 5.
        m.u8(at, kTuningEntry).u32(at + 1, frequencyLayerTable[layer].carrierCode);
        m.u8(at + 5, kLearned);
        at += kPilotKnowledgeEntrySize;
    }
    return std::move(m.bytes);
}

std::string routeCalibrationLine(std::span<const uint8_t> request) {
    // +12 the target layer, +20 the action.
    char line[80];
    // A request too short to have byte 20 is logged as action=255, which reads as neither a start
    // nor a cancel.
    std::snprintf(line, sizeof line, "route_calibration target=%u action=%u",
                  loadU32At(request, 12), request.size() > 20 ? request[20] : 0xFFu);
    return line;
}

}  // namespace halcyra::testing
