#pragma once
// The banner near the top of the 16:9 area while an action the player can cancel runs (ending the
// uplink, a phase jump, a layer transfer, a rift escape), or the jammer banner while a lock jammer
// holds. It keeps no state: the caller gives the values of the client state each frame.
#include <cstdint>
#include <string>
#include <string_view>

#include "render/pictures/geometry_batch.h"
#include "sim/commands/logout_requests.h"

namespace halcyra {

struct GameClient;

struct ActivityBannerInputs {
    // What runs, as `cancellableActivity` reports it: a server countdown, a phase jump, a layer
    // transfer (route calibration) or a rift escape (zone countdown).
    int32_t activity = ActivityNone;
    // Server countdown: kind 2 under attack, 4 save, others ending the uplink.
    int32_t countdownKind = 0;
    bool shipRemainsActive = false;
    float countdownLength = 0.0f;
    float elapsed = 0.0f;  // since the countdown (and the rift and jammer lengths) arrived
    float riftEscapeLength = 0.0f;
    float jammerLength = 0.0f;
    float phaseJumpRemaining = 0.0f;
    float phaseJumpSecondTimer = 0.0f;
    bool phaseJumpWaiting = false;
    float transferRemaining = 0.0f;
    std::string_view destinationName;       // of the destination frequency layer
    std::string_view destinationFrequency;  // its carrier frequency text
    bool cancelPressed = false;
    // Out of the world, docked, the hangar's ship list or an overlay panel: no jammer banner.
    bool jammerHidden = false;
};

struct ActionBannerText {
    std::string_view title;
    std::string detail;
    std::string countdown;
    std::string_view button;
    Color accent{0, 0, 0, 0};
    float remaining = 0.0f;
    float barFraction = 0.0f;  // filled part of the progress bar, growing as time runs out
};

inline constexpr Color kBannerAmber{1.0f, 0.72f, 0.20f, 1.0f};
inline constexpr Color kBannerCyan{0.35f, 1.0f, 1.0f, 1.0f};

// The banner of a running action (activity other than none). The second form fills a record whose
// strings keep their capacity from frame to frame.
ActionBannerText describeActionBanner(const ActivityBannerInputs& in);
void describeActionBanner(const ActivityBannerInputs& in, ActionBannerText* banner);
// The jammer banner's text; empty when it is not shown.
std::string jammerBannerText(const ActivityBannerInputs& in);
void jammerBannerText(const ActivityBannerInputs& in, std::string* text);

void drawActionCountdownBanner(GameClient* client, const ActivityBannerInputs& in);

}  // namespace halcyra
