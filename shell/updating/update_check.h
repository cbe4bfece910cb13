#pragma once
// shell/updating/: the client's side of updating: the start-up check, the in-game manifest check
// and the hand-over to the updater. May include: everything of the client.
//
// The client's side of updating: the check at start-up and the hand-over to the updater.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/updating/manifest_check.h"
#include "shell/updating/updater_handover.h"

namespace halcyra {

// Shows a message box and returns the button pressed (platform/window's IDOK, IDYES, ...).
using UpdateMessageBox = int (*)(std::string_view text, std::string_view caption, uint32_t flags);
using UpdaterStart = bool (*)(uint32_t release, std::string& error);

// What the start-up check talks to. Production uses builtInStartupUpdateCheck(); tests replace
// the fetch, the boxes and the updater start.
struct StartupUpdateCheck {
    std::string_view manifestAddress;       // empty: no check at all
    std::string_view latestBuildAddress;    // named when the check fails
    std::string_view websiteHost;           // named when the updater cannot start
    ManifestFetch fetch = nullptr;          // null: fetchManifest at manifestAddress
    UpdateMessageBox messageBox = nullptr;  // null: platform message boxes
    UpdaterStart startUpdater = nullptr;    // null: startUpdater
    std::filesystem::path clientProgram;    // empty: this process's program (/proc/self/exe)
};

StartupUpdateCheck builtInStartupUpdateCheck();

// Runs before any window exists; true when the process must end now (the updater took over, or
// the player declined an update the server requires).
bool checkForUpdateAtStartup(const StartupUpdateCheck& check);
bool checkForUpdateAtStartup();

// Runs first at start-up: an update that was cut short (killed, power lost) may have left the
// game folder with files of two builds. When its journal is there, the updater finishes or rolls
// back that install, and this waits for it. True when the process must end now: the folder then
// holds another build of the client than the one running, and that one was started instead. A
// recovery that fails is shown, and the client goes on.
bool recoverInterruptedUpdateAtStartup(const StartupUpdateCheck& check);
bool recoverInterruptedUpdateAtStartup();

}  // namespace halcyra
