#pragma once
// The small records of the active ship's live state that several subsystems share: the pool
// maxima and the power priority settings. The ship record carries the same values when the ship
// is stored or sent.

#include <cstdint>

namespace halcyra {

// Maxima of the own ship's pools; the values of a ship with nothing fitted.
struct ShipMaxima {
    float maxShields = 100.0f;
    float maxCapacitor = 125.0f;
    float maxHull = 100.0f;
};

// The pilot's power settings: the two target percentages set on the ship systems page, the
// charging mode (0 COMBAT, 1 DEFENSE, 2 REPAIR) and the current split that moves toward the
// targets over time.
struct PowerPrioritySettings {
    uint8_t shieldPriority = 50;
    uint8_t capacitorPriority = 50;
    uint8_t mode = 0;
    float shieldSplit = 0.5f;
    float capacitorSplit = 0.5f;
};

}  // namespace halcyra
