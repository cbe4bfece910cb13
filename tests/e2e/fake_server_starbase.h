#pragma once
// The stand-in's account starbase: the pilot storage, the active ship and the BURST balance it
// holds for a session, its answers to the starbase transactions that rename the active ship, move
// a cargo item into the pilot vault, fit a vault module to the ship, buy a stack of the faction
// forge's stock or build a new ship into a hangar bay, and the own ship's state that tells the
// client the docked pilot is safe.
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
// (kInstallFromVaultCode, 3, is in fake_server_refit.h.)
inline constexpr uint8_t kRenameActiveShipCode = 12;
// A new ship of a learned blueprint, one the forge stocks, and a stack of the forge's stock.
inline constexpr uint8_t kLearnedShipBuildCode = 10;
inline constexpr uint8_t kShipPurchaseCode = 18;
inline constexpr uint8_t kForgePurchaseCode = 22;

// What the server holds of a pilot's assets: the storage (vault, hangar bays, the active ship's
// name), the active ship, whose cargo the client takes from the ship updates, and the balance.
struct Starbase {
    std::unique_ptr<PilotStorage> storage;
    ShipRecord ship;
    uint64_t balance = 0;
};

// Session `session`'s assets on entering the zone: the storage of sessionPilotStorage with a
// SHIELD SHUNT in its vault, for the ship to fit; the session's ship with one module in its
// cargo, a pulse cannon, for the vault to take, and exactly the resources one refit of its
// sensors at the forge costs (sessionSensorsRefit); and kSessionBurstBalance.
Starbase sessionStarbase(uint32_t session);

struct StarbaseAnswer {
    std::string line;
    std::vector<std::vector<uint8_t>> replies;
    bool balanceChanged = false;  // the caller tells the pilot the new balance
};

// The log line of a StarbaseTransaction ("starbase_transaction code=12 index=0 amount=0
// name=NEW NAME") and, for what the stand-in carries out, the change made to `starbase` and told
// to pilot `pilot` in zone instance `instance`: the storage answering the request, and after a
// move into the vault or a forge purchase the ship's new cargo, numbered `++shipSequence`.
// - code 12: the active ship's new name;
// - code 1 (index: the cargo stack): the stack moved into the vault;
// - code 3 (index: the vault entry): the entry fitted into the slot vaultInstallSlot finds, and
//   after the storage the whole ship, docked (the vault is reached docked), as the ship result
//   answering the request the storage reported;
// - code 22 (index: the forge's stock slot, 0-18): the slot's stack delivered into the cargo, its
//   price taken from the balance; a plating (slots 2-17), which a forge fits to the ship, is not
//   carried out;
// - codes 18 and 10 (index: the hull class, with the new ship's name): a ship of that class, one
//   the forge stocks for code 18, any class of 1-18 for code 10, in the first free hangar bay,
//   its shipyard price taken from the balance.
// A request the stand-in cannot carry out (a bad name or index, no free bay, too little BURST, no
// room in the cargo) changes nothing and is answered with the storage as it is and a refusal
// notice.
StarbaseAnswer answerStarbaseTransaction(Starbase& starbase, std::span<const uint8_t> request,
                                         uint32_t instance, uint32_t pilot, uint32_t& shipSequence);

// The ActiveShipUpdate that restates the whole of `ship`, its resources included, to pilot `pilot`
// in zone instance `instance`, docked or not as the pilot is: a cargo-only update does not carry
// the resources, and an undocked one would let the ship go from its berth.
std::vector<uint8_t> wholeShipUpdateMessage(uint32_t sequence, uint32_t instance, uint32_t pilot,
                                            const ShipRecord& ship, bool docked);

// The HangarStoreResult that confirms hangar store request `request` with a stored ship token,
// as the server answers the store a client sends after every fitting result docked at the NEXUS
// or a forge: an unanswered store would hold the next undock back until it timed out.
std::vector<uint8_t> hangarStoredMessage(uint32_t request);

// An OwnShipState numbered `sequence` in zone instance `instance`, confirming the lock list
// `lockSequence`, with the pilot's protection: safe for being docked, or none in flight.
MessageBuilder ownShipStateBuilder(uint32_t sequence, uint32_t instance, uint32_t lockSequence,
                                   bool docked);

}  // namespace halcyra::testing
