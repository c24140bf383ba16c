#pragma once
// MENU_SETTINGS (34): language, display mode, sound volume and the switches
// of the settings, the play and chat logs and the data folder. Every change
// takes effect at once; settings.dat is written when the screen is left
// (Back or Esc), which goes to g_nextAfterSettings.

#include <cstdint>
#include <string>
#include <vector>

class State;
class PopupBox;
class Slider;
class menu;

// The pop-up's title of a resolution index: SD, HD or Full HD.
const char* resolution_class_text(int32_t index);

// One entry of the display-mode pop-up: its text and value (index x 256 +
// detail 3; a spacer is an empty text of value 0).
struct DisplayModeEntry {
    std::string text;
    int32_t value = 0;
};
// The offered resolutions by ascending pixel count, a spacer between
// neighbours of different pixel counts.
std::vector<DisplayModeEntry> settings_display_mode_entries(const uint8_t available[7]);

// While state 34 runs (null else): its two menus, the volume slider and the
// display-mode pop-up. Item indices as the screen numbers them: main menu 0..13
// (9 play log, 10 chat log, 11 data folder, 12 Back, 13 start equipment),
// options 0..3 languages, 4 display mode, 5..12 the check boxes (music,
// snowing, names, vibration, full screen, on top, play log, chat log).
menu* settings_main_menu();
menu* settings_options_menu();
Slider* settings_volume_slider();
PopupBox* settings_popup();

State* settings_screen_create(int32_t id);
