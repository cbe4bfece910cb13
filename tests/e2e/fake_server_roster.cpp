/*
 * Builds the pilot list sent to a client: a count, then one fixed-size record for the player and
 * one for each pilot of a constant table, split into transfer chunks. The player's record comes
 * first and the others follow in table order.
 */
#include "tests/e2e/fake_server_roster.h"

#include <array>

#include "net/messages/active_pilots.h"
#include "net/receive/record_transfers.h"
#include "net/receive/replicated_records.h"
#include "rules/frequency_layers.h"
#include "tests/support/message_builder.h"
#include "tests/support/transfer_chunks.h"
#include "tests/support/transfer_payloads.h"

namespace halcyra::testing {
namespace {

constexpr uint8_t kPilotNameListKind = 8;
constexpr size_t kNameBytes = 20;

struct RosterPilot {
    uint32_t id = 0;
    std::string_view name;
    uint8_t mode = kPilotInSpaceCrawl;
    int32_t layer = 0;  // the frequency layer of a crawl
    uint32_t escortInstance = 0;
    uint8_t flags = 0;
    uint16_t squad = 0;
};

// ACE is the pilot who answers in the zone's chat.
constexpr std::array<RosterPilot, kRosterOtherPilots> kOthers = {{
    {9001, "ACE", kPilotInSpaceCrawl, 0, 0, 0, 0},
    {9002, "NOVA", kPilotInSpaceCrawl, 1, 0, kPilotHostilityRuleFlag, 12},
    {9003, "KESTREL", kPilotInEscortInstance, 0, 40217, 0, 0},
    {9004, "MARLOW", kPilotInModeSelect, 0, 0, 0, 0},
}};

// The layer is written as a number and also picks the carrier code, so it must be a valid index
// into frequencyLayerTable.
void writePilot(MessageBuilder& m, size_t at, const RosterPilot& p) {
    m.u32(at, p.id).u32(at + 4, static_cast<uint32_t>(p.layer)).u32(at + 8, p.escortInstance);
    m.u8(at + 12, p.mode).u8(at + 13, p.flags);
    m.u32(at + 14, frequencyLayerTable[static_cast<size_t>(p.layer)].carrierCode);
    // Cut to 19 bytes, so the name's text never fills its 20-byte field, which ends where the
    // squad begins at 38.
    m.text(at + 18, p.name.substr(0, kNameBytes - 1));
    m.u16(at + 38, p.squad);
}

}  // namespace

std::vector<std::vector<uint8_t>> pilotRosterChunks(uint32_t transferId, uint32_t tick,
                                                    uint32_t layoutId, uint32_t ownPilot,
                                                    std::string_view ownName) {
    MessageBuilder m = payloadBuilder(4 + kPilotNameRecordSize * (1 + kOthers.size()));
    m.u32(0, 1 + kRosterOtherPilots);
    size_t at = 4;
    // Only id and name are given, so the player is listed with the defaults: in space crawl, layer
    // 0, squad 0.
    writePilot(m, at, {ownPilot, ownName});
    // The offset moves on before each write, so the first of these lands one record after the
    // player's and not over it.
    for (const RosterPilot& other : kOthers)
        writePilot(m, at += kPilotNameRecordSize, other);
    return transferChunks({kPilotNameListKind, transferId, kPilotNameListScope, tick, layoutId, 0},
                          m.bytes);
}

}  // namespace halcyra::testing
