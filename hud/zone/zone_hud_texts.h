#pragma once
// The texts the zone status line, its tooltip, the rift gate labels and the transition screen
// rebuild every frame, kept so that a steady frame reuses their capacity.
#include <string>

namespace halcyra {

struct ZoneHudTexts {
    std::string statusButton;
    std::string statusTooltip;
    std::string gateLabel;
    std::string threatLabel;
};

}  // namespace halcyra
