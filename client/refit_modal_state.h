#pragma once
// The equipment slot chooser and its fit comparison card as the client keeps them between
// frames: the item the pilot asked about, the chooser's mode and pages, and the rectangles the
// card drew last, which the input routing hit-tests without drawing again.

#include <cstdint>
#include <string>

#include "render/kit/ui_rect.h"
#include "rules/item_record.h"

namespace halcyra {

// Where the item a refit action is about was found.
enum RefitOrigin : uint8_t {
    kRefitFromCargo = 0,
    kRefitFromVault = 1,
    kRefitFromForgeStock = 2,
    kRefitFromShipSystemsPreview = 3,
    kRefitFromMarketListing = 4,
};

struct RefitSource {
    ItemRecord item;  // present byte as read
    uint8_t origin = kRefitFromCargo;
    int32_t index = -1;       // cargo index, vault index or forge slot; -1 when none
    int32_t targetSlot = -1;  // the fitted slot compared against; -1 until one is chosen
    int32_t zone = 0;
    UiRect rect{};            // the element under the pointer when picked
    int32_t actionState = 0;  // `refitActionState` when picked
    uint64_t listingId = 0;   // market listings only
    std::string note;         // shown with the comparison; may be empty
    uint8_t valid = 0;
};

// What the comparison card wrote when it was last drawn. The chooser zeroes the rectangles at
// the start of every frame, so a card width above 0 means the card is on screen this frame.
struct FitCardState {
    UiRect rect{};
    int32_t pageIndex = 0;
    int32_t pageCount = 0;
    UiRect previousRect{};  // zero with one page
    UiRect nextRect{};      // zero with one page
    UiRect closeRect{};     // zero in hover mode
};

enum SlotChooserMode : uint8_t {
    kSlotChooserClosed = 0,
    kSlotChooserPrompt = 1,    // "CHOOSE EQUIPMENT SLOT"
    kSlotChooserSlotList = 2,  // the compatible slots, 8 rows a page
    kSlotChooserPinned = 3,    // the comparison pinned to the chosen slot
};

struct SlotChooserState {
    uint8_t mode = kSlotChooserClosed;
    RefitSource source;  // its target slot is the chosen slot
    int32_t slotPage = 0;
    int32_t pressed = -1;  // -1 none, -2 pressed outside any control
    float pointerX = 0.0f;
    float pointerY = 0.0f;
    FitCardState card;
    RefitSource hover;         // the source hovered last frame, kept to reset the card's page
    uint64_t loadoutHash = 0;  // `activeShipLoadoutHash` when the chooser opened
    uint8_t escapeHeld = 0;
    uint8_t swallowRelease = 0;  // the next button release is ignored
};

}  // namespace halcyra
