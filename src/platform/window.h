#pragma once
// The main window, its message pump, keyboard and mouse, the cursor, the
// clipboard, monitors and message boxes.
//
// The backend is SDL2. The game's window procedure sees Windows messages
// with their Windows numbers and parameters: the pump turns SDL events into
// them (keys become Windows virtual-key codes, typed text becomes WM_CHAR
// with the Unicode code point, SIGTERM and SIGHUP become WM_ENDSESSION,
// SIGINT becomes WM_CLOSE). Game input comes from these messages only, never
// from polled keyboard state.
//
// Window rectangles are client areas in screen coordinates: the window
// manager draws the frame outside them, so a framed window has no frame
// metrics of its own here.
//
// Without a video subsystem everything still works headless: a message box
// is written to stderr and answered with its default button, the clipboard
// lives inside the process, and the pump delivers posted messages and the
// signal messages.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// ---- message boxes ----

// Message box types and answers, with their Windows values.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a box with UTF-8 texts; returns the button pressed (IDOK ...). While
// a window exists (and no test answer is set) the box is a real SDL box
// owned by the main window; a box asked for on another thread is shown by
// the thread that pumps the messages, and the asking thread waits.
// Otherwise the box goes to stderr and is answered with its default button.
int message_box(const char* title, const char* text, unsigned type);

// The answer a box of the type gives without a user: its default button.
int message_box_default_answer(unsigned type);

// Tests: every box shown is recorded; a set answer (not 0) replaces the
// default button of the following boxes and keeps real boxes from showing.
struct ShownMessageBox {
    std::string title, text;
    unsigned type;
};
std::vector<ShownMessageBox> message_box_take_shown();
void message_box_set_answer(int answer);

// Shows the boxes other threads are waiting for; the pump does this itself.
void message_box_serve_pending();

// ---- clipboard ----

// Clipboard text in UTF-16 units (as the clipboard holds Unicode text). With
// a video subsystem up, the desktop's clipboard is used from the thread that
// started it (an empty text then counts as no text); otherwise a clipboard
// inside the process.
bool clipboard_put_text(const char16_t* units);
// False when the clipboard holds no text.
bool clipboard_get_text(std::u16string& out);
// A 32-bit picture, row by row from the top; replaces any text. On a
// desktop it goes to the desktop's clipboard as a PNG (platform/
// clipboard_picture.h; false when no clipboard program takes it); with the
// offscreen or dummy video driver it stays inside the process.
bool clipboard_put_bitmap(int width, int height, const uint32_t* pixels);
// Tests: the picture on the clipboard; false when there is none.
bool clipboard_get_bitmap(int& width, int& height, std::vector<uint32_t>& pixels);

// ---- windows and messages ----

// Window messages with their Windows numbers.
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ENDSESSION = 0x0016;
constexpr uint32_t WM_DISPLAYCHANGE = 0x007E;
constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;
constexpr uint32_t WM_NCRBUTTONDOWN = 0x00A4;
constexpr uint32_t WM_NCRBUTTONUP = 0x00A5;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_ENTERMENULOOP = 0x0211;
constexpr uint32_t WM_EXITMENULOOP = 0x0212;
constexpr uint32_t WM_CAPTURECHANGED = 0x0215;
constexpr uint32_t WM_ENTERSIZEMOVE = 0x0231;
constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;

// WM_SIZE kinds, WM_ACTIVATE states, WM_ENDSESSION flags.
constexpr uint64_t SIZE_RESTORED = 0;
constexpr uint64_t SIZE_MINIMIZED = 1;
constexpr uint64_t SIZE_MAXIMIZED = 2;
constexpr uint64_t WA_INACTIVE = 0;
constexpr uint64_t WA_ACTIVE = 1;
constexpr int64_t ENDSESSION_CLOSEAPP = 0x1;
constexpr int64_t ENDSESSION_CRITICAL = 0x40000000;
constexpr int64_t ENDSESSION_LOGOFF = 0x80000000LL;

// One wheel notch, as WM_MOUSEWHEEL counts it.
constexpr int WHEEL_DELTA = 120;

// Virtual-key codes with their Windows values; letters and digits are their
// upper-case ASCII codes.
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12; // Alt
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21; // Page Up
constexpr int VK_NEXT = 0x22;  // Page Down
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60; // .. VK_NUMPAD9 0x69
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70; // .. VK_F24 0x87
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_OEM_1 = 0xBA; // ;
constexpr int VK_OEM_PLUS = 0xBB;
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_OEM_PERIOD = 0xBE;
constexpr int VK_OEM_2 = 0xBF;   // /
constexpr int VK_OEM_3 = 0xC0;   // `
constexpr int VK_OEM_4 = 0xDB;   // [
constexpr int VK_OEM_5 = 0xDC;   // backslash
constexpr int VK_OEM_6 = 0xDD;   // ]
constexpr int VK_OEM_7 = 0xDE;   // '
constexpr int VK_OEM_102 = 0xE2; // the key left of Z on European keyboards

// Window styles and SetWindowPos flags with their Windows values. A popup
// window is borderless; any other style is framed.
constexpr uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t SWP_NOSIZE = 0x0001;
constexpr uint32_t SWP_NOMOVE = 0x0002;
constexpr uint32_t SWP_NOZORDER = 0x0004;
constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
constexpr uint32_t SWP_HIDEWINDOW = 0x0080;

// The position the system chooses.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// Z-order choices of window_set_pos.
enum class ZOrder { Keep, Top, Topmost, NoTopmost };

struct Rect {
    int left, top, right, bottom;
};

struct Window;

using WindowProc = intptr_t (*)(Window* window, uint32_t message, uint64_t wParam, int64_t lParam);

struct WindowMessage {
    Window* window; // null for a thread message (WM_QUIT)
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
};

// Packs client coordinates into an lParam as signed 16-bit halves.
constexpr int64_t make_point_lparam(int x, int y) {
    return static_cast<int64_t>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                                (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
constexpr int point_lparam_x(int64_t lParam) {
    return static_cast<int16_t>(lParam & 0xffff);
}
constexpr int point_lparam_y(int64_t lParam) {
    return static_cast<int16_t>((lParam >> 16) & 0xffff);
}

// Starts the video subsystem (SDL's own signal handlers stay off) and notes
// the calling thread as the one that owns the windows. False when no video
// driver could start; the program can then only run without a window.
bool video_init();
bool video_is_up();
// Why the video subsystem or the last window could not start.
const char* video_last_error();
// Destroys any window left (without its procedure) and stops SDL.
void video_shutdown();

// SIGTERM and SIGHUP post WM_ENDSESSION (ENDSESSION_CLOSEAPP, ENDSESSION_LOGOFF)
// and SIGINT posts WM_CLOSE to the main window; the handlers only set flags,
// which the pump turns into messages.
void install_quit_signal_handlers();

// A window class: its procedure under a name. Returns the class atom, 0 when
// the name is empty or already registered.
uint16_t register_window_class(const char* className, WindowProc proc);
void unregister_window_classes();

// Creates a hidden window of the class with the client size; x and y may be
// CW_USEDEFAULT. Null when the class is unknown or the window could not be made.
// The first window made becomes the owner of message boxes.
Window* window_create(const char* className, const char* title, uint32_t style, int x, int y,
                      int width, int height);
// Sends WM_DESTROY to the procedure, then destroys the window.
void window_destroy(Window* window);
// A number that names the window in logs.
uint32_t window_id(Window* window);

uint32_t window_get_style(Window* window);
void window_set_style(Window* window, uint32_t style);
bool window_get_rect(Window* window, Rect& out);
// Moves and sizes the client area (unless SWP_NOMOVE / SWP_NOSIZE), applies
// the z-order, and shows or hides the window by the flags.
bool window_set_pos(Window* window, ZOrder z, int x, int y, int width, int height, uint32_t flags);
void window_show(Window* window, bool show);
bool window_is_visible(Window* window);
bool window_is_minimised(Window* window);
bool window_is_maximised(Window* window);
void window_restore(Window* window);
bool window_is_topmost(Window* window);
// The window has the keyboard focus.
bool window_is_foreground(Window* window);
void window_focus(Window* window);
void window_update(Window* window);

// The mouse capture: while a window holds it, leaving the client area
// reports a WM_MOUSEMOVE outside it. Releasing it sends WM_CAPTURECHANGED.
void window_set_capture(Window* window);
void window_release_capture();
Window* window_get_capture();

// The system cursor over the windows.
void cursor_show(bool show);
bool cursor_is_shown();

// The monitors' rectangles in screen coordinates, the primary one first.
std::vector<Rect> monitor_rects();

// Takes the next message (posted messages first, then new SDL events and
// signal messages); false when none is waiting. WM_QUIT is delivered only
// when nothing else is waiting.
bool peek_message(WindowMessage& out);
// Calls the procedure of the message's window; 0 for a message without one.
intptr_t dispatch_message(const WindowMessage& message);
// Appends a message to the queue.
void post_message(Window* window, uint32_t message, uint64_t wParam, int64_t lParam);
void post_quit_message(int exitCode);
// What a window procedure hands back for messages it does not handle:
// WM_CLOSE destroys the window, everything else is ignored.
intptr_t default_window_proc(Window* window, uint32_t message, uint64_t wParam, int64_t lParam);

// Tests: the Windows virtual key of an SDL key (SDL_Keycode and
// SDL_Scancode values); 0 for keys without one.
int virtual_key_from_sdl(int32_t sdlKeycode, int32_t sdlScancode);
// Tests: forget queued messages, signal flags and the capture.
void message_queue_reset();

} // namespace platform
