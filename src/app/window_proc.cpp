/*
 * Turns the window's messages into shared global state: held-key flags, the key queue, the pointer
 * with its buttons, and the next application mode. main_window_proc picks a handler by message and
 * leaves what it does not know to the default procedure. Quit requests go through request_exit,
 * which sets the next mode and a flag that keep_exit_request uses to renew the request. Messages
 * that begin a blocking loop start the update thread first.
 */
#include "app/window_proc.h"

#include <cstdio>

#include "app/app_modes.h"
#include "app/main_window.h"
#include "app/update_thread.h"
#include "core/charset.h"
#include "core/debug_log.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "render/display_device.h"
#include "ui/states/menu_states.h"
#include "ui/text/screen_keyboard.h"

using namespace platform;

uint8_t g_windowLeftDown = 0, g_windowRightDown = 0;
uint8_t g_exitRequested = 0;

namespace {

// Text ids of the close question.
constexpr int TEXT_CLOSING_TITLE = 5;
constexpr int TEXT_CLOSE_WHILE_HOSTING = 6;
constexpr int TEXT_CLOSE_WHILE_JOINED = 7;

void request_exit() {
    g_appNextMode = APP_MODE_EXIT;
    g_exitRequested = 1;
}

// Hosting is tested before being joined, so a program that has both a server and a client gets the
// hosting question. In exclusive full screen, or without a network game, the exit is requested
// unasked.
void on_close() {
    if (g_exclusiveFullScreen) {
        request_exit();
        return;
    }
    int question = g_gameServer   ? TEXT_CLOSE_WHILE_HOSTING
                   : g_gameClient ? TEXT_CLOSE_WHILE_JOINED
                                  : 0;
    if (question == 0) {
        request_exit();
        return;
    }
    // The box blocks this thread; the update thread keeps the game running.
    start_update_thread();
    // Any answer but OK keeps the program running. The update thread is not stopped here; the main
    // loop does that after the message drain.
    if (message_box_text(get_text(question), get_text(TEXT_CLOSING_TITLE), MB_OKCANCEL) == IDOK)
        request_exit();
}

// A zero wParam means that the session is not ending after all, so nothing may be shut down.
void on_end_session(uint64_t wParam, int64_t lParam) {
    if (!wParam) return;
    debug_log_line("WM_ENDSESSION:");
    if (lParam & ENDSESSION_CLOSEAPP) debug_log_line("ENDSESSION_CLOSEAPP");
    if (lParam & ENDSESSION_CRITICAL) debug_log_line("ENDSESSION_CRITICAL");
    if (lParam & ENDSESSION_LOGOFF) debug_log_line("ENDSESSION_LOGOFF");
    // The update thread has to end before the closing line is written, or its tick could still log
    // after it.
    stop_update_thread();
    debug_log_write_closing_line();
    request_exit();
}

// The low word of lParam is the new width, the next word the height, and wParam the colour depth:
// 0x04380780 logs 1920 x 1080.
void on_display_change(uint64_t wParam, int64_t lParam) {
    char line[96];
    std::snprintf(line, sizeof line, "Resolution change: %d x %d (%d)\n",
                  static_cast<int>(lParam & 0xffff), static_cast<int>((lParam >> 16) & 0xffff),
                  static_cast<int>(wParam));
    debug_log_write(line);
    // Expected changes are used up one per message and cause no reset: with a count of 2, the
    // first two messages are swallowed and a third goes on to the checks below.
    if (g_displayChangesExpected > 0) {
        --g_displayChangesExpected;
        return;
    }
    if (g_exclusiveFullScreen) return;
    debug_log_line("Displaymode changed by user. Reset DX");
    start_update_thread();
    reinit_directx();
    stop_update_thread();
}

// The keys whose held state g_keyFlags keeps. All but Enter and Esc also
// queue as special keys; those two come again as the characters 13 and 27.
struct HeldKey {
    int vk;
    int32_t flag;
    bool queued;
};

const HeldKey HELD_KEYS[] = {
    {VK_UP, KEY_FLAG_UP, true},         {VK_DOWN, KEY_FLAG_DOWN, true},
    {VK_LEFT, KEY_FLAG_LEFT, true},     {VK_RIGHT, KEY_FLAG_RIGHT, true},
    {VK_PRIOR, KEY_FLAG_PAGE_UP, true}, {VK_NEXT, KEY_FLAG_PAGE_DOWN, true},
    {VK_RETURN, KEY_FLAG_ENTER, false}, {VK_ESCAPE, KEY_FLAG_ESC, false},
};

// Null means that the key has no held flag and is left to the caller's own switch.
const HeldKey* held_key(int vk) {
    for (const HeldKey& key : HELD_KEYS)
        if (key.vk == vk) return &key;
    return nullptr;
}

// Held keys return early, so the switch sees only the others. Auto-repeat sends further key-downs:
// the flag simply stays set, while a queued key is queued again each time.
void on_key_down(int vk) {
    if (const HeldKey* key = held_key(vk)) {
        g_keyFlags |= key->flag;
        if (key->queued) key_queue_push_special(vk);
        return;
    }
    switch (vk) {
    case VK_END:
    case VK_HOME:
    case VK_DELETE:
        key_queue_push_special(vk);
        break;
    case VK_INSERT:
        if (g_shiftDown)
            paste_clipboard_to_key_queue();
        else
            key_queue_push_special(vk);
        break;
    // Letter keys have the upper-case ASCII code as their virtual key, so this matches with or
    // without Shift.
    case 'V':
        if (g_ctrlDown) paste_clipboard_to_key_queue();
        break;
    case VK_F11:
        toggle_fullscreen();
        break;
    case VK_F12:
        place_window_on_monitor(SWP_SHOWWINDOW);
        break;
    case VK_SHIFT:
        g_shiftDown = 1;
        break;
    case VK_CONTROL:
        g_ctrlDown = 1;
        break;
    default:
        if (vk >= VK_F1 && vk <= VK_F10) key_queue_push_special(vk);
        break;
    }
}

void on_key_up(int vk) {
    if (const HeldKey* key = held_key(vk)) {
        g_keyFlags &= ~key->flag;
        return;
    }
    switch (vk) {
    case VK_SHIFT:
        g_shiftDown = 0;
        break;
    case VK_CONTROL:
        g_ctrlDown = 0;
        break;
    // The release of Alt can arrive as an ordinary or as a system key-up, so both handlers clear
    // the flag.
    case VK_MENU:
        g_altDown = 0;
        break;
    default:
        break;
    }
}

// The character is a Unicode code point.
void on_char(uint64_t character) {
    if (g_ctrlDown && (character == 'v' || character == 'V')) return; // pasted on the key-down
    // Ctrl+V also arrives as control character 22, V being the 22nd letter; queuing it would add a
    // stray character to the pasted text.
    if (character == 22) return;
    if (character == 27) {
        if (g_screenKeyboardState == 0) key_queue_push(27, false);
        return;
    }
    if (character >= 0x400 && character < 0x500) {
        // A Cyrillic letter of the game set goes in as its game byte.
        uint8_t game = charset_unicode_char_to_game(static_cast<uint32_t>(character));
        // A space as the result means that there is no game byte for the letter, which is then
        // dropped instead of typed as a blank.
        if (game != ' ') key_queue_push(game, false);
        return;
    }
    // Other characters from 256 up, such as the euro sign 0x20AC, are dropped.
    if (character < 256) key_queue_push(static_cast<int>(character), true);
}

void on_sys_key_down(int vk) {
    switch (vk) {
    case VK_RETURN:
        toggle_fullscreen();
        break;
    case VK_BACK:
        place_window_on_monitor(SWP_SHOWWINDOW);
        break;
    case VK_MENU:
        g_altDown = 1;
        break;
    // The key is not passed to the default procedure, so no WM_CLOSE follows and the question of
    // on_close is not asked.
    case VK_F4:
        request_exit();
        break;
    default:
        break;
    }
}

// Ctrl released while Alt is down comes here and not to on_key_up; without this case g_ctrlDown
// would stay set.
void on_sys_key_up(int vk) {
    if (vk == VK_MENU)
        g_altDown = 0;
    else if (vk == VK_CONTROL)
        g_ctrlDown = 0;
}

// Width and height stay 0 when no size can be read, which sends the move into the outside branch
// and avoids a division by zero.
void on_mouse_move(Window* window, int64_t lParam) {
    int width = 0, height = 0;
    if (g_exclusiveFullScreen) {
        // The pointer's reference size is the screen size of the resolution.
        resolution_sizes(g_settings ? g_settings->Resolution : 0, &width, &height, nullptr,
                         nullptr);
        if (g_mouseCaptured) {
            g_mouseCaptured = 0;
            window_release_capture();
        }
    } else {
        // Capture lets moves outside the client area still arrive, which is how the branch below
        // notices that the pointer has left.
        if (!g_mouseCaptured && window) {
            window_set_capture(window);
            g_mouseCaptured = 1;
        }
        Rect r;
        if (!window_get_rect(window, r)) {
            debug_log_line("GetWindowRect failed!");
        } else {
            // The rectangle is the client area already: the window manager's
            // frame lies outside it.
            width = r.right - r.left;
            height = r.bottom - r.top;
        }
    }
    int x = point_lparam_x(lParam), y = point_lparam_y(lParam);
    // Leaving drops both buttons, since their releases may go to another window. The normalized
    // position keeps its last inside value, and that is what is passed on below.
    if (x < 0 || y < 0 || x > width || y > height || width <= 0 || height <= 0) {
        if (!g_exclusiveFullScreen && !g_systemCursorShown) show_system_cursor(true);
        g_windowLeftDown = g_windowRightDown = 0;
        g_mouseCaptured = 0;
        window_release_capture();
        g_pointerInside = 0;
    } else {
        // The edge itself is accepted, so the range is 0 to 1 inclusive: x 480 in a width of 1920
        // gives 0.25, x 1920 gives 1.
        g_pointerNormX = static_cast<double>(x) / width;
        g_pointerNormY = static_cast<double>(y) / height;
        if (g_systemCursorShown) show_system_cursor(false);
        g_pointerInside = 1;
    }
    set_pointer_position(g_windowLeftDown, g_windowRightDown, g_pointerNormX, g_pointerNormY);
}

// A press counts only if the window is in the foreground after asking for the focus; a release
// clears the state in any case.
void on_button(Window* window, uint8_t* state, bool down) {
    if (down) {
        window_focus(g_mainWindow ? g_mainWindow : window);
        *state = window_is_foreground(g_mainWindow ? g_mainWindow : window) ? 1 : 0;
    } else {
        *state = 0;
    }
    set_pointer_position(g_windowLeftDown, g_windowRightDown, g_pointerNormX, g_pointerNormY);
}

} // namespace

// The flag must fall once an exit mode is reached, otherwise APP_MODE_EXIT would be asked for
// again and override the modes that follow it.
void keep_exit_request() {
    if (!g_exitRequested) return;
    if (g_appMode == APP_MODE_EXIT || g_appMode == APP_MODE_SHUTDOWN ||
        g_appMode == APP_MODE_FINISHED)
        g_exitRequested = 0;
    else
        g_appNextMode = APP_MODE_EXIT;
}

void paste_clipboard_to_key_queue() {
    text_input_append(clipboard_get_text());
}

intptr_t main_window_proc(Window* window, uint32_t message, uint64_t wParam, int64_t lParam) {
    int vk = static_cast<int>(wParam);
    switch (message) {
    case WM_DESTROY:
        // Cleared so that later tests of g_mainWindow do not find a destroyed window.
        if (window && window == g_mainWindow) g_mainWindow = nullptr;
        request_exit();
        return 0;
    case WM_SETFOCUS:
        // Keys released while another window had the focus were not reported here, so the held
        // state starts empty.
        g_altDown = g_shiftDown = g_ctrlDown = 0;
        g_keyFlags = 0;
        return 0;
    case WM_CLOSE:
        on_close();
        return 0;
    case WM_ENDSESSION:
        on_end_session(wParam, lParam);
        return 0;
    case WM_DISPLAYCHANGE:
        on_display_change(wParam, lParam);
        return 0;
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP:
        start_update_thread();
        return 0;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP:
        stop_update_thread();
        return 0;
    case WM_NCLBUTTONDOWN:
        // A caption drag is a modal loop.
        start_update_thread();
        // The default procedure runs the drag loop and returns only when it has ended, so the
        // message must still reach it.
        return default_window_proc(window, message, wParam, lParam);
    // Swallowed so that a right click on the frame does not open the window menu.
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
        return 0;
    case WM_KEYDOWN:
        on_key_down(vk);
        return 0;
    case WM_KEYUP:
        on_key_up(vk);
        return 0;
    case WM_CHAR:
        on_char(wParam);
        return 0;
    case WM_SYSKEYDOWN:
        on_sys_key_down(vk);
        return 0;
    case WM_SYSKEYUP:
        on_sys_key_up(vk);
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move(window, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        on_button(window, &g_windowLeftDown, true);
        return 0;
    case WM_RBUTTONDOWN:
        on_button(window, &g_windowRightDown, true);
        return 0;
    case WM_LBUTTONUP:
        on_button(window, &g_windowLeftDown, false);
        return 0;
    case WM_RBUTTONUP:
        on_button(window, &g_windowRightDown, false);
        return 0;
    case WM_MBUTTONDOWN:
        window_focus(window);
        g_middleHeld = 1;
        return 0;
    case WM_MBUTTONUP:
        window_focus(window);
        g_middleHeld = 0;
        return 0;
    case WM_MOUSEWHEEL:
        // The high word is signed, hence the 16-bit cast. The negative divisor turns the direction
        // round: one notch forward, 120, gives -1, and a turn below a full notch gives 0.
        g_mouseWheel = static_cast<int16_t>((wParam >> 16) & 0xffff) / -WHEEL_DELTA;
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. Unless that is the main window, the flag
        // falls and the next windowed move takes the capture again.
        if (reinterpret_cast<Window*>(lParam) != g_mainWindow || !g_mainWindow) g_mouseCaptured = 0;
        return 0;
    default:
        return default_window_proc(window, message, wParam, lParam);
    }
}
