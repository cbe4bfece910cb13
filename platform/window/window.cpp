/*
 * Gives the client a Win32-style window and message interface on top of SDL. SDL events are
 * translated into Message records on one queue, which peekMessage hands out, translateMessage may
 * follow with a character, and dispatchMessage delivers to the window's procedure. Other threads
 * add to a separate locked list that peekMessage merges in. All calls share one WindowingState, so
 * initWindowing must succeed before a window can be created. Window handles are checked with
 * isWindow before use, which lets calls on a destroyed window fall through harmlessly.
 */
#include "platform/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/window/window_native.h"

namespace halcyra::platform {

struct Window {
    // Null marks the window as destroyed; the record itself stays, and isWindow relies on this
    // field alone to tell the two apart.
    SDL_Window* sdl = nullptr;
    // SDL's own window number, which its events carry in place of a pointer; windowById maps it
    // back to the record.
    uint32_t id = 0;
    // May be null, in which case sendMessage falls back to defWindowProc.
    WindowProc proc = nullptr;
    // A destroyed GL window stays behind, hidden, until windowing shuts down: the GL context made
    // on it must stay current while the client releases its GPU objects after the window closed.
    SDL_Window* retired = nullptr;
    uint32_t exposures = 0;  // times the window system showed parts of it that it had lost
};

namespace {

// Everything here except the posted list is used without a lock, so it belongs to the thread that
// runs the message loop.
struct WindowingState {
    bool initialised = false;
    // Every window ever created; destroyed ones keep their (empty) record until shutdown so a
    // stale handle can still be asked isWindow().
    std::vector<std::unique_ptr<Window>> windows;
    // Messages ready for the loop thread, oldest at the front. Only translateMessage inserts at
    // the front.
    std::deque<Message> queue;
    // Guards the posted list and nothing else.
    std::mutex postedMutex;
    std::deque<Message> posted;  // from other threads
    // Modifiers that were down when the message now being dispatched was made; set and restored by
    // dispatchMessage.
    uint32_t currentModifiers = 0;
    Window* capture = nullptr;
    // Created on first use by setCursor, indexed by CursorKind, and freed at shutdown.
    SDL_Cursor* cursors[5] = {};
};

// The static is built on first use, and C++ makes that construction thread-safe, so postMessage
// may be the first caller from another thread.
WindowingState& state() {
    static WindowingState s;
    return s;
}

Window* windowById(uint32_t id) {
    for (auto& w : state().windows) {
        // The sdl test matters because a destroyed record keeps its id: a retired GL window still
        // exists in SDL, and its late events must not reach the client.
        if (w->sdl != nullptr && w->id == id) return w.get();
    }
    return nullptr;
}

// Windows are stored in creation order, so this is the oldest one still alive. It stands in for
// the main window when an event names no known window.
Window* firstLiveWindow() {
    for (auto& w : state().windows) {
        if (w->sdl != nullptr) return w.get();
    }
    return nullptr;
}

uint32_t modifiersFrom(SDL_Keymod mod) {
    uint32_t m = 0;
    if (mod & KMOD_SHIFT) m |= MOD_SHIFT;
    if (mod & KMOD_CTRL) m |= MOD_CONTROL;
    if (mod & KMOD_ALT) m |= MOD_ALT;
    return m;
}

uintptr_t mouseKeyFlags(uint32_t buttons, uint32_t modifiers) {
    uintptr_t flags = 0;
    if (buttons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
    if (modifiers & MOD_SHIFT) flags |= MK_SHIFT;
    if (modifiers & MOD_CONTROL) flags |= MK_CONTROL;
    return flags;
}

// SDL reports mouse positions in window points; the client works in drawable pixels.
void pointsToPixels(const Window* w, int* x, int* y) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(w->sdl, &ww, &wh);
    SDL_GL_GetDrawableSize(w->sdl, &pw, &ph);
    // Skips the scaling when the sizes agree or one is zero, which also avoids a division by zero.
    // Otherwise, with a window 800 points wide and 1600 pixels to draw, x = 100 becomes 100 * 1600
    // / 800 = 200. The product is taken in 64 bits so that it cannot overflow an int.
    if (ww > 0 && wh > 0 && pw > 0 && ph > 0 && (ww != pw || wh != ph)) {
        *x = static_cast<int>(static_cast<int64_t>(*x) * pw / ww);
        *y = static_cast<int>(static_cast<int64_t>(*y) * ph / wh);
    }
}

// Accepts a null window and drops the message, so callers can pass a lookup result straight in, as
// the SDL_QUIT case does with firstLiveWindow.
void enqueue(Window* w, uint32_t message, uintptr_t wParam, intptr_t lParam, uint32_t modifiers) {
    if (w == nullptr) return;
    state().queue.push_back(Message{w, message, wParam, lParam, modifiers});
}

// Packs the width into the low 16 bits and the height into the next 16: 1280 x 720 gives
// 0x02D00500.
intptr_t sizeParam(const Window* w) {
    int width = 0, height = 0;
    clientSize(w, &width, &height);
    return static_cast<intptr_t>((static_cast<uint32_t>(width) & 0xFFFF) |
                                 ((static_cast<uint32_t>(height) & 0xFFFF) << 16));
}

void translateWindowEvent(const SDL_WindowEvent& e) {
    Window* w = windowById(e.windowID);
    if (w == nullptr) return;
    const uint32_t mods = modifiersFrom(SDL_GetModState());
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            enqueue(w, WM_CLOSE, 0, 0, mods);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            enqueue(w, WM_SETFOCUS, 0, 0, mods);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            enqueue(w, WM_KILLFOCUS, 0, 0, mods);
            // The release happens at once, not through the queue: the window's procedure gets
            // WM_CAPTURECHANGED during translation, before the WM_KILLFOCUS queued just above is
            // dispatched.
            if (state().capture == w) releaseCapture();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: {
            const uint32_t flags = SDL_GetWindowFlags(w->sdl);
            // A minimized window reports its size through the SIZE_MINIMIZED case alone; passing
            // on a size here would look like a restore.
            if (flags & SDL_WINDOW_MINIMIZED) break;
            enqueue(w, WM_SIZE, (flags & SDL_WINDOW_MAXIMIZED) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    sizeParam(w), mods);
            break;
        }
        case SDL_WINDOWEVENT_MAXIMIZED:
            enqueue(w, WM_SIZE, SIZE_MAXIMIZED, sizeParam(w), mods);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            enqueue(w, WM_SIZE, SIZE_MINIMIZED, 0, mods);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // Only counted, not turned into a message; a renderer can compare windowExposures with
            // the value it saw last to learn that it must draw again.
            ++w->exposures;
            break;
        default:
            break;
    }
}

void translateKeyEvent(const SDL_KeyboardEvent& e) {
    Window* w = windowById(e.windowID);
    // A key event without a known window still goes to the oldest live one, unlike mouse events,
    // whose coordinates mean nothing without their window.
    if (w == nullptr) w = firstLiveWindow();
    const int vk = virtualKeyFromScancode(e.keysym.scancode);
    if (w == nullptr || vk == 0) return;
    const uint32_t mods = modifiersFrom(static_cast<SDL_Keymod>(e.keysym.mod));
    const bool up = e.type == SDL_KEYUP;
    // Ctrl and Alt together do not count as Alt, since that is how Windows reports AltGr, which is
    // used to type characters and not to give commands.
    const bool alt = (mods & MOD_ALT) != 0 && (mods & MOD_CONTROL) == 0;
    // As on the system the routing was written for: keys pressed with Alt, Alt itself and F10
    // arrive as system keys.
    const bool system = alt || vk == VK_MENU || vk == VK_F10;
    // Bit 0 is a repeat count of 1 and bits 16 to 23 hold the low byte of SDL's scancode, which is
    // not a Windows scan code. For the A key, SDL scancode 4, this gives 0x00040001 before the
    // flags are added.
    intptr_t lParam = 1 | (static_cast<intptr_t>(e.keysym.scancode & 0xFF) << 16);
    if (alt) lParam |= KF_ALT_CONTEXT;
    if (up || e.repeat) lParam |= KF_REPEAT;
    if (up) lParam |= KF_UP;
    uint32_t message = up ? WM_KEYUP : WM_KEYDOWN;
    if (system) message = up ? WM_SYSKEYUP : WM_SYSKEYDOWN;
    enqueue(w, message, static_cast<uintptr_t>(vk), lParam, mods);
}

// Decodes one UTF-8 code point; returns its length, 0 for a malformed sequence.
size_t decodeUtf8(const unsigned char* s, size_t n, uint32_t* cp) {
    if (n == 0) return 0;
    const unsigned char c = s[0];
    size_t len = 0;
    uint32_t value = 0;
    // ASCII is complete in one byte. For longer forms the lead byte gives the length and the top
    // bits: C3 A9 starts with value 3, then (3 << 6) | 0x29 gives 0xE9.
    if (c < 0x80) {
        *cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2;
        value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        value = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed, so the loop below cannot read
    // past n.
    if (len > n) return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        value = (value << 6) | (s[i] & 0x3F);
    }
    *cp = value;
    return len;
}

void translateTextEvent(const SDL_TextInputEvent& e) {
    Window* w = windowById(e.windowID);
    if (w == nullptr) w = firstLiveWindow();
    if (w == nullptr) return;
    const uint32_t mods = modifiersFrom(SDL_GetModState());
    const auto* text = reinterpret_cast<const unsigned char*>(e.text);
    // The length is bounded by the event's fixed array, so the scan stops there even if no
    // terminator is found.
    const size_t n = strnlen(e.text, sizeof(e.text));
    size_t i = 0;
    while (i < n) {
        uint32_t cp = 0;
        const size_t len = decodeUtf8(text + i, n - i, &cp);
        // A malformed sequence has no known length to step over, so the rest of this event's text
        // is given up; characters before it are already queued.
        if (len == 0) break;
        i += len;
        // Control characters come from their key-downs (translateMessage), never twice.
        if (cp >= 0x20 && cp != 0x7F) enqueue(w, WM_CHAR, cp, 1, mods);
    }
}

void translateMouseEvent(const SDL_Event& e) {
    const uint32_t mods = modifiersFrom(SDL_GetModState());
    if (e.type == SDL_MOUSEMOTION) {
        Window* w = windowById(e.motion.windowID);
        if (w == nullptr) return;
        int x = e.motion.x, y = e.motion.y;
        pointsToPixels(w, &x, &y);
        enqueue(w, WM_MOUSEMOVE, mouseKeyFlags(e.motion.state, mods), makePointParam(x, y), mods);
        return;
    }
    if (e.type == SDL_MOUSEWHEEL) {
        Window* w = windowById(e.wheel.windowID);
        // Horizontal scrolling alone leaves y at 0 and produces no message.
        if (w == nullptr || e.wheel.y == 0) return;
        int notches = e.wheel.y;
        // With a flipped wheel SDL reports the values reversed; negating them restores the usual
        // meaning, where positive is away from the user.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        const int delta = std::clamp(notches * WHEEL_DELTA, -32768, 32767);
        int sx = 0, sy = 0;
        const uint32_t buttons = SDL_GetGlobalMouseState(&sx, &sy);
        // The delta sits in the high word as a signed 16-bit value, so -120 is stored as 0xFF88.
        // The cast to uint16_t keeps its sign bits from spilling into the rest of wParam.
        const uintptr_t wParam = (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16) |
                                 mouseKeyFlags(buttons, mods);
        // The point is in screen coordinates here, whereas the other mouse messages carry client
        // pixels; a handler needs screenToClient before comparing them.
        enqueue(w, WM_MOUSEWHEEL, wParam, makePointParam(sx, sy), mods);
        return;
    }
    const SDL_MouseButtonEvent& b = e.button;
    // SDL can synthesize mouse clicks from touches, and those are ignored here.
    if (b.which == SDL_TOUCH_MOUSEID) return;
    Window* w = windowById(b.windowID);
    if (w == nullptr) return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    // Every second click of a series is a double click, as the system reports it.
    const bool dbl = down && b.clicks >= 2 && (b.clicks % 2) == 0;
    uint32_t message = 0;
    switch (b.button) {
        case SDL_BUTTON_LEFT:
            message = down ? (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
            break;
        case SDL_BUTTON_RIGHT:
            message = down ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
            break;
        case SDL_BUTTON_MIDDLE:
            message = down ? (dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
            break;
        default:
            return;
    }
    int x = b.x, y = b.y;
    pointsToPixels(w, &x, &y);
    // SDL's button event names only the button that changed, so the full set of held buttons is
    // asked for separately.
    enqueue(w, message, mouseKeyFlags(SDL_GetMouseState(nullptr, nullptr), mods),
            makePointParam(x, y), mods);
}

void translateEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            // A termination request (signal or session end) asks the main window to close, so the
            // same vetoable path runs as for its close box.
            enqueue(firstLiveWindow(), WM_CLOSE, 0, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            translateWindowEvent(e.window);
            break;
        case SDL_DISPLAYEVENT:
            // A display change concerns the whole desktop, so each live window gets its own
            // message.
            for (auto& w : state().windows) {
                if (w->sdl != nullptr) enqueue(w.get(), WM_DISPLAYCHANGE, 0, 0, 0);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            translateKeyEvent(e.key);
            break;
        case SDL_TEXTINPUT:
            translateTextEvent(e.text);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            translateMouseEvent(e);
            break;
        default:
            break;
    }
}

// Recognizes the SDL drivers that show nothing on a screen, where a message box would wait for a
// click nobody can make.
bool headlessDriver(const char* name) {
    return name != nullptr &&
           (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

}  // namespace

SDL_Window* nativeWindow(const Window* window) {
    return window ? window->sdl : nullptr;
}

uint32_t windowExposures(const Window* window) {
    return window ? window->exposures : 0;
}

// Calling it again after success does nothing. After a failure the flag stays false, so the call
// can be repeated.
bool initWindowing(std::string* error) {
    WindowingState& s = state();
    if (s.initialised) return true;
    // Desktop sessions only, unless a driver is asked for by name (the tests' offscreen driver):
    // without a display the client must fail to start, not take over the console's framebuffer.
    // An empty variable counts as unset. SDL would read it as "try every driver" and settle on an
    // invisible one, so the choice is made with a priority that outranks the environment.
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (requested == nullptr || *requested == '\0')
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland", SDL_HINT_OVERRIDE);
    // Without this SDL would add its own SDL_QUIT when the last window is closed, and the window
    // would be asked to close twice.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Lets the click that gives the window focus also arrive as a normal mouse event.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // SDL sends SDL_TEXTINPUT only while text input is on, and translateTextEvent makes every
    // printable WM_CHAR from it.
    SDL_StartTextInput();
    s.initialised = true;
    return true;
}

// Destroys remaining windows without sending them WM_DESTROY. Retired GL windows go here too, so
// GPU objects must be released before this call. Cursors and windows are freed while SDL's video
// system is still running, and the records are cleared afterwards, which makes every old handle
// invalid.
void shutdownWindowing() {
    WindowingState& s = state();
    if (!s.initialised) return;
    for (auto& w : s.windows) {
        if (w->sdl != nullptr) SDL_DestroyWindow(w->sdl);
        if (w->retired != nullptr) SDL_DestroyWindow(w->retired);
        w->sdl = nullptr;
        w->retired = nullptr;
    }
    for (SDL_Cursor*& c : s.cursors) {
        if (c != nullptr) SDL_FreeCursor(c);
        c = nullptr;
    }
    s.windows.clear();
    s.queue.clear();
    {
        std::lock_guard<std::mutex> lock(s.postedMutex);
        s.posted.clear();
    }
    s.capture = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    s.initialised = false;
}

std::string videoDriverName() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

Window* createWindow(const WindowDesc& desc, std::string* error) {
    WindowingState& s = state();
    if (!s.initialised) {
        if (error) *error = "windowing is not initialised";
        return nullptr;
    }
    // Created hidden, so the caller can finish its setup before showWindow makes it visible.
    uint32_t flags = SDL_WINDOW_HIDDEN;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.openGl) {
        // The GL visual is chosen when the window is made, so the context's needs are stated here.
        flags |= SDL_WINDOW_OPENGL;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        // Makes a context created later share its objects with whichever one is current at that
        // time.
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    }
    SDL_Window* sdl =
        SDL_CreateWindow(desc.title.c_str(), desc.x, desc.y, std::max(1, desc.clientWidth),
                         std::max(1, desc.clientHeight), flags);
    if (sdl == nullptr) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // The record lives on the heap, so the returned pointer stays valid when the vector grows.
    auto w = std::make_unique<Window>();
    w->sdl = sdl;
    w->id = SDL_GetWindowID(sdl);
    w->proc = desc.proc;
    s.windows.push_back(std::move(w));
    return s.windows.back().get();
}

// Compares addresses and reads a record only after finding it in the list, so even a handle left
// over from before a shutdown can be passed in.
bool isWindow(const Window* window) {
    if (window == nullptr) return false;
    for (auto& w : state().windows) {
        if (w.get() == window) return w->sdl != nullptr;
    }
    return false;
}

void destroyWindow(Window* window) {
    if (!isWindow(window)) return;
    WindowingState& s = state();
    // Capture is released while the window still counts as alive; after sdl is cleared,
    // sendMessage would drop the WM_CAPTURECHANGED.
    if (s.capture == window) releaseCapture();
    sendMessage(window, WM_DESTROY, 0, 0);
    if (!isWindow(window)) return;  // destroyed again from inside its own WM_DESTROY
    SDL_Window* sdl = window->sdl;
    // From here on isWindow is false for this handle. Messages still waiting in the posted list
    // are not searched, since peekMessage discards those for dead windows.
    window->sdl = nullptr;
    window->proc = nullptr;
    std::erase_if(s.queue, [window](const Message& m) { return m.window == window; });
    if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL) {
        SDL_HideWindow(sdl);
        window->retired = sdl;
    } else {
        SDL_DestroyWindow(sdl);
    }
}

void showWindow(Window* window, bool show) {
    if (!isWindow(window)) return;
    if (show) {
        SDL_ShowWindow(window->sdl);
        // Showing also raises the window and asks for input focus.
        SDL_RaiseWindow(window->sdl);
    } else {
        SDL_HideWindow(window->sdl);
    }
}

bool isWindowVisible(const Window* window) {
    return isWindow(window) && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
}

bool isWindowMinimized(const Window* window) {
    return isWindow(window) && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

void setWindowTitle(Window* window, std::string_view utf8Title) {
    if (!isWindow(window)) return;
    // A string_view need not end in a NUL, which SDL requires, hence the copy.
    const std::string title(utf8Title);
    SDL_SetWindowTitle(window->sdl, title.c_str());
}

std::string windowTitle(const Window* window) {
    if (!isWindow(window)) return {};
    const char* title = SDL_GetWindowTitle(window->sdl);
    return title ? title : "";
}

void setWindowIcon(Window* window, const uint8_t* rgba, int width, int height) {
    if (!isWindow(window) || rgba == nullptr || width <= 0 || height <= 0) return;
    // The surface only borrows the caller's pixels, tightly packed at four bytes each. SDL makes
    // its own copy for the icon, so the surface can be freed straight away.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window->sdl, surface);
    SDL_FreeSurface(surface);
}

// Reports at least 1 x 1, also for a dead window, so callers can divide by the result. GL windows
// are measured in drawable pixels, others in window units. Either output pointer may be null.
void clientSize(const Window* window, int* width, int* height) {
    int w = 1, h = 1;
    if (isWindow(window)) {
        if (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_OPENGL) {
            SDL_GL_GetDrawableSize(window->sdl, &w, &h);
        } else {
            SDL_GetWindowSize(window->sdl, &w, &h);
        }
    }
    if (width) *width = std::max(1, w);
    if (height) *height = std::max(1, h);
}

void setMinimumClientSize(Window* window, int width, int height) {
    if (isWindow(window)) SDL_SetWindowMinimumSize(window->sdl, width, height);
}

void setWindowFullscreen(Window* window, bool fullscreen) {
    if (isWindow(window)) {
        // The desktop variant covers the screen at its current resolution instead of switching the
        // display mode.
        SDL_SetWindowFullscreen(window->sdl, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
}

bool isWindowFullscreen(const Window* window) {
    return isWindow(window) &&
           (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void screenToClient(const Window* window, int* x, int* y) {
    if (!isWindow(window)) return;
    int wx = 0, wy = 0;
    // The origin is subtracted before scaling because both values are in screen units. With the
    // window at x = 100 and two pixels per point, screen x 150 becomes 50 and then 100.
    SDL_GetWindowPosition(window->sdl, &wx, &wy);
    *x -= wx;
    *y -= wy;
    pointsToPixels(window, x, y);
}

// Does not block, and despite its name it removes the message it returns. It leaves out untouched
// when it returns false.
bool peekMessage(Message* out) {
    WindowingState& s = state();
    if (s.initialised) {
        SDL_Event e;
        // Drains SDL completely first, so messages from other threads line up behind the input
        // that has already arrived.
        while (SDL_PollEvent(&e))
            translateEvent(e);
    }
    {
        std::lock_guard<std::mutex> lock(s.postedMutex);
        while (!s.posted.empty()) {
            s.queue.push_back(s.posted.front());
            s.posted.pop_front();
        }
    }
    while (!s.queue.empty()) {
        Message m = s.queue.front();
        s.queue.pop_front();
        // The window may have died after the message was queued or posted. WM_QUIT belongs to no
        // window and has to pass this test regardless.
        if (m.message != WM_QUIT && !isWindow(m.window)) continue;
        *out = m;
        return true;
    }
    return false;
}

// Meant to be called between peekMessage and the next one, so that the character it adds is the
// next message taken out.
void translateMessage(const Message& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return;
    const int vk = static_cast<int>(message.wParam);
    // These four keys yield no printable text from SDL. Their virtual key codes equal the ASCII
    // control codes, Return being 13 and Tab 9, so the code can serve as the character.
    if (vk != VK_RETURN && vk != VK_BACK && vk != VK_TAB && vk != VK_ESCAPE) return;
    const uint32_t charMessage = message.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Goes to the front: the character must follow its key-down before anything else.
    state().queue.push_front(Message{message.window, charMessage, static_cast<uintptr_t>(vk),
                                     message.lParam, message.modifiers});
}

intptr_t dispatchMessage(const Message& message) {
    if (!isWindow(message.window)) return 0;
    WindowingState& s = state();
    // Saved and restored because a handler may run a message loop of its own; when that inner
    // dispatch ends, the outer handler must see its own modifiers again.
    const uint32_t saved = s.currentModifiers;
    s.currentModifiers = message.modifiers;
    const intptr_t result =
        sendMessage(message.window, message.message, message.wParam, message.lParam);
    s.currentModifiers = saved;
    return result;
}

// Calls the procedure directly on the caller's thread, past the queue, and returns its result. The
// current modifiers stay as they are, so a nested send sees those of the message being dispatched.
intptr_t sendMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!isWindow(window)) return 0;
    if (window->proc == nullptr) return defWindowProc(window, message, wParam, lParam);
    return window->proc(window, message, wParam, lParam);
}

// Can be called from any thread, so it does not test the handle: the window list is not locked.
// The check happens in peekMessage, and true here means only that the message was stored.
bool postMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    WindowingState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.postedMutex);
        s.posted.push_back(Message{window, message, wParam, lParam, 0});
    }
    // Wakes a loop that sleeps in waitMessage; the event itself carries nothing.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
    return true;
}

void waitMessage(uint32_t timeoutMs) {
    WindowingState& s = state();
    // Messages already translated or pushed by translateMessage would not wake SDL, so sleeping on
    // them would delay them until the timeout.
    if (!s.queue.empty()) return;
    {
        std::lock_guard<std::mutex> lock(s.postedMutex);
        if (!s.posted.empty()) return;
    }
    if (!s.initialised) return;
    SDL_Event e;
    // The wait takes the event out of SDL's queue, so it must be translated here or it would be
    // lost. Any further events are left for peekMessage.
    if (SDL_WaitEventTimeout(&e, static_cast<int>(timeoutMs))) translateEvent(e);
}

bool presentPixels(Window* window, const uint8_t* bgra, int width, int height, int stride) {
    if (!isWindow(window) || bgra == nullptr) return false;
    // Fetched anew for each frame, because a resize invalidates the surface SDL handed out before.
    SDL_Surface* target = SDL_GetWindowSurface(window->sdl);
    if (target == nullptr) return false;
    // Wraps the caller's pixels without copying them; stride is in bytes. ARGB8888 names a 32-bit
    // value, which lies in memory as B, G, R, A on little-endian machines.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(bgra), width, height, 32, stride, SDL_PIXELFORMAT_ARGB8888);
    if (source == nullptr) return false;
    // The blit starts at the top left and clips; an image of another size is not scaled to the
    // window.
    const bool ok = SDL_BlitSurface(source, nullptr, target, nullptr) == 0 &&
                    SDL_UpdateWindowSurface(window->sdl) == 0;
    SDL_FreeSurface(source);
    return ok;
}

intptr_t defWindowProc(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case WM_CLOSE:
            // The default answer to a close request is to destroy the window. A procedure that
            // wants to refuse handles WM_CLOSE itself and does not pass it on here.
            destroyWindow(window);
            return 0;
        case WM_SYSKEYDOWN:
            // VK_F1 + 3 is F4, so this is Alt+F4. It goes back through the window's own procedure
            // as WM_CLOSE, which gives the client the same chance to refuse as the close box does.
            if (wParam == static_cast<uintptr_t>(VK_F1 + 3) && (lParam & KF_ALT_CONTEXT) != 0) {
                sendMessage(window, WM_CLOSE, 0, 0);
            }
            return 0;
        default:
            return 0;
    }
}

// Goes straight into the unlocked queue, so it must be called on the loop's thread. Messages
// queued earlier are still delivered before it.
void postQuitMessage(int exitCode) {
    state().queue.push_back(Message{nullptr, WM_QUIT, static_cast<uintptr_t>(exitCode), 0, 0});
}

// Modifiers are answered as they were when the current message was made, even if the key has been
// released since. Other keys are read live, and only while the oldest live window has focus.
bool keyDownInMessageState(int virtualKey) {
    const uint32_t mods = state().currentModifiers;
    switch (virtualKey) {
        case VK_SHIFT:
            return (mods & MOD_SHIFT) != 0;
        case VK_CONTROL:
            return (mods & MOD_CONTROL) != 0;
        case VK_MENU:
            return (mods & MOD_ALT) != 0;
        default:
            return isKeyHeld(firstLiveWindow(), virtualKey);
    }
}

bool hasKeyboardFocus(const Window* window) {
    // Also keeps a destroyed window from matching: its sdl is null, and so is SDL's answer when no
    // window has focus.
    if (!isWindow(window)) return false;
    return SDL_GetKeyboardFocus() == window->sdl;
}

void setCapture(Window* window) {
    WindowingState& s = state();
    if (!isWindow(window) || s.capture == window) return;
    // The previous owner is told with WM_CAPTURECHANGED before the new one is recorded.
    if (s.capture != nullptr) releaseCapture();
    s.capture = window;
    SDL_CaptureMouse(SDL_TRUE);
}

void releaseCapture() {
    WindowingState& s = state();
    Window* old = s.capture;
    if (old == nullptr) return;
    // Cleared before the message is sent, so a handler that calls releaseCapture again returns at
    // once instead of recursing.
    s.capture = nullptr;
    SDL_CaptureMouse(SDL_FALSE);
    sendMessage(old, WM_CAPTURECHANGED, 0, 0);
}

Window* captureWindow() {
    return state().capture;
}

void setCursor(CursorKind kind) {
    WindowingState& s = state();
    if (!s.initialised) return;
    const int index = static_cast<int>(kind);
    if (s.cursors[index] == nullptr) {
        // The order must match CursorKind, whose value is the index, and the number of entries
        // must match the cursors array.
        static constexpr SDL_SystemCursor kSystem[] = {
            SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_HAND,
            SDL_SYSTEM_CURSOR_WAIT, SDL_SYSTEM_CURSOR_IBEAM};
        s.cursors[index] = SDL_CreateSystemCursor(kSystem[index]);
    }
    if (s.cursors[index] != nullptr) SDL_SetCursor(s.cursors[index]);
}

int monitorCount() {
    if (!state().initialised) return 1;
    // At least 1, so callers can loop over monitors even when SDL reports an error.
    return std::max(1, SDL_GetNumVideoDisplays());
}

bool cursorScreenPosition(int* x, int* y) {
    if (!state().initialised) return false;
    SDL_GetGlobalMouseState(x, y);
    return true;
}

ScreenRect monitorBounds(int index) {
    // The 1280 x 720 rectangle is the answer while windowing is not initialised.
    SDL_Rect r{0, 0, 1280, 720};
    if (state().initialised) SDL_GetDisplayBounds(index, &r);
    return ScreenRect{r.x, r.y, r.w, r.h};
}

ScreenRect monitorWorkArea(int index) {
    SDL_Rect r{0, 0, 1280, 720};
    // Falls back to the full monitor area when SDL cannot tell which part panels and docks leave
    // free.
    if (state().initialised && SDL_GetDisplayUsableBounds(index, &r) != 0) {
        SDL_GetDisplayBounds(index, &r);
    }
    return ScreenRect{r.x, r.y, r.w, r.h};
}

ScreenRect monitorWorkAreaAt(int x, int y) {
    const int count = monitorCount();
    for (int i = 0; i < count; ++i) {
        const ScreenRect b = monitorBounds(i);
        // Right and bottom edges are exclusive, so neighbouring monitors do not both claim a
        // point: with two 1920-wide screens side by side, x = 1920 belongs to the second. A point
        // on no monitor gets monitor 0.
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height)
            return monitorWorkArea(i);
    }
    return monitorWorkArea(0);
}

int monitorOfWindow(const Window* window) {
    if (!isWindow(window)) return 0;
    return std::max(0, SDL_GetWindowDisplayIndex(window->sdl));
}

// 0 means the rate is unknown, and callers must be ready for it.
int displayRefreshRate(const Window* window) {
    if (!isWindow(window)) return 0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(monitorOfWindow(window), &mode) != 0) return 0;
    return std::max(0, mode.refresh_rate);
}

int messageBox(Window* owner, std::string_view text, std::string_view caption, uint32_t flags) {
    const std::string textCopy(text);
    const std::string captionCopy(caption);
    // Written to stderr before anything else, so the text survives even when no box can be shown.
    std::fprintf(stderr, "%s: %s\n", captionCopy.c_str(), textCopy.c_str());
    std::fflush(stderr);

    // The lowest four bits of flags choose the buttons and the next four the icon.
    const uint32_t kind = flags & 0xF;
    const bool second = (flags & MB_DEFBUTTON2) != 0;
    int defaultButton = IDOK;
    if (kind == MB_YESNO) defaultButton = second ? IDNO : IDYES;
    if (kind == MB_OKCANCEL) defaultButton = second ? IDCANCEL : IDOK;

    const char* driver = SDL_GetCurrentVideoDriver();
    // Before windowing is initialised SDL has no current driver, so the one requested in the
    // environment is considered instead.
    if (driver == nullptr) driver = SDL_getenv("SDL_VIDEODRIVER");
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool hasDisplay = (display != nullptr && *display) || (wayland != nullptr && *wayland);
    // With nobody to answer, the default button is returned at once rather than blocking.
    if (headlessDriver(driver) || !hasDisplay) return defaultButton;

    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    auto add = [&](int id, const char* label) {
        buttons[count].buttonid = id;
        buttons[count].text = label;
        buttons[count].flags = 0;
        // Return picks the default button and Escape the negative one; with MB_DEFBUTTON2 both
        // flags end up on the same button.
        if (id == defaultButton) buttons[count].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (id == IDCANCEL || id == IDNO)
            buttons[count].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        ++count;
    };
    if (kind == MB_YESNO) {
        add(IDYES, "Yes");
        add(IDNO, "No");
    } else if (kind == MB_OKCANCEL) {
        add(IDOK, "OK");
        add(IDCANCEL, "Cancel");
    } else {
        add(IDOK, "OK");
    }
    uint32_t boxFlags = SDL_MESSAGEBOX_INFORMATION;
    const uint32_t icon = flags & 0xF0;
    if (icon == MB_ICONERROR) boxFlags = SDL_MESSAGEBOX_ERROR;
    if (icon == MB_ICONWARNING) boxFlags = SDL_MESSAGEBOX_WARNING;
    SDL_MessageBoxData data{};
    data.flags = boxFlags;
    // An owner that has already been destroyed is replaced by none, so the box can still appear.
    data.window = isWindow(owner) ? owner->sdl : nullptr;
    data.title = captionCopy.c_str();
    data.message = textCopy.c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    int pressed = -1;
    // A box that fails to open, or is closed without a button being chosen, counts as the default
    // answer.
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) return defaultButton;
    return pressed;
}

}  // namespace halcyra::platform
