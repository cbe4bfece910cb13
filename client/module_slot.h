#pragma once
// The active ship's fitted modules as the client holds them: one cell per slot, the fitted item's
// bytes unpacked, so the simulation and the HUD read a slot without decoding a record.

#include <array>
#include <cstddef>
#include <cstdint>

#include "rules/item_record.h"

namespace halcyra {

inline constexpr size_t kModuleSlotCount = 22;

struct ModuleSlot {
    uint8_t kind = 0;
    uint8_t quality = 0;
    uint8_t size = 0;
    uint8_t present = 0;  // an empty slot may still hold a stale kind: only this byte counts
    uint16_t reactorLoad = 0;
    std::array<uint8_t, 8> params{};
    uint8_t flags = 0;
};

// The fitted item of a slot as the record it was unpacked from.
inline ItemRecord moduleSlotItem(const ModuleSlot& slot) {
    ItemRecord item;
    item.kind = slot.kind;
    item.quality = slot.quality;
    item.size = slot.size;
    item.present = slot.present;
    item.reactorLoad = slot.reactorLoad;
    item.params = slot.params;
    item.flags = slot.flags;
    return item;
}

// A slot holding `item` (fitted items are present whatever the record said).
inline ModuleSlot slotFromItem(const ItemRecord& item) {
    ModuleSlot slot;
    slot.kind = item.kind;
    slot.quality = item.quality;
    slot.size = item.size;
    slot.present = 1;
    slot.reactorLoad = item.reactorLoad;
    slot.params = item.params;
    slot.flags = item.flags;
    return slot;
}

}  // namespace halcyra
