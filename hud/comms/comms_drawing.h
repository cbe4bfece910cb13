#pragma once
// The comms window drawn from the comms state: the panel and its title, the chat log from the
// newest line up, the input bar with the draft, the attachment strip, both menus and a received
// line's location popup. Drawing also refills the location chips that the hit test reads.
#include <string_view>

#include "render/kit/ui_rect.h"
#include "render/pictures/geometry_batch.h"

namespace halcyra {

struct GameClient;

void drawCommsPanel(GameClient* client);
// A button of the input bar: the option-row face and the label centred in `colour`.
void drawCommsBarButton(GameClient* client, const UiRect& rect, std::string_view label, bool hover,
                        const Color& colour);

}  // namespace halcyra
