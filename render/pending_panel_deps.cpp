#include "render/pending_panel_deps.h"

#include <algorithm>

#include "client/game_client.h"

namespace halcyra {

namespace {

// Lies left of and above the client area, so the inclusive point test never finds a pointer in it.
constexpr UiRect kNowhere{-1.0f, -1.0f, 0.0f, 0.0f};

}  // namespace

bool astronavControlEnabled(const GameClient*, int control) {
    return control == 0;
}

UiRect setHeadingButtonRect(const GameClient*) {
    return kNowhere;
}

}  // namespace halcyra
