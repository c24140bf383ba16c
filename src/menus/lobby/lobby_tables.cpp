/*
 * Builds, draws and frees the lobby's widgets: the button row, the game-information panel, the
 * host and player tables, and the state of the automatic host's check boxes. Each widget hangs
 * from a global pointer, and the panel and table builders leave an existing one in place, so
 * showing new data takes the free call first and then the build. Names received from hosts and
 * players are cleaned of control characters, and where a column is tight also cut to its width,
 * before they become cells. The check box synchronisation at the end ties the parts together: it
 * can choose a random game, rebuild the panel and restart the host's countdown.
 */
#include "menus/lobby/lobby_tables.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "career/cups/cup.h"
#include "career/player_label.h"
#include "core/debug_log.h"
#include "core/list.h"
#include "core/network_game_row.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "lake/lake_file.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/lake_select.h"
#include "menus/lobby/lobby_client.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "online/host_list_requests.h"
#include "online/network_game_info.h"
#include "render/font.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/table_view.h"

menu* g_lobbyButtonRow = nullptr;
menu* g_gameInfoPanel = nullptr;
// 1 while the panel holds the lines of a break, from the own host or from the client's status;
// reset when the panel is freed or built anew.
int32_t g_gameInfoShowsBreak = 0;
// Copied into each fetched host when the public table is built, so a new value shows only after
// the table is freed and built again.
int32_t g_hostTableSortColumn = 0;
TableView* g_hostPlayerTable = nullptr;
TableView* g_lobbyPlayersTable = nullptr;
// The lake of the race last given to game_info_panel_build while a client exists, as name and as
// path; both are emptied when it is called without a race.
std::string g_lastLakeName;
std::string g_lastLakePath;

namespace {

bool wide() {
    return settings_screen_width() >= 1280;
}

int32_t text_width(font* f, const std::string& text) {
    // A missing font or a negative measurement counts as 0, so callers can take maxima and add
    // gaps without a check.
    return f ? std::max(f->text_width(text.c_str()), 0) : 0;
}

const char* text(int32_t id) {
    return get_text(id);
}

// A table of the lobby's common form: a header row, colour style 1, no row
// numbers, the small font, one chosen row at a time.
TableView* new_table(int columns, int32_t firstRow, const int32_t* widths) {
    // The widths array must hold at least as many entries as there are columns. Height, position,
    // colours, rows and headers are left to the caller, and the builders here set them all before
    // createControls.
    auto* t = new TableView(columns, false, 1, firstRow, true);
    t->radioRows = true;
    for (int c = 0; c < columns; ++c) {
        t->columnWidths[c] = widths[c];
        if (lobby_small_font()) t->columnFonts[c] = lobby_small_font();
        t->headerOffsets[c][0] = t->headerOffsets[c][1] = 3;
    }
    t->updateColumnPositions();
    return t;
}

// Fills the colours of all TABLE_COLUMNS places, also those beyond the columns a smaller table
// uses.
void colour_columns(TableView* t, uint32_t normal, uint32_t highlight, uint32_t marked) {
    for (int c = 0; c < TABLE_COLUMNS; ++c) {
        t->textColour[c] = normal;
        t->hoverColour[c] = highlight;
        t->markedColour[c] = marked;
    }
    t->headerColour = normal;
}

// Drops characters from the end until the small font draws the text at
// most width pixels wide.
std::string cut_to_width(std::string s, int32_t width) {
    font* f = lobby_small_font();
    // Without a font nothing can be measured, and the text comes back whole.
    while (!s.empty() && f && f->text_width(s.c_str()) > width)
        s.pop_back();
    return s;
}

fontitem* button(const char* label, uint32_t normal, uint32_t disabled, int type) {
    return new fontitem(lobby_menu_font(), normal, disabled, LOBBY_CHOSEN, type, label);
}

} // namespace

// The font getters fall back to a neighbouring size, but still return null when both are missing,
// so callers that use the font directly have to check it.
font* lobby_heading_font() {
    return g_largeFont ? g_largeFont : g_mediumFont;
}
font* lobby_menu_font() {
    return g_mediumFont ? g_mediumFont : g_largeFont;
}
font* lobby_small_font() {
    return g_smallFont ? g_smallFont : g_mediumFont;
}

std::string lobby_clean_text(const char* source, size_t max) {
    std::string out;
    if (!source) return out;
    // The limit counts the characters kept, not those read: a tab followed by "Ab" with a limit of
    // 2 still gives "Ab".
    for (const char* c = source; *c && out.size() < max; ++c) {
        // Compared as unsigned, so that characters above 127 survive: 0xE4 in a signed char would
        // be -28 and be dropped as a control character.
        const auto b = static_cast<uint8_t>(*c);
        if (b < 32 || b == 127) continue;
        out.push_back(*c);
    }
    return out;
}

std::string lobby_cut_with_dot(const std::string& source, int32_t width) {
    std::string s = source;
    font* f = lobby_small_font();
    if (!f) return s;
    // The first round turns the last character into a dot, and later rounds drop the character
    // before that dot: "Anna" becomes "Ann.", "An.", "A.", "." and at last empty. The text has to
    // fit in 15 pixels less than the width given, so a column of 310 takes at most 295.
    while (!s.empty() && f->text_width(s.c_str()) > width - 15) {
        if (s.back() != '.') {
            s.back() = '.';
        } else if (s.size() >= 2) {
            s[s.size() - 2] = '.';
            s.pop_back();
        } else {
            s.clear();
        }
    }
    return s;
}

// ---- the button row

void lobby_buttons_new() {
    // An earlier row is deleted here, so item indexes kept from it no longer apply. The two create
    // functions below keep an existing row instead.
    delete g_lobbyButtonRow;
    auto* m = new menu();
    m->centre = false;
    // The fixed steps are 0 and the row advances by the width of its items, so the space between
    // buttons comes from the gap that the add functions put into runX.
    m->stepX = m->stepY = 0;
    m->advanceByWidth = true;
    m->advanceByHeight = false;
    g_lobbyButtonRow = m;
}

void lobby_buttons_create_with_back(uint32_t disabledColour) {
    if (g_lobbyButtonRow) return;
    lobby_buttons_new();
    g_lobbyButtonRow->add_item(button(text(1088), LOBBY_PALE, disabledColour, MENUITEM_NORMAL));
}

void lobby_buttons_create_with_quit() {
    if (g_lobbyButtonRow) return;
    lobby_buttons_new();
    g_lobbyButtonRow->add_item(button(text(226), LOBBY_BLUE, LOBBY_GREY, MENUITEM_NORMAL));
}

int lobby_buttons_add(int32_t gap, const char* label, uint32_t normal, uint32_t disabled) {
    if (!g_lobbyButtonRow) return -1;
    // Moves the running position before the item is added, so the gap lies to the left of this
    // button. The index returned is what lobby_buttons_draw later reports for a click; -1 means
    // there is no row.
    g_lobbyButtonRow->runX += gap;
    return g_lobbyButtonRow->add_item(button(label, normal, disabled, MENUITEM_NORMAL));
}

int lobby_buttons_add_hidden(int32_t gap, const char* label) {
    if (!g_lobbyButtonRow) return -1;
    // The gap is added for a hidden button too, so the running position moves on by it even while
    // the button is not seen.
    g_lobbyButtonRow->runX += gap;
    return g_lobbyButtonRow->add_item(button(label, LOBBY_BLUE, LOBBY_GREY, MENUITEM_HIDDEN));
}

int lobby_buttons_add_above(int32_t x, const char* label) {
    if (!g_lobbyButtonRow) return -1;
    return g_lobbyButtonRow->add_item_at(x, -100,
                                         button(label, LOBBY_PALE, LOBBY_GREY, MENUITEM_NORMAL));
}

int lobby_buttons_draw(int32_t yAdjustment) {
    menu* m = g_lobbyButtonRow;
    if (!m) return -1;
    m->update();
    // Read after update(), so that the click and the hovered item belong to this frame. The result
    // is the item's index, or -1 when nothing was clicked.
    const int clicked = m->clicked() != 0 ? m->hovered : -1;
    font* f = lobby_menu_font();
    // The font is shared with other screens, so its shadow setting is remembered here and put back
    // after drawing.
    const uint8_t shadow = f ? f->shadowOn : 0;
    if (f) f->shadowOn = 1;
    // The row stands 60 pixels above the lower edge: a height of 600 and an adjustment of 0 give
    // 540.
    const int32_t y = settings_screen_height() + yAdjustment - 60;
    // Drawn twice, the second time one pixel to the right and one up, which makes the letters look
    // heavier.
    m->draw(33, y);
    m->draw(34, y - 1);
    if (f) f->shadowOn = shadow;
    return clicked;
}

void lobby_buttons_free() {
    delete g_lobbyButtonRow;
    g_lobbyButtonRow = nullptr;
}

// ---- the game-information panel

std::string game_info_length_text(int32_t minutes) {
    // The position in this list picks the text: 30 minutes is at index 2 and gives text 372. A
    // length not listed, such as 45, is written as the number followed by text 1445.
    const int32_t lengths[] = {10, 15, 30, 60, 90, 120};
    for (int i = 0; i < 6; ++i)
        if (minutes == lengths[i]) return text(370 + i);
    char out[64];
    std::snprintf(out, sizeof out, "%d %s", minutes, text(1445));
    return out;
}

void game_info_panel_add_line(const char* line, font* f) {
    if (!g_gameInfoPanel) return;
    // All three colours are the same and the item is a label, so the line looks alike in each
    // state. A null font stands for the small one.
    g_gameInfoPanel->add_item(new fontitem(f ? f : lobby_small_font(), LOBBY_PALE, LOBBY_PALE,
                                           LOBBY_PALE, MENUITEM_LABEL, line));
}

namespace {

void add_break_lines(const std::string& breakText, int32_t labelId, int32_t seconds) {
    char line[256];
    if (breakText.empty())
        std::snprintf(line, sizeof line, "%s", text(243));
    else
        std::snprintf(line, sizeof line, "%s (%s)", text(243), breakText.c_str());
    game_info_panel_add_line(line, nullptr);
    // A time already run out shows as 0:00 instead of negative parts; 125 seconds show as 2:05.
    seconds = std::max(seconds, 0);
    std::snprintf(line, sizeof line, "%s  %d:%02d", text(labelId), seconds / 60, seconds % 60);
    game_info_panel_add_line(line, nullptr);
}

// Lays out two columns, first the three labels and then the three values. The panel must exist,
// since its running position is set directly. The result is the width of the widest label.
int32_t add_lobby_form(const CupRace* race) {
    const int32_t labels[] = {236, 238, 239};
    int32_t widest = 0;
    font* f = lobby_small_font();
    for (int32_t id : labels) {
        const std::string label = std::string(text(id)) + ":";
        game_info_panel_add_line(label.c_str(), nullptr);
        widest = std::max(widest, text_width(f, label));
    }
    // Starts the second column: back to the top and 10 pixels right of the widest label, so with
    // labels up to 80 wide the values begin at 90. This has to come after all labels and before
    // the first value.
    g_gameInfoPanel->runX = widest + 10;
    g_gameInfoPanel->runY = 0;
    // Without a race the dashes stay, so the form keeps its three rows.
    std::string values[3] = {"-", "-", "-"};
    if (race) {
        const std::string lakeName = lobby_clean_text(race->lakeDisplayName, 49);
        std::string place;
        const LakeListEntry* entry = lake_list_find(race->lakeDisplayName);
        // The start place is named only where the lake list knows the lake and it has more than
        // one. Places are stored from 0 and shown from 1.
        if (entry && entry->startPlaceCount > 1) {
            char p[96];
            std::snprintf(p, sizeof p, ", %s %d", text(237), race->startPlace + 1);
            place = p;
        }
        values[0] = lakeName + " (" + game_info_length_text(race->length) + ")" + place;
        // The names of the game types follow each other in the text table: type 2 reads text 391.
        values[1] = text(389 + race->gameType);
        char date[64];
        std::snprintf(date, sizeof date, "%d.%d. %d:%02d", race->day, race->month, race->hour,
                      race->minute);
        values[2] = date;
    }
    for (const std::string& v : values)
        game_info_panel_add_line(v.c_str(), nullptr);
    return widest;
}

} // namespace

// The race is noted first, in the length index and the last lake's name and path, and this happens
// even when a panel already exists. Only then is the panel built, showing the host's own break,
// else the client's game status, else the lobby form. The result is the form's label width, and 0
// in the other cases.
int32_t game_info_panel_build(const CupRace* race) {
    if (race) {
        const int32_t autoLength = game_server_auto_length_index(g_gameServer);
        // An index of -1 means the host has made no choice, and the length chosen before stays.
        if (g_gameServer && autoLength != -1) g_lengthIndex = autoLength;
        if (g_gameClient) {
            g_lastLakeName = lobby_clean_text(race->lakeDisplayName, 49);
            const std::string file = lobby_clean_text(race->lakeFileName, 49);
            // A file name from the host never leaves the lakes folder.
            g_lastLakePath = file.empty() || file.find('/') != std::string::npos ||
                                     file.find('\\') != std::string::npos ||
                                     file.find("..") != std::string::npos
                                 ? std::string()
                                 : "lakes/" + file;
        }
    } else {
        g_lastLakeName.clear();
        g_lastLakePath.clear();
    }
    // An existing panel is kept with its old lines; to show another race, call
    // game_info_panel_free first.
    if (g_gameInfoPanel) return 0;
    g_gameInfoShowsBreak = 0;
    auto* m = new menu();
    m->centre = false;
    m->advanceByHeight = true;
    m->stepY = 4;
    g_gameInfoPanel = m;

    HostBreakState hostBreak;
    if (g_gameServer && game_server_break_state(g_gameServer, &hostBreak)) {
        g_gameInfoShowsBreak = 1;
        add_break_lines(hostBreak.text, 244, hostBreak.secondsLeft);
        return 0;
    }
    if (g_gameClient) {
        const ClientGameStatus status = game_client_game_status(g_gameClient);
        // Any status from the host takes the place of the lobby form, so the race passed in is not
        // shown while a game starts, runs or has a break.
        if (status.status != 0) {
            const std::string lakeName = lobby_clean_text(status.lake.c_str(), 49);
            char line[256];
            switch (status.status) {
            case 3:
                g_gameInfoShowsBreak = 1;
                add_break_lines(lobby_clean_text(status.breakText.c_str(), 99), 242,
                                status.timeLeft);
                break;
            case 1:
                // The blank line moves the message down to the second row.
                game_info_panel_add_line(" ", nullptr);
                std::snprintf(line, sizeof line, "%s (%s).", text(240), lakeName.c_str());
                game_info_panel_add_line(line, nullptr);
                break;
            case 2:
                std::snprintf(line, sizeof line, "%s (%s).", text(241), lakeName.c_str());
                game_info_panel_add_line(line, nullptr);
                std::snprintf(line, sizeof line, "%s  %d:%02d", text(242),
                              std::max(status.timeLeft, 0) / 60, std::max(status.timeLeft, 0) % 60);
                game_info_panel_add_line(line, nullptr);
                break;
            default:
                break;
            }
            return 0;
        }
    }
    return add_lobby_form(race);
}

void game_info_panel_free() {
    delete g_gameInfoPanel;
    g_gameInfoPanel = nullptr;
    g_gameInfoShowsBreak = 0;
}

// ---- the host tables

std::string host_table_players_text(int32_t players, int32_t maxPlayers, int32_t waiting) {
    char out[48];
    // Three of eight players with two waiting give "3/8 (2)", and with none waiting "3/8".
    if (waiting > 0)
        std::snprintf(out, sizeof out, "%d/%d (%d)", players, maxPlayers, waiting);
    else
        std::snprintf(out, sizeof out, "%d/%d", players, maxPlayers);
    return out;
}

std::string host_table_flags_text(bool records, bool password, bool autohost, bool wideScreen) {
    // On narrow screens the number of flags decides how far the words are cut. One flag keeps its
    // whole word; with two, the password and automatic words shrink to 4 characters; with all
    // three, the records word also shrinks to 3, which makes at most 3+1+4+1+4 = 13 characters.
    const int present = int{records} + int{password} + int{autohost};
    std::string recordsWord = text(269), passwordWord = text(268), autoWord = text(272);
    if (!wideScreen && present >= 2) {
        passwordWord = passwordWord.substr(0, 4);
        autoWord = autoWord.substr(0, 4);
        if (present == 3) recordsWord = recordsWord.substr(0, 3);
    }
    std::string out;
    const auto join = [&out](const std::string& word) {
        if (!out.empty()) out += "/";
        out += word;
    };
    if (records) join(recordsWord);
    if (password) join(passwordWord);
    if (autohost) join(autoWord);
    return out;
}

void host_table_build_public(int32_t firstRow) {
    // The public and the saved hosts share g_hostListTable, so host_table_free has to run before
    // changing from one to the other.
    if (g_hostListTable) return;
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    const int32_t wideWidths[] = {300, 200, 110, 280, 80};
    const int32_t narrowWidths[] = {130, 140, 87, 155, 80};
    TableView* t = new_table(5, firstRow, wide() ? wideWidths : narrowWidths);
    t->listHeight = wide() ? H * 3 / 5 : 225;
    t->x = (W - t->tableWidth) / 2;
    // Places the list a little above the middle: a height of 600 with a list of 225 leaves 375, of
    // which 133 go above it.
    t->y = static_cast<int32_t>((H - t->listHeight) * 0.35714285714285715);
    colour_columns(t, LOBBY_PALE, LOBBY_CHOSEN, LOBBY_MARKED);

    // A reference, not a copy: the sort below reorders the fetched list itself, so a row index
    // taken before this call may mean another host afterwards.
    std::vector<NetworkGameInfo*>& rows = g_fetchedHostList;
    // Each row gets the sort column before the sort starts, so all keys are compared under the
    // same setting.
    for (NetworkGameInfo* row : rows)
        row->sortColumn = g_hostTableSortColumn;
    if (rows.size() > 1)
        std::sort(rows.begin(), rows.end(), [](NetworkGameInfo* a, NetworkGameInfo* b) {
            // Upper and lower case count as equal. Hosts with equal keys may come out in any
            // order, since std::sort does not keep their earlier one.
            std::string ka = a->nameKey(), kb = b->nameKey();
            return strcasecmp(ka.c_str(), kb.c_str()) < 0;
        });
    for (NetworkGameInfo* row : rows) {
        const std::string name = lobby_clean_text(row->hostName, 49);
        const std::string lakeName = lobby_clean_text(row->lake.c_str(), 49);
        const std::string players =
            host_table_players_text(row->players, row->maxPlayers, row->waiting);
        const std::string flags = host_table_flags_text(row->records != 0, row->password != 0,
                                                        row->autohost != 0, wide());
        const std::string nationality = lobby_clean_text(row->nationality.c_str(), 19);
        const char* cells[TABLE_COLUMNS] = {name.c_str(), lakeName.c_str(), players.c_str(),
                                            flags.c_str(), nationality.c_str()};
        // The host's own record goes in with the cells, tying the table row to it, so the list's
        // records have to outlive the table.
        t->addRow(row, cells, true);
    }
    const int32_t headers[] = {263, 264, 265, 266, 267};
    for (int c = 0; c < 5; ++c)
        t->setHeaderText(c, text(headers[c]));
    t->createControls(false);
    g_hostListTable = t;
}

void host_table_build_saved(int32_t firstRow) {
    if (g_hostListTable) return;
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    const int32_t widths[] = {220, 240, 80};
    TableView* t = new_table(3, firstRow, widths);
    t->listHeight = wide() ? H * 3 / 5 : 240;
    t->x = (W - t->tableWidth) / 2;
    t->y = static_cast<int32_t>((H - t->listHeight) * 0.4);
    colour_columns(t, LOBBY_PALE, LOBBY_CHOSEN, LOBBY_MARKED);
    if (g_settings) {
        List& saved = g_settings->favourites;
        for (int32_t i = 0; i < saved.count; ++i) {
            auto* row = static_cast<NetworkGameRow*>(saved.itemAt(i));
            if (!row) continue;
            // The cut is 25 pixels below the column width, 195 of 220 here and 215 of 240 for the
            // address, so the text ends before the next column.
            const std::string name = cut_to_width(lobby_clean_text(row->hostName, 49), 195);
            const std::string address =
                row->addressHidden ? "..." : cut_to_width(lobby_clean_text(row->address, 254), 215);
            char port[16];
            // The port of a hidden host is replaced along with its address, so the table shows
            // only the name.
            if (row->addressHidden)
                std::snprintf(port, sizeof port, "...");
            else
                std::snprintf(port, sizeof port, "%d", row->port);
            const char* cells[TABLE_COLUMNS] = {name.c_str(), address.c_str(), port, nullptr,
                                                nullptr};
            t->addRow(row, cells, true);
        }
    }
    const int32_t headers[] = {253, 254, 255};
    for (int c = 0; c < 3; ++c)
        t->setHeaderText(c, text(headers[c]));
    t->createControls(false);
    g_hostListTable = t;
}

void host_table_free() {
    delete g_hostListTable;
    g_hostListTable = nullptr;
}

// Takes the players in order, with an empty string as the boundary before those not in the game.
// That entry becomes a heading row, marked at the end.
void CreatePlayerTable(const std::vector<std::string>& names) {
    if (g_hostPlayerTable) return;
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    const int32_t widths[] = {static_cast<int32_t>(0.7 * W)};
    TableView* t = new_table(1, 0, widths);
    t->listHeight = H / 2;
    t->x = (W - t->tableWidth) / 2;
    t->y = (H - t->listHeight) / 2;
    t->setWheelMode(1);
    colour_columns(t, LOBBY_CHOSEN, LOBBY_CHOSEN, 0xCDCDCD);
    int boundary = -1;
    for (const std::string& name : names) {
        std::string cell = lobby_clean_text(name.c_str(), 99);
        // The name is tested as it was given, not as cleaned: one made only of control characters
        // gives a blank row, not a boundary.
        if (name.empty()) {
            cell = text(283);
            // The count before adding is the index of the row about to be added: for "Anna", ""
            // and "Ben" the boundary is 1. With several empty names the last one is marked.
            boundary = t->rowCount;
        }
        cell = lobby_cut_with_dot(cell, widths[0]);
        const char* cells[TABLE_COLUMNS] = {cell.c_str(), nullptr, nullptr, nullptr, nullptr};
        t->addRow(nullptr, cells, true);
    }
    t->setHeaderText(0, text(282));
    t->createControls(false);
    t->setWheelMode(1);
    if (boundary >= 0) t->markRow(boundary);
    g_hostPlayerTable = t;
    debug_log_line("CreatePlayerTable() ends");
}

void host_player_table_free() {
    delete g_hostPlayerTable;
    g_hostPlayerTable = nullptr;
}

void lobby_players_table_build(Cup* cup, const std::vector<std::string>& waiting,
                               int32_t rightMargin, int32_t top, int32_t height) {
    if (g_lobbyPlayersTable) return;
    const int32_t W = settings_screen_width();
    // About three tenths of the screen: a width of 1024 gives 310.
    const int32_t widths[] = {static_cast<int32_t>(W * 0.30303030303030304)};
    TableView* t = new_table(1, 0, widths);
    t->listHeight = height;
    t->x = W - t->tableWidth - rightMargin;
    t->y = top;
    colour_columns(t, LOBBY_CHOSEN, 0xDCDCDC, 0xFFFFFF);
    if (cup) {
        for (CupPlayer* p : cup->players) {
            // Empty places in the cup are skipped, so a table row's index can differ from the
            // player's index in the cup.
            if (!p) continue;
            char label[100];
            format_player_label(label, sizeof label, p->name, p->teamName, p->nationality);
            const std::string cell = lobby_cut_with_dot(lobby_clean_text(label, 99), widths[0]);
            const char* cells[TABLE_COLUMNS] = {cell.c_str(), nullptr, nullptr, nullptr, nullptr};
            // A participant's row carries its CupPlayer, while the heading and the waiting people
            // below carry null; that tells the two groups apart.
            t->addRow(p, cells, true);
            // Computer participants in green.
            auto* item = static_cast<fontitem*>(t->columns[0]->get_item(t->rowCount - 1));
            // The item just added is the last row, hence rowCount - 1 above. Only the normal
            // colour changes, so the highlight is the same as for people.
            if (item && !p->humanPlayer) item->normalColour = 0x00FF00;
        }
    }
    // Those not in the game under a grey heading row, as the host-player
    // table marks its boundary.
    int boundary = -1;
    for (size_t i = 0; i < waiting.size(); ++i) {
        if (i == 0) {
            const std::string heading = lobby_cut_with_dot(text(283), widths[0]);
            const char* cells[TABLE_COLUMNS] = {heading.c_str(), nullptr, nullptr, nullptr,
                                                nullptr};
            // Taken before the heading is added: after three participants it is row 3. When nobody
            // waits it stays -1 and no row is marked.
            boundary = t->rowCount;
            t->addRow(nullptr, cells, true);
        }
        const std::string cell =
            lobby_cut_with_dot(lobby_clean_text(waiting[i].c_str(), 99), widths[0]);
        const char* cells[TABLE_COLUMNS] = {cell.c_str(), nullptr, nullptr, nullptr, nullptr};
        t->addRow(nullptr, cells, true);
    }
    t->setHeaderText(0, text(245));
    t->createControls(false);
    if (boundary >= 0) t->markRow(boundary);
    g_lobbyPlayersTable = t;
}

void lobby_players_table_free() {
    delete g_lobbyPlayersTable;
    g_lobbyPlayersTable = nullptr;
}

std::string table_cell_text(TableView* table, int column, int row) {
    // A missing table, column or row gives an empty text, so a caller may pass a chosen row of -1
    // if get_item returns null for it.
    if (!table || column < 0 || column >= TABLE_COLUMNS || !table->columns[column]) return "";
    auto* item = static_cast<fontitem*>(table->columns[column]->get_item(row));
    return item ? item->text : "";
}

// ---- the automatic-host check boxes

uint8_t g_autoHostMode = 0;

namespace {

void set_checked(menu* m, int index, bool on) {
    // A missing menu, or an item that is not a check box, is passed over without effect.
    if (auto* box = m ? dynamic_cast<checkitem*>(m->get_item(index)) : nullptr) box->checked = on;
}

} // namespace

// Brings the screen in line with the AutomaticHost setting. g_autoHostMode remembers the mode last
// applied, so repeated calls do the full work only when the setting has changed or when the
// automatic host has no race yet.
void host_lobby_sync_auto_controls(menu* screen, bool keepPanel) {
    GameServer* host = g_gameServer;
    if (!g_settings || !host) return;
    const bool automatic = g_settings->AutomaticHost != 0;
    bool changed = false;
    if (g_autoHostMode == 0 && automatic) {
        g_autoHostMode = 1;
        changed = true;
    } else if (g_autoHostMode == 1 && !automatic) {
        g_autoHostMode = 0;
        changed = true;
    }
    // Done before the early return, so this box follows the setting on each call, also when
    // nothing else changes.
    set_checked(screen, 6, g_settings->isAutomaticClientSelect());
    // Goes on only after a change of mode, or in automatic mode without a race. In automatic mode
    // with a race already chosen, a call ends here and leaves the countdown running.
    if (!(g_autoHostMode == 1 && !host->raceRecord()) && !changed) return;
    if (g_autoHostMode == 1) {
        // Automatic hosting implies automatic selection: both boxes are checked, and item 6 is
        // disabled so that it cannot be unchecked.
        set_checked(screen, 4, true);
        set_checked(screen, 6, true);
        if (screen) screen->disable_item(6);
    } else {
        set_checked(screen, 4, false);
        if (screen) screen->enable_item(6);
    }
    // The new mode is already stored at this point, so a later call does not see this change
    // again.
    if (keepPanel) return;
    const bool breakRuns = game_server_break_state(host, nullptr);
    if (g_autoHostMode == 1) {
        if (!host->raceRecord()) {
            List lakes;
            filter_lake_list(&g_lakeList, &lakes);
            // A length index outside the table falls back to the first length, since it is used to
            // read LENGTH_SECONDS.
            const int32_t index =
                g_lengthIndex >= 0 && g_lengthIndex < LENGTH_COUNT ? g_lengthIndex : 0;
            host->selectRandomGame(&lakes, LENGTH_SECONDS[index]);
            lakes.clear();
        }
        // Freed first because game_info_panel_build leaves an existing panel as it is.
        game_info_panel_free();
        game_info_panel_build(host->raceRecord());
        // The old countdown is ended in any case. A new one starts only when no break runs, and
        // only then is item 0 hidden.
        host->startCountdown(0);
        if (!breakRuns) {
            host->startCountdown(g_settings->AutomaticHostWaitTime);
            if (screen) screen->hide_item(0);
        }
    } else if (!breakRuns) {
        // Back to manual hosting: the countdown ends, and either the panel shows the race still
        // chosen or item 0 comes back. While a break runs, the panel and countdown are left alone.
        game_info_panel_free();
        host->startCountdown(0);
        if (host->raceRecord())
            game_info_panel_build(host->raceRecord());
        else if (screen)
            screen->show_item(0);
    }
}
