/*
 * Shows a running update in a small window and hands back its exit code. runProgressWindow builds
 * the window and the drawing objects, paints once, starts the worker through a hook and runs the
 * message loop. Each worker post wakes that loop with a window message, on which the window
 * procedure empties the mailbox into the view and repaints the picture from it. Closing goes
 * through requestClose or, after a success, a timer; the loop ends at the quit message posted when
 * the window is destroyed. Then the worker is joined and the mailbox drained once more.
 */
#include "updater/progress_window.h"

#include <chrono>
#include <string>

#include "platform/image/window_icon.h"
#include "platform/text/fonts.h"
#include "platform/text/text_canvas.h"
#include "platform/window/window.h"

namespace halcyra::updater {
namespace {

using Clock = std::chrono::steady_clock;

// Carries no data, it only tells the window's thread to look in the mailbox; one that finds the
// mailbox already emptied just causes a repaint.
constexpr uint32_t kWorkerReport = platform::WM_APP + 1;
constexpr auto kSuccessCloseDelay = std::chrono::milliseconds(900);
// The pointers own nothing: runProgressWindow creates the drawing objects and releases them by
// hand, arguments and hooks belong to its caller, and the mailbox is its local. Only the window's
// thread uses this state, so it needs no lock; the worker reports through the mailbox.
struct WindowState {
    const Arguments* arguments = nullptr;
    const ProgressWindowHooks* hooks = nullptr;
    UpdaterMailbox* mailbox = nullptr;
    platform::TextContext* text = nullptr;
    platform::TextFormat* titleFont = nullptr;
    platform::TextFormat* bodyFont = nullptr;
    platform::TextTarget* canvas = nullptr;
    platform::Window* window = nullptr;
    ProgressView view;
    bool closePressed = false;
    bool closeTimerArmed = false;
    Clock::time_point closeAt;
};

// The window procedure reaches its state through this; there is one progress window per process.
WindowState* gState = nullptr;

// The right and bottom edges lie outside: a part at x 10 with width 100 holds columns 10 to 109,
// the same ones fillRect covers.
bool inside(const PartRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

void fillRect(platform::TextTarget* c, const PartRect& r, uint32_t rgb) {
    platform::canvasSetColour(c, ((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f,
                              (rgb & 0xFF) / 255.0f, 1.0f);
    platform::canvasNewPath(c);
    platform::canvasMoveTo(c, static_cast<float>(r.x), static_cast<float>(r.y));
    platform::canvasLineTo(c, static_cast<float>(r.x + r.width), static_cast<float>(r.y));
    platform::canvasLineTo(c, static_cast<float>(r.x + r.width),
                           static_cast<float>(r.y + r.height));
    platform::canvasLineTo(c, static_cast<float>(r.x), static_cast<float>(r.y + r.height));
    platform::canvasClosePath(c);
    platform::canvasFill(c);
}

void frameRect(platform::TextTarget* c, const PartRect& r, uint32_t rgb) {
    platform::canvasSetColour(c, ((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f,
                              (rgb & 0xFF) / 255.0f, 1.0f);
    platform::canvasNewPath(c);
    // A stroke is centred on its path, so the path runs half a pixel inside the edge to fill whole
    // pixels: for x 10 and width 100 it runs at 10.5 and 109.5 and covers columns 10 and 109. On
    // whole coordinates the line would spread over two columns.
    const float x0 = r.x + 0.5f, y0 = r.y + 0.5f, x1 = r.x + r.width - 0.5f,
                y1 = r.y + r.height - 0.5f;
    platform::canvasMoveTo(c, x0, y0);
    platform::canvasLineTo(c, x1, y0);
    platform::canvasLineTo(c, x1, y1);
    platform::canvasLineTo(c, x0, y1);
    platform::canvasClosePath(c);
    platform::canvasStroke(c, 1.0f, platform::LineCap::Flat, platform::LineJoin::Miter);
}

// A static text: from the top of its box, wrapped to its width, clipped to the box; `centred`
// centres it both ways (the button's label).
void drawText(WindowState& s, const PartRect& r, std::string_view text, platform::TextFormat* font,
              uint32_t rgb, bool centred) {
    platform::LayoutRequest request;
    request.key = text;
    request.text = text;
    request.format = font;
    request.wrapWidth = centred ? 0.0f : static_cast<float>(r.width);
    platform::TextLayout* layout = platform::layoutFor(s.text, request);
    if (layout == nullptr) return;
    float x = static_cast<float>(r.x);
    float y = static_cast<float>(r.y);
    if (centred) {
        const platform::LayoutExtents e = platform::layoutExtents(layout);
        // A label 40 wide in a box 80 wide starts 20 in. One larger than its box gets a negative
        // offset and is cut by the clip on both sides.
        x += (r.width - e.logicalWidth) / 2.0f;
        y += (r.height - e.logicalHeight) / 2.0f;
    }
    platform::canvasSetColour(s.canvas, ((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f,
                              (rgb & 0xFF) / 255.0f, 1.0f);
    platform::canvasPushRectClip(s.canvas, static_cast<float>(r.x), static_cast<float>(r.y),
                                 static_cast<float>(r.width), static_cast<float>(r.height));
    platform::canvasDrawLayout(s.canvas, layout, x, y);
    platform::canvasPopClip(s.canvas);
}

void paint(WindowState& s) {
    platform::TextTarget* c = s.canvas;
    const ProgressView& v = s.view;
    if (!platform::beginCanvasDrawing(c, 0, 0, kProgressWindowWidth, kProgressWindowHeight)) return;
    fillRect(c, {0, 0, kProgressWindowWidth, kProgressWindowHeight}, kBackgroundColour);
    drawText(s, kTitleRect, v.title, s.titleFont, kTitleColour, false);
    drawText(s, kStatusRect, v.status, s.bodyFont, kTextColour, false);
    fillRect(c, kBarRect, kBarBackgroundColour);
    // A percent above 100 would draw the bar past its background. The division below rounds down:
    // 50 percent of 333 pixels fills 166.
    const uint32_t percent = v.percent > 100 ? 100 : v.percent;
    if (percent > 0) {
        fillRect(c,
                 {kBarRect.x, kBarRect.y, static_cast<int>(kBarRect.width * percent / 100),
                  kBarRect.height},
                 kBarColour);
    }
    drawText(s, kExplanationRect, v.explanation, s.bodyFont, kTextColour, false);
    if (v.closeButtonVisible) {
        fillRect(c, kCloseButtonRect, s.closePressed ? kBarColour : kBarBackgroundColour);
        frameRect(c, kCloseButtonRect, kBarColour);
        drawText(s, kCloseButtonRect, "Close", s.bodyFont,
                 s.closePressed ? kBackgroundColour : kTextColour, true);
    }
    platform::endCanvasDrawing(c);
    int stride = 0;
    const uint8_t* pixels = platform::canvasPixels(c, &stride);
    if (pixels == nullptr) return;
    platform::presentPixels(s.window, pixels, kProgressWindowWidth, kProgressWindowHeight, stride);
    if (s.hooks->painted) s.hooks->painted(v, pixels, stride);
}

void closeUnlessBusy(WindowState& s) {
    // Destroying the window brings WM_DESTROY, whose handler posts the quit message that ends the
    // loop.
    if (requestClose(s.view)) {
        platform::destroyWindow(s.window);
    } else {
        paint(s);  // the explanation now says why the window stays
    }
}

void takeReports(WindowState& s) {
    UpdaterMessage message;
    // A timeout of 0 keeps the window's thread from blocking, and the loop takes everything
    // queued, since several posts may be waiting by now.
    while (takeUpdaterMessage(*s.mailbox, message, 0)) {
        applyUpdaterMessage(s.view, message, s.arguments->noRelaunch);
        if (s.view.closeAfterDelay && !s.closeTimerArmed) {
            s.closeTimerArmed = true;
            s.closeAt = Clock::now() + kSuccessCloseDelay;
        }
    }
    paint(s);
}

intptr_t progressWindowProc(platform::Window* window, uint32_t message, uintptr_t wParam,
                            intptr_t lParam) {
    WindowState* s = gState;
    // Messages that arrive before the state is published, or after it is given up, get the default
    // handling.
    if (s == nullptr || s->window != window)
        return platform::defWindowProc(window, message, wParam, lParam);
    const int x = platform::pointParamX(lParam);
    const int y = platform::pointParamY(lParam);
    switch (message) {
        case kWorkerReport:
            takeReports(*s);
            return 0;
        case platform::WM_CLOSE:
            closeUnlessBusy(*s);
            return 0;
        case platform::WM_DESTROY:
            platform::postQuitMessage(0);
            return 0;
        case platform::WM_LBUTTONDOWN:
        case platform::WM_LBUTTONDBLCLK:
            if (s->view.closeButtonVisible && inside(kCloseButtonRect, x, y)) {
                s->closePressed = true;
                // Capture lets the release reach this window even when the pointer has left it;
                // otherwise closePressed could stay set.
                platform::setCapture(window);
                paint(*s);
            }
            return 0;
        case platform::WM_LBUTTONUP:
            if (s->closePressed) {
                s->closePressed = false;
                // Capture is given up before the window may be destroyed. Letting go outside the
                // button cancels the click and only redraws the button unpressed.
                platform::releaseCapture();
                if (inside(kCloseButtonRect, x, y)) {
                    closeUnlessBusy(*s);
                } else {
                    paint(*s);
                }
            }
            return 0;
        case platform::WM_KEYDOWN:
            // The Close button is the default button once it shows.
            if (s->view.closeButtonVisible &&
                (wParam == platform::VK_RETURN || wParam == platform::VK_SPACE ||
                 wParam == platform::VK_ESCAPE)) {
                closeUnlessBusy(*s);
            }
            return 0;
        case platform::WM_SIZE:
        case platform::WM_SETFOCUS:
            paint(*s);
            return 0;
        default:
            return platform::defWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

ProgressWindowResult runProgressWindow(const Arguments& arguments, const ProgressWindowHooks& hooks,
                                       int* exitCode) {
    std::string reason;
    // Every early return comes before the worker starts, so no update has run by then and exitCode
    // is left untouched; the caller can still run the update another way.
    if (!platform::initWindowing(&reason)) return ProgressWindowResult::NoWindowing;
    const platform::ScreenRect work = platform::monitorWorkArea(0);
    platform::WindowDesc desc;
    desc.title = "Ostravel Update";
    desc.x = work.x + (work.width - kProgressWindowWidth) / 2;
    desc.y = work.y + (work.height - kProgressWindowHeight) / 2;
    desc.clientWidth = kProgressWindowWidth;
    desc.clientHeight = kProgressWindowHeight;
    desc.proc = progressWindowProc;
    desc.openGl = false;
    desc.resizable = false;
    platform::Window* window = platform::createWindow(desc, &reason);
    if (window == nullptr) {
        platform::shutdownWindowing();
        return ProgressWindowResult::NoWindow;
    }
    platform::applyProgramWindowIcon(window);
    platform::setCursor(platform::CursorKind::Arrow);

    UpdaterMailbox mailbox;
    // Runs on the posting thread, normally the worker's, so it only posts a message and leaves the
    // view and the drawing to the window's thread.
    mailbox.wake = [window] { platform::postMessage(window, kWorkerReport, 0, 0); };
    WindowState state;
    state.arguments = &arguments;
    state.hooks = &hooks;
    state.mailbox = &mailbox;
    state.window = window;
    // The window has no GL context: its picture is drawn on the processor and shown as pixels.
    state.canvas =
        platform::createTextTarget(nullptr, kProgressWindowWidth, kProgressWindowHeight, nullptr);
    state.text = platform::createTextContext();
    state.titleFont =
        platform::createTextFormat("Segoe UI", 600, 27.0f, platform::TextAlignment::Leading);
    state.bodyFont =
        platform::createTextFormat("Segoe UI", 400, 17.0f, platform::TextAlignment::Leading);
    if (state.canvas == nullptr || state.text == nullptr || state.titleFont == nullptr ||
        state.bodyFont == nullptr) {
        platform::releaseTextFormat(state.bodyFont);
        platform::releaseTextFormat(state.titleFont);
        platform::releaseTextContext(state.text);
        platform::releaseTextTarget(state.canvas);
        platform::destroyWindow(window);
        platform::shutdownWindowing();
        return ProgressWindowResult::NoWindow;
    }
    // The procedure paints as soon as it finds a state, so the state is published only when
    // complete, and before showWindow can bring size and focus messages.
    gState = &state;
    platform::showWindow(window, true);
    paint(state);

    std::thread worker;
    // The result can be ignored: startUpdateWorker posts a Finished message when no thread starts,
    // and the loop shows it like any other failure.
    hooks.startWorker(mailbox, worker);

    bool quit = false;
    while (!quit) {
        uint32_t waitMs = 250;
        if (state.closeTimerArmed) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(state.closeAt - Clock::now());
            // The wait ends at the deadline or after 250 ms, whichever is sooner: with 600 ms left
            // it is 250, with 40 left it is 40, past the deadline 0.
            waitMs =
                left.count() <= 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(left.count(), 250));
        }
        platform::waitMessage(waitMs);
        platform::Message message;
        while (platform::peekMessage(&message)) {
            if (message.message == platform::WM_QUIT) {
                quit = true;
                break;
            }
            platform::translateMessage(message);
            platform::dispatchMessage(message);
        }
        // After a quit the window is already gone and must not be destroyed again; clearing the
        // flag prevents the same on the next turn.
        if (!quit && state.closeTimerArmed && Clock::now() >= state.closeAt) {
            state.closeTimerArmed = false;
            platform::destroyWindow(window);
        }
    }
    // Waits for the update to end however the loop was left: the worker refers to the local
    // mailbox, and destroying a std::thread that is still joinable would terminate the process.
    if (worker.joinable()) worker.join();
    // A report still in the mailbox (the worker ended after the window) carries the final code.
    UpdaterMessage late;
    while (takeUpdaterMessage(mailbox, late, 0))
        applyUpdaterMessage(state.view, late, arguments.noRelaunch);
    // Cleared before the canvas and fonts go, so that a late message cannot paint with released
    // objects.
    gState = nullptr;
    platform::releaseTextFormat(state.bodyFont);
    platform::releaseTextFormat(state.titleFont);
    platform::releaseTextContext(state.text);
    platform::releaseTextTarget(state.canvas);
    mailbox.wake = nullptr;
    platform::shutdownWindowing();
    *exitCode = state.view.exitCode;
    return ProgressWindowResult::Finished;
}

}  // namespace halcyra::updater
