/*
 * Shows the catches of one results row as a table of five scrolling text columns, with a page menu
 * and two small arrows around it. Entering the state picks the entry from the globals for row,
 * team view and fish view, turns its catch bag into text rows and builds the widgets. A frame then
 * draws these and handles input last. Stepping to another entry or switching the view only changes
 * a global and goes to the same state again, so the whole table is rebuilt on entry and not
 * patched in place.
 */
#include "menus/results/results_player.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "core/input.h"
#include "core/list.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "lake/fish_species.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/lake_select.h"
#include "menus/results/results_standings.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "people/pussi.h"
#include "render/font.h"
#include "render/primitives_2d.h"
#include "render/surface_mixer.h"
#include "session/game.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"

uint8_t g_resultsAllFishView = 0;

namespace {

constexpr int32_t COLUMNS = 5;
constexpr int32_t ROW_STEP = 32;
constexpr int32_t FIRST_ROW = 32;
// Item positions are relative to this height: the first row stands at 138 + 32 = 170 on the
// screen, level with the line under the headers.
constexpr int32_t COLUMNS_Y = 138;
constexpr int32_t KEY_PAGE_UP = 1033, KEY_PAGE_DOWN = 1034;

// Kept outside the state so that results_player_column() can reach them. buildColumns() fills them
// and free_columns() sets them back to null.
scroll_menu* g_playerColumns[COLUMNS] = {};

// A game in memory decides; g_gameType only stands in when there is none.
int32_t game_type() {
    return g_game ? g_game->gameType : g_gameType;
}

// The order of the tests matters: a review or a game of type 0 gets its own picture even inside a
// cup, and a cup race of a challenge counts as a plain result.
const char* results_picture() {
    if (g_cupResultsReview || game_type() == 0) return "name";
    if (g_currentCup && !g_currentChallengeLevel) return "cupres";
    return "results";
}

// Points into g_game and is never owned here. Callers take null as a list of 0 entries.
List* shown_list() {
    if (!g_game) return nullptr;
    return g_resultsTeamView ? &g_game->teams : &g_game->standings;
}

// The row is a global that can be out of step with the list, so it is checked before use: with 5
// entries only rows 0 to 4 give one.
Player* shown_entry() {
    List* list = shown_list();
    if (!list || g_resultsSelectedRow < 0 || g_resultsSelectedRow >= list->count) return nullptr;
    return static_cast<Player*>(list->itemAt(g_resultsSelectedRow));
}

// An unknown species gives an empty text, so that the species table is not read outside its range.
const char* species_name(int32_t species) {
    return fish_species_valid(species) ? get_text(g_fishSpecies[species].textId) : "";
}

std::string grams(int32_t weight) {
    return std::to_string(weight) + " g";
}

// One row's five texts.
struct Row {
    std::string text[COLUMNS];
};

// Reads the bag's counters as they are now, so in an area game the catches outside the areas must
// be taken out before the call. Species without a catch get no row.
std::vector<Row> species_rows(Player* entry, pussi* bag) {
    std::vector<Row> rows;
    // The biggest-fish mark needs the entry's own flag and a game of another type than 0.
    const bool marked = entry->biggestFish && game_type() != 0;
    // Starts at 1, so that counter 0 is never shown as a species.
    for (int32_t s = 1; s < PUSSI_SPECIES_COUNT; ++s) {
        const int32_t count = bag->counters[s];
        if (count <= 0) continue;
        Row r;
        r.text[0] = species_name(s);
        r.text[1] = std::to_string(count) + " " + get_text(1295);
        r.text[2] = grams(bag->species_weight(s));
        r.text[3] = grams(bag->species_biggest(s));
        r.text[4] = marked && entry->biggestFishSpecies == s ? get_text(1293) : " ";
        rows.push_back(r);
    }
    return rows;
}

// Makes one row per fish from a list filled by the bag. The limit asked for is the number of
// counted fish, but at least 1, so an empty bag does not ask for 0.
std::vector<Row> all_fish_rows(Player* entry, pussi* bag) {
    std::vector<Row> rows;
    List fish;
    bag->top_fish(-1, &fish, std::max(bag->counted.count, 1));
    const bool area = g_game && g_game->isAreaGame();
    const bool marked = entry->biggestFish && game_type() != 0;
    const int32_t markSpecies = entry->biggestFishSpecies;
    // The mark is found again by species and weight, as the entry tells only the species here; -1
    // stands for no mark.
    const int32_t markWeight = marked ? bag->species_biggest(markSpecies) : -1;
    bool markShown = false;
    for (int32_t i = 0; i < fish.count; ++i) {
        auto* e = static_cast<CatchEntry*>(fish.itemAt(i));
        Row r;
        r.text[0] = std::to_string(i + 1) + ".";
        r.text[1] = species_name(e->species);
        r.text[2] = grams(e->weight);
        r.text[3] = " ";
        r.text[4] = " ";
        // An area game uses the last column for rejected fish only. The biggest-fish mark is not
        // shown there in this view.
        if (area) {
            if (!g_game->wasInAreaAt(e->x, e->y, e->gameHour)) r.text[4] = get_text(1294);
        } else if (marked && !markShown && e->species == markSpecies && e->weight == markWeight) {
            // Two fish of the same weight: the mark goes to the first only.
            r.text[4] = get_text(1293);
            markShown = true;
        }
        rows.push_back(r);
    }
    return rows;
}

// Species view: the name from the left, the numbers to their right edge;
// all-fish view: the running number to its right edge as well.
bool right_aligned(int32_t column) {
    // The last column holds the remark and starts at its left edge in both views.
    if (column == 4) return false;
    if (column == 0) return g_resultsAllFishView != 0;
    // Column 1 is the number of fish in the species view but the species name in the all-fish
    // view, so its alignment changes with the view.
    if (column == 1) return g_resultsAllFishView == 0;
    return true;
}

// For a right-aligned column this is the right edge, else the left one. In the species view a
// count 60 wide at 254 starts at 194.
int32_t column_x(int32_t column) {
    static const int32_t species[COLUMNS] = {52, 254, 355, 466, 494};
    static const int32_t allFish[COLUMNS] = {92, 150, 410, 466, 494};
    return g_resultsAllFishView ? allFish[column] : species[column];
}

void free_columns() {
    for (scroll_menu*& c : g_playerColumns) {
        delete c;
        c = nullptr;
    }
}

// Called in each frame, so that a network game goes on being served while the table is open.
// Either side may be absent.
void step_network() {
    if (g_gameClient) g_gameClient->update();
    if (g_gameServer) g_gameServer->update();
}

// The entry is borrowed from the game's list, while the tint and the small arrows belong to the
// state. The checkbox is handed to the current menu, so exit() only forgets it.
class ResultsPlayerState : public MenuScreen {
public:
    ResultsPlayerState() : MenuScreen(MENU_RESULTS_PLAYER) {}
    // The cleanup may run a second time from here. exit() sets the pointers it deletes to null and
    // clears panels_, so nothing of the state is freed twice.
    ~ResultsPlayerState() override { exit(); }

    void enter() override {
        entry_ = shown_entry();
        pussi* bag = entry_ ? entry_->catchBag() : nullptr;
        // The species rows count only the catches made inside the area
        // active at their time; the list of every fish shows them rejected.
        const bool filtered = bag && g_game && g_game->isAreaGame() && !g_resultsAllFishView;
        // Has to come before buildColumns(), which reads the species counters. The exclusion is
        // temporary and is undone at the end of enter().
        if (filtered) bag->remove_outside_areas(g_game);
        menu_background_enter(results_picture());
        // Darkened as the table's picture, so that the rows read over it.
        delete tint_;
        tint_ = nullptr;
        // The level is about 0.55. For a review or type 0 the tint stays null and execute() leaves
        // it out.
        if (!g_cupResultsReview && game_type() != 0)
            tint_ = SurfaceMixer::fromColor(0, 0, 0, settings_screen_width(),
                                            settings_screen_height(), 1.0 - 114.0 / 255.0);
        // Remembers the decision made on entry, so that exit() frees the panels exactly when they
        // were laid out.
        panels_ = (g_gameServer || g_gameClient) && settings_screen_width() >= 1280;
        if (panels_) menu_panels_layout_for_state(MENU_RESULTS_PLAYER, 0, 1);
        buildColumns(bag);
        buildMenus();
        // The rows are already built as texts, so the bag can have its catches back. Left out, the
        // fish outside the areas would be missing when the player switches to the list of every
        // fish.
        if (filtered) bag->restore_excluded();
    }

    // The drawing order is the stacking order: picture, tint, chat, table, menus, and the pointer
    // over all of them.
    void execute() override {
        drawScreenBase();
        if (tint_) tint_->draw(0, 0, MIXER_LAYERS_ALL, true);
        step_network();
        if (panels_) {
            // The game's chat goes on beside the table: its lines and the
            // input field over the panels.
            menu_chat_panels_draw();
            menu_draw_chat_panel(false);
        }
        drawHeader();
        drawColumnHeaders();
        for (scroll_menu* c : g_playerColumns)
            if (c) {
                c->update();
                c->draw(0, COLUMNS_Y);
            }
        menu* m = g_currentMenu;
        if (m) {
            m->update();
            m->draw(0, 0);
        }
        if (arrows_) {
            arrows_->update();
            arrows_->draw(600, 21);
        }
        // A state that is still fading or already has a next state takes no input, so one click
        // cannot start two changes.
        if (phase == PHASE_RUNNING && nextState < 0) handleInput(m);
        drawPointerLast();
    }

    void exit() override {
        if (panels_) menu_panels_free();
        panels_ = false;
        free_columns();
        delete arrows_;
        arrows_ = nullptr;
        check_ = nullptr;
        entry_ = nullptr;
        delete tint_;
        tint_ = nullptr;
        menu_screen_exit();
    }

private:
    // All five columns are made before the early returns, so an entry without a bag or a
    // disqualified one still has empty columns to draw.
    void buildColumns(pussi* bag) {
        free_columns();
        for (scroll_menu*& c : g_playerColumns) {
            c = new scroll_menu();
            c->centre = false;
            c->advanceByHeight = false;
        }
        if (!entry_ || !bag) return;
        if (!entry_->counts()) {
            // One line with the reason, no table.
            const char* reason = get_text(g_currentChallengeLevel ? 1286 : 1285);
            auto* item =
                new fontitem(g_largeFont, 0xFFFFC8, 0xFFFFC8, 0xFFFFC8, MENUITEM_LABEL, reason);
            // add() takes the width off again where column 0 is right-aligned. A reason 200 wide
            // goes in at 245 and starts at 45, the same place as in the species view.
            const int32_t x = g_resultsAllFishView ? 45 + item->width() : 45;
            add(0, x, FIRST_ROW, item);
            g_playerColumns[0]->set_visible_rows(1, right_aligned(0) ? 2 : 0);
            return;
        }
        const std::vector<Row> rows =
            g_resultsAllFishView ? all_fish_rows(entry_, bag) : species_rows(entry_, bag);
        const int32_t count = static_cast<int32_t>(rows.size());
        const int32_t H = settings_screen_height();
        // Counts the whole rows that fit above the menu. At a height of 768 this is 652 - 138 - 32
        // = 482, and 482 / 32 gives 15; a very low screen still gets 1.
        const int32_t visible = std::max((static_cast<int32_t>(0.85 * H) - 138 - 32) / ROW_STEP, 1);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t y = FIRST_ROW + i * ROW_STEP;
            for (int32_t c = 0; c < COLUMNS; ++c) {
                const uint32_t colour = c < 3 ? 0xFFFFC8 : 0xCEE8FF;
                font* f = c == 4 ? g_mainFont : g_largeFont;
                auto* item = new fontitem(f, colour, colour, colour, MENUITEM_LABEL,
                                          rows[i].text[c].c_str());
                // The remark uses another font than the other columns and is set 23 lower in its
                // row.
                add(c, column_x(c), c == 4 ? y + 23 : y, item);
            }
        }
        // Rows that all fit get no arrows or bar: with 15 visible, 15 rows need none and 16 do.
        if (count > visible) attachScrolling(visible, count);
        for (int32_t c = 0; c < COLUMNS; ++c)
            g_playerColumns[c]->set_visible_rows(std::min(visible, count),
                                                 right_aligned(c) ? 2 : 0);
    }

    // Takes x as the column's edge from column_x(). The item's width is only known once it is
    // made, so a right-aligned text is moved left here.
    static void add(int32_t column, int32_t x, int32_t y, fontitem* item) {
        if (right_aligned(column)) x -= item->width();
        g_playerColumns[column]->add_item_at(x, y, item);
    }

    // Arrows and a bar at x 581 beside the first column; all five scroll
    // together.
    static void attachScrolling(int32_t visible, int32_t count) {
        auto* arrows = new menu();
        arrows->advanceByHeight = false;
        arrows->add_item_at(581, 45 - COLUMNS_Y + FIRST_ROW,
                            new spritem("gfx\\spr/scroll/y_up_a.spr", nullptr,
                                        "gfx\\spr/scroll/y_up_d.spr", nullptr, MENUITEM_NORMAL));
        // The lower edge of the last visible row. For 15 rows it is 32 + 480 = 512, which puts the
        // lower arrow at 481.
        const int32_t bottom = FIRST_ROW + ROW_STEP * visible;
        arrows->add_item_at(581, bottom - 31,
                            new spritem("gfx\\spr/scroll/y_down_a.spr", nullptr,
                                        "gfx\\spr/scroll/y_down_d.spr", nullptr, MENUITEM_NORMAL));
        auto* bar = new scrollbar();
        bar->width = 31;
        bar->offsetX = 581;
        bar->offsetY = FIRST_ROW + 31;
        // The bar fills the height between the two arrows, 31 each: 480 - 62 = 418 for 15 rows. A
        // single row would give -30, so the length never falls below 5.
        bar->length = std::max(ROW_STEP * visible - 62, 5);
        bar->set_counts(visible, count);
        for (int32_t c = 0; c < COLUMNS; ++c) {
            // Each column gets the same two objects, with the flag set for the first column only.
            g_playerColumns[c]->set_arrows(arrows, c == 0);
            g_playerColumns[c]->set_scrollbar(bar, c == 0);
        }
    }

    // handleInput() knows the items by their index, so the order of adding counts: 0 is the way
    // back, 1 the checkbox, 2 its label. In the small arrow menu 0 is up and 1 is down.
    void buildMenus() {
        const int32_t H = settings_screen_height();
        menu* m = new menu();
        m->advanceByHeight = false;
        const int32_t y = static_cast<int32_t>(0.86 * H);
        m->add_item_at(50, y,
                       new fontitem(g_largeFont, 0xFFFFC8, 0x8C8C8C, 0xFFFFFF, MENUITEM_NORMAL,
                                    get_text(1282)));
        check_ = new checkitem(0, g_resultsAllFishView != 0);
        m->add_item_at(50 + 130, y + 13, check_);
        m->add_item_at(50 + 130 + check_->width() + 8, y + 13,
                       new fontitem(g_isoFont, MENU_TEXT_NORMAL, MENU_TEXT_NORMAL, MENU_TEXT_NORMAL,
                                    MENUITEM_LABEL, get_text(1299)));
        g_currentMenu = m;

        delete arrows_;
        arrows_ = new menu();
        arrows_->advanceByHeight = false;
        auto* up = new spritem("gfx\\spr/scroll/s_up_a.spr", nullptr, "gfx\\spr/scroll/s_up_d.spr",
                               nullptr, MENUITEM_NORMAL);
        arrows_->add_item_at(0, 0, up);
        arrows_->add_item_at(0, up->height() + 4,
                             new spritem("gfx\\spr/scroll/s_down_a.spr", nullptr,
                                         "gfx\\spr/scroll/s_down_d.spr", nullptr, MENUITEM_NORMAL));
        List* list = shown_list();
        const int32_t count = list ? list->count : 0;
        // An arrow that leads nowhere is disabled. In a list with a single entry row 0 is both
        // first and last, so both are.
        if (g_resultsSelectedRow <= 0) arrows_->disable_item(0);
        if (g_resultsSelectedRow >= count - 1) arrows_->disable_item(1);
    }

    void drawHeader() {
        if (g_smallFont) {
            g_smallFont->set_color(255, 200, 156);
            g_smallFont->draw_text(45, 17, get_text(1280));
        }
        // A type outside 0 to 29 is shown as 0, which keeps the text number between 389 and 418.
        const int32_t type = game_type() >= 0 && game_type() < 30 ? game_type() : 0;
        const char* lakeName = g_game ? g_game->lakeName : g_lastChosenLakeName;
        char text[400];
        if (g_largeFont) {
            // A cup race or type 0 shows the name of the game type; other games show the length,
            // in whole units of 60.
            if (g_currentCup || type == 0)
                std::snprintf(text, sizeof text, "%s (%s)", lakeName, get_text(389 + type));
            else
                std::snprintf(text, sizeof text, "%s (%d %s)", lakeName,
                              g_game ? g_game->defaultLength / 60 : 0, get_text(1445));
            const int32_t x = 45 + (g_smallFont ? g_smallFont->text_width(get_text(1280)) : 0) + 20;
            g_largeFont->set_color(255, 255, 200);
            g_largeFont->draw_text(x, 22, text);
        }
        if (!entry_) return;
        char place[16] = "";
        // An entry without a place keeps the empty text, so that no "0." is shown.
        if (entry_->place > 0) std::snprintf(place, sizeof place, "%d.", entry_->place);
        const char* team = entry_->teamName();
        font* f = team && *team ? g_largeFont : g_smallFont;
        if (!f) return;
        int32_t x = 45, y = 77;
        // With a team the text takes two lines, so it starts 20 higher and uses another font.
        if (team && *team) {
            std::snprintf(text, sizeof text, "%s %s\n[%s]", place, entry_->name(), team);
            y = 57;
        } else {
            std::snprintf(text, sizeof text, "%s %s", place, entry_->name());
        }
        f->set_color(206, 232, 255);
        f->draw_text(x, y, text);
        // Cup points make sense only in a cup that is not part of a challenge.
        if (!g_currentCup || g_currentChallengeLevel || !g_isoFont) return;
        x += f->text_width(text) + 25;
        const std::string points = results_player_cup_points_text(entry_, g_currentCup->isTeamCup(),
                                                                  g_resultsTeamView != 0);
        g_isoFont->set_color(206, 232, 255);
        g_isoFont->draw_text(x, y + 15, points.c_str());
    }

    // Headers are placed by their right edge, apart from the last one, which starts at 494 like
    // its column. The right edges differ from the columns' own, so the two must be changed
    // together.
    void drawColumnHeaders() {
        struct Header {
            const char* text;
            int32_t right;
        };
        const Header species[] = {{get_text(1287), 94},
                                  {get_text(1288), 250},
                                  {get_text(1289), 360},
                                  {get_text(1291), 470}};
        const Header allFish[] = {
            {"#", 88}, {get_text(1287), 200}, {get_text(1290), 410}, {"", 470}};
        const Header* headers = g_resultsAllFishView ? allFish : species;
        // A wide text font would run one header into the next: then the
        // headers take the first smaller font in which two headers keep at
        // least two blanks of that font between them, so that they read apart.
        auto readApart = [&](font* g) {
            const int32_t gap = 2 * g->text_width(" ");
            for (int i = 1; i < 4; ++i)
                if (headers[i].right - g->text_width(headers[i].text) < headers[i - 1].right + gap)
                    return false;
            return true;
        };
        font* f = nullptr;
        // The next font replaces the chosen one only while that one fails the test. If none
        // passes, the last font that exists is used, so the headers are still drawn.
        for (font* g : {g_isoFont, g_largeFont, g_mediumFont, g_smallFont})
            if (g && (!f || !readApart(f))) f = g;
        if (!f) return;
        f->set_color(255, 200, 156);
        for (int i = 0; i < 4; ++i)
            f->draw_text(headers[i].right - f->text_width(headers[i].text), 143, headers[i].text);
        f->draw_text(494, 143, get_text(1292));
        draw_line_rgb565(45, 170, 570, 170, 0xFE53);
    }

    // Takes one action a frame: the menu goes first, then the arrows, then a key. The key queue is
    // not touched when a click has already decided.
    void handleInput(menu* m) {
        const int32_t row = g_resultsSelectedRow;
        List* list = shown_list();
        const int32_t count = list ? list->count : 0;
        int32_t next = -1;
        if (m && m->clicked() == 1) {
            if (m->hovered == 0) next = MENU_RESULTS_TOTAL;
            if (m->hovered == 1 && check_) {
                // The checkbox has changed its own state by now; the global carries it over to the
                // new entry of this state, which builds the other view.
                g_resultsAllFishView = check_->checked ? 1 : 0;
                next = MENU_RESULTS_PLAYER;
            }
        }
        int step = 0;
        if (next < 0 && arrows_ && arrows_->clicked() == 1) step = arrows_->hovered == 0 ? -1 : 1;
        if (next < 0 && step == 0) {
            const int key = key_queue_pop();
            if (key == 27)
                next = MENU_RESULTS_TOTAL;
            else if (key == KEY_PAGE_UP)
                step = -1;
            else if (key == KEY_PAGE_DOWN)
                step = 1;
            else if (key != 0)
                key_queue_push_front(key);
        }
        // The first and last entries go no further.
        if (step != 0 && row + step >= 0 && row + step < count) {
            g_resultsSelectedRow = row + step;
            next = MENU_RESULTS_PLAYER;
        }
        if (next >= 0) goToState(next);
    }

    Player* entry_ = nullptr;
    menu* arrows_ = nullptr;
    checkitem* check_ = nullptr;
    SurfaceMixer* tint_ = nullptr;
    bool panels_ = false;
};

} // namespace

// Gives null for a column number outside 0 to 4 as well.
scroll_menu* results_player_column(int32_t column) {
    return column >= 0 && column < COLUMNS ? g_playerColumns[column] : nullptr;
}

std::string results_player_cup_points_text(Player* entry, bool teamCup, bool teamView) {
    // Returns a blank and not an empty text; a missing entry is treated in the same way.
    if (!entry || teamCup != teamView) return " ";
    char text[200];
    if (entry->bonusPoints != 0)
        std::snprintf(text, sizeof text, "(%s: %d + %d)", get_text(1298), entry->points,
                      entry->bonusPoints);
    else
        std::snprintf(text, sizeof text, "(%s: %d)", get_text(1298), entry->points);
    return text;
}

State* results_player_create(int32_t) {
    return new ResultsPlayerState();
}
