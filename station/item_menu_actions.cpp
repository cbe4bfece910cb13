#include "station/item_menu_actions.h"

namespace halcyra {

// The menu's actions arrive with the hangar and vault screens; until then a chosen entry does
// nothing.
void runItemMenuAction(GameClient*) {}

}  // namespace halcyra
