/*
 * Fetches the update manifest and files over HTTPS and computes SHA-256 digests of what was
 * received, copied or read. The HTTPS client drives each transfer through callbacks, which collect
 * the body in memory or write it to a file, and the outcome is then turned into one error text.
 * Downloads and local copies share StreamDigest, which must be started before bytes are added and
 * finished after the last one. Its worker thread hashes full pieces from a bounded queue while the
 * transfer goes on.
 */
#include "update/https_transfer.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/files/files.h"
#include "platform/http/https_client.h"
#include "platform/sha256/sha256.h"
#include "update/update_addresses.h"
#include "update/update_text.h"

namespace halcyra::update {
namespace {

// Sets only what all requests have in common. The overall bound, a total time or a lowest rate, is
// added by settingsWithin or settingsFor.
platform::HttpsSettings httpsSettingsOf(const TransferOptions& options) {
    platform::HttpsSettings settings;
    settings.resolveTimeoutMs = options.resolveTimeoutMs;
    settings.connectTimeoutMs = options.connectTimeoutMs;
    settings.sendTimeoutMs = options.sendTimeoutMs;
    settings.receiveTimeoutMs = options.receiveTimeoutMs;
    settings.userAgent = std::string(kUserAgent);
    settings.trustedAuthorityFile = options.trustedAuthorityFile;
    return settings;
}

// The high half of each byte comes first and leading zeros stay, so 0x0f gives "0f" and the text
// is always twice the digest's length.
std::string hexOf(const platform::Sha256Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(digest.size() * 2);
    for (const std::uint8_t b : digest) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

platform::HttpsSettings settingsWithin(const TransferOptions& options, std::uint32_t totalMs) {
    platform::HttpsSettings settings = httpsSettingsOf(options);
    settings.totalTimeoutMs = totalMs;
    return settings;
}

platform::HttpsSettings settingsFor(const TransferOptions& options, DownloadBound bound) {
    // The inventory gets a fixed total time. Other downloads may take as long as their size needs,
    // provided they keep up the lowest rate.
    if (bound == DownloadBound::InventoryTime)
        return settingsWithin(options, options.inventoryTransferMs);
    platform::HttpsSettings settings = httpsSettingsOf(options);
    settings.lowestRateBytesPerSecond = options.lowestRateBytesPerSecond;
    settings.lowestRateWindowMs = options.lowestRateWindowMs;
    return settings;
}

// Whole seconds are written as such and the rest in milliseconds: 1000 gives "1 second", 30000 "30
// seconds" and 1500 "1500 ms".
std::string durationText(std::uint32_t ms) {
    if (ms % 1000 != 0) return std::to_string(ms) + " ms";
    const std::uint32_t seconds = ms / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// The texts of every way a request can end; an earlier, more specific text stays.
void describeOutcome(const platform::HttpsOutcome& outcome, const platform::HttpsSettings& settings,
                     std::string& error) {
    using platform::HttpsStage;
    // The time-out and lowest-rate texts quote limits from settings, so callers must pass the same
    // settings the request ran with.
    switch (outcome.stage) {
        case HttpsStage::Done:
            return;
        case HttpsStage::BadAddress:
            setErrorOnce(error, "The update URL is not a valid HTTPS address.");
            return;
        case HttpsStage::InitFailed:
            setErrorOnce(error, appendSystemError("Unable to initialize the HTTPS update check",
                                                  outcome.code));
            return;
        case HttpsStage::ConnectFailed:
            setErrorOnce(error,
                         appendSystemError("Unable to connect to the update host", outcome.code));
            return;
        case HttpsStage::RequestFailed:
            setErrorOnce(error, appendSystemError("The HTTPS update request failed", outcome.code));
            return;
        case HttpsStage::HttpStatus:
            setErrorOnce(error,
                         "The update host returned HTTP " + std::to_string(outcome.status) + ".");
            return;
        case HttpsStage::TooLarge:
            setErrorOnce(error, "The update download is larger than the safety limit.");
            return;
        case HttpsStage::ResponseRefused:
            return;  // the caller already said why
        case HttpsStage::ReadFailed:
            setErrorOnce(error, appendSystemError("The HTTPS update download ended unexpectedly",
                                                  outcome.code));
            return;
        case HttpsStage::SizeMismatch:
            setErrorOnce(error, "The HTTPS update download did not match its advertised size.");
            return;
        case HttpsStage::BodyRefused:
            setErrorOnce(error, "Unable to store the downloaded update.");
            return;
        case HttpsStage::TimedOut:
            setErrorOnce(error, "The HTTPS update transfer took longer than " +
                                    durationText(settings.totalTimeoutMs) + ".");
            return;
        case HttpsStage::TooSlow:
            setErrorOnce(error, "The HTTPS update download was slower than " +
                                    std::to_string(settings.lowestRateBytesPerSecond) +
                                    " bytes per second for " +
                                    durationText(settings.lowestRateWindowMs) + ".");
            return;
    }
}

// The SHA-256 of a download or of a local package, hashed on a second thread while the next
// pieces arrive or are read, so that the hash costs the transfer's thread only a copy of each
// piece. Where no thread can be
// started, each piece is hashed as it comes.
constexpr std::size_t kDigestPieceBytes = 1 << 20;
// Pieces waiting for the hash at most; the transfer waits for the hash beyond that.
constexpr std::size_t kDigestPiecesQueued = 4;

// The mutex guards queued, spare and ending. The transfer's thread alone fills current. While the
// worker runs, hasher and hashing belong to it; the transfer's thread touches them only when no
// worker is joinable. The worker keeps a reference to this object, so it must stay at one address
// until the worker is joined.
struct StreamDigest {
    StreamDigest() = default;
    StreamDigest(const StreamDigest&) = delete;
    StreamDigest& operator=(const StreamDigest&) = delete;
    ~StreamDigest();

    platform::Sha256Hasher hasher;
    bool hashing = false;  // begun, and every piece so far taken
    std::vector<unsigned char> current;
    std::mutex mutex;
    // Serves both directions: the worker waits on it for pieces or the end, the transfer's thread
    // for room in the queue.
    std::condition_variable changed;
    std::deque<std::vector<unsigned char>> queued;
    // Emptied pieces that keep their memory, so later pieces need no new allocation.
    std::vector<std::vector<unsigned char>> spare;
    bool ending = false;
    std::thread worker;
};

void hashQueuedPieces(StreamDigest& stream) {
    std::unique_lock lock(stream.mutex);
    for (;;) {
        stream.changed.wait(lock, [&] { return stream.ending || !stream.queued.empty(); });
        // The queue is tested rather than ending, so pieces still waiting when the end is
        // announced are hashed before the worker leaves.
        if (stream.queued.empty()) return;
        std::vector<unsigned char> piece = std::move(stream.queued.front());
        stream.queued.pop_front();
        // The lock is released while hashing, so that the transfer's thread can queue further
        // pieces meanwhile.
        lock.unlock();
        const bool taken = platform::sha256Update(stream.hasher, piece.data(), piece.size());
        piece.clear();
        lock.lock();
        // A failure is remembered but the loop goes on emptying the queue; otherwise the
        // transfer's thread could wait forever for room.
        if (!taken) stream.hashing = false;
        stream.spare.push_back(std::move(piece));
        stream.changed.notify_all();
    }
}

// Returns once every queued piece is hashed.
void stopHashing(StreamDigest& stream) {
    // Covers both a worker that never started and one already joined, so a second call, as from
    // the destructor after finishStreamDigest, does nothing.
    if (!stream.worker.joinable()) return;
    {
        // Setting the flag under the lock keeps the worker from missing it between testing its
        // condition and going to sleep.
        const std::lock_guard lock(stream.mutex);
        stream.ending = true;
    }
    stream.changed.notify_all();
    stream.worker.join();
}

StreamDigest::~StreamDigest() {
    // Needed when a transfer fails and returns early: destroying a thread that is still joinable
    // would end the program.
    stopHashing(*this);
}

void startStreamDigest(StreamDigest& stream) {
    // An earlier worker must be gone before the members it uses are reset.
    stopHashing(stream);
    stream.queued.clear();
    stream.current.clear();
    stream.ending = false;
    stream.hashing = platform::sha256Begin(stream.hasher);
    if (!stream.hashing) return;
    try {
        // If this throws, worker stays unjoinable, which is how addToStreamDigest knows to hash
        // directly.
        stream.worker = std::thread([&stream] { hashQueuedPieces(stream); });
    } catch (const std::system_error&) {
        // Hashed piece by piece on the transfer's thread.
    }
}

void handOverPiece(StreamDigest& stream) {
    std::unique_lock lock(stream.mutex);
    // Blocks while four pieces wait. With one piece being hashed and one being filled, about 6 MiB
    // is held at most.
    stream.changed.wait(lock, [&] { return stream.queued.size() < kDigestPiecesQueued; });
    stream.queued.push_back(std::move(stream.current));
    // A moved-from vector has no specified contents, so it is reset before being filled again.
    stream.current = {};
    if (!stream.spare.empty()) {
        stream.current = std::move(stream.spare.back());
        stream.spare.pop_back();
    }
    stream.changed.notify_all();
}

void addToStreamDigest(StreamDigest& stream, const unsigned char* bytes, std::size_t count) {
    if (!stream.worker.joinable()) {
        if (stream.hashing) stream.hashing = platform::sha256Update(stream.hasher, bytes, count);
        return;
    }
    // Copies the bytes into pieces of 1 MiB, so the caller may reuse its buffer on return.
    // Starting from an empty piece, 2.5 MiB hands over two pieces and leaves half a MiB in
    // current.
    while (count > 0) {
        if (stream.current.capacity() < kDigestPieceBytes)
            stream.current.reserve(kDigestPieceBytes);
        const std::size_t taken = std::min(count, kDigestPieceBytes - stream.current.size());
        stream.current.insert(stream.current.end(), bytes, bytes + taken);
        bytes += taken;
        count -= taken;
        // A full piece is handed over at once, so current always has room at the top of the loop
        // and taken is never zero.
        if (stream.current.size() == kDigestPieceBytes) handOverPiece(stream);
    }
}

// The lower-case hex digest of every byte added; empty when hashing failed.
std::string finishStreamDigest(StreamDigest& stream) {
    // The last, partly filled piece must be queued before the worker is told to end, or the digest
    // would miss the tail.
    if (stream.worker.joinable() && !stream.current.empty()) handOverPiece(stream);
    stopHashing(stream);
    platform::Sha256Digest digest{};
    // Read without the lock, which is sound because the worker has been joined by now.
    if (!stream.hashing || !platform::sha256Finish(stream.hasher, digest)) return {};
    return hexOf(digest);
}

}  // namespace

TransferOptions defaultTransferOptions() {
    // The time-outs and rate limits come from the member defaults; only the downloads address is
    // filled in here.
    TransferOptions options;
    options.downloadsAddress = builtInDownloadsAddress();
    return options;
}

bool fetchManifest(std::string_view url, Manifest& manifest, std::string& error,
                   const TransferOptions& options) {
    std::string body;
    platform::HttpsCallbacks callbacks;
    // The body gathers in memory; kManifestLimit, passed to the request below, is what bounds its
    // size.
    callbacks.onBody = [&body](const unsigned char* bytes, std::size_t count) {
        body.append(reinterpret_cast<const char*>(bytes), count);
        return true;
    };
    const platform::HttpsSettings settings = settingsWithin(options, options.manifestTransferMs);
    const platform::HttpsOutcome outcome =
        platform::httpsGet(url, settings, kManifestLimit, callbacks);
    if (outcome.stage != platform::HttpsStage::Done) {
        describeOutcome(outcome, settings, error);
        return false;
    }
    std::string parseError;
    if (!parseManifest(body, manifest, parseError, options.downloadsAddress)) {
        setErrorOnce(error, widenText(parseError));
        return false;
    }
    return true;
}

bool fetchManifest(std::string_view url, Manifest& manifest, std::string& error) {
    return fetchManifest(url, manifest, error, defaultTransferOptions());
}

bool downloadHttpsFile(std::string_view url, const std::filesystem::path& path, std::uint64_t limit,
                       DownloadBound bound, const DownloadProgress& progress, std::string& error,
                       const TransferOptions& options, std::string* streamedDigest) {
    // The callbacks below hold references to these locals, so they must not be used after this
    // function returns.
    platform::OutputFile file;
    StreamDigest hashed;
    bool opened = false;
    platform::HttpsCallbacks callbacks;
    // The file is made only once the host has answered 200 with an acceptable length.
    callbacks.onResponse = [&](std::uint64_t, bool) {
        int code = 0;
        if (!platform::openOutputFile(file, path, code)) {
            setErrorOnce(error, "Unable to create the temporary update archive.");
            return false;
        }
        opened = true;
        if (streamedDigest != nullptr) startStreamDigest(hashed);
        return true;
    };
    callbacks.onBody = [&](const unsigned char* bytes, std::size_t count) {
        int code = 0;
        // Writing comes first and a failed write stops the transfer, so the digest covers only
        // bytes that were written.
        if (!platform::writeOutputFile(file, bytes, count, code)) return false;
        if (streamedDigest != nullptr) addToStreamDigest(hashed, bytes, count);
        return true;
    };
    if (progress) callbacks.onProgress = progress;
    const platform::HttpsSettings settings = settingsFor(options, bound);
    const platform::HttpsOutcome outcome = platform::httpsGet(url, settings, limit, callbacks);
    bool ok = outcome.stage == platform::HttpsStage::Done;
    describeOutcome(outcome, settings, error);
    // An opened file is closed after a failed transfer too, and a failed close turns a complete
    // transfer into a failure. Nothing here deletes a partial file.
    if (opened) {
        int code = 0;
        if (!platform::closeOutputFileUnsynced(file, code)) ok = false;
    }
    // A request that ended well without calling onResponse made no file, so it counts as failed.
    if (ok && !opened) ok = false;
    if (!ok) {
        setErrorOnce(error, "Unable to finish the temporary update archive.");
        return false;
    }
    // Set only on success. It is empty when hashing failed, although the function still returns
    // true, so callers must check for that.
    if (streamedDigest != nullptr) *streamedDigest = finishStreamDigest(hashed);
    return true;
}

bool copyHashing(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::string& hexDigest, int& code) {
    hexDigest.clear();
    StreamDigest hashed;
    startStreamDigest(hashed);
    const auto sink = [&](const void* bytes, std::size_t count) {
        addToStreamDigest(hashed, static_cast<const unsigned char*>(bytes), count);
        // Returns true even when hashing has failed, so the copy still completes and the failure
        // shows only as an empty hexDigest.
        return true;
    };
    if (!platform::copyRegularFileReading(from, to, sink, code)) return false;
    hexDigest = finishStreamDigest(hashed);
    return true;
}

// Returns an empty string when a hashing step fails, never a partial digest.
std::string sha256Hex(std::string_view bytes) {
    platform::Sha256Hasher hasher;
    platform::Sha256Digest digest{};
    if (!platform::sha256Begin(hasher) ||
        !platform::sha256Update(hasher, bytes.data(), bytes.size()) ||
        !platform::sha256Finish(hasher, digest))
        return {};
    return hexOf(digest);
}

bool sha256File(const std::filesystem::path& path, std::string& hexDigest, std::string& error) {
    // Cleared first, so each failure below leaves it empty. Unlike the transfers above, this
    // function overwrites any text already in error.
    hexDigest.clear();
    platform::Sha256Hasher hasher;
    if (!platform::sha256Begin(hasher)) {
        error = "Could not initialize SHA-256 verification.";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Unable to read the downloaded update archive.";
        return false;
    }
    std::vector<char> buffer(kTransferBufferSize);
    for (;;) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and marks the stream as failed while still
        // delivering bytes, so the count is used before the stream is tested. With a 100-byte
        // buffer, a 250-byte file would give 100, 100 and 50.
        const std::streamsize count = in.gcount();
        if (count > 0 &&
            !platform::sha256Update(hasher, buffer.data(), static_cast<std::size_t>(count))) {
            error = "Could not hash the update archive.";
            return false;
        }
        if (!in) break;
    }
    platform::Sha256Digest digest{};
    // The loop also stops on a read error, so the digest counts only if the end of the file was
    // really reached.
    if (!in.eof() || in.bad() || !platform::sha256Finish(hasher, digest)) {
        error = "Could not finish SHA-256 verification.";
        return false;
    }
    hexDigest = hexOf(digest);
    return true;
}

}  // namespace halcyra::update
