/*
 * Checks that address text is parsed strictly and that IPv4 and IPv6 share one 16-byte form. The
 * table test parses each text and, where it is accepted, formats the result back, so parser and
 * formatter are checked against each other; the remaining tests look at the stored bytes and at
 * the unspecified address.
 */
#include "platform/transport/ip_address.h"

#include <gtest/gtest.h>

namespace halcyra::transport {
namespace {

struct ParseCase {
    const char* name;
    const char* text;
    bool ok;
    const char* formatted;  // the parsed address written back
};

// A missing port reads as 0, while a colon with nothing after it is refused. The port's length is
// limited as well as its value: 000080 is refused although it means 80. A mapped address in
// brackets is written back in dotted form.
constexpr ParseCase kParseCases[] = {
    {"ipv4 without port", "1.2.3.4", true, "1.2.3.4:0"},
    {"ipv4 with port", "1.2.3.4:27015", true, "1.2.3.4:27015"},
    {"ipv4 highest port", "127.0.0.1:65535", true, "127.0.0.1:65535"},
    {"ipv4 port zero", "10.0.0.1:0", true, "10.0.0.1:0"},
    {"bracketed ipv6 with port", "[::1]:27015", true, "[::1]:27015"},
    {"bracketed ipv6 without port", "[2001:db8::7]", true, "[2001:db8::7]:0"},
    {"bare ipv6", "fe80::1", true, "[fe80::1]:0"},
    {"mapped ipv4 in brackets", "[::ffff:10.1.2.3]:9", true, "10.1.2.3:9"},
    {"port above 65535", "1.2.3.4:65536", false, ""},
    {"six-digit port", "1.2.3.4:000080", false, ""},
    {"colon without port", "1.2.3.4:", false, ""},
    {"negative port", "1.2.3.4:-1", false, ""},
    {"letters in port", "1.2.3.4:27a15", false, ""},
    {"three parts", "1.2.3:80", false, ""},
    {"octet above 255", "256.1.1.1:80", false, ""},
    {"host name", "game.example:27015", false, ""},
    {"empty", "", false, ""},
    {"leading space", " 1.2.3.4:80", false, ""},
    {"trailing space", "1.2.3.4:80 ", false, ""},
    {"unclosed bracket", "[::1:80", false, ""},
    {"junk after bracket", "[::1]x80", false, ""},
    {"bracket with empty port", "[::1]:", false, ""},
    {"ipv4 in brackets", "[1.2.3.4]:80", false, ""},
    {"empty brackets", "[]:80", false, ""},
};

TEST(IpAddressTest, ParsesOnlyNumericAddresses) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.name);
        // Starts from a real address and port, so that a refused parse which cleared or half
        // filled the output would show.
        IpAddress address = ipv4Address(0x7F000001, 1);
        const IpAddress before = address;
        ASSERT_EQ(parseIpAddress(c.text, &address), c.ok);
        if (c.ok) {
            EXPECT_EQ(formatIpAddress(address), c.formatted);
        } else {
            EXPECT_EQ(address.ipv6, before.ipv6) << "a refused text leaves the output alone";
            EXPECT_EQ(address.port, before.port);
        }
    }
}

TEST(IpAddressTest, Ipv4IsHeldInMappedForm) {
    IpAddress address;
    ASSERT_TRUE(parseIpAddress("192.168.1.20:4000", &address));
    EXPECT_TRUE(isIpv4Mapped(address));
    // The first octet is the highest byte: 192, 168, 1, 20 are C0, A8, 01, 14.
    EXPECT_EQ(ipv4Of(address), 0xC0A80114u);
    EXPECT_EQ(address.port, 4000);
    EXPECT_EQ(address.ipv6[10], 0xFF);
    EXPECT_EQ(address.ipv6[11], 0xFF);

    ASSERT_TRUE(parseIpAddress("[::1]:4000", &address));
    EXPECT_FALSE(isIpv4Mapped(address));
    EXPECT_EQ(ipv4Of(address), 0u);
}

TEST(IpAddressTest, UnspecifiedAddresses) {
    EXPECT_TRUE(isUnspecified(IpAddress{}));
    EXPECT_TRUE(isUnspecified(ipv4Address(0, 80)));
    EXPECT_FALSE(isUnspecified(ipv4Address(0x7F000001, 80)));
    IpAddress v6;
    ASSERT_TRUE(parseIpAddress("::1", &v6));
    EXPECT_FALSE(isUnspecified(v6));
}

}  // namespace
}  // namespace halcyra::transport
