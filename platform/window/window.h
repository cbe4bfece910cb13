#pragma once
// Windows, messages, input state, cursors, monitors and message boxes.
//
// The input-routing code of the client was designed around Win32 messages: it relies on their
// order (a character right after its key-down), on the repeat bit of a key message, on double
// clicks being their own message, on wheel deltas of 120 per notch and on a vetoable close. This
// module turns SDL's events into exactly those messages so that the routing keeps its rules.
#include <cstdint>
#include <string>
#include <string_view>

namespace halcyra::platform {

struct Window;  // opaque

using WindowProc = intptr_t (*)(Window* window, uint32_t message, uintptr_t wParam,
                                intptr_t lParam);

// Message numbers (the Win32 values, so traces read the same on every platform).
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
constexpr uint32_t WM_DISPLAYCHANGE = 0x007E;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCHAR = 0x0106;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_CAPTURECHANGED = 0x0215;
constexpr uint32_t WM_APP = 0x8000;

// WM_SIZE kinds.
constexpr uintptr_t SIZE_RESTORED = 0;
constexpr uintptr_t SIZE_MINIMIZED = 1;
constexpr uintptr_t SIZE_MAXIMIZED = 2;

// Mouse-message wParam flags.
constexpr uintptr_t MK_LBUTTON = 0x0001;
constexpr uintptr_t MK_RBUTTON = 0x0002;
constexpr uintptr_t MK_SHIFT = 0x0004;
constexpr uintptr_t MK_CONTROL = 0x0008;
constexpr uintptr_t MK_MBUTTON = 0x0010;

constexpr int WHEEL_DELTA = 120;

// Key-message lParam bits.
constexpr intptr_t KF_ALT_CONTEXT = intptr_t{1} << 29;
constexpr intptr_t KF_REPEAT = intptr_t{1} << 30;
constexpr intptr_t KF_UP = intptr_t{1} << 31;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes.
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_F1 = 0x70;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_OEM_PLUS = 0xBB;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_OEM_3 = 0xC0;  // the grave accent key

// Modifier state that belongs to a message (what GetKeyState answers while it is handled).
constexpr uint32_t MOD_SHIFT = 1;
constexpr uint32_t MOD_CONTROL = 2;
constexpr uint32_t MOD_ALT = 4;

struct Message {
    Window* window = nullptr;
    uint32_t message = WM_NULL;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t modifiers = 0;
};

// Packs client coordinates the way mouse messages carry them (signed 16-bit halves).
constexpr intptr_t makePointParam(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(x))) |
                                 (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
constexpr int pointParamX(intptr_t lParam) {
    return static_cast<int16_t>(static_cast<uint16_t>(lParam & 0xFFFF));
}
constexpr int pointParamY(intptr_t lParam) {
    return static_cast<int16_t>(static_cast<uint16_t>((lParam >> 16) & 0xFFFF));
}
constexpr int wheelDelta(uintptr_t wParam) {
    return static_cast<int16_t>(static_cast<uint16_t>((wParam >> 16) & 0xFFFF));
}

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Starts the windowing system. False (with a reason) when there is no display to open windows on.
bool initWindowing(std::string* error);
void shutdownWindowing();
// Name of the video driver in use ("x11", "wayland", "offscreen", ...), empty before init.
std::string videoDriverName();

struct WindowDesc {
    std::string title;
    int x = 0;  // client-area position in screen coordinates
    int y = 0;
    int clientWidth = 1280;
    int clientHeight = 720;
    WindowProc proc = nullptr;
    bool openGl = true;  // the window will carry a GL context
    bool resizable = true;
};

// Creates a hidden window. Null when the system refuses.
Window* createWindow(const WindowDesc& desc, std::string* error);
// Sends WM_DESTROY to the window's procedure, then destroys it.
void destroyWindow(Window* window);
bool isWindow(const Window* window);
void showWindow(Window* window, bool show);
bool isWindowVisible(const Window* window);
bool isWindowMinimized(const Window* window);
void setWindowTitle(Window* window, std::string_view utf8Title);
std::string windowTitle(const Window* window);
void setWindowIcon(Window* window, const uint8_t* rgba, int width, int height);
// Shows a picture (32-bit pixels, blue first in memory, as Cairo lays them out) in a window that
// has no GL context.
bool presentPixels(Window* window, const uint8_t* bgra, int width, int height, int stride);
// Size of the drawable area in pixels (at least 1 x 1).
void clientSize(const Window* window, int* width, int* height);
void setMinimumClientSize(Window* window, int width, int height);
void setWindowFullscreen(Window* window, bool fullscreen);
bool isWindowFullscreen(const Window* window);
void screenToClient(const Window* window, int* x, int* y);

// Message queue. peekMessage pumps the system's events first; false when nothing is queued.
bool peekMessage(Message* out);
// Queues the character message that follows an Enter, Backspace, Tab or Escape key-down.
void translateMessage(const Message& message);
intptr_t dispatchMessage(const Message& message);
// Calls the window procedure directly, the way the system does for messages it sends.
intptr_t sendMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues a message for the window; safe to call from any thread.
bool postMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Sleeps until a message can be taken or the time is up (for windows that draw only on change).
void waitMessage(uint32_t timeoutMs);
// Default handling: WM_CLOSE destroys the window, Alt+F4 asks to close it.
intptr_t defWindowProc(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void postQuitMessage(int exitCode);
// Modifier state of the message being dispatched (for Shift/Control/Alt tests inside handlers).
bool keyDownInMessageState(int virtualKey);

// Held-key polling; true only while `focusWindow` has the keyboard focus.
bool isKeyHeld(const Window* focusWindow, int virtualKey);
bool hasKeyboardFocus(const Window* window);
// Virtual-key code of an SDL scancode, 0 when the key has none.
int virtualKeyFromScancode(int scancode);

void setCapture(Window* window);
// Releases the capture; the window that held it receives WM_CAPTURECHANGED.
void releaseCapture();
Window* captureWindow();

enum class CursorKind { Arrow, Cross, Hand, Wait, IBeam };
void setCursor(CursorKind kind);

int monitorCount();
bool cursorScreenPosition(int* x, int* y);
// Usable area (without panels and docks) of the monitor that holds the point, or of the primary.
ScreenRect monitorWorkAreaAt(int x, int y);
ScreenRect monitorBounds(int index);
ScreenRect monitorWorkArea(int index);
// Index of the monitor that holds most of the window.
int monitorOfWindow(const Window* window);
// Refresh rate in hertz of the display that shows the window; 0 when the system does not say
// (virtual X servers and SDL's offscreen driver report none).
int displayRefreshRate(const Window* window);

constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONWARNING = 0x30;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
constexpr uint32_t MB_DEFBUTTON2 = 0x100;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a modal message box and returns the button pressed. The text also goes to stderr.
// Without a display (or on the offscreen and dummy drivers) nothing waits for a person: the
// default button is returned at once, so a headless run never blocks.
int messageBox(Window* owner, std::string_view text, std::string_view caption, uint32_t flags);

}  // namespace halcyra::platform
