/*
 * Runs the main menu and the single-player menu as two screens of one pattern: enter() fills a new
 * menu and puts it in g_currentMenu, and execute() updates and draws it and hands the index of a
 * clicked item to a target function outside the classes. The target functions return the next
 * state, or -1 for none, and on the way set globals that later screens read, such as the game
 * type, the mode title and the state to go on to. Item indices follow the order of the add_item
 * calls, so that order and the item constants must change together.
 */
#include "menus/frontend/main_menus.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "menus/campaign/challenge_screens.h"
#include "menus/campaign/profile_screens.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "menus/menus_register.h"
#include "records/records.h"
#include "render/font.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

bool wide() {
    return settings_screen_width() >= 1280;
}
// gap(45, 55) gives 45 on a screen 1279 wide and 55 from 1280 on.
int32_t gap(int32_t narrow, int32_t wideGap) {
    return wide() ? wideGap : narrow;
}
// Items whose target is a screen still to come are drawn disabled.
void disable_unbuilt(menu* m, int item, int32_t target) {
    // The item is disabled rather than left out, so the items after it keep the indices the
    // constants name.
    if (!menu_state_built(target)) m->disable_item(item);
}

class MainMenuState : public MenuScreen {
public:
    MainMenuState() : MenuScreen(MENU_MAIN) {}
    // The call covers a screen that is deleted without having been left; within a destructor it
    // reaches this class's own exit().
    ~MainMenuState() override { exit(); }

    void enter() override {
        // The merged records, where present, decide instead of the local ones. The answer is taken
        // once on entry and kept for execute() to draw.
        Records* records = merged_records ? merged_records : records_db;
        notWritable_ = records && records->isWriteProtected();
        menu_background_enter("menu");
        menu* m = new menu();
        m->centre = true;
        m->stepY = gap(45, 55);
        const char* title = get_text(30);
        extern_title(title);
        m->add_item(menu_text_item_of(g_smallFont, titleText_, MENUITEM_LABEL));
        // Item 0 is the title just added. It is a label, and giving its disabled colour the normal
        // value keeps it from looking greyed.
        static_cast<fontitem*>(m->get_item(0))->disabledColour = MENU_TEXT_NORMAL;
        // Text i becomes item i + 1, because the title holds index 0: 31 is MAIN_ITEM_SINGLE and
        // 37 is MAIN_ITEM_QUIT. The sixth entry, 36, is added hidden, so it still takes index 6.
        const int32_t textIds[] = {31, 32, 33, 34, 35, 36, 37};
        for (int i = 0; i < 7; ++i) {
            // The step is set anew before each item; only the last of the seven, Quit, gets the
            // wide gap that sets it apart.
            m->stepY = i == 6 ? gap(45, 55) : gap(0, 5);
            m->add_item(menu_text_item(g_largeFont, textIds[i],
                                       i == 5 ? MENUITEM_HIDDEN : MENUITEM_NORMAL));
        }
        m->stepY = gap(5, 10);
        m->add_item(menu_text_item(g_isoFont, 38, MENUITEM_NORMAL));
        fontitem* news = new fontitem(g_isoFont, MENU_TEXT_NORMAL, MENU_TEXT_NORMAL,
                                      MENU_TEXT_CHOSEN, MENUITEM_NORMAL, get_text(41));
        m->add_item(news);
        m->stepY = 0;
        m->add_item(new fontitem(g_isoFont, MENU_TEXT_NORMAL, MENU_TEXT_NORMAL, MENU_TEXT_CHOSEN,
                                 MENUITEM_NORMAL, get_text(45)));
        disable_unbuilt(m, MAIN_ITEM_MULTI, MENU_MULTI_PLAYER);
        disable_unbuilt(m, MAIN_ITEM_PLAYER_SETUP, MENU_CAMPAIGN_SELECT);
        disable_unbuilt(m, MAIN_ITEM_SETTINGS, MENU_SETTINGS);
        disable_unbuilt(m, MAIN_ITEM_RECORDS, MENU_RECORDS_INDEX);
        disable_unbuilt(m, MAIN_ITEM_SUPPORT, MENU_SUPPORT_GAME);
        disable_unbuilt(m, MAIN_ITEM_IMPORT, MENU_IMPORT_EXPORT);
        g_currentMenu = m;
        newsOpen_ = false;
        // Begun here for as long as the screen is shown; exit() ends it.
        if (g_isoFont) g_isoFont->begin_shadow_default();
    }

    void execute() override {
        // The flag is cleared before the question opens, since its OK leads back to this menu and
        // would otherwise ask again without end. Nothing else of the screen is drawn in this call.
        if (hostNotePending_ && g_currentCampaignPlayerAccountState() == 2) {
            hostNotePending_ = false;
            menu_ask(1005, 1006, -1, QUESTION_OK, MENU_MAIN, -1);
            goToState(MENU_QUESTION);
            return;
        }
        drawScreenBase();
        draw_campaign_player_header();
        if (notWritable_ && g_largeFont) {
            g_largeFont->set_color(255, 255, 255);
            g_largeFont->begin_shadow_default();
            g_largeFont->draw_text(20, menu_profile_named() ? 35 : 10, get_text(39));
            g_largeFont->end_shadow();
        }
        menu* m = g_currentMenu;
        if (!m) return;
        const int32_t x = wide() ? static_cast<int32_t>(0.65 * settings_screen_width()) : 420;
        m->update();
        m->draw(x, 45);
        // The second pass lies one pixel right of and above the first, over the same items.
        m->draw(x + 1, 44);
        menuitem* single = m->get_item(MAIN_ITEM_SINGLE);
        if (menu_show_new_hint() && single)
            draw_hint_text(x + single->x + single->width(), single->y + 45, nullptr);
        if (m->clicked() == 1) {
            const int item = m->hovered;
            // The news item opens a document and has no state to go to, so it is taken out before
            // main_menu_target is asked.
            if (item == MAIN_ITEM_NEWS) {
                open_release_notes();
                newsOpen_ = true;
            } else {
                // The one-shot flag is this object's netInfoShown_, passed by address so that the
                // target function can set it. Without settings the information screen is skipped.
                const int32_t next = main_menu_target(
                    item, g_settings && g_settings->NetRecordsInfoOnStartup, &netInfoShown_);
                if (next >= 0) goToState(next);
            }
        }
        // Once the notes have been opened, each call gives up 5 ms of processor time until the
        // menu is entered again.
        if (newsOpen_) sleep_hook(5);
        if (phase == PHASE_RUNNING && menu_escape_pressed()) goToState(MENU_END_SCREEN);
        drawPointerLast();
    }

    void exit() override {
        if (g_isoFont) g_isoFont->end_shadow();
        menu_screen_exit();
    }

private:
    // Fills the title buffer with the profile's name, or with the fallback when no profile is
    // named. Names over 199 bytes are cut to fit.
    void extern_title(const char* fallback) {
        const char* t = menu_profile_named() ? g_currentCampaignPlayer->name : fallback;
        std::snprintf(titleText_, sizeof titleText_, "%s", t);
    }
    // Without a profile the result is -1, which matches neither the test for 2 in execute() nor a
    // null access.
    static int g_currentCampaignPlayerAccountState() {
        return g_currentCampaignPlayer ? g_currentCampaignPlayer->accountState : -1;
    }
    static void sleep_hook(int ms);

    char titleText_[200] = {};
    bool notWritable_ = false;
    // Starts true and is never set again, so one object shows the note at most once.
    bool hostNotePending_ = true;
    bool netInfoShown_ = false;
    bool newsOpen_ = false;
};

void MainMenuState::sleep_hook(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class SinglePlayerState : public MenuScreen {
public:
    SinglePlayerState() : MenuScreen(MENU_SINGLE_PLAYER) {}
    ~SinglePlayerState() override { exit(); }

    void enter() override {
        // Every visit starts from game type 1. Practice and the night game change it in
        // single_player_target; the cup, challenge and team items leave it as set here.
        g_gameType = 1;
        // A cup or a challenge level is current only inside its own screens.
        g_currentCup = nullptr;
        menu_background_enter("menu");
        menu* m = new menu();
        m->centre = true;
        m->stepY = gap(15, 35);
        fontitem* title = menu_text_item(g_smallFont, 84, MENUITEM_LABEL);
        title->disabledColour = MENU_TEXT_NORMAL;
        m->add_item(title);
        // Text i becomes item i + 1 again: 86 is practice at index 2 and 94 is Back at index 8.
        // Items 1 and 7 are hidden but keep their places.
        const int32_t ids[] = {85, 86, 87, 88, 89, 92, 91, 94};
        for (int i = 0; i < 8; ++i) {
            const int item = i + 1;
            m->stepY = item == 7 ? gap(25, 35) : gap(3, 6);
            const bool hidden = item == 1 || item == 7;
            m->add_item(
                menu_text_item(g_largeFont, ids[i], hidden ? MENUITEM_HIDDEN : MENUITEM_NORMAL));
        }
        disable_unbuilt(m, SINGLE_ITEM_CUP, MENU_CUP_MAIN_AND_QUEST_NAME);
        disable_unbuilt(m, SINGLE_ITEM_CHALLENGE, MENU_CHALLENGE_LEVELS);
        disable_unbuilt(m, SINGLE_ITEM_TEAM, MENU_TEAM_CAPTAIN_GAME);
        g_currentMenu = m;
    }

    void execute() override {
        drawScreenBase();
        draw_campaign_player_header();
        menu* m = g_currentMenu;
        if (!m) return;
        const int32_t x = wide() ? static_cast<int32_t>(0.65 * settings_screen_width()) : 430;
        m->update();
        m->draw(x, 70);
        m->draw(x + 1, 69);
        // The hint stands at the right end of the challenge item, offset by the same x and 70 as
        // the first draw call, and is left out while the item cannot be selected.
        menuitem* challenge = m->get_item(SINGLE_ITEM_CHALLENGE);
        if (menu_show_new_hint() && challenge && challenge->selectable)
            draw_hint_text(x + challenge->x + challenge->width(), challenge->y + 70, nullptr);
        if (m->clicked() == 1) {
            const int32_t next = single_player_target(m->hovered);
            if (next >= 0) goToState(next);
        }
        if (phase == PHASE_RUNNING && menu_escape_pressed()) goToState(MENU_MAIN);
        drawPointerLast();
    }

    void exit() override { menu_screen_exit(); }
};

} // namespace

// Besides choosing the state it prepares the way there, so it should be called for a real click
// only. The hidden item 6, the title and the news item fall to the default and give -1.
int32_t main_menu_target(int item, bool netInfoOn, bool* netInfoShown) {
    switch (item) {
    case MAIN_ITEM_SINGLE:
        return MENU_SINGLE_PLAYER;
    case MAIN_ITEM_MULTI:
        return MENU_MULTI_PLAYER;
    case MAIN_ITEM_PLAYER_SETUP:
        // The first click in a run with the setting on goes to the information screen and leaves
        // the player selection as the state after it; the second click goes straight to the
        // selection. A null flag pointer skips the detour.
        if (netInfoOn && netInfoShown && !*netInfoShown) {
            *netInfoShown = true;
            g_nextAfterNetRecordsInfo = MENU_CAMPAIGN_SELECT;
            return MENU_NET_RECORDS_INFO;
        }
        return MENU_CAMPAIGN_SELECT;
    case MAIN_ITEM_SETTINGS:
        // The settings screen can be reached from elsewhere too, so its way back is named before
        // going there.
        g_nextAfterSettings = MENU_MAIN;
        return MENU_SETTINGS;
    case MAIN_ITEM_RECORDS:
        return menu_via_lake_check(MENU_RECORDS_INDEX);
    case MAIN_ITEM_QUIT:
        return MENU_END_SCREEN;
    case MAIN_ITEM_SUPPORT:
        return MENU_SUPPORT_GAME;
    case MAIN_ITEM_IMPORT:
        return MENU_IMPORT_EXPORT;
    default:
        return -1;
    }
}

bool g_challengeTipShown = false;

int32_t challenge_entry_target() {
    // Without a profile the challenge starts with the profile selector.
    if (!use_campaign_player_name()) {
        // Both ways out of the selector are set: on to the challenge levels, or back to the
        // single-player menu.
        g_profileSelectorNextState = MENU_CHALLENGE_LEVELS;
        g_profileSelectorBackState = MENU_SINGLE_PLAYER;
        return MENU_CAMPAIGN_SELECT_OR_CREATE;
    }
    // The target is worked out before the tip, so that a due prize is not lost when the tip comes
    // first: it becomes the question's OK state.
    const int32_t target = challenge_next_state_via_prize(MENU_CHALLENGE_LEVELS);
    CampaignPlayer* p = g_currentCampaignPlayer;
    // The tip is only for a profile that neither has an account login nor is signed in. Others
    // leave the flag untouched, so a later profile in the same run can still get the tip.
    if (!g_challengeTipShown && p && !p->hasAccountLogin() &&
        p->accountState != ACCOUNT_SIGNED_IN) {
        g_challengeTipShown = true;
        // With -1 as the cancel state, Esc in the dialog also goes on to the target.
        menu_ask(669, 670, 671, QUESTION_OK, target, -1);
        return MENU_QUESTION;
    }
    return target;
}

// The mode title and game type must be in place before the next screen is entered, so they are set
// here along with the choice of state.
int32_t single_player_target(int item) {
    switch (item) {
    case SINGLE_ITEM_PRACTICE:
        menu_set_mode_title(347);
        g_gameType = 0;
        return MENU_SINGLE_GAME;
    case SINGLE_ITEM_GAME:
        menu_set_mode_title(346);
        // The lake screen keeps the last time of day: at night the game
        // type list holds only the night's types, so the competition is the
        // night one there, as the lake screen makes it when night is chosen.
        g_gameType = g_timeOfDayIndex == 4 ? 11 : 1;
        return MENU_SINGLE_GAME;
    case SINGLE_ITEM_CUP:
        menu_set_mode_title(346);
        return MENU_CUP_MAIN_AND_QUEST_NAME;
    case SINGLE_ITEM_CHALLENGE:
        menu_set_mode_title(349);
        return menu_via_lake_check(challenge_entry_target());
    case SINGLE_ITEM_TEAM:
        menu_set_mode_title(350);
        // Marks the team set-up as a game of its own and not part of a cup.
        g_teamSetupForCup = 0;
        return MENU_TEAM_CAPTAIN_GAME;
    case SINGLE_ITEM_BACK:
        return MENU_MAIN;
    default:
        return -1;
    }
}

State* main_menus_create(int32_t id) {
    // Any id other than MENU_MAIN yields the single-player menu.
    if (id == MENU_MAIN) return new MainMenuState();
    return new SinglePlayerState();
}
