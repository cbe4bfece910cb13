/*
 * Produces the texts shown during and after a training match and draws them, along with the rings
 * around orienting ships. Choosing the words is kept apart from drawing: trainingStatusText and
 * trainingResultText read the client's training state, and the draw functions place what they
 * return. Counts shown to the pilot go through countedSeconds and formatCount, so the status line
 * and the ring captions round alike.
 */
#include "hud/training/training_displays.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/game_client.h"
#include "hud/training/training_texts.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "render/world/world_drawing.h"
#include "rules/hull_shapes.h"
#include "sim/missions/training_arena.h"

namespace halcyra {

namespace {

using namespace training_look;

// Whole seconds left as the displays count them: any part of a second shows as a full one.
int countedSeconds(float seconds) {
    return static_cast<int>(std::ceil(seconds));
}

// The result points into the caller's buffer and is valid only as long as that is. snprintf
// reports the length the full text would have had, so it is capped at 63, the most the buffer
// holds beside the terminator. A formatting error gives an empty text.
std::string_view formatCount(std::array<char, 64>& buffer, const char* format, int count) {
    const int n = std::snprintf(buffer.data(), buffer.size(), format, count);
    if (n <= 0) return {};
    return {buffer.data(), std::min(static_cast<size_t>(n), buffer.size() - 1)};
}

}  // namespace

// A point exactly on the border counts as outside. A negative margin widens the area instead of
// shrinking it.
bool isInsideTrainingArena(WorldPoint centre, float x, float y, float margin) {
    return std::fabs(x - centre.x) < kArenaHalfX - margin &&
           std::fabs(y - centre.y) < kArenaHalfY - margin;
}

// Orientation takes precedence over a held exit, and the plain mode name appears only when neither
// runs. A counted first line is a view into out->firstBuffer, so the struct is filled in place: a
// copy's view would still point at the original's buffer.
void trainingStatusText(const GameClient* client, TrainingStatusText* out) {
    const bool duelist = client->trainingSparring != 0;
    out->second = duelist ? kStatusLine.sparringRules : kStatusLine.freeForAllRules;
    out->firstColour = kCyan;
    if (client->arenaOrientationSeconds > 0.0f) {
        out->first = formatCount(out->firstBuffer, kStatusLine.orienting,
                                 countedSeconds(client->arenaOrientationSeconds));
        out->firstColour = kAmber;
    } else if (client->trainingExitSeconds > 0.0f) {
        // The exit timer counts up, so the time left is the hold time minus it: after 1.4 seconds
        // 3.6 remain, shown as 4.
        out->first = formatCount(out->firstBuffer, kStatusLine.exiting,
                                 countedSeconds(kExitHoldSeconds - client->trainingExitSeconds));
    } else {
        out->first = duelist ? kStatusLine.sparring : kStatusLine.freeForAll;
    }
}

TrainingResultText trainingResultText(const GameClient* client) {
    if (client->trainingRingOut)
        return {kResultBanner.outOfBounds, kRed, kResultBanner.boundaryEnforced};
    if (client->trainingVictory)
        return {kResultBanner.victory, kCyan, kResultBanner.duelistDefeated};
    return {kResultBanner.defeat, kRed, kResultBanner.duelistWins};
}

void drawTrainingStatusLine(GameClient* client) {
    if (!client->trainingArenaActive || client->docked || client->outOfWorld) return;
    TrainingStatusText text;
    trainingStatusText(client, &text);
    const UiRect box = subRect(letterboxRect(client), kStatusLine.box);
    drawTextInRect(client, text.first, box, kStatusLine.first, TextStyle::Semibold18,
                   text.firstColour, TextAlign::Centre, false);
    drawTextInRect(client, text.second, box, kStatusLine.second, TextStyle::Regular12, kGold,
                   TextAlign::Centre, false);
}

void drawTrainingResult(GameClient* client) {
    const UiRect L = letterboxRect(client);
    const UiRect panel = subRect(L, kResultBanner.panel);
    drawAccentPanel(client, panel, kResultBanner.panelFill);
    const TrainingResultText text = trainingResultText(client);
    drawTextInRect(client, text.headline, panel, kResultBanner.headline, TextStyle::Bold26,
                   text.headlineColour, TextAlign::Centre, false);
    drawTextInRect(client, text.second, panel, kResultBanner.secondLine, TextStyle::Semibold18,
                   kGold, TextAlign::Centre, false);
    // The footer is placed in the letterbox, not the panel, so it sits near the bottom of the
    // screen, apart from the banner.
    drawTextInRect(client, kResultBanner.returning, L, kResultBanner.footer, TextStyle::Regular16,
                   kPale, TextAlign::Centre, false);
}

void drawOrientationCountdown(GameClient* client, WorldPoint position, int32_t hullClass,
                              int32_t designIndex, float secondsLeft) {
    // Also turns away a value that is not a number.
    if (!(secondsLeft > 0.0f)) return;
    const OrientationRingTable& t = kOrientationRing;
    const float p = pixelsPerWorldUnit(client);
    // Sizes are world units turned into pixels, so the rings grow with the zoom. A hull radius of
    // 40 at 2 pixels per unit gives an inner ring of (40 + 25) * 2 = 130 pixels, an outer one of
    // 146 and a caption 190 above the centre. The line thicknesses are passed unscaled.
    const float r = (hullClassRadius(hullClass, designIndex) + t.hullPadding) * p;
    const Vec2 at = worldToScreen(client, position);
    drawRing(client, at, r, t.innerThickness, kAmber, t.segments);
    drawRing(client, at, r + t.outerOffset * p, t.outerThickness, kPale, t.segments);
    std::array<char, 64> caption{};
    drawWorldCaption(client, formatCount(caption, t.caption, countedSeconds(secondsLeft)),
                     {at.x, at.y - (r + t.captionOffset * p)}, kAmber);
}

}  // namespace halcyra
