#pragma once
// The stand-in's side of the pilot flags (the field guide's seen topics and its automatic-guide
// switch): it keeps them per pilot name for as long as it runs, sends them after each login and
// takes the client's updates, as the game server keeps them from one login to the next.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace halcyra::testing {

// Seen flags of topic 0, topic 1, topics 2-7 and the controls, then the automatic-guide switch.
using GuideFlags = std::array<uint8_t, 5>;

struct PilotFlagsBook {
    std::map<std::string, GuideFlags> byPilot;

    // A pilot the stand-in has not met has seen nothing and has the automatic guide on.
    GuideFlags& of(const std::string& pilot);
};

// The PilotFlagsState (62) that answers request `sequence` (0 after a login) with `flags`.
std::vector<uint8_t> pilotFlagsStateMessage(uint32_t sequence, const GuideFlags& flags);
// Reads a PilotFlagsUpdate (61); false when the message is not a whole one. Flags are kept as
// 0 or 1, as the client accepts them back.
bool readPilotFlagsUpdate(std::span<const uint8_t> message, uint32_t* sequence, GuideFlags* flags);
// The log line of a pilot's flags: "pilot_flags seen=1,0,1,0 automatic=1".
std::string pilotFlagsLine(const GuideFlags& flags);

}  // namespace halcyra::testing
