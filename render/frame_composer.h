#pragma once
// render/: graphics start-up, the texture catalogue, the client's geometry and picture pipelines,
// the frame composer, layout and the widget kit. Everything here that needs no client state is in
// kit/ and takes its own objects.
// May include: client/, the other game folders and the shell's services, the lower libraries.
//
// Drawing one whole frame of the main window.

#include "render/kit/triangle_batch.h"

namespace halcyra {

struct GameClient;

// The wash over the background that tells how hostile the zone is; no alpha when calm.
struct WorldTint {
    Color colour{0.0f, 0.0f, 0.0f, 0.0f};
};
WorldTint worldTint(float threat);

// Draws the frame in its fixed order of passes; with `present` it ends by showing it.
void drawFrame(GameClient* client, bool present);

// Shows the main window's frame and records the time spent presenting in presentMs, the wait for
// the display included.
void presentFrame(GameClient* client);

}  // namespace halcyra
