#pragma once
// The seven frequency layers of the shared universe, indexed by layer 0-6. The pilot knowledge
// rules, the layer map, the zone status line and the zone labels all read this one table.

#include <array>
#include <cstdint>
#include <string_view>

namespace halcyra {

struct FrequencyLayer {
    std::string_view name;
    float latticeX;  // position on the layer map's lattice
    float latticeY;
    std::string_view securityLabel;
    std::string_view bandName;
    uint32_t carrierCode;  // carrier frequency in units of 0.0001 THz; the band is code / 10000
};

inline constexpr std::array<FrequencyLayer, 7> frequencyLayerTable = {{
    {"ANCHOR", -0.72f, 0.05f, "SECURE", "ANCHOR PRIME", 11840},
    {"VIGIL", -0.36f, -0.48f, "SECURE", "VIGILANCE BAND", 29625},
    {"EMBER", -0.08f, 0.42f, "CONTESTED", "CINDER BAND", 38470},
    {"DRIFT", 0.28f, -0.28f, "FRINGE", "PARALLAX BAND", 41135},
    {"CHORUS", 0.48f, 0.42f, "FRINGE", "RESONANCE BAND", 52840},
    {"NULL REACH", 0.78f, -0.06f, "HOSTILE", "NULL BAND", 89065},
    {"QIRK'S GRAVEYARD", -0.62f, 0.12f, "SECURE", "ANCHOR REMOTE", 11869},
}};
static_assert(frequencyLayerTable.size() == 7);

// Whether a layer index names a row of the table.
inline constexpr bool isFrequencyLayer(int64_t layer) {
    return layer >= 0 && layer < static_cast<int64_t>(frequencyLayerTable.size());
}

}  // namespace halcyra
