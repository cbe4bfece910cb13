/*
 * Gates the flight keys: a key counts as held only when no screen owns the keyboard and the
 * platform reports it down.
 */
#include "shell/routing/input_predicates.h"

#include "client/game_client.h"
#include "platform/window/window.h"
#include "sim/commands/input_panels.h"

namespace halcyra {

namespace {

bool screenTakesTheKeys(const GameClient* c) {
    return c->spectatorView || c->fieldGuideOpen || c->zoneChartOpen || c->uplinkFailureScreen ||
           c->outOfWorld || c->frontScreen || c->commsInputOpen || isGameMenuOpen(c) ||
           c->shipInfoOpen || c->astronavOpen || c->inCasino || c->pilotGuideOpen;
}

}  // namespace

bool isKeyHeld(const GameClient* client, int virtualKey) {
    // A key still held when such a screen opens reads as released at once.
    if (screenTakesTheKeys(client)) return false;
    return platform::isKeyHeld(client->hwnd, virtualKey);
}

}  // namespace halcyra
