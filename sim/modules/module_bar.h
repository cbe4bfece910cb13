#pragma once
// Which fitted slot the module bar shows where, and the hotkey index of each slot. The HUD draws
// the layout and hit-tests the same one; the key handler picks the slot a key fires.
#include <cstdint>
#include <span>
#include <vector>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// Lower-row entry codes that are not slots.
inline constexpr int32_t kModuleBarShieldsToggle = -4;
inline constexpr int32_t kModuleBarPassiveSystems = -1;
inline constexpr size_t kModuleBarLowerRowLimit = 10;

struct ModuleButton {
    int32_t code = 0;  // a slot index or one of the codes above
    float x = 0;       // centre, as fractions of the bar's width and height
    float y = 0;
};

struct ModuleBarLayout {
    std::vector<int32_t> weaponSlots;  // weapons and mining lasers, ascending
    std::vector<int32_t> lowerRow;
    std::vector<int32_t> passiveSlots;
    std::vector<ModuleButton> buttons;  // drawing order, upper row first
    float buttonRadius = 0;             // a fraction of the bar's width
};

// The HUD panel the bar is laid out in (`hudPanelRect`).
inline constexpr int kModuleBarPanel = 3;
// The passive list shows at most this many cards at a time.
inline constexpr int32_t kPassiveCardsShown = 3;

ModuleBarLayout groupModuleSlotsForBar(const GameClient* client);
// The same into a layout whose lists keep their room, for callers that ask every frame.
void groupModuleSlotsForBar(const GameClient* client, ModuleBarLayout& layout);
ModuleBarLayout buildModuleBarLayout(const UiRect& bar, std::span<const int32_t> weaponSlots,
                                     std::span<const int32_t> lowerRow,
                                     std::span<const int32_t> passiveSlots);
// Adds the PASSIVE SYSTEMS button where there is room, then places the buttons of the layout's
// rows on the bar.
void placeModuleButtons(const UiRect& bar, ModuleBarLayout& layout);

// The passive list: cards naming the passive modules, opened above the bar from its PASSIVE
// SYSTEMS button. The height of fitted slot n's card: its name and its effect line as wrapped.
float moduleBarCardHeight(const GameClient* client, size_t slot);
// The card list's rectangle: the shown cards from the scroll index, on top of the bar and never
// above the top margin.
UiRect moduleBarRect(const GameClient* client);
// Whether the card list shows: its timer runs and the flight view with a live ship is up.
bool isModuleBarVisible(const GameClient* client);
// Whether a point lies in the corridor from the card list down to the PASSIVE SYSTEMS button,
// which keeps the list open while the pointer moves between them.
bool hitTestModuleBar(const GameClient* client, float x, float y);

// The hotkey index of an ability kind (10-20), -1 for every other kind.
int32_t abilityHotkeyIndex(int kind);
// The hotkey index of a fitted slot: the slot itself for weapons and mining lasers, else its
// ability's index; -1 for an empty slot or one without a key.
int32_t moduleSlotHotkeyIndex(const GameClient* client, int32_t row);

// The slot a pressed key (Shift folded in as bit 0x10000) fires, -1 none: the first weapon or
// laser bound to it at once; otherwise the best ready ability bound to it.
int32_t moduleSlotForHotkey(const GameClient* client, uint32_t key);
// Presses the key: the chosen slot's weapon engages or its module activates. False when no slot
// is bound to the key.
bool pressModuleHotkey(GameClient* client, uint32_t key);

}  // namespace halcyra
