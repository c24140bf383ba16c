/*
 * Edits the player name and decides whether it may be used. enter() loads the shared name field
 * into a text area, and execute() copies changes back to the field, checks the name for the game
 * being set up and handles Back, OK and Enter. On acceptance the trimmed name goes to the field
 * and the settings, g_playerChosen is set, and the state chosen by the calling screen follows.
 */
#include "menus/frontend/player_select.h"

#include <strings.h>

#include <string>

#include "core/settings.h"
#include "core/text_table.h"
#include "menus/frontend/frontend_globals.h"
#include "netplay/game_client.h"
#include "render/font.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/text/text_area.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

constexpr int32_t MENU_LAN_CLIENT_REGISTERING = 55;
// Full names kept for the game's makers on the network.
const char* const RESERVED_NAMES[] = {"Pro Vetrki Team", "Pro Vetrki Admin"};

// Null and text of blanks alone both give an empty string. For " ab " the first and last kept
// positions are 1 and 2, so substr takes 2 characters from 1.
std::string trimmed(const char* text) {
    std::string s = text ? text : "";
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// These are positions in the order of the add_item_at calls in enter(), where the title is 0. An
// item added before them shifts all three.
constexpr int ITEM_GUEST = 1, ITEM_BACK = 2, ITEM_OK = 3;

class PlayerSelectState : public MenuScreen {
public:
    PlayerSelectState() : MenuScreen(MENU_SELECT_PLAYER) {}
    ~PlayerSelectState() override { exit(); }

    void enter() override {
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        const bool wide = W >= 1280;
        boxX_ = wide ? 240 : 220;
        boxY_ = wide ? 230 : 170;
        menu_panel_create(boxX_, boxY_, 330, 35, 255, 255, 255, 0, 0.25);
        menu_background_enter("name");
        // The field is trimmed on entry, so the text area starts from the same text that the check
        // will judge.
        const std::string start = trimmed(g_playerNameField);
        player_name_field_set(start.c_str());

        // Frees an area left in focus by another screen. exit() clears the global for its own
        // area, so that one is not freed twice.
        delete g_focusedTextArea;
        area_ = new TextArea();
        area_->fnt = g_largeFont;
        area_->textColour[0] = 206;
        area_->textColour[1] = 232;
        area_->textColour[2] = 255;
        area_->x = boxX_ + 10;
        area_->y = boxY_ - 6;
        area_->width = 280;
        area_->height = 35;
        area_->maxLength = 190;
        area_->textScale = 0.65f;
        area_->enterInsertsBreak = false;
        area_->setText(g_playerNameField, true);
        // The area is owned by area_; the global only points to it while this screen is up.
        g_focusedTextArea = area_;

        menu* m = new menu();
        m->advanceByHeight = false;
        // Positions scale with the screen: at 1280 by 720 the left edge is 64 and the button row
        // is at 626, with OK 200 to the right of Back.
        const int32_t left = static_cast<int32_t>(0.05 * W);
        m->add_item_at(left, 30,
                       new fontitem(g_smallFont, MENU_TEXT_NORMAL, MENU_TEXT_NORMAL,
                                    MENU_TEXT_CHOSEN, MENUITEM_LABEL, g_modeTitle));
        m->add_item_at(left, boxY_ - 60, menu_text_item(g_largeFont, 352, MENUITEM_LABEL));
        const int32_t backY = static_cast<int32_t>(0.87 * H);
        m->add_item_at(left, backY, menu_text_item(g_largeFont, 353, MENUITEM_NORMAL));
        m->add_item_at(left + 200, backY, menu_text_item(g_largeFont, 354, MENUITEM_HIDDEN));
        // OK is added hidden and shown at once; from then on it is only enabled or disabled.
        m->show_item(ITEM_OK);
        g_currentMenu = m;
    }

    void execute() override {
        drawScreenBase();
        menu* m = g_currentMenu;
        if (!m) return;
        // Judged before the text area takes this call's input, so an edit shows in the OK button
        // on the next call.
        const bool ok =
            player_name_acceptable(g_playerNameField, g_selectReturnState, g_nextAfterLakeCheck);
        if (ok)
            m->enable_item(ITEM_OK);
        else
            m->disable_item(ITEM_OK);
        m->disable_item(ITEM_GUEST);
        m->update();
        m->draw(0, 0);
        m->draw(1, -1);
        bool back = false, accept = false;
        if (m->clicked() == 1) {
            back = m->hovered == ITEM_BACK;
            // The test of ok is repeated here and for Enter below, so that neither way accepts a
            // name the check refused.
            accept = m->hovered == ITEM_OK && ok;
        }
        if (menu_escape_pressed()) back = true;
        // Back wins over an accept in the same call and returns before the text area runs. A
        // client made for joining is ended, and its pointer cleared so that nobody updates it
        // afterwards.
        if (back) {
            delete g_gameClient;
            g_gameClient = nullptr;
            goToState(g_selectBackState);
            drawPointerLast();
            return;
        }
        if (g_largeFont) {
            g_largeFont->set_color(200, 200, 200);
            g_largeFont->draw_text(static_cast<int32_t>(0.05 * settings_screen_width()), boxY_ - 5,
                                   get_text(355));
        }
        if (area_) {
            const int key = area_->run();
            if (area_->changed) player_name_field_set(area_->c_str());
            // Key 13 is Enter; the area does not take it as a line break, because
            // enterInsertsBreak is off.
            if (key == 13 && ok) accept = true;
        }
        if (accept) {
            const std::string name = trimmed(g_playerNameField);
            // The untrimmed text was checked through its trimmed form, so that form is what must
            // be stored.
            player_name_field_set(name.c_str());
            if (g_settings) {
                g_settings->setGuestName(name.c_str());
                g_settings->commit();
            }
            // Set before the change of state, so the next screen finds it on entry.
            g_playerChosen = true;
            // Hosting needs the lake list: the host offers its lakes and
            // checks every joining player's against them.
            goToState(g_selectReturnState == MENU_LAN_SERVER_SELECT_PLAYERS
                          ? menu_via_lake_check(g_selectReturnState)
                          : g_selectReturnState);
        }
        drawPointerLast();
    }

    void exit() override {
        // The focus is cleared before the area is deleted, or the global would point to freed
        // memory. With area_ set to null, a second call from the destructor skips both.
        if (area_ && g_focusedTextArea == area_) g_focusedTextArea = nullptr;
        delete area_;
        area_ = nullptr;
        menu_panel_delete(0);
        menu_screen_exit();
    }

private:
    TextArea* area_ = nullptr;
    int32_t boxX_ = 0, boxY_ = 0;
};

} // namespace

// The rules depend on where the player is heading. A set-up for a local game needs only a name
// that is not empty.
bool player_name_acceptable(const char* name, int32_t returnState, int32_t nextAfterLakeCheck) {
    const std::string t = trimmed(name);
    if (t.empty()) return false;
    // Hosting may pass through the lake check first, in which case returnState names the check and
    // the real goal is in nextAfterLakeCheck.
    const bool hosting =
        returnState == MENU_LAN_SERVER_SELECT_PLAYERS ||
        (returnState == MENU_CHECK_LAKES && nextAfterLakeCheck == MENU_LAN_SERVER_SELECT_PLAYERS);
    // Only the first 9 characters count, in either case: "spectator2" is refused for a host,
    // "Spect" is not.
    if (hosting && t.size() >= 9 && strncasecmp(t.c_str(), "Spectator", 9) == 0) return false;
    // The reserved names are compared whole and without regard to case. Here the lake check counts
    // whatever state follows it.
    if (returnState == MENU_LAN_CLIENT_REGISTERING ||
        returnState == MENU_LAN_SERVER_SELECT_PLAYERS || returnState == MENU_CHECK_LAKES)
        for (const char* reserved : RESERVED_NAMES)
            if (strcasecmp(t.c_str(), reserved) == 0) return false;
    return true;
}

State* player_select_create(int32_t id) {
    (void)id;
    return new PlayerSelectState();
}
