/*
 * Answers small queries for world and ship drawing: texture cell edges, pickup indices and the
 * current zone, beside drawing calls with empty bodies.
 */
#include "render/pending_ship_deps.h"

#include "client/game_client.h"

namespace halcyra {

void drawShotMarker(GameClient*, Vec2, Vec2, bool, float) {}
void drawShieldFlash(GameClient*, WorldPoint, float, float) {}
void drawPickupGlow(GameClient*, Vec2, float, const Color&, bool) {}
float threeSecondFadeLevel(float) {
    return 0.0f;
}
// Cells run row by row through a 4 x 4 sheet: cell 6 is column 2, row 1, so its left edge is 0.5 +
// inset.
float atlasCellLeft(int cell, float inset) {
    return static_cast<float>(cell % 4) / 4.0f + inset;
}
float atlasCellRight(int cell, float inset) {
    return static_cast<float>(cell % 4 + 1) / 4.0f - inset;
}
float atlasCellTop(int cell, float inset) {
    return static_cast<float>(cell / 4) / 4.0f + inset;
}
float atlasCellBottom(int cell, float inset) {
    return static_cast<float>(cell / 4 + 1) / 4.0f - inset;
}
int32_t currentZoneId(const GameClient* client) {
    return client->currentZoneKind;
}
float jumpTransitionFade(const GameClient*) {
    return 0.0f;
}
void drawCasinoEntranceSign(GameClient*, WorldPoint) {}
// Kinds 4, 5 and 6 give 1, 2 and 3; -1 means no index.
int pickupResourceIndex(int pickupKind) {
    if (pickupKind == 0 || pickupKind == 8) return 0;
    if (pickupKind >= 4 && pickupKind <= 6) return pickupKind - 3;
    return -1;
}

}  // namespace halcyra
