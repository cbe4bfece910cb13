#include "hud/targets/lock_brackets.h"

#include <algorithm>
#include <optional>

#include "client/game_client.h"
#include "hud/targets/target_locks.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "sim/events/own_ship_state_sync.h"

namespace halcyra {

namespace {

constexpr Color kAcquiringColour{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kSelectedColour{0.45f, 0.94f, 1.0f, 1.0f};
constexpr Color kLockedColour{1.0f, 1.0f, 1.0f, 0.95f};
constexpr float kArmFraction = 0.24f;  // of the bracket rectangle's shorter side
constexpr float kLineWidth = 1.5f;     // times the UI scale
constexpr float kMinimumLineWidth = 1.25f;

}  // namespace

bool isLockAcquiring(const GameClient* client, ContactRef ref) {
    // Locks on the client's own contacts (offline, or behind an unknown portal) are held at
    // once: the server acquires only what it lists.
    if (!client->networkStarted || client->inAlienWreckageField) return false;
    const std::optional<float> left = heldLockSecondsLeft(client, ref);
    return !left || *left > 0.0f;
}

Color lockBracketColour(const GameClient* client, ContactRef ref) {
    if (isLockAcquiring(client, ref)) return kAcquiringColour;
    return (ref == client->selectedTarget) ? kSelectedColour : kLockedColour;
}

void drawLockBrackets(GameClient* client) {
    pruneTargetLocks(client);
    TextOverlay& overlay = client->textOverlay;
    const float width = std::max(kLineWidth * uiScale(client), kMinimumLineWidth);
    for (const ContactRef ref : client->lockedTargets) {
        UiRect R;
        if (!targetScreenBounds(client, ref, false, R)) continue;
        const Color colour = lockBracketColour(client, ref);
        const float a = kArmFraction * std::min(R.width, R.height);
        // Each corner: one arm along the horizontal edge, one along the vertical, inwards.
        const struct {
            float x, y, dx, dy;
        } corners[] = {{R.x, R.y, a, a},
                       {R.x + R.width, R.y, -a, a},
                       {R.x, R.y + R.height, a, -a},
                       {R.x + R.width, R.y + R.height, -a, -a}};
        for (const auto& k : corners) {
            overlay.addLine(k.x, k.y, k.x + k.dx, k.y, width, colour);
            overlay.addLine(k.x, k.y, k.x, k.y + k.dy, width, colour);
        }
    }
}

}  // namespace halcyra
