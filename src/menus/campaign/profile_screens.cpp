// The profile selection (65), the password clearing (67), the start-up
// selection (69) and select-or-create (70).
#include "menus/campaign/profile_screens.h"

#include <cstdio>
#include <string>

#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "menus/campaign/campaign_shared.h"
#include "menus/campaign/challenge_screens.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "menus/online/campaign_net.h"
#include "render/font.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/text/text_area.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"
#include "ui/widgets/table_view.h"

// Runs the screens on which a profile is chosen, created, deleted or has its forgotten password
// cleared. Each screen reads the chosen row of the shared table, whose user data is the profile,
// and keeps the wanted action in a member while a text entry stays open over several frames. A
// protected profile must pass its password before it becomes current; then the screen moves on, by
// way of the account sign-in where the profile needs it. Questions are answered on another screen,
// so what their callbacks need is left in globals before leaving. The two values below say where
// the select-or-create screen goes forward and back.
int32_t g_profileSelectorNextState = MENU_CHALLENGE_LEVELS;
int32_t g_profileSelectorBackState = MENU_SINGLE_PLAYER;
// Written by the countdown timer, which is given its address, and read each frame for the time
// display.
int32_t campaign_countdown_seconds = 0;
// 0 means no timer is held.
TimerHandle campaign_countdown_timer = 0;

namespace {

// These are positions in the menu, so they must follow the order in which
// ProfileSelectState::enter adds its texts.
constexpr int ITEM_SELECT = 0, ITEM_EDIT = 1, ITEM_NEW = 2, ITEM_DELETE = 3;

CampaignManager* profiles() {
    return g_settings ? g_settings->campaignManager : nullptr;
}

// The user data of the row chosen in the table's first column (null for
// the first row or none).
CampaignPlayer* chosen_row_profile(int* row) {
    *row = -1;
    // The row is already -1 here, so a caller can tell nothing chosen (-1) from the first row (0),
    // although both give a null profile.
    if (!campaign_table || !campaign_table->firstColumn()) return nullptr;
    scroll_menu* column = campaign_table->firstColumn();
    *row = column->chosen_index_in_group(0);
    menuitem* item = *row >= 0 ? column->get_item(*row) : nullptr;
    return item ? static_cast<CampaignPlayer*>(item->userData) : nullptr;
}

// The row clicked this frame in the first column, -1 none.
int clicked_row() {
    if (!campaign_table || !campaign_table->firstColumn()) return -1;
    scroll_menu* column = campaign_table->firstColumn();
    // A click that isn't over a row counts as none.
    if (!column->clicked() || column->hovered < 0) return -1;
    return column->hovered;
}

// The table stays visible under an open entry but takes no input then.
void table_step(bool input) {
    if (!campaign_table) return;
    if (input) campaign_table->updateAll();
    campaign_table->draw();
}

void draw_title(int32_t textId) {
    if (!g_smallFont) return;
    g_smallFont->set_color(CAMPAIGN_TEXT_RGB[0], CAMPAIGN_TEXT_RGB[1], CAMPAIGN_TEXT_RGB[2]);
    g_smallFont->draw_text(45, 17, get_text(textId));
}

// The common base of the four screens. The clicked item lives in a member because a password or
// name entry takes many frames, and the action behind it must still be known when Enter comes.
class ProfileScreen : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

protected:
    void leave(int32_t next) { goToState(next); }
    int clicked_ = -1;
};

// ---- 65 ----

class ProfileSelectState : public ProfileScreen {
public:
    ProfileSelectState() : ProfileScreen(MENU_CAMPAIGN_SELECT) {}
    ~ProfileSelectState() override { exit(); }

    // The table is built before its panel. Edit and new start disabled, and execute sets the items
    // by the chosen row from its first frame on.
    void enter() override {
        campaign_profile_table_build();
        campaign_menu_create(false);
        campaign_menu_add_text(30, get_text(596));
        campaign_menu_add_text(30, get_text(597));
        campaign_menu_add_text(60, get_text(598));
        campaign_menu_add_text(30, get_text(599));
        campaign_menu->layout();
        campaign_menu->disable_item(ITEM_EDIT);
        campaign_menu->disable_item(ITEM_NEW);
        campaign_background_enter("name");
        campaign_table_panel();
        campaign_text_box_renew();
        clicked_ = -1;
    }

    void drawOwnTransition() override {
        if (g_menuBackgroundMixer) {
            menu_state_render_background(this);
            return;
        }
        menu_background_draw();
        draw_title(590);
        campaign_menu_step(true);
    }

    // Draws the screen, then either asks for the chosen profile's password or carries out the
    // clicked item. Both paths run again each frame while their entry is open.
    void execute() override {
        drawScreenBase();
        menu_panel_draw(0, 0);
        draw_title(590);
        const bool entry = campaign_entry_open_now();
        table_step(!entry);
        // With an entry open the menu is drawn without input and clicked_ keeps its value, which
        // leads back to the same step next frame.
        if (!entry)
            clicked_ = campaign_menu_step(true);
        else
            campaign_menu_step(false);
        int row = -1;
        CampaignPlayer* chosen = chosen_row_profile(&row);
        // The first row stands for no profile: nothing to edit or delete there, but a new one can
        // be made. With no row chosen the items stay as they were.
        if (row == 0) {
            campaign_menu->disable_item(ITEM_EDIT);
            campaign_menu->disable_item(ITEM_DELETE);
            campaign_menu->enable_item(ITEM_NEW);
        } else if (row > 0) {
            for (int i : {ITEM_EDIT, ITEM_NEW, ITEM_DELETE})
                campaign_menu->enable_item(i);
        }
        if (g_isoFont) {
            char line[300];
            std::snprintf(line, sizeof line, "%s %s", get_text(591),
                          chosen ? chosen->name : get_text(352));
            g_isoFont->set_color(CAMPAIGN_TEXT_RGB[0], CAMPAIGN_TEXT_RGB[1], CAMPAIGN_TEXT_RGB[2]);
            g_isoFont->draw_text(45, 67, line);
        }
        // The current profile isn't asked again, and neither is the first row, whose profile is
        // null. Making a new profile needs no password, whichever row is chosen.
        if ((clicked_ == ITEM_SELECT || clicked_ == ITEM_EDIT || clicked_ == ITEM_DELETE) &&
            chosen && chosen != g_currentCampaignPlayer && chosen->hasPlayerPassword()) {
            password_step(chosen);
        } else {
            by_item(chosen);
        }
        drawPointerLast();
    }

    void exit() override { campaign_screen_free(); }

private:
    // Opens the entry on the first call and steps it on the later ones. Escape forgets the clicked
    // item, so the next frame doesn't open the entry again.
    void password_step(CampaignPlayer* chosen) {
        if (!campaign_entry_open_now()) campaign_entry_open(get_text(642), "", 40, true, 0);
        const int key = campaign_entry_step();
        if (key == 27) {
            campaign_entry_close();
            clicked_ = -1;
            return;
        }
        if (key != 13) return;
        const std::string typed = campaign_text_box->c_str();
        campaign_entry_close();
        // Copied first, since the member is cleared whether the password fits or not.
        const int item = clicked_;
        clicked_ = -1;
        if (chosen->checkPlayerPassword(typed.c_str())) {
            // A right password starts the count of failures afresh for this profile.
            campaign_password_profile = chosen;
            campaign_password_failures = 0;
            if (item == ITEM_EDIT) {
                campaign_select_player(chosen);
                leave(MENU_CAMPAIGN_PLAYER_EDIT);
            } else if (item == ITEM_SELECT) {
                campaign_select_player(chosen);
                leave(chosen->hasAccountLogin() ? campaign_net_start_login(MENU_MAIN, MENU_MAIN)
                                                : MENU_MAIN);
            } else {
                ask_delete(chosen);
            }
            return;
        }
        // Failures count for one profile in a row: two misses on one and then a miss on another
        // give 1, and going back to the first starts at 1 again.
        if (campaign_password_profile == chosen) {
            ++campaign_password_failures;
        } else {
            campaign_password_profile = chosen;
            campaign_password_failures = 1;
        }
        // The third miss in a row offers to clear the password instead of just reporting the
        // error. The profile is left in a global for the waiting screen.
        if (campaign_password_failures >= 3) {
            menu_set_question_texts(get_text(643), get_text(644), nullptr, nullptr, nullptr);
            question_mode = QUESTION_OK_CANCEL;
            question_callback = campaign_clear_password_answer;
            question_callback_arg = nullptr;
            question_ok_state = MENU_CAMPAIGN_SELECT;
            campaign_password_clear_profile = chosen;
        } else {
            menu_ask(643, -1, -1, QUESTION_OK, MENU_CAMPAIGN_SELECT, -1);
        }
        // After a miss no profile stays current, not even the one that was current before.
        campaign_select_none();
        leave(MENU_QUESTION);
    }

    // Nothing is deleted here; the callback gets the profile once the question is answered. The
    // table's scroll position is saved first, because the table goes away with this screen.
    void ask_delete(CampaignPlayer* chosen) {
        campaign_table_first_row = campaign_table ? campaign_table->firstColumn()->firstRow : 0;
        char name[220];
        std::snprintf(name, sizeof name, "(%s)", chosen->name);
        menu_set_question_texts(get_text(646), name, nullptr, nullptr, nullptr);
        question_mode = QUESTION_OK_CANCEL;
        question_callback = campaign_delete_profile_answer;
        question_callback_arg = chosen;
        question_ok_state = MENU_CAMPAIGN_SELECT;
        leave(MENU_QUESTION);
    }

    void by_item(CampaignPlayer* chosen) {
        switch (clicked_) {
        case ITEM_EDIT:
            // Reached for a profile that needs no password now, so the failure count is set back
            // as after a right one.
            campaign_password_profile = chosen;
            campaign_password_failures = 0;
            campaign_table_first_row = campaign_table->firstColumn()->firstRow;
            campaign_select_player(chosen);
            leave(MENU_CAMPAIGN_PLAYER_EDIT);
            return;
        case ITEM_NEW:
            new_profile_step();
            return;
        case ITEM_DELETE:
            if (!chosen) return;
            campaign_password_profile = chosen;
            campaign_password_failures = 0;
            ask_delete(chosen);
            return;
        // The first row is a valid choice here: a null profile goes to the main menu with nobody
        // current and no sign-in.
        case ITEM_SELECT:
            campaign_select_player(chosen);
            leave(chosen && chosen->hasAccountLogin()
                      ? campaign_net_start_login(MENU_MAIN, MENU_MAIN)
                      : MENU_MAIN);
            return;
        default:
            // Escape leaves when no item is being carried out and no entry is open; inside an
            // entry it belongs to the step that opened it.
            if (!campaign_entry_open_now() && menu_escape_pressed()) leave(MENU_MAIN);
        }
    }

    // Runs each frame as long as clicked_ stays at the new item. Escape or Enter ends it, and
    // clicked_ is reset on both ways.
    void new_profile_step() {
        if (!campaign_entry_open_now()) campaign_entry_open(get_text(600), "", 199, false, 220);
        const int key = campaign_entry_step();
        if (key == 27) {
            campaign_entry_close();
            clicked_ = -1;
            return;
        }
        if (key != 13) return;
        const std::string name = campaign_trimmed(campaign_text_box->c_str());
        campaign_entry_close();
        clicked_ = -1;
        CampaignManager* m = profiles();
        // A name of blanks is empty after trimming and makes no profile.
        if (name.empty() || !m) return;
        CampaignPlayer* p = m->createPlayer();
        p->setName(name.c_str());
        campaign_select_player(p);
        // The table was filled before the profile existed, so it is built again to show it.
        campaign_table_free();
        campaign_profile_table_build();
    }
};

// ---- 67 ----

class PasswordClearState : public ProfileScreen {
public:
    PasswordClearState() : ProfileScreen(MENU_CAMPAIGN_PASSWORD_CLEAR) {}
    ~PasswordClearState() override { exit(); }

    // Sets up the wait that has to pass before the password is cleared. There is no table on this
    // screen, just a menu with one item.
    void enter() override {
        campaign_menu_create(false);
        campaign_menu_add_text(30, get_text(25));
        campaign_background_enter("name");
        // A timer still held is removed first, as the new handle would overwrite it and it could
        // no longer be reached.
        remove_timer();
        // Counts from 1800 down to 0 over 1,800,000 ms, which is one a second for 30 minutes.
        if (g_gameTimer)
            campaign_countdown_timer =
                g_gameTimer->add(1800, 0, 1800000, &campaign_countdown_seconds, TIMER_KEEP);
    }

    void drawOwnTransition() override {
        if (g_menuBackgroundMixer) {
            menu_state_render_background(this);
            return;
        }
        menu_background_draw();
        draw_title(590);
        campaign_menu_step(true);
    }

    // Shows the time left and clears the password when the timer has finished. Leaving by the menu
    // or Escape before that leaves the password as it is, and a new visit starts the full wait
    // again.
    void execute() override {
        drawScreenBase();
        draw_title(590);
        const int32_t W = settings_screen_width(), y = settings_screen_height() / 5;
        CampaignPlayer* p = campaign_password_clear_profile;
        if (g_isoFont) {
            char text[400];
            std::snprintf(text, sizeof text, "%s\n%s", get_text(647), get_text(648));
            g_isoFont->set_color(255, 255, 156);
            // Centred by the first of the two lines; the second begins at the same x.
            g_isoFont->draw_text((W - g_isoFont->text_width(get_text(647))) / 2, y, text);
        }
        if (g_largeFont) {
            char name[220], left[60];
            std::snprintf(name, sizeof name, "(%s)", p ? p->name : "");
            // 1754 seconds give 1754 / 60 = 29 and 1754 % 60 = 14, shown as "29 min 14 s".
            std::snprintf(left, sizeof left, "%d min %d s", campaign_countdown_seconds / 60,
                          campaign_countdown_seconds % 60);
            g_largeFont->set_color(CAMPAIGN_TEXT_RGB[0], CAMPAIGN_TEXT_RGB[1],
                                   CAMPAIGN_TEXT_RGB[2]);
            g_largeFont->draw_text((W - g_largeFont->text_width(name)) / 2, y + 80, name);
            g_largeFont->draw_text((W - g_largeFont->text_width(left)) / 2, y + 130, left);
        }
        int clicked = campaign_menu_step(true);
        if (!g_gameTimer || g_gameTimer->isFinished(campaign_countdown_timer)) {
            // The profile is changed and saved before the message that reports it. A click made in
            // this same frame has no effect, because the method returns first.
            if (p) {
                p->setPlayerPassword("");
                p->dirty = 1;
                if (g_settings) g_settings->commit();
            }
            char name[220];
            std::snprintf(name, sizeof name, "(%s)", p ? p->name : "");
            menu_set_question_texts(get_text(645), name, nullptr, nullptr, nullptr);
            question_mode = QUESTION_OK;
            question_ok_state = MENU_CAMPAIGN_SELECT;
            leave(MENU_QUESTION);
            drawPointerLast();
            return;
        }
        g_gameTimer->resume(campaign_countdown_timer);
        if (menu_escape_pressed()) clicked = 0;
        if (clicked == 0) leave(MENU_CAMPAIGN_SELECT);
        drawPointerLast();
    }

    // Frees the screen's parts one by one. The destructor calls it again, so the menu pointer is
    // set to null, and deleting null does nothing.
    void exit() override {
        campaign_figure_free();
        delete campaign_menu;
        campaign_menu = nullptr;
        remove_timer();
        menu_screen_exit();
    }

private:
    // The handle is zeroed even when there is no game timer, so a second call finds nothing to
    // remove.
    static void remove_timer() {
        if (campaign_countdown_timer && g_gameTimer) g_gameTimer->remove(campaign_countdown_timer);
        campaign_countdown_timer = 0;
    }
};

// ---- 69 ----

class StartupSelectState : public ProfileScreen {
public:
    StartupSelectState() : ProfileScreen(MENU_CAMPAIGN_STARTUP_SELECT) {}
    ~StartupSelectState() override { exit(); }

    // The table is built first because the OK item is placed by its position and width.
    void enter() override {
        campaign_profile_choice_table_build(false, false, true);
        campaign_menu_create(false);
        campaign_background_enter("menu");
        campaign_table_panel();
        const TableView* t = campaign_table;
        const int32_t okWidth = g_largeFont ? g_largeFont->text_width(get_text(24)) : 0;
        // Puts the text's middle under the middle of the table without its last 20 pixels, less 5%
        // of the screen width. With x 100, table width 420, screen 1280 and text 40 this gives 100
        // + 200 - 64 - 20 = 216.
        campaign_menu_add_text(t->x + (t->tableWidth - 20) / 2 -
                                   static_cast<int32_t>(0.05 * settings_screen_width()) -
                                   okWidth / 2,
                               get_text(24));
        // Enabled by execute once a row is chosen, the first row included.
        campaign_menu->disable_item(0);
        campaign_text_box_renew();
        clicked_ = -1;
    }

    // The choice can come from the table or from the start options, and the options win. After
    // that come the password if one is needed, the selection and the way on.
    void execute() override {
        drawScreenBase();
        menu_panel_draw(0, 0);
        const int32_t W = settings_screen_width();
        const int32_t cx = W < 1280 ? 410 : static_cast<int32_t>(0.65 * W);
        if (g_smallFont)
            campaign_draw_doubled(g_smallFont, cx - g_smallFont->text_width(get_text(30)) / 2,
                                  static_cast<int32_t>(0.1 * settings_screen_height()),
                                  get_text(30), CAMPAIGN_TEXT_RGB);
        campaign_draw_doubled(g_largeFont, campaign_table->x, campaign_table->y - 50, get_text(589),
                              CAMPAIGN_TEXT_RGB);
        const bool entry = campaign_entry_open_now();
        if (!entry) {
            table_step(true);
            clicked_ = campaign_menu_step(true);
            campaign_table->firstColumn()->clicked();
        }
        int row = -1;
        CampaignPlayer* chosen = chosen_row_profile(&row);
        if (row >= 0) campaign_menu->enable_item(0);
        StartOptions& o = g_startOptions;
        bool ok = clicked_ == 0;
        if (!entry) {
            // Hosting without a name takes the first profile that has no password, since nobody
            // may be there to type one. When all have one, it goes on with no profile.
            if (o.autoHost && !o.hostPlayerName[0]) {
                chosen = nullptr;
                if (CampaignManager* m = profiles())
                    for (CampaignPlayer* p : m->players)
                        if (!p->hasPlayerPassword()) {
                            chosen = p;
                            break;
                        }
                ok = true;
            } else if (o.hostPlayerName[0]) {
                // The name must match exactly, capitals included. The first match is taken and
                // confirmed without a click.
                if (CampaignManager* m = profiles())
                    for (CampaignPlayer* p : m->players)
                        if (std::string(p->name) == o.hostPlayerName) {
                            chosen = p;
                            ok = true;
                            break;
                        }
            }
            // Automatic hosting doesn't wait for a choice, even when the given name matches no
            // profile.
            if (o.autoHost) ok = true;
        }
        // The password from the start options is tried first, and the entry opens if that one
        // doesn't fit. An entry already open is stepped on, whatever is chosen now.
        if (entry || (ok && chosen && chosen->hasPlayerPassword() &&
                      !chosen->checkPlayerPassword(o.playerPassword))) {
            // Kept when the entry opens: in the frames after that the options aren't looked up,
            // and chosen is just the table's row.
            if (!entry) chosen_ = chosen;
            password_step();
            drawPointerLast();
            return;
        }
        bool escape = false;
        // Looks for Escape at the head of the queue. Any other key goes back to the front, so the
        // order stays as it was for later readers.
        if (g_keyQueue.count > 0) {
            const int key = key_queue_pop();
            if (key == 27) {
                escape = true;
                if (ok) campaign_select_player(chosen);
            } else {
                key_queue_push_front(key);
            }
        }
        // Escape without a confirmed choice moves on and leaves the current profile as it is.
        if (ok && !escape) campaign_select_player(chosen);
        if (ok || escape) go_on();
        drawPointerLast();
    }

    void exit() override { campaign_screen_free(); }

private:
    void password_step() {
        if (!campaign_entry_open_now()) campaign_entry_open(get_text(642), "", 40, true, 0);
        const int key = campaign_entry_step();
        if (key == 27) {
            campaign_entry_close();
            clicked_ = -1;
            // With automatic hosting a refused password ends at the end screen. Otherwise the
            // given name is emptied, or execute would match it next frame and open the entry
            // again.
            if (g_startOptions.autoHost)
                leave(MENU_END_SCREEN);
            else
                g_startOptions.hostPlayerName[0] = 0;
            return;
        }
        if (key != 13) return;
        const std::string typed = campaign_text_box->c_str();
        campaign_entry_close();
        CampaignPlayer* p = chosen_;
        if (p && p->checkPlayerPassword(typed.c_str())) {
            campaign_select_player(p);
            go_on();
            return;
        }
        menu_ask(643, -1, -1, QUESTION_OK, MENU_CAMPAIGN_STARTUP_SELECT, -1);
        // A wrong password leaves nobody current, and the message leads back to this screen.
        campaign_select_none();
        leave(MENU_QUESTION);
    }

    // Where the screen goes once a profile (or none) is current.
    void go_on() {
        // The profile may be null here, which means going on without one and without a sign-in.
        // Two account states ask for a sign-in; the others go straight on.
        CampaignPlayer* p = g_currentCampaignPlayer;
        const bool signIn =
            p && (p->accountState == ACCOUNT_KNOWN || p->accountState == ACCOUNT_SIGN_IN_AGAIN);
        if (g_startOptions.autoHost) {
            if (p) player_name_field_set(p->name);
            // Names the screen to follow the lake check, which comes first whether or not a
            // sign-in is needed.
            g_nextAfterLakeCheck = MENU_LAN_SERVER_SELECT_PLAYERS;
            leave(signIn ? campaign_net_start_login(MENU_CHECK_LAKES, MENU_CHECK_LAKES)
                         : MENU_CHECK_LAKES);
            return;
        }
        leave(signIn ? campaign_net_start_login(MENU_MAIN, MENU_MAIN) : MENU_MAIN);
    }

    // The profile the open password entry belongs to.
    CampaignPlayer* chosen_ = nullptr;
};

// ---- 70 ----

class SelectOrCreateState : public ProfileScreen {
public:
    SelectOrCreateState() : ProfileScreen(MENU_CAMPAIGN_SELECT_OR_CREATE) {}
    ~SelectOrCreateState() override { exit(); }

    void enter() override {
        // The fonts are shared with other screens, so exit puts their state back.
        campaign_fonts_shadow_on();
        campaign_profile_choice_table_build(true, true, false);
        campaign_menu_create(true);
        campaign_background_enter("challenge");
        campaign_table_panel();
        campaign_text_box_renew();
        passwordMode_ = createMode_ = false;
        clicked_ = -1;
        picked_ = nullptr;
    }

    // A profile that is already current goes on in the first frame, without a choice. Otherwise a
    // clicked row selects a profile, or starts the password or the name entry in the same frame.
    void execute() override {
        menu_background_draw();
        program_draw_save_failure_warning();
        menu_panel_draw(0, 0);
        const uint8_t white[3] = {255, 255, 255};
        campaign_draw_doubled(g_smallFont, static_cast<int32_t>(0.1 * settings_screen_width()),
                              static_cast<int32_t>(0.07 * settings_screen_height()), get_text(587),
                              white);
        campaign_draw_doubled(g_largeFont, campaign_table->x, campaign_table->y - 50, get_text(589),
                              white);
        const bool entry = campaign_entry_open_now();
        int row = -1;
        if (!entry) {
            table_step(true);
            clicked_ = campaign_menu_step(true);
            row = clicked_row();
        }
        // The first row makes a new profile. A protected one waits in picked_ for its password,
        // and one without a password becomes current at once, so the test below goes on with it
        // right away.
        if (row >= 0) {
            menuitem* item = campaign_table->firstColumn()->get_item(row);
            auto* p = item ? static_cast<CampaignPlayer*>(item->userData) : nullptr;
            if (row == 0)
                createMode_ = true;
            else if (p && p->hasPlayerPassword()) {
                passwordMode_ = true;
                picked_ = p;
            } else if (p)
                campaign_select_player(p);
        }
        if (!passwordMode_ && !createMode_) {
            if (g_currentCampaignPlayer) {
                // Covers both ways to a current profile: one selected just now, and one accepted
                // by mode_step in the frame before.
                continue_with_profile();
            } else if ((!entry && menu_escape_pressed()) || clicked_ == 0) {
                leave(g_profileSelectorBackState);
            }
        } else {
            mode_step();
        }
        drawPointerLast();
    }

    void exit() override {
        font_state_restore_all();
        campaign_screen_free();
    }

private:
    void continue_with_profile() {
        CampaignPlayer* p = g_currentCampaignPlayer;
        use_campaign_player_name();
        int32_t next = g_profileSelectorNextState;
        // The way through a prize screen applies to the challenge levels; any other target is used
        // as it is.
        if (next == MENU_CHALLENGE_LEVELS) next = challenge_next_state_via_prize(next);
        if (p->accountState == ACCOUNT_KNOWN || p->accountState == ACCOUNT_SIGN_IN_AGAIN) {
            leave(campaign_net_start_login(next, next));
            return;
        }
        // A profile that doesn't need to sign in sees a message first, and its OK leads to the
        // same target.
        menu_ask(669, 670, 671, QUESTION_OK, next, -1);
        leave(MENU_QUESTION);
    }

    // Steps the entry for whichever mode is set. Each way out clears the mode, and so hands the
    // table back to the player.
    void mode_step() {
        if (!campaign_entry_open_now()) {
            if (passwordMode_)
                campaign_entry_open(get_text(642), "", 40, true, 0);
            else
                campaign_entry_open(get_text(635), "", 199, false, 220);
            if (createMode_ && ui_pointer_idle()) campaign_text_box->placeKeyboard();
        }
        const int key = campaign_entry_step();
        if (key == 27) {
            campaign_entry_close();
            passwordMode_ = createMode_ = false;
            clicked_ = -1;
            return;
        }
        if (key != 13) return;
        const std::string typed = campaign_text_box->c_str();
        campaign_entry_close();
        if (passwordMode_) {
            passwordMode_ = false;
            if (picked_ && picked_->checkPlayerPassword(typed.c_str())) {
                // Nothing is left here: the next frame's execute finds the current profile and
                // goes on from there.
                campaign_select_player(picked_);
                return;
            }
            menu_ask(643, -1, -1, QUESTION_OK, MENU_CAMPAIGN_SELECT_OR_CREATE, -1);
            // Nobody may be current after a miss, or this screen would go on by itself when the
            // message leads back to it.
            campaign_select_none();
            leave(MENU_QUESTION);
            return;
        }
        createMode_ = false;
        // Trimmed as the selection screen does: a name of blanks makes no profile.
        const std::string name = campaign_trimmed(typed.c_str());
        CampaignManager* m = profiles();
        if (name.empty() || !m) return;
        CampaignPlayer* p = m->createPlayer();
        p->setName(name.c_str());
        // Saved before the screen is left. A new profile then goes straight to the next screen,
        // without the sign-in and the message of continue_with_profile.
        if (g_settings) g_settings->commit();
        campaign_select_player(p);
        use_campaign_player_name();
        leave(g_profileSelectorNextState);
    }

    // At most one of the two is set: the mode opens its entry in the frame it begins, and with an
    // entry open no row can be clicked.
    bool passwordMode_ = false, createMode_ = false;
    CampaignPlayer* picked_ = nullptr;
};

} // namespace

// Any id without a case of its own gives the select-or-create screen.
State* profile_screens_create(int32_t id) {
    switch (id) {
    case MENU_CAMPAIGN_SELECT:
        return new ProfileSelectState();
    case MENU_CAMPAIGN_PASSWORD_CLEAR:
        return new PasswordClearState();
    case MENU_CAMPAIGN_STARTUP_SELECT:
        return new StartupSelectState();
    default:
        return new SelectOrCreateState();
    }
}
