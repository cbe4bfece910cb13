#pragma once
// The client's side of updating: the check at start-up and the hand-over to the updater.

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/manifest_check.h"
#include "shell/updater_handover.h"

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
};

StartupUpdateCheck builtInStartupUpdateCheck();

// Runs before any window exists; true when the process must end now (the updater took over, or
// the player declined an update the server requires).
bool checkForUpdateAtStartup(const StartupUpdateCheck& check);
bool checkForUpdateAtStartup();

}  // namespace halcyra
