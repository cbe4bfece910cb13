// SHA-256 verification throughput beside sha256sum on the same file, the local package's pass
// (copied and hashed), the flushes of a release of many small files one by one and together,
// and whole update runs of a 200 MiB package, from a local file and downloaded from the loopback
// HTTPS test server, each beside the plain tools doing the same work without checks. Run on
// demand: build/bench/update_bench.
//
// The label of an update run gives its two ratios: over the plain tools, and over the tools
// with their extraction synced too. Counters, all from the same run:
//   vs_tools     the update's time over the tools' (local: bsdtar -x plus cp -a of the package;
//                download: curl of the package from the same server plus bsdtar -x)
//   vs_synced    the update's time over the tools' with their extraction synced as well, the
//                like-for-like figure: the update must sync the staged files before it installs
//   tools_ms     the tools' time
//   package_pct  share of the update spent obtaining and verifying the package
//   unpack_pct   share spent listing, extracting and checking the staged files; it holds most of
//                the wait for them to reach the disk, as the first flush after the extraction
//                (the transfer record's) waits for the file system's journal, and so for them
//   install_pct  share spent installing: the staged files' flushes, the journal, the renames
//   sync_pct     share that syncing 200 MiB of freshly extracted files takes by itself (measured
//                on the tools' extraction), what kill safety costs at least
//   start_ms     the update's time before it turns to the package: the manifest, and on the
//                download path the incremental road's request for a file inventory
//   fetch_ms     the tools' copy or download of the package, beside
//   package_ms   the update's copy or download of the package with its hash
//   extract_ms   the tools' extraction, beside
//   unpack_ms    the update's listing, extraction and wait for the extracted files

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/archive/archive_tool.h"
#include "platform/files/files.h"
#include "platform/process/process.h"
#include "tests/update/support/test_https_server.h"
#include "update/https_transfer.h"
#include "update/update_constants.h"
#include "updater/parallel_sync.h"
#include "updater/update_run.h"

namespace {

namespace fs = std::filesystem;
using namespace halcyra;
using Clock = std::chrono::steady_clock;

struct BenchFolder {
    fs::path path;
    BenchFolder() {
        int code = 0;
        platform::makePrivateTempFolder("halcyra-bench-", path, code);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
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

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool runTool(const std::vector<std::string>& arguments, const fs::path& folder) {
    std::string output;
    return platform::runCaptured(arguments[0], arguments, folder, 1 << 16, output).exitCode == 0;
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

// The local package's one pass: copied beside itself and hashed as it is read.
void CopyAndHashPackage(benchmark::State& state) {
    BenchFolder folder;
    const fs::path file = folder.path / "data.bin";
    const fs::path copied = folder.path / "copied.bin";
    writeNoise(file, kHashFileBytes, 7);
    for (auto _ : state) {
        std::string digest;
        int code = 0;
        if (!update::copyHashing(file, copied, digest, code) || digest.empty())
            state.SkipWithError("copying and hashing failed");
        std::error_code ec;
        fs::remove(copied, ec);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kHashFileBytes));
}
BENCHMARK(CopyAndHashPackage)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void Sha256sumTool(benchmark::State& state) {
    BenchFolder folder;
    const fs::path file = folder.path / "data.bin";
    writeNoise(file, kHashFileBytes, 7);
    for (auto _ : state) {
        if (!runTool({"/usr/bin/sha256sum", file.string()}, folder.path))
            state.SkipWithError("sha256sum failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kHashFileBytes));
}
BENCHMARK(Sha256sumTool)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A release of 200 MiB in four large files and a few small ones, packed once as a stored ZIP.
struct Release {
    BenchFolder folder;
    fs::path package;
    std::uint64_t size = 0;
    std::string digest;
    bool ready = false;

    Release() {
        const fs::path files = folder.path / "release";
        const std::vector<std::string> names = {
            "HalcyraArena",     "ZEVUpdater",       "zev_release.txt",  "assets/pack0.bin",
            "assets/pack1.bin", "assets/pack2.bin", "assets/pack3.bin", "ZEV_MANAGED_FILES.txt"};
        std::string list;
        for (const std::string& name : names)
            list += name + "\n";
        writeText(files / "HalcyraArena", "#!/bin/sh\n");
        writeText(files / "ZEVUpdater", "updater\n");
        writeText(files / "zev_release.txt", "229\n");
        fs::create_directories(files / "assets");
        for (int i = 0; i < 4; ++i)
            writeNoise(files / ("assets/pack" + std::to_string(i) + ".bin"), 50ull << 20, 11 + i);
        writeText(files / "ZEV_MANAGED_FILES.txt", list);

        package = folder.path / "package.zip";
        std::vector<std::string> create = {
            "/usr/bin/bsdtar",       "--format", "zip",           "--options",
            "zip:compression=store", "-cf",      package.string()};
        create.insert(create.end(), names.begin(), names.end());
        std::string error;
        ready = runTool(create, files) && update::sha256File(package, digest, error);
        if (ready) size = fs::file_size(package);
        fs::remove_all(files);
    }

    std::string manifest(const std::string& downloadsAddress) const {
        return "ZEV-UPDATE/1\nrelease=229\nversion=bench\nprotocol=139\nmandatory=0\nsize=" +
               std::to_string(size) + "\nsha256=" + digest + "\nurl=" + downloadsAddress +
               "ZEV-bench.zip\nnotes=\n";
    }
};

const Release& release() {
    static const Release made;
    return made;
}

// An installation of the previous release, whose every file the update replaces.
void prepareInstall(const fs::path& install) {
    fs::remove_all(install);
    fs::create_directories(install);
    for (const char* name : {"HalcyraArena", "ZEVUpdater", "zev_release.txt"})
        writeText(install / name, std::string("old ") + name);
    writeText(install / "ZEV_MANAGED_FILES.txt",
              "HalcyraArena\nZEVUpdater\nzev_release.txt\nZEV_MANAGED_FILES.txt\n");
    // The tools' files and the last run's build were just removed: their freed blocks go to the
    // journal (and are discarded) at its next commit, which would otherwise be the update's
    // first sync. The tools started from a settled file system too.
    platform::syncFolder(install.parent_path());
}

// Flushes every file under folder to the disk, as the install does with the staged files.
void syncTree(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        int code = 0;
        if (entry.is_regular_file()) platform::syncFile(entry.path(), code);
    }
}

// The flushes before an install of many small files (a release of 256 files in 8 folders, the
// disk's time for their few bytes next to nothing): every file set writing, then one flush
// after another, and all flushes waiting together, as the install waits for them.
constexpr int kSmallFiles = 256;

std::vector<std::string> writeSmallRelease(const fs::path& root) {
    std::vector<std::string> paths;
    for (int i = 0; i < kSmallFiles; ++i) {
        paths.push_back("folder" + std::to_string(i % 8) + "/file" + std::to_string(i) + ".dat");
        writeText(root / paths.back(), std::string(4096, static_cast<char>('a' + i % 26)));
    }
    return paths;
}

// As a loop of fsync over the files and then their folders would flush them.
void flushOneByOne(const fs::path& root, const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        platform::startWriteback(root / path);
    for (const std::string& path : paths) {
        int code = 0;
        platform::syncFile(root / path, code);
    }
    for (int i = 0; i < 8; ++i)
        platform::syncFolder(root / ("folder" + std::to_string(i)));
    platform::syncFolder(root);
}

void SyncSmallFiles(benchmark::State& state) {
    const bool together = state.range(0) != 0;
    BenchFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path root = folder.path / "staging";
        fs::remove_all(root);
        const std::vector<std::string> paths = writeSmallRelease(root);
        state.ResumeTiming();
        if (!together) {
            flushOneByOne(root, paths);
        } else if (!updater::syncFilesAndFolders(root, paths)) {
            state.SkipWithError("a flush failed");
        }
    }
}
BENCHMARK(SyncSmallFiles)
    ->ArgName("together")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Times of the update's steps, taken from its progress reports.
struct StepClock {
    Clock::time_point start = Clock::now();
    std::map<std::uint32_t, double> firstAt;  // percent -> seconds since start
    updater::ProgressCallback callback() {
        return [this](std::string, std::uint32_t percent) {
            firstAt.try_emplace(percent, secondsSince(start));
        };
    }
    double at(std::uint32_t percent) const {
        const auto found = firstAt.find(percent);
        return found == firstAt.end() ? 0 : found->second;
    }
};

struct UpdateTimes {
    double update = 0;
    double tools = 0;
    double fetch = 0;
    double extract = 0;
    double start = 0;
    double package = 0;
    double unpack = 0;
    double install = 0;
    double sync = 0;

    void add(const StepClock& steps, double total) {
        update += total;
        start += steps.at(12);
        package += steps.at(75) - steps.at(12);
        unpack += steps.at(88) - steps.at(75);
        install += steps.at(98) - steps.at(94);
    }
    void report(benchmark::State& state) const {
        if (update <= 0 || tools <= 0) return;
        const double n = static_cast<double>(state.iterations());
        state.counters["vs_tools"] = update / tools;
        state.counters["vs_synced"] = update / (tools + sync);
        state.counters["tools_ms"] = tools * 1000 / n;
        state.counters["package_pct"] = package * 100 / update;
        state.counters["unpack_pct"] = unpack * 100 / update;
        state.counters["install_pct"] = install * 100 / update;
        state.counters["sync_pct"] = sync * 100 / update;
        state.counters["start_ms"] = start * 1000 / n;
        state.counters["fetch_ms"] = fetch * 1000 / n;
        state.counters["package_ms"] = package * 1000 / n;
        state.counters["extract_ms"] = extract * 1000 / n;
        state.counters["unpack_ms"] = unpack * 1000 / n;
        char label[96];
        std::snprintf(label, sizeof label, "%.2fx the plain tools, %.2fx the tools synced",
                      update / tools, update / (tools + sync));
        state.SetLabel(label);
    }
};

// The tools' extraction, timed; then the time its files take to reach the disk.
bool extractWithTools(const fs::path& scratch, UpdateTimes& times) {
    const fs::path extracted = scratch / "extracted";
    fs::create_directories(extracted);
    const Clock::time_point start = Clock::now();
    if (!runTool({"/usr/bin/bsdtar", "-xf", release().package.string(), "-C", extracted.string()},
                 scratch))
        return false;
    const double extracting = secondsSince(start);
    times.tools += extracting;
    times.extract += extracting;
    const Clock::time_point syncStart = Clock::now();
    syncTree(extracted);
    times.sync += secondsSince(syncStart);
    return true;
}

updater::Arguments updateArguments(const fs::path& install) {
    updater::Arguments arguments;
    arguments.installFolder = install;
    arguments.currentRelease = 228;
    arguments.noRelaunch = true;
    return arguments;
}

bool timeUpdate(const updater::Arguments& arguments, const updater::UpdateEnvironment& environment,
                UpdateTimes& times, std::string& error) {
    StepClock steps;
    const int exitCode = updater::runUpdate(arguments, error, steps.callback(), environment);
    const double total = secondsSince(steps.start);
    if (exitCode != 0) return false;
    times.add(steps, total);
    return true;
}

void FullUpdateFromLocalPackage(benchmark::State& state) {
    if (!release().ready) {
        state.SkipWithError("could not build the package");
        return;
    }
    BenchFolder folder;
    const fs::path install = folder.path / "game";
    const fs::path scratch = folder.path / "tools";
    writeText(folder.path / "manifest.txt",
              release().manifest(update::defaultTransferOptions().downloadsAddress));
    updater::Arguments arguments = updateArguments(install);
    arguments.manifestFile = folder.path / "manifest.txt";
    arguments.packageFile = release().package;
    UpdateTimes times;
    for (auto _ : state) {
        fs::create_directories(scratch);
        const Clock::time_point start = Clock::now();
        if (!runTool({"/bin/cp", "-a", release().package.string(), (scratch / "copy.zip").string()},
                     folder.path)) {
            state.SkipWithError("cp failed");
            break;
        }
        const double fetching = secondsSince(start);
        times.tools += fetching;
        times.fetch += fetching;
        if (!extractWithTools(scratch, times)) {
            state.SkipWithError("bsdtar failed");
            break;
        }
        fs::remove_all(scratch);
        prepareInstall(install);

        std::string error;
        const double before = times.update;
        if (!timeUpdate(arguments, updater::productionEnvironment(), times, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(times.update - before);
    }
    times.report(state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * release().size));
}
BENCHMARK(FullUpdateFromLocalPackage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

void FullUpdateDownloaded(benchmark::State& state) {
    if (!release().ready) {
        state.SkipWithError("could not build the package");
        return;
    }
    BenchFolder folder;
    testing::TestHttpsServer server;
    if (!server.start(folder.path / "https")) {
        state.SkipWithError("could not start the HTTPS test server");
        return;
    }
    fs::create_directories(server.root / "downloads");
    fs::create_hard_link(release().package, server.root / "downloads/ZEV-bench.zip");
    server.put("downloads/ZEV-alpha.manifest", release().manifest(server.downloadsAddress()));
    updater::UpdateEnvironment environment = updater::productionEnvironment();
    environment.transfer = server.options();
    environment.transfer.receiveTimeoutMs = update::kReceiveTimeoutMs;
    environment.manifestAddress = server.address("/downloads/ZEV-alpha.manifest");
    const fs::path install = folder.path / "game";
    const fs::path scratch = folder.path / "tools";
    UpdateTimes times;
    for (auto _ : state) {
        fs::create_directories(scratch);
        const Clock::time_point start = Clock::now();
        if (!runTool({"/usr/bin/curl", "--silent", "--fail", "--proto", "=https", "--cacert",
                      environment.transfer.trustedAuthorityFile, "--output",
                      (scratch / "copy.zip").string(), server.address("/downloads/ZEV-bench.zip")},
                     folder.path)) {
            state.SkipWithError("curl failed");
            break;
        }
        const double fetching = secondsSince(start);
        times.tools += fetching;
        times.fetch += fetching;
        if (!extractWithTools(scratch, times)) {
            state.SkipWithError("bsdtar failed");
            break;
        }
        fs::remove_all(scratch);
        prepareInstall(install);

        std::string error;
        const double before = times.update;
        if (!timeUpdate(updateArguments(install), environment, times, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(times.update - before);
    }
    times.report(state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * release().size));
}
BENCHMARK(FullUpdateDownloaded)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace
