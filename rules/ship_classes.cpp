/*
 * Works out a hull's area, cargo capacity and resource limit from the class tables, and finds the
 * tier factor closest to a given scale.
 */
#include "rules/ship_classes.h"

#include <cmath>

#include "rules/item_kinds.h"

namespace halcyra {

double hullAreaFactor(int c) {
    const HullDimensions& d = hullDimensions(c);
    return static_cast<double>(d.length) * static_cast<double>(d.width) *
           static_cast<double>(d.fill);
}

int32_t hullCapacity(int c) {
    const HullDimensions& d = hullDimensions(c);
    const ShipClass& row = shipClass(c);
    double v = static_cast<double>(d.width) * static_cast<double>(d.length);
    v *= static_cast<double>(d.fill);
    v *= static_cast<double>(d.depth);
    v /= 521.2505094029686;
    // The small addition keeps a volume meant to be whole from flooring one lower. VIPER comes to
    // 176, less 5 * (3 * 3 + 8), which leaves 91.
    v += 0.00001;
    const int32_t whole = static_cast<int32_t>(std::floor(v));
    return whole - 5 * (3 * row.hardpointCount + row.slotCount);
}

uint32_t resourceHoldLimit(int c) {
    if (isMiningHullClass(c)) return static_cast<uint32_t>(shipClassTable[c].holdValue) * 1000u;
    return 60000u;
}

int nearestScaleStep(float x) {
    const float v = std::fmax(x, 0.01f);
    float best = 1e20f;
    int index = 0;
    for (int i = 0; i < 8; ++i) {
        // Logarithms compare ratios, so half and double are equally far; a tie keeps the lower
        // index.
        const float d = std::fabs(std::log(v / kTierFactors[static_cast<size_t>(i)]));
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}

}  // namespace halcyra
