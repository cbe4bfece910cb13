/*
 * Performs file operations on raw POSIX descriptors. Functions that take a `code` leave an errno
 * value in it when they return false, and it means nothing after success; the others give only the
 * bare answer. Writers go through OutputFile, whose destructor closes what an early return leaves
 * open, while reading and copying share forEachChunk. A copy that fails midway removes its partial
 * target. Durability takes separate steps: file contents are flushed through the file, names
 * through syncFolder.
 */
#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace halcyra::platform {
namespace {

// Resets `fd` even when close fails, because on Linux the descriptor is released either way and a
// second close could hit a reused number. Callers read errno right after a false result.
bool closeQuietly(int& fd) {
    if (fd < 0) return true;
    const int result = ::close(fd);
    fd = -1;
    return result == 0;
}

bool writeAll(int fd, const void* bytes, std::size_t count, int& code) {
    const auto* p = static_cast<const char*>(bytes);
    while (count > 0) {
        // write may take fewer bytes than asked: if 4 of 10 are taken, the next round writes the
        // remaining 6 from p + 4.
        const ssize_t written = ::write(fd, p, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            code = errno;
            return false;
        }
        p += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// Reads the descriptor to its end in 64 KiB chunks, handing each to `chunk`; false with `code` set
// by a failed read, or when `chunk` refuses (it sets the code itself).
template <typename Chunk>
bool forEachChunk(int in, int& code, Chunk&& chunk) {
    std::vector<char> buffer(65536);
    for (;;) {
        const ssize_t count = ::read(in, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            code = errno;
            return false;
        }
        // A read of zero bytes is the end of the file and the only successful exit, so an empty
        // file succeeds without `chunk` being called.
        if (count == 0) return true;
        if (!chunk(buffer.data(), static_cast<std::size_t>(count))) return false;
    }
}

}  // namespace

// Closes without syncing and drops the result; code that needs to know about a failure has to call
// one of the close functions first.
OutputFile::~OutputFile() {
    closeQuietly(fd);
}

bool openOutputFile(OutputFile& file, const std::filesystem::path& path, int& code) {
    // A file still open in `file` is closed first, so reusing the object leaks no descriptor.
    closeQuietly(file.fd);
    // O_NOFOLLOW makes the open fail if the last path component is a symbolic link, so O_TRUNC
    // cannot empty the link's target.
    file.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file.fd < 0) {
        code = errno;
        return false;
    }
    return true;
}

bool openAppendFile(OutputFile& file, const std::filesystem::path& path, int& code) {
    closeQuietly(file.fd);
    // Without O_CREAT a missing file is an error instead of a new empty one. O_APPEND puts each
    // write at the file's current end.
    file.fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (file.fd < 0) {
        code = errno;
        return false;
    }
    return true;
}

bool writeOutputFile(OutputFile& file, const void* bytes, std::size_t count, int& code) {
    if (file.fd < 0) {
        code = EBADF;
        return false;
    }
    return writeAll(file.fd, bytes, count, code);
}

bool syncOutputFile(OutputFile& file, int& code) {
    if (file.fd < 0) {
        code = EBADF;
        return false;
    }
    // fdatasync flushes the contents and the metadata needed to read them back, such as the size,
    // but may leave out timestamps. The file stays open for more writes.
    if (::fdatasync(file.fd) != 0) {
        code = errno;
        return false;
    }
    return true;
}

bool closeOutputFile(OutputFile& file, int& code) {
    if (file.fd < 0) {
        code = EBADF;
        return false;
    }
    // Write errors may surface only when data goes to disk, so syncing comes before the close. On
    // failure errno is saved first, since closing can overwrite it.
    if (::fsync(file.fd) != 0) {
        code = errno;
        closeQuietly(file.fd);
        return false;
    }
    if (!closeQuietly(file.fd)) {
        code = errno;
        return false;
    }
    return true;
}

// Success here does not mean the data is on disk; syncFile can flush it later by path.
bool closeOutputFileUnsynced(OutputFile& file, int& code) {
    if (file.fd < 0) {
        code = EBADF;
        return false;
    }
    if (!closeQuietly(file.fd)) {
        code = errno;
        return false;
    }
    return true;
}

bool readFileLimited(const std::filesystem::path& path, std::uint64_t limit, std::string& bytes,
                     int& code) {
    bytes.clear();
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one; the type check below then refuses both. Symbolic
    // links are followed here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        code = errno;
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        code = errno;
        ::close(fd);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        code = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return false;
    }
    // Read one byte past the limit, so that a file that grew after its size was taken is still
    // held to it.
    const bool ok = forEachChunk(fd, code, [&](const char* chunk, std::size_t count) {
        // The limit is inclusive: with a limit of 10, ten bytes pass and an eleventh gives EFBIG.
        // Checking before the append keeps `bytes` within the limit.
        if (bytes.size() + count > limit) {
            code = EFBIG;
            return false;
        }
        bytes.append(chunk, count);
        return true;
    });
    ::close(fd);
    // Clearing on failure keeps partial content from being taken for the whole file.
    if (!ok) bytes.clear();
    return ok;
}

std::string describeFileError(int code) {
    char buffer[128] = {};
    // The GNU form returns the text, which may or may not be the buffer.
    const char* text = ::strerror_r(code, buffer, sizeof(buffer));
    // In the C locale, code 2 gives "No such file or directory (error 2)".
    return std::string(text != nullptr ? text : "unknown error") + " (error " +
           std::to_string(code) + ")";
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, int& code) {
    // The temporary file is a sibling of the target, which keeps the final rename within one
    // folder: "a.cfg" is written as "a.cfg.tmp". The rename then swaps the name in one step, so a
    // reader opening the path finds the old content or the new, not a mixture.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    OutputFile file;
    // closeOutputFile syncs the data before the rename below; otherwise a crash could leave the
    // final name on incomplete content.
    if (!openOutputFile(file, temporary, code) ||
        !writeOutputFile(file, bytes.data(), bytes.size(), code) || !closeOutputFile(file, code)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        code = errno;
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is recorded in the folder, which needs its own sync. A failure here is not
    // reported, as the new content is already in place. A bare file name has an empty parent,
    // hence ".".
    syncFolder(path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path());
    return true;
}

bool copyRegularFile(const std::filesystem::path& from, const std::filesystem::path& to,
                     bool overwrite, int& code) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
        code = errno;
        return false;
    }
    struct stat status {};
    if (::fstat(in, &status) != 0) {
        code = errno;
        ::close(in);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        code = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        ::close(in);
        return false;
    }
    // Without `overwrite`, O_EXCL makes an existing target fail at the open, before the cleanup at
    // the end could remove it.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL);
    OutputFile out;
    out.fd = ::open(to.c_str(), flags, 0644);
    if (out.fd < 0) {
        code = errno;
        ::close(in);
        return false;
    }
    bool ok = forEachChunk(in, code, [&](const char* bytes, std::size_t size) {
        return writeAll(out.fd, bytes, size, code);
    });
    ::close(in);
    // The copy counts as done only once it has been synced and closed; a failure in either also
    // removes the target.
    if (ok) ok = closeOutputFile(out, code);
    if (!ok) ::unlink(to.c_str());
    return ok;
}

bool moveReplacing(const std::filesystem::path& from, const std::filesystem::path& to, int& code) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    // EXDEV means the paths lie on different filesystems, where rename cannot work; only then is
    // the file copied. The source is removed after the copy has been synced, so an interruption
    // leaves a complete file behind.
    if (errno != EXDEV) {
        code = errno;
        return false;
    }
    if (!copyRegularFile(from, to, true, code)) return false;
    if (::unlink(from.c_str()) != 0) {
        code = errno;
        // Two copies are better than none: the target stays, the move reports failure.
        return false;
    }
    return true;
}

bool linkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to, int& code) {
    int result = ::link(from.c_str(), to.c_str());
    if (result != 0 && errno == EEXIST) {
        // If both names already lead to one inode, there is nothing to do. This check has to
        // precede the unlink, which would otherwise drop a correct link.
        if (isSameFile(from, to)) return true;
        if (::unlink(to.c_str()) == 0) result = ::link(from.c_str(), to.c_str());
    }
    if (result == 0) return true;
    // Holds the error of the last link call, or of the unlink if that failed.
    const int error = errno;
    // FAT and exFAT, common on removable drives, have no hard links.
    if (error == EPERM || error == EXDEV || error == EMLINK || error == EOPNOTSUPP)
        return copyRegularFile(from, to, true, code);
    code = error;
    return false;
}

bool copyRegularFileReading(const std::filesystem::path& from, const std::filesystem::path& to,
                            const FileBytesSink& sink, int& code) {
    // Non-blocking, so that a FIFO in from's place cannot hold the caller; it fails below.
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        code = errno;
        return false;
    }
    struct stat source {};
    if (::fstat(in, &source) != 0) {
        code = errno;
        ::close(in);
        return false;
    }
    if (!S_ISREG(source.st_mode)) {
        code = S_ISDIR(source.st_mode) ? EISDIR : EINVAL;
        ::close(in);
        return false;
    }
    OutputFile out;
    // O_EXCL refuses an existing target, so the cleanup below removes only a file created here.
    // Mode 0600 keeps the copy to its owner.
    out.fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out.fd < 0) {
        code = errno;
        ::close(in);
        return false;
    }
    bool ok = forEachChunk(in, code, [&](const char* bytes, std::size_t size) {
        // The sink gets each chunk before it is written, so it can process the contents without a
        // second read. Its refusal ends the copy with ECANCELED.
        if (!sink(bytes, size)) {
            code = ECANCELED;
            return false;
        }
        return writeAll(out.fd, bytes, size, code);
    });
    ::close(in);
    if (ok) ok = closeOutputFileUnsynced(out, code);
    if (!ok) ::unlink(to.c_str());
    return ok;
}

bool startWriteback(const std::filesystem::path& path, std::uint64_t length) {
    // Nothing but a regular file is opened: opening a device or a FIFO can have effects of its
    // own.
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
    // The path may name something else since the lstat, so the type is checked again on the opened
    // descriptor.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened {};
    // SYNC_FILE_RANGE_WRITE starts writing dirty pages without waiting for them to finish and
    // leaves metadata alone, so it does not replace syncFile. A length of 0 covers everything to
    // the end of the file.
    const bool ok =
        ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::sync_file_range(fd, 0, static_cast<off64_t>(length), SYNC_FILE_RANGE_WRITE) == 0;
    ::close(fd);
    return ok;
}

bool syncFile(const std::filesystem::path& path, int& code) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        code = errno;
        return false;
    }
    // fsync covers the file's dirty data whichever descriptor wrote it, so one opened read-only
    // afterwards is enough.
    const bool ok = ::fsync(fd) == 0;
    if (!ok) code = errno;
    ::close(fd);
    return ok;
}

bool identifyFile(const std::filesystem::path& path, FileIdentity& identity) {
    struct stat status {};
    // lstat describes a symbolic link itself, not its target. Inode numbers repeat across
    // filesystems, so the device belongs to the identity.
    if (::lstat(path.c_str(), &status) != 0) return false;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    return true;
}

// Two hard links to one file match, a symbolic link and its target do not. If either path cannot
// be read the answer is false, even when both are equal.
bool isSameFile(const std::filesystem::path& first, const std::filesystem::path& second) {
    FileIdentity a;
    FileIdentity b;
    return identifyFile(first, a) && identifyFile(second, b) && a == b;
}

bool isLinkPath(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// A link count of 1 means no other name shares the inode, so a change made in place shows under no
// other path.
bool isPlainRegularFile(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
}

// The mode is changed through the descriptor, so it reaches the very file whose type was checked.
// An executable gets 0755 outright; otherwise the permission bits stay and the setuid, setgid and
// sticky bits are dropped, so 04644 becomes 0644.
bool setProgramMode(const std::filesystem::path& path, bool executable, int& code) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        code = errno;
        return false;
    }
    struct stat status {};
    bool ok = false;
    if (::fstat(fd, &status) != 0) {
        code = errno;
    } else if (!S_ISREG(status.st_mode)) {
        code = EINVAL;
    } else if (::fchmod(fd, executable ? 0755 : (status.st_mode & 0777)) != 0) {
        code = errno;
    } else {
        ok = true;
    }
    ::close(fd);
    return ok;
}

bool makePrivateTempFolder(std::string_view prefix, std::filesystem::path& folder, int& code) {
    const char* base = std::getenv("TMPDIR");
    // Only an absolute TMPDIR is used; when it is unset, empty or relative, /tmp takes its place.
    std::string pattern = (base != nullptr && base[0] == '/') ? base : "/tmp";
    pattern += '/';
    pattern += prefix;
    pattern += "XXXXXX";
    // mkdtemp replaces the six X in place and creates the folder with mode 0700, so `pattern` then
    // holds the real name. Removing the folder is left to the caller.
    if (::mkdtemp(pattern.data()) == nullptr) {
        code = errno;
        return false;
    }
    folder = pattern;
    return true;
}

// Flushes the folder's entries, meaning names created, renamed or removed in it, which syncing a
// file alone does not guarantee. O_DIRECTORY makes the open fail on anything else.
bool syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace halcyra::platform
