#pragma once
// station/slot_chooser/: the equipment slot chooser. From any docked list the pilot asks where an
// item would go: a right-click opens the chooser, which offers the ship's compatible slots and
// pins the fit comparison card to the slot chosen; a ship-system item shows its card while Shift
// is held over it. This header owns which list offers the action, the item under the pointer,
// the candidate slots, the chooser's lifetime and the notes it adds to a comparison; the
// rectangles are in slot_chooser_layout.h, the input in slot_chooser_input.h and the drawing in
// slot_chooser_screen.h.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "client/refit_modal_state.h"
#include "rules/fitting_rules.h"
#include "rules/item_record.h"
#include "rules/ship_record.h"

namespace halcyra {

struct GameClient;
struct InventoryEntry;

// The screen offering the refit action: 0 none, 1 the cargo list, 2 the vault list, 3 the FORGE
// SHOP page, 4 the SHIP SYSTEMS page browsing replacements, 6-8 the trading outpost's tabs 1-3.
inline constexpr int32_t kRefitActionNone = 0;
inline constexpr int32_t kRefitActionCargo = 1;
inline constexpr int32_t kRefitActionVault = 2;
inline constexpr int32_t kRefitActionForgeShop = 3;
inline constexpr int32_t kRefitActionShipSystems = 4;
inline constexpr int32_t kRefitActionFirstOutpostTab = 6;  // tab t of 1-3 is t + 5
int32_t refitActionState(const GameClient* client);

// Whether the docked ship services may be used now: in the world, the own ship alive and present,
// nothing modal, no menu, casino, countdown, lockout or ended escort run in the way.
bool shipServicesAvailable(const GameClient* client);

// Fills `out` with the eligible item under the point for the current action state (its `valid`
// 0 when there is none) and returns it. `out` is the caller's to keep, so that its note keeps
// its capacity when the pointer stays on one item.
RefitSource& pickRefitSource(const GameClient* client, float x, float y, RefitSource& out);

// Whether an item may be compared at all: present, valid and not ammunition, a blueprint, a
// tuning, a retired reinforcement or a DEADBAND MISSILE ACCELERATOR.
bool isRefitCandidateKind(const ItemRecord& item);

// The slots of a ship an item could replace, in slot order.
struct CandidateSlots {
    std::array<int32_t, kFittedSlotCount> slots{};
    int32_t count = 0;
    std::span<const int32_t> shown() const { return {slots.data(), static_cast<size_t>(count)}; }
};
CandidateSlots listCandidateSlots(const ShipRecord& ship, const ItemRecord& item);

// "HP3" for a hardpoint of the active hull, "SYSTEM BAY 2" for a system bay, written into `out`
// (a kept string: the chooser writes its labels every frame).
void shortSlotLabel(const GameClient* client, int32_t slot, std::string* out);

// The chooser is open, offers the action it was opened for, the loadout is the one it saw and
// its item is still where it was.
bool isSlotChooserStillValid(const GameClient* client);

// Opens the chooser on `source` (its note is taken over and left empty): the prompt with
// `prompt` set, else straight on the slot list.
void openSlotChooser(GameClient* client, RefitSource& source, bool prompt);
void closeSlotChooser(GameClient* client);
bool isSlotChooserOpen(const GameClient* client);
// The item action menu's COMPARE IF REPLACING: the chooser's slot list for the row's item.
void openCompareIfReplacing(GameClient* client, const InventoryEntry& row);

// Adds to a comparison what replacing the compared slot's content with `item` removes and adds,
// and a "SLOT " text row for each of their stat lines that differs; nothing for a ship system.
void addModuleChangeNotes(const GameClient* client, FitComparison& comparison,
                          const ItemRecord& item);

}  // namespace halcyra
