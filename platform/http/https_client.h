#pragma once
// HTTPS GET over libcurl: HTTPS only, TLS verification always on, no redirects, a size limit,
// stall time-outs and, where the caller sets them, a deadline and a lowest average rate. The
// caller turns the outcome into its own texts.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace halcyra::platform {

struct HttpsSettings {
    std::uint32_t resolveTimeoutMs = 2500;
    std::uint32_t connectTimeoutMs = 2500;
    std::uint32_t sendTimeoutMs = 3000;
    // A response that moves no byte for this long is abandoned (whole seconds, at least one).
    std::uint32_t receiveTimeoutMs = 5000;
    // The whole transfer, from resolving the host to the last byte, ends within this; 0: none.
    // A host that keeps a response alive with a byte now and then is not left to take forever.
    std::uint32_t totalTimeoutMs = 0;
    // Once the answer has begun, every window of lowestRateWindowMs must bring the body on by
    // at least lowestRateBytesPerSecond on average; 0 for either: no lowest rate.
    std::uint32_t lowestRateBytesPerSecond = 0;
    std::uint32_t lowestRateWindowMs = 0;
    std::string userAgent;
    // Empty: the system's trust store. Tests name the file of their own certificate authority;
    // verification is never turned off.
    std::string trustedAuthorityFile;
};

enum class HttpsStage {
    Done,
    BadAddress,       // not an https:// address with a host
    InitFailed,       // the library could not be set up
    ConnectFailed,    // name resolution or connection failed or timed out
    RequestFailed,    // TLS, sending, or waiting for the response failed
    HttpStatus,       // the answer was not 200 (redirects are never followed)
    TooLarge,         // the advertised length is above the limit
    ResponseRefused,  // onResponse returned false
    ReadFailed,       // the body broke off or stalled
    SizeMismatch,     // the body ended before or after its advertised length
    BodyRefused,      // the limit was passed or onBody returned false
    TimedOut,         // totalTimeoutMs passed before the transfer ended
    TooSlow,          // a window of the body came in below the lowest rate
};

struct HttpsOutcome {
    HttpsStage stage = HttpsStage::Done;
    int code = 0;     // the library's error code, where it gave one
    long status = 0;  // the HTTP status, 0 when none was read
};

struct HttpsCallbacks {
    // After a 200 answer whose length passed the limit; before any body byte. May be empty.
    std::function<bool(std::uint64_t contentLength, bool lengthKnown)> onResponse;
    // Each piece of the body (at most 64 KiB); false stops the transfer.
    std::function<bool(const unsigned char* bytes, std::size_t count)> onBody;
    // Bytes so far and the advertised length (0 when none). May be empty.
    std::function<void(std::uint64_t received, std::uint64_t total)> onProgress;
};

bool isHttpsAddress(std::string_view url);

HttpsOutcome httpsGet(std::string_view url, const HttpsSettings& settings, std::uint64_t limit,
                      const HttpsCallbacks& callbacks);

}  // namespace halcyra::platform
