#pragma once

#include <cstddef>

// Two plain ENet hosts on loopback, serviced by the calling thread: the cost of ENet alone,
// which the transport benchmark sets beside the encrypted transport.
namespace halcyra::transport::baseline {

struct RawEnetPair;

RawEnetPair* openRawEnetPair();
void closeRawEnetPair(RawEnetPair* pair);
// Client sends size bytes, the server echoes them back; true once the echo arrived.
bool rawRoundTrip(RawEnetPair* pair, size_t size, bool reliable);
// Client sends count reliable messages of size bytes; true once the server has them all.
bool rawStream(RawEnetPair* pair, size_t size, int count);

}  // namespace halcyra::transport::baseline
