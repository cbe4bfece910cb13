#include "shell/window_title.h"

#include "platform/window/window.h"
#include "shell/game_client.h"

namespace halcyra {

std::string windowTitleText(bool online, std::string_view pilotName, bool waveSignAvailable) {
    std::string title = "OSTRAVEL ";
    title += waveSignAvailable ? "\u223F" : "~";
    title += ' ';
    if (online && !pilotName.empty()) {
        title += pilotName;
    } else {
        title += "LOGIN REQUIRED";
    }
    return title;
}

void refreshWindowTitle(GameClient* client) {
    // The font set does not change while the program runs.
    static const bool waveSignAvailable = TextOverlay::fontHasGlyph("Segoe UI Symbol", 0x223F);
    const std::string title =
        windowTitleText(client->network.isOnline(), client->network.pilotName(), waveSignAvailable);
    if (title == client->windowTitle) return;
    platform::setWindowTitle(client->hwnd, title);
    if (client->companion.window != nullptr)
        platform::setWindowTitle(client->companion.window, title);
    client->windowTitle = title;
}

}  // namespace halcyra
