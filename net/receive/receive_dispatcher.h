#pragma once
// net/receive/: receiving: the dispatcher and its per-type steps, state transfers and their
// acknowledgements, and the replicated lists and records they fill.
// May include: net/, rules/ and the transport (platform/transport/).
//
// The receive dispatcher: NetworkClient::Impl::receiveMessages takes what the server sent since
// the last frame off the connection, 16 messages a call, and applies each through the rules of
// its type (net/receive/receive_steps.h); NetworkClient::Impl::receiveMessage is the step of one
// message. It never sends and never reports an error: a message that fails a test is released
// without effect.

namespace halcyra {

// The transport's local clock in seconds, the time base of the casino's countdowns.
double localTimeSeconds();

}  // namespace halcyra
