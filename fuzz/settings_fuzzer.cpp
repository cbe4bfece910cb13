// The settings file is the user's to edit and survives from older versions: the client reads
// whatever it holds at start-up. Read through the client's own loader from a private settings
// folder, then what the client would save is read again and must come back the same.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "client/game_client.h"
#include "fuzz/fuzz_support.h"
#include "shell/routing/module_hotkeys.h"
#include "shell/settings.h"

using namespace halcyra;
using fuzzing::require;

namespace {

fuzzing::ScratchFolder* scratch = nullptr;

std::filesystem::path settingsFile() {
    return scratch->path() / "HalcyraArena" / "settings.cfg";
}

bool isBoundHotkeyTable(const ModuleHotkeyTable& table) {
    for (size_t i = 0; i < table.codes.size(); ++i) {
        const bool hardpoint = i < 10;
        if (hardpoint ? table.codes[i] != 112 + i : !isBindableKey(table.codes[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzzing::ScratchFolder folder("settings");
    scratch = &folder;
    std::filesystem::create_directories(settingsFile().parent_path());
    ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    // No passkey file is ever written here; this keeps any desktop keyring out of reach anyway.
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::writeBytes(settingsFile(), std::span(data, size));
    GameClient first;
    loadSettings(&first);
    require(std::isfinite(first.cameraZoom) && first.cameraZoom >= 0.18f &&
            first.cameraZoom <= 1.05f);
    require(first.pilotNameText.size() <= 16 &&
            normalizePilotName(first.pilotNameText) == first.pilotNameText);
    require(first.savedPilotName == first.pilotNameText);
    require(first.devicePasskey.pilotName.empty());
    if (first.legacyHotkeysKept != 0) {
        ModuleHotkeyTable again;
        require(parseModuleHotkeys(first.legacyHotkeysText, &again, true) &&
                again == first.legacyHotkeys);
    } else {
        require(isBoundHotkeyTable(first.moduleHotkeys));
    }

    // What the client saves, read back (written here directly: the client's own save makes
    // the file durable, which costs far more than the reading that is searched).
    const std::string saved = formatSettings(first);
    fuzzing::writeBytes(settingsFile(),
                        std::span(reinterpret_cast<const uint8_t*>(saved.data()), saved.size()));
    GameClient second;
    loadSettings(&second);
    require(formatSettings(second) == saved);
    return 0;
}
