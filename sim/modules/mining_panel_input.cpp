/*
 * Opens the mining panel on the asteroid under the pointer and turns a module dropped on it into a
 * laser order. Opening leaves the selected asteroid, the panel's place in letterbox fractions and
 * a cleared drag on the client. A later drop reads that selection, flips whether lasers are
 * assigned to the asteroid and closes the panel.
 */
#include "sim/modules/mining_panel_input.h"

#include <algorithm>
#include <array>

#include "client/game_client.h"
#include "hud/flight_hud_controls.h"
#include "render/camera.h"
#include "render/ui/ui_layout.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/player_requests.h"
#include "sim/modules/mining.h"

namespace halcyra {

namespace {

constexpr std::array<uint32_t, 5> kYieldBySize{2000, 4000, 8000, 14000, 20000};
constexpr std::array<uint32_t, 4> kYieldDivisor{1, 2, 4, 3};
constexpr uint32_t kMinimumYield = 500;
constexpr uint32_t kMaximumYield = 20000;
constexpr uint8_t kFirstNonAsteroidKind = 80;

}  // namespace

// Kind 0x21 is size 2, richness 1, so 8000 / 2 = 4000. Richness 3 divides by 3 and richness 2 by
// 4, so the amounts do not fall steadily with the low bits.
uint32_t asteroidYield(uint8_t kind) {
    if (kind >= kFirstNonAsteroidKind) return 0;
    const uint32_t size = kind >> 4;
    const uint32_t richness = kind & 0x0F;
    if (richness >= kYieldDivisor.size() || size >= kYieldBySize.size()) return 0;
    return std::clamp(kYieldBySize[size] / kYieldDivisor[richness], kMinimumYield, kMaximumYield);
}

bool isInMiningDropStrip(const GameClient* client, float x, float y) {
    return rectContains(miningButtonRect(client), x, y);
}

bool openMiningPanelAtCursor(GameClient* client, float x, float y) {
    // Closing comes before the tests, so a press that finds no asteroid still dismisses an open
    // panel.
    closeMiningPanel(client);
    client->miningDrag = 0;
    if (!isMiningAvailable(client) || hitTestFlightHud(client, x, y) >= 0) return false;
    const float scale = pixelsPerWorldUnit(client);
    uint32_t nearest = 0;
    float nearestDistance = 0.0f;
    for (size_t i = 0; i < client->obstacles.size(); ++i) {
        WorldObstacle& o = client->obstacles[i];
        if (!o.active || !o.placed) continue;
        // Offline the client names and fills its own asteroids.
        if (!client->networkStarted && o.id == 0) {
            // Ids start at 1 because 0 means no asteroid. A set id also keeps later presses from
            // refilling a partly cut rock.
            o.id = static_cast<int32_t>(i + 1);
            o.mineralsLeft = asteroidYield(o.shapeKind);
        }
        const Vec2 p = worldToScreen(client, WorldPoint{o.x, o.y});
        const float dx = p.x - x;
        const float dy = p.y - y;
        const float d = dx * dx + dy * dy;
        const float reach = scale * o.radius;
        // Both sides are squared pixels, which spares a root; where rocks overlap, the nearest
        // centre wins.
        if (d > reach * reach) continue;
        if (nearest == 0 || d < nearestDistance) {
            nearest = static_cast<uint32_t>(o.id);
            nearestDistance = d;
        }
    }
    if (nearest == 0) return false;
    const UiRect box = letterboxRect(client);
    openMiningPanelOn(
        client, nearest,
        Vec2{(x - box.x) / std::max(box.width, 1.0f), (y - box.y) / std::max(box.height, 1.0f)});
    return true;
}

void openMiningPanelOn(GameClient* client, uint32_t asteroidId, Vec2 position) {
    client->miningDrag = 0;
    client->selectedAsteroid = asteroidId;
    client->miningPanelOpen = 1;
    client->miningPanelPosition = position;
}

void dropOnMiningPanel(GameClient* client, float x, float y) {
    if (client->miningDrag && client->miningPanelOpen && client->selectedAsteroid != 0 &&
        isMiningAvailable(client) && canMineSelectedAsteroid(client) &&
        isInMiningDropStrip(client, x, y)) {
        const uint32_t asteroid = client->selectedAsteroid;
        const bool assigned =
            std::any_of(client->miningLasers.begin(), client->miningLasers.end(),
                        [asteroid](const MiningLaserState& l) { return l.asteroidId == asteroid; });
        // If a laser already cuts this asteroid, the drop is a release instead of an assignment.
        assignMiningLasers(client, asteroid, !assigned, false);
        closeMiningPanel(client);
    }
    client->miningDrag = 0;
}

}  // namespace halcyra
