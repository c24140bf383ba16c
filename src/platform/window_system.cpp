// Windows on SDL2: the video subsystem, window classes, creation and
// placement, the capture, the cursor and the monitors.

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/window.h"
#include "platform/window_internal.h"

namespace platform {
namespace {

// Read by message boxes on any thread.
std::atomic<bool> g_videoUp{false};
// The thread that called video_init. peek_message polls SDL only there; the default id set at
// shutdown matches no running thread.
std::thread::id g_videoThread;
// Each window copies its procedure at creation, so clearing this map does not affect windows that
// exist.
std::map<std::string, WindowProc> g_classes;
// Owns the windows, in order of creation. A pointer that is not in here counts as destroyed.
std::vector<Window*> g_windows;
// Parent for message boxes and fallback target for input and signals: the first window created or,
// after its destruction, the oldest one left.
std::atomic<Window*> g_boxOwner{nullptr};
Window* g_capture = nullptr;
bool g_cursorShown = true;

} // namespace

// Repeated calls succeed without doing anything. The hints have to come before SDL_InitSubSystem,
// which acts on them. On failure the state stays down and video_last_error has the text.
bool video_init() {
    if (g_videoUp) return true;
    // The program turns SIGTERM, SIGHUP and SIGINT into messages itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    g_videoUp = true;
    g_videoThread = std::this_thread::get_id();
    g_cursorShown = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
    return true;
}

bool video_is_up() {
    return g_videoUp;
}

const char* video_last_error() {
    return SDL_GetError();
}

// Destroys the windows without calling their procedures, so no WM_DESTROY is sent, unlike in
// window_destroy. Registered classes survive, and calling it with the video down is harmless.
void video_shutdown() {
    while (!g_windows.empty()) {
        Window* w = g_windows.back();
        g_windows.pop_back();
        if (w->sdl) SDL_DestroyWindow(w->sdl);
        delete w;
    }
    g_boxOwner = nullptr;
    g_capture = nullptr;
    if (g_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_videoUp = false;
    g_videoThread = std::thread::id();
    g_cursorShown = true;
}

bool on_video_thread() {
    return g_videoUp && std::this_thread::get_id() == g_videoThread;
}

// These two drivers show nothing on a screen, so nobody could answer a box there.
bool real_boxes_possible() {
    if (!g_videoUp) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

Window* box_owner_window() {
    return g_boxOwner;
}

SDL_Window* window_sdl(Window* window) {
    return window ? window->sdl : nullptr;
}

Window* window_from_sdl_id(uint32_t id) {
    for (Window* w : g_windows)
        if (w->sdlId == id) return w;
    return nullptr;
}

// Returns 0 on failure and otherwise 0xC000 plus the number of classes, so the first gets 0xC001.
// A name already registered is refused and keeps its first procedure.
uint16_t register_window_class(const char* className, WindowProc proc) {
    if (!className || !*className || !proc) return 0;
    if (!g_classes.emplace(className, proc).second) return 0;
    return static_cast<uint16_t>(0xC000 + g_classes.size());
}

void unregister_window_classes() {
    g_classes.clear();
}

Window* window_create(const char* className, const char* title, uint32_t style, int x, int y,
                      int width, int height) {
    if (!g_videoUp || !className) return nullptr;
    auto cls = g_classes.find(className);
    if (cls == g_classes.end()) return nullptr;
    int px = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : x;
    int py = y == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : y;
    // Created hidden; window_show comes last, once the window is in the list and its fields are
    // set.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (style & WS_POPUP)
        flags |= SDL_WINDOW_BORDERLESS;
    else
        flags |= SDL_WINDOW_RESIZABLE;
    // The display device draws with OpenGL; without GL the window still works.
    SDL_Window* sdl =
        SDL_CreateWindow(title ? title : "", px, py, width, height, flags | SDL_WINDOW_OPENGL);
    if (!sdl) sdl = SDL_CreateWindow(title ? title : "", px, py, width, height, flags);
    if (!sdl) return nullptr;
    Window* w = new Window;
    w->sdl = sdl;
    w->sdlId = SDL_GetWindowID(sdl);
    w->proc = cls->second;
    // WS_VISIBLE is kept out of the stored style, because the visible field holds that state and
    // window_get_style adds the bit back.
    w->style = style & ~WS_VISIBLE;
    g_windows.push_back(w);
    if (!g_boxOwner) g_boxOwner = w;
    if (style & WS_VISIBLE) window_show(w, true);
    return w;
}

void window_destroy(Window* window) {
    if (!window) return;
    // Looks the pointer up before touching what it points to, so a second call for a destroyed
    // window returns quietly.
    auto it = std::find(g_windows.begin(), g_windows.end(), window);
    if (it == g_windows.end()) return;
    // Must come before the delete, or g_capture would keep pointing at freed memory. The procedure
    // still gets its WM_CAPTURECHANGED while the window exists.
    if (g_capture == window) window_release_capture();
    if (window->proc) window->proc(window, WM_DESTROY, 0, 0);
    // The WM_DESTROY handler may create or destroy windows, which makes the iterator stale. If
    // this window is no longer listed, a nested call has already freed it.
    it = std::find(g_windows.begin(), g_windows.end(), window);
    if (it == g_windows.end()) return;
    g_windows.erase(it);
    if (g_boxOwner == window) g_boxOwner = g_windows.empty() ? nullptr : g_windows.front();
    if (window->sdl) SDL_DestroyWindow(window->sdl);
    delete window;
}

uint32_t window_id(Window* window) {
    return window ? window->sdlId : 0;
}

uint32_t window_get_style(Window* window) {
    if (!window) return 0;
    return window->style | (window->visible ? WS_VISIBLE : 0);
}

void window_set_style(Window* window, uint32_t style) {
    if (!window) return;
    window->style = style & ~WS_VISIBLE;
    bool popup = (style & WS_POPUP) != 0;
    SDL_SetWindowBordered(window->sdl, popup ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(window->sdl, popup ? SDL_FALSE : SDL_TRUE);
}

// Right and bottom lie one past the last pixel: a 640 by 480 window at 100, 50 gives 100, 50, 740,
// 530. On failure out is left alone.
bool window_get_rect(Window* window, Rect& out) {
    if (!window || !window->sdl) return false;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &w, &h);
    out = Rect{x, y, x + w, y + h};
    return true;
}

// A width or height of 0 or less skips only the resizing; the rest still applies. With both the
// show and the hide flag set, hiding comes last and wins.
bool window_set_pos(Window* window, ZOrder z, int x, int y, int width, int height, uint32_t flags) {
    if (!window || !window->sdl) return false;
    if (!(flags & SWP_NOSIZE) && width > 0 && height > 0)
        SDL_SetWindowSize(window->sdl, width, height);
    if (!(flags & SWP_NOMOVE)) SDL_SetWindowPosition(window->sdl, x, y);
    if (!(flags & SWP_NOZORDER)) {
        if (z == ZOrder::Topmost || z == ZOrder::NoTopmost) {
            window->topmost = z == ZOrder::Topmost;
            SDL_SetWindowAlwaysOnTop(window->sdl, window->topmost ? SDL_TRUE : SDL_FALSE);
        }
    }
    if (flags & SWP_SHOWWINDOW) window_show(window, true);
    if (flags & SWP_HIDEWINDOW) window_show(window, false);
    return true;
}

void window_show(Window* window, bool show) {
    if (!window || !window->sdl) return;
    if (show)
        SDL_ShowWindow(window->sdl);
    else
        SDL_HideWindow(window->sdl);
    window->visible = show;
}

bool window_is_visible(Window* window) {
    return window && window->visible;
}

bool window_is_minimised(Window* window) {
    if (!window || !window->sdl) return false;
    // Either source is enough: the field follows the translated events, while SDL's flag can be
    // ahead of them.
    return window->minimised || (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

bool window_is_maximised(Window* window) {
    if (!window || !window->sdl) return false;
    return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MAXIMIZED) != 0;
}

void window_restore(Window* window) {
    if (!window || !window->sdl) return;
    SDL_RestoreWindow(window->sdl);
    // Cleared at once, so a query right after this call does not have to wait for the restore
    // event to be pumped.
    window->minimised = false;
}

bool window_is_topmost(Window* window) {
    return window && window->topmost;
}

bool window_is_foreground(Window* window) {
    if (!window || !window->sdl) return false;
    if (window->focusKnown) return window->focused;
    return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void window_focus(Window* window) {
    // The window manager focuses a clicked window itself; asking for focus
    // here would steal it from other programs.
    (void)window;
}

void window_update(Window* window) {
    (void)window; // the display device redraws every frame
}

void window_set_capture(Window* window) {
    if (g_capture == window) return;
    // The old holder is told before the new one is stored. Passing null amounts to a release.
    if (g_capture) window_release_capture();
    g_capture = window;
}

void window_release_capture() {
    Window* old = g_capture;
    if (!old) return;
    // Cleared before the procedure runs, so a handler that asks for the capture or releases it
    // again finds none, and the call does not recurse.
    g_capture = nullptr;
    if (old->proc) old->proc(old, WM_CAPTURECHANGED, 0, 0);
}

Window* window_get_capture() {
    return g_capture;
}

void cursor_show(bool show) {
    // Remembered even while the video is down; video_init later replaces it with SDL's own state.
    g_cursorShown = show;
    if (g_videoUp) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool cursor_is_shown() {
    return g_cursorShown;
}

std::vector<Rect> monitor_rects() {
    std::vector<Rect> out;
    if (!g_videoUp) return out;
    int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        // A display whose bounds can't be read is left out, so a position in the result need not
        // equal SDL's display index.
        if (SDL_GetDisplayBounds(i, &r) == 0) out.push_back(Rect{r.x, r.y, r.x + r.w, r.y + r.h});
    }
    return out;
}

} // namespace platform
