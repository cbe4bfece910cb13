#include "hud/modules/module_bar_texts.h"

#include <array>

#include "client/game_client.h"
#include "hud/modules/module_effects.h"
#include "rules/item_record.h"
#include "station/items/item_stat_texts.h"
#include "station/items/kept_item_texts.h"

namespace halcyra {

// The text functions read nothing of the client but the record, so the same record always gives
// the same words: each slot keeps those of the record it held last.
const ModuleItemTexts& moduleItemTexts(const GameClient* client, size_t slot) {
    thread_local std::array<KeptItemTexts<ModuleItemTexts, 1>, kModuleSlotCount> kept;
    const ItemRecord item = moduleSlotItem(client->moduleSlots[slot]);
    return keptItemTexts(kept[slot], keptItemKey(item), [&](ModuleItemTexts& texts) {
        texts.name = itemDisplayName(item);
        texts.effect = describeModuleEffect(client, item);
        texts.infoLines = itemInfoCardLines(client, item);
    });
}

}  // namespace halcyra
