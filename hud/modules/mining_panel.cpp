/*
 * Draws the panel for the selected asteroid and supplies its texts and button state. Each frame
 * the asteroid is looked up afresh, and the panel closes itself when mining is unavailable, in an
 * escort instance, or when the asteroid can no longer be shown. Whether a laser already works on
 * the asteroid decides both the status line and the button's label, through one shared slot
 * search, so the two agree.
 */
#include "hud/modules/mining_panel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "sim/commands/input_panels.h"
#include "sim/modules/mining.h"
#include "sim/zones/zone_bounds.h"
#include "sim/zones/zone_objects.h"

namespace halcyra {

namespace {

constexpr std::array<std::string_view, 4> kOreNames{"Alloy", "Iridium", "Plutonium",
                                                    "Depleted Uranium"};
constexpr std::string_view kOtherOre = "Ore";
// The ore kind is the low four bits of the shape kind: 0x12 gives 2, Plutonium.
constexpr uint8_t kOreKindMask = 0x0F;
// The status line spells this limit out as "/20 sec", so the two must change together.
constexpr float kCycleSeconds = 20.0f;

// The panel's look.
constexpr Color kPanelFill{0.004f, 0.012f, 0.027f, 0.9f};
constexpr Color kTitleColour{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kOreColour{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kStatusColour{0.58f, 0.88f, 0.92f, 1.0f};
constexpr RectFraction kTitleBox{0.06f, 0.06f, 0.88f, 0.17f};
constexpr RectFraction kOreBox{0.06f, 0.25f, 0.88f, 0.14f};
constexpr RectFraction kStatusBox{0.06f, 0.42f, 0.88f, 0.14f};

void appendNumber(std::string* out, uint64_t value) {
    // The largest 64-bit value has 20 digits, so the conversion cannot run out of room, and the
    // length comes from the end pointer, not a terminator.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out->append(digits, static_cast<size_t>(end - digits));
}

// The lowest slot whose laser works on the asteroid, -1 for none.
int32_t workingLaserSlot(const GameClient* client, uint32_t asteroidId) {
    for (size_t i = 0; i < client->miningLasers.size(); ++i)
        if (client->miningLasers[i].asteroidId == asteroidId) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

std::string_view miningOreName(uint8_t oreKind) {
    // The mask lets through 0-15 but only 0-3 have names; the rest read "Ore".
    return oreKind < kOreNames.size() ? kOreNames[oreKind] : kOtherOre;
}

// The result points into the client's obstacle list, so use it before that list changes. Id 0
// means no selection.
const WorldObstacle* shownMiningAsteroid(const GameClient* client) {
    if (client->selectedAsteroid == 0) return nullptr;
    for (const WorldObstacle& o : client->obstacles)
        if (static_cast<uint32_t>(o.id) == client->selectedAsteroid && o.active && o.placed)
            return &o;
    return nullptr;
}

void miningPanelOreLine(const WorldObstacle& asteroid, std::string* line) {
    line->assign(miningOreName(asteroid.shapeKind & kOreKindMask));
    line->append(" remaining: ");
    appendNumber(line, asteroid.mineralsLeft);
}

// The three texts are tried in order: a laser at work here shows its cycle, no idle laser shows
// the busy text, and otherwise the distance is shown. The first test must lead, or a ship with its
// lasers all working would lose the cycle of this asteroid.
void miningPanelStatusLine(const GameClient* client, const WorldObstacle& asteroid,
                           std::string* line) {
    const int32_t slot = workingLaserSlot(client, static_cast<uint32_t>(asteroid.id));
    if (slot >= 0) {
        // The server's figure is checked like any received value.
        const float seconds = miningLaserCycleSeconds(client, static_cast<size_t>(slot));
        line->assign("Cycle ");
        // Clamping lets NaN through and converting it to an integer is undefined, hence the finite
        // test. The fraction is cut off: 7.9 reads "Cycle 7/20 sec".
        appendNumber(line, std::isfinite(seconds)
                               ? static_cast<uint64_t>(std::clamp(seconds, 0.0f, kCycleSeconds))
                               : 0);
        line->append("/20 sec");
        return;
    }
    if (findIdleMiningLaserSlot(client) < 0) {
        line->assign("All Mining Lasers are busy");
        return;
    }
    const ZoneEntity& own = client->entities[0];
    const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, WorldPoint{asteroid.x, asteroid.y});
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    line->clear();
    // Distance is to the asteroid's centre and rounds to nearest, unlike the cycle: 1124.6 reads
    // 1125.
    appendNumber(line, std::isfinite(distance) ? static_cast<uint64_t>(std::lround(distance)) : 0);
    line->append("/1125 Rz");
}

bool miningPanelStopsMining(const GameClient* client, uint32_t asteroidId) {
    return workingLaserSlot(client, asteroidId) >= 0;
}

// Disabled wins over the pointer, and a drag shows as pressed only while the pointer is over the
// button.
ButtonState miningButtonState(const GameClient* client) {
    if (!canMineSelectedAsteroid(client)) return ButtonState::Disabled;
    if (!pointerIn(client, miningButtonRect(client))) return ButtonState::Normal;
    return client->miningDrag ? ButtonState::Pressed : ButtonState::Hover;
}

void drawMiningPanel(GameClient* client) {
    if (client->selectedAsteroid == 0) return;
    if (!isMiningAvailable(client) || client->escortInstance) {
        closeMiningPanel(client);
        return;
    }
    const WorldObstacle* asteroid = shownMiningAsteroid(client);
    // A selection can outlive its asteroid, which may turn inactive or leave the list; closing
    // here keeps the code below from using a null pointer.
    if (asteroid == nullptr) {
        closeMiningPanel(client);
        return;
    }
    flushAllLayers(client);
    const UiRect panel = miningPanelRect(client);
    drawFilledRect(client, {panel.x, panel.y}, panel.width, panel.height, kPanelFill);
    drawTextInRect(client, "ASTEROID MINING", panel, kTitleBox, TextStyle::Semibold14, kTitleColour,
                   TextAlign::Leading, false);
    // Kept between frames so an open panel allocates nothing.
    thread_local std::string line;
    // Each builder replaces the whole string, so the ore text is drawn before the status text is
    // built in the same one.
    miningPanelOreLine(*asteroid, &line);
    drawTextInRect(client, line, panel, kOreBox, TextStyle::Regular14, kOreColour,
                   TextAlign::Leading, false);
    miningPanelStatusLine(client, *asteroid, &line);
    drawTextInRect(client, line, panel, kStatusBox, TextStyle::Regular14, kStatusColour,
                   TextAlign::Leading, false);
    const std::string_view label =
        miningPanelStopsMining(client, client->selectedAsteroid) ? "Stop Mining" : "Start Mining";
    drawButton(client, miningButtonRect(client), label, ButtonStyle::ChamferedCyan,
               miningButtonState(client), letterboxRect(client).height, 0.0f, false, 1.0f, {});
}

}  // namespace halcyra
