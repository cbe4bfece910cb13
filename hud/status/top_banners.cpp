/*
 * Gathers the client state the action countdown banner needs and draws the top banners in a fixed
 * order. The held ship state is a block of bytes, read at fixed offsets, while the other inputs
 * come straight from client fields. Texts that must outlive a call are kept per thread and remade
 * only when their key changes.
 */
#include "hud/status/top_banners.h"

#include <span>
#include <string>

#include "client/game_client.h"
#include "hud/status/status_look.h"
#include "hud/status/status_texts.h"
#include "hud/training/training_displays.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "rules/byte_codec.h"
#include "rules/frequency_layers.h"
#include "rules/number_format.h"
#include "sim/commands/logout_requests.h"

namespace halcyra {
namespace {

// The held OwnShipState: the logout state (the server countdown's kind), the seconds a combat
// logout leaves the ship behind (the ship stays active while above 0), the countdown's stated
// length, and the zone countdown that a rift escape runs.
constexpr size_t kLogoutStateOffset = 24;
constexpr size_t kCombatLogoutOffset = 16;
constexpr size_t kCountdownLengthOffset = 20;
// This offset is not a multiple of four, so the float has to be loaded from the bytes and not
// through a float pointer.
constexpr size_t kZoneCountdownOffset = 127;

using StateView = std::span<const uint8_t, sizeof(OwnShipStateImage)>;

}  // namespace

ActivityBannerInputs activityBannerInputs(const GameClient* client) {
    const StateView state(client->ownShipState);
    ActivityBannerInputs in;
    in.activity = cancellableActivity(client);
    in.countdownKind = loadU8<kLogoutStateOffset>(state);
    in.shipRemainsActive = loadF32<kCombatLogoutOffset>(state) > 0.0f;
    in.countdownLength = loadF32<kCountdownLengthOffset>(state);
    in.elapsed = client->ownShipStateAge;
    in.riftEscapeLength = loadF32<kZoneCountdownOffset>(state);
    in.phaseJumpRemaining = client->jumpStateTimeLeft;
    in.phaseJumpSecondTimer = client->jumpTimeSinceReport;
    // Asked for and not yet answered by the server.
    in.phaseJumpWaiting = client->serverNavigationActive != 0;
    in.transferRemaining = client->calibrationCountdown;
    // The test comes before the cast to a table index; a value that is no layer leaves both
    // destination texts at their defaults.
    if (isFrequencyLayer(client->routeCalibration)) {
        const FrequencyLayer& layer =
            frequencyLayerTable[static_cast<size_t>(client->routeCalibration)];
        // The result carries a view of this text out of the function, so a plain local string
        // would leave it dangling.
        thread_local KeyedText<uint32_t> frequency;
        in.destinationName = layer.name;
        in.destinationFrequency =
            keyedText(frequency, layer.carrierCode,
                      [](uint32_t code, std::string* out) { *out = formatTerahertz(code); });
    }
    in.cancelPressed = client->cancelPressed != 0;
    in.jammerHidden = client->outOfWorld || client->docked || client->hangarShipListMode ||
                      client->overlayPanelOpen;
    return in;
}

UiRect serverRestartBannerRect(const GameClient* client) {
    return subRect(letterboxRect(client), status_look::kRestartBanner);
}

void drawTopBanners(GameClient* client) {
    drawTrainingStatusLine(client);
    drawActionCountdownBanner(client, activityBannerInputs(client));
    const uint16_t seconds = client->network.serverRestartSeconds();
    // The return skips everything below it, so a further banner that does not depend on a restart
    // belongs above this line.
    if (seconds == 0) return;
    thread_local KeyedText<uint16_t> restart;
    const std::string_view text = keyedText(
        restart, seconds, [](uint16_t s, std::string* out) { serverRestartText(s, out); });
    drawStatusBadge(client, serverRestartBannerRect(client), text, status_look::kRestartBadgeScheme,
                    letterboxRect(client).height);
}

}  // namespace halcyra
