/*
 * Returns at once for every category, leaving the client unchanged.
 */
#include "sim/pending_ship_pages_details.h"

namespace halcyra {

void drawShipCalculationsPopup(GameClient*, int32_t) {}

}  // namespace halcyra
