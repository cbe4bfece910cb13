/*
 * Turns a countdown or a transition stage and its timer into the 0..1 values that the transition
 * screen draws with. The functions only read the client and keep no state, so the same inputs give
 * the same picture. A calibration and a transition stage have separate signal functions, because
 * the screen may draw both in one frame.
 */
#include "hud/zone/transition_ease.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "render/world/ship_drawing.h"
#include "sim/travel/zone_travel.h"

namespace halcyra {
namespace {

// The static swells over this many last seconds of a route calibration.
constexpr float kCalibrationSwellSeconds = 5.0f;
// In each of these three pairs base and gain add up to 1, so the density reaches exactly 1 at full
// strength. Change them together.
constexpr float kCalibrationDensityBase = 0.15f, kCalibrationDensityGain = 0.85f;
constexpr float kRisingDensityBase = 0.58f, kRisingDensityGain = 0.42f;
constexpr float kFadingDensityBase = 0.32f, kFadingDensityGain = 0.68f;
constexpr float kCentreLineFalloff = 2.4f;
constexpr float kSearchingPulseRate = 4.0f, kSearchingAlphaBase = 0.45f,
                kSearchingAlphaSwing = 0.35f;
constexpr float kAcquiredFlickerRate = 8.0f, kAcquiredAlphaBase = 0.82f,
                kAcquiredAlphaSwing = 0.18f;

float clampUnit(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

}  // namespace

float transitionSmoothstep(float x) {
    const float t = clampUnit(x);
    return t * t * (3.0f - 2.0f * t);
}

float calibrationSignalStrength(const GameClient* client) {
    // A negative route calibration means none is running, and the countdown is then not read.
    if (client->routeCalibration < 0) return 0.0f;
    const float left = client->calibrationCountdown;
    if (left > kCalibrationSwellSeconds) return 0.0f;
    return transitionSmoothstep((kCalibrationSwellSeconds - left) / kCalibrationSwellSeconds);
}

CarrierSignal calibrationCarrierSignal(const GameClient* client) {
    const float a = calibrationSignalStrength(client);
    // The density starts at 0.15 even at zero strength; the strength alone decides whether
    // anything is drawn.
    return {a, kCalibrationDensityGain * a + kCalibrationDensityBase};
}

CarrierSignal transitionCarrierSignal(const GameClient* client) {
    const float t = client->zoneTransitionTimer;
    switch (client->zoneTransitionState) {
        case kTransitionSignalRising: {
            // A finished calibration hands over a carrier already at full strength.
            if (client->transitionFromCalibration) return {1.0f, 1.0f};
            const float a = easeTransition(kTransitionSignalRising, t);
            return {a, kRisingDensityBase + kRisingDensityGain * a};
        }
        case kTransitionBarsClosing:
        case kTransitionBarsOpening:
            return {1.0f, 1.0f};
        case kTransitionSignalFading: {
            const float a = easeTransition(kTransitionSignalFading, t);
            return {a, kFadingDensityBase + kFadingDensityGain * a};
        }
        // The remaining stages have no static: a default signal has strength 0.
        default:
            return {};
    }
}

// The timer is read as time left. Closing goes from ratio 1 (open) to 0 (shut), and opening
// inverts the ratio to run the other way.
float transitionBarsOpen(int32_t state, float timer) {
    const auto seconds = [](int32_t s) { return kTransferStageSeconds[static_cast<size_t>(s)]; };
    if (state == kTransitionBarsClosing)
        return transitionSmoothstep(timer / seconds(kTransitionBarsClosing));
    if (state == kTransitionBarsOpening)
        return transitionSmoothstep(1.0f - timer / seconds(kTransitionBarsOpening));
    return 1.0f;
}

float barsCentreLineStrength(float openFraction) {
    // The glow is gone once the bars are about 0.417 open (1 / 2.4); at 0.25 open it is 0.4.
    return clampUnit(1.0f - kCentreLineFalloff * openFraction);
}

float searchingTextAlpha(float elapsedSeconds) {
    // The sine is remapped to 0..1 first, so the alpha runs from 0.45 to 0.8, once in about 1.6
    // seconds.
    return kSearchingAlphaBase +
           kSearchingAlphaSwing * (0.5f + 0.5f * std::sin(kSearchingPulseRate * elapsedSeconds));
}

float acquiredTextAlpha(float elapsedSeconds) {
    // Here the raw sine swings both ways around the base, from 0.64 to 1. A larger swing would
    // need a lower base to keep the alpha within 1.
    return kAcquiredAlphaBase +
           kAcquiredAlphaSwing * std::sin(kAcquiredFlickerRate * elapsedSeconds);
}

}  // namespace halcyra
