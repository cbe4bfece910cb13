#pragma once
// The full-window veil shown while the server has not yet activated the zone the client is
// entering: whether the zone layout is still being validated or already accepted, with its
// revision and size.
#include <array>
#include <string_view>

namespace halcyra {

struct GameClient;
struct NetworkStatusSnapshot;

// Connected, in the world, no transition screen and no pocket zone, and the zone not yet active.
bool isAcquiringZoneShown(const GameClient* client);

// The second line: validating, or accepted and waiting for the entry grant.
std::string_view acquiringStatusText(const NetworkStatusSnapshot& status);

// "REV <revision>   <size> BYTES" into `buffer`; empty while no layout size is reported.
using AcquiringRevisionBuffer = std::array<char, 48>;
std::string_view acquiringRevisionText(const NetworkStatusSnapshot& status,
                                       AcquiringRevisionBuffer& buffer);

// The left edge of a block-font line of `length` characters centred on a client `width` wide.
float centredPixelTextLeft(float width, size_t length, float cellSize);

// Draws the veil and its lines when `isAcquiringZoneShown`; nothing otherwise.
void drawAcquiringZone(GameClient* client);

}  // namespace halcyra
