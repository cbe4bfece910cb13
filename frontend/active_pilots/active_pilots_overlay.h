#pragma once
// frontend/active_pilots/: the ACTIVE PILOTS overlay: the roster of the pilots the server reports.
// May include: the lower libraries and the other game folders (not the shell's top).
//
// The ACTIVE PILOTS overlay: a full-screen modal roster of every pilot the server reports as
// connected, with where each one is and the carrier frequency it is tuned to. It has no actions
// other than closing; the input routing opens and closes it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "net/messages/active_pilots.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// Whether the overlay is shown and takes the input: open, in online play, in the world and with
// the login form not taking the keys. The open flag keeps its value while this is false.
bool isOnlinePlayActive(const GameClient* client);

// The roster's grid: up to 25 rows fill a column before the next opens, at most 4 columns.
struct ActivePilotsLayout {
    int32_t columns = 1;
    int32_t rows = 1;
    UiRect panel;
    float headerShare = 0.0f;  // of the panel's height
};
ActivePilotsLayout activePilotsLayout(const GameClient* client, size_t pilotCount);
// The cell of roster entry `index`, filled column by column.
UiRect activePilotCell(const ActivePilotsLayout& layout, size_t index);

// One line of text built in place, so that a steady frame allocates nothing.
struct RosterLine {
    std::array<char, 64> chars{};
    size_t size = 0;
    std::string_view view() const { return {chars.data(), size}; }
};
// Where the pilot is, two spaces and its carrier frequency in THz.
RosterLine pilotLocationLine(const ActivePilotEntry& entry);
// The count line under the title.
RosterLine pilotCountLine(size_t pilotCount);
// The texts' colour: amber for the own pilot, steel blue where the hostility rule does not apply,
// red for a pilot that could be engaged now, cyan otherwise.
Color activePilotColour(const GameClient* client, const ActivePilotEntry& entry);

void drawActivePilotsOverlay(GameClient* client, std::span<const PilotNameRecord> roster);

}  // namespace halcyra
