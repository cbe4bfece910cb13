#pragma once

#include <cstddef>

// Two plain ENet hosts on loopback with the transport's thread structure: each host has a thread
// that services it whenever its socket is readable, the caller sends through the host's lock, and
// a caller that polls a host for messages services it on its own thread meanwhile. The cost of
// ENet alone in the shape the transport runs in, so that a comparison with the transport measures
// the security layer and the transport's own work, not the number of threads.
namespace halcyra::transport::baseline {

struct ThreadedEnetPair;

ThreadedEnetPair* openThreadedEnetPair();
void closeThreadedEnetPair(ThreadedEnetPair* pair);
// Client sends size bytes, the caller echoes them from the server; true once the echo arrived.
bool threadedRoundTrip(ThreadedEnetPair* pair, size_t size, bool reliable);
// Client sends count reliable messages of size bytes; true once the server has them all.
bool threadedStream(ThreadedEnetPair* pair, size_t size, int count);

}  // namespace halcyra::transport::baseline
