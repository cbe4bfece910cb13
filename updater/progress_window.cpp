#include "updater/progress_window.h"

#include <chrono>
#include <string>

#include "platform/files/program_folder.h"
#include "platform/image/png_decoder.h"
#include "platform/text/text_canvas.h"
#include "platform/window/window.h"

namespace halcyra::updater {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kWorkerReport = platform::WM_APP + 1;
constexpr auto kSuccessCloseDelay = std::chrono::milliseconds(900);
constexpr platform::CanvasFont kTitleFont{"Segoe UI", 27.0, 600};
constexpr platform::CanvasFont kBodyFont{"Segoe UI", 17.0, 400};

struct WindowState {
    const Arguments* arguments = nullptr;
    const ProgressWindowHooks* hooks = nullptr;
    UpdaterMailbox* mailbox = nullptr;
    platform::TextCanvas* canvas = nullptr;
    platform::Window* window = nullptr;
    ProgressView view;
    bool closePressed = false;
    bool closeTimerArmed = false;
    Clock::time_point closeAt;
};

// The window procedure reaches its state through this; there is one progress window per process.
WindowState* gState = nullptr;

bool inside(const PartRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

void paint(WindowState& s) {
    platform::TextCanvas* c = s.canvas;
    const ProgressView& v = s.view;
    platform::canvasFill(c, 0, 0, kProgressWindowWidth, kProgressWindowHeight, kBackgroundColour);
    platform::canvasText(c, kTitleRect.x, kTitleRect.y, kTitleRect.width, kTitleRect.height,
                         v.title, kTitleFont, kTitleColour, platform::CanvasAlign::Left);
    platform::canvasText(c, kStatusRect.x, kStatusRect.y, kStatusRect.width, kStatusRect.height,
                         v.status, kBodyFont, kTextColour, platform::CanvasAlign::Left);
    platform::canvasFill(c, kBarRect.x, kBarRect.y, kBarRect.width, kBarRect.height,
                         kBarBackgroundColour);
    const uint32_t percent = v.percent > 100 ? 100 : v.percent;
    platform::canvasFill(c, kBarRect.x, kBarRect.y,
                         static_cast<int>(kBarRect.width * percent / 100), kBarRect.height,
                         kBarColour);
    platform::canvasText(c, kExplanationRect.x, kExplanationRect.y, kExplanationRect.width,
                         kExplanationRect.height, v.explanation, kBodyFont, kTextColour,
                         platform::CanvasAlign::Left);
    if (v.closeButtonVisible) {
        const PartRect& b = kCloseButtonRect;
        platform::canvasFill(c, b.x, b.y, b.width, b.height,
                             s.closePressed ? kBarColour : kBarBackgroundColour);
        platform::canvasFrame(c, b.x, b.y, b.width, b.height, kBarColour);
        platform::canvasText(c, b.x, b.y, b.width, b.height, "Close", kBodyFont,
                             s.closePressed ? kBackgroundColour : kTextColour,
                             platform::CanvasAlign::Centre);
    }
    int width = 0, height = 0, stride = 0;
    const uint8_t* pixels = platform::canvasPixels(c, &width, &height, &stride);
    platform::presentPixels(s.window, pixels, width, height, stride);
    if (s.hooks->painted) s.hooks->painted(v, pixels, stride);
}

void closeUnlessBusy(WindowState& s) {
    if (requestClose(s.view)) {
        platform::destroyWindow(s.window);
    } else {
        paint(s);  // the explanation now says why the window stays
    }
}

void takeReports(WindowState& s) {
    UpdaterMessage message;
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
                platform::setCapture(window);
                paint(*s);
            }
            return 0;
        case platform::WM_LBUTTONUP:
            if (s->closePressed) {
                s->closePressed = false;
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

void applyIcon(platform::Window* window) {
    platform::DecodedImage icon;
    platform::ImageError error = platform::ImageError::None;
    uint32_t code = 0;
    if (platform::decodePng(platform::programFolder() / "assets" / "window_icon.png", &icon, &error,
                            &code)) {
        platform::setWindowIcon(window, icon.rgba.data(), icon.width, icon.height);
    }
}

}  // namespace

ProgressWindowResult runProgressWindow(const Arguments& arguments, const ProgressWindowHooks& hooks,
                                       int* exitCode) {
    std::string reason;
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
    applyIcon(window);
    platform::setCursor(platform::CursorKind::Arrow);

    UpdaterMailbox mailbox;
    mailbox.wake = [window] { platform::postMessage(window, kWorkerReport, 0, 0); };
    WindowState state;
    state.arguments = &arguments;
    state.hooks = &hooks;
    state.mailbox = &mailbox;
    state.window = window;
    state.canvas = platform::createTextCanvas(kProgressWindowWidth, kProgressWindowHeight);
    gState = &state;
    platform::showWindow(window, true);
    paint(state);

    std::thread worker;
    hooks.startWorker(mailbox, worker);

    bool quit = false;
    while (!quit) {
        uint32_t waitMs = 250;
        if (state.closeTimerArmed) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(state.closeAt - Clock::now());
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
        if (!quit && state.closeTimerArmed && Clock::now() >= state.closeAt) {
            state.closeTimerArmed = false;
            platform::destroyWindow(window);
        }
    }
    if (worker.joinable()) worker.join();
    // A report still in the mailbox (the worker ended after the window) carries the final code.
    UpdaterMessage late;
    while (takeUpdaterMessage(mailbox, late, 0))
        applyUpdaterMessage(state.view, late, arguments.noRelaunch);
    gState = nullptr;
    platform::destroyTextCanvas(state.canvas);
    mailbox.wake = nullptr;
    platform::shutdownWindowing();
    *exitCode = state.view.exitCode;
    return ProgressWindowResult::Finished;
}

}  // namespace halcyra::updater
