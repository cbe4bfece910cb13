#pragma once
// The 15-byte item record: every piece of equipment, ammunition and knowledge, as it is
// stored in ships, the vault and containers and as it travels in messages.

#include <array>
#include <cstdint>
#include <span>

#include "rules/byte_codec.h"
#include "rules/item_kinds.h"

namespace halcyra {

inline constexpr size_t kItemRecordSize = 15;

struct ItemRecord {
    uint8_t kind = kind::Empty;
    uint8_t quality = 0;
    uint8_t size = 0;
    uint8_t present = 0;
    uint16_t reactorLoad = 0;
    std::array<uint8_t, 8> params{};
    uint8_t flags = 0;

    // Flags of a ship-system item.
    int tier() const { return (flags >> 2) & 7; }
    int variant() const { return ((flags >> 1) & 1) | (((flags >> 5) & 3) << 1); }
    bool extendedBit() const { return (flags & 1) != 0; }
    bool isBound() const { return (flags & 1) != 0; }
    // The little-endian words of the parameter bytes: a round count, a knowledge target.
    uint16_t paramU16(int first) const {
        return static_cast<uint16_t>(params[first] | (params[first + 1] << 8));
    }
    uint32_t knowledgeTarget() const {
        return static_cast<uint32_t>(params[1]) | (static_cast<uint32_t>(params[2]) << 8) |
               (static_cast<uint32_t>(params[3]) << 16) | (static_cast<uint32_t>(params[4]) << 24);
    }

    bool isValid(bool requirePresent) const;
    bool isConsistentSystem() const;
    bool isValidKnowledgeItem() const;
    bool isValidDeadbandAccelerator() const;
    bool sameAs(const ItemRecord& other) const;

    bool isParamActive(int i) const;
    bool usesExtendedStats() const;
    uint16_t ammoCount() const;
    bool isEmptyAmmoStack() const;

    float paramQuality(int i) const;
    uint8_t averageQuality() const;
    int cargoUnits() const;

    int extraTargetSlots() const;
    int extraTargetSlotsForDetails() const { return extraTargetSlots(); }
    float lockTimeReduction() const;
    float lockTimeReductionForDetails() const { return lockTimeReduction(); }
    float jammerCooldownSeconds() const;
    int jammerBreakLockCount() const;
    float jammerBlockSeconds() const;
    float activationCost() const;
    float cycleSeconds() const;
};

inline bool operator==(const ItemRecord& a, const ItemRecord& b) {
    return a.sameAs(b);
}

// Mass in tonnes of whatever the record holds.
float itemMass(const ItemRecord& item);

void writeItemRecord(ByteWriter& out, const ItemRecord& item);
ItemRecord readItemRecord(ByteReader& in);
std::array<uint8_t, kItemRecordSize> encodeItemRecord(const ItemRecord& item);
ItemRecord decodeItemRecord(std::span<const uint8_t, kItemRecordSize> bytes);

}  // namespace halcyra
