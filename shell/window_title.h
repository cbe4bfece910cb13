#pragma once
// The title of the client's windows: the game's name, a wave sign, and the pilot or a login hint.
#include <string>
#include <string_view>

namespace halcyra {

struct GameClient;

// "OSTRAVEL ", the wave sign U+223F (or "~" where the font lacks it), " ", then the pilot name when
// online with a name, else "LOGIN REQUIRED".
std::string windowTitleText(bool online, std::string_view pilotName, bool waveSignAvailable);

// Sets the title on the main window (and the companion window) only when its text changed.
void refreshWindowTitle(GameClient* client);

}  // namespace halcyra
