/*
 * Answers false for every client, without reading the one passed.
 */
#include "station/cargo_panel.h"

namespace halcyra {

bool isCargoPanelAvailable(const GameClient*) {
    return false;
}

}  // namespace halcyra
