#pragma once
// The expanding rings of the zone's events over the world: the EMP shock rings and the pulse
// waves whose twelve arms ripple outward from where they were set off.

namespace halcyra {

struct GameClient;

// How far an EMP ring has grown (0..1 of its radius) and how bright it still is.
struct EmpRingShape {
    float growth;
    float fade;
};
EmpRingShape empRingShape(float age);

// A pulse wave's band, world units, and its brightness.
struct PulseWaveShape {
    float outerRadius;
    float innerRadius;
    float fade;
};
PulseWaveShape pulseWaveShape(float age);

void drawEmpPulses(GameClient* client);
void drawPulseWaves(GameClient* client);

}  // namespace halcyra
