/*
 * Turns the server address text into an IP address and port, either directly or through the system
 * resolver. startResolution runs resolveHostPort on a detached thread, and parseServerEndpoint
 * decides there between a numeric address and a name lookup. The outcome lands in the shared
 * Resolution: address and ok are written first and done is stored last, so a reader that waits for
 * done finds both complete.
 */
#include "net/login/server_endpoint.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <system_error>
#include <thread>

#ifndef HALCYRA_DEFAULT_SERVER_HOST
#define HALCYRA_DEFAULT_SERVER_HOST "localhost"
#endif
#ifndef HALCYRA_DEFAULT_SERVER_PORT
#define HALCYRA_DEFAULT_SERVER_PORT "27015"
#endif

namespace halcyra {

namespace {

constexpr char kDefaultServerAddress[] =
    HALCYRA_DEFAULT_SERVER_HOST ":" HALCYRA_DEFAULT_SERVER_PORT;

// Decimal digits only, at least one, no 32-bit overflow, 1 to 65535.
bool parsePortDigits(std::string_view text, uint16_t* port) {
    if (text.empty()) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Testing inside the loop keeps value small enough that a long run of digits cannot wrap
        // 64 bits and come back as a valid port.
        if (value > 0xFFFFFFFFu) return false;
    }
    if (value < 1 || value > 65535) return false;
    *port = static_cast<uint16_t>(value);
    return true;
}

// A numeric form names its port when it has one colon (IPv4) or a bracketed address followed
// by text; the parser then already refused anything but a valid port.
bool numericFormHasPort(std::string_view text) {
    // "[::1]:80" names a port and "[::1]" does not; a bare "::1" has two colons, so neither is
    // taken for a port separator.
    if (!text.empty() && text.front() == '[') return text.back() != ']';
    return text.find(':') != std::string_view::npos && text.find(':') == text.rfind(':');
}

bool lookUpIpv4(const std::string& host, uint16_t port, transport::IpAddress* address) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver may list the same address once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* results = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &results) != 0) return false;
    bool found = false;
    for (const addrinfo* entry = results; entry && !found; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || entry->ai_addrlen < sizeof(sockaddr_in)) continue;
        sockaddr_in v4;
        std::memcpy(&v4, entry->ai_addr, sizeof(v4));
        *address = transport::ipv4Address(ntohl(v4.sin_addr.s_addr), port);
        found = true;
    }
    freeaddrinfo(results);
    return found;
}

// The shared_ptr is taken by value, so the Resolution survives a caller that drops its own
// reference while the lookup blocks.
void resolveThreadMain(std::shared_ptr<Resolution> resolution, std::string address) {
    transport::IpAddress resolved;
    const bool ok = resolveHostPort(address, &resolved);
    resolution->address = resolved;
    resolution->ok = ok ? 1 : 0;
    resolution->done.store(1, std::memory_order_release);
}

}  // namespace

std::string_view defaultServerAddress() {
    return kDefaultServerAddress;
}

std::string serverAddressFrom(const char* environmentValue) {
    if (environmentValue) {
        const size_t length = std::strlen(environmentValue);
        // An overlong value gives way to the default instead of being cut, since a shortened name
        // could mean another host.
        if (length >= 1 && length <= kMaxServerAddressLength)
            return std::string(environmentValue, length);
    }
    return std::string(kDefaultServerAddress);
}

EndpointParse parseServerEndpoint(std::string_view text, transport::IpAddress* numeric,
                                  std::string* host, uint16_t* port) {
    transport::IpAddress parsed;
    if (transport::parseIpAddress(text, &parsed)) {
        // A numeric address without a port is given the game's port rather than left at 0,
        // which no connection can use.
        if (!numericFormHasPort(text)) parsed.port = kDefaultServerPort;
        // Only a port written in the text can still be 0 here, because the default is 27015.
        if (parsed.port == 0) return EndpointParse::Invalid;
        *numeric = parsed;
        return EndpointParse::Numeric;
    }
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return EndpointParse::Invalid;
    // The split is at the first colon, so a second one lands in the port text and is refused:
    // "host:1:2" leaves "1:2".
    if (!parsePortDigits(text.substr(colon + 1), port)) return EndpointParse::Invalid;
    host->assign(text.substr(0, colon));
    return EndpointParse::Lookup;
}

bool resolveHostPort(std::string_view text, transport::IpAddress* address) {
    std::string host;
    uint16_t port = 0;
    switch (parseServerEndpoint(text, address, &host, &port)) {
        case EndpointParse::Numeric:
            return true;
        case EndpointParse::Lookup:
            return lookUpIpv4(host, port, address);
        case EndpointParse::Invalid:
            break;
    }
    return false;
}

bool startResolution(const std::shared_ptr<Resolution>& resolution, std::string address) {
    try {
        std::thread(resolveThreadMain, resolution, std::move(address)).detach();
        return true;
    } catch (const std::system_error&) {
        // No thread: count it as a failed lookup, so the usual retry follows.
        resolution->ok = 0;
        // No thread exists to publish the outcome, so the caller does it here, with done again
        // stored after ok.
        resolution->done.store(1, std::memory_order_release);
        return false;
    }
}

}  // namespace halcyra
