#pragma once
// The roll of an item a destroyed raider drops: its quality band and, for the kinds whose worth
// lies in their roll parameters, those parameters, all drawn from the client's one generator.

#include "rules/item_record.h"

namespace halcyra {

struct GameClient;

ItemRecord& makeLootItem(GameClient* client, ItemRecord& out, int kind);

}  // namespace halcyra
