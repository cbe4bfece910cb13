// Start-up of the client, from a fresh process's windowing to the first presented frame, beside the
// part of it spent decoding and uploading the 371 pictures. Runs on Mesa's software rasteriser
// through SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "client/game_client.h"
#include "platform/window/window.h"
#include "render/frame_composer.h"
#include "render/graphics_startup.h"
#include "render/sprite_pipeline.h"
#include "render/texture_catalog.h"
#include "shell/main_loop.h"

namespace {

namespace fs = std::filesystem;

struct Environment {
    Environment() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        config =
            fs::temp_directory_path() / ("halcyra-startup-bench-" + std::to_string(::getpid()));
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    ~Environment() { fs::remove_all(config); }
    fs::path config;
};

halcyra::platform::Window* openWindow() {
    std::string error;
    if (!halcyra::platform::initWindowing(&error)) return nullptr;
    halcyra::platform::WindowDesc desc;
    desc.title = "startup bench";
    return halcyra::platform::createWindow(desc, &error);
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    Environment env;
    for (auto _ : state) {
        halcyra::platform::Window* window = openWindow();
        if (window == nullptr) {
            state.SkipWithError("no window");
            return;
        }
        {
            halcyra::GameClient client;
            if (!halcyra::initGraphics(&client, window, true)) {
                state.SkipWithError(client.startupError.c_str());
                return;
            }
            halcyra::drawFrame(&client, true);
            halcyra::shutdownClient(&client);
        }
        halcyra::platform::shutdownWindowing();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Decode371PicturesAndUpload(benchmark::State& state) {
    Environment env;
    halcyra::platform::Window* window = openWindow();
    halcyra::GameClient client;
    client.hwnd = window;
    if (window == nullptr || !halcyra::createGraphicsDevice(&client)) {
        state.SkipWithError("no device");
        return;
    }
    const fs::path assets = fs::path(HALCYRA_OUTPUT_DIR) / "assets";
    for (auto _ : state) {
        if (!halcyra::loadTextureCatalog(&client, assets)) {
            state.SkipWithError(client.startupError.c_str());
            return;
        }
        state.PauseTiming();
        client.textures.releaseAll();
        state.ResumeTiming();
    }
    halcyra::shutdownClient(&client);
    halcyra::platform::shutdownWindowing();
}
BENCHMARK(BM_Decode371PicturesAndUpload)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
