// The message queue and pump: SDL events and quit signals become the
// Windows messages the window procedure handles.

#include <signal.h>

#include <deque>
#include <mutex>

#include "platform/d3d/d3d_gl_context.h"
#include "platform/utf8.h"
#include "platform/window.h"
#include "platform/window_internal.h"

namespace platform {
namespace {

// Guards the queue and the quit flag with its code. The mutex is not recursive and post_message
// takes it, so no code may hold it while posting. The signal flags stay outside its protection,
// because a signal handler must not wait on a mutex.
std::mutex g_queueLock;
std::deque<WindowMessage> g_queue;
// Quitting is a flag beside the queue, not an entry in it, so that peek_message can hold WM_QUIT
// back until the waiting messages are gone. A second post before delivery only replaces the code.
bool g_quitPosted = false;
int g_quitCode = 0;

// A handler may portably write this type. A flag does not count: two SIGINTs before the next
// peek_message give one WM_CLOSE.
volatile sig_atomic_t g_sigTerm = 0;
volatile sig_atomic_t g_sigHup = 0;
volatile sig_atomic_t g_sigInt = 0;

// Only sets a flag, since locking the queue or growing the deque is not allowed inside a signal
// handler. post_signal_messages does the rest on the next peek_message.
void on_quit_signal(int signal) {
    if (signal == SIGTERM)
        g_sigTerm = 1;
    else if (signal == SIGHUP)
        g_sigHup = 1;
    else if (signal == SIGINT)
        g_sigInt = 1;
}

// Input for an id that matches no window goes to the box owner. The result is null when there is
// no window at all; dispatch_message then returns 0 for the message.
Window* target_of(uint32_t sdlWindowId) {
    Window* w = window_from_sdl_id(sdlWindowId);
    return w ? w : box_owner_window();
}

// The bits must be mapped one by one because the two systems order the buttons differently: SDL
// has middle as 2 and right as 4. Left and right held together arrive as 5 and leave as 3.
uint64_t mouse_key_flags(uint32_t sdlButtons) {
    uint64_t flags = 0;
    if (sdlButtons & SDL_BUTTON_LMASK) flags |= 0x0001;
    if (sdlButtons & SDL_BUTTON_RMASK) flags |= 0x0002;
    if (sdlButtons & SDL_BUTTON_MMASK) flags |= 0x0010;
    return flags;
}

void post_signal_messages() {
    Window* main = box_owner_window();
    if (g_sigTerm) {
        // Cleared before posting, so a signal that lands in between sets the flag again and is
        // served by the next call. Clearing afterwards would lose it.
        g_sigTerm = 0;
        post_message(main, WM_ENDSESSION, 1, ENDSESSION_CLOSEAPP);
    }
    if (g_sigHup) {
        g_sigHup = 0;
        post_message(main, WM_ENDSESSION, 1, ENDSESSION_LOGOFF);
    }
    // An interrupt takes the same path as the window's close button, so the window procedure
    // decides what happens, while the two signals above announce the end of the session.
    if (g_sigInt) {
        g_sigInt = 0;
        post_message(main, WM_CLOSE, 0, 0);
    }
}

// The characters a key sends besides its key message, as the Windows
// keyboard translation makes them; typed text comes as SDL text input.
int control_char_of(int vk, bool ctrl) {
    switch (vk) {
    case VK_RETURN:
        return ctrl ? 10 : 13;
    case VK_ESCAPE:
        return 27;
    case VK_BACK:
        return ctrl ? 127 : 8;
    // 0 stands for no character, so Ctrl+Tab sends its key message alone.
    case VK_TAB:
        return ctrl ? 0 : 9;
    default:
        break;
    }
    // Ctrl with a letter gives its place in the alphabet: Ctrl+C is 67 - 65 + 1 = 3.
    // translate_text drops codes below 32, so such a character is not posted twice.
    if (ctrl && vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
    return 0;
}

// Posts the key message first and then, for a press that is not a system key, its control
// character. A key without a virtual key code is dropped entirely.
void translate_key(const SDL_KeyboardEvent& key, bool down) {
    Window* w = target_of(key.windowID);
    int vk = virtual_key_from_sdl(key.keysym.sym, key.keysym.scancode);
    if (vk == 0) return;
    // The scancode test covers the Alt key's own events: on its release the modifier state may
    // already lack the bit, and the release would then go out as WM_KEYUP.
    bool leftAlt = (key.keysym.mod & KMOD_LALT) != 0 || key.keysym.scancode == SDL_SCANCODE_LALT;
    bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    // Left Alt makes system keys; the right one is AltGr on most layouts.
    bool system = leftAlt;
    // The low word is the repeat count 1, and bits 16 to 23 hold SDL's scancode, not a PC one.
    // SDL's A key is 4, which gives 0x00040001.
    int64_t lParam = 1 | (static_cast<int64_t>(key.keysym.scancode & 0xff) << 16);
    if (down && key.repeat) lParam |= 1LL << 30;
    // Bit 30 says the key was down before and bit 31 that it is being released. The 64-bit
    // literals keep bit 31 from turning the value negative.
    if (!down) lParam |= (1LL << 30) | (1LL << 31);
    uint32_t message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    post_message(w, message, static_cast<uint64_t>(vk), lParam);
    if (down && !system) {
        int c = control_char_of(vk, ctrl);
        if (c) post_message(w, WM_CHAR, static_cast<uint64_t>(c), lParam);
    }
}

// One WM_CHAR per code point of the text; control characters are left to
// the key messages.
void translate_text(const SDL_TextInputEvent& text) {
    Window* w = target_of(text.windowID);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.text);
    // The loop has no step of its own and depends on utf8_decode moving p forward, also when it
    // rejects the bytes. A code point above 0xFFFF is posted whole, not as two surrogates.
    while (*p) {
        uint32_t c = 0;
        if (!utf8_decode(p, c) || c < 32 || c == 127) continue;
        post_message(w, WM_CHAR, c, 1);
    }
}

// Unlike input events, an event for an unknown window is dropped here, so the box owner does not
// take on another window's focus or size. The fields of the window change at once, before the
// matching message is dispatched.
void translate_window_event(const SDL_WindowEvent& e) {
    Window* w = window_from_sdl_id(e.windowID);
    if (!w) return;
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        // What the window showed is gone: the next present draws it again.
        gl_window_contents_lost();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        post_message(w, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // From the first focus event on, window_is_foreground answers from these two fields
        // instead of asking SDL.
        w->focusKnown = true;
        w->focused = true;
        post_message(w, WM_ACTIVATE, WA_ACTIVE, 0);
        post_message(w, WM_SETFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        w->focusKnown = true;
        w->focused = false;
        post_message(w, WM_ACTIVATE, WA_INACTIVE, 0);
        post_message(w, WM_KILLFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        w->minimised = true;
        post_message(w, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
        w->minimised = false;
        // These two events carry no size, so it is asked from SDL; without an SDL window it is
        // reported as 0 by 0.
        int cw = 0, ch = 0;
        if (w->sdl) SDL_GetWindowSize(w->sdl, &cw, &ch);
        post_message(w, WM_SIZE,
                     e.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED,
                     make_point_lparam(cw, ch));
        break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        post_message(w, WM_SIZE, SIZE_RESTORED, make_point_lparam(e.data1, e.data2));
        break;
    case SDL_WINDOWEVENT_LEAVE:
        // Leaving while holding the capture reports the pointer outside.
        if (window_get_capture() == w) post_message(w, WM_MOUSEMOVE, 0, make_point_lparam(-1, -1));
        break;
    default:
        break;
    }
}

// One event can yield no message, one or several. Types without a case, SDL_QUIT among them, are
// ignored: closing is reported per window through SDL_WINDOWEVENT_CLOSE.
void translate_event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        translate_window_event(e.window);
        break;
    case SDL_KEYDOWN:
        translate_key(e.key, true);
        break;
    case SDL_KEYUP:
        translate_key(e.key, false);
        break;
    case SDL_TEXTINPUT:
        translate_text(e.text);
        break;
    case SDL_MOUSEMOTION:
        // Skips the pointer motion that SDL synthesises from touches.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        post_message(target_of(e.motion.windowID), WM_MOUSEMOVE, mouse_key_flags(e.motion.state),
                     make_point_lparam(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        uint32_t message = 0;
        if (e.button.button == SDL_BUTTON_LEFT)
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        else if (e.button.button == SDL_BUTTON_RIGHT)
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        else if (e.button.button == SDL_BUTTON_MIDDLE)
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        // Buttons other than these three leave the message at 0 and post nothing.
        if (message)
            post_message(target_of(e.button.windowID), message, 0,
                         make_point_lparam(e.button.x, e.button.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        int steps = e.wheel.y;
        // With a flipped wheel SDL reports the opposite sign, so it is turned back before the
        // direction is used.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        if (steps == 0) break;
        // Forward (away from the user) is a positive delta, as on Windows.
        uint64_t delta = static_cast<uint16_t>(static_cast<int16_t>(steps * WHEEL_DELTA));
        // The delta belongs in the high word. One step towards the user is -120, as 16 bits
        // 0xFF88, which gives 0xFF880000; without the unsigned cast the sign would fill the upper
        // half of wParam.
        post_message(target_of(e.wheel.windowID), WM_MOUSEWHEEL, delta << 16, 0);
        break;
    }
    case SDL_DISPLAYEVENT:
        if (e.display.event == SDL_DISPLAYEVENT_CONNECTED ||
            e.display.event == SDL_DISPLAYEVENT_DISCONNECTED) {
            SDL_DisplayMode mode;
            // If the mode of the first display can't be read, the message still goes out with 0 by
            // 0 and 32 bits.
            int w = 0, h = 0, bits = 32;
            if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
                w = mode.w;
                h = mode.h;
                bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
            }
            post_message(box_owner_window(), WM_DISPLAYCHANGE, static_cast<uint64_t>(bits),
                         make_point_lparam(w, h));
        }
        break;
    default:
        break;
    }
}

// Copies the message out and drops the lock on return, so a window procedure that runs afterwards
// is free to post.
bool pop_ordinary(WindowMessage& out) {
    std::lock_guard<std::mutex> lock(g_queueLock);
    if (g_queue.empty()) return false;
    out = g_queue.front();
    g_queue.pop_front();
    return true;
}

} // namespace

void install_quit_signal_handlers() {
    struct sigaction sa = {};
    sa.sa_handler = on_quit_signal;
    sigemptyset(&sa.sa_mask);
    // Interrupted system calls are resumed where possible instead of failing with EINTR.
    // video_init tells SDL to install no handlers of its own, so these stay in place.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

// Appends and returns without waking anything; the message is seen at the next peek_message. A
// null window is accepted.
void post_message(Window* window, uint32_t message, uint64_t wParam, int64_t lParam) {
    std::lock_guard<std::mutex> lock(g_queueLock);
    g_queue.push_back(WindowMessage{window, message, wParam, lParam});
}

void post_quit_message(int exitCode) {
    std::lock_guard<std::mutex> lock(g_queueLock);
    g_quitPosted = true;
    g_quitCode = exitCode;
}

// Serves the sources in a fixed order: waiting message boxes, signals, queued messages, SDL
// events, then the quit flag. Away from the video thread SDL is not polled, but queued messages
// are still handed out.
bool peek_message(WindowMessage& out) {
    message_box_serve_pending();
    post_signal_messages();
    if (pop_ordinary(out)) return true;
    if (on_video_thread()) {
        SDL_Event e;
        // Stops at the first event that leaves a message, so the caller can handle it before later
        // events are translated. Events that produce nothing are passed over in the same call.
        while (SDL_PollEvent(&e)) {
            translate_event(e);
            if (pop_ordinary(out)) return true;
        }
    }
    std::lock_guard<std::mutex> lock(g_queueLock);
    if (!g_quitPosted) return false;
    // Resetting the flag delivers WM_QUIT once per post. With one message queued and a quit
    // posted, successive calls return the message, then WM_QUIT, then false.
    g_quitPosted = false;
    out = WindowMessage{nullptr, WM_QUIT, static_cast<uint64_t>(g_quitCode), 0};
    return true;
}

// WM_QUIT carries no window, so it ends here with 0; the loop that peeks has to recognise it
// itself.
intptr_t dispatch_message(const WindowMessage& message) {
    if (!message.window || !message.window->proc) return 0;
    return message.window->proc(message.window, message.message, message.wParam, message.lParam);
}

// Only closing has a default action, and window_destroy then sends WM_DESTROY straight to the
// procedure. Nothing here posts the quit message.
intptr_t default_window_proc(Window* window, uint32_t message, uint64_t, int64_t) {
    if (message == WM_CLOSE) window_destroy(window);
    return 0;
}

void message_queue_reset() {
    std::lock_guard<std::mutex> lock(g_queueLock);
    g_queue.clear();
    g_quitPosted = false;
    g_quitCode = 0;
    // The signal flags are cleared too, or a signal from before the reset would turn up as a
    // message afterwards.
    g_sigTerm = 0;
    g_sigHup = 0;
    g_sigInt = 0;
}

namespace {

// The keys that map one by one, by scancode.
struct ScancodeKey {
    int32_t scancode;
    int virtualKey;
};
// Searched from the top after the range checks of virtual_key_from_sdl have failed. Both zeros are
// listed here because SDL numbers 0 after 9, outside the runs that start at 1.
constexpr ScancodeKey SCANCODE_KEYS[] = {
    {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_RETURN2, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
};

} // namespace

// Returns 0 for a key without a match, which translate_key drops. On a German layout the key in
// the place of Y gives the code 'z' and so 'Z'; on a Cyrillic one the key in the place of Q gives
// no Latin code, and its place yields 'A' + 16 = 'Q'.
int virtual_key_from_sdl(int32_t sdlKeycode, int32_t sdlScancode) {
    // Letters and digits follow the layout where it gives Latin ones, else
    // the key's place (as Windows names the letter keys of a Cyrillic layout).
    if (sdlKeycode >= 'a' && sdlKeycode <= 'z') return sdlKeycode - 'a' + 'A';
    // Keypad digits have key codes of their own in SDL and do not match here, so they reach the
    // keypad range below.
    if (sdlKeycode >= '0' && sdlKeycode <= '9') return sdlKeycode;
    if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z)
        return 'A' + (sdlScancode - SDL_SCANCODE_A);
    if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_9)
        return '1' + (sdlScancode - SDL_SCANCODE_1);
    if (sdlScancode >= SDL_SCANCODE_F1 && sdlScancode <= SDL_SCANCODE_F12)
        return VK_F1 + (sdlScancode - SDL_SCANCODE_F1);
    // SDL's scancodes for F13 to F24 do not follow F12, so they need a range of their own; the
    // virtual keys do run on, F13 being VK_F1 + 12.
    if (sdlScancode >= SDL_SCANCODE_F13 && sdlScancode <= SDL_SCANCODE_F24)
        return VK_F1 + 12 + (sdlScancode - SDL_SCANCODE_F13);
    if (sdlScancode >= SDL_SCANCODE_KP_1 && sdlScancode <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (sdlScancode - SDL_SCANCODE_KP_1);
    for (const ScancodeKey& key : SCANCODE_KEYS)
        if (key.scancode == sdlScancode) return key.virtualKey;
    return 0;
}

} // namespace platform
