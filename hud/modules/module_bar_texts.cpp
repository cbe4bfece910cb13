#include "hud/modules/module_bar_texts.h"

#include <array>

#include "client/game_client.h"
#include "hud/modules/module_effects.h"
#include "rules/item_record.h"
#include "station/item_stat_texts.h"

namespace halcyra {

namespace {

// The texts of one slot with the record they were made from. The text functions read nothing of
// the client but the record, so the same record always gives the same words.
struct KeptItemTexts {
    std::array<uint8_t, kItemRecordSize> record{};
    bool made = false;
    ModuleItemTexts texts;
};

}  // namespace

const ModuleItemTexts& moduleItemTexts(const GameClient* client, size_t slot) {
    thread_local std::array<KeptItemTexts, kModuleSlotCount> kept;
    KeptItemTexts& k = kept[slot];
    const ItemRecord item = moduleSlotItem(client->moduleSlots[slot]);
    const std::array<uint8_t, kItemRecordSize> record = encodeItemRecord(item);
    if (k.made && k.record == record) return k.texts;
    k.record = record;
    k.made = true;
    k.texts.name = itemDisplayName(item);
    k.texts.effect = describeModuleEffect(client, item);
    k.texts.infoLines = itemInfoCardLines(client, item);
    return k.texts;
}

}  // namespace halcyra
