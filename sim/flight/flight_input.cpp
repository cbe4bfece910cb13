#include "sim/flight/flight_input.h"

#include "client/game_client.h"
#include "platform/window/window.h"
#include "shell/routing/input_predicates.h"

namespace halcyra {

FlightControlBits readFlightControls(GameClient* client) {
    return flightControlsForFrame(client, isKeyHeld(client, platform::VK_SPACE));
}

FlightControlBits flightControlsForFrame(GameClient* client, bool stopKeyHeld) {
    FlightControlBits word;
    if (stopKeyHeld) {
        allStop(client, false);
        word = kBrakeWord;
    } else {
        word = computeFlightControls(client);
    }
    // The throttle gauges follow what the ship is told to fly at, whichever command sets it.
    client->setThrottle = static_cast<float>(throttleSteps(word)) / kThrottleSteps;
    // Every word this client makes carries steer mode, so that bit would never leave the word
    // to release itself: held across a transition it would strip steer mode from all later words.
    client->heldControlMask &= static_cast<uint16_t>(word & ~kSteerMode);
    if (client->controlTransition) {
        client->heldControlMask = static_cast<uint16_t>(word & ~kSteerMode);
        word = 0;
    } else {
        word &= ~static_cast<FlightControlBits>(client->heldControlMask);
    }
    if (isFlightInputSuppressed(client) || !client->entities[0].alive) return 0;
    return word & 0xFFFF;
}

bool isFlightInputSuppressed(const GameClient* c) {
    const bool modal = c->squadDialogOpen || c->gameMenuFlag;
    const bool fullScreen = c->zoneChartOpen || c->uplinkFailureScreen || c->inCasino;
    const bool away = c->outOfWorld || c->frontScreen || c->docked;
    return modal || fullScreen || away || c->commsInputOpen || c->controlLockCountdown > 0 ||
           c->zoneTransitionState != 0;
}

}  // namespace halcyra
