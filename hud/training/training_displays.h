#pragma once
// hud/training/: what the pilot sees of the training grounds. During a match the status line at
// the top and the orientation ring around every ship still orienting; after it the result banner;
// while watching from the stands (arena_watch.h); and, docked at the grounds, the
// TRAINING GROUNDS panel with its entry buttons (training_grounds_panel.h). Everything is drawn
// from the training state the server events keep in the client; nothing here sends.
#include <array>
#include <cstdint>
#include <string_view>

#include "render/kit/triangle_batch.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// Whether (x, y) lies strictly inside the arena around `centre`, shrunk by `margin` on every side.
bool isInsideTrainingArena(WorldPoint centre, float x, float y, float margin);

// The status line's two lines as they read now. The first line's text lives in `firstBuffer`
// when it carries a count.
struct TrainingStatusText {
    std::array<char, 64> firstBuffer{};
    std::string_view first;
    Color firstColour{};
    std::string_view second;
};
void trainingStatusText(const GameClient* client, TrainingStatusText* out);

struct TrainingResultText {
    std::string_view headline;
    Color headlineColour{};
    std::string_view second;
};
// Leaving the arena decides the outcome whatever the victory flag says.
TrainingResultText trainingResultText(const GameClient* client);

// One of the top banners: drawn while in a match, undocked and in the world.
void drawTrainingStatusLine(GameClient* client);
// Drawn by the composer while the result countdown runs.
void drawTrainingResult(GameClient* client);
// The orientation ring and its "ORIENTING · n" caption around a ship while its orientation
// seconds run; nothing once they are 0 or less.
void drawOrientationCountdown(GameClient* client, WorldPoint position, int32_t hullClass,
                              int32_t designIndex, float secondsLeft);

}  // namespace halcyra
