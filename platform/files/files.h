#pragma once
// File operations the updater needs beyond std::filesystem: writes that report the disk's
// errors, moves across volumes, link checks that never follow a link, private folders.
// Failures return false with the errno value in code.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace halcyra::platform {

// A file opened for writing; never opened through a link. Closed (not synced) by the destructor.
struct OutputFile {
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();
    int fd = -1;
};

// Creates or truncates path for writing.
bool openOutputFile(OutputFile& file, const std::filesystem::path& path, int& code);
// Opens an existing file to add to its end.
bool openAppendFile(OutputFile& file, const std::filesystem::path& path, int& code);
bool writeOutputFile(OutputFile& file, const void* bytes, std::size_t count, int& code);
// Flushes what was written to the disk and keeps the file open.
bool syncOutputFile(OutputFile& file, int& code);
// Flushes to the disk and closes; a full disk or quota shows here at the latest.
bool closeOutputFile(OutputFile& file, int& code);

// Closes without waiting for the disk, for a file that need not outlive a power cut: a later
// step reads it back or syncs what it makes of it. Errors that close reports still fail it.
bool closeOutputFileUnsynced(OutputFile& file, int& code);

// Reads a whole regular file of at most limit bytes (links are followed: a user's own files may
// be links). Never waits on a FIFO. Fails with ENOENT when there is nothing at path, EISDIR for
// a folder, EINVAL for anything else that is not a regular file and EFBIG when it holds more than
// limit bytes; bytes is then empty.
bool readFileLimited(const std::filesystem::path& path, std::uint64_t limit, std::string& bytes,
                     int& code);

// The system's text for an errno value and the value itself, for lines a person reads:
// "Permission denied (error 13)".
std::string describeFileError(int code);

// Writes <path>.tmp, syncs it and renames it over path. On failure nothing is left at
// <path>.tmp and path is as it was.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, int& code);

// Copies a regular file (never through a link) and syncs the copy; with overwrite false the
// copy fails when target exists.
bool copyRegularFile(const std::filesystem::path& from, const std::filesystem::path& to,
                     bool overwrite, int& code);

// Renames from over to; across file systems it copies, syncs and then removes from.
bool moveReplacing(const std::filesystem::path& from, const std::filesystem::path& to, int& code);

// Gives the file at from a second name, to (an existing to is replaced), so that a later rename
// over from leaves it whole under to. On a file system without hard links, a synced copy.
bool linkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to, int& code);

// Each piece of a file's bytes, in order; false stops the reading.
using FileBytesSink = std::function<bool(const void* bytes, std::size_t count)>;

// Copies the regular file at from to the new file to and passes each piece it copies to sink,
// in one pass, so that what sink saw is exactly what to holds. A second name for from's bytes
// (a hard link) would not do: whoever can write from could change them after sink saw them.
// Never through a link; an existing to fails; the copy is not synced. On failure to is removed
// again.
bool copyRegularFileReading(const std::filesystem::path& from, const std::filesystem::path& to,
                            const FileBytesSink& sink, int& code);

// Starts the disk writing a regular file's unwritten data (its first length bytes; 0 for all of
// it) and returns without waiting, so that a later sync of it waits only for what is left.
// Opens nothing but a regular file, never through a link, and never blocks on a FIFO; false
// when path is anything else or cannot be opened.
bool startWriteback(const std::filesystem::path& path, std::uint64_t length = 0);

// Flushes a file's data to the disk; never through a link.
bool syncFile(const std::filesystem::path& path, int& code);

// Which file a path names: device and inode, links not followed.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
bool identifyFile(const std::filesystem::path& path, FileIdentity& identity);

// True when both paths name one file; false when either cannot be read.
bool isSameFile(const std::filesystem::path& first, const std::filesystem::path& second);

// lstat: true only when path itself is a symbolic link (a status that cannot be read is not).
bool isLinkPath(const std::filesystem::path& path);

// Regular file that is not a link and has no other hard links.
bool isPlainRegularFile(const std::filesystem::path& path);

// 0755 for programs, otherwise clears set-id bits; never follows a link.
bool setProgramMode(const std::filesystem::path& path, bool executable, int& code);

// A new 0700 folder under $TMPDIR (or /tmp) with an unpredictable name.
bool makePrivateTempFolder(std::string_view prefix, std::filesystem::path& folder, int& code);

// Makes renames inside folder durable.
bool syncFolder(const std::filesystem::path& folder);

}  // namespace halcyra::platform
