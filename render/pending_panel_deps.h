#pragma once
// Panels and rules the panel hit tests and pointer handlers call that are not written yet. Each
// answers as if its panel were not there: no rectangle that holds a pointer, nothing visible,
// nothing enabled, no effect.

#include <cstdint>
#include <string>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct ItemRecord;

// Whether an Astronav control (0 close, 1 higher, 2 lower, 3 travel) may be used.
bool astronavControlEnabled(const GameClient* client, int control);

}  // namespace halcyra
