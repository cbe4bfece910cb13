#pragma once
// The one way the casino pages and controls read the table: the network client's held table
// advanced to the present, decoded once into checked fields.

#include "net/messages/casino_table_view.h"

namespace halcyra {

struct GameClient;

// Decodes the held table into `out`; false (and `out` untouched) while no table is held.
bool readCasinoTable(const GameClient* client, CasinoTableView& out);

}  // namespace halcyra
