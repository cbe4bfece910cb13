#pragma once
// Stand-ins for services of the input routing and the login steps that the login panel, the
// display menu and the update screen call and that are not in the tree yet; each gives a neutral
// answer.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/text_field_edit.h"
#include "frontend/login_flow.h"
#include "sim/input_panels.h"

namespace halcyra {

struct GameClient;
struct PasswordText;
struct TextFieldSpec;

// The escort lobby's panel of the out-of-world screen; not built yet: it draws nothing.
void drawEscortLobby(GameClient* client);

}  // namespace halcyra
