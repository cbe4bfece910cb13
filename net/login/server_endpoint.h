#pragma once
// Where the game server is: the address text the client connects to (from HALCYRA_SERVER or
// the built-in endpoint), its resolution into an address and port, and the lookup that runs on
// a worker thread of its own so a slow resolver never stalls a frame.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/transport/ip_address.h"

namespace halcyra {

// The port a numeric server address without one is given, and that of the built-in endpoint.
inline constexpr uint16_t kDefaultServerPort = 27015;
// HALCYRA_SERVER is read into a 256-byte buffer: 1 to 255 characters, else the default is used.
inline constexpr size_t kMaxServerAddressLength = 255;

// The built-in endpoint, "host:port", as the build configured it.
std::string_view defaultServerAddress();

// The address text for the value of HALCYRA_SERVER (null when it is not set).
std::string serverAddressFrom(const char* environmentValue);

// Why a server address did not resolve; the host name lookup itself is only tried for Lookup.
enum class EndpointParse : uint8_t {
    Numeric,  // taken whole as a numeric address (IPv4 or IPv6, with or without a port)
    Lookup,   // a host name and a valid port: resolve the name
    Invalid,  // no ':', nothing before or after it, or a port that is not 1-65535 digits
};

// Splits "host:port" by the rules the resolver follows; fills the numeric address, or the host
// and port for a lookup.
EndpointParse parseServerEndpoint(std::string_view text, transport::IpAddress* numeric,
                                  std::string* host, uint16_t* port);

// The whole resolution: numeric forms at once, host names through the system resolver, which
// takes the first IPv4 result (this build connects over IPv4 only, so IPv6 results are passed
// over). False when nothing usable was found.
bool resolveHostPort(std::string_view text, transport::IpAddress* address);

// Shared by the main thread and one resolver thread. The thread writes `ok` and the address,
// then publishes `done` last (release); the main thread reads them only after it has seen
// `done` (acquire). Either side may drop its owner first.
struct Resolution {
    std::atomic<uint8_t> done{0};
    uint8_t ok = 0;
    transport::IpAddress address;
};

// Starts the detached resolver thread for `address`. False when the thread could not be
// started; the Resolution is then marked done and not ok, so the caller's retry rules apply.
bool startResolution(const std::shared_ptr<Resolution>& resolution, std::string address);

}  // namespace halcyra
