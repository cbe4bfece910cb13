/*
 * Converts endpoints between text, IPv4 numbers and the 16-byte form that holds both address
 * families. IPv4 is stored behind a fixed 12-byte prefix, and the other functions tell the
 * families apart by that prefix alone. Parsing picks a form by brackets and colons, leaves the
 * numeric address to inet_pton, and writes the result only on success.
 */
#include "platform/transport/ip_address.h"

#include <arpa/inet.h>

#include <cstring>

namespace halcyra::transport {
namespace {

constexpr std::array<uint8_t, 12> kMappedPrefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};

bool parsePort(std::string_view text, uint16_t* port) {
    if (text.empty() || text.size() > 5) return false;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 65535) return false;
    *port = static_cast<uint16_t>(value);
    return true;
}

// inet_pton needs a terminated string; addresses are short, so a fixed buffer bounds the copy.
bool parseHost(std::string_view text, int family, void* out) {
    char buffer[64];
    // Leaves room for the terminator: 63 characters are the longest text accepted.
    if (text.empty() || text.size() >= sizeof(buffer)) return false;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return inet_pton(family, buffer, out) == 1;
}

}  // namespace

IpAddress ipv4Address(uint32_t hostOrderIpv4, uint16_t port) {
    IpAddress address;
    std::memcpy(address.ipv6.data(), kMappedPrefix.data(), kMappedPrefix.size());
    // The highest byte goes first, whatever the machine's byte order: 0xC0A80001 is stored as 192,
    // 168, 0, 1.
    address.ipv6[12] = static_cast<uint8_t>(hostOrderIpv4 >> 24);
    address.ipv6[13] = static_cast<uint8_t>(hostOrderIpv4 >> 16);
    address.ipv6[14] = static_cast<uint8_t>(hostOrderIpv4 >> 8);
    address.ipv6[15] = static_cast<uint8_t>(hostOrderIpv4);
    address.port = port;
    return address;
}

bool isIpv4Mapped(const IpAddress& address) {
    return std::memcmp(address.ipv6.data(), kMappedPrefix.data(), kMappedPrefix.size()) == 0;
}

uint32_t ipv4Of(const IpAddress& address) {
    if (!isIpv4Mapped(address)) return 0;
    return (uint32_t{address.ipv6[12]} << 24) | (uint32_t{address.ipv6[13]} << 16) |
           (uint32_t{address.ipv6[14]} << 8) | uint32_t{address.ipv6[15]};
}

bool isUnspecified(const IpAddress& address) {
    if (isIpv4Mapped(address)) return ipv4Of(address) == 0;
    for (uint8_t b : address.ipv6) {
        if (b != 0) return false;
    }
    return true;
}

bool parseIpAddress(std::string_view text, IpAddress* out) {
    IpAddress result;
    if (!text.empty() && text.front() == '[') {
        // For "[::1]:80" the bracket closes at index 4, the host is "::1" and the rest is ":80".
        // The rest must be empty or a colon with a valid port, so "[::1]80" fails.
        size_t close = text.find(']');
        if (close == std::string_view::npos) return false;
        if (!parseHost(text.substr(1, close - 1), AF_INET6, result.ipv6.data())) return false;
        std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':' || !parsePort(rest.substr(1), &result.port)) return false;
        }
        *out = result;
        return true;
    }
    // With one colon both searches find the same place, and with none both give npos, so only
    // texts with several colons enter here.
    if (text.find(':') != text.rfind(':')) {
        // Two or more colons: a bare IPv6 address, which cannot carry a port.
        if (!parseHost(text, AF_INET6, result.ipv6.data())) return false;
        *out = result;
        return true;
    }
    std::string_view host = text;
    size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        host = text.substr(0, colon);
        // A single colon separates host and port. Without one the port keeps its default of 0.
        if (!parsePort(text.substr(colon + 1), &result.port)) return false;
    }
    uint8_t v4[4];
    if (!parseHost(host, AF_INET, v4)) return false;
    // inet_pton writes network byte order; the shifts turn it into the host-order number
    // ipv4Address expects.
    uint32_t value = (uint32_t{v4[0]} << 24) | (uint32_t{v4[1]} << 16) | (uint32_t{v4[2]} << 8) |
                     uint32_t{v4[3]};
    *out = ipv4Address(value, result.port);
    return true;
}

std::string formatIpAddress(const IpAddress& address) {
    char host[INET6_ADDRSTRLEN] = {};
    std::string text;
    if (isIpv4Mapped(address)) {
        // The IPv4 part starts after the 12 prefix bytes and is already in network order, as
        // inet_ntop needs it.
        inet_ntop(AF_INET, address.ipv6.data() + 12, host, sizeof(host));
        text = host;
    } else {
        inet_ntop(AF_INET6, address.ipv6.data(), host, sizeof(host));
        // The brackets keep the address's own colons apart from the one before the port, so
        // parseIpAddress can read the text back.
        text = std::string("[") + host + "]";
    }
    return text + ":" + std::to_string(address.port);
}

}  // namespace halcyra::transport
