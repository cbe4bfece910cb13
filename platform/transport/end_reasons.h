/*
 * Defines the codes that say why a connection ended and the text that goes with them. The lookups
 * search one table and fall back on the application's range, where codes have no entries of their
 * own. Everything is constexpr, so the table's size and text lengths are checked while compiling.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace halcyra::transport {

// End reasons keep the networking library's ranges: 1000-1999 are chosen by the application
// that closed the connection, 3000s are local problems, 4000s faults of the remote side and
// 5000s everything else.
enum EndReason : int32_t {
    // Has no table entry, so isKnownEndReason returns false for it.
    kEndInvalid = 0,
    kEndAppGeneric = 1000,
    // This and the two exception bounds mark ranges and have no text of their own.
    kEndAppMax = 1999,
    kEndAppExceptionMin = 2000,
    kEndAppExceptionMax = 2999,
    kEndLocalNetworkConfig = 3004,
    kEndLocalAddressUnsupported = 3101,
    kEndLocalNoServerKey = 3102,
    kEndRemoteTimeout = 4001,
    kEndRemoteBadCrypt = 4002,
    kEndRemoteBadCert = 4003,
    kEndRemoteBadProtocolVersion = 4006,
    kEndRemoteProtocolViolation = 4101,
    kEndMiscGeneric = 5001,
    kEndMiscInternalError = 5002,
    kEndMiscTimeout = 5003,
    kEndMiscReceiveQueueFull = 5101,
    kEndMiscListenSocketClosed = 5102,
    kEndMiscTransportShutdown = 5103,
    kEndMiscTooManyHandshakes = 5104,
};

struct EndReasonText {
    EndReason reason;
    std::string_view text;
};

// One byte less than the 128-byte field the texts travel in.
inline constexpr size_t kMaxEndTextBytes = 127;

// The application's entry must stay first, because endReasonText takes element 0 for that whole
// range. The order of the others does not matter.
inline constexpr EndReasonText kEndReasonTexts[] = {
    {kEndAppGeneric, "Connection closed by the application"},
    {kEndLocalNetworkConfig, "Could not open a UDP socket for the connection"},
    {kEndLocalAddressUnsupported,
     "IPv6 server addresses are not supported: this build connects over IPv4 only"},
    {kEndLocalNoServerKey, "No server public key is configured"},
    {kEndRemoteTimeout, "The remote host stopped responding"},
    {kEndRemoteBadCrypt, "A message from the remote host failed authentication"},
    {kEndRemoteBadCert,
     "The server could not prove it holds the configured server key (wrong server key?)"},
    {kEndRemoteBadProtocolVersion, "The remote host speaks another transport protocol version"},
    {kEndRemoteProtocolViolation, "The remote host broke the transport protocol"},
    {kEndMiscGeneric, "The connection ended"},
    {kEndMiscInternalError, "Internal transport error"},
    {kEndMiscTimeout, "Timed out while connecting to the server"},
    {kEndMiscReceiveQueueFull, "Too many unread messages from the remote host"},
    {kEndMiscListenSocketClosed, "The listening socket was closed"},
    {kEndMiscTransportShutdown, "The transport was shut down"},
    {kEndMiscTooManyHandshakes,
     "The server refused the connection: too many from this address are still connecting"},
};

constexpr bool endTextsFit() {
    for (const EndReasonText& entry : kEndReasonTexts) {
        if (entry.text.size() > kMaxEndTextBytes) return false;
    }
    return true;
}
// Adding or removing an entry means changing this number as well.
static_assert(std::size(kEndReasonTexts) == 16);
static_assert(endTextsFit(), "end texts travel in a 128-byte field");

// The table's text, or the generic one for a reason it does not list.
constexpr std::string_view endReasonText(int32_t reason) {
    for (const EndReasonText& entry : kEndReasonTexts) {
        if (entry.reason == reason) return entry.text;
    }
    // Covers 1000 to 2999, exceptions included: 1500 is not in the table and gets the text of
    // 1000, while 4500 falls through to the generic text below.
    if (reason >= kEndAppGeneric && reason <= kEndAppExceptionMax) {
        return kEndReasonTexts[0].text;
    }
    return "The connection ended";
}

constexpr bool isKnownEndReason(int32_t reason) {
    // An application may choose its own code, so 1500 counts as known without an entry. Outside
    // that range only listed codes do: 4001 is known, 4500 is not.
    if (reason >= kEndAppGeneric && reason <= kEndAppExceptionMax) return true;
    for (const EndReasonText& entry : kEndReasonTexts) {
        if (entry.reason == reason) return true;
    }
    return false;
}

}  // namespace halcyra::transport
