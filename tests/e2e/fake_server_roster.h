#pragma once
// The stand-in's roster of connected pilots: the pilot name list (a state transfer of kind 8 for
// the whole server) that the ACTIVE PILOTS overlay shows, sent once a pilot is in the zone. It
// lists the pilot itself and a few others spread over the places a pilot can be.
#include <cstdint>
#include <string_view>
#include <vector>

namespace halcyra::testing {

// The pilots besides the session's own one, so a test can count them.
inline constexpr uint32_t kRosterOtherPilots = 4;

// The transfer's chunks: pilot `ownPilot` named `ownName` in the ANCHOR layer's crawl first,
// then the others.
std::vector<std::vector<uint8_t>> pilotRosterChunks(uint32_t transferId, uint32_t tick,
                                                    uint32_t layoutId, uint32_t ownPilot,
                                                    std::string_view ownName);

}  // namespace halcyra::testing
