/*
 * Answers the enabled test from the control number alone: control 0 passes and others are refused.
 */
#include "render/pending_panel_deps.h"

#include "client/game_client.h"

namespace halcyra {

bool astronavControlEnabled(const GameClient*, int control) {
    return control == 0;
}

}  // namespace halcyra
