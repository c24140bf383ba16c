/*
 * Leads from the end of a race through saving to the results table and on to the next screen. The
 * start state takes over the host's results on a client, then saves, reports and waits in steps,
 * with music and a minimum time on screen. The table state computes the results on its first entry
 * only and keeps them, marked by g_resultsReady, while the player looks at single entries or
 * switches the team view. Leaving the table clears that mark and picks the next screen. The
 * session is freed here unless one of the cup's own screens follows.
 */
#include "menus/results/results_screens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/debug_log.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "core/timer.h"
#include "core/update_ticks.h"
#include "lake/lake.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/lake_select.h"
#include "menus/menus_register.h"
#include "menus/results/results_player.h"
#include "menus/results/results_standings.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/pussi.h"
#include "render/font.h"
#include "render/surface_mixer.h"
#include "session/game.h"
#include "sound/sound_pump.h"
#include "sound/sound_system.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_placeholder_state.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"

int32_t results_start_wait_ms(int32_t gameType) {
    return gameType == 0 ? 10 : 1300;
}

// The game timer writes the seconds left into this through a pointer; -1 means that no countdown
// is set.
int32_t g_resultsCountdown = -1;

namespace {

constexpr int32_t RESULTS_MUSIC = 91;
// The table's picture is tinted grey 114 of 255: black over it at this level.
constexpr double TABLE_DARKENING = 1.0 - 114.0 / 255.0;
// The playing instance, or 0 for none. It outlives the states, so the next results can fade the
// same music up again and need not start it twice.
int32_t g_resultsMusic = 0;
TimerHandle g_resultsCountdownTimer = 0;

int32_t game_type() {
    return g_game ? g_game->gameType : g_gameType;
}

// Both states ask here, so the picture stays the same as the start screen gives way to the table.
const char* results_picture() {
    if (g_cupResultsReview || game_type() == 0) return "name";
    if (g_currentCup && !g_currentChallengeLevel) return "cupres";
    return "results";
}

void step_network() {
    if (g_gameClient) g_gameClient->update();
    if (g_gameServer) g_gameServer->update();
}

// Without loaded settings music counts as switched on.
bool music_enabled() {
    return !g_settings || g_settings->MusicEnabled;
}

bool trusted_records_host() {
    return g_gameServer && g_currentCampaignPlayer &&
           g_currentCampaignPlayer->isTrustedRecordsHost();
}

// Undersized fish count too: a bag with no counted fish and one undersized fish still holds fish.
bool bag_holds_fish(pussi* bag) {
    return bag && (bag->counters[PUSSI_COUNTER_FISH] > 0 || bag->undersized.count > 0);
}

// The client's block for the records save: only with fish in the own bag.
int32_t client_records_block() {
    // Without a client, an own human or any fish the save gets 0 as its block.
    if (!g_gameClient || !g_ownHuman || !bag_holds_fish(&g_ownHuman->bag)) return 0;
    return g_gameClient->recordsBlock;
}

// The timer goes first, as it writes to the number; only then is the number set to -1. Calling
// this with no countdown set does no harm.
void remove_countdown() {
    if (g_resultsCountdownTimer && g_gameTimer) g_gameTimer->remove(g_resultsCountdownTimer);
    g_resultsCountdownTimer = 0;
    g_resultsCountdown = -1;
}

void start_countdown(int32_t seconds) {
    // Drops the old timer, so that there is never more than one writing to the same number.
    remove_countdown();
    if (!g_gameTimer) return;
    // Runs from the given seconds down to 0 in the same real time: 10 becomes 10 to 0 within 10000
    // ms.
    g_resultsCountdownTimer =
        g_gameTimer->add(seconds, 0, seconds * 1000, &g_resultsCountdown, TIMER_KEEP);
}

// Goes by the handle and not by the number. A countdown that has reached its end still counts as
// running until it is removed, which is how handleInput() notices the end.
bool countdown_running() {
    return g_resultsCountdownTimer != 0;
}

// A client's table waits for the host's record of every participant: the
// game rebuilt from the client's cup copy replaces the own one, which keeps
// the real catches for the records save.
void client_take_host_results() {
    Cup* copy = g_gameClient->cup;
    Game* rebuilt = copy ? copy->createRaceGame(copy->countFinishedRaces(), true) : nullptr;
    // Without the client's cup copy or a game made from it, the table shows the client's own game.
    if (!rebuilt) return;
    Game* own = g_game;
    // Keeps the own game alive beside the rebuilt one. save() writes from it and deletes it
    // afterwards.
    g_resultsOwnGame = own;
    g_game = rebuilt;
    // The areas come from the own game; the table of an area game needs them to judge where a fish
    // was caught.
    if (rebuilt->isAreaGame()) rebuilt->setAreas(&own->areas);
    game_attach_lake();
    g_gameClient->linkedGame = nullptr;
    const char* ownName = g_ownHuman ? g_ownHuman->name : "";
    // Sets or clears the flag for each player of the copy by comparing the whole name, so a flag
    // from the host's side does not stay.
    for (CupPlayer* p : copy->players)
        p->humanPlayer = std::strcmp(p->name, ownName) == 0 ? 1 : 0;
    // Needs both games at once, so it has to run before save() deletes the own one.
    results_client_bag_check(rebuilt, own, ownName);
}

// Freeing the game can take a while: the menu music keeps playing from the
// pump thread meanwhile, with the update thread's sound tick off.
void free_session_with_sound_pump() {
    // The update thread must stop stepping the sound before the pump thread starts, and may resume
    // only after that thread has ended. Otherwise both would step it at the same time.
    set_update_tick_flag(0, UPDATE_TICK_SOUND);
    sound_pump_thread_start();
    program_free_game_session();
    sound_pump_thread_stop();
    set_update_tick_flag(1, UPDATE_TICK_SOUND);
}

// Moves through three steps: saving, the host's report and waiting. Each step sets the next one,
// and only the waiting step can leave for the table.
class ResultsStartState : public MenuScreen {
public:
    ResultsStartState() : MenuScreen(MENU_RESULTS_START) {}
    ~ResultsStartState() override { exit(); }

    void enter() override {
        // The reports are queued on entry and run while the results are saved; hostReport() asks
        // for their progress later.
        if (g_gameServer) {
            g_gameServer->setGamePhase(0);
            g_gameServer->queueRecordReports();
        }
        // Must come before the picture and the wait are chosen, since both depend on the type of
        // the game in g_game.
        if (g_gameClient && g_game) client_take_host_results();
        debug_log_line("MENU_RESULTS_START entry");
        step_ = RESULTS_STEP_SAVING;
        menu_background_enter(results_picture());
        // Measures the time on screen from entry. If there is no game timer the handle stays 0,
        // which the steps below take as finished.
        if (g_gameTimer)
            timer_ =
                g_gameTimer->add(0, 1000, results_start_wait_ms(game_type()), nullptr, TIMER_KEEP);
        if (g_humanList) g_humanList->enabled = 0;
        if (g_lake) g_lake->soundEmitters.stopAll();
        if (g_soundSystem && music_enabled()) {
            // Music left from an earlier race is brought back to 0.75 within 2 seconds; only if it
            // has ended is it started anew.
            if (g_resultsMusic > 0 && !g_soundSystem->isFinished(g_resultsMusic))
                g_soundSystem->fadeTo(g_resultsMusic, 2000, 0.75);
            else {
                const int32_t id = g_soundSystem->play(RESULTS_MUSIC, true, 0, false, 0.75, 0.0);
                // A failed start is stored as 0, so that the later fades, which ask for a value
                // above 0, leave it alone.
                g_resultsMusic = id > 0 ? id : 0;
            }
        }
    }

    void execute() override {
        menu_background_draw();
        step_network();
        program_draw_save_failure_warning();
        // Easy cups keep nothing in the records.
        if (g_currentCup && g_currentCup->difficulty == 0) step_ = RESULTS_STEP_WAITING;
        // These are separate tests and not an else chain, so a step that ends lets the next one
        // begin in the same frame.
        if (step_ == RESULTS_STEP_SAVING) save();
        if (step_ == RESULTS_STEP_HOST_REPORT) hostReport();
        if (step_ == RESULTS_STEP_WAITING) {
            // Taken from the queue in each frame of this step, even if the state cannot leave yet.
            const bool escape = key_queue_take(27);
            const bool timerDone = !timer_ || !g_gameTimer || g_gameTimer->isFinished(timer_);
            // Esc or a click cuts the wait short, but not the saving: the earlier steps never get
            // here.
            if (phase == PHASE_RUNNING && nextState < 0 &&
                (escape || ui_left_click() || timerDone)) {
                debug_log_text_int("Go to state: ", MENU_RESULTS_TOTAL);
                goToState(MENU_RESULTS_TOTAL);
            }
        }
        drawPointerLast();
    }

    void exit() override {
        if (timer_ && g_gameTimer) g_gameTimer->remove(timer_);
        timer_ = 0;
        delete darken_;
        darken_ = nullptr;
    }

protected:
    // The leave darkens the picture towards 0.45; practice leaves at once.
    void drawOwnTransition() override {
        // Type 0 gets no tint on its table, so there is nothing to fade towards.
        if (phase == PHASE_LEAVING && game_type() == 0) leaveFinished = 1;
        menu_background_draw();
        if (phase == PHASE_LEAVING && game_type() != 0) {
            if (!darken_)
                darken_ = SurfaceMixer::fromColor(0, 0, 0, settings_screen_width(),
                                                  settings_screen_height(), 0.0);
            if (darken_) {
                // The shown value runs from 0 to 1000 and is limited to that range. At 500 the
                // black stands at about 0.28, at 1000 at the table's full 0.55.
                darken_->setLevel(std::clamp(shownValue, 0, 1000) / 1000.0 * TABLE_DARKENING);
                darken_->draw(0, 0, MIXER_LAYERS_ALL, true);
            }
        }
        drawPointerLast();
    }

private:
    // Called again in each frame until the save ends. Values from 0 to 99 mean that it is still
    // going on.
    void save() {
        // Done is enough: a save that failed (-1) shows the save-failure
        // warning and the results go on.
        Game* target = g_resultsOwnGame ? g_resultsOwnGame : g_game;
        // With no game at all there is nothing to save, so it counts as finished.
        const int saved = target ? target->saveResultsAsync(1, client_records_block(), 0) : 100;
        if (saved < 100 && saved >= 0) return;
        // The own game was kept only for this save. The table reads the rebuilt one in g_game, so
        // the own one can go as soon as the save has ended, and not earlier.
        if (g_resultsOwnGame) {
            delete g_resultsOwnGame;
            g_resultsOwnGame = nullptr;
        }
        step_ = RESULTS_STEP_HOST_REPORT;
        // The report gets the full minimum time again, so that its progress bar does not just
        // flash up.
        if (trusted_records_host() && timer_ && g_gameTimer) g_gameTimer->restart(timer_);
    }

    // A trusted records host sends its players' results to the network
    // records service and shows its answer.
    void hostReport() {
        // Other games pass straight on, and the waiting step follows in the same frame.
        if (!trusted_records_host()) {
            step_ = RESULTS_STEP_WAITING;
            return;
        }
        float fraction = 0.0f;
        const bool done = g_gameServer->getRecordReportProgress(&fraction) != 0;
        const bool timerDone = !timer_ || !g_gameTimer || g_gameTimer->isFinished(timer_);
        // Both must be over: a quick answer still waits for the timer, and a slow one keeps the
        // bar on screen. The answer is announced once, as the step changes right after it.
        if (done && timerDone) {
            g_gameServer->announceHostRecordResult();
            step_ = RESULTS_STEP_WAITING;
            return;
        }
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        const int32_t barY = static_cast<int32_t>(0.5 * H);
        // The bar starts at 24 % of the width and takes 52 %, which leaves 24 % on the right and
        // so centres it.
        draw_progress_bar(static_cast<int32_t>(0.24 * W), barY, static_cast<int32_t>(0.52 * W),
                          static_cast<int32_t>(0.05 * H), fraction, 53087);
        if (g_isoFont) {
            const char* text = get_text(983);
            const int32_t x = (W - g_isoFont->text_width(text)) / 2;
            g_isoFont->set_color(0, 0, 0);
            // A black copy one to the right and one lower is drawn first, as a shadow under the
            // text.
            g_isoFont->draw_text(x + 1, barY - 79, text);
            g_isoFont->set_color(206, 232, 255);
            g_isoFont->draw_text(x, barY - 80, text);
        }
    }

    int32_t step_ = RESULTS_STEP_SAVING;
    TimerHandle timer_ = 0;
    // The black over the picture as the screen leaves: the table's tint by
    // the end, so that the table appears over the same picture.
    SurfaceMixer* darken_ = nullptr;
};

constexpr int32_t ROW_STEP = 32;
constexpr int32_t TABLE_TOP = 83;
// The values are also the indexes into the column array, and the last one is its size.
enum { COLUMN_PLACE, COLUMN_NAME, COLUMN_SCORE, COLUMN_FOURTH, COLUMN_COUNT };
// The four columns persist while state 17 is entered again for a team toggle.
scroll_menu* g_resultsColumns[COLUMN_COUNT] = {};

// Setting the columns to null also asks for a rebuild, as enter() builds them only when the first
// one is missing.
void free_columns() {
    for (scroll_menu*& column : g_resultsColumns) {
        delete column;
        column = nullptr;
    }
}

// The table proper. Its widgets fall into two groups: the menu and tint are made on each entry,
// while the columns are kept until the list they show changes or the table is left.
class ResultsTotalState : public MenuScreen {
public:
    ResultsTotalState() : MenuScreen(MENU_RESULTS_TOTAL) {}
    // exit() leaves the columns alone, so they are freed here as well in case the state ends
    // without leave().
    ~ResultsTotalState() override {
        exit();
        free_columns();
    }

    void enter() override {
        leaving_ = false;
        // True only for the first entry after a race. Coming back from a single entry skips this
        // block, so the results are not stored twice and the chosen team view is kept.
        if (!g_resultsReady) {
            g_resultsReady = 1;
            g_resultsTeamView = results_game_team_flag() ? 1 : 0;
            results_compute_and_store();
            // A review shows an earlier race again, so it writes no logs.
            if (!g_cupResultsReview) results_write_logs();
            if (g_gameServer) g_gameServer->sendAllClosedLake();
        }
        remove_countdown();
        menu_background_enter(results_picture());
        // The picture stays darkened as the results start left it, so that
        // the table reads over it; practice and reviews show it as it is.
        delete tint_;
        tint_ = nullptr;
        if (!g_cupResultsReview && game_type() != 0)
            tint_ = SurfaceMixer::fromColor(0, 0, 0, settings_screen_width(),
                                            settings_screen_height(), TABLE_DARKENING);
        // A network game's chat stays beside the table on wide screens.
        panels_ = (g_gameServer || g_gameClient) && settings_screen_width() >= 1280;
        if (panels_) menu_panels_layout_for_state(MENU_RESULTS_TOTAL, 0, 1);
        buildMainMenu();
        // Has to follow the computing above, because the rows come from the finished lists and the
        // chosen view.
        if (!g_resultsColumns[0]) buildColumns();
        // Starts the comparison at the present position, so that the first frame is not taken for
        // a movement.
        lastPointerX_ = g_pointerX;
        lastPointerY_ = g_pointerY;
    }

    void execute() override {
        step_network();
        stepCountdowns();
        drawScreenBase();
        if (tint_) tint_->draw(0, 0, MIXER_LAYERS_ALL, true);
        if (panels_) {
            // The game's chat goes on beside the table: its lines and the
            // input field over the panels.
            menu_chat_panels_draw();
            menu_draw_chat_panel(false);
        }
        drawHeader();
        // Only the last 10 seconds are shown: the host's countdown appears at once, a client's 20
        // seconds stay hidden for the first half.
        if (countdown_running() && g_resultsCountdown >= 0 && g_resultsCountdown <= 10 &&
            g_smallFont) {
            char number[16];
            std::snprintf(number, sizeof number, "%d", g_resultsCountdown);
            g_smallFont->set_color(255, 255, 255);
            g_smallFont->draw_text(10, 5, number);
        }
        for (scroll_menu* column : g_resultsColumns)
            if (column) {
                column->update();
                column->draw(0, TABLE_TOP);
            }
        drawDisqualifiedNote();
        menu* m = g_currentMenu;
        if (m) {
            m->update();
            m->draw(0, 0);
        }
        // Input comes after the drawing, because leave() may free the columns and the game that
        // this frame has just used.
        if (phase == PHASE_RUNNING && nextState < 0) handleInput(m);
        drawPointerLast();
    }

    void exit() override {
        if (panels_) menu_panels_free();
        panels_ = false;
        remove_countdown();
        // Set only when the way leads out of the results. Opening an entry, switching the view or
        // going on to a cup screen keeps the results music playing.
        if (leaving_ && g_soundSystem && music_enabled()) {
            if (g_resultsMusic > 0) g_soundSystem->fadeTo(g_resultsMusic, 2000, 0.0);
            if (g_menuMusicInstance > 0) g_soundSystem->fadeTo(g_menuMusicInstance, 2000, 0.75);
        }
        leaving_ = false;
        delete tint_;
        tint_ = nullptr;
        menu_screen_exit();
    }

private:
    static List* shown_list() {
        if (!g_game) return nullptr;
        return g_resultsTeamView ? &g_game->teams : &g_game->standings;
    }

    // handleInput() goes by the order of the items: 0 leaves the table, 1 is the team checkbox,
    // which exists only in a game with team play.
    void buildMainMenu() {
        const int32_t H = settings_screen_height();
        menu* m = new menu();
        m->advanceByHeight = false;
        const int32_t y = static_cast<int32_t>(0.86 * H);
        m->add_item_at(50, y,
                       new fontitem(g_largeFont, 0xFFFFC8, 0x8C8C8C, 0xFFFFFF, MENUITEM_NORMAL,
                                    get_text(g_cupResultsReview ? 1282 : 1281)));
        toggle_ = nullptr;
        if (game_has_team_play()) {
            // A tick means "not the game's own view". A team game showing teams is 1 against 1 and
            // has no tick; showing players it is 1 against 0 and has one.
            toggle_ = new checkitem(0, (results_game_team_flag() ? 1 : 0) != g_resultsTeamView);
            m->add_item_at(50 + 130, y + 13, toggle_);
            m->add_item_at(
                50 + 130 + toggle_->width() + 8, y + 13,
                menu_text_item(g_isoFont, results_game_team_flag() ? 1301 : 1300, MENUITEM_LABEL));
        }
        g_currentMenu = m;
    }

    void buildColumns() {
        const int32_t H = settings_screen_height();
        List* list = shown_list();
        const int32_t count = list ? list->count : 0;
        // Whole rows above the menu: at a height of 768 this is 660 - 83 = 577, and 577 / 32 gives
        // 18. There is always at least 1.
        const int32_t visible =
            std::max((static_cast<int32_t>(0.86 * H) - TABLE_TOP) / ROW_STEP, 1);
        const bool scrolls = count > visible;
        // A cup that belongs to a challenge is shown as a plain race.
        const bool inCup = g_currentCup && !g_currentChallengeLevel;
        const bool teamCup = inCup && g_currentCup->isTeamCup();
        const int32_t kind = g_game ? g_game->scoring.resultKind : RESULT_GRAMS;
        // The smaller text of the fourth column stands level with the row.
        const int32_t fourthDy =
            g_isoFont && g_mainFont
                ? std::max(0, g_isoFont->line_height() - g_mainFont->line_height())
                : 0;
        for (scroll_menu*& column : g_resultsColumns) {
            column = new scroll_menu();
            column->centre = false;
            column->advanceByHeight = false;
        }
        for (int32_t i = 0; i < count; ++i) {
            auto* entry = static_cast<Player*>(list->itemAt(i));
            const ResultsRowTexts row = results_row_texts(entry, game_type(), kind, inCup, teamCup,
                                                          g_resultsTeamView != 0, g_isoFont, 380);
            // The local participants stand out by colour; in a review nobody does.
            const bool own = !g_cupResultsReview && entry->isLocal();
            const uint32_t colour = own ? 0xCEE8FF : 0xFFFFC8;
            const int32_t y = i * ROW_STEP;
            addRow(COLUMN_PLACE, 42, y, g_isoFont, colour, row.place);
            addRow(COLUMN_NAME, 85, y, g_isoFont, colour, row.name);
            // The scores end at one line, the names cut to keep clear of them.
            addRow(COLUMN_SCORE, 473, y, g_isoFont, colour, row.score);
            std::string fourth = row.fourth;
            // The arrows and the bar take the space from x 586 on, so the fourth text is cut to a
            // width of 76 when they are there.
            if (scrolls) fourth = results_fit_text(fourth, g_mainFont, 76);
            // Two thirds of the difference in line height: with heights of 24 and 15 the text
            // moves down by 9 * 2 / 3 = 6.
            addRow(COLUMN_FOURTH, row.fourthX, y + fourthDy * 2 / 3, g_mainFont, 0xCEE8FF, fourth);
        }
        // Only a name row leads somewhere: one participant's catches.
        if (!menu_state_built(MENU_RESULTS_PLAYER))
            for (int32_t i = 0; i < count; ++i)
                g_resultsColumns[COLUMN_NAME]->get_item(i)->selectable = 0;
        for (int c = 0; c < COLUMN_COUNT; ++c)
            if (c != COLUMN_NAME)
                for (int32_t i = 0; i < count; ++i)
                    g_resultsColumns[c]->get_item(i)->selectable = 0;
        if (scrolls) attachScrolling(visible, count);
        for (int c = 0; c < COLUMN_COUNT; ++c)
            g_resultsColumns[c]->set_visible_rows(std::min(visible, count),
                                                  c == COLUMN_SCORE ? 2 : 0);
    }

    // The score's x is its right edge, so scores of different lengths all end at 473.
    static void addRow(int column, int32_t x, int32_t y, font* f, uint32_t colour,
                       const std::string& text) {
        auto* item = new fontitem(f, colour, colour, 0xFFFFFF, MENUITEM_NORMAL, text.c_str());
        if (column == COLUMN_SCORE) x -= item->width();
        g_resultsColumns[column]->add_item_at(x, y, item);
    }

    // Arrows and a bar beside the place column; the four columns share them.
    static void attachScrolling(int32_t visible, int32_t count) {
        auto* arrows = new menu();
        arrows->advanceByHeight = false;
        arrows->add_item_at(586, 0,
                            new spritem("gfx\\spr/scroll/y_up_a.spr", nullptr,
                                        "gfx\\spr/scroll/y_up_d.spr", nullptr, MENUITEM_NORMAL));
        arrows->add_item_at(586, ROW_STEP * visible - 31,
                            new spritem("gfx\\spr/scroll/y_down_a.spr", nullptr,
                                        "gfx\\spr/scroll/y_down_d.spr", nullptr, MENUITEM_NORMAL));
        auto* bar = new scrollbar();
        bar->width = 31;
        // What is left between two arrows of 31: 18 rows give 576 - 62 = 514. One row would give a
        // negative length, hence the lower limit of 5.
        bar->length = std::max(ROW_STEP * visible - 62, 5);
        bar->offsetX = 586;
        bar->offsetY = 31;
        bar->set_counts(visible, count);
        for (int c = 0; c < COLUMN_COUNT; ++c) {
            // The columns share one set of arrows and one bar, so that the rows stay side by side;
            // only the first column gets the flag.
            g_resultsColumns[c]->set_arrows(arrows, c == 0);
            g_resultsColumns[c]->set_scrollbar(bar, c == 0);
        }
    }

    // A table that marks a participant disqualified says why under its
    // last row, so that the reason needs no click into the catches.
    static void drawDisqualifiedNote() {
        List* list = shown_list();
        scroll_menu* names = g_resultsColumns[COLUMN_NAME];
        if (!list || !names || !g_mainFont) return;
        bool any = false;
        for (int32_t i = 0; i < list->count && !any; ++i)
            any = !static_cast<Player*>(list->itemAt(i))->counts();
        if (!any) return;
        std::string note = std::string(get_text(1283)) + ": " + get_text(1286);
        // Turns each backslash of the texts into a blank. The search can go on from the same
        // place, as the character there no longer matches.
        for (size_t at = note.find('\\'); at != std::string::npos; at = note.find('\\', at))
            note.replace(at, 1, " ");
        const int32_t rows = std::min(names->visibleRows, list->count);
        const int32_t bottom = static_cast<int32_t>(0.86 * settings_screen_height()) - 4;
        // Stands 6 under the last row but stays above the menu. At a height of 768, 10 rows put it
        // at 409; 18 rows would put it at 665, so with a line height of 16 it moves up to 640.
        const int32_t y =
            std::min(TABLE_TOP + rows * ROW_STEP + 6, bottom - g_mainFont->line_height());
        g_mainFont->set_color(206, 232, 255);
        g_mainFont->draw_text(85, y, note.c_str());
    }

    void drawHeader() {
        if (g_smallFont) {
            g_smallFont->set_color(255, 200, 156);
            g_smallFont->draw_text(45, 17, get_text(1280));
        }
        if (!g_largeFont) return;
        // Keeps the text number within 389 to 418 whatever the type is.
        const int32_t type = game_type() >= 0 && game_type() < 30 ? game_type() : 0;
        const char* lakeName = g_game ? g_game->lakeName : g_lastChosenLakeName;
        // Network games show the type's name too; only a local race outside a cup shows its
        // length.
        const bool byType = g_currentCup || g_gameServer || g_gameClient || type == 0;
        const int32_t minutes = g_game ? g_game->defaultLength / 60 : 0;
        char header[400];
        if (byType)
            std::snprintf(header, sizeof header, "%s (%s)", lakeName, get_text(389 + type));
        else
            std::snprintf(header, sizeof header, "%s (%d %s)", lakeName, minutes, get_text(1445));
        const int32_t x = 45 + (g_smallFont ? g_smallFont->text_width(get_text(1280)) : 0) + 20;
        // The large font is kept if the line fits, and also if the font for the two-line form is
        // not there.
        if (x + g_largeFont->text_width(header) <= settings_screen_width() || !g_isoFont) {
            g_largeFont->set_color(255, 255, 200);
            g_largeFont->draw_text(x, 22, header);
            return;
        }
        // Too wide: the lake on one line, the brackets on the next.
        if (byType)
            std::snprintf(header, sizeof header, "%s\n(%s)", lakeName, get_text(389 + type));
        else
            std::snprintf(header, sizeof header, "%s\n(%d %s)", lakeName, minutes, get_text(1445));
        g_isoFont->set_color(255, 255, 200);
        g_isoFont->draw_text(x, 12, header);
    }

    // The host's table goes on by itself with AutomaticHost, and always on a
    // host without a window, where nobody can click it; a client's after 20
    // seconds of a still pointer.
    void stepCountdowns() {
        if (g_gameServer) {
            const bool automatic =
                (g_settings && g_settings->AutomaticHost) || g_startOptions.windowFlag == 0;
            // Started once and then left to run, since a new start in each frame would never reach
            // 0. If the setting is switched off meanwhile, the next line stops the countdown.
            if (automatic && !countdown_running()) start_countdown(10);
            if (!automatic && countdown_running()) remove_countdown();
        }
        if (g_gameClient) {
            const bool moved = g_pointerX != lastPointerX_ || g_pointerY != lastPointerY_;
            // Movement in the first 2 seconds of a countdown is ignored. Later it removes the
            // countdown and the line below starts a new one of 20 seconds in the same frame, so a
            // moving pointer restarts it at most every 2 seconds.
            if (moved && countdown_running() && g_gameTimer &&
                g_gameTimer->remaining(g_resultsCountdownTimer) < 18000)
                remove_countdown();
            if (!countdown_running()) start_countdown(20);
        }
        lastPointerX_ = g_pointerX;
        lastPointerY_ = g_pointerY;
    }

    // A click on a name goes first, then the button or the end of the countdown, then the
    // checkbox. Esc is taken from the queue only when none of these happened.
    void handleInput(menu* m) {
        scroll_menu* names = g_resultsColumns[COLUMN_NAME];
        if (names && names->clicked() == 1 && names->hovered >= 0) {
            // The name column has one item per entry in list order, so the hovered item is also
            // the row that the next screen looks up.
            g_resultsSelectedRow = names->hovered;
            goToState(MENU_RESULTS_PLAYER);
            return;
        }
        const bool countdownDone =
            countdown_running() &&
            (!g_gameTimer || g_gameTimer->isFinished(g_resultsCountdownTimer));
        const bool clicked = m && m->clicked() == 1;
        if ((clicked && m->hovered == 0) || countdownDone) {
            leave();
            return;
        }
        if (clicked && toggle_ && m->hovered == 1) {
            // The reverse of the rule in buildMainMenu(): in a team game a tick gives 1 ^ 1 = 0,
            // the players, and no tick gives 0 ^ 1 = 1, the teams.
            g_resultsTeamView = (toggle_->checked ? 1 : 0) ^ (results_game_team_flag() ? 1 : 0);
            // The other view has other rows, so the old columns must go before the state is
            // entered again; enter() would keep them otherwise.
            free_columns();
            goToState(MENU_RESULTS_TOTAL);
            return;
        }
        if (key_queue_take(27)) leave();
    }

    void leave() {
        free_columns();
        // The next race computes its results anew, and its catches open in the species view again.
        g_resultsReady = 0;
        g_resultsAllFishView = 0;
        if (g_cupResultsReview) {
            goToState(g_resultsReturnState);
            // The game of a review was made only for showing, so it is deleted directly and the
            // full freeing of a session below is skipped.
            delete g_game;
            g_game = nullptr;
            return;
        }
        if (g_currentChallengeLevel) g_resultsReturnState = MENU_CHALLENGE_RESULT;
        if (g_currentCup && !g_currentChallengeLevel) {
            // Those screens free the game session themselves.
            if (g_currentCup->countFinishedRaces() >= g_currentCup->raceCount()) {
                goToState(MENU_RESULTS_CUP_FINISHED);
                return;
            }
            const CupRace* last = cup_last_finished_race();
            // The prize screen comes once per race: with the prizes handed out, the normal way out
            // below is taken.
            if (last && !last->prizesHandedOut) {
                goToState(MENU_RESULTS_OWN_PRIZES);
                return;
            }
        }
        // Tells exit() to fade from the results music to the menu music.
        leaving_ = true;
        goToState(g_resultsReturnState);
        free_session_with_sound_pump();
        // Reached only when the session was freed here. On the two cup ways above, the host's and
        // client's steps below do not run from this method.
        if (g_gameServer) {
            if (g_settings && g_settings->AutomaticHost) g_gameServer->clearRaceSetup();
            host_pick_random_lures();
        }
        if (g_gameClient) g_gameClient->applyCupSnapshot();
    }

    checkitem* toggle_ = nullptr;
    SurfaceMixer* tint_ = nullptr;
    bool panels_ = false;
    bool leaving_ = false;
    int32_t lastPointerX_ = 0, lastPointerY_ = 0;
};

} // namespace

// Gives null for a number out of range and while no table is built.
scroll_menu* results_table_column(int32_t column) {
    return column >= 0 && column < COLUMN_COUNT ? g_resultsColumns[column] : nullptr;
}

// This and the next function open helpers of the unnamed namespace to other screens, which then
// step the network and free the session in the same way.
void results_step_network() {
    step_network();
}

void results_free_session_with_sound_pump() {
    free_session_with_sound_pump();
}

// The same two fades as at the end of the table, for a screen that leaves the results by another
// way. The old music sinks to 0 while the menu music rises, both within 2 seconds.
void results_fade_to_menu_music() {
    if (!g_soundSystem || !music_enabled()) return;
    if (g_resultsMusic > 0) g_soundSystem->fadeTo(g_resultsMusic, 2000, 0.0);
    if (g_menuMusicInstance > 0) g_soundSystem->fadeTo(g_menuMusicInstance, 2000, 0.75);
}

State* results_screens_create(int32_t id) {
    if (id == MENU_RESULTS_START) return new ResultsStartState();
    // Any id other than the start state's gives the table.
    return new ResultsTotalState();
}
