#pragma once
// station/fit_card/: the fit comparison card. It draws a comparison the equipment slot chooser
// worked out, beside a hovered entry or pinned in the middle of the screen, paged to fit, and
// leaves its rectangle, pages and button rectangles in `GameClient::slotChooser.card` for the
// chooser's input routing.
#include <cstdint>
#include <string_view>

#include "client/refit_modal_state.h"
#include "render/kit/ui_rect.h"
#include "rules/fitting_rules.h"
#include "rules/item_record.h"

namespace halcyra {

struct GameClient;

// `title` is the candidate's pending text (may be empty); `slotName` the chosen slot's short
// label in the comparison-only form, empty when hovering.
void drawFitComparisonCard(GameClient* client, const FitComparison& comparison,
                           const ItemRecord& replaced, const ItemRecord& candidate, UiRect anchor,
                           std::string_view title, uint8_t comparisonOnly,
                           std::string_view slotName);

// What a point hits on the card as last drawn (comparison-only mode): 0 CLOSE or outside the
// card, 1 the previous page, 2 the next page (only with more than one page), -1 elsewhere on it.
int32_t fitCardHitCode(const FitCardState& card, float x, float y);

}  // namespace halcyra
