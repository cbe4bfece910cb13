#pragma once
// The banners along the top of the screen, one after the other: the training grounds' status
// line, the banner of a running action the pilot can cancel, and the server's restart warning.
// The flight HUD, the casino and the out-of-world screens all draw them last.
#include "render/kit/ui_rect.h"
#include "render/ui/action_banner.h"

namespace halcyra {

struct GameClient;

// What the action countdown banner shows, read from the client state: the activity the banner
// would cancel and the timers of each kind of activity. The texts it points to stay valid until
// the next call.
ActivityBannerInputs activityBannerInputs(const GameClient* client);

// The restart warning's badge, a fraction of the letterbox.
UiRect serverRestartBannerRect(const GameClient* client);

void drawTopBanners(GameClient* client);

}  // namespace halcyra
