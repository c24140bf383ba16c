// The main window's procedure, driven by SDL events pushed into the real
// main window on the offscreen video driver and taken through the main loop.

#include "app/window_proc.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_modes.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "app_test_home.h"
#include "core/charset.h"
#include "core/debug_log.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/system.h"
#include "core/text_table.h"
#include "net/net_connection.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "platform/d3d/frame_pacer.h"
#include "platform/dsound/direct_sound_device.h"
#include "platform/window.h"
#include "render/display_device.h"
#include "ui/states/menu_states.h"
#include "ui/text/screen_keyboard.h"

namespace {

using namespace platform;

int g_framesRun = 0;
int g_frameResult = 0;
// Stands in for the game's frame. The count tells whether a pass reached its frame at all, and the
// returned number lets a test steer the loop: 0 goes on, 2 makes it post a quit. The fixture
// resets the count but not the result, so a test that changes the result has to set it back to 0.
int counting_frame() {
    ++g_framesRun;
    return g_frameResult;
}

// The conversion hands over a malloc'd buffer, so the text is copied into a string and the buffer
// freed here. Used to compare game texts with what a message box was given.
std::string utf8(const char* gameText) {
    char* t = charset_game_to_utf8(gameText);
    std::string s = t;
    std::free(t);
    return s;
}

class MainWindowTest : public ::testing::Test {
protected:
    // The log, the settings and the text table exist before the window is opened, because opening
    // it writes its handle to the log and works on g_settings.
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it has to be set before the
        // window is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        debug_log_init_paths();
        debug_log_write_header();
        g_settings = new Settings();
        text_table_create();
        reset_input_state();
        message_queue_reset();
        // Taking the list also empties it, which drops boxes recorded by an earlier test.
        message_box_take_shown();
        g_startOptions.windowFlag = 1;
        g_appNextMode = 0;
        ASSERT_NE(register_main_window_class(), 0);
        ASSERT_TRUE(create_and_show_main_window());
        ASSERT_NE(g_mainWindow, nullptr);
        // Left and right presses are ignored without the focus, so the window gets it here, and
        // the pass delivers the event before the test body starts.
        focus(true);
        pass();
        // The pass above may have run a frame, so the count starts again from zero for the test.
        g_framesRun = 0;
    }
    void TearDown() override {
        message_box_set_answer(0);
        // The closing test leaves g_gameServer pointing at an object of its own body, which is
        // gone by now. Both pointers are cleared before the shutdown steps below.
        g_gameServer = nullptr;
        g_gameClient = nullptr;
        g_screenKeyboardState = 0;
        g_exclusiveFullScreen = 0;
        g_displayChangesExpected = 0;
        g_savedWindowValid = 0;
        g_mainWindow = nullptr;
        video_shutdown();
        unregister_window_classes();
        message_queue_reset();
        text_table_free();
        // The settings go only after the window and its classes, which may still use them while
        // closing.
        delete g_settings;
        g_settings = nullptr;
        reset_input_state();
        g_appNextMode = 0;
        g_exitRequested = 0;
    }

    // One pass of the main loop with a frame that only counts.
    void pass() {
        // The flag lives for this one pass only, so a quit posted here is forgotten by the next
        // call. Tests that follow a quit over several passes keep their own flag and call
        // main_loop_pass directly.
        bool quitPosted = false;
        main_loop_pass(counting_frame, quitPosted);
    }

    // Queues a key event for the next pass. The modifiers must be passed in by hand, because
    // pushing an event does not change the keyboard state that SDL keeps itself. SDL copies the
    // event, so the local one may go out of scope.
    void key(bool down, SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window_id(g_mainWindow);
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    void text(const char* utf8Text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window_id(g_mainWindow);
        // The event holds a fixed array of 32 bytes, so the text with its closing zero must fit.
        // The longest one used here takes 14 bytes and the zero.
        std::strcpy(e.text.text, utf8Text);
        SDL_PushEvent(&e);
    }
    void motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window_id(g_mainWindow);
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // The button number goes into SDL's button field; SDL's own field called which, the mouse's
    // id, stays 0. The position travels with the event, separately from any motion event.
    void button(bool down, uint8_t which, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window_id(g_mainWindow);
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window_id(g_mainWindow);
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
    }

    // Copies the codes waiting in the queue without removing them. A test that checks several keys
    // in turn must clear the queue between them, or the earlier codes show up again.
    std::vector<int> queued() const {
        return std::vector<int>(g_keyQueue.keys, g_keyQueue.keys + g_keyQueue.count);
    }
    // Reads the file from disk on each call, so a line is found only once it has really been
    // written out. Earlier lines stay in the text, which matters to checks that a line is absent.
    std::string log() const { return read_file_bytes(home.logPath()); }

    // As a member it is built before SetUp and destroyed after TearDown, so the log path holds for
    // the whole life of the window.
    AppTestHome home;
};

TEST_F(MainWindowTest, TheWindowHasTheLogicalScreenAsItsClientArea) {
    Rect r;
    // Only differences of the edges are compared, so the place where the window opens does not
    // matter.
    ASSERT_TRUE(window_get_rect(g_mainWindow, r));
    EXPECT_EQ(r.right - r.left, 1280);
    EXPECT_EQ(r.bottom - r.top, 720);
    EXPECT_TRUE(window_is_visible(g_mainWindow));
    EXPECT_EQ(g_settings->FullScreen, 0);
    EXPECT_EQ(g_settings->settingsChanged, 1);
    EXPECT_EQ(g_systemCursorShown, 0);
    // The line end is part of the search, so the number must match as a whole: an id of 1 would
    // not be satisfied by a logged 12.
    EXPECT_NE(log().find("g_hWnd-handle: " + std::to_string(window_id(g_mainWindow)) + "\r\n"),
              std::string::npos);
}

// Keys without a character of their own queue 1000 plus their Windows virtual-key code, for
// example 38 for Up gives 1038 and 112 for F1 gives 1112. Enter, Esc and Backspace queue their
// plain control codes 13, 27 and 8. A letter key queues nothing, since its character arrives as a
// separate text event.
TEST_F(MainWindowTest, KeysSetTheirFlagsAndQueueTheirCodes) {
    struct Case {
        const char* name;
        SDL_Keycode sym;
        SDL_Scancode scancode;
        // The whole flag word expected while the key is held, so a key that set a second flag
        // would fail too. 0 marks keys that only queue a code.
        int32_t flag;
        std::vector<int> queued;
    } cases[] = {
        {"Up", SDLK_UP, SDL_SCANCODE_UP, KEY_FLAG_UP, {1038}},
        {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KEY_FLAG_DOWN, {1040}},
        {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KEY_FLAG_LEFT, {1037}},
        {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KEY_FLAG_RIGHT, {1039}},
        {"Page Up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KEY_FLAG_PAGE_UP, {1033}},
        {"Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KEY_FLAG_PAGE_DOWN, {1034}},
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KEY_FLAG_ENTER, {13}},
        {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KEY_FLAG_ESC, {27}},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, {8}},
        {"Home", SDLK_HOME, SDL_SCANCODE_HOME, 0, {1036}},
        {"End", SDLK_END, SDL_SCANCODE_END, 0, {1035}},
        {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 0, {1046}},
        {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, 0, {1045}},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, 0, {1112}},
        {"F10", SDLK_F10, SDL_SCANCODE_F10, 0, {1121}},
        {"a letter alone", SDLK_a, SDL_SCANCODE_A, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Codes stay queued from round to round, while the flags are cleared by the key's own
        // release at the end of each round.
        key_queue_clear();
        key(true, c.sym, c.scancode);
        pass();
        EXPECT_EQ(g_keyFlags, c.flag);
        EXPECT_EQ(queued(), c.queued);
        key(false, c.sym, c.scancode);
        pass();
        EXPECT_EQ(g_keyFlags, 0);
    }
}

TEST_F(MainWindowTest, TypedCharactersBecomeGameCharacters) {
    // a, Ä, ö, Cyrillic й and Ґ, then a euro sign and ß that the game set lacks.
    text("a\xc3\x84\xc3\xb6\xd0\xb9\xd2\x90\xe2\x82\xac\xc3\x9f");
    pass();
    // Seven characters arrive in one event and five codes come out, one for each character the
    // game set has. The last two are dropped without a replacement character.
    EXPECT_EQ(queued(), (std::vector<int>{'a', 142, 148, 217, 248}));
}

// All events are handled in one pass, in order. Ctrl+V gives the first a, b, c and Shift+Insert
// the second; the last v is typed with both modifiers up and is the only one to get through. The
// line break in the clipboard text is left out, and neither the v typed under Ctrl nor a code for
// Insert is queued.
TEST_F(MainWindowTest, CtrlVAndShiftInsertPasteWithoutTheirOwnCharacters) {
    ASSERT_TRUE(clipboard_put_text("ab\nc"));
    key(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
    key(true, SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL);
    text("v"); // what a desktop might still type
    key(false, SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL);
    // The release carries no modifier, because SDL reports the state as it is after the key went
    // up.
    key(false, SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0);
    key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    key(true, SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_LSHIFT);
    key(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0);
    key(true, SDLK_v, SDL_SCANCODE_V, 0);
    text("v");
    pass();
    EXPECT_EQ(queued(), (std::vector<int>{'a', 'b', 'c', 'a', 'b', 'c', 'v'}));
    EXPECT_EQ(g_ctrlDown, 0);
    EXPECT_EQ(g_shiftDown, 0);
}

// The on-screen keyboard holds back the queued code only. The held flag for Esc is set either way,
// so code that reads the flags still sees the key.
TEST_F(MainWindowTest, EscIsNotQueuedWhileTheScreenKeyboardShows) {
    g_screenKeyboardState = 3;
    key(true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    pass();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(g_keyFlags, KEY_FLAG_ESC);
    g_screenKeyboardState = 0;
    key(true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    pass();
    EXPECT_EQ(queued(), (std::vector<int>{27}));
}

// Gaining the focus is what resets the held state. Releases made while another window had the
// focus never reach this one, so without the reset a key could seem held for good.
TEST_F(MainWindowTest, FocusClearsModifiersAndHeldKeys) {
    key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    key(true, SDLK_UP, SDL_SCANCODE_UP, KMOD_LSHIFT);
    key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT | KMOD_LSHIFT);
    pass();
    EXPECT_EQ(g_shiftDown, 1);
    EXPECT_EQ(g_altDown, 1);
    EXPECT_EQ(g_keyFlags, KEY_FLAG_UP);
    // The window already has the focus here; a further gain event resets the keys all the same.
    focus(true);
    pass();
    EXPECT_EQ(g_shiftDown, 0);
    EXPECT_EQ(g_altDown, 0);
    EXPECT_EQ(g_keyFlags, 0);
}

TEST_F(MainWindowTest, F12PutsTheWindowBackAndLeavesShiftAlone) {
    // Makes the window a size that differs from 1280 x 720, so that F12 has something to put back.
    window_set_pos(g_mainWindow, ZOrder::Keep, 30, 40, 500, 300, SWP_NOZORDER);
    key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    key(true, SDLK_F12, SDL_SCANCODE_F12, KMOD_LSHIFT);
    pass();
    // Unlike gaining the focus, putting the window back must not clear the modifiers: Shift is
    // still physically down.
    EXPECT_EQ(g_shiftDown, 1);
    Rect r;
    ASSERT_TRUE(window_get_rect(g_mainWindow, r));
    EXPECT_EQ(r.right - r.left, 1280);
    EXPECT_EQ(r.bottom - r.top, 720);
    EXPECT_TRUE(queued().empty());
}

// Alt+F4 only names the next mode, and the window lives on until the loop acts on it. Alt stays
// down until its own release arrives, which the second half checks.
TEST_F(MainWindowTest, AltF4AsksForExitWithoutClosingTheWindow) {
    key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
    key(true, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT);
    pass();
    EXPECT_EQ(g_appNextMode, APP_MODE_EXIT);
    EXPECT_EQ(g_altDown, 1);
    EXPECT_NE(g_mainWindow, nullptr);
    key(false, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT);
    key(false, SDLK_LALT, SDL_SCANCODE_LALT, 0);
    pass();
    EXPECT_EQ(g_altDown, 0);
}

TEST_F(MainWindowTest, AltEnterAndF11SwitchBetweenFramedAndWindowedFullScreen) {
    Rect framed;
    ASSERT_TRUE(window_get_rect(g_mainWindow, framed));
    key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
    key(true, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    key(false, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    key(false, SDLK_LALT, SDL_SCANCODE_LALT, 0);
    // Opening the window left this at 1, so it is cleared to show that the switch sets it again.
    // The key events above are still waiting, so nothing is lost by clearing it after they were
    // pushed.
    g_settings->settingsChanged = 0;
    pass();
    EXPECT_EQ(g_settings->WindowedFullScreen, 1);
    EXPECT_EQ(g_settings->settingsChanged, 1);
    EXPECT_TRUE(queued().empty()); // Alt+Enter types nothing
    EXPECT_TRUE(window_get_style(g_mainWindow) & WS_POPUP);
    std::vector<Rect> monitors = monitor_rects();
    // Without a monitor the size comparison below would say nothing.
    ASSERT_FALSE(monitors.empty());
    Rect r;
    ASSERT_TRUE(window_get_rect(g_mainWindow, r));
    EXPECT_EQ(r.right - r.left, g_chosenMonitorRect.right - g_chosenMonitorRect.left);
    EXPECT_EQ(r.bottom - r.top, g_chosenMonitorRect.bottom - g_chosenMonitorRect.top);

    key(true, SDLK_F11, SDL_SCANCODE_F11);
    pass();
    EXPECT_EQ(g_settings->WindowedFullScreen, 0);
    EXPECT_FALSE(window_get_style(g_mainWindow) & WS_POPUP);
    ASSERT_TRUE(window_get_rect(g_mainWindow, r));
    // Coming back from full screen must give the framed size measured at the start of the test.
    EXPECT_EQ(r.right - r.left, framed.right - framed.left);
    EXPECT_EQ(r.bottom - r.top, framed.bottom - framed.top);

    // Full-screen mode keeps the window as it is.
    g_exclusiveFullScreen = 1;
    // No release of F11 was sent in between, and none is needed: the switch follows the key-down
    // event.
    key(true, SDLK_F11, SDL_SCANCODE_F11);
    pass();
    EXPECT_EQ(g_settings->WindowedFullScreen, 0);
}

// A question is asked only when a server or client exists and the window is not in exclusive
// full-screen mode. Without a question the exit follows at once, so the Cancel answer in those
// rows plays no part. With one, only OK leads to the exit.
TEST_F(MainWindowTest, ClosingAsksFirstWhileHostingOrJoined) {
    GameServer server;
    GameClient client;
    struct Case {
        const char* name;
        GameServer* server;
        GameClient* client;
        uint8_t fullScreen;
        // What the message box returns if one is shown. Nobody is there to press a button.
        int answer;
        int questionText; // 0: no question
        bool exits;
    } cases[] = {
        {"alone", nullptr, nullptr, 0, IDCANCEL, 0, true},
        {"hosting, cancel", &server, nullptr, 0, IDCANCEL, 6, false},
        {"hosting, ok", &server, nullptr, 0, IDOK, 6, true},
        {"joined, cancel", nullptr, &client, 0, IDCANCEL, 7, false},
        {"joined, ok", nullptr, &client, 0, IDOK, 7, true},
        {"hosting in full-screen mode", &server, nullptr, 1, IDCANCEL, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_gameServer = c.server;
        g_gameClient = c.client;
        g_exclusiveFullScreen = c.fullScreen;
        // A starting value other than the exit mode, so that a cancelled close can be seen to
        // leave it alone.
        g_appNextMode = APP_MODE_MENUS;
        message_box_set_answer(c.answer);
        message_box_take_shown();
        g_framesRun = 0;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window_id(g_mainWindow);
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&e);
        pass();
        EXPECT_EQ(g_appNextMode, c.exits ? APP_MODE_EXIT : APP_MODE_MENUS);
        EXPECT_EQ(g_framesRun, 0); // a pass that took WM_CLOSE runs no frame
        std::vector<ShownMessageBox> boxes = message_box_take_shown();
        if (c.questionText == 0) {
            EXPECT_TRUE(boxes.empty());
        } else {
            // Stops the test here on a missing box, since the lines below read the first entry.
            ASSERT_EQ(boxes.size(), 1u);
            // Texts in the table use the game's character set while the box receives UTF-8, so the
            // expected side is converted first.
            EXPECT_EQ(boxes[0].title, utf8(get_text(5)));
            EXPECT_EQ(boxes[0].text, utf8(get_text(c.questionText)));
            EXPECT_EQ(boxes[0].type, MB_OKCANCEL);
        }
        EXPECT_NE(g_mainWindow, nullptr);
    }
    EXPECT_NE(log().find("Close\r\n"), std::string::npos);
    // With no message waiting, the pass runs its frame again. The count was cleared in the last
    // round, so it must now be exactly 1.
    pass();
    EXPECT_EQ(g_framesRun, 1);
}

TEST_F(MainWindowTest, EndSessionWritesTheClosingLineAtOnceAndAsksForExit) {
    // A first parameter of 0 means that the session is not ending after all, so the message must
    // leave no trace in the log and ask for nothing.
    post_message(g_mainWindow, WM_ENDSESSION, 0, ENDSESSION_LOGOFF);
    pass();
    EXPECT_EQ(g_appNextMode, 0); // the session goes on
    EXPECT_EQ(log().find("WM_ENDSESSION:"), std::string::npos);

    post_message(g_mainWindow, WM_ENDSESSION, 1, ENDSESSION_CLOSEAPP | ENDSESSION_LOGOFF);
    g_framesRun = 0;
    pass();
    EXPECT_EQ(g_appNextMode, APP_MODE_EXIT);
    EXPECT_EQ(g_framesRun, 0);
    std::string text = log();
    // Searching for the lines as one block also checks their order. They must be in the file after
    // this single pass, because the system may end the process once the message has been answered.
    EXPECT_NE(text.find("WM_ENDSESSION:\r\nENDSESSION_CLOSEAPP\r\nENDSESSION_LOGOFF\r\n"
                        "Application closed succesfully.\r\nEndSession\r\n"),
              std::string::npos);
}

// The counter says how many coming changes the program caused itself. The first message uses up
// the 1 and is only logged; the second finds 0, counts as the user's doing and brings the reset
// line.
TEST_F(MainWindowTest, DisplayChangesOfTheProgramItselfAreIgnored) {
    g_displayChangesExpected = 1;
    // The first parameter is the colour depth in bits, and the second packs width and height into
    // its low and high halves.
    post_message(g_mainWindow, WM_DISPLAYCHANGE, 16, make_point_lparam(1920, 1080));
    pass();
    EXPECT_EQ(g_displayChangesExpected, 0);
    EXPECT_NE(log().find("Resolution change: 1920 x 1080 (16)\r\n"), std::string::npos);
    // Has to be checked before the second message, which writes this very line.
    EXPECT_EQ(log().find("Displaymode changed by user. Reset DX"), std::string::npos);
    post_message(g_mainWindow, WM_DISPLAYCHANGE, 32, make_point_lparam(1280, 1024));
    pass();
    EXPECT_NE(log().find("Resolution change: 1280 x 1024 (32)\r\nDisplaymode changed by user. "
                         "Reset DX\r\n"),
              std::string::npos);
}

// A position is divided by the client size, so 320 of 1280 gives 0.25, and the far edge itself
// still counts as inside with 1.0. The rows depend on their order: the two outside ones expect the
// 1280 left by the row before them.
TEST_F(MainWindowTest, PointerIsNormalisedToTheClientAreaAndLeavesAtItsEdges) {
    struct Case {
        int x, y;
        bool inside;
        double normX;
        int pixelX;
    } cases[] = {
        {640, 360, true, 0.5, 640},   {0, 0, true, 0.0, 0},        {1280, 720, true, 1.0, 1280},
        {1281, 10, false, 1.0, 1280}, // outside: the last position stays
        {-1, 10, false, 1.0, 1280},   {320, 720, true, 0.25, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Presses inside first, so there is a held button and a capture for the motion to keep or
        // to end. The press must not move the stored position: the outside rows would otherwise
        // read 640 instead of 1280.
        button(true, SDL_BUTTON_LEFT, 640, 360);
        motion(c.x, c.y);
        pass();
        EXPECT_EQ(g_pointerInside, c.inside ? 1 : 0);
        EXPECT_DOUBLE_EQ(g_pointerNormX, c.normX);
        EXPECT_EQ(g_pointerX, c.pixelX);
        EXPECT_EQ(g_systemCursorShown, c.inside ? 0 : 1);
        EXPECT_EQ(g_mouseCaptured, c.inside ? 1 : 0);
        EXPECT_EQ(g_leftHeld, c.inside ? 1 : 0); // leaving lets go of the buttons
        button(false, SDL_BUTTON_LEFT, 640, 360);
        pass();
    }
}

// Left and right presses are dropped without the focus, but the middle button is taken either way.
// After the focus returns, the same presses of left and right count.
TEST_F(MainWindowTest, ButtonsCountOnlyWhileTheWindowHasTheFocus) {
    motion(100, 100);
    focus(false);
    button(true, SDL_BUTTON_LEFT, 100, 100);
    button(true, SDL_BUTTON_RIGHT, 100, 100);
    button(true, SDL_BUTTON_MIDDLE, 100, 100);
    pass();
    EXPECT_EQ(g_leftHeld, 0);
    EXPECT_EQ(g_rightHeld, 0);
    EXPECT_EQ(g_middleHeld, 1);
    focus(true);
    button(true, SDL_BUTTON_LEFT, 100, 100);
    button(true, SDL_BUTTON_RIGHT, 100, 100);
    button(false, SDL_BUTTON_MIDDLE, 100, 100);
    pass();
    EXPECT_EQ(g_leftHeld, 1);
    EXPECT_EQ(g_rightHeld, 1);
    EXPECT_EQ(g_middleHeld, 0);
}

// Press and release both arrive before the game looks at the input. The first update must show the
// press and hold the release back for the second, or a quick click would never be seen as pressed.
TEST_F(MainWindowTest, AClickBetweenTwoFramesIsSeenOverTwoFrames) {
    motion(200, 100);
    button(true, SDL_BUTTON_LEFT, 200, 100);
    button(false, SDL_BUTTON_LEFT, 200, 100);
    pass();
    update_input_state(0);
    EXPECT_EQ(g_leftButton.pressed, 1);
    // The place comes from the time of the press, not from a later pointer position.
    EXPECT_EQ(g_leftButton.pressX, 200);
    update_input_state(16);
    EXPECT_EQ(g_leftButton.released, 1);
    EXPECT_EQ(g_leftButton.clicked, 1);
}

// SDL counts steps towards the user as negative, so the sign is turned: -1 gives 1, and 2 gives
// -2. The second round expects -2 rather than the sum -1, so steps from an earlier pass must not
// linger.
TEST_F(MainWindowTest, WheelStepsTowardsTheUserArePositive) {
    for (int y : {-1, 2}) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = window_id(g_mainWindow);
        e.wheel.y = y;
        SDL_PushEvent(&e);
        pass();
        EXPECT_EQ(g_mouseWheel, -y);
    }
}

// The pass whose frame returns 2 still goes on and only sets the flag. The next pass ends the loop
// with 0 before reaching a frame, which is why just one frame is counted.
TEST_F(MainWindowTest, QuitFollowsTheFrameThatAsksForIt) {
    bool quitPosted = false;
    g_frameResult = 2;
    EXPECT_EQ(main_loop_pass(counting_frame, quitPosted), MAIN_LOOP_GO_ON);
    EXPECT_TRUE(quitPosted);
    EXPECT_EQ(main_loop_pass(counting_frame, quitPosted), 0);
    g_frameResult = 0;
    EXPECT_EQ(g_framesRun, 1);
}

// A frame of the start-up modes, which choose their successor themselves.
int start_up_frame() {
    // Overwrites the next mode on each run, as a start-up mode does, and so would wipe out an exit
    // that had been noted only there.
    g_appMode = APP_MODE_START;
    g_appNextMode = APP_MODE_GRAPHICS;
    return 0;
}
// Plays the exit mode itself, whose successor must stand, since the request has then been met.
int exit_frame() {
    g_appMode = APP_MODE_EXIT;
    g_appNextMode = APP_MODE_SHUTDOWN;
    return 0;
}

TEST_F(MainWindowTest, AQuitRequestDuringStartUpIsNotLost) {
    // Must come before the signal is raised, because the default action of SIGTERM would end the
    // test process.
    install_quit_signal_handlers();
    raise(SIGTERM); // becomes WM_ENDSESSION
    bool quitPosted = false;
    main_loop_pass(start_up_frame, quitPosted); // takes WM_ENDSESSION, runs no frame
    EXPECT_EQ(g_appNextMode, APP_MODE_EXIT);
    // The frame runs this time and names the graphics mode, yet the loop puts the exit back
    // because the request is still pending.
    main_loop_pass(start_up_frame, quitPosted);
    EXPECT_EQ(g_appNextMode, APP_MODE_EXIT);
    main_loop_pass(exit_frame, quitPosted);
    EXPECT_EQ(g_appNextMode, APP_MODE_SHUTDOWN);
    main_loop_pass(start_up_frame, quitPosted); // the request was used up
    EXPECT_EQ(g_appNextMode, APP_MODE_GRAPHICS);
    // Signal handlers and g_appMode outlive the test and are not covered by TearDown, so both are
    // put back here.
    signal(SIGTERM, SIG_DFL);
    g_appMode = 0;
}

// No pass is needed, as the window procedure is called from within window_destroy and the results
// stand when it returns.
TEST_F(MainWindowTest, DestroyingTheWindowAsksForExit) {
    window_destroy(g_mainWindow);
    EXPECT_EQ(g_mainWindow, nullptr);
    EXPECT_EQ(g_appNextMode, APP_MODE_EXIT);
}

TEST(MainWindowWithout, HostWithoutWindowCreatesNone) {
    AppTestHome home;
    // A program without a window draws and plays nowhere; the next test's
    // program has the usual devices again.
    const platform::D3DBackend backend = g_displayBackend;
    // Running without a window switches the process to recording devices. The values from before
    // are kept so that they can be put back at the end.
    const int frameRate = platform::recording_frame_rate();
    const platform::DirectSoundOutput output = platform::dsound_default_output();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    debug_log_init_paths();
    g_settings = new Settings();
    g_startOptions.windowFlag = 0;
    // Having no window is a success here, not a failure, so a caller must not take true to mean
    // that g_mainWindow is set.
    EXPECT_TRUE(create_and_show_main_window());
    EXPECT_EQ(g_mainWindow, nullptr);
    EXPECT_FALSE(video_is_up());
    // Must give an answer even though there is no window to ask.
    EXPECT_FALSE(main_window_is_minimised());
    // Its quit messages go to the window procedure all the same.
    g_appNextMode = 0;
    // A message with no window still reaches the window procedure. With neither a server nor a
    // client, the close leads to the exit without a question.
    post_message(nullptr, WM_CLOSE, 0, 0);
    bool quitPosted = false;
    main_loop_pass(counting_frame, quitPosted);
    EXPECT_EQ(g_appNextMode, APP_MODE_EXIT);
    EXPECT_EQ(g_displayBackend, platform::D3DBackend::Recording);
    g_startOptions.windowFlag = 1;
    delete g_settings;
    g_settings = nullptr;
    g_appNextMode = 0;
    g_displayBackend = backend;
    platform::set_recording_frame_rate(frameRate);
    platform::dsound_set_default_output(output);
    // Nor does it leave its frames unseen or its waits on the sockets: a
    // later program in this process would draw nothing of the lake.
    platform::set_recording_unseen(false);
    platform::set_recording_frame_wait(nullptr);
    net_set_receive_notifier(nullptr);
}

} // namespace
