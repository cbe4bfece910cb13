/*
 * Turns a press in the flight view into the target of the context menu. pickTargetAtCursor tries
 * the HUD's own contacts first, the list rows and lock cards, and searches the world only if no
 * HUD element covers the point. The result is left in client->menuTarget and client->menuAnchor. A
 * ContactRef with id 0 stands for "nothing found" throughout, so each lookup can be tested and
 * overridden by the next.
 */
#include "hud/targets/target_picking.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "hud/targets/contact_list.h"
#include "hud/targets/target_list.h"
#include "hud/targets/target_locks.h"
#include "render/camera.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "shell/audio_engine.h"
#include "sim/commands/input_panels.h"
#include "sim/flight/flight_controls.h"
#include "sim/zones/world_hazards.h"

namespace halcyra {

namespace {

// A contact smaller than this on screen is still picked this near its centre, as a fraction of
// the letterbox height.
constexpr float kMinimumPickRadius = 0.008f;

// Where the world shows the contact: its live ship, pilot or zone object, else where the
// sensors place it.
WorldPoint contactWorldPoint(const GameClient* client, const SensorContact& c) {
    // A ship or pilot that has no live counterpart falls out of its branch to the sensor position
    // at the end; it is not looked up as a zone object.
    if (c.kind == kContactMachineShip) {
        if (const ZoneEntity* ship = findMirroredShip(client, c.id)) return {ship->x, ship->y};
    } else if (c.kind == kContactPilot) {
        if (const ZonePilot* pilot = findZonePilot(client, c.id)) return zonePilotPoint(*pilot);
    } else if (const WorldObstacle* o = findActiveWorldObject(client, static_cast<int32_t>(c.id))) {
        return {o->x, o->y};
    }
    return {c.x, c.y};
}

ContactRef listRowAt(const GameClient* client, float x, float y) {
    // The row index is only meaningful for this same set of rows, so the hit test and the lookup
    // share one copy.
    const VisibleTargetRows rows = visibleTargetRows(client);
    const int32_t row = targetRowAt(client, rows, x, y);
    if (row < 0) return {};
    const SensorContact& c = rows.contacts[static_cast<size_t>(row)];
    return {c.id, c.kind};
}

ContactRef lockCardContactAt(const GameClient* client, float x, float y) {
    const int32_t card = lockCardAt(client, x, y);
    return card < 0 ? ContactRef{} : client->lockedTargets[static_cast<size_t>(card)];
}

// The contact whose centre lies nearest the point within its pick radius; the earlier of the
// list on equal distances.
ContactRef worldContactAt(const GameClient* client, float x, float y) {
    const float minimum = kMinimumPickRadius * letterboxRect(client).height;
    const float ppu = pixelsPerWorldUnit(client);
    ContactRef best;
    float bestDistance = 0.0f;
    for (const SensorContact& c : currentContacts(client)) {
        const ContactRef ref{c.id, c.kind};
        if (findContact(client, ref) == nullptr) continue;
        const Vec2 s = worldToScreen(client, contactWorldPoint(client, c));
        const float distance = std::hypot(s.x - x, s.y - y);
        // With a letterbox 1000 high the minimum is 8 pixels. A contact of radius 2 at 3 pixels
        // per unit covers only 6, so it is picked within 8.
        const float radius = std::max(minimum, c.radius * ppu);
        // Written as a negation so that a distance that is not a number is rejected too.
        if (!(distance <= radius)) continue;
        if (best.id == 0 || distance < bestDistance) {
            best = ref;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

bool pickTargetAtCursor(GameClient* client, float x, float y) {
    pruneTargetLocks(client);
    if (!worldInputAllowed(client)) return false;
    // An open filter menu uses up the press: it closes, and nothing beneath it is picked.
    if (client->filterMenuOpen) {
        client->filterMenuOpen = 0;
        return true;
    }
    // Both close before the search, so a press on empty space still dismisses them although it
    // returns false.
    closeTargetMenu(client);
    closeMiningPanel(client);

    ContactRef picked = listRowAt(client, x, y);
    // A lock card wins over a list row at the same point.
    if (const ContactRef card = lockCardContactAt(client, x, y); card.id != 0) picked = card;
    if (picked.id == 0) {
        if (isOverHudPanel(client, x, y) || pointerOverHud(client, x, y)) return true;
        picked = worldContactAt(client, x, y);
        if (picked.id == 0) return false;
    }
    client->menuTarget = picked;
    const UiRect L = letterboxRect(client);
    // Stored as fractions of the letterbox, not pixels: with its left edge at 100 and a width of
    // 1600, a press at x = 500 gives 0.25. The lower bound of 1 keeps a letterbox without size
    // from dividing by zero.
    client->menuAnchor = {(x - L.x) / std::max(L.width, 1.0f),
                          (y - L.y) / std::max(L.height, 1.0f)};
    stopThrust(client);
    return true;
}

}  // namespace halcyra
