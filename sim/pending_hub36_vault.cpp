/*
 * Both calls return at once, whatever the id or label.
 */
#include "sim/pending_hub36_vault.h"

namespace halcyra {

void drawShipOverviewTabs(GameClient*, int32_t, std::string_view) {}
void drawShipRequiredPlaceholder(GameClient*) {}

}  // namespace halcyra
