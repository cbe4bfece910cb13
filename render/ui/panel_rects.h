#pragma once
// Rectangles and hit tests of the panels that the HUD, the dialogs and the Astronav draw and that
// the window procedure and the world commands test against: the system feed, the target context
// menu, the squad number dialog, the Astronav, the spectator's top bar, the screen bounds of a
// locked target, the HUD panel test and the gate of world input. Every function recomputes its
// rectangles from the client state on each call, so what is drawn is what is hit.

#include <array>
#include <cstdint>

#include "net/messages/zone_snapshot.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "sim/flight/flight_controls.h"

namespace halcyra {

struct GameClient;
struct ZoneEntity;

// System feed.
bool systemFeedAvailable(const GameClient* client);
bool systemFeedVisible(const GameClient* client);
UiRect systemFeedCollapsedRect(const GameClient* client);
UiRect systemFeedPanelRect(const GameClient* client);

// Target context menu: the inspect card, the range-preset page or the main page, by the menu's
// state. Items past the page's count have no rectangle and are never hit.
int targetMenuItemCount(const GameClient* client);
UiRect targetMenuRect(const GameClient* client);
UiRect targetMenuItemRect(const GameClient* client, int item);
bool hitTargetMenuItem(const GameClient* client, int item, float x, float y);
bool targetMenuItemEnabled(const GameClient* client, int item);
// The ring the sectors lie on, as fractions of the menu square's side from its centre.
inline constexpr float kTargetMenuRingInner = 0.255f;
inline constexpr float kTargetMenuRingOuter = 0.475f;
// The sectors of the page shown: how many, the centre angle of one (screen angles, y down) and
// the angular width of each.
int targetMenuSectorCount(const GameClient* client);
float targetMenuSectorAngle(const GameClient* client, int item);
float targetMenuSectorWidth(const GameClient* client);

// Squad number dialog.
UiRect squadDialogRect(const GameClient* client);
// 0 the left button, 1 the right one, -1 none.
int hitSquadDialogButton(const GameClient* client, float x, float y);
bool hitSquadNumberField(const GameClient* client, float x, float y);

// Whether the flight view may open the Astronav layer map.
bool canOpenAstronav(const GameClient* client);

// Spectator view: 0 "OVERVIEW  HOME", 1 "RETURN  ESC", -1 none.
int hitTopBarButton(const GameClient* client, float x, float y);
// Centres the overview on the training grounds, following nobody, with the whole arena in view.
void fitTrainingArenaView(GameClient* client);

// The live ship slot mirroring the server's ship `id`, and the zone pilot record of pilot `id`;
// null when there is none.
const ZoneEntity* findMirroredShip(const GameClient* client, uint32_t id);
const ZonePilot* findZonePilot(const GameClient* client, uint32_t id);

// The screen rectangle of a locked target (with the circular flag its round outline, else its
// hull's bounding box), with a small margin. False when the target is not locked, gone, or
// entirely off screen, and in the views that show no locks.
bool targetScreenBounds(const GameClient* client, ContactRef ref, bool circular, UiRect& bounds);

// Whether the point lies on the nearby-target list, its filter menu or a locked-target card.
bool isOverHudPanel(const GameClient* client, float x, float y);

// Whether world and flight input (keys and clicks) may act now: not while a modal screen,
// dialog, transfer, docked screen, the casino or the spectator view is up.
bool worldInputAllowed(const GameClient* client);

}  // namespace halcyra
