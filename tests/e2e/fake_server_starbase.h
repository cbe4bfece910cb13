#pragma once
// The stand-in's account starbase: the pilot storage and the active ship it holds for a session,
// its answers to the starbase transactions that rename the active ship or move a cargo item into
// the pilot vault, and the own ship's state that tells the client the docked pilot is safe.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "rules/ship_record.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {

// The StarbaseTransaction codes the stand-in carries out; any other is only logged.
inline constexpr uint8_t kCargoToVaultCode = 1;
inline constexpr uint8_t kRenameActiveShipCode = 12;

// What the server holds of a pilot's assets: the storage (vault, hangar bays, the active ship's
// name) and the active ship, whose cargo the client takes from the ship updates.
struct Starbase {
    std::unique_ptr<PilotStorage> storage;
    ShipRecord ship;
};

// Session `session`'s assets on entering the zone: the storage of sessionPilotStorage and the
// session's ship with one module in its cargo, a pulse cannon, for the vault to take.
Starbase sessionStarbase(uint32_t session);

struct StarbaseAnswer {
    std::string line;
    std::vector<std::vector<uint8_t>> replies;
};

// The log line of a StarbaseTransaction ("starbase_transaction code=12 index=0 amount=0
// name=NEW NAME") and, for a rename of the active ship or a cargo item moved into the vault, the
// change made to `starbase` and told to pilot `pilot` in zone instance `instance`: the storage
// answering the request, and after a move the ship's new cargo, numbered `++shipSequence`. A
// request the stand-in cannot carry out changes nothing and is answered with the storage as it
// is and a refusal notice.
StarbaseAnswer answerStarbaseTransaction(Starbase& starbase, std::span<const uint8_t> request,
                                         uint32_t instance, uint32_t pilot, uint32_t& shipSequence);

// An OwnShipState numbered `sequence` in zone instance `instance`, confirming the lock list
// `lockSequence`, with the pilot's protection: safe for being docked, or none in flight.
MessageBuilder ownShipStateBuilder(uint32_t sequence, uint32_t instance, uint32_t lockSequence,
                                   bool docked);

}  // namespace halcyra::testing
