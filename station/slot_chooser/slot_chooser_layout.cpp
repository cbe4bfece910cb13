/*
 * Works out the chooser's rectangles and the control under a point from the letterbox and the
 * chooser's state. Nothing is cached: the candidate slots are listed anew on each call, so drawing
 * and input agree as long as the state is the same. The number of rows sets the box's height, the
 * box is centred, and the rows hang from its top edge.
 */
#include "station/slot_chooser/slot_chooser_layout.h"

#include <algorithm>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "station/active_ship_record.h"
#include "station/fit_card/fit_comparison_card.h"
#include "station/slot_chooser/slot_chooser.h"

namespace halcyra {

namespace {

// Of the letterbox: the box's left edge and width, and its height for n rows (base + n x step).
constexpr float kBoxLeft = 0.235f;
constexpr float kBoxWidth = 0.53f;
// The last row ends 0.067 + 0.071n below the box's top, so 0.083 of the letterbox's height stays
// free under it for any n.
constexpr float kBoxBaseHeight = 0.15f;
constexpr float kBoxRowStep = 0.071f;
constexpr int32_t kFewestListRows = 2;
// A row: its left inset and width of the box, its top (first + r x step) and height of the
// letterbox's height.
constexpr float kRowLeft = 0.025f;
constexpr float kRowWidth = 0.95f;
constexpr float kRowFirstTop = 0.073f;
constexpr float kRowHeight = 0.065f;

// The result holds its slots by value, so it outlives the local ship record.
CandidateSlots activeCandidates(const GameClient* client) {
    ShipRecord ship;
    return listCandidateSlots(buildActiveShipRecord(client, ship), client->slotChooser.source.item);
}

// Rows the box is sized for, never under 1 even for an empty list. With 11 candidates, page 0
// gives 8 rows and page 1 gives 3.
int32_t boxRows(const GameClient* client) {
    const SlotChooserState& s = client->slotChooser;
    if (s.mode == kSlotChooserPrompt) return 1;
    const int32_t left = activeCandidates(client).count - kSlotChooserRowsPerPage * s.slotPage;
    if (left < kFewestListRows) return 1;
    return std::min(left, kSlotChooserRowsPerPage);
}

}  // namespace

UiRect slotChooserRect(const GameClient* client) {
    const UiRect L = letterboxRect(client);
    // Three rows give 0.15 + 0.213 = 0.363 of the height, so the top lies at 0.3185.
    const float e = kBoxBaseHeight + kBoxRowStep * static_cast<float>(boxRows(client));
    return {L.x + kBoxLeft * L.width, L.y + L.height * (1.0f - e) / 2.0f, kBoxWidth * L.width,
            e * L.height};
}

UiRect slotChooserRowRect(const GameClient* client, int32_t row) {
    const UiRect L = letterboxRect(client);
    const UiRect P = slotChooserRect(client);
    // Across, a row scales with the box; down, it scales with the letterbox, so rows keep their
    // height and spacing however tall the box is.
    return {P.x + kRowLeft * P.width,
            P.y + (kRowFirstTop + kBoxRowStep * static_cast<float>(row)) * L.height,
            kRowWidth * P.width, kRowHeight * L.height};
}

UiRect slotChooserCloseRect(const GameClient* client) {
    return dialogCloseRect(letterboxRect(client), slotChooserRect(client));
}

int32_t slotChooserLastPage(const GameClient* client) {
    // Eight candidates give page 0, nine give page 1.
    return std::max(0, (activeCandidates(client).count - 1) / kSlotChooserRowsPerPage);
}

int32_t slotChooserHitTest(const GameClient* client, float x, float y) {
    const SlotChooserState& s = client->slotChooser;
    if (s.mode == kSlotChooserPinned) return fitCardHitCode(s.card, x, y);
    if (s.mode != kSlotChooserPrompt && s.mode != kSlotChooserSlotList) return kSlotChooserNothing;
    // Tested before the rows, so a press beside the box counts as closing it.
    if (!rectContains(slotChooserRect(client), x, y)) return kSlotChooserClose;
    if (rectContains(slotChooserCloseRect(client), x, y)) return kSlotChooserClose;
    if (s.mode == kSlotChooserPrompt)
        return rectContains(slotChooserRowRect(client, 0), x, y) ? kSlotChooserPromptRow
                                                                 : kSlotChooserNothing;
    const CandidateSlots candidates = activeCandidates(client);
    for (int32_t r = 0; r < kSlotChooserRowsPerPage; ++r) {
        // Widened to 64 bits so that a large page number cannot overflow. Row 2 of page 1 is
        // candidate 10; the code returned carries that candidate's slot number, not its index.
        const int64_t i = int64_t{r} + int64_t{kSlotChooserRowsPerPage} * s.slotPage;
        if (i < 0 || i >= candidates.count) break;
        if (rectContains(slotChooserRowRect(client, r), x, y))
            return kSlotChooserFirstSlot + candidates.slots[static_cast<size_t>(i)];
    }
    return kSlotChooserNothing;
}

}  // namespace halcyra
