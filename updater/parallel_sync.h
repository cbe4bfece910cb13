#pragma once
// Waiting for the disk on many files at once. Every flush of a file or a folder ends in a commit
// of the file system's journal and a flush of the disk's cache; one after another, a release of
// a thousand files pays that a thousand times, while flushes that wait together share them.
// Where no thread can be started, the calling thread makes every flush in turn. One flush of
// the whole file system (syncfs) would share them as well, but would also wait for whatever
// every other program has not yet written there.

#include <filesystem>
#include <string>
#include <vector>

namespace halcyra::updater {

// Flushes the data of every file root/path and the entries of root and of every folder that
// holds one of them; returns when all are on the disk. False when a file that exists could not
// be flushed (a missing one fails later, at its move).
bool syncFilesAndFolders(const std::filesystem::path& root, const std::vector<std::string>& paths);

// Makes the renames and links made in root and in every folder holding one of paths durable.
void syncFolders(const std::filesystem::path& root, const std::vector<std::string>& paths);

}  // namespace halcyra::updater
