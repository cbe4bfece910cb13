#pragma once
// Operations the key commands, the flight HUD controls and the companion window call whose owners
// are not in the tree yet. Each gives its callers the simplest sound answer for now.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/text_field_edit.h"
#include "frontend/login_panel.h"
#include "render/kit/ui_rect.h"
#include "render/later_passes.h"
#include "sim/input_panels.h"
#include "sim/pending_input_routing_deps.h"
#include "sim/world_input.h"

namespace halcyra {

struct GameClient;
struct ModuleHotkeyTable;
struct TextFieldSpec;

void closeSlotChooser(GameClient* client);

}  // namespace halcyra
