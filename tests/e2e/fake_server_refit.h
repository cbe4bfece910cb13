#pragma once
// The stand-in's side of the SHIP SYSTEMS page and the fitting from the vault: the faction
// forge's refit of a ship-system bay, the power priority the pilot sets, and a module carried out
// of the pilot vault into a free slot of the active ship.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/item_record.h"
#include "rules/ship_record.h"

namespace halcyra::testing {

// The zone actions of the SHIP SYSTEMS page: the refit (its value is tier + 40 x system + 8 x
// variant), the shield and capacitor priority targets (0-100) and the power mode (0-2).
inline constexpr uint8_t kSystemRefitAction = 11;
inline constexpr uint8_t kShieldPriorityAction = 12;
inline constexpr uint8_t kCapacitorPriorityAction = 13;
inline constexpr uint8_t kPowerModeAction = 14;
// The StarbaseTransaction that fits vault entry `index` to the active ship.
inline constexpr uint8_t kInstallFromVaultCode = 3;

// What a refit value asks for: the bay 0-5, the variant and the size tier.
struct SystemRefit {
    int system = 0;
    int variant = 0;
    int tier = 0;
};
SystemRefit decodeSystemRefit(uint32_t value);

// The system a refit fabricates, rolled as every client previews it.
ItemRecord refitReplacement(const SystemRefit& refit);

// The refit the end-to-end play orders at the CONCORD FORGE: its SENSORS bay, opened with the
// installed array's size, on BROWSE REPLACEMENTS, which previews the forge's first variant.
SystemRefit sessionSensorsRefit(const ShipRecord& ship);

// The refit carried out on `ship` at the faction forge of zone `forge`, the server's own checks
// first; empty when it was made (the fabrication resources paid, the old system in a new last
// cargo stack except for a hull plating, which is not kept), else why not, with `ship` unchanged.
std::string_view refitShipSystem(ShipRecord& ship, const SystemRefit& refit, int forge);

// The fitted slot vault item `item` goes into on `ship`: the first empty slot of the hull that
// accepts its kind, leaving the fit within the reactor's output; -1 when there is none or the
// item is no module or weapon.
int vaultInstallSlot(const ShipRecord& ship, const ItemRecord& item);

// Fits vault entry `index` to the active ship; false with nothing changed when there is no such
// entry or vaultInstallSlot finds no slot.
bool installFromVault(PilotStorage& storage, ShipRecord& ship, uint16_t index);

// A zone action of the SHIP SYSTEMS page received, and what the stand-in sends back.
struct ShipSystemsAnswer {
    std::string line;
    std::vector<std::vector<uint8_t>> replies;
};

// The log line and the answer to a zone action `code` with `value` from pilot `pilot` in zone
// instance `instance`, who is docked (`docked`) at the faction forge of zone `forge` or not
// (`atForge`):
// - 11, the refit: "system_refit system=5 variant=0 tier=1 resources=A I P D" (the thousandths
//   left), or with " refused: " and the reason (away from a forge "REFIT REQUIRES A FACTION
//   FORGE"); answered with the whole ship, its next update
//   numbered `++shipSequence`, as a success or (refused) as a failure;
// - 12 and 13, "power_priority shield=N" and "power_priority capacitor=N"; 14, "power_mode
//   mode=N": kept in the ship, so later ship updates restate them, and not answered.
// Other codes are not the page's: an empty line and no answer.
ShipSystemsAnswer answerShipSystemsAction(ShipRecord& ship, uint8_t code, uint32_t value,
                                          bool docked, bool atForge, int forge, uint32_t instance,
                                          uint32_t pilot, uint32_t& shipSequence);

}  // namespace halcyra::testing
