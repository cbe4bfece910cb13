/*
 * Draws the escort convoy's panel and the captions under the freighter from a single mission
 * status. The status is decoded once, its texts and their colours are built without the client,
 * and the drawing places them by the layout table's fractions. The captions hang from the shown
 * freighter point, which the route markers use too, so they stay with the sprite.
 */
#include "hud/escort/convoy_hud.h"

#include <cmath>

#include "client/game_client.h"
#include "frontend/escort/escort_rows.h"
#include "hud/escort/convoy_hud_texts.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/convoy_bars.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "render/world/world_scene.h"

namespace halcyra {

ConvoyHudLines convoyHudLines(const EscortMissionFields& mission) {
    ConvoyHudLines lines;
    // The cast cuts toward zero: a fraction of 0.999 reads 99%, so 100% shows only when the
    // product reaches 100.
    lines.freighter.format(kFreighterLinePattern, static_cast<int>(mission.fraction * 100.0f));
    // The timer counts whole seconds up: 89.2 s left still reads 01:30.
    const int seconds = static_cast<int>(std::ceil(mission.missionSeconds));
    // Minutes are not carried into hours: 3725 s reads 62:05.
    lines.timer.format(kTimerPattern, seconds / 60, seconds % 60);
    // The colour goes by the rounded seconds, so it changes together with the text: 89.2 s reads
    // 01:30 in the normal colour, 89.0 s reads 01:29 in the alert one.
    lines.timerColour = seconds >= kTimerAlertSeconds ? kConvoyTimerColour : kConvoyAlertColour;
    lines.enemyLocks.format(kEnemyLocksPattern, static_cast<unsigned>(mission.enemyLocks));
    lines.enemyLocksColour = mission.enemyLocks > 0 ? kConvoyAlertColour : kConvoyCalmColour;
    return lines;
}

WorldPoint shownFreighterPoint(const GameClient* client, const EscortMissionFields& mission) {
    if (client->freighterTrack.valid) return client->freighterTrack.position;
    return {mission.freighterX, mission.freighterY};
}

UiRect convoyHudPanelRect(const GameClient* client) {
    return subRect(letterboxRect(client), kConvoyPanel);
}

void drawConvoyHud(GameClient* client, const EscortMissionStatusImage* status) {
    if (!client->escortInstance) return;
    if (status == nullptr) status = client->network.escortMission();
    if (status == nullptr) return;
    const EscortMissionFields mission = escortMissionFields(*status);
    const WorldPoint freighter = shownFreighterPoint(client, mission);

    // Sends out what earlier drawing left waiting, so that it lands under the panel; the second
    // flush does the same for the panel before its texts and bars.
    flushAllLayers(client);
    const UiRect panel = convoyHudPanelRect(client);
    // The panel's colour has an alpha of 0.34, so it has to blend for the scene to show through.
    setWorldBlending(client, true);
    drawAccentPanel(client, panel, kConvoyPanelColour);
    flushAllLayers(client);

    const ConvoyHudLines lines = convoyHudLines(mission);
    drawTextInRect(client, lines.freighter.view(), panel, kFreighterLineBox, kConvoyTextStyle,
                   kConvoyFreighterColour, TextAlign::Leading, false);
    drawTextInRect(client, lines.timer.view(), panel, kTimerBox, kConvoyTextStyle,
                   lines.timerColour, TextAlign::Trailing, false);
    drawConvoyStatBar(client, panel, kShieldBarName, mission.shields, mission.maxShields,
                      kShieldBarRow, kConvoyShieldColour);
    drawConvoyStatBar(client, panel, kHullBarName, mission.hull, mission.maxHull, kHullBarRow,
                      kConvoyHullColour);
    drawTextInRect(client, lines.enemyLocks.view(), panel, kEnemyLocksBox, kConvoyTextStyle,
                   lines.enemyLocksColour, TextAlign::Leading, false);
    // Taking the upgrade changes only the row's label here.
    drawEscortLobbyRow(client, kConvoyUpgradeRow,
                       mission.upgradeTaken ? kUpgradedLabel : kUpgradeLabel, false);

    // Both captions can show at once: their drops of 180 and 250 Rz put the rescue one below the
    // attack one.
    if (mission.underAttack)
        drawWorldPointCaption(client, kUnderAttackCaption, freighter, kUnderAttackCaptionDrop,
                              kConvoyAlertColour);
    if (!client->entities[0].alive)
        drawWorldPointCaption(client, kRescueCaption, freighter, kRescueCaptionDrop,
                              kConvoyAlertColour);
}

}  // namespace halcyra
