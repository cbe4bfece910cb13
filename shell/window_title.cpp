#include "shell/window_title.h"

#include "client/game_client.h"
#include "platform/window/window.h"

namespace halcyra {
namespace {

void composeWindowTitle(std::string* title, bool online, std::string_view pilotName,
                        bool waveSignAvailable) {
    title->assign("OSTRAVEL ");
    title->append(waveSignAvailable ? "\u223F" : "~");
    title->push_back(' ');
    title->append(online && !pilotName.empty() ? pilotName : std::string_view("LOGIN REQUIRED"));
}

}  // namespace

std::string windowTitleText(bool online, std::string_view pilotName, bool waveSignAvailable) {
    std::string title;
    composeWindowTitle(&title, online, pilotName, waveSignAvailable);
    return title;
}

void refreshWindowTitle(GameClient* client) {
    // The font set does not change while the program runs.
    static const bool waveSignAvailable = TextOverlay::fontHasGlyph("Segoe UI Symbol", 0x223F);
    // Runs every frame: the title is composed into a buffer that keeps its capacity, so an
    // unchanged title allocates nothing.
    static std::string title;
    composeWindowTitle(&title, client->network.isOnline(), client->network.pilotName(),
                       waveSignAvailable);
    if (title == client->windowTitle) return;
    platform::setWindowTitle(client->hwnd, title);
    if (client->companion.window != nullptr)
        platform::setWindowTitle(client->companion.window, title);
    client->windowTitle = title;
}

}  // namespace halcyra
