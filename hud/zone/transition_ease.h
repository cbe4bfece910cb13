#pragma once
// How far each part of the zone transition has run, from the transition stage and its timer:
// the strength and density of the carrier static, how far the black bars stand open, how bright
// their centre line glows, and the pulses of the screen's lines. The screen draws from these
// values alone.
#include <cstdint>

namespace halcyra {

struct GameClient;

// The zone transfer's stages.
inline constexpr int32_t kTransitionSignalRising = 1;
inline constexpr int32_t kTransitionBarsClosing = 2;
inline constexpr int32_t kTransitionSignalLost = 3;
inline constexpr int32_t kTransitionSearching = 4;
inline constexpr int32_t kTransitionBarsOpening = 5;
inline constexpr int32_t kTransitionSignalFading = 6;
inline constexpr int32_t kTransitionAcquired = 7;

// The static's strength and density, both 0..1; nothing is drawn at a strength of 0.
struct CarrierSignal {
    float strength = 0.0f;
    float density = 0.0f;
};

// x²(3 − 2x) on x clamped to 0..1.
float transitionSmoothstep(float x);
// The static that swells over the last seconds of a running route calibration.
float calibrationSignalStrength(const GameClient* client);
CarrierSignal calibrationCarrierSignal(const GameClient* client);
// The static of the transition stage itself.
CarrierSignal transitionCarrierSignal(const GameClient* client);
// The bars' open fraction: 1 wide open (no bars), 0 shut. Only the two bar stages close them.
float transitionBarsOpen(int32_t state, float timer);
// The glow of the centre line where the bars meet, 0 while they stand well apart.
float barsCentreLineStrength(float openFraction);
// The slow pulse of "SEARCHING FOR CARRIER" and the flicker of "SIGNAL ACQUIRED", as alpha.
float searchingTextAlpha(float elapsedSeconds);
float acquiredTextAlpha(float elapsedSeconds);

}  // namespace halcyra
