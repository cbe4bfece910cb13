#pragma once
// The NAV status line: what the autopilot is doing, as the NAV panel and the command notices
// word it.

#include <string>

namespace halcyra {

struct GameClient;

// Where the autopilot is taking the ship and how, in capitals; empty while it holds ALL STOP.
std::string formatNavStatusLine(const GameClient* client);

}  // namespace halcyra
