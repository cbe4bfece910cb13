/*
 * Draws one pilot's name label from the raw bytes of its zone record: a leader line, an underline
 * and the name, plus a circle round the ship in escort mode. The label's rectangle comes from
 * worldLabelRect, while the ship's own screen point decides whether anything appears at all. One
 * hostility test sets the colour shared by all the parts.
 */
#include "hud/targets/ship_labels.h"

#include <algorithm>
#include <span>
#include <string>

#include "client/game_client.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/world/world_scene.h"
#include "rules/byte_codec.h"
#include "rules/ship_classes.h"
#include "sim/combat/target_locking.h"

namespace halcyra {

namespace {

constexpr uint8_t kLabelHidden = 0x20;
constexpr size_t kZonePilotSquadOffset = 172;
constexpr Color kHostileLabel{1.0f, 0.32f, 0.22f, 1.0f};
constexpr Color kFriendlyLabel{0.35f, 1.0f, 1.0f, 1.0f};

}  // namespace

void drawShipLabel(GameClient* client, const ZonePilot& pilot) {
    const std::span<const uint8_t, kZonePilotSize> record(pilot);
    if (loadU8<kZonePilotFlagsOffset>(record) & kLabelHidden) return;
    // The training arena's override is what the network step keeps from the server.
    const bool hostile = isSquadHostile(client, loadU16<kZonePilotSquadOffset>(record),
                                        client->trainingArenaActive != 0);
    const Color colour = hostile ? kHostileLabel : kFriendlyLabel;

    const float W = static_cast<float>(client->clientWidth);
    const float H = static_cast<float>(client->clientHeight);
    const UiRect label = worldLabelRect(client, pilot);
    const Vec2 s = worldToScreen(
        client, {loadF32<kZonePilotXOffset>(record), loadF32<kZonePilotYOffset>(record)});
    // Tests the ship's centre, not the label, so a ship whose centre has left the window loses its
    // label even if part of the hull still shows. Points exactly on the border count as inside.
    if (s.x < 0.0f || s.y < 0.0f || s.x > W || s.y > H) return;

    const float hull = shipClass(loadU8<kZonePilotHullClassOffset>(record)).drawSize;
    const float u = hudUnit(W, H);
    const float ppu = pixelsPerWorldUnit(client);
    const float width = std::max(uiScale(client), 1.0f);
    // The leader meets the underline at its left end when the ship is left of the label, otherwise
    // at its right end. For a label from x = 300 to 380, a ship at 250 gives 300 and one at 350
    // gives 380.
    const float g = s.x < label.x ? label.x : label.x + label.width;
    const float l = label.y + label.height;
    const Vec2 m = normalize2({g - s.x, l - s.y});
    // The line starts just outside the drawn hull.
    const float gap = 0.008f * u + ppu * hull / kReferenceZoom;
    // m has unit length, so gap is a distance in pixels along the line towards the underline.
    drawThickLine(client, {s.x + m.x * gap, s.y + m.y * gap}, {g, l}, width, colour);
    drawThickLine(client, {label.x, l}, {label.x + label.width, l}, width, colour);
    flushGeometryAndResetBlend(client);

    thread_local std::string name;  // keeps its capacity between frames
    pilotDisplayName(pilot, &name);
    drawTextInRect(client, name, label, {0.02f, 0.0f, 0.96f, 1.0f}, TextStyle::Regular14, colour,
                   TextAlign::Leading, false);
    if (client->escortMode) {
        // The margin of 8 is added before scaling by ppu, so it grows with the zoom: at 2 pixels
        // per world unit it is 16 pixels.
        client->textOverlay.addCircle(s.x, s.y, ppu * (hull / kReferenceZoom + 8.0f),
                                      std::max(1.5f * uiScale(client), 1.0f),
                                      Color{colour.r, colour.g, colour.b, 0.65f});
    }
}

}  // namespace halcyra
