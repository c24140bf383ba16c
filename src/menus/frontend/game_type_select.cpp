/*
 * Runs two screens of the game set-up: a table that picks a game type the chosen lake offers, and
 * a list that picks one of its start places. game_type_select_create makes the state; enter()
 * builds the widgets, execute() updates and draws them, reads the clicks and passes the next state
 * to goToState, and exit() frees what enter() made. The choices live in the globals g_gameType and
 * g_startPlaceIndex, and a change reaches a hosted game through host_push_race_setup. The lake and
 * its path must be set beforehand by the lake screen, whose scroll list is kept or freed here
 * through g_lakeScreenKept.
 */
#include "menus/frontend/game_type_select.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "career/cups/cup.h"
#include "core/list.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/text_table.h"
#include "core/version_number.h"
#include "lake/lake_file.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/lake_list_menu.h"
#include "menus/frontend/lake_select.h"
#include "menus/hosting/host_setup_screens.h"
#include "netplay/game_server.h"
#include "render/font.h"
#include "render/sprite.h"
#include "render/sprite_registry.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/table_view.h"

int32_t g_gameTypeRuleBottom = 0;
TableView* g_gameTypeTable = nullptr;
menu* g_startPlaceRows = nullptr;

std::vector<int32_t> game_type_rows(const uint8_t* lakeTypes, bool night, bool areaGames) {
    std::vector<int32_t> rows;
    // The bound is exclusive: 28 ends the list at id 27, 30 lets ids 28 and 29 in. Counting from 1
    // keeps practice, type 0, out of the table.
    const int32_t count = areaGames ? 30 : 28;
    for (int32_t id = 1; id < count; ++id) {
        const bool nightType = id == 11 || id == 12 || id == 24 || id == 25;
        if (night ? !nightType : (id == 11 || id == 12)) continue;
        // A null lakeTypes leaves the result empty, which gives a table without rows and so a
        // Start that stays disabled.
        if (lakeTypes && lakeTypes[id] == 1) rows.push_back(id);
    }
    return rows;
}

bool game_type_area_games_offered() {
    return host_min_version_allows_areas();
}

namespace {

// Positions in the order bottom_menu adds its items. Position 1 is the hidden Info, and 3 is the
// place after the three text items, where the chat item goes. A new item before them would shift
// these numbers.
constexpr int ITEM_BACK = 0, ITEM_START = 2, ITEM_CHAT = 3;

// The bottom row of both screens: Back, the hidden Info and Start.
menu* bottom_menu(int32_t startText) {
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    menu* m = new menu();
    m->advanceByHeight = false;
    m->advanceByWidth = true;
    m->stepX = static_cast<int32_t>(0.05 * W);
    m->stepY = 0; // the row stands on one line
    m->runX = W / 32;
    m->runY = static_cast<int32_t>(0.9 * H);
    m->add_item(menu_text_item(g_largeFont, 376, MENUITEM_NORMAL));
    // Info is hidden rather than left out so that Start keeps position 2.
    m->add_item(menu_text_item(g_largeFont, 377, MENUITEM_HIDDEN));
    m->add_item(menu_text_item(g_largeFont, startText, MENUITEM_NORMAL));
    // The row lies on the picture's snow and spruces: outlined.
    for (int i = 0; i < m->item_count(); ++i)
        static_cast<fontitem*>(m->get_item(i))->outlined = 1;
    // The chat item ends 30 pixels from the right edge: a text 90 wide on a 1280 screen stands at
    // 1160. Without a font, 60 is taken as the width.
    const int32_t chatWidth = g_largeFont ? g_largeFont->text_width(get_text(319)) : 60;
    host_setup_chat_item(m, W - chatWidth - 30, static_cast<int32_t>(0.9 * H));
    return m;
}

// The top of the rule text under the table: below it when the text of
// that height stays clear of the bottom row (Back) by a few pixels, else
// raised to clear it.
int32_t rule_top(int32_t below, int32_t height, int32_t bottomRowY) {
    // With the bottom row at 540 and a text 60 high, the limit is 474, so a wanted top of 504 is
    // raised to 474 while one of 450 stays.
    return std::min(below, bottomRowY - 6 - height);
}

// Lines of a text with "\" or line-feed breaks (the text table turns its
// breaks into line feeds), drawn centred on x one under the other.
void draw_centred_lines(font* f, const char* text, int32_t centreX, int32_t y) {
    if (!f || !text) return;
    std::string all = text;
    size_t from = 0;
    // The test includes all.size() so that the part after the last break is drawn too. In a text
    // of 5 characters with a break at 2, the parts are 0 to 1 and 3 to 4; from then becomes 6 and
    // ends the loop.
    while (from <= all.size()) {
        size_t end = all.find_first_of("\\\n", from);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(from, end - from);
        f->draw_text(centreX - f->text_width(line.c_str()) / 2, y, line.c_str());
        y += f->line_height();
        from = end + 1;
    }
}

// One more than the number of breaks, counting the same two characters draw_centred_lines splits
// at, so that the height reserved for the rule matches what is drawn. Null counts as one line.
int32_t line_count(const char* text) {
    int32_t n = 1;
    for (const char* p = text ? text : ""; *p; ++p)
        n += *p == '\\' || *p == '\n' ? 1 : 0;
    return n;
}

// Owns the table behind g_gameTypeTable and the panel under it. The marked row and g_gameType are
// kept equal: enter() marks the row of the current type, and execute() copies a newly chosen row
// back.
class GameTypeState : public MenuScreen {
public:
    GameTypeState() : MenuScreen(MENU_SELECT_GAME_TYPE) {}
    // The destructor runs exit() as well, so exit() can run twice for one visit. Setting the freed
    // pointers to null makes the second delete harmless.
    ~GameTypeState() override { exit(); }

    void enter() override {
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        menu_background_enter("name");
        // Can be null when no lake matches the last chosen name. With a list of one lake the call
        // also sets the chosen name and path.
        const LakeListEntry* lake = lake_list_find_last_chosen(&g_lakeList);
        g_currentMenu = bottom_menu(lake && lake->startPlaceCount > 1 ? 378 : 379);
        host_setup_screen_enter(MENU_SELECT_GAME_TYPE);
        // The host's race record outranks the local value, so the table opens on the type the host
        // holds.
        if (g_gameServer && g_gameServer->raceRecord())
            g_gameType = g_gameServer->raceRecord()->gameType;
        // A wide host screen keeps its right half for the chat.
        const int32_t width = g_gameServer && W >= 1280 ? W / 2 : W;
        TableView* t = g_gameTypeTable = new TableView(1, false, 0, 0, true);
        t->radioRows = true;
        t->columnWidths[0] = width / 2;
        // The three colour sets in the table's order: hover, text, marked.
        for (int c = 0; c < 5; ++c) {
            t->hoverColour[c] = 0xDCDCDC;
            t->textColour[c] = 0x00FF00;
            t->markedColour[c] = 0xFFFFFF;
        }
        t->updateColumnPositions();
        // The column takes half the width, which leaves a quarter on either side: hosting on a
        // 1280 screen gives a width of 640, a column of 320 and x at 160.
        t->x = (width - width / 2) / 2;
        t->y = H / 5;
        t->listHeight = H * 5 / 9;
        t->setHeaderText(0, get_text(388));
        const std::vector<int32_t> rows =
            game_type_rows(lake ? lake->gameTypes : nullptr, g_timeOfDayIndex == 4,
                           game_type_area_games_offered());
        int marked = -1;
        for (size_t i = 0; i < rows.size(); ++i) {
            // Text ids follow the type id: type 1 shows text 390, type 29 text 418. With one
            // column, the other four entries stay null.
            const char* texts[5] = {get_text(389 + rows[i]), nullptr, nullptr, nullptr, nullptr};
            // The row data is the id itself cast to a pointer, not an address, so it must not be
            // dereferenced or freed. As ids start at 1, a null value can mean that no row is
            // chosen.
            t->addRow(reinterpret_cast<void*>(static_cast<intptr_t>(rows[i])), texts, false);
            if (rows[i] == g_gameType) marked = static_cast<int>(i);
        }
        // The controls fix the visible rows, so they follow the rows; the
        // scroll to a marked row far down follows them.
        t->createControls(false);
        if (marked >= 0) {
            t->markRow(marked);
            if (marked >= 10) t->scrollBy(marked);
        }
        // The panel reaches 31 pixels past listHeight. execute() adds the same 31 to place the
        // rule text 20 pixels below the panel, so the two must change together.
        menu_panel_create(t->x, t->y, t->tableWidth, t->listHeight + 31, 150, 150, 150, 0, 0.7);
    }

    void execute() override {
        drawScreenBase();
        if (g_largeFont) {
            g_largeFont->set_color(206, 232, 255);
            g_largeFont->draw_text(80, 15, get_text(387));
        }
        menu* m = g_currentMenu;
        TableView* t = g_gameTypeTable;
        if (!m || !t) return;
        // Read before updateAll, so a row clicked in this frame takes effect in the next one.
        const intptr_t chosen = reinterpret_cast<intptr_t>(t->chosenRowData());
        // Start waits for a row: no row would start a competition as practice.
        if (chosen > 0)
            m->enable_item(ITEM_START);
        else
            m->disable_item(ITEM_START);
        host_setup_screen_step(m, ITEM_CHAT);
        m->update();
        m->draw(0, 0);
        t->updateAll();
        t->draw();
        // Pushing on a change alone keeps the host from getting the same set-up again every frame.
        if (chosen > 0 && chosen != g_gameType) {
            g_gameType = static_cast<int32_t>(chosen);
            host_push_race_setup();
        }
        if (g_isoFont && chosen > 0) {
            g_isoFont->set_color(206, 232, 255);
            // The block above has made g_gameType equal to the chosen row, so this is the rule of
            // the marked type: type 1 reads text 450.
            const char* rule = get_text(449 + g_gameType);
            const int32_t height = line_count(rule) * g_isoFont->line_height();
            const int32_t top =
                rule_top(t->y + t->listHeight + 31 + 20, height, m->get_item(ITEM_BACK)->y);
            draw_centred_lines(g_isoFont, rule, t->x + t->tableWidth / 2, top);
            g_gameTypeRuleBottom = top + height;
        }
        int32_t next = -1;
        if (m->clicked() == 1) {
            if (m->hovered == ITEM_BACK) next = MENU_SELECT_LAKE;
            if (m->hovered == ITEM_CHAT) next = host_setup_open_chat(MENU_SELECT_GAME_TYPE);
            if (m->hovered == ITEM_START && chosen > 0) {
                // The rows were fixed in enter(), so the offer is checked again at the click. If
                // area games are no longer offered, the type falls back to 1 and the player
                // returns to the lake screen.
                if ((g_gameType == 28 || g_gameType == 29) && !game_type_area_games_offered()) {
                    g_gameType = 1;
                    host_push_race_setup();
                    next = MENU_SELECT_LAKE;
                } else {
                    g_lakeScreenKept = 0;
                    // With fewer than two start areas there is nothing to pick. The set-up ends
                    // here, and the lake list kept for the way back is freed.
                    if (lake_file_count_start_areas(g_selectedLakePath.c_str()) < 2) {
                        menu_scroll_list_free();
                        next = g_selectReturnState;
                    } else {
                        // Stays set through the start-place screen, so that going back from there
                        // to this screen and on to the lake screen still finds its list.
                        g_lakeScreenKept = 1;
                        g_startPlaceBackState = MENU_SELECT_GAME_TYPE;
                        next = MENU_SELECT_START_PLACE;
                    }
                }
            }
        }
        // A click in the same frame wins over Escape, since next is then already set.
        if (next < 0 && phase == PHASE_RUNNING && menu_escape_pressed()) next = MENU_SELECT_LAKE;
        if (next >= 0) goToState(next);
        drawPointerLast();
    }

    void exit() override {
        host_setup_screen_exit();
        delete g_gameTypeTable;
        g_gameTypeTable = nullptr;
        menu_panel_delete(0);
        menu_screen_exit();
    }
};

// Row i of rows_, points_[i] and g_startPlaceIndex value i all mean the same start place, so rows
// and points must be added together.
class StartPlaceState : public MenuScreen {
public:
    StartPlaceState() : MenuScreen(MENU_SELECT_START_PLACE) {}
    ~StartPlaceState() override { exit(); }

    void enter() override {
        const int32_t W = settings_screen_width();
        menu_background_enter("name");
        g_currentMenu = bottom_menu(379);
        host_setup_screen_enter(MENU_SELECT_START_PLACE);
        List names;
        lake_file_start_area_names(g_selectedLakePath.c_str(), &names,
                                   g_settings ? g_settings->Language : 0);
        preview_ = menu_load_lake_preview(g_selectedLakePath.c_str(), "VISUAL_MAP");
        rows_ = new menu();
        rows_->advanceByHeight = true;
        rows_->stepY = 10;
        rows_->runX = 25;
        rows_->runY = 80;
        int32_t widest = 0;
        points_.clear();
        for (int32_t i = 0; i < names.count; ++i) {
            auto* place = static_cast<StartPlaceName*>(names.itemAt(i));
            char line[160];
            // Rows are numbered from 1 while the index counts from 0: index 2 reads "3. " and the
            // name.
            std::snprintf(line, sizeof line, "%d. %s", i + 1, place->name);
            fontitem* item =
                new fontitem(g_isoFont, 0x826A23, 0xFFFF9C, 0xFFFFFF, MENUITEM_NORMAL, line);
            // Group 0 is the one execute() asks for with chosen_index_in_group.
            item->id = 0;
            item->outlined = 1; // on the picture's sky and far shore
            rows_->add_item(item);
            widest = std::max(widest, item->width());
            points_.push_back({place->x, place->y});
            // The list's items belong to this loop. The coordinates are copied into points_ first,
            // and names.clear() then drops the stale pointers.
            delete place;
        }
        names.clear();
        if (g_gameServer && g_gameServer->raceRecord())
            g_startPlaceIndex = g_gameServer->raceRecord()->startPlace;
        if (g_startPlaceIndex < 0 || g_startPlaceIndex >= rows_->item_count())
            g_startPlaceIndex = 0;
        // In a choice list like this the disabled row is the chosen one. The count is tested
        // because a lake without names leaves no row 0.
        if (rows_->item_count() > 0) rows_->disable_item(g_startPlaceIndex);
        g_startPlaceRows = rows_;
        const int32_t pw = preview_ ? preview_->width() : 250;
        // Row width, a gap of 25 and preview are centred as one block. With W 800, preview 250 and
        // widest row 125, 200 is left on either side and the preview starts at 350.
        previewX_ = (W - pw - widest - 25) / 2 + widest + 25;
        // A wide host screen has the chat on the right: the preview sits
        // between the rows and the chat.
        if (g_gameServer && W >= 1280)
            previewX_ =
                (menu_chat_layout_for_state(MENU_SELECT_START_PLACE).x + widest + 25) / 2 - pw / 2;
        marker_ = new sprite("gfx\\spr/misc/start.spr", true);
        // The marker turns at 100 ms a frame.
        marker_->play = 1;
        sprite_registry_add(marker_, 100);
    }

    void execute() override {
        drawScreenBase();
        if (preview_) {
            const int32_t pw = preview_->width(), ph = preview_->height();
            preview_->draw(0, 0, pw, ph, previewX_, PREVIEW_Y, pw, ph);
        } else if (g_isoFont) {
            g_isoFont->set_color(206, 232, 255);
            g_isoFont->draw_text(previewX_, PREVIEW_Y, get_text(385));
        }
        if (g_largeFont) {
            g_largeFont->set_color(206, 232, 255);
            g_largeFont->draw_text(80, 15, get_text(386));
        }
        menu* m = g_currentMenu;
        if (!m || !rows_) return;
        host_setup_screen_step(m, ITEM_CHAT);
        m->update();
        m->draw(0, 0);
        rows_->update();
        rows_->draw(0, 0);
        // enter() has already disabled the row of g_startPlaceIndex, so nothing is pushed until
        // another row is picked.
        const int32_t chosen = rows_->chosen_index_in_group(0);
        if (chosen >= 0 && chosen != g_startPlaceIndex) {
            g_startPlaceIndex = chosen;
            host_push_race_setup();
        }
        // The index may come from another lake's set-up: bounded before use.
        if (marker_ && preview_ && g_startPlaceIndex >= 0 &&
            g_startPlaceIndex < static_cast<int32_t>(points_.size())) {
            const Point& p = points_[g_startPlaceIndex];
            // A place is given in pixels of the preview, and the marker is centred on it: place
            // 100, 50 with the preview at 350 and a marker of 20 by 20 draws at 440, 120.
            marker_->draw(previewX_ + p.x - marker_->frame_screen_width() / 2,
                          PREVIEW_Y + p.y - marker_->frame_screen_height() / 2);
        }
        int32_t next = -1;
        if (m->clicked() == 1) {
            // Goes to whichever screen opened this one: the game-type screen, or the lake screen
            // in practice.
            if (m->hovered == ITEM_BACK) next = g_startPlaceBackState;
            if (m->hovered == ITEM_CHAT) next = host_setup_open_chat(MENU_SELECT_START_PLACE);
            if (m->hovered == ITEM_START) {
                g_lakeScreenKept = 0;
                menu_scroll_list_free();
                next = g_selectReturnState;
            }
        }
        if (next < 0 && phase == PHASE_RUNNING && menu_escape_pressed())
            next = g_startPlaceBackState;
        if (next >= 0) goToState(next);
        drawPointerLast();
    }

    void exit() override {
        host_setup_screen_exit();
        delete rows_;
        rows_ = nullptr;
        g_startPlaceRows = nullptr;
        // The preview was handed to SurfaceHandler when loaded, so it is released there instead of
        // deleted.
        if (preview_) SurfaceHandler::release(preview_);
        preview_ = nullptr;
        // Leaves the registry before the delete, so that no dangling pointer stays registered.
        if (marker_) sprite_registry_remove(marker_);
        delete marker_;
        marker_ = nullptr;
        menu_screen_exit();
    }

private:
    static constexpr int32_t PREVIEW_Y = 80;
    struct Point {
        int32_t x, y;
    };
    menu* rows_ = nullptr;
    TextureWrapper* preview_ = nullptr;
    sprite* marker_ = nullptr;
    std::vector<Point> points_;
    int32_t previewX_ = 0;
};

} // namespace

// An id other than MENU_SELECT_GAME_TYPE gives the start-place screen.
State* game_type_select_create(int32_t id) {
    if (id == MENU_SELECT_GAME_TYPE) return new GameTypeState();
    return new StartPlaceState();
}
