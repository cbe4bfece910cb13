#pragma once
// The NAV status line: what the autopilot is doing, as the NAV panel and the command notices
// word it.

#include <string>

namespace halcyra {

struct GameClient;

// The status line of the current mode. Filled in with the NAV panel; empty until then.
std::string formatNavStatusLine(const GameClient* client);

}  // namespace halcyra
