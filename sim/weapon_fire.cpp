#include "sim/weapon_fire.h"

#include <algorithm>

namespace halcyra {

// The launch rules arrive with combat; until then nothing is fired or refused here.
void applyWeaponStatus(GameClient*, float) {}

// Augments arrive with combat; until then they add nothing.
AugmentBonuses sumAugmentBonuses(const GameClient*) {
    return {};
}

namespace {
float stasisStrength(int level) {
    return std::clamp((static_cast<float>(level) - 35.0f) / 65.0f, 0.0f, 1.0f);
}
}  // namespace

float stasisSlowFraction(int level) {
    return 0.8f + 0.15f * stasisStrength(level);
}

float stasisDrainFraction(int level) {
    return 0.02f + 0.08f * stasisStrength(level);
}

// Machine pilots: filled in with weapon fire; until then a pilot's gun stays silent.
void fireShipWeapon(GameClient*, ZoneEntity&) {}

}  // namespace halcyra
