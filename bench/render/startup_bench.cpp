// Start-up of the client, from a fresh process's windowing to the first presented frame, beside the
// decoding and upload of the 371 pictures alone, and the memory the process holds at that first
// frame beside the pixel data of the texture catalogue. Runs on Mesa's software rasteriser through
// SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
//
// Every run is a process of its own, forked before anything touches the graphics stack, so the
// resident memory is that of one start-up; the two runs of an iteration follow each other, so a
// busy machine slows both alike.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"
#include "render/frame_composer.h"
#include "render/graphics_startup.h"
#include "render/pictures/texture_catalog.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

// What one child process reports.
struct Sample {
    bool ok = false;
    double seconds = 0;
    double residentBytes = 0;
    double pixelBytes = 0;
    char error[256] = {};
};

halcyra::platform::Window* openWindow() {
    std::string error;
    if (!halcyra::platform::initWindowing(&error)) return nullptr;
    halcyra::platform::WindowDesc desc;
    desc.title = "startup bench";
    return halcyra::platform::createWindow(desc, &error);
}

double residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) * 1024.0;
    }
    return 0;
}

// Every level of every texture the catalogue holds, each texture once (shared slots hold the
// same one).
double cataloguePixelBytes(const halcyra::TextureCatalog& catalog) {
    std::set<const halcyra::platform::GpuTexture*> seen;
    double bytes = 0;
    for (const halcyra::platform::GpuTexture* texture : catalog.slots) {
        if (texture == nullptr || !seen.insert(texture).second) continue;
        int w = halcyra::platform::textureWidth(texture);
        int h = halcyra::platform::textureHeight(texture);
        for (int level = 0; level < halcyra::platform::textureLevels(texture); ++level) {
            bytes += 4.0 * w * h;
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
    }
    return bytes;
}

void fail(Sample* sample, const std::string& error) {
    std::snprintf(sample->error, sizeof(sample->error), "%s", error.c_str());
}

// A fresh client up to its first presented frame.
Sample startToFirstFrame() {
    Sample sample;
    const Clock::time_point start = Clock::now();
    halcyra::platform::Window* window = openWindow();
    if (window == nullptr) {
        fail(&sample, "no window");
        return sample;
    }
    halcyra::GameClient client;
    if (!halcyra::initGraphics(&client, window, true)) {
        fail(&sample, client.startupError);
        return sample;
    }
    halcyra::drawFrame(&client, true);
    sample.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    sample.residentBytes = residentBytes();
    sample.pixelBytes = cataloguePixelBytes(client.textures);
    sample.ok = true;
    return sample;
}

// Only the catalogue's decoding and upload, on a device made beforehand, in a process that has
// loaded it once already: the work itself, without a fresh process's first touch of its memory.
Sample decodeAndUpload() {
    Sample sample;
    halcyra::platform::Window* window = openWindow();
    halcyra::GameClient client;
    client.hwnd = window;
    if (window == nullptr || !halcyra::createGraphicsDevice(&client)) {
        fail(&sample, "no device");
        return sample;
    }
    const fs::path assets = fs::path(HALCYRA_OUTPUT_DIR) / "assets";
    for (int pass = 0; pass < 2; ++pass) {
        client.textures.releaseAll();
        const Clock::time_point start = Clock::now();
        if (!halcyra::loadTextureCatalog(&client, assets)) {
            fail(&sample, client.startupError);
            return sample;
        }
        sample.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    sample.ok = true;
    return sample;
}

Sample inChildProcess(Sample (*run)()) {
    Sample sample;
    int pipe[2];
    if (::pipe(pipe) != 0) {
        fail(&sample, "no pipe");
        return sample;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const Sample result = run();
        const ssize_t written = ::write(pipe[1], &result, sizeof(result));
        // No teardown: the process ends here, and its exit is not part of any figure.
        ::_exit(written == static_cast<ssize_t>(sizeof(result)) ? 0 : 1);
    }
    ::close(pipe[1]);
    if (child < 0) {
        ::close(pipe[0]);
        fail(&sample, "no child process");
        return sample;
    }
    const ssize_t got = ::read(pipe[0], &sample, sizeof(sample));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof(sample))) {
        sample = Sample{};
        fail(&sample, "the child process ended without a result");
    }
    return sample;
}

// Figures: the start-up time per iteration, and as counters the decode-and-upload time, the ratio
// of the two, resident memory at the first frame, the catalogue's pixel data and their ratio.
void BM_StartupToFirstFrame(benchmark::State& state) {
    Environment env;
    double startup = 0, decode = 0, resident = 0, pixels = 0;
    for (auto _ : state) {
        const Sample first = inChildProcess(startToFirstFrame);
        const Sample alone = inChildProcess(decodeAndUpload);
        for (const Sample* s : {&first, &alone}) {
            if (!s->ok) {
                state.SkipWithError(s->error);
                return;
            }
        }
        state.SetIterationTime(first.seconds);
        startup += first.seconds;
        decode += alone.seconds;
        resident += first.residentBytes;
        pixels += first.pixelBytes;
    }
    const double n = static_cast<double>(state.iterations());
    constexpr double kMiB = 1024.0 * 1024.0;
    state.counters["decode_upload_ms"] = 1000.0 * decode / n;
    state.counters["startup_per_decode_upload"] = startup / decode;
    state.counters["rss_MiB"] = resident / n / kMiB;
    state.counters["pixel_data_MiB"] = pixels / n / kMiB;
    state.counters["rss_per_pixel_data"] = resident / pixels;
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
