#pragma once
// What the profile screens (states 65 to 70) share: the bottom button row,
// the profile tables, the one entry box, the turning figure of the player,
// making a profile current, the profile's sound settings, and the answers
// to the delete and password questions. Each screen makes on enter what it
// uses and frees it on exit, so one screen's objects exist at a time.

#include <cstdint>
#include <string>

class CampaignPlayer;
class Hier_obj;
class TableView;
class TextBox;
class camera;
class menu;

constexpr int32_t MENU_CAMPAIGN_PLAYER_EDIT = 66;
constexpr int32_t MENU_CAMPAIGN_PASSWORD_CLEAR = 67;
constexpr int32_t MENU_CAMPAIGN_START_EQUIPMENT = 68;
constexpr int32_t MENU_CHALLENGE_MAIN = 78;
constexpr int32_t MENU_CHALLENGE_PRIZE = 80;
constexpr int32_t MENU_CHALLENGE_PRIZE_LIST = 81;

extern menu* campaign_menu;
extern TableView* campaign_table;
extern TextBox* campaign_text_box;
extern Hier_obj* campaign_figure;
extern camera* campaign_figure_camera;
extern int32_t campaign_table_first_row;
extern CampaignPlayer* campaign_password_profile;
extern int32_t campaign_password_failures;
extern CampaignPlayer* campaign_password_clear_profile;

// The title colour of every profile screen.
constexpr uint8_t CAMPAIGN_TEXT_RGB[3] = {206, 232, 255};

// The bottom row: items left to right from 5 % of the width at 87 % of the
// height; with withBack it starts with "Back" (item 0). Nothing when one exists.
void campaign_menu_create(bool withBack);
// Moves the row's insertion point gap pixels on and appends a text item.
void campaign_menu_add_text(int32_t gap, const char* text);
// Update (when asked) and draw of the row with the figure turning; the
// item clicked this frame, or -1.
int campaign_menu_step(bool update);

void campaign_figure_load(int32_t appearance);
void campaign_figure_free();
// Items 1 and 2 of the row: the turning figure and the "?" of random clothes.
void campaign_figure_item_set(int32_t appearance);

void campaign_table_free();
// The selection screen's table of profiles (guest row first).
void campaign_profile_table_build();
// The shorter table of the start-up and select-or-create screens.
void campaign_profile_choice_table_build(bool createFirst, bool centred, bool chooseRows);
// The text of a profile's row in the selection table, cut to 390 pixels.
std::string campaign_profile_row_text(const CampaignPlayer& player);

// The iso, large and small fonts with their shadow on; restored by
// font_state_restore_all.
void campaign_fonts_shadow_on();
void apply_profile_sound_settings();
// Makes the profile current (null: none), takes its settings copy, applies
// its sound settings and commits.
void campaign_select_player(CampaignPlayer* player);
// No profile current (the saved and active ids -1), sound applied, committed.
void campaign_select_none();
int campaign_delete_profile_answer(int answer, void* profile);
int campaign_clear_password_answer(int answer, void* unused);

// A new entry box over the whole screen, inactive.
void campaign_text_box_renew();
// Opens the entry box with a caption, text and limits.
void campaign_entry_open(const char* caption, const char* text, int32_t maxLength, bool masked,
                         int32_t wrapWidth);
// One frame of an open entry: 13 accepted, 27 cancelled, else 0. The key
// the box put back is dropped.
int campaign_entry_step();
bool campaign_entry_open_now();
void campaign_entry_close();

// The background of a profile screen by name in the folder of the width.
void campaign_background_enter(const char* name);
// Panel slot 0 at the table's rectangle.
void campaign_table_panel();
// Text in the font at (x, y) and once more one pixel right and up, shadow on.
class font;
void campaign_draw_doubled(font* f, int32_t x, int32_t y, const char* text, const uint8_t rgb[3]);
// A text trimmed of " \r\n\t" at both ends.
std::string campaign_trimmed(const char* text);
// The exit of the selection screens: panel 0, the pictures, the table, the
// figure, the row and the entry box.
void campaign_screen_free();
