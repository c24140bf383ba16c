#pragma once
// Small operations many menu screens share: the menu music, the pulsing
// hint text, the information-with-link texts, the terms-of-use page and the
// release notes by language, the framed progress bar, the shared player-name
// field, the campaign player header, Esc from the key queue, the background
// and chat panels, a stack of saved font states, the scrolling lake list and
// the advertisement picture of the loading screens.

#include <cstdint>
#include <string>

class font;
class scroll_menu;
class List;
class TextureWrapper;

constexpr int MENU_PANEL_SLOTS = 5;
constexpr int PLAYER_NAME_FIELD_SIZE = 202; // 200 characters, terminator, length byte

// The shared player-name field of the set-up screens; its length is kept in
// the byte after the terminator.
extern char g_playerNameField[PLAYER_NAME_FIELD_SIZE];
// Set when a player has been chosen for the game being set up.
extern bool g_playerChosen;
// Sets the name field (cut to 200 characters) and its length byte.
void player_name_field_set(const char* name);

// A sound id for the menu music by the "SoundTrack" setting.
int32_t menu_music_choice();
void draw_hint_text(int32_t x, int32_t y, const char* text);

// Texts of the information screen with a link (state 75).
struct InfoLinkTexts {
    int32_t titleText = -1, bodyText = -1, backText = -1;
    std::string linkTexts[2];
    int32_t linkMode = 0;
    int32_t returnState = 2;
};
extern InfoLinkTexts g_infoLinkTexts;
void info_link_screen_set_texts(int32_t type, int32_t returnState);

const char* terms_of_use_page_path();
// Opens the first release-notes document of the language that exists; the
// path handed over, or empty when none exists.
std::string open_release_notes();

// The fraction a bar shows: NaN and values outside 0..1 clamped.
double progress_bar_fraction(double fraction);
// A framed bar at (x, y) of w x h filled to fraction (clamped to 0..1) in RGB565.
void draw_progress_bar(int32_t x, int32_t y, int32_t w, int32_t h, double fraction,
                       uint16_t colour565);

bool use_campaign_player_name();
void player_name_fill_default();
void draw_campaign_player_header();

// 1 when the oldest key is Esc (taken); any other key stays in front.
int menu_escape_pressed();

// Panels: solid-colour boxes behind lists and dialogs, slots 0..4.
void menu_panel_create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t red,
                       int32_t green, int32_t blue, int32_t slot, double level);
void menu_panel_draw(int32_t slot, int32_t xOffset);
// The panel's colour level (0 clear .. 1 solid); nothing for an empty slot.
void menu_panel_set_level(int32_t slot, double level);
void menu_panel_delete(int32_t slot);
void menu_panels_free();
bool menu_panel_exists(int32_t slot);

// The chat pane and input of the network and results screens, by state.
struct MenuChatLayout {
    int32_t x = 0;
    int32_t paneWidth = 0, inputWidth = 0;
    int32_t paneY = 0, paneHeight = 0;
    int32_t inputY = 0, inputHeight = 0;
    int32_t grey = 150;
    double level = 0.7;
    int32_t paneMode = 0;
};
MenuChatLayout menu_chat_layout_for_state(int32_t stateId);

// The chosen player profile as the menus show it: its name, account state
// and whether the records host trusts it.
struct MenuProfile {
    const char* name = "";
    int32_t accountState = 0;
    bool trusted = false;
};
// What the menu services read of the career and the game's HUD, filled when
// the program starts: the chosen profile (false when none is chosen), and
// the HUD's chat pane and input rectangles of a layout (when a HUD is there).
struct MenuServiceHooks {
    bool (*currentProfile)(MenuProfile* out) = nullptr;
    void (*setHudChatRects)(const MenuChatLayout& layout) = nullptr;
    // The HUD's chat step, then its pane and input in a network game.
    void (*runHudChat)() = nullptr;
};
extern MenuServiceHooks g_menuServiceHooks;
// Lays the HUD's chat pane and input out for the state and puts panel a
// behind the pane and panel b behind the input; remembers both slots.
void menu_panels_layout_for_state(int32_t stateId, int32_t slotA, int32_t slotB);
void menu_chat_panels_draw();
// With a title, "Chat" above the pane.
void menu_draw_chat_panel(bool withTitle);
void menu_panels_free_extra();

// Font states.
void font_state_save(font* f);
void font_state_restore_all();
int font_state_saved_count();

// The last chosen lake's display name and the chosen lake's path ("/" and
// its file name), kept by the lake selection.
extern char g_lastChosenLakeName[100];

// The advertisement picture of the loading screens.
struct AdvertPicture {
    TextureWrapper* surface = nullptr;
    int32_t width = 0, height = 0;
    int32_t nextIndex = 0;
    std::string path;
};
extern AdvertPicture g_advertPicture;
TextureWrapper* menu_load_advert_picture(int32_t* width, int32_t* height);
void menu_free_advert_picture();
