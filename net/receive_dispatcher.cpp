// Stand-ins for two helpers of the receive loop that the transfers call; the receive dispatcher
// brings their own definitions, which replace these.

#include <algorithm>
#include <cstring>

#include "net/network_client_impl.h"
#include "net/wire_fields.h"

namespace halcyra {

// Refusals return before anything is written, so a refused tick leaves the book as it was; an
// accepted one becomes the entity's new held tick.
bool NetworkClient::Impl::acceptEntityTick(uint8_t kind, uint32_t id, uint32_t tick) {
    if (kind >= kEntityKindCount) return false;
    const uint32_t floor = entitySequences.floorTicks[kind];
    // A floor of 0 means none is set; a tick equal to the floor still passes.
    if (floor != 0 && !isSameOrNewerSequence(tick, floor)) return false;
    const auto found = entitySequences.entities.find({kind, id});
    if (found != entitySequences.entities.end()) {
        const EntitySequence& held = found->second;
        // With tick 50 held, another 50 passes only while the entry is live; otherwise it takes 51
        // or later.
        const bool passes =
            isSequenceAfter(tick, held.tick) || (tick == held.tick && held.live != 0);
        if (!passes) return false;
    }
    EntitySequence& entry = entitySequences.entities[{kind, id}];
    entry.tick = tick;
    entry.live = 1;
    return true;
}

void NetworkClient::Impl::fillZonePilotNames() {
    for (std::vector<ZonePilot>* list : {&zonePilots, &receivedPilots}) {
        for (ZonePilot& pilot : *list) {
            ByteReader in(std::span<const uint8_t>(pilot).subspan(kZonePilotIdOffset));
            // A pilot without a known name keeps the name bytes already in its record.
            if (const uint8_t* name = knownPilotName(in.u32()))
                std::memcpy(pilot.data() + kZonePilotNameOffset, name, kPilotNameFieldBytes);
        }
    }
}

}  // namespace halcyra
