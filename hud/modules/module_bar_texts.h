#pragma once
// The words the module bar shows for a fitted item: the title of its tooltip, its effect line and
// its information lines. They are made from the item's record alone, so they are kept per slot
// and made again only when the slot holds another record: a bar that does not change neither
// rebuilds nor allocates them from one frame to the next.
#include <cstddef>
#include <string>
#include <vector>

#include "rules/item_texts.h"

namespace halcyra {

struct GameClient;

struct ModuleItemTexts {
    std::string name;                 // itemDisplayName
    std::string effect;               // describeModuleEffect
    std::vector<StatLine> infoLines;  // itemInfoCardLines
};

// The texts of the item in fitted slot `slot` (below kModuleSlotCount) as it is now.
const ModuleItemTexts& moduleItemTexts(const GameClient* client, size_t slot);

}  // namespace halcyra
