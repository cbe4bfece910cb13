// The full-screen and second-display buttons drawn in the corner of the main and companion views.
#include <algorithm>

#include "client/game_client.h"
#include "shell/routing/input_routing.h"
#include "sim/commands/input_panels.h"

namespace halcyra {

namespace {

// Hit-tests the corner buttons and turns a press and release on the same one into a display
// toggle. The pressed button is kept on the client between messages, separately for each view, so
// a press in one view cannot be completed in the other. Callers get true when a message was used
// up by a button.
constexpr int32_t kFullScreenButton = 0;
constexpr int32_t kSecondDisplayButton = 1;

int32_t windowButtonAt(const GameClient* c, float x, float y) {
    const bool companion = c->companionPass != 0;
    const float w = static_cast<float>(companion ? c->companion.clientWidth : c->clientWidth);
    const float h = static_cast<float>(companion ? c->companion.clientHeight : c->clientHeight);
    const float aspect = w / std::max(h, 1.0f);
    // Dividing by the aspect cancels the width, so sizes follow the height: at 1920x1080 this is
    // 32.4 pixels, and the full-screen button spans x 1871.4 to 1903.8.
    const float width = (0.03f / aspect) * w;
    if (y < 0.009f * h || y > 0.037f * h) return -1;
    const float fullLeft = (1.0f - 0.045f / aspect) * w;
    if (x >= fullLeft && x <= fullLeft + width) return kFullScreenButton;
    // The second-display button only on the main window, with a second monitor or the
    // companion still wanted.
    const bool secondShown =
        !companion && (c->companion.monitorCount >= 2 || c->companion.companionWanted);
    const float secondLeft = (1.0f - 0.082f / aspect) * w;
    if (secondShown && x >= secondLeft && x <= secondLeft + width) return kSecondDisplayButton;
    return -1;
}

}  // namespace

bool windowButtonsMouse(GameClient* client, uint32_t message, float x, float y) {
    using namespace platform;
    int32_t& pressed = client->companionPass ? client->companionWindowButtonPressed
                                             : client->mainWindowButtonPressed;
    // Forgetting the press here keeps a later button-up from toggling anything.
    if (message == WM_KILLFOCUS || message == WM_CAPTURECHANGED || !isDisplayMenuAllowed(client)) {
        pressed = -1;
        return false;
    }
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        // A miss stores -1, so the matching release is passed on too.
        pressed = windowButtonAt(client, x, y);
        return pressed >= 0;
    }
    if (message == WM_LBUTTONUP && pressed >= 0) {
        const int32_t button = pressed;
        pressed = -1;
        if (button == windowButtonAt(client, x, y)) {
            if (button == kSecondDisplayButton)
                toggleCompanionDisplay(client);
            else if (client->companionPass)
                toggleCompanionFullscreen(client);
            else
                toggleMainFullscreen(client);
        }
        // A release that slid off the button toggles nothing but is still consumed, as its press
        // was.
        return true;
    }
    return false;
}

}  // namespace halcyra
