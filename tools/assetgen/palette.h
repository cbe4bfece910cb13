#pragma once
// The colours the pictures share: the layer colours of the six factions, the resource hint
// colours and the accent colours of icon families. The client tints and reads pictures with
// the same colours, so each lives here once.

#include <algorithm>
#include <array>

#include "tools/assetgen/asset_catalog.h"
#include "tools/assetgen/canvas.h"

namespace halcyra::assetgen {

// anchor, vigil, ember, drift, chorus, null_reach; then deep space.
inline constexpr std::array<Rgb, 7> kLayerColours = {{{230 / 255.0, 230 / 255.0, 230 / 255.0},
                                                      {168 / 255.0, 85 / 255.0, 247 / 255.0},
                                                      {96 / 255.0, 80 / 255.0, 220 / 255.0},
                                                      {51 / 255.0, 136 / 255.0, 255 / 255.0},
                                                      {64 / 255.0, 204 / 255.0, 119 / 255.0},
                                                      {229 / 255.0, 72 / 255.0, 77 / 255.0},
                                                      {0.35, 0.4, 0.55}}};

// alloy, iridium, plutonium, depleted uranium.
inline constexpr std::array<Rgb, 4> kResourceColours = {
    {{0.38, 0.9, 1.0}, {0.18, 0.48, 1.0}, {1.0, 0.12, 0.44}, {1.0, 0.55, 0.08}}};

// In `Accent` order: hull, energy, propulsion, sensors, shields, weapons, other.
inline constexpr std::array<Rgb, 7> kAccentColours = {{{0.25, 0.95, 0.46},
                                                       {1.0, 0.74, 0.18},
                                                       {1.0, 0.52, 0.22},
                                                       {0.62, 0.72, 0.77},
                                                       {0.18, 0.72, 1.0},
                                                       {0.98, 0.32, 0.29},
                                                       {0.73, 0.43, 0.96}}};

inline Rgb layerColour(int faction) {
    return kLayerColours[static_cast<size_t>(std::clamp(faction, 0, 6))];
}

inline Rgb accentColour(Accent a) {
    return kAccentColours[static_cast<size_t>(a)];
}

}  // namespace halcyra::assetgen
