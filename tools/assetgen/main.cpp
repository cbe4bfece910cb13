// Build tool: draws the game's pictures and synthesises its sounds into an assets folder.
// Usage: assetgen <assets folder> [--threads N]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tools/assetgen/generator.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetgen <assets folder> [--threads N]\n");
        return 2;
    }
    // Keep to the build machine's usual share.
    int threads = static_cast<int>(std::min(6u, std::max(1u, std::thread::hardware_concurrency())));
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--threads") threads = std::max(1, std::atoi(argv[i + 1]));
    }
    const auto start = std::chrono::steady_clock::now();
    const halcyra::assetgen::GenerateResult result =
        halcyra::assetgen::generateAssets(argv[1], threads);
    halcyra::assetgen::releaseDrawingCaches();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!result.ok) {
        std::fprintf(stderr, "assetgen: %s\n", result.error.c_str());
        return 1;
    }
    std::printf("assetgen: %d files in %.2f s (%d threads)\n", result.filesWritten, seconds,
                threads);
    return 0;
}
