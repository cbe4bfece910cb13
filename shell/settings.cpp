#include "shell/settings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "client/game_client.h"
#include "net/login/server_key.h"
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

// False (and the default) when the value holds no usable number; the fix-up after loading does
// the same to a value that is not finite.
bool parseZoom(std::string_view value, float* zoom) {
    const std::string text(value);
    errno = 0;
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || errno == ERANGE) {
        *zoom = kDefaultZoom;
        return false;
    }
    *zoom = parsed;
    return std::isfinite(parsed);
}

// A value as it stands in the file, cut and with control bytes shown, for a line on stderr.
std::string shownValue(std::string_view value) {
    constexpr size_t kShown = 40;
    std::string text = "\"";
    for (const char c : value.substr(0, kShown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
            text += escaped;
        }
    }
    if (value.size() > kShown) text += "...";
    return text + "\"";
}

// Reads the file into `text`. False when there is no file to read (the defaults hold and the
// first save creates it) or when the file cannot be used at all; the latter is said and
// marks the file as kept.
bool readSettingsFile(const std::filesystem::path& path, std::string* text,
                      SettingsFileState* state) {
    constexpr std::string_view kKept =
        "; the defaults are used and the file is left as it is (no change is saved over it in "
        "this run)";
    int code = 0;
    if (!platform::readFileLimited(path, kMaxSettingsFileSize, *text, code)) {
        if (code == ENOENT) return false;
        state->kept = true;
        if (code == EFBIG) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(path, ec);
            reportFileProblem(path, "is " + (ec ? std::string("more than") : std::to_string(size)) +
                                        " bytes, more than a settings file holds (at most " +
                                        std::to_string(kMaxSettingsFileSize) + ")" +
                                        std::string(kKept));
        } else {
            reportFileProblem(
                path, "cannot be read: " + platform::describeFileError(code) + std::string(kKept));
        }
        return false;
    }
    // A NUL never stands in a text file; such a file is something else that took the name.
    if (const size_t nul = text->find('\0'); nul != std::string::npos) {
        state->kept = true;
        reportFileProblem(path, "is not a settings text (byte " + std::to_string(nul) +
                                    " is a NUL)" + std::string(kKept));
        text->clear();
        return false;
    }
    return true;
}

// The key the login is sealed to and the server must prove it holds. Empty means the built-in
// key; a value that is not a key is refused aloud and kept in the file for the user to mend.
void applyServerPublicKey(GameClient* client) {
    const std::string& text = client->serverPublicKeyText;
    if (text.empty()) return;
    transport::Key key{};
    if (!parseServerPublicKey(text, &key)) {
        reportFileProblem(client->settingsPath,
                          "server_public_key must be " + std::to_string(kServerPublicKeyHexDigits) +
                              " hexadecimal digits (it has " + std::to_string(text.size()) +
                              " characters); keeping the built-in server key");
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
    std::string text;
    const bool read = readSettingsFile(client->settingsPath, &text, &client->settingsFile);
    bool damaged = false;
    size_t strayLines = 0;
    size_t firstStrayLine = 0;
    size_t lineNumber = 0;
    for (size_t at = 0; read && at < text.size();) {
        const size_t next = text.find('\n', at);
        std::string_view view = std::string_view(text).substr(at, next - at);
        at = next == std::string::npos ? text.size() : next + 1;
        ++lineNumber;
        if (!view.empty() && view.back() == '\r') view.remove_suffix(1);
        if (startsWith(view, "player_name=")) {
            client->pilotNameText = normalizePilotName(view.substr(12));
        } else if (startsWith(view, "companion_enabled=")) {
            client->companion.companionWanted = view.substr(18) == "1" ? 1 : 0;
        } else if (startsWith(view, "sound_enabled=")) {
            client->soundEnabled = view.substr(14) == "0" ? 0 : 1;
        } else if (startsWith(view, "camera_zoom=")) {
            if (!parseZoom(view.substr(12), &client->cameraZoom)) {
                damaged = true;
                reportFileProblem(client->settingsPath,
                                  "camera_zoom " + shownValue(view.substr(12)) +
                                      " is not a usable number; the zoom starts at 0.36");
            }
        } else if (view == "module_hotkeys_revision=3") {
            hotkeyMarkerSeen = true;
        } else if (view == "camera_zoom_revision=2") {
            zoomMarkerSeen = true;
        } else if (startsWith(view, "module_hotkeys=")) {
            hotkeyText = view.substr(15);
            hotkeyTextKept = true;
        } else if (startsWith(view, kServerKeyPrefix)) {
            // Control bytes (a stray CR) are never part of a key, and kept they would not read
            // back the same after a save.
            client->serverPublicKeyText.clear();
            for (const char c : view.substr(kServerKeyPrefix.size()))
                if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
                    client->serverPublicKeyText += c;
        } else if (!view.empty() && view.find('=') == std::string_view::npos) {
            // Keys this client does not know may be another version's; a line that is no
            // setting at all is damage (a cut write, an edit gone wrong).
            if (strayLines++ == 0) firstStrayLine = lineNumber;
        }
    }
    if (strayLines > 0) {
        damaged = true;
        reportFileProblem(client->settingsPath,
                          std::to_string(strayLines) +
                              (strayLines == 1 ? " line is" : " lines are") +
                              " not a setting (key=value), the first is line " +
                              std::to_string(firstStrayLine) + "; they are ignored");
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
        } else {
            damaged = true;
            reportFileProblem(client->settingsPath, "module_hotkeys " + shownValue(hotkeyText) +
                                                        " is not a hotkey list; the default "
                                                        "hotkeys are used");
        }
    }
    // The text as read goes beside the file with the first save, so that what could not be
    // used is still there for whoever wants to mend it.
    if (damaged) client->settingsFile.damagedText = text;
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

void reportFileProblem(const std::filesystem::path& path, std::string_view what) {
    std::fprintf(stderr, "%s: %.*s\n", path.c_str(), static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
}

void saveSettings(GameClient* client) {
    if (client->settingsPath.empty()) return;
    SettingsFileState& state = client->settingsFile;
    // Loading said so already: the file on disk stays the one the user has.
    if (state.kept) return;
    const std::filesystem::path& path = client->settingsPath;
    // Saves follow every zoom step: a failure that repeats is said once.
    const auto failed = [&](int code, const std::string& what) {
        if (code != state.saveErrorSaid)
            reportFileProblem(path, "could not be saved: " + what +
                                        "; the file on disk is left "
                                        "as it was");
        state.saveErrorSaid = code;
    };
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        failed(ec.value(), "its folder cannot be made: " + platform::describeFileError(ec.value()));
        return;
    }
    int code = 0;
    if (!state.damagedText.empty()) {
        std::filesystem::path kept = path;
        kept += ".damaged";
        if (!platform::writeFileAtomically(kept, state.damagedText, code)) {
            failed(code, "the damaged text it holds could not be kept as " + kept.string() + ": " +
                             platform::describeFileError(code));
            return;
        }
        reportFileProblem(path, "the text it held before this save is kept as " + kept.string());
        state.damagedText.clear();
    }
    // Written beside the file and renamed over it, so a crash or a full disk never leaves a
    // half-written file behind.
    if (!platform::writeFileAtomically(path, formatSettings(*client), code)) {
        failed(code, platform::describeFileError(code));
        return;
    }
    state.saveErrorSaid = 0;
}

}  // namespace halcyra
