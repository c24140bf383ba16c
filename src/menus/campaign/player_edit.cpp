// The player edit screen (66): the current profile's fields as a table of
// labels and values beside the turning figure, one field edited at a time,
// and the link of the profile with an online records account.
#include "menus/campaign/player_edit.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "menus/campaign/campaign_shared.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "menus/menus_register.h"
#include "menus/online/campaign_net.h"
#include "online/account_requests.h"
#include "online/http_request.h"
#include "people/human_appearance.h"
#include "platform/random_bytes.h"
#include "render/font.h"
#include "sound/sound_emitters.h"
#include "sound/sound_system.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_placeholder_state.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/text/text_area.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"
#include "ui/widgets/table_view.h"

// Draws and runs the profile editing screen from a list of rows built out of the current profile,
// where each row carries an id that says what activating it does. A click or a queued id goes to
// activate, which either changes the profile at once or opens the shared text entry; entry_step
// then takes the typed text by the id kept from activate. Changes ask for a rebuild, and the table
// is built anew at the end of the frame from the same row list. Two guided flows, creating an
// account and using an existing one, chain several entries through the queued id. The flag below
// is shared with other screens and tells whether the menu music is at full level or ducked.
bool menu_music_full = true;

namespace {

// Ten stars whatever the password's length, so the table doesn't show how long it is.
constexpr const char* MASKED = "**********";

int32_t W() {
    return settings_screen_width();
}

// Null without a current profile or when the profile has no looks; the rows for clothes and voice
// then do nothing when activated.
CupPlayer* looks() {
    return g_currentCampaignPlayer ? g_currentCampaignPlayer->cupPlayer : nullptr;
}

// Shortened until at most 310 pixels in the table's font: each step drops
// the last character and turns the new last one into '.'.
std::string fit_value(std::string v, const font* f) {
    // A single dot remains however many steps run: "Anders" becomes "Ande." wait by one letter a
    // step, first "Ander" with its last letter turned to give "Ande.", then "And.". One character
    // is kept at least, and without a font the value stays whole.
    while (v.size() > 1 && f && f->text_width(v.c_str()) > 310) {
        v.pop_back();
        v.back() = '.';
    }
    return v;
}

// One line of the table. The id names the action and isn't the line's position: -1 marks spacers
// and plain text, which execute ignores, and the same id can stand at different positions
// depending on the account state.
struct Row {
    std::string label, value;
    int32_t id = -1;
};

// The label column, and what the table keeps free at a cell's end.
constexpr int32_t LABEL_WIDTH = 200;
// Leaves 200 - 15 = 185 pixels for a label in row_font's test; a label of 186 pixels sends the
// test on to the next font.
constexpr int32_t LABEL_CUT = 15;

std::vector<Row> edit_rows(const CampaignPlayer& p) {
    const CupPlayer* c = p.cupPlayer;
    const int32_t clothes = c ? c->clothes : 0;
    const int32_t voice = c ? c->voice : 0;
    // An empty field shows text 605 in place of nothing, so the value cell still offers something
    // to click.
    auto v = [](const std::string& s) { return s.empty() ? std::string(get_text(605)) : s; };
    std::vector<Row> rows = {
        {get_text(606), v(p.name), 0},
        {get_text(607), v(p.nationality), 1},
        {get_text(608), get_text(1217 + clothes), 2},
        {get_text(609), v(p.hasPlayerPassword() ? MASKED : ""), 3},
        {"", "", -1},
        {get_text(610), v(p.teamName), 4},
        {get_text(611), v(p.teamPassword.empty() ? "" : MASKED), 5},
        {"", "", -1},
        {get_text(612), v(get_text(1274 + voice)), 6},
        {"", get_text(613), 7},
        {get_text(614), get_text(634), 8},
        {"", "", -1},
    };
    // State 0 offers the two ways to an account, 1 to 4 show e-mail and nick with a request row,
    // and the rest show the full account block. That block adds blank lines where a row doesn't
    // apply, so it is seven lines long in each of its states.
    const int32_t s = p.accountState;
    if (s == 0) {
        rows.push_back({get_text(615), get_text(617), 10});
        rows.push_back({"", get_text(618), 11});
    } else if (s >= 1 && s <= 4) {
        rows.push_back({get_text(615), "", -1});
        rows.push_back({get_text(620), v(p.mail), 13});
        rows.push_back({get_text(623), v(p.nick), 15});
        rows.push_back({"", get_text(619), 12});
    } else {
        rows.push_back({get_text(615), "", -1});
        rows.push_back({get_text(620), v(p.mail), 14});
        rows.push_back({get_text(624), v(p.accountPassword.empty() ? "" : MASKED), 16});
        if (s == ACCOUNT_SIGNED_IN)
            rows.push_back({get_text(623), v(p.nick), 15});
        else
            rows.push_back({"", "", -1});
        // States 5 and 12 put the request on the status line itself. States 6, 7, 13 and 14 show a
        // status there and get the request on the next line, while state 11 gets row 17 there when
        // trusted is 2. A state with no text loses the label too.
        Row state{get_text(625), "", -1};
        if (s == 5 || s == 12) {
            state.value = get_text(626);
            state.id = 12;
        } else if (s == 6 || s == 7) {
            state.value = get_text(629);
        } else if (s == 11) {
            state.value = get_text(627);
        } else if (s == 13) {
            state.value = get_text(628);
        } else if (s == 14) {
            state.value = get_text(630);
        } else {
            state.label.clear();
        }
        rows.push_back(state);
        if (s == 6 || s == 7 || s == 13 || s == 14)
            rows.push_back({"", get_text(626), 12});
        else if (s == 11 && p.trusted == 2)
            rows.push_back({"", get_text(633), 17});
        else
            rows.push_back({"", "", -1});
        if (s == 5 || s == 6 || s == 7 || s == 13 || s == 14)
            rows.push_back({"", get_text(617), 19});
        else
            rows.push_back({"", "", -1});
    }
    return rows;
}

// The table's font: the first of the iso, main and small fonts in which every
// label fits its column (the iso font when none does).
font* row_font(const std::vector<Row>& rows) {
    // The order is the preference. Values aren't measured here, since fit_value shortens them to
    // the font chosen; a font that isn't loaded is passed over.
    for (font* f : {g_isoFont, g_mainFont, g_smallFont}) {
        if (!f) continue;
        bool fits = true;
        for (const Row& r : rows)
            fits = fits && f->text_width(r.label.c_str()) <= LABEL_WIDTH - LABEL_CUT;
        if (fits) return f;
    }
    return g_isoFont;
}

// Rows that send account requests wait for the account service.
bool request_row(int32_t id) {
    return id == 12 || id == 17;
}

// A random account password of 8 characters from the system's random
// source: the game's own generator is too small to keep it unguessed.
std::string random_account_password() {
    // Each byte picks a character by its remainder: 100 % 36 = 28, which is 's', as the letters
    // start at index 10. When the random source gives nothing the result is empty, and no weaker
    // source is tried in its place.
    static const char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    uint8_t bytes[8] = {};
    if (!platform::random_bytes(bytes, sizeof bytes)) return "";
    std::string out;
    for (uint8_t b : bytes)
        out += kAlphabet[b % 36];
    return out;
}

// The screen's state between frames is small: the queued row, the row whose entry is open, the
// flow flags and the first typing of a new password. While an entry is open or a flow runs, table
// and menu are drawn but take no clicks.
class PlayerEditState : public MenuScreen {
public:
    PlayerEditState() : MenuScreen(MENU_CAMPAIGN_PLAYER_EDIT) {}
    // In a destructor the call reaches this class's own exit. It can therefore run twice, which is
    // why exit clears the emitters' pointer and checks it before use.
    ~PlayerEditState() override { exit(); }

    // Starts each visit without a queued row, flow or half-finished password, whatever the last
    // visit left behind. The table comes from the current profile; without one build_table makes
    // none, and execute leaves for the selection on its first frame.
    void enter() override {
        pending_ = -1;
        createFlow_ = useFlow_ = false;
        verifying_ = false;
        rowId_ = -1;
        build_table();
        campaign_menu_create(true);
        campaign_figure_item_set(looks() ? looks()->clothes : 0);
        char link[300];
        std::snprintf(link, sizeof link, "%s\n(%s)", get_text(1084), get_text(604));
        auto* item = new fontitem(g_isoFont, 0xCEE8FF, 0x969696, 0xFFFF9C, MENUITEM_NORMAL, link);
        item->grownH = item->grownV = true;
        // The item is made before it is placed because its width is part of the sum: at 1280
        // pixels wide and an item of 200, x is 1280 - 64 - 200 = 1016.
        linkItem_ = campaign_menu->add_item_at(
            W() - static_cast<int32_t>(0.05 * W()) - item->width(),
            10 + static_cast<int32_t>(0.87 * settings_screen_height()), item);
        // Without a records host the item is hidden and not left out, so linkItem_ holds its index
        // either way.
        if (!g_settings || !g_settings->services.netRecordsHost[0])
            campaign_menu->hide_item(linkItem_);
        campaign_background_enter("name");
        campaign_table_panel();
        campaign_text_box_renew();
        emitters_ = new SoundEmitters();
        emitters_->clearKinds();
        emitters_->setListener(0, 0);
        emitters_->setDefaultKinds();
        sample_ = 0;
    }

    // With a background mixer the whole drawing is handed over. Otherwise the menu is stepped for
    // its looks alone: the returned click is dropped.
    void drawOwnTransition() override {
        if (g_menuBackgroundMixer) {
            menu_state_render_background(this);
            return;
        }
        menu_background_draw();
        draw_title();
        campaign_menu_step(true);
    }

    // One frame: draw, collect a click or a queued row, activate it, step the open entry, then
    // rebuild the table if something changed. Leaving is decided last, after the entry had its
    // turn.
    void execute() override {
        CampaignPlayer* p = g_currentCampaignPlayer;
        if (!p) {
            goToState(MENU_CAMPAIGN_SELECT);
            return;
        }
        // Read once at the start, so the whole frame agrees on who gets the input. An entry opened
        // by activate later in the frame is picked up by the fresh query before entry_step.
        const bool entry = campaign_entry_open_now();
        // The flow flags also block input in the frames between two entries of a flow, when no
        // entry is open yet but the next row is already queued.
        const bool input = !entry && !createFlow_ && !useFlow_;
        drawScreenBase();
        menu_panel_draw(0, 0);
        duck_music();
        draw_title();
        if (input) campaign_table->updateAll();
        campaign_table->draw();
        int clicked = input ? campaign_menu_step(true) : (campaign_menu_step(false), -1);
        rebuild_ = false;

        int32_t row = -1;
        int button = 0;
        if (!entry) {
            scroll_menu* col = campaign_table->firstColumn();
            button = input ? col->clicked() : 0;
            // A queued row goes before a click and counts as a left click. This is how a flow
            // opens its next entry one frame after the last one closed.
            if (pending_ >= 0) {
                row = pending_;
                button = 1;
            } else if (button && col->hovered >= 0) {
                menuitem* it = col->get_item(col->hovered);
                // Undoes the cast made in build_table: the user data is the row id itself, not an
                // address.
                row = it ? static_cast<int32_t>(reinterpret_cast<intptr_t>(it->userData)) : -1;
            }
            if (row >= 0) activate(p, row, button == 2 ? -1 : 1);
        }
        if (campaign_entry_open_now()) entry_step(p);
        // Saved before the rebuild, because the new table takes its first visible row from this
        // value; otherwise a change to a lower row would scroll the list back.
        if (campaign_table) campaign_table_first_row = campaign_table->firstColumn()->firstRow;
        // Put off until here since build_table frees the table, and the code above still uses its
        // column and items.
        if (rebuild_) build_table();
        // Escape counts as menu item 0, and so leaves the screen, unless an entry is still open at
        // this point.
        if (!campaign_entry_open_now() && menu_escape_pressed()) clicked = 0;
        if (clicked == 0) goToState(MENU_CAMPAIGN_SELECT);
        // The second test matters because -1 stands both for no click and for no link item.
        if (clicked == linkItem_ && linkItem_ >= 0) open_records_page();
        drawPointerLast();
        // Holds the screen to at most 100 frames a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    void exit() override {
        // The sounds are ended while the emitters still exist.
        if (emitters_) emitters_->destroyPlaying();
        delete emitters_;
        emitters_ = nullptr;
        // A screen left in the middle of a voice sample would leave the menu music low, as
        // duck_music no longer runs. The way back takes 500 ms here.
        if (!menu_music_full && g_settings && g_settings->MusicEnabled) {
            menu_music_full = true;
            if (g_soundSystem && g_menuMusicInstance > 0)
                g_soundSystem->fadeIn(g_menuMusicInstance, 500);
        }
        campaign_screen_free();
    }

private:
    static void draw_title() {
        if (!g_smallFont) return;
        g_smallFont->set_color(CAMPAIGN_TEXT_RGB[0], CAMPAIGN_TEXT_RGB[1], CAMPAIGN_TEXT_RGB[2]);
        g_smallFont->draw_text(45, 17, get_text(590));
    }

    // Replaces the table as a whole; single cells aren't updated. The rows come first, then the
    // font that fits their labels, then the values cut to that font.
    void build_table() {
        campaign_table_free();
        CampaignPlayer* p = g_currentCampaignPlayer;
        if (!p) return;
        const std::vector<Row> rows = edit_rows(*p);
        font* rowFont = row_font(rows);
        auto* t = new TableView(2, false, 0, campaign_table_first_row, false);
        t->columnWidths[0] = LABEL_WIDTH;
        t->columnWidths[1] = 320;
        for (int c = 0; c < 2; ++c) {
            t->textColour[c] = 0xCEE8FF;
            t->markedColour[c] = 0xFFFF9C;
            t->hoverColour[c] = 0xFF7878;
            t->columnFonts[c] = rowFont;
        }
        t->updateColumnPositions();
        // The height is set before y, which centres by it: on a 1280 by 720 screen the list is 500
        // high and y is (720 - 500) / 2 = 110.
        t->listHeight = W() < 1280 ? 360 : 500;
        t->x = (W() - t->tableWidth) / 2;
        t->y = (settings_screen_height() - t->listHeight) / 2;
        for (int c = 0; c < 2; ++c)
            t->hoverColour[c] = 0xD2D2D2;
        for (const Row& r : rows) {
            const std::string value = fit_value(r.value, rowFont);
            const char* texts[TABLE_COLUMNS] = {r.label.c_str(), value.c_str()};
            // The id travels as the row's user data, so a click finds its action even where
            // account states put different rows at the same position.
            t->addRow(reinterpret_cast<void*>(static_cast<intptr_t>(r.id)), texts, true);
        }
        t->applyFirstColumnColour();
        // Position 12, not id 12: the first line after the twelve fixed ones, where the account
        // part begins. All its colours are made the same green, so it looks alike in each
        // condition.
        if (scroll_menu* labels = t->firstColumn())
            if (auto* row12 = dynamic_cast<fontitem*>(labels->get_item(12)))
                row12->normalColour = row12->disabledColour = row12->highlightColour = 0x32FF32;
        // Request rows wait for the account service.
        for (size_t i = 0; i < rows.size(); ++i)
            if (request_row(rows[i].id) && !campaign_net_requests_available())
                t->markRow(static_cast<int>(i));
        // The settings screen comes with its own issue; until then its row waits.
        if (!menu_state_built(MENU_SETTINGS)) t->markRow(10);
        t->createControls(false);
        campaign_table = t;
        // The old panel was made for the former table, so it is dropped and made again for the new
        // one.
        menu_panel_delete(0);
        campaign_table_panel();
    }

    void open_entry(const char* caption, const std::string& text, int32_t max, bool masked,
                    int32_t wrap) {
        campaign_entry_open(caption, text.c_str(), max, masked, wrap);
    }

    // A row activated by a click (direction 1 left, -1 right) or pending.
    void activate(CampaignPlayer* p, int32_t id, int direction) {
        // Enter arrives frames later, and entry_step then needs to know which row the text belongs
        // to.
        rowId_ = id;
        // The queued row is used up here. The two flow rows queue their next one below, after this
        // line.
        pending_ = -1;
        CupPlayer* c = looks();
        switch (id) {
        case 0:
            open_entry(get_text(635), p->name, 199, false, 220);
            break;
        case 1:
            open_entry(get_text(636), p->nationality, 3, false, 60);
            break;
        case 2:
            if (!c) break;
            c->clothes = player_edit_clothes_step(c->clothes, direction, p->challenge);
            p->dirty = 1;
            campaign_figure_item_set(c->clothes);
            rebuild_ = true;
            break;
        case 3:
            // A new player password is typed twice. Activating the row starts at the first typing,
            // with an empty box and not the present password.
            verifying_ = false;
            open_entry(get_text(637), "", 40, true, 0);
            break;
        case 4:
            open_entry(get_text(639), p->teamName, 199, false, 220);
            break;
        case 5:
            open_entry(get_text(640), p->teamPassword, 40, true, 0);
            break;
        case 6:
            if (!c) break;
            {
                const int32_t next =
                    direction > 0 ? human_next_voice(c->voice) : human_previous_voice(c->voice);
                // When there is no other voice to step to, the profile isn't marked as changed and
                // a playing sample goes on.
                if (next != c->voice) {
                    if (emitters_) emitters_->stopAll();
                    // The old voice's sample no longer counts as playing, so duck_music brings the
                    // music back.
                    sample_ = 0;
                    c->voice = next;
                    p->dirty = 1;
                    rebuild_ = true;
                }
            }
            break;
        case 7:
            if (!c) break;
            {
                const int32_t sound = human_voice_sample_sound(c->voice);
                // Runs 0, 1, 2, 0 and so on. It moves after the sound for this press has been
                // fetched, and also when that sound is missing.
                g_voiceSampleCounter = (g_voiceSampleCounter + 1) % 3;
                if (sound >= 0 && emitters_) {
                    emitters_->stopAll();
                    // Kept so that duck_music can tell when the sample ends.
                    sample_ = emitters_->play(sound, 1.0);
                }
            }
            break;
        case 8:
            if (!menu_state_built(MENU_SETTINGS)) break;
            g_nextAfterSettings = MENU_CAMPAIGN_PLAYER_EDIT;
            goToState(MENU_SETTINGS);
            break;
        case 10:
            // The create flow: e-mail (13), then nick (15), where entry_step sets ACCOUNT_NEW and
            // a random password. The flag stays set until that end or a cancel.
            createFlow_ = true;
            pending_ = 13;
            break;
        case 11:
            // The use flow: e-mail (14), then password (16), where entry_step sets ACCOUNT_KNOWN.
            useFlow_ = true;
            pending_ = 14;
            break;
        case 13:
        case 14:
            open_entry(get_text(id == 13 ? 621 : 622), p->mail, 199, false, 400);
            if (W() < 1280) text_box_set_width(420, W());
            campaign_text_box->password = true;
            campaign_text_box->showPassword = true;
            break;
        case 15:
            open_entry(get_text(623), p->nick, 49, false, 320);
            if (W() < 1280) text_box_set_width(340, W());
            break;
        case 16:
            open_entry(get_text(624), p->accountPassword, 49, true, 220);
            break;
        case 12:
        case 17:
            request_row_activated(p, id);
            break;
        case 19:
            // The empty e-mail stands for giving the account up.
            ask_account_change(p, "");
            break;
        default:
            campaign_entry_close();
            break;
        }
    }

    // The question before the account changes; its answer applies the kept
    // e-mail (none: the account is given up).
    void ask_account_change(CampaignPlayer* p, const std::string& keptMail) {
        // The two-line question is for profiles that have medals and an account login; the others
        // get the short one.
        if (p->challenge && p->challenge->countMedals() > 0 && p->hasAccountLogin())
            menu_ask(601, 602, -1, QUESTION_YES_NO, MENU_CAMPAIGN_PLAYER_EDIT, -1);
        else
            menu_ask(603, -1, -1, QUESTION_YES_NO, MENU_CAMPAIGN_PLAYER_EDIT, -1);
        // The answer comes after this screen has been left, so the e-mail waits in a global for
        // the callback.
        g_campaignKeptMail = keptMail;
        question_callback = campaign_net_account_change_answer;
        goToState(MENU_QUESTION);
    }

    // A request of the profile's account through the waiting screen, which
    // comes back here either way.
    void send_request() {
        g_httpRequest.successState = g_httpRequest.failureState = MENU_CAMPAIGN_PLAYER_EDIT;
        g_campaignNoticeReturnState = MENU_CAMPAIGN_PLAYER_EDIT;
        goToState(MENU_HTTP_CONNECT);
    }

    // Registers in states 1 to 4 and signs in from state 5 on. A registration that returns this
    // screen's own id means staying here, and a sign-in that can't be prepared sends nothing.
    void request_row_activated(CampaignPlayer* p, int32_t id) {
        if (p->accountState >= 1 && p->accountState <= 4) {
            const int32_t next = campaign_net_start_register(MENU_CAMPAIGN_PLAYER_EDIT);
            if (next != MENU_CAMPAIGN_PLAYER_EDIT) goToState(next);
            return;
        } else if (p->accountState >= 5) {
            if (!campaign_net_request_login_init(id == 17 ? LOGIN_TARGET_TRUSTED
                                                          : LOGIN_TARGET_LOGIN))
                return;
        } else {
            return;
        }
        send_request();
    }

    void entry_step(CampaignPlayer* p) {
        const int key = campaign_entry_step();
        // Escape gives up the whole flow, not just this entry. With a flow flag left set, execute
        // would go on refusing input.
        if (key == 27) {
            campaign_entry_close();
            pending_ = -1;
            createFlow_ = useFlow_ = false;
            return;
        }
        if (key != 13) return;
        // The text is copied before the entry closes. Passwords use it as typed, blanks included,
        // while names, e-mail and nick use the trimmed copy.
        const std::string typed = campaign_text_box->c_str();
        const std::string trimmed = campaign_trimmed(typed.c_str());
        campaign_entry_close();
        switch (rowId_) {
        case 0:
            // A blank name is refused and the old one stays.
            if (!trimmed.empty()) {
                p->setName(trimmed.c_str());
                if (g_settings) g_settings->commit();
                rebuild_ = true;
            }
            break;
        case 1: {
            std::string upper = trimmed;
            // The cast keeps letters beyond ASCII from reaching toupper as negative values, which
            // it doesn't allow. "fin" becomes "FIN".
            for (char& ch : upper)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            p->setNationality(upper.c_str());
            rebuild_ = true;
            break;
        }
        case 3:
            // An empty first typing removes the password at once. Any other is kept and the entry
            // opens again; rowId_ is still 3, so the next Enter comes back to this case and
            // compares the two.
            if (!verifying_) {
                if (typed.empty()) {
                    p->setPlayerPassword("");
                    rebuild_ = true;
                } else {
                    firstPassword_ = typed;
                    verifying_ = true;
                    open_entry(get_text(638), "", 40, true, 0);
                    return;
                }
            } else {
                verifying_ = false;
                rebuild_ = true;
                if (typed == firstPassword_) {
                    p->setPlayerPassword(typed.c_str());
                } else {
                    p->setPlayerPassword("");
                    menu_ask(641, -1, -1, QUESTION_OK, MENU_CAMPAIGN_PLAYER_EDIT, -1);
                    goToState(MENU_QUESTION);
                }
                firstPassword_.clear();
            }
            break;
        case 4:
            p->setTeamName(trimmed.c_str());
            rebuild_ = true;
            break;
        case 5:
            p->setTeamPassword(typed.substr(0, 49).c_str());
            p->dirty = 1;
            rebuild_ = true;
            break;
        case 13:
        case 14:
            mail_entered(p, trimmed);
            break;
        case 15:
            pending_ = -1;
            // From state 5 on the nick isn't written here: the new one waits in g_campaignNewNick
            // while the sign-in runs. An empty or unchanged nick sends no request.
            if (p->accountState >= 5) {
                // The nick changes at the service: a sign-in for the change.
                if (trimmed.empty() || trimmed == p->nick) break;
                g_campaignNewNick = trimmed;
                if (campaign_net_request_login_init(LOGIN_TARGET_NICK)) {
                    send_request();
                    clicked_ = -1;
                    return;
                }
                break;
            }
            set_current_player_nick(trimmed.c_str());
            // The last step of the create flow. The player isn't asked for an account password;
            // one is generated.
            if (createFlow_) {
                p->accountState = ACCOUNT_NEW;
                p->setPassword(random_account_password().c_str());
                p->dirty = 1;
                createFlow_ = false;
            }
            rebuild_ = true;
            break;
        case 16:
            pending_ = -1;
            p->setPassword(typed.c_str());
            // A new password puts an account from state 5 on back to ACCOUNT_KNOWN, and it also
            // ends the use flow.
            if (p->accountState >= 5 || useFlow_) {
                p->accountState = ACCOUNT_KNOWN;
                p->dirty = 1;
                useFlow_ = false;
            }
            rebuild_ = true;
            break;
        default:
            break;
        }
        // Reached by the cases that end with break. Escape, the first password typing and a
        // started nick request return earlier.
        if (g_settings) g_settings->commit();
        clicked_ = -1;
    }

    void mail_entered(CampaignPlayer* p, std::string mail) {
        // An address that is about to be registered is put in lower case; one typed for an
        // existing account keeps its letters as they are.
        if ((p->accountState >= 1 && p->accountState <= 4) || createFlow_)
            for (char& ch : mail)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const bool medals = p->challenge && p->challenge->countMedals() > 0 && p->hasAccountLogin();
        // Typing the same e-mail again changes nothing, so it passes without a question.
        if (medals && (mail.empty() || mail != p->mail)) {
            // Changing the account resets the challenge: the question asks
            // first, and its answer takes the new e-mail.
            pending_ = -1;
            createFlow_ = useFlow_ = false;
            ask_account_change(p, mail);
            return;
        }
        // Clearing the e-mail drops the account state and ends any flow.
        if (mail.empty()) {
            p->accountState = ACCOUNT_NONE;
            p->dirty = 1;
            createFlow_ = useFlow_ = false;
            pending_ = -1;
            rebuild_ = true;
            return;
        }
        if (mail != p->mail) {
            p->setMail(mail.c_str());
            // Another e-mail sends a known account back to ACCOUNT_KNOWN. In the use flow this is
            // left to the password step, so a cancel in between doesn't change the state.
            if (p->accountState >= 5 && p->accountState <= 14 && !useFlow_)
                p->accountState = ACCOUNT_KNOWN;
        }
        // The next entry is queued for the coming frame; outside a flow the table just shows the
        // new value.
        if (createFlow_)
            pending_ = 15;
        else if (useFlow_)
            pending_ = 16;
        else
            rebuild_ = true;
    }

    // Called every frame, but it acts on changes alone: the flag records which fade was started
    // last, so a fade isn't begun again while the sample plays. The music goes down to 0.15 in 600
    // ms and comes back in 2000 ms.
    void duck_music() {
        if (!g_soundSystem || g_menuMusicInstance <= 0) return;
        const bool playing = sample_ != 0 && !sound_instance_finished(sample_);
        if (menu_music_full && playing) {
            g_soundSystem->fadeTo(g_menuMusicInstance, 600, 0.15);
            menu_music_full = false;
        } else if (!menu_music_full && !playing) {
            sample_ = 0;
            if (g_settings && g_settings->MusicEnabled) {
                menu_music_full = true;
                g_soundSystem->fadeIn(g_menuMusicInstance, 2000);
            }
        }
    }

    static void open_records_page() {
        if (!g_settings) return;
        std::string page = std::string("http://") + g_settings->services.netRecordsHost +
                           "/provetrki2/DO_zodavar/DO_zodavar.php?lang=" +
                           (g_settings->Language == 0 ? "fi" : "en");
        open_in_browser(page.c_str());
    }

    // The id of a row to activate without a click, -1 for none. Flows use it to go from one entry
    // to the next.
    int32_t pending_ = -1;
    bool createFlow_ = false, useFlow_ = false, verifying_ = false, rebuild_ = false;
    std::string firstPassword_;
    int32_t rowId_ = -1;
    int linkItem_ = -1;
    int clicked_ = -1;
    SoundEmitters* emitters_ = nullptr;
    // The sample duck_music watches, 0 when there is none.
    int32_t sample_ = 0;
};

} // namespace

// Steps until a value may be worn. Up from 25 it passes 26 and gives 27; up from 45 with no prize
// won it runs through 46 to 69 and gives 0. Down from 0 it wraps to 69 and falls to 45 unless a
// won outfit comes first. Without a challenge the prize outfits count as not won.
int32_t player_edit_clothes_step(int32_t value, int direction, const ChallengeGame* challenge) {
    // The bound ends the loop even for a direction of 0 on a value that may not be worn.
    for (int guard = 0; guard < 200; ++guard) {
        value += direction;
        if (value < 0) value = 69;
        if (value > 69) return 0;
        if (value == 0) return 0;
        if (value >= 1 && value <= 45 && value != 26 && value != 34) return value;
        if (value >= 46 && challenge && challenge->isPrizeUnlocked(PRIZE_OUTFIT, value))
            return value;
    }
    return 0;
}

// Uses the same row list, font choice and shortening as the table, so the texts are those on the
// screen. A spacer gives "||-1".
std::vector<std::string> player_edit_row_texts(const CampaignPlayer& player) {
    std::vector<std::string> out;
    const std::vector<Row> rows = edit_rows(player);
    const font* rowFont = row_font(rows);
    for (const Row& r : rows)
        out.push_back(r.label + "|" + fit_value(r.value, rowFont) + "|" + std::to_string(r.id));
    return out;
}

State* player_edit_create(int32_t id) {
    (void)id;
    return new PlayerEditState();
}
