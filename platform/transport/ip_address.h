#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace halcyra::transport {

// An endpoint the way the game's networking code holds it: 16 bytes of IPv6 address (an IPv4
// address in its mapped form ::ffff:a.b.c.d) and a port in host byte order.
struct IpAddress {
    std::array<uint8_t, 16> ipv6{};
    uint16_t port = 0;
};

// ::ffff:a.b.c.d with the given port.
IpAddress ipv4Address(uint32_t hostOrderIpv4, uint16_t port);
bool isIpv4Mapped(const IpAddress& address);
// The IPv4 address in host byte order; 0 unless the address is IPv4-mapped.
uint32_t ipv4Of(const IpAddress& address);
bool isUnspecified(const IpAddress& address);

// Numeric forms only, never a name lookup: "a.b.c.d", "a.b.c.d:port", "v6", "[v6]" and
// "[v6]:port". A missing port reads as 0. The whole text must be used.
bool parseIpAddress(std::string_view text, IpAddress* out);

// "a.b.c.d:port" or "[v6]:port".
std::string formatIpAddress(const IpAddress& address);

}  // namespace halcyra::transport
