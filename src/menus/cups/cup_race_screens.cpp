/*
 * Runs the four menu states of a cup in progress on top of shared globals: the current cup, the
 * selected race or entry, and the widgets made by the cup screen parts. On entry a state builds
 * its menus and tables; on a frame it updates and draws them, turns a click into a choice and
 * calls goToState; on exit it frees them. A choice travels in globals set before the switch, which
 * the next state reads on entry. The shared table and bottom menu builders do nothing while an old
 * widget exists, so exit must run before the next state enters.
 */
#include "menus/cups/cup_race_screens.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "career/cups/cup.h"
#include "core/data_file.h"
#include "core/folders.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "lake/lake_file.h"
#include "menus/cups/cup_screen_parts.h"
#include "menus/cups/cup_start_screens.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/menus_register.h"
#include "menus/results/results_standings.h"
#include "render/font.h"
#include "session/game.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/text/text_area.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/table_view.h"

namespace {

constexpr uint32_t PALE = 0xCEE8FF;
constexpr uint32_t BLUE = 0x3232FF;
// Item 0, because cup_bottom_menu_create adds this item itself; the other index constants follow
// the order in which enter() adds items.
constexpr int BOTTOM_BACK = 0;

// Turns a null text into "", so the result can go straight into %s and std::string.
const char* text(int32_t id) {
    const char* t = get_text(id);
    return t ? t : "";
}
int32_t screen_w() {
    return settings_screen_width();
}
int32_t screen_h() {
    return settings_screen_height();
}

void draw_centred(int32_t y, const char* t) {
    font* f = g_largeFont;
    if (!f || !t) return;
    f->set_color(206, 232, 255);
    f->draw_text((screen_w() - f->text_width(t)) / 2, y, t);
}

// The fallback of 8 keeps stacked lines apart when there is no font or it reports no height.
int32_t line_height() {
    const int32_t h = g_largeFont ? g_largeFont->line_height() : 0;
    return h > 0 ? h : 8;
}

// Ends a review: clears the flag and drops the game that review_race made. Deleting a null g_game
// is harmless, so it may run when nothing was reviewed.
void free_review_game() {
    g_cupResultsReview = 0;
    delete g_game;
    g_game = nullptr;
}

// Shows race i's results again, coming back to the given state.
void review_race(State* s, int32_t race, int32_t returnState) {
    Cup* cup = g_currentCup;
    // Tested before anything is changed, so a race that is not there leaves the present game and
    // flags as they were.
    if (!cup || !cup->race(race)) return;
    g_resultsReturnState = returnState;
    g_cupResultsReview = 1;
    // g_game owns the game of the last review; it goes before the pointer is overwritten, or
    // repeated reviews would leak.
    delete g_game;
    g_game = cup->createRaceGame(race, true);
    std::snprintf(g_lastChosenLakeName, sizeof g_lastChosenLakeName, "%s",
                  cup->race(race)->lakeDisplayName);
    s->goToState(MENU_RESULTS_TOTAL);
}

// The one-line title slot of states 42, 43 and 44.
class OneLineTitleScreen : public MenuScreen {
public:
    using MenuScreen::MenuScreen;
    void drawOwnTransition() override {
        cup_title_slot(this, cup_title_text_wide(g_currentCup).c_str());
    }
};

// ---- 41: the race list ----

constexpr int LIST_NEXT = 1, LIST_SCORES = 2, LIST_SETTINGS = 3;

// Table rows stand for races in cup order. With 3 races finished, rows 0 to 2 reopen their
// results, row 3 goes to the start screen and later rows do nothing.
class CupRaceListState : public MenuScreen {
public:
    CupRaceListState() : MenuScreen(MENU_CUP_RACE_LIST) {}
    // Frees the widgets even if the state is destroyed while still entered. In a destructor the
    // call resolves to this class's own exit().
    ~CupRaceListState() override { exit(); }

    void enter() override {
        Cup* cup = g_currentCup;
        g_cupResultsReview = 0;
        g_cupRulesShown = 0;
        cup_rules_text_build(cup ? cup->cupType : 0, true);
        cup_reset_players_tackle();
        panelWidth_ = cup_info_panel_build();
        cup_race_table_build();
        cup_bottom_menu_create(PALE);
        // When the races are used up the item becomes a label instead of being left out, so
        // LIST_SCORES and LIST_SETTINGS keep their indexes.
        const bool allDone = cup && cup->countFinishedRaces() >= cup->raceCount();
        if (allDone)
            cup_bottom_menu_add_label(text(520));
        else
            cup_bottom_menu_add(60, text(520), PALE);
        menu* m = g_cupBottomMenu;
        menuitem* next = m->get_item(LIST_NEXT);
        // The menu is drawn from 0.87 of the screen height. At 600 lines that is 522, so an item
        // at y 0 and 80 high would end at 602 and is lifted by a line; runY is lifted too, so that
        // the items added next line up with it.
        if (static_cast<int32_t>(0.87 * screen_h()) + next->y + next->height() > screen_h()) {
            next->y -= line_height();
            m->runY -= line_height();
        }
        cup_bottom_menu_add(60, text(521), PALE);
        // Narrow screens have no room for a third item in the row: the negative dx takes back the
        // width of the scores item, which puts this one above it.
        if (screen_w() >= 1280) {
            cup_bottom_menu_add(60, text(34), PALE);
        } else {
            cup_bottom_menu_add_at(-m->get_item(LIST_SCORES)->width(), -(line_height() + 10),
                                   text(34));
        }
        if (!menu_state_built(MENU_SETTINGS)) m->disable_item(LIST_SETTINGS);
        // Measures the finished row, so it comes after the last item is added.
        cup_bottom_menu_fit();
        menu_background_enter("name");
        // Takes its place and size from the table, which must already be built.
        cup_table_panel();
    }

    void drawOwnTransition() override {
        const std::string title =
            screen_w() > 1279 ? cup_title_text_wide(g_currentCup) : cup_title_text(g_currentCup);
        cup_title_slot(this, title.c_str());
    }

    void execute() override {
        Cup* cup = g_currentCup;
        menu_background_draw();
        menu_panel_draw(0, 0);
        bool panelClicked = false;
        if (g_cupInfoMenu) {
            g_cupInfoMenu->update();
            g_cupInfoMenu->draw(screen_w() - panelWidth_ - 20, 15);
            // The panel's item count varies with the cup, so the test is whether the hovered item
            // is selectable and not a fixed index. The check on hovered guards get_item.
            panelClicked = g_cupInfoMenu->clicked() == 1 && g_cupInfoMenu->hovered >= 0 &&
                           g_cupInfoMenu->get_item(g_cupInfoMenu->hovered)->selectable;
        }
        const std::string title =
            screen_w() > 1279 ? cup_title_text_wide(cup) : cup_title_text(cup);
        cup_draw_title(title.c_str(), PALE, false);
        TableView* t = g_cupTable;
        int32_t rowClicked = -1;
        if (t) {
            // The table is not updated while the rules are open, so the click that closes them
            // cannot also choose a row.
            if (!g_cupRulesShown) {
                t->updateAll();
                scroll_menu* first = t->firstColumn();
                // userData carries the race index cast to a pointer by cup_race_table_build. Index
                // 0 looks like a null pointer, so hovered decides whether a row was hit, not the
                // data.
                if (first && first->clicked() == 1 && first->hovered >= 0)
                    rowClicked = static_cast<int32_t>(
                        reinterpret_cast<intptr_t>(first->get_item(first->hovered)->userData));
            }
            t->draw();
        }
        int clicked = -1;
        // Click and escape close the rules and nothing else; returning here keeps the same escape
        // from also leaving the screen.
        if (g_cupRulesShown) {
            if (g_cupRulesText) g_cupRulesText->draw();
            if (ui_left_click() || menu_escape_pressed()) g_cupRulesShown = 0;
            drawPointerLast();
            return;
        }
        clicked = cup_bottom_menu_draw(true);
        // The closing test above is already past in this frame, so the click that opens the rules
        // is not taken as the one that closes them.
        if (panelClicked) {
            g_cupRulesShown = 1;
            if (g_cupRulesText) g_cupRulesText->draw();
        }
        if (!cup) {
            drawPointerLast();
            return;
        }
        // The finished count doubles as the index of the next race, as races are run in order.
        const int32_t finished = cup->countFinishedRaces();
        if (rowClicked >= 0 && rowClicked < finished) {
            review_race(this, rowClicked, MENU_CUP_RACE_LIST);
        } else if (rowClicked >= 0 && rowClicked == finished) {
            g_selectedCupRace = cup->nextRace();
            if (g_selectedCupRace) goToState(MENU_CUP_START_RACE);
        } else if (clicked == LIST_NEXT) {
            free_review_game();
            // May give no race once the cup is over; the screen then stays where it is.
            g_selectedCupRace = cup->race(finished);
            if (g_selectedCupRace) goToState(MENU_CUP_START_RACE);
        } else if (clicked == LIST_SCORES) {
            free_review_game();
            goToState(MENU_CUP_SCORE_TABLE);
        } else if (clicked == LIST_SETTINGS) {
            free_review_game();
            g_nextAfterSettings = MENU_CUP_RACE_LIST;
            goToState(MENU_SETTINGS);
        } else if (clicked == BOTTOM_BACK || menu_escape_pressed()) {
            free_review_game();
            goToState(MENU_CUP_MAIN_AND_QUEST_NAME);
        }
        drawPointerLast();
    }

    void exit() override {
        cup_rules_text_free();
        menu_panel_delete(0);
        menu_screen_exit();
        cup_table_free();
        cup_bottom_menu_free();
        // cup_info_panel_build deletes whatever this pointer holds, so it must not be left
        // dangling.
        delete g_cupInfoMenu;
        g_cupInfoMenu = nullptr;
    }

private:
    // Width of the widest panel item. It sets the panel 20 pixels from the right edge: at 1280
    // wide and 200 here, x is 1060.
    int32_t panelWidth_ = 0;
};

// ---- 42: the standings ----

class CupScoreTableState : public OneLineTitleScreen {
public:
    CupScoreTableState() : OneLineTitleScreen(MENU_CUP_SCORE_TABLE) {}
    ~CupScoreTableState() override { exit(); }

    void enter() override {
        // Must come before the tables, which write ranks and totals into their cells as finished
        // text.
        cup_recompute_standings();
        if (g_currentCup && g_currentCup->isTeamCup())
            cup_team_score_table_build();
        else
            cup_player_score_table_build();
        cup_bottom_menu_create(PALE);
        menu_background_enter("name");
        cup_table_panel();
    }

    void execute() override {
        Cup* cup = g_currentCup;
        menu_background_draw();
        menu_panel_draw(0, 0);
        cup_draw_title(cup_title_text_wide(cup).c_str(), PALE, false);
        TableView* t = g_cupTable;
        if (t && cup) {
            // Leaves two heading lines and a gap of 27 above the table: with the table at 200 and
            // lines of 24, they start at 125 and 149.
            const int32_t y = t->y - 2 * line_height() - 27;
            draw_centred(y, text(530));
            char line[160];
            std::snprintf(line, sizeof line, "%d/%d %s", cup->countFinishedRaces(),
                          cup->raceCount(), text(531));
            draw_centred(y + line_height(), line);
        }
        bool tableClicked = false;
        if (t) {
            t->updateAll();
            tableClicked = t->firstColumn() && t->firstColumn()->clicked() == 1;
            t->draw();
        }
        const int clicked = cup_bottom_menu_draw(true);
        if (tableClicked && cup) {
            // The row data is a CupTeam or a CupPlayer, depending on which builder enter() chose.
            // Both places ask isTeamCup(), and the casts below rely on the answers agreeing.
            void* row = t->chosenRowData();
            if (!row) {
                g_selectedCupEntry = nullptr;
            } else if (cup->isTeamCup()) {
                const auto* team = static_cast<CupTeam*>(row);
                // A team is passed on through its first player found by team name; the results
                // screen looks the team up again from that player. With no such player the screen
                // does not change.
                for (CupPlayer* p : cup->players)
                    if (team->name == p->teamName) {
                        g_selectedCupEntry = p;
                        goToState(MENU_CUP_PLAYER_RESULTS);
                        break;
                    }
            } else {
                g_selectedCupEntry = static_cast<CupPlayer*>(row);
                goToState(MENU_CUP_PLAYER_RESULTS);
            }
        }
        if (clicked == BOTTOM_BACK || menu_escape_pressed()) goToState(MENU_CUP_RACE_LIST);
        drawPointerLast();
    }

    void exit() override { cup_table_exit(); }
};

// ---- 43: one player's or team's results ----

class CupPlayerResultsState : public OneLineTitleScreen {
public:
    CupPlayerResultsState() : OneLineTitleScreen(MENU_CUP_PLAYER_RESULTS) {}
    ~CupPlayerResultsState() override { exit(); }

    void enter() override {
        Cup* cup = g_currentCup;
        team_ = nullptr;
        if (cup && cup->isTeamCup()) {
            // Stays null without a chosen entry or a matching team; the builder then makes no
            // table.
            team_ =
                g_selectedCupEntry ? cup->findTeamByName(g_selectedCupEntry->teamName) : nullptr;
            cup_team_results_table_build(team_);
        } else {
            cup_player_results_table_build();
        }
        cup_bottom_menu_create(PALE);
        menu_background_enter("name");
        cup_table_panel();
    }

    void execute() override {
        Cup* cup = g_currentCup;
        menu_background_draw();
        menu_panel_draw(0, 0);
        cup_draw_title(cup_title_text_wide(cup).c_str(), PALE, false);
        TableView* t = g_cupTable;
        // Without a table the heading goes where one would have stood, by the builder's own
        // formula: at 600 lines, 180 + 35 = 215.
        const int32_t top = t ? t->y : (screen_h() - 240) / 2 + 35;
        const int32_t y = top - 2 * line_height() - 27;
        draw_centred(y, text(532));
        const char* name =
            team_ ? team_->name.c_str() : (g_selectedCupEntry ? g_selectedCupEntry->name : "");
        draw_centred(y + line_height(), name);
        int32_t rowClicked = -1;
        if (t) {
            t->updateAll();
            scroll_menu* first = t->firstColumn();
            if (first && first->clicked() == 1 && first->hovered >= 0)
                rowClicked = static_cast<int32_t>(
                    reinterpret_cast<intptr_t>(first->get_item(first->hovered)->userData));
            t->draw();
        }
        const int clicked = cup_bottom_menu_draw(true);
        if (rowClicked >= 0) {
            // g_selectedCupEntry is left alone, so coming back from the results rebuilds the same
            // table.
            review_race(this, rowClicked, MENU_CUP_PLAYER_RESULTS);
        } else if (clicked == BOTTOM_BACK || menu_escape_pressed()) {
            free_review_game();
            goToState(MENU_CUP_SCORE_TABLE);
        }
        drawPointerLast();
    }

    void exit() override { cup_table_exit(); }

private:
    // Belongs to the cup and is never deleted here.
    CupTeam* team_ = nullptr;
};

// ---- 44: the race start ----

constexpr int START_GO = 1, START_LAKE_INFO = 2;

// Last stop before loading. Going on depends on a lake file that can be read and is accepted;
// otherwise Back is the one item left enabled.
class CupStartRaceState : public OneLineTitleScreen {
public:
    CupStartRaceState() : OneLineTitleScreen(MENU_CUP_START_RACE) {}
    ~CupStartRaceState() override { exit(); }

    void enter() override {
        const CupRace* race = g_selectedCupRace;
        cup_bottom_menu_create(BLUE);
        cup_bottom_menu_add(120, text(514), BLUE);
        cup_bottom_menu_add(120, text(545), BLUE);
        bool usable = false;
        if (race) {
            g_selectedLakePath = lakes_path((std::string("/") + race->lakeFileName).c_str());
            std::snprintf(g_lastChosenLakeName, sizeof g_lastChosenLakeName, "%s",
                          race->lakeDisplayName);
            // The race's lake must be there, readable and accepted.
            int status = DATAFILE_NOT_FOUND;
            // Called for its status. The starting value means that a read which reports nothing is
            // judged as not found; the acceptance test runs only after a good status.
            lake_file_read_info_block(g_selectedLakePath.c_str(), &status);
            usable = lake_block_returned(status) && lake_file_accepted(g_selectedLakePath.c_str());
        }
        // Also covers a missing race, since usable starts false. Items are disabled and not
        // removed, so the indexes hold.
        if (!usable) {
            g_cupBottomMenu->disable_item(START_GO);
            g_cupBottomMenu->disable_item(START_LAKE_INFO);
        }
        if (!menu_state_built(MENU_LAKE_INFO)) g_cupBottomMenu->disable_item(START_LAKE_INFO);
        cup_race_info_panel_build();
        menu_background_enter("ice");
        heading_ = cup_race_heading();
        const int32_t W = screen_w(), H = screen_h();
        // Centred at 90% by 60% of the screen, then 30 lower: at 1280x720 the corner is 64, 174
        // and the size 1152x432.
        menu_panel_create(
            static_cast<int32_t>((W - 0.9 * W) / 2), static_cast<int32_t>((H - 0.6 * H) / 2 + 30),
            static_cast<int32_t>(0.9 * W), static_cast<int32_t>(0.6 * H), 50, 50, 50, 0, 0.4);
    }

    void execute() override {
        const int32_t W = screen_w(), H = screen_h();
        menu_background_draw();
        menu_panel_draw(0, 0);
        if (g_cupRaceInfoMenu) {
            g_cupRaceInfoMenu->update();
            // Repeats the panel's corner from enter() with an inset of 15 and 7; change the two
            // together.
            g_cupRaceInfoMenu->draw(static_cast<int32_t>((W - 0.9 * W) / 2 + 15),
                                    static_cast<int32_t>((H - 0.6 * H) / 2 + 37));
        }
        cup_draw_title(cup_title_text_wide(g_currentCup).c_str(), BLUE, true);
        if (font* f = g_largeFont) {
            // The font is shared with other drawing, so its shadow setting is put back afterwards.
            const uint8_t saved = f->shadowOn;
            f->shadowOn = 1;
            f->set_color(50, 50, 255);
            f->draw_text(45, 62, heading_.c_str());
            f->shadowOn = saved;
        }
        const int clicked = cup_bottom_menu_draw(true);
        if (clicked == START_GO) {
            goToState(MENU_LOADING_LAKE);
        } else if (clicked == START_LAKE_INFO) {
            // Names this state as the way back before the switch to the lake information.
            g_lakeInfoReturnState = MENU_CUP_START_RACE;
            goToState(MENU_LAKE_INFO);
        } else if (clicked == BOTTOM_BACK || menu_escape_pressed()) {
            goToState(MENU_CUP_RACE_LIST);
        }
        drawPointerLast();
    }

    void exit() override {
        menu_panel_delete(0);
        menu_screen_exit();
        cup_bottom_menu_free();
        delete g_cupRaceInfoMenu;
        g_cupRaceInfoMenu = nullptr;
    }

private:
    // Built once on entry and drawn on each frame.
    std::string heading_;
};

} // namespace

std::string cup_race_heading() {
    Cup* cup = g_currentCup;
    const CupRace* race = g_selectedCupRace;
    if (!cup || !race) return "";
    char out[400];
    // The number comes from the finished count, not from the selected race: with 2 of 6 races done
    // it reads 3/6. Text beyond the buffer is cut off.
    std::snprintf(out, sizeof out, "%s %d/%d: %s (%s)", text(544), cup->countFinishedRaces() + 1,
                  cup->raceCount(), lake_shown_name(race->lakeDisplayName).c_str(),
                  cup_length_text(race->length).c_str());
    return out;
}

State* cup_race_screens_create(int32_t id) {
    switch (id) {
    case MENU_CUP_RACE_LIST:
        return new CupRaceListState();
    case MENU_CUP_SCORE_TABLE:
        return new CupScoreTableState();
    case MENU_CUP_PLAYER_RESULTS:
        return new CupPlayerResultsState();
    default:
        // Any id not named above gives the race start screen, so callers must pass ids of this
        // group.
        return new CupStartRaceState();
    }
}
