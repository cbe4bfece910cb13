/*
 * Fetches one https address with a blocking libcurl GET and hands the body to the caller's
 * callbacks piece by piece, without storing it. httpsGet checks the address, sets up the handle
 * and runs it; while curl_easy_perform runs, libcurl calls back into the header, body and progress
 * functions here, which share one Transfer on httpsGet's stack. A callback that stops the transfer
 * first notes the reason there, because libcurl's own result code only says that some callback
 * refused. Afterwards httpsGet weighs those notes, the result code and the byte count, in a fixed
 * order, into a single HttpsOutcome.
 */
#include "platform/http/https_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace halcyra::platform {
namespace {

// Belongs to a single httpsGet call. The callbacks run on the thread inside curl_easy_perform, so
// nothing here is locked.
struct Transfer {
    CURL* curl = nullptr;
    const HttpsCallbacks* callbacks = nullptr;
    std::uint64_t limit = 0;
    std::uint64_t received = 0;
    // Means something only with lengthKnown; a response without a length leaves it 0.
    std::uint64_t contentLength = 0;
    bool lengthKnown = false;
    bool headersDone = false;
    HttpsOutcome outcome;  // set when a callback stopped the transfer
    // The default value marks a clock not yet started; onTransferInfo tests for it.
    std::chrono::steady_clock::time_point lastMovement;
    curl_off_t lastSeen = 0;
    std::chrono::milliseconds stallLimit{0};
    bool stalled = false;
    // The lowest rate, judged over consecutive windows from the first call after the headers.
    std::uint64_t lowestRate = 0;
    std::chrono::milliseconds rateWindow{0};
    bool windowStarted = false;
    std::chrono::steady_clock::time_point windowStart;
    std::uint64_t windowStartBytes = 0;
    bool tooSlow = false;
};

// False once a whole window brought fewer bytes than the lowest rate asks for it: a host that
// sends a byte now and then never stalls, yet would keep a large download going for years.
bool keepsLowestRate(Transfer& transfer, std::chrono::steady_clock::time_point now) {
    // Either setting at 0 turns the check off.
    if (transfer.lowestRate == 0 || transfer.rateWindow.count() == 0) return true;
    if (!transfer.windowStarted) {
        transfer.windowStarted = true;
        transfer.windowStart = now;
        transfer.windowStartBytes = transfer.received;
        return true;
    }
    // The call that ends a window may come late, so the demand is scaled to the time that really
    // passed: at 1000 bytes a second with a 30000 ms window, a call after 30500 ms asks for 30500
    // bytes.
    const auto elapsed = now - transfer.windowStart;
    if (elapsed < transfer.rateWindow) return true;
    const auto elapsedMs = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    const std::uint64_t needed = transfer.lowestRate * elapsedMs / 1000;
    if (transfer.received - transfer.windowStartBytes < needed) return false;
    // The next window starts from here with nothing carried over, so a fast start cannot make up
    // for a later crawl.
    transfer.windowStart = now;
    transfer.windowStartBytes = transfer.received;
    return true;
}

// A response that moves no byte for the receive time-out is abandoned; connecting has its own
// time-out, so the clock starts once the request is on its way.
int onTransferInfo(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    const auto now = std::chrono::steady_clock::now();
    // Waiting for the response is not held against the rate. A non-zero return makes libcurl
    // abort, and the flag set before it tells httpsGet why.
    if (transfer.headersDone && !keepsLowestRate(transfer, now)) {
        transfer.tooSlow = true;
        return 1;
    }
    curl_off_t connectTime = 0;
    curl_easy_getinfo(transfer.curl, CURLINFO_CONNECT_TIME_T, &connectTime);
    // Until the connection is up, each call restarts the clock, so resolving and connecting never
    // count as a stall.
    if (connectTime == 0 || received != transfer.lastSeen ||
        transfer.lastMovement == std::chrono::steady_clock::time_point{}) {
        transfer.lastSeen = received;
        transfer.lastMovement = now;
        return 0;
    }
    if (now - transfer.lastMovement > transfer.stallLimit) {
        transfer.stalled = true;
        return 1;
    }
    return 0;
}

// The first call decides for the whole process: a failed initialisation is remembered and not
// tried again.
bool globalInit() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

// libcurl hands over one whole header line at a time, and returning anything but its length fails
// the transfer. The decisions wait for the blank line that ends the block, when status and length
// are both known.
size_t onHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    const std::string_view line(data, length);
    if (line != "\r\n" && line != "\n") return length;
    long status = 0;
    curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 100 && status < 200) return length;  // interim answer; the real one follows
    transfer.headersDone = true;
    // Redirects are not followed, so a 301 ends here too, with 301 as the reported status.
    if (status != 200) {
        transfer.outcome = {HttpsStage::HttpStatus, 0, status};
        return 0;
    }
    // libcurl gives -1 when the response states no length; the limit is then enforced only as the
    // body arrives.
    curl_off_t advertised = -1;
    if (curl_easy_getinfo(transfer.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &advertised) ==
            CURLE_OK &&
        advertised >= 0) {
        transfer.lengthKnown = true;
        transfer.contentLength = static_cast<std::uint64_t>(advertised);
    }
    // Refused before any body byte is taken. With a limit of 1000, a length of 1000 passes and
    // 1001 does not.
    if (transfer.lengthKnown && transfer.contentLength > transfer.limit) {
        transfer.outcome = {HttpsStage::TooLarge, 0, status};
        return 0;
    }
    // Asked last, so the caller only ever judges a 200 whose stated length, if any, is within the
    // limit.
    if (transfer.callbacks->onResponse &&
        !transfer.callbacks->onResponse(transfer.contentLength, transfer.lengthKnown)) {
        transfer.outcome = {HttpsStage::ResponseRefused, 0, status};
        return 0;
    }
    return length;
}

size_t onBodyPiece(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    if (!transfer.headersDone) return 0;
    // Counted before the check, so a piece that crosses the limit is refused whole: with a limit
    // of 100 and 90 received, a piece of 20 makes 110 and onBody never sees it.
    transfer.received += length;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (transfer.received > transfer.limit ||
        (transfer.callbacks->onBody && !transfer.callbacks->onBody(bytes, length))) {
        transfer.outcome = {HttpsStage::BodyRefused, 0, 200};
        return 0;
    }
    // Reports only bytes that onBody has accepted; a total of 0 stands for an unknown length.
    if (transfer.callbacks->onProgress) {
        transfer.callbacks->onProgress(transfer.received,
                                       transfer.lengthKnown ? transfer.contentLength : 0);
    }
    return length;
}

// The library's clock starts after ours but rounds its milliseconds, so it may call its
// deadline a moment before ours shows it. The other time-outs that end in the same code
// (connecting, the stall) never fall within a few milliseconds of the deadline by chance.
constexpr std::chrono::milliseconds kDeadlineSlack{10};

// Used only when no callback left a reason and the total deadline was not the cause. headersDone
// separates a request that got no answer from a body that broke off.
HttpsStage stageOfFailure(CURLcode code, const Transfer& transfer) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return HttpsStage::ConnectFailed;
        case CURLE_OPERATION_TIMEDOUT: {
            curl_off_t connectTime = 0;
            curl_easy_getinfo(transfer.curl, CURLINFO_CONNECT_TIME_T, &connectTime);
            // No connect time means the time-out struck while resolving or connecting.
            if (connectTime == 0) return HttpsStage::ConnectFailed;
            break;
        }
        case CURLE_PARTIAL_FILE:
            return transfer.headersDone ? HttpsStage::SizeMismatch : HttpsStage::RequestFailed;
        default:
            break;
    }
    return transfer.headersDone ? HttpsStage::ReadFailed : HttpsStage::RequestFailed;
}

}  // namespace

bool isHttpsAddress(std::string_view url) {
    CURLU* parsed = curl_url();
    if (parsed == nullptr) return false;
    const std::string text(url);
    bool ok = curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    // The chain stops at the first failure and may leave either pointer null, which curl_free
    // accepts.
    ok = ok && curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
         curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && scheme != nullptr &&
         std::string_view(scheme) == "https" && host != nullptr && host[0] != '\0';
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    return ok;
}

HttpsOutcome httpsGet(std::string_view url, const HttpsSettings& settings, std::uint64_t limit,
                      const HttpsCallbacks& callbacks) {
    if (!isHttpsAddress(url)) return {HttpsStage::BadAddress, 0, 0};
    if (!globalInit()) return {HttpsStage::InitFailed, CURLE_FAILED_INIT, 0};
    Transfer transfer;
    transfer.curl = curl_easy_init();
    if (transfer.curl == nullptr) return {HttpsStage::InitFailed, CURLE_FAILED_INIT, 0};
    transfer.callbacks = &callbacks;
    transfer.limit = limit;
    CURL* curl = transfer.curl;

    const std::string address(url);
    // libcurl's connect time-out covers name resolution as well, so the two settings are added:
    // 5000 and 10000 give 15000 ms.
    const long connectMs =
        static_cast<long>(settings.resolveTimeoutMs) + static_cast<long>(settings.connectTimeoutMs);
    // Rounded up to whole seconds, 1500 ms giving 2, and at least 1, because 0 would switch
    // libcurl's low-speed check off.
    const long stallSeconds = std::max<long>(1, (settings.receiveTimeoutMs + 999) / 1000);
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");

    CURLcode setup = CURLE_OK;
    // Keeps the first error and ignores later results, so one test before the transfer covers
    // every option.
    auto set = [&setup](CURLcode result) {
        if (setup == CURLE_OK) setup = result;
    };
    set(curl_easy_setopt(curl, CURLOPT_URL, address.c_str()));
    set(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https"));
    set(curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L));
    set(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L));
    // A given authority file replaces the defaults: the directory is cleared as well, or
    // certificates found there would be accepted beside the file.
    if (!settings.trustedAuthorityFile.empty()) {
        set(curl_easy_setopt(curl, CURLOPT_CAINFO, settings.trustedAuthorityFile.c_str()));
        set(curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr));
    }
    set(curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs));
    set(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L));
    set(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds));
    // onTransferInfo applies the same time-out in exact milliseconds, beside libcurl's check in
    // whole seconds.
    transfer.stallLimit = std::chrono::milliseconds(settings.receiveTimeoutMs);
    if (settings.totalTimeoutMs != 0)
        set(curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeoutMs)));
    transfer.lowestRate = settings.lowestRateBytesPerSecond;
    transfer.rateWindow = std::chrono::milliseconds(settings.lowestRateWindowMs);
    set(curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L));
    set(curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onTransferInfo));
    set(curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer));
    set(curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 65536L));
    set(curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, nullptr));
    set(curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers));
    if (!settings.userAgent.empty())
        set(curl_easy_setopt(curl, CURLOPT_USERAGENT, settings.userAgent.c_str()));
    // A proxy's CONNECT answer is not the update host's answer.
    set(curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L));
    set(curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeaderLine));
    set(curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer));
    set(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBodyPiece));
    set(curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer));

    HttpsOutcome outcome;
    // An option that could not be set, such as certificate checking, ends the call before anything
    // is sent.
    if (setup != CURLE_OK) {
        outcome = {HttpsStage::InitFailed, static_cast<int>(setup), 0};
    } else {
        const auto started = std::chrono::steady_clock::now();
        const CURLcode result = curl_easy_perform(curl);
        // Several time-outs share one result code, so the measured time tells the total deadline
        // apart: with 60000 ms allowed, 59995 counts as the deadline, while 30000 is left to the
        // later branches.
        const auto elapsed = std::chrono::steady_clock::now() - started;
        if (transfer.outcome.stage != HttpsStage::Done) {
            // A callback's own reason goes first, since libcurl would report just a write error
            // for it.
            outcome = transfer.outcome;
        } else if (transfer.tooSlow) {
            outcome = {HttpsStage::TooSlow, 0, 200};
        } else if (result == CURLE_OPERATION_TIMEDOUT && settings.totalTimeoutMs != 0 &&
                   elapsed + kDeadlineSlack >= std::chrono::milliseconds(settings.totalTimeoutMs)) {
            outcome = {HttpsStage::TimedOut, static_cast<int>(result), 0};
        } else if (transfer.stalled) {
            // Gives the code of libcurl's own time-out, so a stall looks the same to the caller
            // whichever check caught it.
            outcome = {transfer.headersDone ? HttpsStage::ReadFailed : HttpsStage::RequestFailed,
                       CURLE_OPERATION_TIMEDOUT, 0};
        } else if (result != CURLE_OK) {
            outcome = {stageOfFailure(result, transfer), static_cast<int>(result), 0};
            // Stays 0 when no response arrived.
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.status);
        } else if (!transfer.headersDone) {
            outcome = {HttpsStage::RequestFailed, 0, 0};
        } else if (transfer.lengthKnown && transfer.received != transfer.contentLength) {
            // Success also needs every announced byte; without a stated length there is nothing to
            // compare.
            outcome = {HttpsStage::SizeMismatch, 0, 200};
        } else {
            outcome = {HttpsStage::Done, 0, 200};
        }
    }
    // libcurl keeps only a pointer to the header list, so it must live until the transfer is over.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return outcome;
}

}  // namespace halcyra::platform
