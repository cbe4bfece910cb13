/*
 * Paints the upgrade choice as an opaque-order overlay: it first flushes what was queued, then
 * lays down a fill and frame, the fixed texts, one row per upgrade and a closing row. It only
 * draws; the mission record decides whether the text invites a choice or says the upgrade is used,
 * and the docked flag decides the closing label.
 */
#include "frontend/escort/mission_upgrade_panel.h"

#include "client/game_client.h"
#include "frontend/escort/escort_rows.h"
#include "frontend/escort/escort_texts.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "sim/missions/escort_mission.h"

namespace halcyra {

namespace {

using namespace mission_upgrade_screen;

constexpr int32_t kFirstUpgradeRow = 8;
constexpr int32_t kCloseRow = 13;

void drawSpot(GameClient* client, std::string_view text, const EscortTextSpot& spot) {
    drawEscortLobbyText(client, text, spot.rect, spot.style, spot.colour, false);
}

// Without a mission record the answer is no, so the panel then shows the used text.
bool upgradeStillFree(const GameClient* client) {
    const EscortMissionStatusImage* mission = client->network.escortMission();
    return mission != nullptr && !escortMissionFields(*mission).upgradeTaken;
}

}  // namespace

void drawMissionUpgradePanel(GameClient* client) {
    // The panel covers the HUD or the docked pages drawn before it.
    flushAllLayers(client);
    const UiRect L = letterboxRect(client);
    if (!(L.width > 0) || !(L.height > 0)) return;
    drawFilledRect(client, {L.x, L.y}, L.width, L.height, kFill);
    drawScreenFrame(client, subRect(L, kFrame));

    drawSpot(client, kTitle, kTitleSpot);
    drawSpot(client, kBriefing, kBriefingSpot);
    drawSpot(client, kEquipment, kEquipmentSpot);
    drawSpot(client, upgradeStillFree(client) ? kChoose : kUsed, kChoiceSpot);

    // Names, descriptions and rectangles are matched by index, so the three tables must stay in
    // step. Upgrade i takes row 8 + i, which leaves rows 8 to 12 before the close row at 13.
    for (size_t i = 0; i < kUpgradeNames.size(); ++i) {
        drawEscortLobbyRow(client, kFirstUpgradeRow + static_cast<int32_t>(i), kUpgradeNames[i],
                           false);
        drawEscortLobbyText(client, kUpgradeDescriptions[i], kDescriptionRects[i],
                            kDescriptionStyle, kDescriptionColour, true);
    }
    drawEscortLobbyRow(client, kCloseRow, client->docked ? kUndockLabel : kCloseLabel, false);
}

}  // namespace halcyra
