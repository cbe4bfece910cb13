#pragma once
// station/items/: what an item is on screen: data cards, stat sheets, card lines, kept texts and
// the fit comparison. May include: the lower libraries and the other game folders (not the shell's
// top).
//
// What one item is, wherever an item is inspected: the data card with its icon, name, grade and
// stat sheet, the grid of its information lines, and the weapon types a hardpoint takes. Each
// draws from the item and the active hull; the texts are kept for the items drawn lately, so a
// card that does not change allocates nothing.

#include <cstdint>
#include <span>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "rules/item_record.h"
#include "rules/item_texts.h"

namespace halcyra::platform {
struct GpuTexture;
}

namespace halcyra {

struct GameClient;

// The framed card of an item in `rect` (pixels): the header with icon, name and grade, then the
// stat sheet rows, which the caller sizes the card for (`itemStatSheetHeight`).
void drawItemDataCard(GameClient* client, const UiRect& rect, const ItemRecord& item,
                      const Color& outline);
// The item's information lines as small panels: the first three along the top, the rest below,
// the "EFFECT" panel taking what is left.
void drawItemEffectLines(GameClient* client, const UiRect& rect, const ItemRecord& item);
// The same from information lines the caller keeps (`itemInfoCardLines` of the item).
void drawItemEffectLines(GameClient* client, const UiRect& rect, std::span<const StatLine> lines);
// The four weapon-type icons of a fitted slot of the active hull, each type the slot refuses
// struck through; nothing for a system bay.
void drawHardpointTypeIcons(GameClient* client, const UiRect& rect, int32_t slot);

// The icon of an item on cards and lists: a ship system's variant (its first one for a variant
// the kind lacks), else the kind's; null for kinds without one.
const platform::GpuTexture* itemCardIcon(const GameClient* client, const ItemRecord& item);

}  // namespace halcyra
