#pragma once
// Stand-ins for what the field guide, the squad dialog, the login step and the world's press
// handlers call of the inventory panels, the navigation panel, the login panel,
// the login requests and the text fields until those are built. Each gives a neutral answer or
// does the least its callers need.

#include <cstdint>
#include <string>

#include "client/text_field_edit.h"
#include "sim/input_panels.h"

namespace halcyra {

struct GameClient;
struct TextFieldSpec;

int32_t inventoryActionMenuHitTest(const GameClient* client, float x, float y);
int32_t hitTestCargoFilterDropdown(const GameClient* client, float x, float y);

}  // namespace halcyra
