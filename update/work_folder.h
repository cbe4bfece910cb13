#pragma once
// Where the updater keeps its work inside an installation, for both programs: the updater works
// there, and the client looks for an install that was interrupted.

#include <filesystem>

namespace halcyra::update {

std::filesystem::path workFolderOf(const std::filesystem::path& installFolder);
std::filesystem::path installJournalOf(const std::filesystem::path& installFolder);

// True when an install's journal lies in the installation's work folder: the install was
// interrupted (killed, power lost) and the folder may hold parts of two builds. A work folder
// that is a link counts as none; the updater refuses it on its own.
bool interruptedInstallPending(const std::filesystem::path& installFolder);

}  // namespace halcyra::update
