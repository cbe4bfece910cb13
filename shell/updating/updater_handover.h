#pragma once
// Handing over to the updater: a private copy of ZEVUpdater is started with the running client's
// folder, process id and release, and the client then ends so the updater can replace it.

#include <cstdint>
#include <filesystem>
#include <string>

namespace halcyra {

// This build's release; a published release above it is an update.
inline constexpr uint32_t kClientRelease = 228;

// Starts the updater for the client running from clientProgram (the game folder is its folder).
// The updater is copied into a new private temporary folder first, because it replaces its own
// file in the game folder. True when the copy was started; otherwise error says why.
bool startUpdaterFor(const std::filesystem::path& clientProgram, uint32_t release,
                     std::string& error);

// Runs the updater's recovery of an interrupted install in the game folder of clientProgram and
// waits for it: a private copy with --recover finishes the install or rolls it back. True when
// the folder holds one whole build again; otherwise error holds the updater's text.
bool runUpdateRecoveryFor(const std::filesystem::path& clientProgram, uint32_t release,
                          std::string& error);

// The same for this process, located through /proc/self/exe.
bool startUpdater(uint32_t release, std::string& error);

// The update screen's install button: this build's release is passed on.
bool launchUpdater(std::string& error);

}  // namespace halcyra
