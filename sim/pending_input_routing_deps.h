#pragma once
// Operations the input routing calls whose owners are not in the tree yet. Each gives the
// neutral answer (nothing hit, nothing taken) until its owner arrives.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/text_field_edit.h"
#include "frontend/field_guide.h"
#include "frontend/login_flow.h"
#include "frontend/login_panel.h"
#include "frontend/squad_dialog.h"
#include "frontend/update_banner.h"
#include "render/kit/ui_rect.h"
#include "sim/dock_approach.h"
#include "sim/docking.h"
#include "sim/input_panels.h"
#include "sim/world_input.h"

namespace halcyra {

struct GameClient;

// Front end, casino and guides.
int32_t casinoControlAt(const GameClient* client, float x, float y);
bool pressCasinoControl(GameClient* client, float x, float y);
void handleCasinoClick(GameClient* client, float x, float y);
void casinoBack(GameClient* client);

}  // namespace halcyra
