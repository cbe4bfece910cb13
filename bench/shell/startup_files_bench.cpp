// Start-up reads the settings and the device passkey before the first frame: this is their cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "client/game_client.h"
#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

// Lives as long as one benchmark and gives it a config folder of its own, deleted at the end. The
// process id keeps two runs at the same time apart. Declare it before any client, so that the
// environment is already set when paths are worked out.
struct Folder {
    Folder() {
        path = fs::temp_directory_path() / ("halcyra-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
        ::setenv("XDG_CONFIG_HOME", path.c_str(), 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

void BM_LoadSettingsAndPasskey(benchmark::State& state) {
    Folder folder;
    {
        // This client only writes the files. The timed client below starts without the name and
        // key, so it can get them only by loading.
        halcyra::GameClient client;
        halcyra::loadSettings(&client);
        client.savedPilotName = "ACE-7";
        halcyra::saveSettings(&client);
        std::array<uint8_t, 32> key{};
        key.fill(7);
        auto store = halcyra::passkeyKeyStore(client.passkeyPath);
        // The choice is made before the save, which takes the store as an argument.
        store.useKeyring = false;
        halcyra::saveDevicePasskey(client.passkeyPath, "ACE-7", key, store);
    }
    halcyra::GameClient client;
    for (auto _ : state) {
        halcyra::loadSettings(&client);
        benchmark::DoNotOptimize(client.devicePasskey.pilotName.data());
    }
}
BENCHMARK(BM_LoadSettingsAndPasskey);

void BM_SaveSettings(benchmark::State& state) {
    Folder folder;
    halcyra::GameClient client;
    halcyra::loadSettings(&client);
    for (auto _ : state)
        halcyra::saveSettings(&client);
}
BENCHMARK(BM_SaveSettings);

}  // namespace
