#pragma once
// The pilot login panel of the out-of-world screen, which doubles as the CREATE PILOT panel: its
// rectangles and hit tests, the states of its buttons, its texts, and what its keys, typed
// characters and buttons do.
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/login_flow.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "render/ui/button_widget.h"

namespace halcyra {

struct GameClient;

// The longest status text the badge shows, in characters.
inline constexpr size_t kLoginStatusMaxChars = 58;

// The panel P: centred in the letterbox, half its width and 0.55 of its height.
UiRect loginPanelRect(const GameClient* client);
// A rectangle given as fractions of P.
UiRect loginPanelPart(const UiRect& panel, const UiRect& fraction);

// 0 primary button, 1 secondary button, -1 none (also in states 3 and above).
int32_t loginButtonAt(const GameClient* client, float x, float y);
// 0 pilot name row, 1 password row, -1 none (also in states 3 and above).
int32_t loginOptionAt(const GameClient* client, float x, float y);
// The saved pilot holds a device passkey: the panel is in passkey form.
bool isPilotNameReady(const GameClient* client);
// A login button would act now: no login in flight, and the server accepts logins for the
// primary one.
bool isLoginButtonEnabled(const GameClient* client, int32_t button);
ButtonState loginButtonState(const GameClient* client, int32_t button);

// Switches to the CREATE PILOT panel.
void promptUniquePilotName(GameClient* client);

// Mouse press on the panel: true when it fell on a button in states 0 or 1.
bool pressLoginButton(GameClient* client, float x, float y);

// A key pressed in front-end state 0 or 1; `ctrl` while a Control key is held.
void runLoginPanelKey(GameClient* client, int virtualKey, bool ctrl);

// The server's words with this client's names for things.
std::string rewriteServerText(std::string text);
// The status badge's text: the login message or the connection's state, rewritten, the two
// texts the panel already says hidden, cut to 58 characters.
std::string loginStatusText(const GameClient* client);
// The same into `out`, which keeps its capacity between frames.
void loginStatusText(const GameClient* client, std::string* out);

// The server ring's word, detail line and colour.
struct LoginServerWord {
    std::string_view word;
    char detail[48];
    Color colour;
    float spinRate;
    bool animated;
};
LoginServerWord loginServerWord(const GameClient* client);

// The panel's texts for the present state and form mode.
struct LoginPanelTexts {
    std::string_view title;
    Color titleColour;
    std::string_view passwordLabel;
    std::string_view nameTag;
    std::string_view primary;
    std::string_view secondary;
    std::string_view hint;
    bool passkeyForm;
};
LoginPanelTexts loginPanelTexts(const GameClient* client);

}  // namespace halcyra
