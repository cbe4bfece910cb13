// The transition's values at the edges of its stages: the static rises over the first stage
// (or starts at full strength after a route calibration), holds through the bars, fades in the
// sixth stage and is absent on black; the bars close and open over their stages and their centre
// line glows only near shut; the calibration static swells over its last five seconds.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "client/game_client.h"
#include "hud/zone/transition_ease.h"

namespace halcyra {
namespace {

TEST(TransitionEase, CarrierSignalOfEachStage) {
    struct Case {
        int32_t state;
        float timer;
        bool fromCalibration;
        float strength, density;
    };
    const Case cases[] = {
        {0, 0.0f, false, 0.0f, 0.0f},
        {1, 0.78f, false, 0.0f, 0.58f},  // the stage begins: no static yet
        {1, 0.39f, false, 0.5f, 0.79f},
        {1, 0.0f, false, 1.0f, 1.0f},
        {1, 0.78f, true, 1.0f, 1.0f},  // a calibration hands over a full carrier
        {2, 0.42f, false, 1.0f, 1.0f},
        {3, 1.5f, false, 0.0f, 0.0f},
        {4, 20.0f, false, 0.0f, 0.0f},
        {5, 0.0f, false, 1.0f, 1.0f},
        {6, 0.78f, false, 1.0f, 1.0f},
        {6, 0.39f, false, 0.5f, 0.66f},
        {6, 0.0f, false, 0.0f, 0.32f},
        {7, 1.5f, false, 0.0f, 0.0f},
        {9, 1.0f, false, 0.0f, 0.0f},
    };
    auto client = std::make_unique<GameClient>();
    for (const Case& c : cases) {
        client->zoneTransitionState = c.state;
        client->zoneTransitionTimer = c.timer;
        client->transitionFromCalibration = c.fromCalibration;
        const CarrierSignal s = transitionCarrierSignal(client.get());
        EXPECT_NEAR(s.strength, c.strength, 1e-5f) << c.state << " at " << c.timer;
        EXPECT_NEAR(s.density, c.density, 1e-5f) << c.state << " at " << c.timer;
    }
}

TEST(TransitionEase, BarsCloseAndOpenOverTheirStages) {
    struct Case {
        int32_t state;
        float timer;
        float open;
    };
    const Case cases[] = {
        {2, 0.42f, 1.0f}, {2, 0.21f, 0.5f}, {2, 0.0f, 0.0f}, {2, -0.1f, 0.0f},
        {5, 0.52f, 0.0f}, {5, 0.26f, 0.5f}, {5, 0.0f, 1.0f}, {5, 0.9f, 0.0f},
        {1, 0.3f, 1.0f},  {3, 1.0f, 1.0f},  {6, 0.1f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(transitionBarsOpen(c.state, c.timer), c.open, 1e-5f)
            << c.state << " at " << c.timer;
}

TEST(TransitionEase, CentreLineGlowsOnlyNearlyShut) {
    struct Case {
        float open, strength;
    };
    const Case cases[] = {
        {0.0f, 1.0f}, {0.25f, 0.4f}, {1.0f / 2.4f, 0.0f}, {0.8f, 0.0f}, {1.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(barsCentreLineStrength(c.open), c.strength, 1e-5f) << c.open;
}

TEST(TransitionEase, CalibrationStaticSwellsOverItsLastFiveSeconds) {
    struct Case {
        int32_t calibration;
        float left;
        float strength, density;
    };
    const Case cases[] = {
        {-1, 1.0f, 0.0f, 0.15f},  // no calibration
        {2, 20.0f, 0.0f, 0.15f}, {2, 5.0f, 0.0f, 0.15f},
        {2, 2.5f, 0.5f, 0.575f}, {2, 0.0f, 1.0f, 1.0f},
    };
    auto client = std::make_unique<GameClient>();
    for (const Case& c : cases) {
        client->routeCalibration = c.calibration;
        client->calibrationCountdown = c.left;
        const CarrierSignal s = calibrationCarrierSignal(client.get());
        EXPECT_NEAR(s.strength, c.strength, 1e-5f) << c.calibration << " " << c.left;
        EXPECT_NEAR(s.density, c.density, 1e-5f) << c.calibration << " " << c.left;
    }
}

TEST(TransitionEase, TextPulsesStayWithinTheirRange) {
    EXPECT_NEAR(searchingTextAlpha(0.0f), 0.625f, 1e-5f);
    EXPECT_NEAR(searchingTextAlpha(3.14159265f / 8.0f), 0.8f, 1e-5f);
    EXPECT_NEAR(searchingTextAlpha(-3.14159265f / 8.0f), 0.45f, 1e-5f);
    EXPECT_NEAR(acquiredTextAlpha(0.0f), 0.82f, 1e-5f);
    EXPECT_NEAR(acquiredTextAlpha(3.14159265f / 16.0f), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace halcyra
