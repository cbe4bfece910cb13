#pragma once
// shell/companion/: the companion window on a second display: its life, its input and the chart it
// serves. May include: everything of the client.
//
// The companion window on a second display: its life (open, close, borderless full screen), the
// main loop's monitor duties, its layout and the data its weapon row shows.
#include <cstdint>
#include <string>
#include <vector>

#include "client/text_field.h"
#include "platform/window/window.h"
#include "render/kit/text_overlay.h"
#include "render/kit/ui_rect.h"
#include "render/ui/panel_pointer.h"

namespace halcyra::platform {
struct GpuRenderTexture;
}

namespace halcyra {

struct GameClient;

// One monitor as the system reports it: its whole rectangle and the part left by panels and docks.
struct DisplayMonitor {
    platform::ScreenRect bounds;
    platform::ScreenRect workArea;
};
struct MonitorList {
    std::vector<DisplayMonitor> monitors;
    int32_t mainIndex = 0;  // the monitor nearest to the main window
};
// Tests give the client their own monitors; null asks the system.
using MonitorQuery = MonitorList (*)(const GameClient* client);

// The companion's own copy of the zone chart's view state (its list page, bookmark dialog and
// heading popup); the chart code runs for the companion with this copy swapped into the client's
// fields. The waypoint and its bookmark slot are the pilot's, shared by both displays.
struct CompanionChartState {
    int32_t zoneListPage = 0;
    uint8_t bookmarkDialogOpen = 0;
    int32_t bookmarkEditorSlot = -1;
    std::string bookmarkNameText;
    TextFieldSpec bookmarkNameField = makeTextField(32, TextFieldPrintable);
    HeadingPopup headingPopup;
};

struct CompanionDisplay {
    platform::Window* window = nullptr;  // null while closed
    int32_t clientWidth = 1280;
    int32_t clientHeight = 720;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    uint8_t companionWanted = 0;  // the player's choice (companion_enabled)
    uint8_t fullScreen = 0;
    uint8_t resizePending = 0;
    uint8_t monitorRecountPending = 1;
    uint8_t companionOpenFailed = 0;
    uint8_t chartOpen = 0;  // the full system map instead of the usual layout
    int32_t weaponPage = 0;
    int32_t pressedControl = -1;
    float pressX = 0.0f;
    float pressY = 0.0f;
    uint32_t pressZone = 0;
    int32_t monitorCount = 1;
    MonitorQuery monitorQuery = nullptr;
    CompanionChartState chart;
    // The text layers over the window's back buffer and over the live view, and the texture the
    // frame composer draws the live view into.
    TextOverlay windowOverlay;
    TextOverlay liveViewOverlay;
    uint8_t liveViewOverlayCreated = 0;
    platform::GpuRenderTexture* liveView = nullptr;
    uint32_t liveViewWidth = 0;
    uint32_t liveViewHeight = 0;
};

inline constexpr int32_t kCompanionMaxWidth = 1360;
inline constexpr int32_t kCompanionMaxHeight = 800;
inline constexpr int32_t kCompanionMinClientWidth = 960;
inline constexpr int32_t kCompanionMinClientHeight = 540;
inline constexpr int32_t kCompanionWeaponsPerPage = 8;

MonitorList queryMonitors(const GameClient* client);
// The companion window's client rectangle in a work area: at most 1360 x 800, centred.
platform::ScreenRect companionWindowRect(const platform::ScreenRect& workArea);

// Opens the companion window on the first monitor other than the main window's; false when it
// cannot (one monitor, no window, no drawing target).
bool openCompanionWindow(GameClient* client);
// Closes the companion window; `clearWanted` also forgets that it is wanted.
void closeCompanionWindow(GameClient* client, bool clearWanted);
// The SECOND DISPLAY control: closes an open or wanted window, else opens it; saves the settings.
void toggleCompanionDisplay(GameClient* client);
void toggleCompanionFullscreen(GameClient* client);
void toggleMainFullscreen(GameClient* client);
// The main loop's pass: counts the monitors after a display change, closes the window when fewer
// than two remain and opens a wanted window once two are there (not again after a failure).
void runCompanionDisplayDuties(GameClient* client);
// A live-view texture of the size (and its overlay) exists; false when it cannot be made.
bool prepareLiveViewTarget(GameClient* client, uint32_t width, uint32_t height);
// Takes the companion's client size for its drawing target; false (resize still pending) while
// the client area is empty.
bool resizeCompanionTarget(GameClient* client);
// The companion window is up and free to take the communications panel from the main display.
bool isCompanionWindowUsable(const GameClient* client);

// Layout in the companion's client pixels.
UiRect companionViewRect(const GameClient* client);
UiRect companionMiniChartRect(const GameClient* client);
UiRect companionLiveViewRect(const GameClient* client);
UiRect companionWeaponButtonRect(const GameClient* client, int32_t index);
UiRect companionPageButtonRect(const GameClient* client, bool next);

// The fitted weapon slots in slot order, and the at most eight of one page (clamped).
std::vector<int32_t> companionModuleList(const GameClient* client);
std::vector<int32_t> companionModulePage(const GameClient* client, int32_t page);
int32_t companionPageCount(const GameClient* client);

}  // namespace halcyra
