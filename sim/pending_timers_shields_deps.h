#pragma once
// Stand-ins for functions that other work in progress provides; removed when that work lands.
#include <cstdint>

namespace halcyra {

struct GameClient;

bool isShipSystemsControlEnabled(const GameClient* client, int32_t control);

}  // namespace halcyra
