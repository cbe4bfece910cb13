#pragma once
// Texts composed from an item record, kept for the few records drawn lately. Composing them
// builds new strings; a page shows the same items frame after frame, so a steady frame finds
// every text it draws already made and allocates none.
#include <array>
#include <cstddef>
#include <cstdint>

#include "rules/item_record.h"

namespace halcyra {

// What a kept text was made from: the record's bytes and a word of whatever else changes it
// (the hull a ship system is measured on, what the pilot has learned).
struct KeptItemKey {
    std::array<uint8_t, kItemRecordSize> record{};
    uint32_t context = 0;
    bool operator==(const KeptItemKey&) const = default;
};

inline KeptItemKey keptItemKey(const ItemRecord& item, uint32_t context = 0) {
    return {encodeItemRecord(item), context};
}

// `N` kept entries; a record not among them takes the place of the one made longest ago.
template <typename Texts, size_t N>
struct KeptItemTexts {
    struct Entry {
        KeptItemKey key;
        bool made = false;
        Texts texts;
    };
    std::array<Entry, N> entries{};
    size_t next = 0;
};

// The texts kept for `key`, made by `make(texts)` when none are. `make` fills the entry the
// previous record left, so strings assigned into keep their capacity. The reference holds until
// the next call that makes texts.
template <typename Texts, size_t N, typename Make>
const Texts& keptItemTexts(KeptItemTexts<Texts, N>& kept, const KeptItemKey& key, Make&& make) {
    for (const auto& e : kept.entries)
        if (e.made && e.key == key) return e.texts;
    auto& e = kept.entries[kept.next];
    kept.next = (kept.next + 1) % N;
    e.key = key;
    e.made = true;
    make(e.texts);
    return e.texts;
}

}  // namespace halcyra
