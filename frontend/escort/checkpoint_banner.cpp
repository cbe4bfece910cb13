/*
 * Shows one fixed line of text, placed in client pixels and measured up from the bottom edge, so
 * it follows a change of window height.
 */
#include "frontend/escort/checkpoint_banner.h"

#include "client/game_client.h"
#include "frontend/escort/escort_texts.h"
#include "render/ui/text_helpers.h"

namespace halcyra {

void drawCheckpointBanner(GameClient* client) {
    if (!client->docked || !client->networkStarted || !client->escortMode) return;
    using namespace checkpoint_banner;
    const Vec2 anchor{kLeft, static_cast<float>(client->clientHeight) - kUpFromBottom};
    drawScaledLabel(client, kText, anchor, kSizeFactor, kColour);
}

}  // namespace halcyra
