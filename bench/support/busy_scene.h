#pragma once
// A benchmark's client in the busy zone of tests/world_frame/busy_world.h, with its graphics in a
// window of its own through SDL's offscreen driver (unless SDL_VIDEODRIVER says otherwise), and
// everything released again at the end.
#include <stdlib.h>

#include <memory>
#include <string>

#include "bench/support/bench_graphics.h"
#include "client/game_client.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "render/frame_composer.h"
#include "tests/world_frame/busy_world.h"

namespace halcyra::bench {

struct BusyScene {
    std::unique_ptr<GameClient> client = std::make_unique<GameClient>();
    std::string error;

    // False with the reason in `error`; with `effectsAtLimits` every effect list is full.
    bool open(const char* title, bool effectsAtLimits) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!platform::initWindowing(&error)) return false;
        GameClient* c = client.get();
        if (!startBenchGraphics(c, title, 1280, 720, &error)) return false;
        if (!testing::buildBusyWorld(c, effectsAtLimits)) {
            error = c->startupError;
            return false;
        }
        return true;
    }
    // As the client's start-up ends, once the scene is set.
    static void keepFreedMemory() { platform::keepFreedMemoryForReuse(); }

    ~BusyScene() {
        GameClient* c = client.get();
        releaseFrozenFrame(c);
        stopBenchGraphics(c);
        client.reset();
        platform::shutdownWindowing();
    }
};

}  // namespace halcyra::bench
