/*
 * Draws the second display's window with the game's own drawing code by pointing the client at
 * other targets and back. A pass renders the world around the selected target into a texture,
 * switches size, mouse, draw target and text overlay to the window, draws either four cells or one
 * large chart, and restores everything before presenting. Draw targets and overlays change hands
 * by swapping, so a swap needs its twin before control leaves. Filled shapes and text queue up
 * while sprites draw at once, so the flushes between steps decide what covers what.
 */
#include "hud/companion/companion_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "frontend/display_menu.h"
#include "hud/comms/comms_drawing.h"
#include "hud/nav/flight_readouts.h"
#include "hud/nav/nav_panel_drawing.h"
#include "hud/targets/contact_list.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"
#include "render/camera.h"
#include "render/draw_target.h"
#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "rules/item_kinds.h"
#include "shell/companion/companion_chart.h"
#include "shell/companion/companion_display.h"
#include "shell/companion/companion_input.h"
#include "station/active_ship_record.h"

namespace halcyra {
namespace {

// The window's colours.
constexpr Color kCellFill{0.004f, 0.012f, 0.027f, 0.9f};
constexpr Color kCellOutline{0.65f, 0.68f, 0.7f, 0.1f};
constexpr Color kClearColour{0.008f, 0.012f, 0.028f, 1.0f};
constexpr Color kPlaceholder{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kTitleFill{0.008f, 0.027f, 0.052f, 0.78f};
constexpr Color kTitleText{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kRangeRing{0.77f, 0.58f, 1.0f, 0.65f};
constexpr Color kHoverText{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kEngagedRing{1.0f, 0.17f, 0.12f, 1.0f};
constexpr Color kIdleRing{0.78f, 0.8f, 0.82f, 1.0f};

// The panel area inside the view and the frame around it, as fractions of the view.
constexpr RectFraction kPanelArea{0.018f, 0.065f, 0.964f, 0.915f};
// The frame lies just outside the panels: its left edge is at 0.012 against 0.018 and its right at
// 0.988 against 0.982, so changing one rectangle alone can make the frame cut into the cells.
constexpr RectFraction kScreenFrame{0.012f, 0.058f, 0.976f, 0.928f};

// Texts and their places as fractions of their cells.
constexpr const char* kWaitingText = "WAITING FOR UPLINK";
constexpr const char* kSelectTargetText = "SELECT A TARGET";
constexpr const char* kNoTargetViewText = "TARGET VIEW UNAVAILABLE";
constexpr const char* kCommsOfflineText = "COMMS OFFLINE";
constexpr const char* kLiveViewTitle = "Sensors System (Live Target View)";
constexpr RectFraction kWaitingPlace{0.04f, 0.4f, 0.92f, 0.2f};
constexpr RectFraction kCellNotePlace{0.05f, 0.4f, 0.9f, 0.2f};
constexpr RectFraction kTitleBar{0.01f, 0.015f, 0.98f, 0.1f};
constexpr RectFraction kTitlePlace{0.035f, 0.025f, 0.93f, 0.09f};
constexpr RectFraction kStripPlace{0.025f, 0.845f, 0.95f, 0.13f};
// Ends at 0.842 of the cell's height, just above the strip that starts at 0.845, so the hint stays
// clear of the buttons.
constexpr RectFraction kHoverPlace{0.04f, 0.792f, 0.92f, 0.05f};

// The module buttons: the disc's share of the box, the icon's of the disc, the number's place.
constexpr float kButtonRadius = 0.45f;
constexpr float kIconHalfSize = 0.77f;
constexpr float kNumberTop = 0.73f;
constexpr float kNumberHeight = 0.25f;
constexpr float kRingWidth = 1.3f;
constexpr float kPageButtonScale = 0.8f;
constexpr int kDiscSegments = 40;

// The live view's range ring, and the detection range where no sensor array decides it.
constexpr int kRangeRingSegments = 256;
constexpr float kRangeRingWidth = 0.004f;
constexpr float kFixedDetectionRange = 4400.0f;

bool inWorld(const GameClient* client) {
    return !client->outOfWorld && !client->frontScreen && !client->uplinkFailureScreen;
}

// Stricter than `inWorld`, which is enough for the comms panel: the charts, live view and heading
// button also need an active zone and no transition, so comms can stay up beside the waiting note.
bool worldReady(const GameClient* client) {
    return inWorld(client) && client->network.isZoneActive() && client->zoneTransitionState == 0;
}

Color pulsed(const Color& base, float p) {
    return Color{p * base.r, p * base.g, p * base.b, 1.0f};
}

void drawNote(GameClient* client, const char* text, const UiRect& cell, const RectFraction& place,
              TextStyle style) {
    drawTextInRect(client, text, cell, place, style, kPlaceholder, TextAlign::Centre, false);
}

// The state the main frame depends on, kept across the companion's pass.
struct MainFrameState {
    int32_t width, height, mouseX, mouseY;
    uint8_t companionPass;
    // A full copy, because drawing the world a second time may take random numbers; putting it
    // back keeps the companion from shifting the main frame's sequence.
    std::mt19937 rng;
};

// Draws the world a second time, centred on the target, into the live-view texture.
bool drawLiveView(GameClient* client, WorldPoint target) {
    CompanionDisplay& companion = client->companion;
    const UiRect l = companionLiveViewRect(client);
    // Whole pixels, and at least one each way, so a collapsed cell still asks for a texture with
    // an area: 412.7 becomes 412 and 0.3 becomes 1.
    const auto w = static_cast<uint32_t>(std::max(1.0f, std::trunc(l.width)));
    const auto h = static_cast<uint32_t>(std::max(1.0f, std::trunc(l.height)));
    // Comes before any client state is changed here, so a failure can return with nothing to undo.
    if (!prepareLiveViewTarget(client, w, h)) return false;
    // The size is not put back in this function: the caller holds the main frame's values and sets
    // the window's size straight after the call.
    client->clientWidth = static_cast<int32_t>(w);
    client->clientHeight = static_cast<int32_t>(h);
    client->liveViewActive = 1;
    client->liveViewCentre = target;
    DrawTarget live{nullptr, companion.liveView};
    // From here `live` holds the previous target, and the second swap hands it back.
    std::swap(client->drawTarget, live);
    swapTextOverlays(client->textOverlay, companion.liveViewOverlay);
    drawFrame(client, false);
    // Queued geometry and text must go out while the texture is still the target; after the swaps
    // below they would land in another picture.
    flushAllLayers(client);
    swapTextOverlays(client->textOverlay, companion.liveViewOverlay);
    std::swap(client->drawTarget, live);
    client->liveViewActive = 0;
    return true;
}

// The live view's texture holds its rows bottom-up; it is drawn flipped back.
void drawLiveViewPicture(GameClient* client) {
    const UiRect l = companionLiveViewRect(client);
    const platform::GpuTexture* picture = platform::renderTextureColour(client->companion.liveView);
    drawSpriteRegion(client, {l.x + l.width / 2.0f, l.y + l.height / 2.0f}, l.width / 2.0f,
                     l.height / 2.0f, 0.0f, 1.0f, 1.0f, 0.0f, picture, 1.0f);
}

// Filled rectangles go into the geometry batch: the text layer would rasterise their whole area.
void fillRect(GameClient* client, const UiRect& r, const Color& colour) {
    drawFilledRect(client, {r.x, r.y}, r.width, r.height, colour);
}

void drawCells(GameClient* client, const CompanionCells& cells) {
    for (const UiRect& cell : {cells.chart, cells.nav, cells.liveView, cells.comms}) {
        fillRect(client, cell, kCellFill);
        fillRect(client, {cell.x, cell.y, cell.width, 1.0f}, kCellOutline);
        fillRect(client, {cell.x, cell.y + cell.height - 1.0f, cell.width, 1.0f}, kCellOutline);
        // The side lines start one pixel down and stop one pixel short, since the outline is
        // translucent and a corner drawn twice would stand out: a cell 300 high gets sides of 298.
        fillRect(client, {cell.x, cell.y + 1.0f, 1.0f, cell.height - 2.0f}, kCellOutline);
        fillRect(client, {cell.x + cell.width - 1.0f, cell.y + 1.0f, 1.0f, cell.height - 2.0f},
                 kCellOutline);
    }
}

void drawCompanionPanels(GameClient* client, bool ready, bool liveViewReady) {
    const CompanionCells cells = companionCells(client);
    drawCells(client, cells);
    flushGeometryBatch(client);  // under the sprites the panels draw at once
    if (ready) {
        companionDrawZoneNavChart(client);
        drawNavPanel(client);
    } else {
        drawNote(client, kWaitingText, cells.chart, kWaitingPlace, TextStyle::Bold26);
    }
    // The live picture is a sprite that draws at once, so the chart and nav panel have to be out
    // before it; the title bar and strip come later and lie over it.
    flushAllLayers(client);
    if (liveViewReady) {
        drawLiveViewPicture(client);
    } else {
        drawNote(client, ready ? kSelectTargetText : kNoTargetViewText, cells.liveView,
                 kCellNotePlace, TextStyle::Regular14);
    }
    fillRect(client, subRect(cells.liveView, kTitleBar), kTitleFill);
    drawTextInRect(client, kLiveViewTitle, cells.liveView, kTitlePlace, TextStyle::Semibold14,
                   kTitleText, TextAlign::Leading, false);
    drawCompanionModuleStrip(client);
    if (inWorld(client))
        drawCommsPanel(client);
    else
        drawNote(client, kCommsOfflineText, cells.comms, kCellNotePlace, TextStyle::Regular14);
}

// One module button's looks: where it is and how its ring pulses.
struct ModuleButton {
    UiRect box;
    Vec2 centre;
    float radius = 0.0f;
    bool onTarget = false;
    bool engaged = false;
    Color ring;
    int kind = 0;
};

// `index` is the place on the page and decides the box. `slot` is the module's own number and
// indexes the client's target, request and module arrays without a check, so it must be a valid
// slot.
ModuleButton moduleButton(const GameClient* client, int32_t index, int32_t slot, bool found) {
    ModuleButton b;
    b.box = companionWeaponButtonRect(client, index);
    b.radius = kButtonRadius * std::min(b.box.width, b.box.height);
    b.centre = {b.box.x + b.box.width / 2.0f, b.box.y + b.box.height / 2.0f};
    const auto s = static_cast<size_t>(slot);
    const ContactRef assigned = client->weaponTargets[s];
    const int32_t activity = client->slotRequestState[s];
    // A contact is identified by id and kind together. `found` is needed too: without it a cleared
    // assignment could match a cleared selection and count as on target.
    b.onTarget = found && assigned.id == client->selectedTarget.id &&
                 assigned.kind == client->selectedTarget.kind;
    // A positive request state counts as engaged by itself, zero only with a target assigned, and
    // a negative one not at all, even if a target id is still there.
    b.engaged = activity > 0 || (activity == 0 && assigned.id != 0);
    const float k = b.engaged ? 6.0f : 3.0f;
    // Moves the sine from -1..1 to 0.65..1, so the ring dims without going dark: a sine of 0 gives
    // 0.825. An engaged module pulses twice as fast as an idle one.
    const float p = (std::sin(k * client->clientClock) * 0.5f + 0.5f) * 0.35f + 0.65f;
    b.ring = pulsed(b.engaged ? kEngagedRing : kIdleRing, p);
    b.kind = client->moduleSlots[s].kind;
    return b;
}

void drawModuleHint(GameClient* client, const ModuleButton& b) {
    thread_local std::string hint;  // keeps its capacity while the pointer rests on a module
    hint.assign(itemKindName(b.kind));
    // The order of the tests matters: a module on the selected target may be engaged as well, and
    // must read STOP, while ASSIGN HERE is for one engaged elsewhere.
    hint += b.onTarget ? " · STOP" : b.engaged ? " · ASSIGN HERE" : " · ASSIGN";
    drawTextInRect(client, hint, companionCells(client).liveView, kHoverPlace, TextStyle::Regular12,
                   kHoverText, TextAlign::Centre, false);
}

}  // namespace

float companionDetectionRange(const GameClient* client) {
    if (client->escortInstance || client->unknownPortalFlag) return kFixedDetectionRange;
    return activeShipDetectionRange(client);
}

// Halves the panel area without rounding, so neighbouring cells share their edges. A view of 1000
// by 800 at the origin gives a panel area at (18, 52) of 964 by 732, cells of 482 by 366, and the
// comms cell at (500, 418).
CompanionCells companionCells(const GameClient* client) {
    const UiRect a = subRect(companionViewRect(client), kPanelArea);
    CompanionCells cells;
    cells.cw = a.width / 2.0f;
    cells.ch = a.height / 2.0f;
    cells.chart = UiRect{a.x, a.y, cells.cw, cells.ch};
    cells.nav = UiRect{a.x + cells.cw, a.y, cells.cw, cells.ch};
    cells.liveView = UiRect{a.x, a.y + cells.ch, cells.cw, cells.ch};
    cells.comms = UiRect{a.x + cells.cw, a.y + cells.ch, cells.cw, cells.ch};
    return cells;
}

UiRect companionStripRect(const GameClient* client) {
    return subRect(companionCells(client).liveView, kStripPlace);
}

void drawCompanionModuleStrip(GameClient* client) {
    const std::vector<int32_t> page = companionModulePage(client, client->companion.weaponPage);
    if (!page.empty()) fillRect(client, companionStripRect(client), kTitleFill);
    const bool found = companionTargetInfo(client) != nullptr;
    std::array<ModuleButton, kCompanionWeaponsPerPage> buttons{};
    const size_t count = std::min(page.size(), buttons.size());
    for (size_t b = 0; b < count; ++b) {
        buttons[b] = moduleButton(client, static_cast<int32_t>(b), page[b], found);
        drawFilledDisc(client, buttons[b].centre, buttons[b].radius, kTitleFill, kDiscSegments);
    }
    // The icons are sprites that draw at once: over the discs only once those are out.
    if (count > 0) flushAllLayers(client);
    // These are the companion's coordinates only inside its pass, where drawCompanionWindow has
    // put them into the client; the button boxes are in the same pixels.
    const Vec2 mouse{static_cast<float>(client->mouseX), static_cast<float>(client->mouseY)};
    for (size_t b = 0; b < count; ++b) {
        const ModuleButton& button = buttons[b];
        drawSprite(client, button.centre, kIconHalfSize * button.radius,
                   itemIconTexture(client, button.kind), 1.0f);
        drawCircle2D(client, button.centre, button.radius, button.ring,
                     std::max(1.0f, kRingWidth * uiScale(client)));
        // The label is the slot number counted from one, not the place on the page: slot 0 reads
        // 1, and a module keeps its number on whichever page it appears.
        drawTextInRect(client, std::to_string(page[b] + 1), button.box,
                       {0.0f, kNumberTop, 1.0f, kNumberHeight}, TextStyle::Regular12, button.ring,
                       TextAlign::Centre, false);
        if (rectContains(button.box, mouse.x, mouse.y)) drawModuleHint(client, button);
    }
    if (companionModuleList(client).size() <= kCompanionWeaponsPerPage) return;
    const float scale = kPageButtonScale * uiScale(client);
    for (const bool next : {false, true})
        drawButton(client, companionPageButtonRect(client, next), next ? ">" : "<",
                   ButtonStyle::RoundedRow, ButtonState::Normal, 0.0f, scale, true, 1.0f, {});
}

void drawLiveViewRangeRing(GameClient* client) {
    if (!client->liveViewActive) return;
    const Vec2 centre = worldToScreen(client, cameraCentre(client));
    const float radius = pixelsPerWorldUnit(client) * companionDetectionRange(client);
    if (!std::isfinite(radius) || radius <= 0.0f) return;
    flushBatchAndRestore2DStates(client);
    // A share of the picture's height, at least one pixel: 500 high gives 2, and anything under
    // 250 gives 1. `clientHeight` is the texture's height here, set by drawLiveView.
    const float width = std::max(1.0f, static_cast<float>(client->clientHeight) * kRangeRingWidth);
    drawRing(client, centre, radius, width, kRangeRing, kRangeRingSegments);
    flushGeometryAndResetBlend(client);
}

void drawCompanionWindow(GameClient* client, bool offscreen) {
    CompanionDisplay& companion = client->companion;
    platform::Window* window = companion.window;
    if (window == nullptr) return;
    if (!offscreen && (!platform::isWindowVisible(window) || platform::isWindowMinimized(window)))
        return;
    // Dealt with before any state is saved or switched, so the early return has nothing to
    // restore.
    if (companion.resizePending && !resizeCompanionTarget(client)) {
        companion.companionOpenFailed = 1;
        closeCompanionWindow(client, true);
        return;
    }
    if (client->device == nullptr || !companion.windowOverlay.initialised()) return;

    // Must be taken before drawLiveView, which overwrites the client's size.
    const MainFrameState saved{client->clientWidth, client->clientHeight,  client->mouseX,
                               client->mouseY,      client->companionPass, client->rng};
    const SensorContact* target = companionTargetInfo(client);
    const bool ready = worldReady(client);
    bool liveViewReady = false;
    // Skipped while the chart fills the window, since the picture would not be shown and the world
    // would be drawn a second time for nothing.
    if (ready && target != nullptr && !companion.chartOpen)
        liveViewReady = drawLiveView(client, WorldPoint{target->x, target->y});

    client->clientWidth = companion.clientWidth;
    client->clientHeight = companion.clientHeight;
    client->mouseX = companion.mouseX;
    client->mouseY = companion.mouseY;
    client->companionPass = 1;
    DrawTarget own{window, nullptr};
    std::swap(client->drawTarget, own);
    swapTextOverlays(client->textOverlay, companion.windowOverlay);
    client->textOverlay.clear();
    // The batch is shared with the main frame, not swapped like the overlay, so the caller must
    // have flushed its own geometry before this function runs or it never reaches the main
    // picture.
    client->geometryBatch.clear();
    bindDrawTarget(client);
    platform::clearTarget(client->device, kClearColour.r, kClearColour.g, kClearColour.b,
                          kClearColour.a);
    platform::setBlendMode(client->device, platform::BlendMode::Alpha);

    // An open chart takes the whole window only once the world is ready; until then the cells with
    // their waiting notes are drawn.
    if (!(companion.chartOpen && ready)) {
        drawCompanionPanels(client, ready, liveViewReady);
    } else {
        companionDrawZoneNavChart(client);
    }
    if (ready) companionDrawSetHeadingButton(client);
    flushAllLayers(client);
    drawScreenFrame(client, subRect(companionViewRect(client), kScreenFrame));
    drawDisplayMenu(client);
    flushAllLayers(client);

    // Mirrors the switch made before drawing. The flush just above has to come first, or text
    // still queued for the window would stay behind in its overlay.
    swapTextOverlays(client->textOverlay, companion.windowOverlay);
    std::swap(client->drawTarget, own);
    client->clientWidth = saved.width;
    client->clientHeight = saved.height;
    client->mouseX = saved.mouseX;
    client->mouseY = saved.mouseY;
    client->companionPass = saved.companionPass;
    client->rng = saved.rng;
    // The swap only changes the client's record of its target; binding makes later drawing go to
    // the main one again.
    bindDrawTarget(client);
    if (offscreen) return;
    uint32_t code = 0;
    // Presenting follows the restore, so a failure closes the window with the main frame's state
    // already back.
    if (!platform::presentWindow(client->device, window, 0, &code)) {
        companion.companionOpenFailed = 1;
        closeCompanionWindow(client, true);
    }
}

}  // namespace halcyra
