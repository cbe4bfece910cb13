#pragma once
// The TRAINING GROUNDS panel the docked location screen shows at the grounds: the grounds' name,
// the rules and the three entry buttons. The buttons are the station services 7-9, in the
// services' own rectangles, so the click handler of the station services hits what is drawn.
#include <cstdint>
#include <string_view>

#include "render/ui/button_widget.h"

namespace halcyra {

struct GameClient;

// The grounds' name by the zone they lie in.
std::string_view trainingGroundsTitle(int32_t zone);
// Disabled while the services are unavailable (not docked, no structure in range, a depot or ship
// store request awaiting its answer); under the mouse pressed when it is the pressed service,
// else hovered.
ButtonState trainingGroundsButtonState(const GameClient* client, int service);

void drawTrainingGroundsPanel(GameClient* client);

}  // namespace halcyra
