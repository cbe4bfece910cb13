// SHA-256 verification throughput beside sha256sum on the same file, and a whole update run of
// a 200 MiB package. Run on demand: build/bench/update_bench.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/archive/archive_tool.h"
#include "platform/files/files.h"
#include "platform/process/process.h"
#include "update/https_transfer.h"
#include "update/update_constants.h"
#include "updater/update_run.h"

namespace {

namespace fs = std::filesystem;
using namespace halcyra;

struct BenchFolder {
    fs::path path;
    BenchFolder() {
        int code = 0;
        platform::makePrivateTempFolder("halcyra-bench-", path, code);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void writeNoise(const fs::path& path, std::uint64_t bytes, std::uint64_t seed) {
    std::ofstream out(path, std::ios::binary);
    std::vector<std::uint64_t> block(1 << 16);
    std::uint64_t state = seed | 1;
    for (std::uint64_t written = 0; written < bytes;) {
        for (std::uint64_t& word : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        const std::uint64_t count = std::min<std::uint64_t>(bytes - written, block.size() * 8);
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(count));
        written += count;
    }
}

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

constexpr std::uint64_t kHashFileBytes = 256ull << 20;

void Sha256File(benchmark::State& state) {
    BenchFolder folder;
    const fs::path file = folder.path / "data.bin";
    writeNoise(file, kHashFileBytes, 7);
    for (auto _ : state) {
        std::string digest;
        std::string error;
        if (!update::sha256File(file, digest, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kHashFileBytes));
}
BENCHMARK(Sha256File)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void Sha256sumTool(benchmark::State& state) {
    BenchFolder folder;
    const fs::path file = folder.path / "data.bin";
    writeNoise(file, kHashFileBytes, 7);
    for (auto _ : state) {
        std::string output;
        const platform::CapturedRun run = platform::runCaptured(
            "/usr/bin/sha256sum", {"sha256sum", file.string()}, folder.path, 4096, output);
        if (run.exitCode != 0) state.SkipWithError("sha256sum failed");
        benchmark::DoNotOptimize(output);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kHashFileBytes));
}
BENCHMARK(Sha256sumTool)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// An installation of 200 MiB in four large files and a few small ones, replaced whole.
void FullUpdate200MiB(benchmark::State& state) {
    BenchFolder folder;
    const fs::path release = folder.path / "release";
    const std::vector<std::string> names = {
        "HalcyraArena",     "ZEVUpdater",       "zev_release.txt",  "assets/pack0.bin",
        "assets/pack1.bin", "assets/pack2.bin", "assets/pack3.bin", "ZEV_MANAGED_FILES.txt"};
    std::string list;
    for (const std::string& name : names)
        list += name + "\n";
    writeText(release / "HalcyraArena", "#!/bin/sh\n");
    writeText(release / "ZEVUpdater", "updater\n");
    writeText(release / "zev_release.txt", "229\n");
    fs::create_directories(release / "assets");
    for (int i = 0; i < 4; ++i)
        writeNoise(release / ("assets/pack" + std::to_string(i) + ".bin"), 50ull << 20, 11 + i);
    writeText(release / "ZEV_MANAGED_FILES.txt", list);

    const fs::path package = folder.path / "package.zip";
    std::vector<std::string> create = {
        "/usr/bin/bsdtar",       "--format", "zip",           "--options",
        "zip:compression=store", "-cf",      package.string()};
    create.insert(create.end(), names.begin(), names.end());
    std::string output;
    if (platform::runCaptured("/usr/bin/bsdtar", create, release, 1 << 16, output).exitCode != 0) {
        state.SkipWithError("could not build the package");
        return;
    }
    std::string digest;
    std::string error;
    update::sha256File(package, digest, error);
    const std::uint64_t size = fs::file_size(package);
    writeText(folder.path / "manifest.txt",
              "ZEV-UPDATE/1\nrelease=229\nversion=bench\nprotocol=139\nmandatory=0\nsize=" +
                  std::to_string(size) + "\nsha256=" + digest + "\nurl=" +
                  update::defaultTransferOptions().downloadsAddress + "ZEV-bench.zip\nnotes=\n");

    for (auto _ : state) {
        state.PauseTiming();
        const fs::path install = folder.path / "game";
        fs::remove_all(install);
        fs::create_directories(install);
        for (const char* name : {"HalcyraArena", "ZEVUpdater", "zev_release.txt"})
            writeText(install / name, std::string("old ") + name);
        writeText(install / "ZEV_MANAGED_FILES.txt",
                  "HalcyraArena\nZEVUpdater\nzev_release.txt\nZEV_MANAGED_FILES.txt\n");
        state.ResumeTiming();

        updater::Arguments arguments;
        arguments.installFolder = install;
        arguments.currentRelease = 228;
        arguments.noRelaunch = true;
        arguments.manifestFile = folder.path / "manifest.txt";
        arguments.packageFile = package;
        std::string runError;
        if (updater::runUpdate(arguments, runError, {}, updater::productionEnvironment()) != 0)
            state.SkipWithError(runError.c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(FullUpdate200MiB)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
