// The settings screen (state 34) through the menu machine: clicks on its
// boxes and entries with what each changes, the volume heard at once, the
// display-mode pop-up, a language change, the logs and the data folder, and
// settings.dat written only when the screen is left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/temp_home.h"
#include "../ui/ui_test_util.h"
#include "core/folders.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/state_machine.h"
#include "core/text_table.h"
#include "menu_screen_test.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "menus/menus_register.h"
#include "menus/settings/settings_screen.h"
#include "platform/shell.h"
#include "sound/sound_system.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_placeholder_state.h"
#include "ui/states/menu_states.h"
#include "ui/text/screen_keyboard.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/popup_box.h"
#include "ui/widgets/slider.h"

namespace {

using namespace ui_test;

struct HookCalls {
    int display = 0, toggle = 0, onTop = 0, fonts = 0;
};
// At namespace scope because the hook lambdas in SetUp capture nothing and can reach only globals.
HookCalls g_calls;

class SettingsScreenTest : public MenuScreenTest {
protected:
    // The old g_settings pointer is kept so TearDown can put it back; until then the screen works
    // on a Settings object this fixture owns.
    void SetUp() override {
        MenuScreenTest::SetUp();
        savedSettings_ = g_settings;
        settings_ = new Settings();
        g_settings = settings_;
        text_table_create();
        g_calls = {};
        g_programDisplayHooks.applyDisplayMode = [] { ++g_calls.display; };
        // This hook flips the setting itself, 0 to 1 or 1 to 0. The full screen case relies on
        // that: a second flip elsewhere on the same click would bring the old value back and fail
        // the test.
        g_programDisplayHooks.toggleFullscreen = [] {
            ++g_calls.toggle;
            g_settings->WindowedFullScreen ^= 1;
            g_settings->settingsChanged = 1;
        };
        g_programDisplayHooks.applyAlwaysOnTop = [](uint32_t) { ++g_calls.onTop; };
        g_programDisplayHooks.selectFontsForResolution = [] { ++g_calls.fonts; };
        // The menu music plays on the mixer without a sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Built after SDL_AUDIODRIVER is set, since SDL reads the variable when its audio starts.
        g_soundSystem = new SoundSystem(nullptr);
        g_menuMusicInstance = 0;
    }
    // The states go first, while the settings, text table and sound system still exist. The
    // machine is checked because a test that loops over several openings has already freed it.
    void TearDown() override {
        if (g_menuMachine) menu_states_free();
        // A display mode or language change builds the screen keyboard.
        screen_keyboard_shutdown();
        delete g_soundSystem;
        g_soundSystem = nullptr;
        g_menuMusicInstance = 0;
        g_programDisplayHooks = ProgramDisplayHooks();
        text_table_free();
        // Pointed back before the delete, so g_settings does not dangle.
        g_settings = savedSettings_;
        delete settings_;
        // Turned off here and not in the test, because a failed ASSERT leaves the test body early.
        platform::shell_set_recording(false);
        MenuScreenTest::TearDown();
    }

    // The return state is set before entering; it is the state the machine goes to on Esc or Back.
    void open(int32_t returnState) {
        g_nextAfterSettings = returnState;
        enter(MENU_SETTINGS);
    }
    // Gives null when the option is not a check box, and callers use the result unchecked, so pass
    // only the number of a box.
    static checkitem* box(int option) {
        return dynamic_cast<checkitem*>(settings_options_menu()->get_item(option));
    }
    std::string saved() const { return read_file_bytes(static_path("/settings.dat")); }

    TempHome home;
    Settings* settings_ = nullptr;
    Settings* savedSettings_ = nullptr;
};

// The settings object lives through both rounds, so the Esc round starts from what the Back round
// left. A box that went 0 to 1 on the first round goes 1 to 0 on the second.
TEST_F(SettingsScreenTest, EachBoxChangesItsSettingAndLeavingSavesThem) {
    struct Case {
        const char* name;
        int option;
        // A pointer to member lets one loop body read a different byte of Settings for each case.
        uint8_t Settings::*value;
        int toggles, onTops;
    } cases[] = {
        {"snowing", 6, &Settings::IceWindowSnowing, 0, 0},
        {"names", 7, &Settings::ShowAllNames, 0, 0},
        {"always on top", 10, &Settings::AlwaysOnTop, 0, 1},
        {"full screen", 9, &Settings::WindowedFullScreen, 1, 0},
        {"play log", 11, &Settings::PlayLogFile, 0, 0},
        {"chat log", 12, &Settings::ChatLogFile, 0, 0},
    };
    for (int leaveByEsc = 0; leaveByEsc < 2; ++leaveByEsc)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (leaveByEsc ? " Esc" : " Back"));
            // The pass before this one left a file behind, which would break the check that a
            // click alone writes nothing.
            std::filesystem::remove(static_path("/settings.dat"));
            const uint8_t before = settings_->*c.value;
            g_calls = {};
            open(MENU_MAIN);
            click(settings_options_menu(), c.option);
            EXPECT_EQ(settings_->*c.value, before ? 0 : 1);
            EXPECT_EQ(box(c.option)->checked, settings_->*c.value != 0);
            EXPECT_EQ(g_calls.toggle, c.toggles);
            EXPECT_EQ(g_calls.onTop, c.onTops);
            EXPECT_FALSE(std::filesystem::exists(static_path("/settings.dat")));
            if (leaveByEsc) {
                key_queue_push(27, false);
                step();
            } else {
                // Item 12 of the main menu is Back; option 12 of the options menu is the chat log
                // box.
                click(settings_main_menu(), 12);
            }
            step();
            EXPECT_EQ(g_menuMachine->currentIndex, MENU_MAIN);
            EXPECT_TRUE(std::filesystem::exists(static_path("/settings.dat")));
            menu_states_free();
        }
}

// Shows that a click compares the boxes with the settings and acts on one difference, names coming
// before both snowing and always on top.
TEST_F(SettingsScreenTest, OnlyTheFirstDifferenceInOrderIsActedOnPerClick) {
    open(MENU_MAIN);
    const uint8_t names = settings_->ShowAllNames, onTop = settings_->AlwaysOnTop;
    // Two boxes changed without a click of their own, then the snowing box.
    box(7)->checked = !names;
    box(10)->checked = !onTop;
    click(settings_options_menu(), 6);
    EXPECT_EQ(settings_->ShowAllNames, names ? 0 : 1);
    EXPECT_EQ(settings_->AlwaysOnTop, onTop);
    EXPECT_EQ(g_calls.onTop, 0);
    // The first click was spent on the names, so the snowing box still differs from its setting.
    // Clicking it again makes the two equal, which leaves always on top as the only difference to
    // act on.
    click(settings_options_menu(), 6);
    EXPECT_EQ(settings_->AlwaysOnTop, onTop ? 0 : 1);
    EXPECT_EQ(g_calls.onTop, 1);
}

TEST_F(SettingsScreenTest, MusicFromThePauseMenuSetsOnlyTheKey) {
    for (int32_t from : {MENU_MAIN, MENU_PAUSE}) {
        SCOPED_TRACE(from);
        settings_->MusicEnabled = 0;
        // Cleared on each pass, so a value above 0 can come only from this pass's click.
        g_menuMusicInstance = 0;
        open(from);
        click(settings_options_menu(), 5);
        EXPECT_EQ(settings_->MusicEnabled, 1);
        EXPECT_EQ(g_menuMusicInstance > 0, from == MENU_MAIN);
        // Only the pass from the main menu gets here; there a second click must switch the setting
        // off again.
        if (g_menuMusicInstance > 0) {
            click(settings_options_menu(), 5);
            EXPECT_EQ(settings_->MusicEnabled, 0);
        }
        menu_states_free();
    }
}

TEST_F(SettingsScreenTest, TheVolumeIsHeardAtOnceAndWrittenOnLeaving) {
    settings_->SoundVolume = 100;
    open(MENU_MAIN);
    // Removed after the screen is open, so the later check speaks for the drag alone.
    std::filesystem::remove(static_path("/settings.dat"));
    Slider* s = settings_volume_slider();
    ASSERT_NE(s, nullptr);
    // The grab point is read from the open slider, whose knob stands at volume 100. Dragging it 60
    // pixels left gives 50, and the mixer gets 50 / 100 = 0.5.
    const int32_t x = s->originX + s->knobX, y = s->originY;
    hover(x, y);
    step();
    press(x, y);
    step();
    hold(x - 60, y);
    step();
    release(x - 60, y);
    step();
    EXPECT_EQ(settings_->SoundVolume, 50);
    EXPECT_DOUBLE_EQ(g_soundSystem->masterVolume, 0.5);
    EXPECT_FALSE(std::filesystem::exists(static_path("/settings.dat")));
    key_queue_push(27, false);
    step();
    step();
    EXPECT_EQ(g_menuMachine->currentIndex, MENU_MAIN);
    EXPECT_NE(saved().find("SoundVolume = 50"), std::string::npos) << saved();
}

TEST_F(SettingsScreenTest, DisplayModesByPixelCountWithSpacers) {
    struct Case {
        // Indexed by resolution class, 1 where the class is available.
        std::vector<uint8_t> available;
        std::vector<int32_t> values; // 0 a spacer
    } cases[] = {
        {{1, 0, 0, 0, 0, 1, 1}, {6 * 256 + 3, 0, 3, 0, 5 * 256 + 3}},
        {{1, 1, 1, 1, 1, 1, 1},
         {6 * 256 + 3, 0, 3, 0, 256 + 3, 0, 3 * 256 + 3, 0, 4 * 256 + 3, 0, 2 * 256 + 3, 0,
          5 * 256 + 3}},
        {{0, 0, 0, 0, 0, 1, 0}, {5 * 256 + 3}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> values;
        // The class sits above the low byte: 6 * 256 + 3 = 1539, and 1539 >> 8 = 6. Class 0 gives
        // 3, so it is not mistaken for a spacer's 0. Spacers stand only between modes: seven modes
        // make 13 entries, three make 5, one makes 1.
        for (const DisplayModeEntry& e : settings_display_mode_entries(c.available.data())) {
            values.push_back(e.value);
            EXPECT_EQ(e.text.empty(), e.value == 0);
            if (e.value) EXPECT_EQ(e.text, resolution_class_text(e.value >> 8));
        }
        EXPECT_EQ(values, c.values);
    }
}

TEST_F(SettingsScreenTest, TheCurrentDisplayModeChangesNothingAnotherReentersTheScreen) {
    settings_->Resolution = 0;
    settings_->Details3D = 3;
    open(MENU_MAIN);
    menu* options = settings_options_menu();
    click(options, 4);
    PopupBox* popup = settings_popup();
    ASSERT_TRUE(popup->shown);
    ASSERT_NE(popup->choiceMenu, nullptr);
    // 640x480, a spacer, 1280x720 (current), a spacer, 1920x1080.
    ASSERT_EQ(popup->choiceMenu->item_count(), 5);
    // Item numbers count the spacers too, so the second mode is item 2. Its value 3 is class 0
    // with details 3, the same as the settings made above.
    click(popup->choiceMenu, 2);
    EXPECT_FALSE(popup->shown);
    EXPECT_EQ(settings_options_menu(), options) << "not entered again";
    EXPECT_EQ(g_calls.display, 0);

    click(options, 4);
    // Item 0 holds 6 * 256 + 3, hence the Resolution of 6 expected next.
    click(settings_popup()->choiceMenu, 0);
    EXPECT_EQ(settings_->Resolution, 6);
    EXPECT_EQ(g_calls.display, 1);
    EXPECT_EQ(g_calls.fonts, 1);
    run();
    EXPECT_EQ(g_menuMachine->currentIndex, MENU_SETTINGS);
    // The old pointer is only compared here, not followed, as re-entering builds a new menu.
    EXPECT_NE(settings_options_menu(), options) << "entered again";
}

TEST_F(SettingsScreenTest, ALanguageChangeReentersTheScreenInTheNewLanguage) {
    // Set before opening, because the labels are made in the language current on entry.
    settings_->Language = LANG_FINNISH;
    open(MENU_MAIN);
    menu* options = settings_options_menu();
    EXPECT_STREQ(static_cast<fontitem*>(settings_main_menu()->get_item(12))->text,
                 g_textTable->getTextIn(LANG_FINNISH, 53));
    click(options, 1); // English
    EXPECT_EQ(settings_->Language, LANG_ENGLISH);
    // The click changes the setting at once; the labels follow when the screen is entered again
    // during this run.
    run();
    EXPECT_NE(settings_options_menu(), options);
    EXPECT_STREQ(static_cast<fontitem*>(settings_main_menu()->get_item(12))->text,
                 g_textTable->getTextIn(LANG_ENGLISH, 53));
    // Each language is written in its own: Ukrainian third, Russian last.
    EXPECT_STREQ(static_cast<fontitem*>(settings_options_menu()->get_item(2))->text,
                 g_textTable->getTextIn(LANG_UKRAINIAN, 57));
    // The menu is fetched anew, since options still points to the one from before the language
    // change.
    click(settings_options_menu(), 3);
    EXPECT_EQ(settings_->Language, LANG_RUSSIAN);
}

TEST_F(SettingsScreenTest, LogsAndTheDataFolderOpenOrTellTheyAreMissing) {
    open(MENU_MAIN);
    // Switched on before the first click, so what the screen asks the shell to open can be read
    // back as a list.
    platform::shell_set_recording(true);
    click(settings_main_menu(), 11);
    auto opened = platform::shell_take_recorded();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].back(), static_path(""));

    // No play log yet: the notice, back to the settings.
    click(settings_main_menu(), 9);
    // Also shows that taking the list empties it: the data folder's entry from the click before is
    // gone.
    EXPECT_TRUE(platform::shell_take_recorded().empty());
    run();
    ASSERT_EQ(g_menuMachine->currentIndex, MENU_QUESTION);
    EXPECT_EQ(question_texts[0], get_text(74));
    // Enter (13) answers the notice, and the machine returns to the settings, not to the main
    // menu.
    key_queue_push(13, false);
    step();
    run();
    ASSERT_EQ(g_menuMachine->currentIndex, MENU_SETTINGS);

    // The folder has to exist before a file can be written into it; the call does no harm if it
    // already does.
    std::filesystem::create_directories(static_path(""));
    write_file_bytes(static_path("/chatlog.txt"), "hei\r\n");
    // With the log present the same kind of click opens the file and the machine stays on the
    // settings, with no notice.
    click(settings_main_menu(), 10);
    opened = platform::shell_take_recorded();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].back(), static_path("/chatlog.txt"));
    EXPECT_EQ(g_menuMachine->currentIndex, MENU_SETTINGS);
}

} // namespace
