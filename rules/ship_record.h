#pragma once
// rules/: catalogues, items, cargo and vault, ship records, fitting, performance and prices, as
// pure functions over records that the client, the tools and the tests share.
// May include: rules/ only (no platform module, no game code).
//
// The ship record (one ship and everything aboard), hangar entries and the pilot's stored
// assets, with their byte layouts and the validity rules every received or stored record
// must pass. A record that fails is dropped whole by its caller; nothing is repaired.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "rules/byte_codec.h"
#include "rules/item_record.h"

namespace halcyra {

inline constexpr size_t kShipRecordSize = 1378;
inline constexpr uint16_t kShipRecordFormatVersion = 11;
inline constexpr size_t kHangarEntrySize = 1408;
inline constexpr size_t kPilotStorageSize = 37594;
inline constexpr uint16_t kPilotStorageFormatVersion = 11;
inline constexpr int kFittedSlotCount = 22;
inline constexpr int kCargoStackLimit = 50;
inline constexpr int kSystemBayCount = 7;
// The system bay that holds the sensor array.
inline constexpr int kSensorArrayBay = 5;
inline constexpr int kHangarEntryCount = 16;
inline constexpr int kVaultStackLimit = 1000;
inline constexpr int kShipNameBytes = 24;

struct ShipRecord {
    uint16_t formatVersion = kShipRecordFormatVersion;
    uint32_t locationIndex = 0;
    std::array<uint8_t, 4> designDigits{};
    uint8_t hullClass = 1;
    float shields = 0;
    float hull = 0;
    float capacitor = 0;
    uint8_t weaponMode = 0;
    float weaponModeTime = 0;
    int32_t kills = 0;
    std::array<uint32_t, 4> resources{};  // thousandths of a unit
    std::array<uint8_t, 10> reserved{};
    uint16_t seekerShotCount = 0;
    float maxShields = 0;
    float maxCapacitor = 0;
    float maxHull = 0;
    float speedFactor = 1.0f;
    float speedBonus = 0;
    std::array<ItemRecord, kFittedSlotCount> fittedSlots{};
    uint8_t cargoCount = 0;
    std::array<ItemRecord, kCargoStackLimit> cargo{};
    std::array<float, kFittedSlotCount> slotCooldowns{};
    float overchargeTime = 0;
    float phaseCloakTime = 0;
    std::array<ItemRecord, kSystemBayCount> shipSystems{};
    uint8_t shieldPriority = 50;
    uint8_t capacitorPriority = 50;
    uint8_t powerMode = 0;
    float shieldSplit = 0.5f;
    float capacitorSplit = 0.5f;
    uint16_t missileStockTarget = 600;
    uint16_t slugStockTarget = 1000;
    uint8_t ammoProduction = 0;

    // The defaults: bays 0-5 hold the class-1 stock systems, bay 6 is empty.
    ShipRecord();

    int designIndex() const {
        return 27 * designDigits[0] + 9 * designDigits[1] + 3 * designDigits[2] + designDigits[3];
    }

    bool isValid() const;
    bool isFitValid() const;
    uint32_t totalReactorLoad() const;
    int countWeaponItems() const;
    // The caller guarantees index < cargoCount.
    void removeCargoStack(int index);

    // Fingerprint of the cargo: count, used stacks and the four resource amounts; never 0. The
    // server computes the same value to tell whether a request still matches the hold.
    uint64_t cargoHash() const;

    // Whether fitted slots a and b may exchange their contents (fitting rules): both hardpoints of
    // the hull class, a occupied, and each item accepted by the other slot.
    bool canSwapSlots(int a, int b) const;
    // Fingerprint of the hardpoint layout: 64-bit FNV-1a (standard basis) over the hull class
    // byte and, per hardpoint of the class in order, its item's present, kind, quality, size,
    // reactor load (low, high), flags and eight parameter bytes; never 0. The server computes the
    // same value to refuse a hardpoint swap of a layout that changed since the drag began.
    uint64_t hardpointHash() const;

    // Cargo and mass (cargo rules).
    int systemBaysCapacityUse() const;
    int freeCargoCapacity() const;
    int cargoUnitsUsed() const;
    float totalMass() const;

    // Sensors (performance rules).
    float targetAcquisitionTime() const;
    int maxTargetLocks() const;

    // The fresh state of a hull of this class: stock ship systems, level power priorities and the
    // maxima they give; class 19 gets its DEADBAND ACCELERATOR when its special bay is empty. With
    // `keepValues` shields, hull and capacitor start full, else they stay within the new maxima.
    void applyClassDefaults(bool keepValues);

    // Faction forge offers (fitting rules): the empty text when taken (the record becomes
    // the ship as it would be), else one refusal text and the record is unchanged.
    std::string_view forgeOfferRefusal(int stockSlot, int forgeIndex);
};

struct HangarEntry {
    uint32_t shipId = 0;
    std::array<char, kShipNameBytes> name{};
    ShipRecord ship;
    uint8_t occupied = 0;
    uint8_t shipFlag = 0;
};

struct PilotStorage {
    uint16_t formatVersion = kPilotStorageFormatVersion;
    uint32_t nextShipId = 1;
    uint32_t activeShipId = 0;
    std::array<char, kShipNameBytes> activeShipName{};
    uint8_t activeShipFlag = 0;
    uint8_t hangarBays = 1;
    uint16_t vaultCapacity = 200;
    std::array<uint32_t, 4> vaultResources{};
    uint16_t vaultCount = 0;
    std::array<ItemRecord, kVaultStackLimit> vault{};
    std::array<uint16_t, 3> starterBlueprints{};
    std::array<uint16_t, 2> classUnlocks{};
    std::array<HangarEntry, kHangarEntryCount> hangar{};

    bool isValid() const;
};

void writeShipRecord(ByteWriter& out, const ShipRecord& ship);
ShipRecord readShipRecord(ByteReader& in);
void writeHangarEntry(ByteWriter& out, const HangarEntry& entry);
HangarEntry readHangarEntry(ByteReader& in);
void writePilotStorage(ByteWriter& out, const PilotStorage& storage);
// Reads a whole pilot storage into `out`; false when the bytes run short.
bool readPilotStorage(ByteReader& in, PilotStorage& out);

std::array<uint8_t, kShipRecordSize> encodeShipRecord(const ShipRecord& ship);
// False when fewer than 1378 bytes are given; the record is then left as it was.
bool decodeShipRecord(std::span<const uint8_t> bytes, ShipRecord& out);

// A ship name field: NUL-terminated within 24 bytes, 1-23 characters of 32-126.
bool isValidShipName(const std::array<char, kShipNameBytes>& name);

// Fingerprint of a sale candidate: a fitted item of the active ship when `item` is given,
// else the hangar bay `index`; 0 for a bay out of range or empty, never 0 otherwise.
uint64_t saleCandidateHash(const PilotStorage& storage, int32_t index, const ItemRecord* item);

// The same fingerprint for callers that hold the record by reference.
inline uint64_t cargoHash(const ShipRecord& ship) {
    return ship.cargoHash();
}

}  // namespace halcyra
