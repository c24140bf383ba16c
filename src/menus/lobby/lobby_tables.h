#pragma once
// The building blocks of the network lobby screens, kept in globals so that
// one screen can build them and the next keep, redraw or free them: the row
// of text buttons along the bottom, the two-column game-information panel,
// and the host table (saved or public hosts), the host-player table and the
// lobby participants table. Texts that come from a host or the public list
// are cleaned of control bytes and cut to their fields before they are
// drawn.

#include <cstdint>
#include <string>
#include <vector>

class Cup;
class CupRace;
class TableView;
class font;
class menu;

// Colours the lobby screens share (0xRRGGBB).
constexpr uint32_t LOBBY_PALE = 0xCEE8FF;
constexpr uint32_t LOBBY_CHOSEN = 0xFFFF9C;
constexpr uint32_t LOBBY_BLUE = 0x3232FF;
constexpr uint32_t LOBBY_GREY = 0x969696;
constexpr uint32_t LOBBY_MARKED = 0xFF7878;

extern menu* g_lobbyButtonRow;
extern menu* g_gameInfoPanel;
extern int32_t g_gameInfoShowsBreak;
extern int32_t g_hostTableSortColumn;
extern TableView* g_hostPlayerTable;
extern TableView* g_lobbyPlayersTable;
// The lake of the game the panel shows: its display name and its file's
// path ("lakes/" and the file name; empty when none).
extern std::string g_lastLakeName;
extern std::string g_lastLakePath;

// The fonts of the lobby screens: the heading, the menu and the small font.
font* lobby_heading_font();
font* lobby_menu_font();
font* lobby_small_font();

// Outside text made safe to draw: control bytes dropped, at most max bytes.
std::string lobby_clean_text(const char* text, size_t max);
// Cuts text with a dot until the small font draws it at most width - 15
// pixels wide: abcdefgh, abcdefg., abcdef., ... down to the empty text.
std::string lobby_cut_with_dot(const std::string& text, int32_t width);

// ---- the button row
void lobby_buttons_new();
void lobby_buttons_create_with_back(uint32_t disabledColour);
void lobby_buttons_create_with_quit();
// Moves the running position right by gap and adds the text; its index, -1 none.
int lobby_buttons_add(int32_t gap, const char* text, uint32_t normal, uint32_t disabled);
int lobby_buttons_add_hidden(int32_t gap, const char* text);
// A text item 100 pixels above the row at x.
int lobby_buttons_add_above(int32_t x, const char* text);
// Runs the row's update and draws it near the bottom; the index clicked
// this frame (left or right button), -1 none.
int lobby_buttons_draw(int32_t yAdjustment);
void lobby_buttons_free();

// ---- the game-information panel
// The label width of the lobby form, 0 in the other forms (and when the
// panel exists, in which case only the lake texts are updated).
int32_t game_info_panel_build(const CupRace* race);
void game_info_panel_add_line(const char* text, font* f);
void game_info_panel_free();
// The location line's length text of a race length in minutes.
std::string game_info_length_text(int32_t minutes);

// ---- the tables
void host_table_build_saved(int32_t firstRow);
void host_table_build_public(int32_t firstRow);
void host_table_free();
// The flags cell of a public host row (records, password, automatic host).
std::string host_table_flags_text(bool records, bool password, bool autohost, bool wide);
// The players cell: "3/8", or "3/8 (2)" with waiting players.
std::string host_table_players_text(int32_t players, int32_t maxPlayers, int32_t waiting);
// One row per name; an empty name stands for the boundary before the
// waiting players, which is marked.
void CreatePlayerTable(const std::vector<std::string>& names);
void host_player_table_free();
// The participants, then under text 283 ("Waiting players:") the people of
// the lobby who are not in the game.
void lobby_players_table_build(Cup* cup, const std::vector<std::string>& waiting,
                               int32_t rightMargin, int32_t top, int32_t height);
void lobby_players_table_free();
// The shown text of a table cell (tests and tooltips); empty when absent.
std::string table_cell_text(TableView* table, int column, int row);

// ---- the automatic-host check boxes of the host's player selection
// The remembered mode: 1 while the settings run games automatically.
extern uint8_t g_autoHostMode;
// Keeps the screen menu's "Run games automatically" (item 4) and "Select
// all players automatically" (item 6) boxes, the host's next race, its
// countdown and the panel in step with the settings; with keepPanel the
// panel and the countdown are left alone.
void host_lobby_sync_auto_controls(menu* screen, bool keepPanel);
