#pragma once
// What the pilot has learned: ship blueprints and the frequency tunings that open the layers.
// The server restates it whole with the pilot's stored assets.

#include <array>
#include <cstdint>
#include <span>

#include "net/messages/pilot_messages.h"
#include "rules/fitting_rules.h"

namespace halcyra {

// The carrier code of the home layer, whose tuning every pilot starts with.
inline constexpr uint32_t kHomeLayerCarrier = 11840;

struct PilotKnowledge {
    uint16_t count = 1;
    // Type 2 (a tuning) of the home layer, learned and visited: a new pilot can fly there.
    std::array<KnowledgeEntry, kMaxPilotKnowledge> entries{{{2, kHomeLayerCarrier, 3}}};

    // The entries the server sent; a count past the list's size reads the whole list.
    std::span<const KnowledgeEntry> held() const {
        return {entries.data(), count < entries.size() ? count : entries.size()};
    }

    // The flag byte of the first held entry of `type` (1 blueprint, 2 tuning) for `target`, 0
    // when there is none; bit 0 means learned.
    uint8_t entryFlags(uint8_t type, uint32_t target) const {
        for (const KnowledgeEntry& e : held())
            if (e.type == type && e.target == target) return e.flags;
        return 0;
    }
};

}  // namespace halcyra
