/*
 * Decides when the dock button appears in flight and where it stands, and which command bar
 * buttons are shown, hit and enabled while docked. The two never appear together, because one
 * needs the docked flag clear and the other needs it set. The dock button follows its site's place
 * on the screen, while the bar is fixed to the letterbox and the panel frame. A hit on the bar
 * says nothing about whether the button is enabled; that is a separate question.
 */
#include "sim/travel/dock_buttons.h"

#include <algorithm>

#include "client/game_client.h"
#include "hud/nav/station_proximity.h"
#include "net/messages/zone_layout.h"
#include "render/camera.h"
#include "render/ui/ui_layout.h"
#include "sim/travel/docking.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

namespace {

// Stays squared to save a root, so the result must be compared with a squared radius. Entity 0 is
// taken to be the own ship and has to exist.
float squaredDistanceFromOwnShip(const GameClient* client, WorldPoint point) {
    const ZoneEntity& own = client->entities[0];
    const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, point);
    return d.x * d.x + d.y * d.y;
}

// The site the dock button stands under.
WorldPoint dockSitePoint(const GameClient* client) {
    // The surface casino's own site: the chamber's casino point is another station.
    if (const ZoneSite* casino = casinoSiteInRange(client)) return WorldPoint{casino->x, casino->y};
    // The order of these tests settles which site gets the button when several are in range. The
    // Nexus at the end is a fallback without a distance test, so the point means something only
    // while dockButtonAvailable holds.
    if (client->tradingOutpostPresent && isNearTradingOutpost(client))
        return client->tradingOutpostPoint;
    if (const ZoneSite* site = dockableStructureInRange(client))
        return WorldPoint{site->x, site->y};
    if (isNearFactionForge(client)) return client->forgeDockPoint;
    return client->nexusDockPoint;
}

// The right and bottom edges are excluded, so an empty rectangle contains no point.
bool inRect(float x, float y, float left, float top, float width, float height) {
    return x >= left && x < left + width && y >= top && y < top + height;
}

}  // namespace

bool dockButtonAvailable(const GameClient* client) {
    if (!client->entities[0].alive) return false;
    if (client->outOfWorld || client->frontScreen || client->docked || client->shipInfoOpen ||
        client->commsInputOpen || client->inCasino || client->astronavOpen ||
        client->pilotGuideOpen || client->inAlienWreckageField)
        return false;
    if (client->hangarStoreInFlight || client->pendingShipRecordAck != 0 ||
        client->exitAfterHangarStore || client->signOutAfterHangarStore)
        return false;
    if (client->routeCalibration >= 0 || client->zoneTransitionState != 0 ||
        client->layerTransferActive)
        return false;
    // A client that has not started its network passes; once started, it must be online with an
    // active zone.
    if (client->networkStarted && !(client->network.isOnline() && client->network.isZoneActive()))
        return false;
    if (isNearCasino(client) || isNearTradingOutpost(client) ||
        dockableStructureInRange(client) != nullptr || isNearFactionForge(client))
        return true;
    // The Nexus is tested by distance alone. The comparison is strict, so a radius of 0 offers no
    // button.
    return squaredDistanceFromOwnShip(client, client->nexusDockPoint) <
           client->nexusDockRadius * client->nexusDockRadius;
}

UiRect dockButtonRect(const GameClient* client) {
    const float width = static_cast<float>(client->clientWidth);
    const float height = static_cast<float>(client->clientHeight);
    // The unit is the height of the largest 16:9 area that fits the window: 1080 for 1920 by 1080,
    // but 562.5 for 1000 by 1000. The floor of 1 keeps the sizes positive when the window has no
    // area.
    const float unit = std::max(std::min(width * 9.0f / 16.0f, height), 1.0f);
    const float margin = unit * 0.018f;
    const float t = unit * 0.48f;
    UiRect r;
    // At a unit of 1080, t is 518.4 and the button is about 185 by 47 pixels.
    r.width = t * 0.23f * 1.55f;
    r.height = t * 0.09f;
    const Vec2 site = worldToScreen(client, dockSitePoint(client));
    // Centred on the site but held inside the margins. In a window narrower than the button the
    // upper limit would drop below the lower one, which std::clamp does not allow, so it is raised
    // to the margin.
    r.x = std::clamp(site.x - r.width / 2.0f, margin, std::max(margin, width - r.width - margin));
    // The button hangs 0.164 units below the site, about 177 pixels at a unit of 1080.
    r.y = std::clamp(site.y + unit * 0.164f, margin, std::max(margin, height - r.height - margin));
    return r;
}

bool dockCommandBarShown(const GameClient* client) {
    return client->docked && !client->outOfWorld && !client->frontScreen && !client->shipInfoOpen &&
           !client->squadDialogOpen && !client->astronavOpen && !client->tradeOrderOpen &&
           client->itemMenuState < 0 && !client->hangarShipListMode;
}

// Control 0 is offered at every station, while the squad control needs the Nexus itself. Unknown
// numbers are never shown.
bool dockCommandBarControlShown(const GameClient* client, int32_t control) {
    switch (control) {
        case 0:
            return true;
        case 1:
        case 2:
            return isDockedAtForgeOrNexus(client);
        case 3:
            return isDockedAtNexus(client);
        default:
            return false;
    }
}

UiRect dockCommandBarRect(const GameClient* client, int32_t control) {
    if (control == 2) {
        const PanelLayout layout = computePanelLayout(client);
        return {layout.frameX + 0.948f * layout.frameWidth,
                layout.frameY + 0.01f * layout.frameHeight, 0.025f * layout.frameWidth,
                0.039f * layout.frameHeight};
    }
    const UiRect box = letterboxRect(client);
    const float top = box.y + 0.946f * box.height;
    const float h = 0.038f * box.height;
    // Across the row, control 3 spans 0.35 to 0.495, control 0 spans 0.68 to 0.81 and control 1
    // spans 0.825 to 0.955, so they do not overlap.
    switch (control) {
        case 0:
            return {box.x + 0.68f * box.width, top, 0.13f * box.width, h};
        case 1:
            return {box.x + 0.825f * box.width, top, 0.13f * box.width, h};
        case 3:
            return {box.x + 0.35f * box.width, top, 0.145f * box.width, h};
        default:
            return {};
    }
}

int32_t dockCommandBarButtonAt(const GameClient* client, float x, float y) {
    if (!dockCommandBarShown(client)) return -1;
    // The corner control is tried first and wins if the panel frame ever puts it over a button of
    // the row.
    for (int32_t control : {2, 0, 1, 3}) {
        if (!dockCommandBarControlShown(client, control)) continue;
        const UiRect r = dockCommandBarRect(client, control);
        if (inRect(x, y, r.x, r.y, r.width, r.height)) return control;
    }
    return -1;
}

bool dockCommandBarButtonEnabled(const GameClient* client, int32_t button) {
    // Button 0 skips these checks, so a hangar store or an unanswered ship record does not block
    // it here.
    if (button != 0) {
        if (!isDockedAtForgeOrNexus(client)) return false;
        if (button >= 3 && !isDockedAtNexus(client)) return false;
        if (client->hangarStoreInFlight || client->pendingShipRecordAck != 0) return false;
    }
    if (client->depotRequestPending != 0 || client->pendingMarketRequestId != 0 ||
        client->exitAfterHangarStore || client->signOutAfterHangarStore)
        return false;
    // With no active ship only button 1 stays enabled. The rule waits for the pilot storage, since
    // an id of 0 means nothing before that, and it does not apply in escort mode.
    if (!client->escortMode && button != 1 && client->pilotStorageReceived &&
        client->pilotStorage.activeShipId == 0)
        return false;
    return true;
}

}  // namespace halcyra
