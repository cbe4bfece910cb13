#pragma once
// The per-user preferences file "settings.cfg": companion window, pilot name, sound, camera zoom,
// module hotkeys and the game server's public key. The GameClient's fields are the truth; the
// file mirrors them.
#include <filesystem>
#include <string>
#include <string_view>

namespace halcyra {

struct GameClient;

// The folder of the settings and passkey files, and whether it is a per-user folder (only then
// may the device passkey be kept there).
struct SettingsFolder {
    std::filesystem::path path;
    bool perUser = false;
};

// What loading found in the file, for the saves that follow.
struct SettingsFileState {
    // The file is there but could not be read or was refused whole (too large, not text): the
    // run uses the defaults and no save writes over it.
    bool kept = false;
    // The file as read, when some of it could not be used; the first save keeps it beside the
    // file as "settings.cfg.damaged" before replacing the file.
    std::string damagedText;
    // The failure the last save reported (an errno value), so that a save repeated on every zoom
    // step says it once; 0 after a save that worked.
    int saveErrorSaid = 0;
};

// $XDG_CONFIG_HOME/HalcyraArena, else ~/.config/HalcyraArena, else the program's own folder.
SettingsFolder locateSettingsFolder();

// Reads the file (once, at start-up), applies its values, hands a `server_public_key` to the
// network client (a malformed one is refused on stderr and the built-in key stays), loads the
// device passkey and applies the sound setting. A missing file leaves the defaults silently; a
// file that cannot be read or is refused whole leaves them and is kept as it is; a value that
// cannot be used falls back to its default. Each of these says what happened on stderr.
void loadSettings(GameClient* client);

// Rewrites the file whole from the current values, through a temporary file renamed over it. A
// file that cannot be written is left as it was and the failure is said on stderr.
void saveSettings(GameClient* client);

// One line on stderr about a file the client keeps: its path and what happened.
void reportFileProblem(const std::filesystem::path& path, std::string_view what);

// Upper-cases, keeps A-Z, 0-9, space, '-' and '_' up to 16 characters, trims spaces at both ends.
std::string normalizePilotName(std::string_view name);

// The file's text for the client's current values.
std::string formatSettings(const GameClient& client);

}  // namespace halcyra
