/*
 * Answers where panels and menus lie, which part of them a point hits and whether an action is
 * open now. Rectangles are computed afresh on each call, and the hit tests start from the same
 * rectangle functions, so a menu's place and its hit area move together. For the target menu, the
 * page flags pick the sector count, the angles and the meaning of an item number, and the item
 * functions build on those. The client is read, not written, except by fitTrainingArenaView, which
 * sets the spectator view.
 */
#include "render/ui/panel_rects.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "client/game_client.h"
#include "frontend/active_pilots/active_pilots_overlay.h"
#include "frontend/session_status.h"
#include "hud/targets/contact_list.h"
#include "hud/targets/target_list.h"
#include "hud/training/arena_watch.h"
#include "net/messages/zone_snapshot.h"
#include "render/camera.h"
#include "render/ui/ui_layout.h"
#include "rules/byte_codec.h"
#include "rules/frequency_layers.h"
#include "rules/hull_shapes.h"
#include "sim/collision/entity_shape.h"
#include "sim/combat/target_locking.h"
#include "sim/events/network_step.h"
#include "sim/missions/training_arena.h"
#include "sim/modules/mining.h"
#include "sim/zones/world_hazards.h"
#include "sim/zones/zone_bounds.h"
#include "station/active_ship_record.h"

namespace halcyra {
namespace {

float clientWidthF(const GameClient* c) {
    return static_cast<float>(c->clientWidth);
}
float clientHeightF(const GameClient* c) {
    return static_cast<float>(c->clientHeight);
}

float hudUnitOf(const GameClient* c) {
    return hudUnit(clientWidthF(c), clientHeightF(c));
}

bool hasArea(const UiRect& r) {
    return r.width > 0.0f && r.height > 0.0f;
}

// The pilot guide is where module hotkeys are rebound; a rebind entry waits for the next key.
bool moduleHotkeyRebindMode(const GameClient* c) {
    return c->pilotGuideOpen != 0;
}
bool hotkeyKeyCapturePending(const GameClient* c) {
    return c->hotkeyRebindSlot >= 0;
}

// The wreckage field has a number of its own that replaces the zone kind. Both the astronav check
// and the pilot check in targetScreenBounds compare against this result.
uint32_t currentZoneNumber(const GameClient* c) {
    return c->inAlienWreckageField ? kAlienWreckageZoneNumber
                                   : static_cast<uint32_t>(c->currentZoneKind);
}

// ---- Target context menu ----

constexpr float kMenuSide = 0.39f;  // of the letterbox height
// Sector widths are in radians and slightly less than an even share: about 56.8 of 60 degrees here
// and 86.8 of 90 on the main page, which leaves a gap of some 3 degrees between neighbours.
constexpr float kRangeSectorWidth = 0.9921976f;
constexpr float kMainSectorWidth = 1.5157964f;
constexpr int kRangePageItems = 9;
constexpr int kRangePageSectors = 6;
constexpr int kMainPageSectors = 4;
// Main page sectors 0-3: down, left, right, up (screen y grows downwards).
constexpr std::array<float, 4> kMainSectorAngles = {kHalfTurn * 0.5f, kHalfTurn, 0.0f,
                                                    -kHalfTurn * 0.5f};
// The buttons under the ring, as fractions of the menu square.
constexpr UiRect kCentreBox{0.335f, 0.407f, 0.33f, 0.15f};
constexpr UiRect kUpperButton{0.355f, 0.564f, 0.29f, 0.075f};
constexpr UiRect kLowerButton{0.355f, 0.652f, 0.29f, 0.075f};
constexpr UiRect kInspectCloseBox{0.72f, 0.04f, 0.23f, 0.10f};
// OPEN reaches a salvage container only this close.
constexpr float kOpenContainerRange = 1000.0f;

bool onInspectCard(const GameClient* c) {
    return c->inspectOpen != 0;
}
// The inspect card wins when both flags are set, so the two pages exclude one another.
bool onRangePage(const GameClient* c) {
    return !onInspectCard(c) && c->rangeSubmenuOpen != 0;
}

bool contactWithin(const GameClient* c, const SensorContact& contact, float range) {
    const ZoneEntity& own = c->entities[0];
    const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, WorldPoint{contact.x, contact.y});
    return d.x * d.x + d.y * d.y <= range * range;
}

// ---- Locked target bounds ----

struct LocalExtents {
    float minX, minY, maxX, maxY;
};

LocalExtents squareExtents(float r) {
    return {-r, -r, r, r};
}
LocalExtents shapeExtents(const CollisionShape& s) {
    return {s.minX, s.minY, s.maxX, s.maxY};
}

// For these kinds targetScreenBounds keeps the contact's own position and radius instead of using
// a hull shape.
bool isStructureShape(uint8_t shapeKind) {
    return shapeKind == 6 || (shapeKind >= 13 && shapeKind <= 20);
}

}  // namespace

// ---- System feed ----

bool systemFeedAvailable(const GameClient* c) {
    return !c->outOfWorld && !c->frontScreen && !c->docked && !c->hangarShipListMode &&
           !c->inCasino && !c->astronavOpen && !moduleHotkeyRebindMode(c) && !c->diagnosticsOpen &&
           c->zoneTransitionState == 0 && !(c->blackHoleBannerTimer > 0.0f) &&
           !isOnlinePlayActive(c);
}

bool systemFeedVisible(const GameClient* c) {
    return systemFeedAvailable(c) && (c->systemFeedOpened || c->systemFeedShowTimer > 0.0f);
}

namespace {

// Both feed rectangles lie in HUD box 2; in an escort instance the convoy strip takes its top.
UiRect systemFeedRect(const GameClient* c, float fy, float fw, float fh) {
    // The box is 0.48 of the HUD unit on a side, set in by 0.018, and the arguments are fractions
    // of it. With a unit of 1000 the collapsed strip lies at 18, 55 and is 204 by 32 pixels.
    const float u = hudUnitOf(c);
    const float e = 0.48f * u;
    UiRect r{0.018f * u, 0.018f * u + fy * e, fw * e, fh * e};
    if (c->escortInstance) r.y += 0.14f * letterboxRect(c).height;
    return r;
}

}  // namespace

UiRect systemFeedCollapsedRect(const GameClient* c) {
    return systemFeedRect(c, 0.077f, 0.425f, 0.067f);
}

UiRect systemFeedPanelRect(const GameClient* c) {
    return systemFeedRect(c, 0.188f, 1.0f, 0.36f);
}

// ---- Target context menu ----

int targetMenuSectorCount(const GameClient* c) {
    if (onInspectCard(c)) return 0;
    return onRangePage(c) ? kRangePageSectors : kMainPageSectors;
}

float targetMenuSectorAngle(const GameClient* c, int item) {
    // Six sectors 60 degrees apart, the first straight up and the rest clockwise on screen: item 1
    // is at -30 degrees and item 3 straight down at 90.
    if (onRangePage(c)) return static_cast<float>(item) * kHalfTurn / 3.0f - kHalfTurn * 0.5f;
    return kMainSectorAngles[static_cast<size_t>(std::clamp(item, 0, kMainPageSectors - 1))];
}

float targetMenuSectorWidth(const GameClient* c) {
    return onRangePage(c) ? kRangeSectorWidth : kMainSectorWidth;
}

int targetMenuItemCount(const GameClient* c) {
    if (onInspectCard(c)) return 1;
    if (onRangePage(c)) return kRangePageItems;
    // The four sectors and the centre make five; item 5 exists only for kinds from
    // kContactAsteroid upwards, so the numeric order of the kinds matters here.
    return c->menuTarget.kind < kContactAsteroid ? 5 : 6;
}

UiRect targetMenuRect(const GameClient* c) {
    const UiRect L = letterboxRect(c);
    const float ax = c->menuAnchor.x;
    const float ay = c->menuAnchor.y;
    // The anchor is a fraction of the letterbox and becomes the card's middle. The upper limits
    // are 1 less the card's size, 0.66 and 0.56, so the card stays inside even with the anchor at
    // an edge.
    if (onInspectCard(c)) {
        return {L.x + L.width * std::clamp(ax - 0.17f, 0.0f, 0.66f),
                L.y + L.height * std::clamp(ay - 0.22f, 0.0f, 0.56f), 0.34f * L.width,
                0.44f * L.height};
    }
    const float side = kMenuSide * L.height;
    // The menu is square in pixels, so its side has to be turned into a fraction of the width.
    // With a letterbox of 1600 by 900 the side is 351 and d about 0.22, which keeps the left edge
    // between 0 and 0.78.
    const float d = side / L.width;
    return {L.x + L.width * std::clamp(ax - d * 0.5f, 0.0f, 1.0f - d),
            L.y + L.height * std::clamp(ay - 0.195f, 0.0f, 0.61f), side, side};
}

UiRect targetMenuItemRect(const GameClient* c, int item) {
    const UiRect R = targetMenuRect(c);
    if (onInspectCard(c)) return subRect(R, kInspectCloseBox);
    const bool rangePage = onRangePage(c);
    if (item >= 0 && item < targetMenuSectorCount(c)) {
        const float phi = targetMenuSectorAngle(c, item);
        // A box of 0.27 by 0.11 centred 0.365 out along the sector's angle. The downward main
        // sector is centred at 0.5, 0.865, so its box starts at 0.365, 0.81. Hits on a sector are
        // tested against the ring, not this box.
        return subRect(R, 0.5f + 0.365f * std::cos(phi) - 0.135f,
                       0.5f + 0.365f * std::sin(phi) - 0.055f, 0.27f, 0.11f);
    }
    if (!rangePage && item == 4) return subRect(R, kCentreBox);
    if (!rangePage && item == 5) return subRect(R, kUpperButton);
    if (rangePage && item == 6) return subRect(R, kCentreBox);
    if (rangePage && item == 7) return subRect(R, kUpperButton);
    if (rangePage && item == 8) return subRect(R, kLowerButton);
    return {};
}

bool hitTargetMenuItem(const GameClient* c, int item, float x, float y) {
    if (item < 0 || item >= targetMenuItemCount(c)) return false;
    if (!onInspectCard(c) && item < targetMenuSectorCount(c)) {
        const UiRect R = targetMenuRect(c);
        if (!hasArea(R) || !rectContains(R, x, y)) return false;
        const float dx = (x - R.x) / R.width - 0.5f;
        const float dy = (y - R.y) / R.height - 0.5f;
        const float rho = std::sqrt(dx * dx + dy * dy);
        // The corners of the square and the hole in the ring belong to no sector.
        if (rho < kTargetMenuRingInner || rho > kTargetMenuRingOuter) return false;
        const float halfWidth = targetMenuSectorWidth(c) * 0.5f;
        // The difference has to be wrapped because atan2 jumps at the left: a point at -3.1
        // against the left sector at 3.14 differs by -6.24, which wraps to 0.04 and so hits.
        return std::fabs(wrapAngle(std::atan2(dy, dx) - targetMenuSectorAngle(c, item))) <=
               halfWidth;
    }
    return rectContains(targetMenuItemRect(c, item), x, y);
}

bool targetMenuItemEnabled(const GameClient* c, int item) {
    if (item < 0 || item >= targetMenuItemCount(c)) return false;
    // While the server flies the ship it ignores new steering orders.
    if (isPilotShipLaunched(c)) {
        // On the range page this leaves only item 8, on the main page items 0, 4 and 5, which
        // still have to pass the checks below.
        if (onRangePage(c) && item != 8) return false;
        if (!onRangePage(c) && !onInspectCard(c) && item >= 1 && item <= 3) return false;
    }
    const ContactRef target = c->menuTarget;
    const SensorContact* contact = findContact(c, target);
    if (onRangePage(c) || onInspectCard(c) || item == 5) return contact != nullptr;
    if (item == 4) {
        switch (target.kind) {
            case kContactMachineShip:
            case kContactPilot:
                return contact != nullptr;
            case kContactAsteroid:
                return contact != nullptr &&
                       findActiveWorldObject(c, static_cast<int32_t>(target.id)) != nullptr &&
                       isMiningAvailable(c);
            case kContactContainer:
                return contact != nullptr && contactWithin(c, *contact, kOpenContainerRange);
            default:
                return false;
        }
    }
    if (item == 0) {
        if (contact == nullptr) return false;
        // A target already locked stays enabled when the locks are used up; the limit applies only
        // to a new one.
        return isContactLocked(c, target) ||
               static_cast<int>(c->lockedTargets.size()) < activeShipMaxTargetLocks(c);
    }
    return contact != nullptr;
}

// ---- Squad number dialog ----

UiRect squadDialogRect(const GameClient* c) {
    // Without an open dialog this is the panel's content area, so a hit test must check the flag
    // first, as squadDialogFractions does.
    if (c->squadDialogOpen) {
        const UiRect L = letterboxRect(c);
        return subRect(L, 0.29f, 0.30f, 0.42f, 0.36f);
    }
    const PanelLayout p = computePanelLayout(c);
    return {p.contentX, p.contentTop, p.contentWidth, p.contentBottom - p.contentTop};
}

namespace {

// The point as fractions of the open dialog; false when the dialog is closed or misses it.
bool squadDialogFractions(const GameClient* c, float x, float y, float& fx, float& fy) {
    if (!c->squadDialogOpen) return false;
    const UiRect D = squadDialogRect(c);
    if (!hasArea(D) || !rectContains(D, x, y)) return false;
    fx = (x - D.x) / D.width;
    fy = (y - D.y) / D.height;
    return true;
}

}  // namespace

int hitSquadDialogButton(const GameClient* c, float x, float y) {
    float fx = 0, fy = 0;
    if (!squadDialogFractions(c, x, y, fx, fy)) return -1;
    if (fy < 0.79f || fy > 0.935f) return -1;
    if (fx >= 0.06f && fx <= 0.48f) return 0;
    if (fx >= 0.52f && fx <= 0.94f) return 1;
    return -1;
}

bool hitSquadNumberField(const GameClient* c, float x, float y) {
    float fx = 0, fy = 0;
    if (!squadDialogFractions(c, x, y, fx, fy)) return false;
    return fx >= 0.06f && fx <= 0.44f && fy >= 0.37f && fy <= 0.54f;
}

// ---- Astronav ----

bool canOpenAstronav(const GameClient* c) {
    if (!c->networkStarted || c->outOfWorld || c->frontScreen || c->commsInputOpen || c->docked)
        return false;
    if (c->hangarShipListMode || c->inCasino || c->astronavOpen || c->escortInstance ||
        c->inAlienWreckageField)
        return false;
    const ZoneLayout* layout = c->network.zoneLayout();
    // The layout has to be of the instance the ship is in now; one still held from another zone
    // does not count.
    if (layout == nullptr || layout->zoneClass != 2 || layout->instanceId != c->zoneInstanceId)
        return false;
    return c->entities[0].alive && currentZoneNumber(c) <= 6;
}

// ---- Spectator view ----

int hitTopBarButton(const GameClient* c, float x, float y) {
    for (int i = 0; i < 2; ++i) {
        if (rectContains(spectatorBarButtonRect(c, i), x, y)) return i;
    }
    return -1;
}

void fitTrainingArenaView(GameClient* c) {
    // The view shows 24600 x 17600 units around the 24000 x 16000 arena.
    c->spectatorCentre = trainingGroundsLayout(c).centre;
    c->spectatorFollowPilot = 0;
    // The smaller scale wins so that both sides fit: a window of 1230 by 1760 gives 0.05 across
    // and 0.1 down, so 0.05.
    c->spectatorScale = std::min(clientHeightF(c) / 17600.0f, clientWidthF(c) / 24600.0f);
}

// ---- Locked target bounds ----

const ZoneEntity* findMirroredShip(const GameClient* c, uint32_t id) {
    // Slot 0 is the pilot's own ship and is skipped. The pointer leads into the client's own
    // array, so it is good only as long as that slot keeps the ship.
    for (size_t slot = 1; slot < c->entities.size(); ++slot) {
        const ZoneEntity& e = c->entities[slot];
        if (e.alive && e.replicatedId == id) return &e;
    }
    return nullptr;
}

const ZonePilot* findZonePilot(const GameClient* c, uint32_t id) {
    for (const ZonePilot& pilot : c->network.zonePilots()) {
        if (loadU32<kZonePilotIdOffset>(std::span<const uint8_t, kZonePilotSize>(pilot)) == id)
            return &pilot;
    }
    return nullptr;
}

// Starts with a square around the sensor contact and replaces it with the hull's place and shape
// where those are known. The bounds are written before the on-screen test, so after a false they
// may be untouched or off screen; go by the result.
bool targetScreenBounds(const GameClient* c, ContactRef ref, bool circular, UiRect& bounds) {
    if (c->docked || c->spectatorView || !c->entities[0].alive) return false;
    if (!isContactLocked(c, ref)) return false;
    const SensorContact* contact = findContact(c, ref);
    if (contact == nullptr) return false;

    WorldPoint position{contact->x, contact->y};
    LocalExtents extents = squareExtents(std::max(contact->radius, 12.0f));
    if (ref.kind == kContactMachineShip) {
        const ZoneEntity* ship = findMirroredShip(c, ref.id);
        if (ship != nullptr && !isStructureShape(ship->shapeKind)) {
            const HullDescriptor d = entityShapeDescriptor(*ship);
            position = {ship->x, ship->y};
            extents =
                circular ? squareExtents(entityHullRadius(d)) : shapeExtents(entityHullPolygon(d));
        }
    } else if (ref.kind == kContactPilot) {
        const ZonePilot* record = findZonePilot(c, ref.id);
        // A pilot must have a record, whereas a machine ship without a mirrored entity falls back
        // on the contact.
        if (record == nullptr) return false;
        const std::span<const uint8_t, kZonePilotSize> p(*record);
        // The mask wants bit 0 set and bits 4 and 5 clear: 0x03 passes, 0x11 does not.
        if (loadU32<kZonePilotZoneNumberOffset>(p) != currentZoneNumber(c) ||
            (loadU8<kZonePilotFlagsOffset>(p) & 0x31) != 1)
            return false;
        const int hullClass = loadU8<kZonePilotHullClassOffset>(p);
        // The four bytes are weighted as digits of a base-3 number, highest first: 1, 0, 2, 1
        // gives 27 + 0 + 6 + 1 = 34.
        const int designCode =
            27 * loadU8<kZonePilotDesignOffset>(p) + 9 * loadU8<kZonePilotDesignOffset + 1>(p) +
            3 * loadU8<kZonePilotDesignOffset + 2>(p) + loadU8<kZonePilotDesignOffset + 3>(p);
        position = {loadF32<kZonePilotXOffset>(p), loadF32<kZonePilotYOffset>(p)};
        extents = circular ? squareExtents(hullClassRadius(hullClass, designCode))
                           : shapeExtents(buildEntityHullShape(loadF32<kZonePilotHeadingOffset>(p),
                                                               loadF32<kZonePilotShieldsOffset>(p),
                                                               hullClass));
    }

    const Vec2 centre = worldToScreen(c, position);
    const float s = pixelsPerWorldUnit(c);
    // The margin is at least 2 pixels and goes on each side: at 0.5 pixels per unit, extents of 12
    // either way and a margin of 2 give a width of 16.
    const float m = std::max(2.0f * uiScale(c), 2.0f);
    bounds = {centre.x + s * extents.minX - m, centre.y + s * extents.minY - m,
              s * (extents.maxX - extents.minX) + 2.0f * m,
              s * (extents.maxY - extents.minY) + 2.0f * m};
    // Partly visible bounds count; only a rectangle wholly past an edge is refused.
    return bounds.x + bounds.width >= 0.0f && bounds.y + bounds.height >= 0.0f &&
           bounds.x < clientWidthF(c) && bounds.y < clientHeightF(c);
}

// ---- HUD panels and world input ----

bool isOverHudPanel(const GameClient* c, float x, float y) {
    if (rectContains(targetListHeaderRect(c), x, y)) return true;
    if (c->filterMenuOpen && rectContains(targetFilterMenuRect(c), x, y)) return true;
    return targetRowAt(c, visibleTargetRows(c), x, y) >= 0 || lockCardAt(c, x, y) >= 0;
}

// Three groups have to be clear at once: a panel or dialog that takes the input, a state in which
// the pilot is not flying in the world, and a transfer or countdown that is running. A new dialog
// has to join the first group, or input still reaches the world behind it.
bool worldInputAllowed(const GameClient* c) {
    const bool modal = c->gameMenuFlag || !c->pendingFactionAttacks.empty() ||
                       c->ammunitionWorkshopOpen || isOnlinePlayActive(c) ||
                       c->containerPanelOpen || c->overlayPanelOpen || c->squadDialogOpen ||
                       moduleHotkeyRebindMode(c) || hotkeyKeyCapturePending(c);
    const bool elsewhere = c->docked || c->spectatorView || !c->entities[0].alive ||
                           c->outOfWorld || c->frontScreen || c->hangarShipListMode ||
                           c->inCasino || c->astronavOpen || c->uplinkFailureScreen;
    const bool underway =
        c->layerTransferActive || isControlLockCountdownActive(c) || c->zoneTransitionState != 0;
    return !modal && !elsewhere && !underway;
}

}  // namespace halcyra
