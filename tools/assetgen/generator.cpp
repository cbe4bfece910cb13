/*
 * Turns the asset catalogue into files: each picture, each sound and the window icon becomes a
 * job, and a pool of threads works through the list. A job goes through runJob, which paints or
 * synthesises in memory, encodes the result and writes it under the root folder. Picture jobs
 * reach their painter through paintPicture, which chooses by art group and hands single pictures
 * on to paintSingle. Workers share a job counter, a success count and a failure flag, and the
 * first error ends the run.
 */
#include "tools/assetgen/generator.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/assetgen/painters.h"
#include "tools/assetgen/sound_synth.h"

namespace halcyra::assetgen {

namespace {

// A Single value not listed here goes to paintWorldSingle, so a new interface picture must be
// added to this list.
bool isUiPicture(Single s) {
    switch (s) {
        case Single::TitleScreen:
        case Single::ZoneChartScroll:
        case Single::NavConsole:
        case Single::NavSlider:
        case Single::FrigateBlueprint:
        case Single::BurstWallet:
        case Single::AnchorSeal:
        case Single::InkScrollButton:
        case Single::InventoryBackdrop:
        case Single::ForgeConsole:
        case Single::FreighterSheet:
        case Single::DealerSheet:
        case Single::StartPlanet:
        case Single::DestinationPlanet:
            return true;
        default:
            return false;
    }
}

Image paintSingle(const AssetSpec& asset) {
    const Single s = static_cast<Single>(asset.a);
    if (s == Single::PlayerShip) return paintPlayerShip(asset);
    if (s == Single::EnemyShip || s == Single::EnemyGeneral) {
        // Works on a copy because the catalogue entry is const. The raider painter receives 0 or 1
        // here instead of the Single value; the other fields pass through unchanged.
        AssetSpec raider = asset;
        raider.a = s == Single::EnemyShip ? 0 : 1;
        return paintGenericRaider(raider);
    }
    return isUiPicture(s) ? paintUiSingle(asset) : paintWorldSingle(asset);
}

// One file to write: a picture of the catalogue, a sound, or the window icon.
struct Job {
    int picture = -1;  // index into kPictures
    int sound = -1;    // index into kSoundFiles
    uint64_t cost = 0;
};

// The picture index is tested first, then the sound index; a job with both at -1 is the window
// icon. On failure it returns false with the reason in error.
bool runJob(const Job& job, const std::filesystem::path& root, std::string& error) {
    if (job.picture >= 0) {
        const AssetSpec& asset = kPictures[static_cast<size_t>(job.picture)];
        const Image image = paintPicture(asset);
        const std::vector<uint8_t> png = encodePng(image);
        if (png.empty()) {
            error = "cannot encode " + std::string(asset.path);
            return false;
        }
        return writeFile(root / asset.path, png, error);
    }
    if (job.sound >= 0) {
        // The index is cast straight to Sound, so kSoundFiles must keep the order of that enum.
        const std::vector<float> samples = synthesiseSound(static_cast<Sound>(job.sound));
        return writeFile(root / kSoundFiles[static_cast<size_t>(job.sound)],
                         encodeWav(samples, kSampleRate), error);
    }
    const std::vector<uint8_t> png = encodePng(paintWindowIcon());
    if (png.empty()) {
        error = "cannot encode the window icon";
        return false;
    }
    return writeFile(root / kWindowIconFile, png, error);
}

}  // namespace

Image paintPicture(const AssetSpec& asset) {
    switch (asset.art) {
        case Art::Single:
            return paintSingle(asset);
        case Art::Icon:
            return paintIcon(asset);
        case Art::Generic:
            return paintGenericRaider(asset);
        case Art::SystemIcon:
            return paintSystemIcon(asset);
        case Art::CoreVariant:
            return paintCoreVariant(asset);
        case Art::ClassShip:
            return paintClassShip(asset);
        case Art::Resource:
            return paintResource(asset);
        case Art::Faction:
            return paintFactionPicture(asset);
        case Art::Background:
            return paintBackground(asset);
        case Art::AsteroidSheet:
            return paintAsteroidSheet(asset);
        case Art::UpgradeIcon:
            return paintUpgradeIcon(asset);
        case Art::ModularShip:
            return paintModularShip(asset);
    }
    // Reached only when art matches no case; the caller then gets a default-constructed Image.
    return {};
}

GenerateResult generateAssets(const std::filesystem::path& root, int threads) {
    std::vector<Job> jobs;
    for (size_t i = 0; i < kPictures.size(); ++i) {
        Job job;
        job.picture = static_cast<int>(i);
        job.cost = uint64_t{kPictures[i].width} * kPictures[i].height;
        jobs.push_back(job);
    }
    for (size_t i = 0; i < kSoundFiles.size(); ++i) {
        Job job;
        job.sound = static_cast<int>(i);
        // Sounds have no pixel count, so each gets a fixed 262144, ranking it level with a 512 x
        // 512 picture.
        job.cost = 1u << 18;
        jobs.push_back(job);
    }
    jobs.push_back(Job{-1, -1, uint64_t{kWindowIconSize} * kWindowIconSize});
    // Largest first, so no worker is left with a big picture at the end.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job& a, const Job& b) { return a.cost > b.cost; });

    std::atomic<size_t> next{0};
    std::atomic<int> written{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    std::string firstError;
    auto worker = [&] {
        for (;;) {
            // The atomic increment gives each index to exactly one worker. After a failure the
            // others finish their current job, then stop here.
            const size_t i = next.fetch_add(1);
            if (i >= jobs.size() || failed.load()) return;
            std::string error;
            if (runJob(jobs[i], root, error)) {
                written.fetch_add(1);
                continue;
            }
            std::lock_guard<std::mutex> lock(errorLock);
            // exchange returns the old flag, so only the first failure stores its text; later ones
            // are dropped.
            if (!failed.exchange(true)) firstError = error;
        }
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread is a worker too: 4 threads start three extra, while
    // 1 or less starts none.
    for (int t = 1; t < std::max(1, threads); ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();

    // All workers have been joined, so firstError can be read without the lock. After a failure
    // filesWritten still counts the files finished, which stay on disk.
    GenerateResult result;
    result.ok = !failed.load();
    result.error = firstError;
    result.filesWritten = written.load();
    return result;
}

// Cairo needs all its objects gone before this reset. generateAssets joins its workers before
// returning, so call this after it, not during.
void releaseDrawingCaches() {
    cairo_debug_reset_static_data();
}

}  // namespace halcyra::assetgen
