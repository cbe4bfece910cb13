#pragma once
// The world effect overlays at their most, for the benchmarks of frames that draw them: the own
// ship fast enough for the longest dust streaks, the pulse waves and EMP rings asked for, and a
// harmonic field around the NEXUS with its distance rings in a layout of its own (the frame draws
// the held layout's; a benchmark passes this one to drawZoneFeatureRings).
#include <cmath>
#include <cstdint>

#include "client/game_client.h"
#include "net/messages/zone_layout.h"

namespace halcyra::bench {

// Six rings are a hard fight, 24 a flood (their list has no limit; a ring lives half a second).
inline constexpr int64_t kBusyEmpRings = 24;

struct Overlays {
    halcyra::ZoneLayout layout;
};

inline void setOverlays(halcyra::GameClient* c, int64_t waves, int64_t empRings,
                        Overlays* overlays) {
    c->entities[0].vx = 1400.0f;
    c->entities[0].vy = -500.0f;
    c->travelledX = 53000.0;
    c->travelledY = -19000.0;
    c->pulseWaves.clear();
    for (int64_t i = 0; i < waves; ++i) {
        const float a = 0.7f * static_cast<float>(i);
        c->pulseWaves.push_back(
            {1500.0f * std::cos(a), 900.0f * std::sin(a), 0.06f * static_cast<float>(i) + 0.05f});
    }
    c->empPulseRings.clear();
    for (int64_t i = 0; i < empRings; ++i) {
        const float a = 0.45f * static_cast<float>(i);
        c->empPulseRings.push_back(
            {1100.0f * std::cos(a), 700.0f * std::sin(a), 0.02f * static_cast<float>(i), 800.0f});
    }
    halcyra::ZoneLayout& layout = overlays->layout;
    layout.zoneClass = 2;
    halcyra::ZoneSite nexus;
    nexus.kind = 1;
    layout.sites.push_back(nexus);
    halcyra::ZoneArea field;
    field.radiusX = field.radiusY = 1500.0f;
    layout.areas.push_back(field);
}

}  // namespace halcyra::bench
