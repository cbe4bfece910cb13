#include "shell/settings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "client/game_client.h"
#include "net/server_key.h"
#include "platform/files/files.h"
#include "platform/files/program_folder.h"

namespace halcyra {
namespace {

constexpr std::string_view kFolderName = "HalcyraArena";
constexpr std::string_view kSettingsFileName = "settings.cfg";
constexpr std::string_view kPasskeyFileName = "device.passkey";
constexpr float kDefaultZoom = 0.36f;
// Longer variables are not a folder anyone set on purpose.
constexpr size_t kMaxFolderVariable = 4095;
constexpr uintmax_t kMaxSettingsFileSize = 1 << 20;
constexpr std::string_view kServerKeyPrefix = "server_public_key=";

bool usableFolderVariable(const char* value) {
    return value != nullptr && value[0] == '/' &&
           std::char_traits<char>::length(value) <= kMaxFolderVariable;
}

bool startsWith(std::string_view line, std::string_view key) {
    return line.size() >= key.size() && line.substr(0, key.size()) == key;
}

float parseZoom(std::string_view value) {
    const std::string text(value);
    errno = 0;
    char* end = nullptr;
    const float zoom = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || errno == ERANGE) return kDefaultZoom;
    return zoom;
}

// The key the login is sealed to and the server must prove it holds. Empty means the built-in
// key; a value that is not a key is refused aloud and kept in the file for the user to mend.
void applyServerPublicKey(GameClient* client) {
    const std::string& text = client->serverPublicKeyText;
    if (text.empty()) return;
    transport::Key key{};
    if (!parseServerPublicKey(text, &key)) {
        std::fprintf(stderr,
                     "settings.cfg: server_public_key must be %zu hexadecimal digits (it has %zu "
                     "characters); keeping the built-in server key\n",
                     kServerPublicKeyHexDigits, text.size());
        std::fflush(stderr);
        return;
    }
    client->network.setServerPublicKey(key);
}

float fixZoom(float zoom, bool zoomMarkerSeen) {
    if (!std::isfinite(zoom)) return kDefaultZoom;
    // Zoom 0.72 was once the default; files written before the marker still carry it.
    if (!zoomMarkerSeen && std::fabs(zoom - 0.72f) < 0.0001f) return kDefaultZoom;
    if (zoom < 0.18f) return 0.18f;
    if (zoom > 1.05f) return 1.05f;
    return zoom;
}

}  // namespace

SettingsFolder locateSettingsFolder() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); usableFolderVariable(config)) {
        return {std::filesystem::path(config) / kFolderName, true};
    }
    if (const char* home = std::getenv("HOME"); usableFolderVariable(home)) {
        return {std::filesystem::path(home) / ".config" / kFolderName, true};
    }
    return {platform::programFolder(), false};
}

std::string normalizePilotName(std::string_view name) {
    std::string kept;
    kept.reserve(16);
    for (char raw : name) {
        if (kept.size() >= 16) break;
        char c = raw;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const bool keep =
            (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_';
        if (keep) kept.push_back(c);
    }
    const size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const size_t last = kept.find_last_not_of(' ');
    return kept.substr(first, last - first + 1);
}

void loadSettings(GameClient* client) {
    const SettingsFolder folder = locateSettingsFolder();
    client->settingsPath = folder.path / kSettingsFileName;
    client->passkeyPath = folder.perUser ? folder.path / kPasskeyFileName : std::filesystem::path();

    bool hotkeyMarkerSeen = false;
    bool zoomMarkerSeen = false;
    bool hotkeyTextKept = false;
    std::string hotkeyText;

    // The file is a few hundred bytes; anything far larger is not a settings file of ours and is
    // not read at all.
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(client->settingsPath, sizeError);
    std::ifstream file;
    if (!sizeError && size <= kMaxSettingsFileSize) file.open(client->settingsPath);
    std::string line;
    while (file && std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string_view view(line);
        if (startsWith(view, "player_name=")) {
            client->pilotNameText = normalizePilotName(view.substr(12));
        } else if (startsWith(view, "companion_enabled=")) {
            client->companion.companionWanted = view.substr(18) == "1" ? 1 : 0;
        } else if (startsWith(view, "sound_enabled=")) {
            client->soundEnabled = view.substr(14) == "0" ? 0 : 1;
        } else if (startsWith(view, "camera_zoom=")) {
            client->cameraZoom = parseZoom(view.substr(12));
        } else if (view == "module_hotkeys_revision=3") {
            hotkeyMarkerSeen = true;
        } else if (view == "camera_zoom_revision=2") {
            zoomMarkerSeen = true;
        } else if (startsWith(view, "module_hotkeys=")) {
            hotkeyText = view.substr(15);
            hotkeyTextKept = true;
        } else if (startsWith(view, kServerKeyPrefix)) {
            // Control bytes (a stray CR, a NUL) are never part of a key, and kept they would not
            // read back the same after a save.
            client->serverPublicKeyText.clear();
            for (const char c : view.substr(kServerKeyPrefix.size()))
                if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
                    client->serverPublicKeyText += c;
        }
    }
    applyServerPublicKey(client);

    if (hotkeyTextKept && !hotkeyText.empty()) {
        ModuleHotkeyTable parsed;
        if (parseModuleHotkeys(hotkeyText, &parsed, !hotkeyMarkerSeen)) {
            if (hotkeyMarkerSeen) {
                client->moduleHotkeys = parsed;
            } else {
                client->legacyHotkeys = parsed;
                client->legacyHotkeysKept = 1;
                client->legacyHotkeysText = hotkeyText;
            }
        }
    }
    client->cameraZoom = fixZoom(client->cameraZoom, zoomMarkerSeen);

    loadDevicePasskey(client->passkeyPath, &client->devicePasskey,
                      passkeyKeyStore(client->passkeyPath));
    if (client->pilotNameText.empty() && !client->devicePasskey.pilotName.empty()) {
        client->pilotNameText = normalizePilotName(client->devicePasskey.pilotName);
    }
    client->savedPilotName = client->pilotNameText;
    applySoundSetting(&client->audio, client->soundEnabled != 0);
}

std::string formatSettings(const GameClient& client) {
    char zoom[32];
    std::snprintf(zoom, sizeof(zoom), "%g", static_cast<double>(client.cameraZoom));
    std::string text;
    text.reserve(256);
    text += "companion_enabled=";
    text += client.companion.companionWanted ? "1" : "0";
    text += "\nplayer_name=";
    text += client.savedPilotName;
    text += "\nsound_enabled=";
    text += client.soundEnabled ? "1" : "0";
    text += "\ncamera_zoom=";
    text += zoom;
    text += "\ncamera_zoom_revision=2\nmodule_hotkeys_revision=";
    text += client.legacyHotkeysKept ? "2" : "3";
    text += "\nmodule_hotkeys=";
    text += client.legacyHotkeysKept ? client.legacyHotkeysText
                                     : formatModuleHotkeys(client.moduleHotkeys);
    text += "\n";
    // Only a key the user set is written: the built-in one may change with the next build.
    if (!client.serverPublicKeyText.empty()) {
        text += kServerKeyPrefix;
        text += client.serverPublicKeyText;
        text += "\n";
    }
    return text;
}

void saveSettings(GameClient* client) {
    if (client->settingsPath.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(client->settingsPath.parent_path(), ec);
    // Written beside the file and renamed over it, so a crash or a full disk never leaves a
    // half-written file behind.
    int code = 0;
    platform::writeFileAtomically(client->settingsPath, formatSettings(*client), code);
}

}  // namespace halcyra
