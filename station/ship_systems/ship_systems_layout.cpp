/*
 * Turns a control id of the ship systems page into a screen rectangle. A control is first looked
 * up as a fraction of the page, with a separate arrangement while propulsion is selected, and that
 * fraction is then applied to the content area of the current panel layout. The two pager buttons
 * skip the fraction table because their width depends on the page's proportions. Nothing is stored
 * between calls, so results follow the current layout and selection.
 */
#include "station/ship_systems/ship_systems_layout.h"

#include <algorithm>
#include <array>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"

namespace halcyra {

namespace {

// The bay tiles by system index: PROPULSION, HULL, REACTOR, CAPACITOR, SHIELDS, SENSORS.
constexpr std::array<RectFraction, kShipSystemsBayCount> kBayTiles = {{
    {0.0f, 0.38f, 0.29f, 0.15f},
    {0.0f, 0.17f, 0.29f, 0.15f},
    {0.71f, 0.20f, 0.29f, 0.13f},
    {0.71f, 0.35f, 0.29f, 0.13f},
    {0.71f, 0.60f, 0.29f, 0.15f},
    {0.0f, 0.59f, 0.29f, 0.15f},
}};

// General controls.
constexpr RectFraction kVariantButton{0.02f, 0.53f, 0.212f, 0.07f};
// Button width 0.212 plus a 0.01 gap. The third button ends at 0.02 + 0.444 + 0.212 = 0.676, just
// before the tier arrow at 0.69.
constexpr float kVariantStep = 0.222f;
constexpr RectFraction kTierDown{0.69f, 0.53f, 0.065f, 0.07f};
constexpr RectFraction kTierUp{0.93f, 0.53f, 0.065f, 0.07f};
constexpr RectFraction kFabricate{0.54f, 0.86f, 0.445f, 0.075f};
constexpr RectFraction kBack{0.012f, 0.008f, 0.18f, 0.077f};
constexpr RectFraction kSlider{0.025f, 0.65f, 0.59f, 0.06f};
constexpr RectFraction kModeButton{0.69f, 0.57f, 0.30f, 0.067f};
constexpr float kModeStep = 0.083f;
constexpr RectFraction kBrowse{0.02f, 0.86f, 0.43f, 0.075f};

// The PROPULSION view's rectangles, which replace the general ones there.
constexpr RectFraction kDriveVariant{0.02f, 0.715f, 0.184f, 0.06f};
// Button width 0.184 plus a 0.012 gap; a fifth button runs from 0.804 to 0.988, so the row has no
// room for a sixth.
constexpr float kDriveVariantStep = 0.196f;
constexpr RectFraction kDriveBrowse{0.02f, 0.805f, 0.21f, 0.065f};
constexpr RectFraction kDriveBrowsing{0.25f, 0.805f, 0.26f, 0.065f};
constexpr RectFraction kDriveTierDown{0.55f, 0.805f, 0.055f, 0.065f};
constexpr RectFraction kDriveTierUp{0.93f, 0.805f, 0.055f, 0.065f};
constexpr RectFraction kDriveFabricate{0.55f, 0.902f, 0.435f, 0.065f};

// The system pager at the top right: its width follows the page's shape.
constexpr float kPagerHeightShare = 0.38f;
constexpr float kPagerMaxShare = 0.6f;
constexpr float kPagerRightEdge = 0.985f;
// Measured in pager widths. Together with the button width of 0.16 it makes 1.0, which puts the
// right side of the next button exactly on kPagerRightEdge.
constexpr float kPagerNextOffset = 0.84f;
constexpr float kPagerButtonWidth = 0.16f;
constexpr float kPagerY = 0.012f;
constexpr float kPagerHeight = 0.055f;

constexpr RectFraction kNone{0.0f, 0.0f, 0.0f, 0.0f};

RectFraction shifted(RectFraction f, float dx, float dy) {
    return {f.x + dx, f.y + dy, f.width, f.height};
}

}  // namespace

UiRect shipSystemsContentRect(const GameClient* client) {
    const PanelLayout layout = computePanelLayout(client);
    return UiRect{layout.contentX, layout.contentTop, layout.contentWidth,
                  layout.contentBottom - layout.contentTop};
}

// The order of the checks matters: bay tiles are the same for all systems, then propulsion's own
// rectangles apply, then the general ones.
RectFraction shipSystemsControlFraction(int32_t control, int32_t system) {
    // The control id itself is the index into kBayTiles, which works only while the bay ids start
    // at 0 and follow the system order.
    if (control >= kShipSystemsFirstBay && control < kShipSystemsFirstBay + kShipSystemsBayCount)
        return kBayTiles[static_cast<size_t>(control)];
    if (system == kShipSystemPropulsion) {
        if (control >= kShipSystemsFirstDriveVariant &&
            control < kShipSystemsFirstDriveVariant + kShipSystemsDriveVariantCount)
            return shifted(
                kDriveVariant,
                kDriveVariantStep * static_cast<float>(control - kShipSystemsFirstDriveVariant),
                0.0f);
        switch (control) {
            case kShipSystemsBrowse:
                return kDriveBrowse;
            case kShipSystemsDriveBrowsing:
                return kDriveBrowsing;
            case kShipSystemsTierDown:
                return kDriveTierDown;
            case kShipSystemsTierUp:
                return kDriveTierUp;
            case kShipSystemsFabricate:
                return kDriveFabricate;
            // Controls without a propulsion rectangle, such as the back button, fall through to
            // the general table.
            default:
                break;
        }
    }
    if (control >= kShipSystemsFirstMode && control < kShipSystemsFirstMode + kShipSystemsModeCount)
        return shifted(kModeButton, 0.0f,
                       kModeStep * static_cast<float>(control - kShipSystemsFirstMode));
    switch (control) {
        case kShipSystemsVariant0:
            return kVariantButton;
        case kShipSystemsVariant1:
            return shifted(kVariantButton, kVariantStep, 0.0f);
        case kShipSystemsVariant2:
            return shifted(kVariantButton, 2.0f * kVariantStep, 0.0f);
        case kShipSystemsTierDown:
            return kTierDown;
        case kShipSystemsTierUp:
            return kTierUp;
        case kShipSystemsFabricate:
            return kFabricate;
        case kShipSystemsBack:
            return kBack;
        // Both sliders share one rectangle, so showing them together on one page would overlap
        // them.
        case kShipSystemsShieldSlider:
        case kShipSystemsCapacitorSlider:
            return kSlider;
        case kShipSystemsBrowse:
            return kBrowse;
        // An unknown id gets a zero-sized rectangle.
        default:
            return kNone;
    }
}

UiRect shipSystemsLayoutRect(const GameClient* client, int32_t control) {
    const UiRect page = shipSystemsContentRect(client);
    if (control == kShipSystemsPreviousSystem || control == kShipSystemsNextSystem) {
        // The pager's share of the page width. On a 1600 x 900 page it is 0.38 x 900 / 1600 =
        // 0.21375, or 342 units: the previous button starts at 1234 from the page's left side and
        // the next one ends at 1576. The cap limits the pager on tall, narrow pages, and the
        // minimum width of 1 avoids dividing by zero.
        const float f =
            std::min(kPagerHeightShare * page.height / std::max(page.width, 1.0f), kPagerMaxShare);
        float x = page.x + page.width * (kPagerRightEdge - f);
        if (control == kShipSystemsNextSystem) x += kPagerNextOffset * f * page.width;
        return UiRect{x, page.y + kPagerY * page.height, kPagerButtonWidth * f * page.width,
                      kPagerHeight * page.height};
    }
    // The system comes from the live selection, so the same control id can move when the pilot
    // switches to or from propulsion.
    return subRect(page, shipSystemsControlFraction(control, client->shipSystemsSelection.system));
}

}  // namespace halcyra
