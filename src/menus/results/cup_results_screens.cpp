/*
 * Runs three screens around the end of a cup race: one hands the local participant a won prize,
 * one sums up the finished cup, and one steps a running race to its end behind a progress bar. The
 * running screen stores the return state and moves on to the results; the prize and summary
 * screens later go to that stored state through a shared base class. That base also drops the game
 * and frees the prize sheets. In these screens enter prepares menu, texts or step counts, and
 * execute draws a frame and acts while no next state is set.
 */
#include "menus/results/cup_results_screens.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "career/cups/cup.h"
#include "career/cups/cup_generation.h"
#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "menus/results/results_screens.h"
#include "menus/results/results_standings.h"
#include "netplay/game_server.h"
#include "render/font.h"
#include "render/sprite.h"
#include "render/surface_mixer.h"
#include "session/game.h"
#include "session/in_game_view.h"
#include "session/player.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

// A group and index pair maps to one lure slot, group * 16 + index, so group 2 with index 3 is
// slot 35 of 48.
constexpr int32_t LURE_GROUPS = 3, LURES_PER_GROUP = 16;
constexpr int32_t PRIZE_GAP = 30;
// The prize screen's picture is tinted grey 114 of 255.
constexpr double PRIZE_DARKENING = 1.0 - 114.0 / 255.0;
// Value of step_ after a played race was left; exit then fades to the menu music. With 0 there is
// no fade.
constexpr int32_t STEP_TO_MENUS = 1;

// The prize sheets: normal and highlighted of each lure group, loaded on
// demand and freed by the exit the prize and final screens share.
sprite* g_prizeSprites[LURE_GROUPS][2] = {};

// The slots are set back to null so that prize_sheet loads again on the next visit and a repeated
// call deletes nothing twice.
void free_prize_sprites() {
    for (auto& pair : g_prizeSprites)
        for (sprite*& s : pair) {
            delete s;
            s = nullptr;
        }
}

// The group must already be in range, because the cache is indexed without a check. Group 1 with
// which 1 loads lur1_act.spr. A sheet put in by cup_results_set_prize_sheets fills the same slot,
// so the file is then not read.
sprite* prize_sheet(int32_t group, int32_t which) {
    sprite*& s = g_prizeSprites[group][which];
    if (!s) {
        char path[64];
        std::snprintf(path, sizeof path, "gfx\\spr/prize/lur%d%s.spr", group, which ? "_act" : "");
        s = new sprite(path, true);
    }
    return s;
}

// The local participant's cup player: by its cup index, else the cup's human.
CupPlayer* local_cup_player(Cup* cup) {
    // Without a cup the result is null, so callers test it before reading a name or writing a
    // lure.
    if (!cup) return nullptr;
    Player* local = game_find_local_player();
    CupPlayer* p = local ? cup->findPlayerById(local->cupPlayerIndex) : nullptr;
    return p ? p : cup->findHumanPlayer();
}

// The prizes the local participant won in the last finished race.
std::vector<CupRacePrize*> local_prizes() {
    // Stays empty without a finished race or a local player; the prize screen then hands out the
    // race's prizes with no pick.
    std::vector<CupRacePrize*> out;
    CupRace* race = cup_last_finished_race();
    Player* local = game_find_local_player();
    if (race && local)
        race->collectPrizesFor(&out, local->place, local->biggestFish != 0,
                               local->mostSpecies != 0);
    return out;
}

// The room starts at x 0: a text 200 pixels wide in a room of 640 is drawn at 220.
void draw_centred(font* f, int32_t room, int32_t y, const char* text) {
    if (f) f->draw_text((room - f->text_width(text)) / 2, y, text);
}

// The end of the prize and final screens: a review game is deleted, the
// session of a played race is freed; then the results' return state.
class CupResultsEnd : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    // Only after an enter: the states are deleted with the machine while
    // another one may own the current menu.
    void exit() override {
        // The derived destructors call exit too, so this test keeps a screen that has already left
        // from cleaning up a second time.
        if (!entered_) return;
        entered_ = false;
        // Must be read before step_ is reset on the next line.
        if (step_ == STEP_TO_MENUS) results_fade_to_menu_music();
        step_ = 0;
        free_prize_sprites();
        delete tint_;
        tint_ = nullptr;
        menu_screen_exit();
    }

protected:
    // Anything that needs the game's players has to be done before this call. The screens call it
    // only while nextState is below zero, so a screen already on its way out does not free the
    // game again.
    void leaveResults() {
        if (g_cupResultsReview) {
            delete g_game;
            g_game = nullptr;
        } else {
            // The session is freed while g_game still exists; the game itself goes afterwards.
            results_free_session_with_sound_pump();
            delete g_game;
            g_game = nullptr;
            step_ = STEP_TO_MENUS;
        }
        goToState(g_resultsReturnState);
    }

    // The tint goes over the background but under the texts and menu, which are drawn later and
    // keep their full brightness. Only the prize screen creates one.
    void drawBackground() {
        menu_background_draw();
        if (tint_) tint_->draw(0, 0, MIXER_LAYERS_ALL, true);
        results_step_network();
    }

    bool entered_ = false;
    int32_t step_ = 0;
    // Owned by the screen; null on the final screen, whose background stays untinted.
    SurfaceMixer* tint_ = nullptr;
};

// Shows the won prizes in a row and waits for a click on one. Menu items and shown_ are filled in
// step, and the click on an item is turned into a prize through that shared index.
class OwnPrizesState : public CupResultsEnd {
public:
    OwnPrizesState() : CupResultsEnd(MENU_RESULTS_OWN_PRIZES) {}
    ~OwnPrizesState() override { exit(); }

    void enter() override {
        entered_ = true;
        menu_background_enter("cupres");
        delete tint_;
        tint_ = SurfaceMixer::fromColor(0, 0, 0, settings_screen_width(), settings_screen_height(),
                                        PRIZE_DARKENING);
        menu* m = new menu();
        m->advanceByHeight = false;
        shown_.clear();
        totalWidth_ = 0;
        int32_t x = 0;
        for (CupRacePrize* prize : local_prizes()) {
            // Tested twice: with -1 only the group and index are checked, which makes the cache
            // lookup below valid, then again with the frame count of the loaded sheet.
            if (!cup_prize_showable(*prize, -1)) continue;
            sprite* normal = prize_sheet(prize->group, 0);
            sprite* lit = prize_sheet(prize->group, 1);
            if (!cup_prize_showable(*prize, normal->frames)) continue;
            spritem* item =
                spritem::spritem_from_sprites(normal, lit, normal, lit, MENUITEM_NORMAL);
            // Index 0 uses frame 1 and index 15 frame 16, the same index + 1 that
            // cup_prize_showable compares with the frame count.
            const int32_t frame = prize->index + 1;
            item->set_state_frames(frame, frame, frame, frame);
            // The gap comes only between prizes: three of width 100 stand at 0, 130 and 260, and
            // the total width is 360.
            if (!shown_.empty()) x += PRIZE_GAP;
            m->add_item_at(x, 0, item);
            x += item->width();
            shown_.push_back(*prize);
        }
        totalWidth_ = x;
        g_currentMenu = m;
    }

    void execute() override {
        drawBackground();
        const int32_t W = settings_screen_width();
        // From a width of 1280 on, texts and prizes are centred in the left half: 1280 gives 640,
        // while 1024 keeps the full 1024.
        const int32_t room = W >= 1280 ? W / 2 : W;
        Cup* cup = g_currentCup;
        CupPlayer* own = local_cup_player(cup);
        Player* local = game_find_local_player();
        if (g_largeFont) {
            g_largeFont->set_color(255, 200, 156);
            char line[400];
            std::snprintf(line, sizeof line, "%s %s!", get_text(1302), own ? own->name : "");
            // The second line reuses this x, so both start at the same left edge and only the
            // first is centred.
            const int32_t x = (room - g_largeFont->text_width(line)) / 2;
            g_largeFont->draw_text(x, 50, line);
            std::snprintf(line, sizeof line, "%s%s%s", get_text(1303),
                          cup_place_text(local ? local->place : 0).c_str(), get_text(1304));
            g_largeFont->draw_text(x, 85, line);
            draw_centred(g_largeFont, room, 160, get_text(1305));
        }
        menu* m = g_currentMenu;
        if (m) {
            m->update();
            m->draw((room - totalWidth_) / 2, 250);
        }
        // Comes after the drawing because pick deletes the game; the local player found above must
        // not be used below this block.
        if (phase == PHASE_RUNNING && nextState < 0) {
            // Nothing to pick (no qualifying prize left or no sheet to
            // show it): the race's prizes count as handed out.
            if (shown_.empty())
                pick(-1);
            else if (m && m->clicked() == 1 && m->hovered >= 0)
                pick(m->hovered);
        }
        drawPointerLast();
    }

private:
    // An index of -1 means no choice: no lure is stored, but the race is still marked and awarded.
    // The lure is stored first, since finding the cup player goes through the game that
    // leaveResults deletes.
    void pick(int32_t shownIndex) {
        Cup* cup = g_currentCup;
        if (shownIndex >= 0 && shownIndex < static_cast<int32_t>(shown_.size())) {
            const CupRacePrize& prize = shown_[static_cast<size_t>(shownIndex)];
            CupPlayer* own = local_cup_player(cup);
            // Only kind 0 prizes are written to the lures. The slot is set to 1 rather than
            // counted up, so a lure already owned stays as it is.
            if (prize.kind == 0 && own) own->lures[prize.group * LURES_PER_GROUP + prize.index] = 1;
        }
        if (CupRace* race = cup_last_finished_race()) race->prizesHandedOut = 1;
        cup_award_race_prizes();
        if (cup) cup->changed = 1;
        if (g_settings) g_settings->commit();
        leaveResults();
    }

    // Copies in menu order; entry n belongs to menu item n.
    std::vector<CupRacePrize> shown_;
    int32_t totalWidth_ = 0;
};

class CupFinishedState;
// Set by enter and cleared by the destructor, not by exit, so cup_finished_text can still read the
// texts after the screen was left.
CupFinishedState* g_cupFinishedScreen = nullptr;

// Composes its four texts once on entering and then only draws them, until the one menu item is
// clicked or Escape is pressed.
class CupFinishedState : public CupResultsEnd {
public:
    CupFinishedState() : CupResultsEnd(MENU_RESULTS_CUP_FINISHED) {}
    ~CupFinishedState() override {
        exit();
        g_cupFinishedScreen = nullptr;
    }

    void enter() override {
        entered_ = true;
        g_cupFinishedScreen = this;
        menu_background_enter("cup");
        menu* m = new menu();
        m->add_item(new fontitem(g_largeFont, 0xFFFFC8, 0x8C8C8C, 0xFFFFFF, MENUITEM_NORMAL,
                                 get_text(1281)));
        g_currentMenu = m;
        composeTexts();
    }

    void execute() override {
        drawBackground();
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        if (g_largeFont) {
            g_largeFont->set_color(255, 200, 156);
            draw_centred(g_largeFont, W, 30, title_.c_str());
        }
        if (g_isoFont) {
            g_isoFont->set_color(255, 200, 156);
            // The second line starts at the x of the centred result line.
            const int32_t x = (W - g_isoFont->text_width(result_.c_str())) / 2;
            g_isoFont->draw_text(x, 100, result_.c_str());
            g_isoFont->draw_text(x, 100 + g_isoFont->line_height() + 8, second_.c_str());
            g_isoFont->set_color(206, 232, 255);
            // Centred by the widest row, which leaves the rows of the list aligned at their left
            // edge.
            g_isoFont->draw_text((W - topWidth_) / 2, 200, top_.c_str());
        }
        menu* m = g_currentMenu;
        if (m) {
            m->update();
            m->draw(static_cast<int32_t>(0.05 * W), static_cast<int32_t>(0.87 * H));
        }
        if (phase == PHASE_RUNNING && nextState < 0) {
            const bool clicked = m && m->clicked() == 1 && m->hovered == 0;
            if (clicked || menu_escape_pressed()) leaveResults();
        }
        drawPointerLast();
    }

    std::string text(int32_t line) const {
        const std::string* lines[4] = {&title_, &result_, &second_, &top_};
        return line >= 0 && line < 4 ? *lines[line] : std::string();
    }

private:
    // Standings are recomputed before any rank is read. The texts start as one space, and second_
    // keeps it when no case below sets it.
    void composeTexts() {
        Cup* cup = g_currentCup;
        title_ = result_ = second_ = top_ = " ";
        topWidth_ = 0;
        if (!cup) return;
        cup_recompute_standings();
        CupPlayer* own = local_cup_player(cup);
        Player* local = game_find_local_player();
        int32_t placing = -1;
        std::string name = own ? own->name : "";
        if (cup->isTeamCup()) {
            // In a team cup the placing and the name in the title are the team's, with the local
            // player's team name preferred over the cup player's.
            const char* team = local ? local->teamName() : (own ? own->teamName : "");
            CupTeam* t = cup->findTeamByName(team);
            placing = cup_team_rank(t);
            name = team;
        } else {
            placing = cup_player_rank(own);
        }
        char line[500];
        // Places 1 to 3 get the title with the name; place 4 and a rank below 1 get the plain one.
        if (placing > 3 || placing < 1) {
            title_ = get_text(547);
        } else {
            std::snprintf(line, sizeof line, "%s %s!", get_text(546), name.c_str());
            title_ = line;
        }
        const int32_t difficultyText = cup->difficulty == 0   ? 491
                                       : cup->difficulty == 1 ? 493
                                                              : 495;
        if (placing == 1) {
            if (cup->cupType != 0) {
                result_ = get_text(550);
            } else {
                std::snprintf(line, sizeof line, "%s %s %s", get_text(548),
                              get_text(difficultyText), get_text(549));
                result_ = line;
                // Winning a type 0 cup of difficulty 1 opens the hard cup. The hardCupOpened flag
                // lets this happen once, and the commit stores it right away.
                if (g_settings && !g_settings->hardCupOpened && cup->difficulty == 1) {
                    g_settings->hardCupFlag = 1;
                    g_settings->hardCupOpened = 1;
                    g_settings->gameDataChanged = 1;
                    g_settings->commit();
                    debug_log_line("Hard cup is open!");
                    second_ = get_text(551);
                }
            }
        } else {
            // The three parts are joined without spaces, unlike the winner's line, so the texts
            // around the place must bring their own.
            std::snprintf(line, sizeof line, "%s%s%s", get_text(552),
                          cup_place_text(placing).c_str(), get_text(553));
            result_ = line;
            if (cup->cupType == 0) {
                std::snprintf(line, sizeof line, "%s %s.", get_text(554), get_text(difficultyText));
                second_ = line;
            }
        }
        std::vector<std::string> lines;
        if (cup->isTeamCup()) {
            // Takes the first three entries in list order, or fewer if there are fewer; the
            // printed number is the rank, not the loop position.
            for (size_t i = 0; i < cup->teams.size() && i < 3; ++i) {
                CupTeam* t = cup->teams[i];
                std::snprintf(line, sizeof line, "%d. %s (%d)", cup_team_rank(t), t->name.c_str(),
                              t->total);
                lines.push_back(line);
            }
        } else {
            for (size_t i = 0; i < cup->players.size() && i < 3; ++i) {
                CupPlayer* p = cup->players[i];
                std::snprintf(line, sizeof line, "%d. %s (%d)", cup_player_rank(p), p->name,
                              p->total);
                lines.push_back(line);
            }
        }
        top_.clear();
        for (const std::string& l : lines) {
            if (!top_.empty()) top_ += "\n";
            top_ += l;
            // Measured row by row, since top_ holds all rows joined by line breaks.
            if (g_isoFont) topWidth_ = std::max(topWidth_, g_isoFont->text_width(l.c_str()));
        }
    }

    std::string title_, result_, second_, top_;
    int32_t topWidth_ = 0;
};

// Both are -1 while no race is being run to its end.
int32_t g_raceToEndSteps = -1, g_raceToEndDone = -1;

// Does one step of the race per execute, then draws the bar, and moves to the results when the
// planned number of steps is done.
class RaceRunningToEndState : public MenuScreen {
public:
    RaceRunningToEndState() : MenuScreen(MENU_RACE_RUNNING_TO_END) {}
    ~RaceRunningToEndState() override { exit(); }

    void enter() override {
        entered_ = true;
        playlog_competition_accelerated();
        menu_background_enter("pause");
        // The step count is worked out before game_run_to_end is called. Without a game it is 11.
        const int32_t left = g_game ? g_game->update() : 0;
        g_raceToEndSteps = race_to_end_steps(left, g_game ? g_game->countdown : 0);
        g_raceToEndDone = 0;
        game_run_to_end();
    }

    void execute() override {
        // The bar shows the steps done before this frame: with 11 steps it starts at 0, and the
        // frame that runs the last one shows 10/11.
        const int32_t before = g_raceToEndDone;
        if (nextState < 0) {
            // Set before the updates on each stepping frame, and cleared below together with the
            // last step.
            g_fixedStepMode = 1;
            g_fixedStepMs = RACE_TO_END_STEP_MS;
            ++g_raceToEndDone;
            update_lake_and_listener();
            if (g_game) {
                g_game->updateCountdown();
                g_game->update();
            }
            if (g_raceToEndDone >= g_raceToEndSteps) {
                // Chosen here, but used later when the prize or final screen leaves the results.
                g_resultsReturnState = g_currentCup ? MENU_CUP_RACE_LIST : MENU_SINGLE_PLAYER;
                goToState(MENU_RESULTS_START);
                g_fixedStepMode = 0;
                g_fixedStepMs = 0;
            }
        }
        draw(before);
    }

    void exit() override {
        if (!entered_) return;
        entered_ = false;
        g_raceToEndSteps = g_raceToEndDone = -1;
        menu_screen_exit();
    }

private:
    bool entered_ = false;

    void draw(int32_t stepsBefore) {
        const int32_t W = settings_screen_width();
        menu_background_draw();
        // The test avoids a division by zero and gives an empty bar when no step count is set.
        const double fraction =
            g_raceToEndSteps > 0 ? static_cast<double>(stepsBefore) / g_raceToEndSteps : 0.0;
        draw_progress_bar((W - W / 2) / 2, 230, W / 2, 25, fraction, 53087);
        if (g_largeFont) {
            const char* text = get_text(1082);
            const int32_t x = (W - g_largeFont->text_width(text)) / 2;
            // A black copy one pixel to the right and below is drawn first, as a shadow under the
            // yellow text.
            g_largeFont->set_color(0, 0, 0);
            g_largeFont->draw_text(x + 1, 311, text);
            g_largeFont->set_color(255, 255, 106);
            g_largeFont->draw_text(x, 310, text);
        }
        program_draw_save_failure_warning();
        drawPointerLast();
    }
};

} // namespace

std::string cup_place_text(int32_t place) {
    // The second modulo keeps both digits non-negative for a negative place. 22 has last 2 and
    // tens 2 and takes 1343; 112 has last 2 but tens 1 and takes 1345.
    const int32_t last = ((place % 10) + 10) % 10, tens = ((place % 100) + 100) % 100 / 10;
    int32_t suffix = last == 1 ? 1342 : last == 2 ? 1343 : last == 3 ? 1344 : 1345;
    if (tens == 1) suffix = 1345; // 11th, 12th, 13th

    char text[64];
    std::snprintf(text, sizeof text, "%d%s", place, get_text(suffix));
    return text;
}

// A negative frame count skips the sheet check, for use before the sheet is loaded.
bool cup_prize_showable(const CupRacePrize& prize, int32_t frames) {
    if (prize.group < 0 || prize.group >= LURE_GROUPS) return false;
    if (prize.index < 0 || prize.index >= LURES_PER_GROUP) return false;
    return frames < 0 || prize.index + 1 <= frames;
}

// Two steps for each second plus one. With 60 seconds left and a countdown of 250, extra is 2 + 5
// = 7 and the result (60 + 7) * 2 + 1 = 135. Negative seconds count as 0, so the least is 11.
int32_t race_to_end_steps(int32_t secondsLeft, int32_t countdownHundredths) {
    const int32_t extra = countdownHundredths > 0 ? countdownHundredths / 100 + 5 : 5;
    return (std::max(secondsLeft, 0) + extra) * 2 + 1;
}

std::string cup_finished_text(int32_t line) {
    return g_cupFinishedScreen ? g_cupFinishedScreen->text(line) : std::string();
}

int32_t race_to_end_steps_to_run() {
    return g_raceToEndSteps;
}

int32_t race_to_end_steps_done() {
    return g_raceToEndDone;
}

// Takes ownership of both sheets, which must be two separate objects because each slot is deleted
// on its own. A null leaves the slot to be loaded from its file on demand. With a group out of
// range nothing is taken over.
void cup_results_set_prize_sheets(int32_t group, sprite* normal, sprite* highlighted) {
    if (group < 0 || group >= LURE_GROUPS) return;
    sprite* given[2] = {normal, highlighted};
    for (int which = 0; which < 2; ++which) {
        delete g_prizeSprites[group][which];
        g_prizeSprites[group][which] = given[which];
    }
}

// Any id other than the two named here gives the race-running screen, so callers must pass only
// ids meant for these three.
State* cup_results_screens_create(int32_t id) {
    if (id == MENU_RESULTS_OWN_PRIZES) return new OwnPrizesState();
    if (id == MENU_RESULTS_CUP_FINISHED) return new CupFinishedState();
    return new RaceRunningToEndState();
}
