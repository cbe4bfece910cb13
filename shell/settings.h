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

// $XDG_CONFIG_HOME/HalcyraArena, else ~/.config/HalcyraArena, else the program's own folder.
SettingsFolder locateSettingsFolder();

// Reads the file (once, at start-up), applies its values, hands a `server_public_key` to the
// network client (a malformed one is refused on stderr and the built-in key stays), loads the
// device passkey and applies the sound setting. A missing or damaged file leaves the defaults.
void loadSettings(GameClient* client);

// Rewrites the file whole from the current values; a file that cannot be written is left as it was.
void saveSettings(GameClient* client);

// Upper-cases, keeps A-Z, 0-9, space, '-' and '_' up to 16 characters, trims spaces at both ends.
std::string normalizePilotName(std::string_view name);

// The file's text for the client's current values.
std::string formatSettings(const GameClient& client);

}  // namespace halcyra
