#pragma once
// The small card beside a salvage container under the pointer: its title, up to six of its rows
// and how many more it holds, and the minutes it has left. Online the rows come from the server's
// preview of that container; playing without the server, from the client's own loot.

#include <cstddef>
#include <string>
#include <vector>

namespace halcyra {

struct GameClient;

inline constexpr size_t kHoverCardRowLines = 6;
inline constexpr float kHoverCardDelaySeconds = 0.12f;

// The card's row lines, upper-cased as the card shows them: the rows' names, the line
// "+ N MORE ITEMS" when the container holds more, or "SCANNING CONTENTS..." until the server's
// preview of it arrives.
void containerHoverLines(const GameClient* client, uint32_t containerId,
                         std::vector<std::string>* lines);

void drawContainerHoverCard(GameClient* client);

}  // namespace halcyra
