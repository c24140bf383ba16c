// The SDL window and its message pump, driven by pushed SDL events on the
// offscreen video driver.

#include <SDL.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window.h"

namespace {

using namespace platform;

// Messages that reached the window procedure, as opposed to those drain() takes from the queue. It
// is a global because the procedure is a plain function; SetUp empties it for each test.
std::vector<WindowMessage> g_seen;

// Answers 0 without passing the message on to default_window_proc, so a WM_CLOSE that lands here
// does not destroy the window.
intptr_t recording_proc(Window* window, uint32_t message, uint64_t wParam, int64_t lParam) {
    g_seen.push_back(WindowMessage{window, message, wParam, lParam});
    return 0;
}

// Gives each test a fresh window, an empty queue and an empty g_seen, so the tests can compare
// exact message counts.
class WindowPump : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver when video starts, so this has to come before video_init. The
        // final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(video_init()) << video_last_error();
        // The class must exist before the window: window_create returns null for a class name it
        // does not know.
        register_window_class("TestClass", recording_proc);
        window = window_create("TestClass", "Test", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                               CW_USEDEFAULT, 640, 480);
        ASSERT_NE(window, nullptr) << video_last_error();
        // Creating the window may itself cause messages. They are pumped out and thrown away, and
        // g_seen is cleared last so that nothing from the setup is counted.
        drain();
        message_queue_reset();
        g_seen.clear();
    }
    void TearDown() override {
        video_shutdown();
        // Without this the next SetUp could not register TestClass again, since a name already in
        // use is refused.
        unregister_window_classes();
        message_queue_reset();
    }

    // Every waiting message, as the pump hands them out (not dispatched).
    std::vector<WindowMessage> drain() {
        std::vector<WindowMessage> out;
        WindowMessage m;
        // Each successful peek takes its message off the queue, so the loop ends once nothing
        // waits and a second drain() returns only what came later.
        while (peek_message(m))
            out.push_back(m);
        return out;
    }

    // The modifiers travel inside the event; the other keys held are not simulated. A failed
    // ASSERT leaves only this helper, and the calling test runs on.
    void push_key(bool down, SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window_id(window);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    void push_window_event(uint8_t event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window_id(window);
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    Window* window = nullptr;
};

// The parts of a message that the tables compare. Window and lParam are left out; tests that care
// about them check them on the drained messages.
struct Msg {
    uint32_t message;
    uint64_t wParam;
};

void expect_messages(const std::vector<WindowMessage>& got, const std::vector<Msg>& want) {
    // Has to be an ASSERT: with fewer messages than wanted, the loop below would read past the end
    // of got.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].message, want[i].message);
        EXPECT_EQ(got[i].wParam, want[i].wParam);
    }
}

// Enter, Esc and Backspace bring their WM_CHAR with the key press. A plain letter brings none,
// because its character arrives separately as SDL text input and would otherwise be typed twice.
// Ctrl+V does bring one: 'V' is 86, and 86 - 64 = 22.
TEST_F(WindowPump, KeysBecomeVirtualKeyMessagesWithTheirCharacters) {
    // The virtual key comes from the layout's symbol when that is a Latin letter or a known key,
    // else from the key's place: 0x439 on the Q key gives 'Q'. Left Alt turns a press into
    // WM_SYSKEYDOWN and suppresses the character, as Alt+Enter shows.
    struct Case {
        const char* name;
        SDL_Keycode sym;
        SDL_Scancode scancode;
        uint16_t mod;
        std::vector<Msg> down;
    } cases[] = {
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
        {"keypad Enter",
         SDLK_KP_ENTER,
         SDL_SCANCODE_KP_ENTER,
         0,
         {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
        {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, {{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27}}},
        {"Backspace",
         SDLK_BACKSPACE,
         SDL_SCANCODE_BACKSPACE,
         0,
         {{WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}}},
        {"letter", SDLK_a, SDL_SCANCODE_A, 0, {{WM_KEYDOWN, 'A'}}},
        {"Ctrl+V", SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL, {{WM_KEYDOWN, 'V'}, {WM_CHAR, 22}}},
        {"Cyrillic letter key", 0x439, SDL_SCANCODE_Q, 0, {{WM_KEYDOWN, 'Q'}}},
        {"AZERTY digit key", '&', SDL_SCANCODE_1, 0, {{WM_KEYDOWN, '1'}}},
        {"Up", SDLK_UP, SDL_SCANCODE_UP, 0, {{WM_KEYDOWN, VK_UP}}},
        {"Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, {{WM_KEYDOWN, VK_NEXT}}},
        {"F10", SDLK_F10, SDL_SCANCODE_F10, 0, {{WM_KEYDOWN, VK_F10}}},
        {"right Shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, {{WM_KEYDOWN, VK_SHIFT}}},
        {"Alt", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, {{WM_SYSKEYDOWN, VK_MENU}}},
        {"Alt+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, {{WM_SYSKEYDOWN, VK_RETURN}}},
        {"Alt+F4", SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, {{WM_SYSKEYDOWN, VK_F4}}},
        {"AltGr is no system key", SDLK_2, SDL_SCANCODE_2, KMOD_RALT, {{WM_KEYDOWN, '2'}}},
        {"unmapped key", SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        push_key(true, c.sym, c.scancode, c.mod);
        // Draining inside the loop keeps the messages of one case from being counted in the next.
        expect_messages(drain(), c.down);
    }
}

TEST_F(WindowPump, KeyReleasesAreSystemKeysOnlyWithLeftAlt) {
    push_key(false, SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0);
    // Alt's own release carries no modifier any more, yet it must still be a system key; F4 is one
    // because left Alt is held.
    push_key(false, SDLK_LALT, SDL_SCANCODE_LALT, 0);
    push_key(false, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT);
    expect_messages(drain(),
                    {{WM_KEYUP, VK_CONTROL}, {WM_SYSKEYUP, VK_MENU}, {WM_SYSKEYUP, VK_F4}});
}

// The UTF-8 bytes are decoded to code points: c3 a4 gives 0xE4, e2 82 ac gives 0x20AC. The lone
// 0x80 yields no message and must not swallow the x after it.
TEST_F(WindowPump, TypedTextBecomesOneCharMessagePerCodePoint) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window_id(window);
    // a, ä, Cyrillic й, euro sign, a stray continuation byte, x
    std::strcpy(e.text.text, "a\xc3\xa4\xd0\xb9\xe2\x82\xac\x80x");
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    expect_messages(
        drain(),
        {{WM_CHAR, 'a'}, {WM_CHAR, 0xE4}, {WM_CHAR, 0x439}, {WM_CHAR, 0x20AC}, {WM_CHAR, 'x'}});
}

TEST_F(WindowPump, MouseEventsBecomePointerMessagesInClientCoordinates) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window_id(window);
    e.motion.x = 100;
    e.motion.y = 50;
    e.motion.state = SDL_BUTTON_LMASK;
    SDL_PushEvent(&e);
    // Four buttons make eight events, but the X1 pair yields no message. With one move and two
    // wheel turns that leaves 1 + 6 + 2 = 9.
    for (uint8_t button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1}) {
        for (bool down : {true, false}) {
            SDL_Event b{};
            b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            b.button.windowID = window_id(window);
            b.button.button = button;
            b.button.x = 7;
            b.button.y = 9;
            SDL_PushEvent(&b);
        }
    }
    for (int steps : {1, -2}) {
        SDL_Event w{};
        w.type = SDL_MOUSEWHEEL;
        w.wheel.windowID = window_id(window);
        w.wheel.y = steps;
        SDL_PushEvent(&w);
    }
    std::vector<WindowMessage> got = drain();
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(got[0].wParam, 1u); // left button held
    EXPECT_EQ(point_lparam_x(got[0].lParam), 100);
    EXPECT_EQ(point_lparam_y(got[0].lParam), 50);
    const uint32_t buttons[] = {WM_LBUTTONDOWN, WM_LBUTTONUP,   WM_RBUTTONDOWN,
                                WM_RBUTTONUP,   WM_MBUTTONDOWN, WM_MBUTTONUP};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The offset of 1 skips the move message at the front.
        EXPECT_EQ(got[1 + i].message, buttons[i]);
        EXPECT_EQ(point_lparam_x(got[1 + i].lParam), 7);
        EXPECT_EQ(point_lparam_y(got[1 + i].lParam), 9);
    }
    EXPECT_EQ(got[7].message, WM_MOUSEWHEEL);
    // The wheel distance is a signed 16-bit number in the high word, 120 per step. Without the
    // cast, two steps back would read as 65296 instead of -240.
    EXPECT_EQ(static_cast<int16_t>(got[7].wParam >> 16), 120);
    EXPECT_EQ(static_cast<int16_t>(got[8].wParam >> 16), -240);
}

// A focus change yields two messages, activation first and focus second. WM_CLOSE is only drained
// here, not dispatched, so the window lives on for the state queries and the second half.
TEST_F(WindowPump, WindowEventsBecomeCloseFocusAndSizeMessages) {
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    push_window_event(SDL_WINDOWEVENT_MINIMIZED);
    push_window_event(SDL_WINDOWEVENT_CLOSE);
    expect_messages(
        drain(),
        {{WM_ACTIVATE, WA_ACTIVE}, {WM_SETFOCUS, 0}, {WM_SIZE, SIZE_MINIMIZED}, {WM_CLOSE, 0}});
    EXPECT_TRUE(window_is_foreground(window));
    EXPECT_TRUE(window_is_minimised(window));

    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    push_window_event(SDL_WINDOWEVENT_RESTORED);
    expect_messages(drain(),
                    {{WM_ACTIVATE, WA_INACTIVE}, {WM_KILLFOCUS, 0}, {WM_SIZE, SIZE_RESTORED}});
    EXPECT_FALSE(window_is_foreground(window));
}

TEST_F(WindowPump, LeavingTheWindowWithTheCaptureReportsThePointerOutside) {
    // Without the capture, leaving is silent. With it, a move with a negative x tells the window
    // that the pointer is no longer over it.
    push_window_event(SDL_WINDOWEVENT_LEAVE);
    EXPECT_TRUE(drain().empty());
    window_set_capture(window);
    push_window_event(SDL_WINDOWEVENT_LEAVE);
    std::vector<WindowMessage> got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
    EXPECT_LT(point_lparam_x(got[0].lParam), 0);
    // Giving the capture up tells its window.
    window_release_capture();
    // WM_CAPTURECHANGED reaches the procedure at once, with no pumping or dispatching. The count
    // of 1 also shows that the drained move was never dispatched.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].message, WM_CAPTURECHANGED);
    EXPECT_EQ(window_get_capture(), nullptr);
}

TEST_F(WindowPump, QuitSignalsBecomeMessagesAndTheQuitComesLast) {
    install_quit_signal_handlers();
    // Posted first but expected last: WM_QUIT is held back until the other messages have been
    // handed out. The 3 comes back as its wParam.
    post_quit_message(3);
    post_message(window, WM_KEYDOWN, VK_UP, 0);
    // raise() returns only after the handler has run, so all three signals are noted before
    // drain() starts to pump.
    raise(SIGTERM);
    raise(SIGHUP);
    raise(SIGINT);
    std::vector<WindowMessage> got = drain();
    // The default actions are restored before the first check, so a failing ASSERT cannot leave
    // the handlers installed for later tests.
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    expect_messages(
        got,
        {{WM_KEYDOWN, VK_UP}, {WM_ENDSESSION, 1}, {WM_ENDSESSION, 1}, {WM_CLOSE, 0}, {WM_QUIT, 3}});
    // SIGTERM and SIGHUP both become WM_ENDSESSION with wParam 1; only lParam tells them apart.
    EXPECT_EQ(got[1].lParam, ENDSESSION_CLOSEAPP);
    EXPECT_EQ(got[2].lParam, ENDSESSION_LOGOFF);
    EXPECT_EQ(got[3].window, window);
    // The quit message belongs to the queue as a whole and so names no window.
    EXPECT_EQ(got[4].window, nullptr);
}

TEST_F(WindowPump, DispatchCallsTheProcedureOfTheWindowsClass) {
    post_message(window, WM_CHAR, 'k', 0);
    std::vector<WindowMessage> got = drain();
    ASSERT_EQ(got.size(), 1u);
    dispatch_message(got[0]);
    // Still one entry at this point: posting and draining did not call the procedure, only
    // dispatch_message did.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].window, window);
    EXPECT_EQ(g_seen[0].wParam, static_cast<uint64_t>('k'));
    // Closing by default destroys the window, which hears WM_DESTROY.
    default_window_proc(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[1].message, WM_DESTROY);
    // The handle is dead after WM_DESTROY, so the fixture must not keep it.
    window = nullptr;
}

TEST_F(WindowPump, ClassesAreRegisteredOnce) {
    EXPECT_NE(register_window_class("Other", recording_proc), 0);
    // A taken name and an empty name both give 0, the failure value.
    EXPECT_EQ(register_window_class("Other", recording_proc), 0);
    EXPECT_EQ(register_window_class("", recording_proc), 0);
    EXPECT_EQ(window_create("NoSuchClass", "x", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10), nullptr);
}

TEST_F(WindowPump, PlacementStylesAndMonitors) {
    ASSERT_TRUE(window_set_pos(window, ZOrder::Topmost, 10, 20, 320, 200, SWP_SHOWWINDOW));
    Rect r;
    ASSERT_TRUE(window_get_rect(window, r));
    // Right and bottom lie just outside the window, so the differences are its width and height.
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 200);
    EXPECT_TRUE(window_is_visible(window));
    EXPECT_TRUE(window_is_topmost(window));
    EXPECT_EQ(window_get_style(window), WS_OVERLAPPEDWINDOW | WS_VISIBLE);

    // SWP_NOMOVE and SWP_NOSIZE make the four zeros ignored: the width is still 320 afterwards.
    window_set_pos(window, ZOrder::NoTopmost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
    ASSERT_TRUE(window_get_rect(window, r));
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_FALSE(window_is_visible(window));
    EXPECT_FALSE(window_is_topmost(window));

    // Setting the style replaces all bits rather than adding some. WS_VISIBLE stays away because
    // the window is hidden.
    window_set_style(window, WS_POPUP | WS_SYSMENU);
    EXPECT_EQ(window_get_style(window), WS_POPUP | WS_SYSMENU);

    std::vector<Rect> monitors = monitor_rects();
    ASSERT_FALSE(monitors.empty());
    EXPECT_GT(monitors[0].right - monitors[0].left, 0);
}

TEST_F(WindowPump, BoxesWithAWindowOnTheOffscreenDriverAnswerWithoutShowing) {
    // Forgets boxes recorded by earlier tests, as the count below must be this box alone.
    message_box_take_shown();
    EXPECT_EQ(message_box("Kysymys", "Lopetetaanko?", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(message_box_take_shown().size(), 1u);
}

TEST_F(WindowPump, ClipboardTextGoesThroughTheDesktopClipboardWhileVideoIsUp) {
    ASSERT_TRUE(clipboard_put_text(u"h\u00e4n \u0439"));
    char* desktop = SDL_GetClipboardText();
    ASSERT_NE(desktop, nullptr);
    // The text is converted from UTF-16 to UTF-8 on its way to SDL.
    EXPECT_STREQ(desktop, "h\xc3\xa4n \xd0\xb9");
    SDL_free(desktop);
    // Stands for another program's copy. Reading must ask the desktop again and not return the
    // text put there above.
    SDL_SetClipboardText("from elsewhere");
    std::u16string text;
    ASSERT_TRUE(clipboard_get_text(text));
    EXPECT_EQ(text, u"from elsewhere");
}

// Needs no window or video, as the mapping depends on its two arguments alone. A result of 0 means
// the key has no virtual key.
TEST(VirtualKeys, MapFromSdlKeysByLayoutThenByPlace) {
    struct Case {
        int32_t sym, scancode, vk;
    } cases[] = {
        {SDLK_z, SDL_SCANCODE_Y, 'Z'}, // German layout: the layout's letter
        {0x44f, SDL_SCANCODE_Z, 'Z'},  // Cyrillic layout: the key's place
        {SDLK_0, SDL_SCANCODE_0, '0'},
        {SDLK_F12, SDL_SCANCODE_F12, VK_F12},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, VK_INSERT},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE},
        {SDLK_HOME, SDL_SCANCODE_HOME, VK_HOME},
        {SDLK_END, SDL_SCANCODE_END, VK_END},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
        {SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, VK_OEM_MINUS},
        {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(virtual_key_from_sdl(c.sym, c.scancode), c.vk);
    }
}

} // namespace
