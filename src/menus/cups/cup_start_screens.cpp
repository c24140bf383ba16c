/*
 * Runs the screens that lead into a cup: choosing a new or saved cup and typing a guest name,
 * picking from the saved cups, setting up a new cup, and generating it behind a progress bar. Each
 * screen is a state whose enter builds menus into shared globals, whose execute runs once a frame
 * and whose exit frees them. The choices travel between screens in the globals below, and the cup
 * itself in g_currentCup. The free functions at the end decide which state comes next, and the
 * question dialog calls some of them back with its answer. A new cup reaches the settings only
 * when its generation has finished.
 */
#include "menus/cups/cup_start_screens.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/cups/cup_generation.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/debug_log.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "menus/cups/cup_screen_parts.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/lake_select.h"
#include "menus/frontend/question_dialog.h"
#include "menus/menus_register.h"
#include "menus/results/results_standings.h"
#include "render/font.h"
#include "session/game.h"
#include "session/player.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/text/text_area.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/popup_box.h"
#include "ui/widgets/table_view.h"

// Cleared on every entry to the first cup screen and set only by its team item. The set-up and
// randomizing screens read it, so it has to survive the state changes between them.
uint8_t g_teamCupRequested = 0;
int32_t g_cupTypeChoice = 0;
// An index into LENGTH_MINUTES, not minutes. Unlike the type and the difficulty it is not reset
// when the set-up screen is entered, so the last length started with is preselected again.
int32_t g_cupLengthChoice = 0;
int32_t g_cupDifficultyChoice = 1;
// Used by the set-up screen. While it is set the menu there is not updated, and on a narrow screen
// the next click or Escape clears it.
uint8_t g_cupRulesShown = 0;
TextArea* g_cupRulesText = nullptr;
PopupBox* g_cupTypePopup = nullptr;

namespace {

constexpr uint32_t PALE = 0xCEE8FF;
constexpr uint32_t CHOSEN = 0xFFFF9C;
constexpr uint32_t DIM = 0x8C8C8C;
constexpr uint32_t GOLD = 0x826A23;
constexpr uint32_t WHITE = 0xFFFFFF;
// Indexed by g_cupLengthChoice. The order must stay that of the six length items, which take texts
// 370 to 375.
constexpr int32_t LENGTH_MINUTES[6] = {10, 15, 30, 60, 90, 120};
constexpr int32_t GUEST_NAME_MAX = 190;
constexpr int32_t GUEST_NAME_PIXELS = 305;
// The set-up's prize kind of a cup type.
constexpr int32_t CUP_TYPE_PRIZE_KIND = 4;

// Turns a missing text into "", so callers can pass the result to snprintf and the fonts without a
// null check.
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
// From this width on, the set-up screen shows the rules all the time below the choices. Narrower
// screens open them with a menu item instead.
bool wide() {
    return screen_w() >= 1280;
}

// Null or all-blank input gives "". Otherwise the part from the first to the last non-blank
// character is kept: for "  Ann \n" these are at 2 and 4, so 4 - 2 + 1 = 3 characters remain.
std::string trimmed(const char* s) {
    std::string t = s ? s : "";
    const size_t a = t.find_first_not_of(" \r\n\t");
    if (a == std::string::npos) return "";
    return t.substr(a, t.find_last_not_of(" \r\n\t") - a + 1);
}

// A guest has id 0, the value that saved cups without a profile carry as their owner.
int32_t profile_id() {
    return g_currentCampaignPlayer ? g_currentCampaignPlayer->id : 0;
}

void commit() {
    if (g_settings) g_settings->commit();
}

// Splits 0xRRGGBB by shifting and keeping the low byte, so 0xCEE8FF becomes 206, 232, 255. The
// colour stays set on the font, so a later draw_text on it without a colour uses the same one.
void draw_text_at(font* f, int32_t x, int32_t y, uint32_t colour, const char* t) {
    if (!f || !t) return;
    f->set_color(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                 static_cast<uint8_t>(colour));
    f->draw_text(x, y, t);
}

void draw_centred(font* f, int32_t y, uint32_t colour, const char* t) {
    if (!f || !t) return;
    draw_text_at(f, (screen_w() - f->text_width(t)) / 2, y, colour, t);
}

fontitem* item_of(font* f, const char* t, uint32_t normal, uint32_t disabled, uint32_t high,
                  int kind) {
    return new fontitem(f, normal, disabled, high, kind, t);
}

// ---- 36: cup start and guest name ----

constexpr int ITEM_NEW = 1, ITEM_NEW_TEAM = 2, ITEM_EXISTING = 3, ITEM_BACK = 4, ITEM_OK = 5;

// The screen has two modes held in data[0]: the list of cup choices, or the typing of a guest
// name. Both use one menu whose items are shown or hidden by showItems, so the item indexes do not
// change with the mode.
class CupMainState : public MenuScreen {
public:
    CupMainState() : MenuScreen(36) {}
    // Exit can therefore run twice, once on leaving and once here, so what it deletes has to be
    // nulled. Inside a destructor the call reaches this class's own exit.
    ~CupMainState() override { exit(); }

    void enter() override {
        g_teamCupRequested = 0;
        menu_background_enter("name");
        menu_panel_create(220, 200, 330, 35, 255, 255, 255, 0, 0.25);
        // A name already in the field wins over the stored guest name. The stored one is trimmed
        // and then shortened from its end until it is at most 305 pixels wide in the font that
        // will show it.
        if (!g_playerNameField[0] && g_settings) {
            std::string guest = trimmed(g_settings->GuestName);
            if (g_largeFont)
                while (!guest.empty() && g_largeFont->text_width(guest.c_str()) > GUEST_NAME_PIXELS)
                    guest.pop_back();
            player_name_field_set(guest.c_str());
        }
        // The focused text area is one shared global, so a previous one is released before the
        // pointer is replaced.
        delete g_focusedTextArea;
        auto* area = new TextArea();
        area->fnt = g_largeFont;
        area->textColour[0] = 206;
        area->textColour[1] = 232;
        area->textColour[2] = 255;
        area->x = 230;
        area->y = 194;
        area->width = 280;
        area->height = 35;
        area->maxLength = GUEST_NAME_MAX;
        area->enterInsertsBreak = false;
        area->setText(g_playerNameField, true);
        g_focusedTextArea = area;

        menu* m = new menu();
        m->stepY = 50;
        // This label takes index 0, which is why ITEM_NEW is 1. The items after it must be added
        // in the order of the ITEM_ constants, because execute switches on the index.
        m->add_item_at(100, 30,
                       item_of(g_smallFont, text(479), PALE, PALE, CHOSEN, MENUITEM_LABEL));
        const bool profile = menu_profile_named();
        const char* profileName = profile ? g_currentCampaignPlayer->name : "";
        char line[300];
        // The new cup and new team cup items: with the profile, or as a guest.
        const int32_t ids[2][2] = {{484, 482}, {486, 485}};
        // The first text id of a pair is used with the profile's name in brackets, the second
        // alone for a guest. The two passes make ITEM_NEW and ITEM_NEW_TEAM.
        for (const auto& id : ids) {
            if (profile)
                std::snprintf(line, sizeof line, "%s (%s)", text(id[0]), profileName);
            else
                std::snprintf(line, sizeof line, "%s", text(id[1]));
            m->add_item(item_of(g_largeFont, line, PALE, DIM, CHOSEN, MENUITEM_NORMAL));
        }
        m->add_item(item_of(g_largeFont, text(487), PALE, DIM, CHOSEN, MENUITEM_NORMAL));
        const int32_t left = static_cast<int32_t>(0.05 * screen_w());
        const int32_t bottom = static_cast<int32_t>(0.87 * screen_h());
        m->add_item_at(left, bottom,
                       item_of(g_largeFont, text(488), PALE, DIM, CHOSEN, MENUITEM_NORMAL));
        // OK starts 50 pixels after the end of Back, whose width depends on its text, so Back has
        // to be in the menu first.
        const int32_t okX = left + m->get_item(ITEM_BACK)->width() + 50;
        m->add_item_at(okX, bottom,
                       item_of(g_largeFont, text(489), PALE, DIM, CHOSEN, MENUITEM_HIDDEN));
        // The team item leads to the team captain state, so it is disabled when that state is not
        // built.
        if (!menu_state_built(MENU_TEAM_CAPTAIN_GAME)) m->disable_item(ITEM_NEW_TEAM);
        g_currentMenu = m;
        setNameEntry(false);
    }

    void execute() override {
        // The name box's panel shows only while the name is typed.
        menu_background_draw();
        program_draw_save_failure_warning();
        menu* m = g_currentMenu;
        if (!m) return;
        g_selectBackState = MENU_SINGLE_PLAYER;
        // Visibility is settled before update and draw, so a mode change made in the last frame
        // counts for this frame's mouse handling as well.
        showItems(m);
        m->update();
        m->draw(0, 0);
        bool confirm = false;
        if (m->clicked() == 1) {
            switch (m->hovered) {
            case ITEM_NEW:
                // With a usable profile name the typing is skipped and the set-up opens at once.
                // Otherwise the same item switches this screen to name entry.
                if (use_campaign_player_name()) {
                    goToState(MENU_CUP_START_SUMMARY);
                    drawPointerLast();
                    return;
                }
                setNameEntry(true);
                break;
            case ITEM_NEW_TEAM:
                g_teamCupRequested = 1;
                // Marks the team set-up as one for a cup before its state is entered. The
                // randomizing screen later reads the result from g_teamInfo.
                g_teamSetupForCup = 1;
                goToState(MENU_TEAM_CAPTAIN_GAME);
                drawPointerLast();
                return;
            case ITEM_EXISTING:
                if (nameEntry())
                    setNameEntry(false);
                else
                    goToState(MENU_CUP_LOAD_EXISTING);
                break;
            case ITEM_BACK:
                if (nameEntry())
                    setNameEntry(false);
                else
                    leaveCups();
                break;
            case ITEM_OK:
                // OK only raises the flag. The Enter key raises the same one below, so both ways
                // store the name in one place.
                confirm = g_playerNameField[0] != 0;
                break;
            default:
                break;
            }
        }
        // Only Escape is consumed here. Any other key goes back to the front of the queue, so
        // typed characters keep their order for whoever reads them next. In name entry Escape
        // closes the box, and otherwise it leaves the cups.
        const int key = key_queue_pop();
        if (key == 27) {
            if (nameEntry())
                setNameEntry(false);
            else
                leaveCups();
        } else if (key != 0) {
            key_queue_push_front(key);
        }
        if (nameEntry()) {
            draw_text_at(g_largeFont, 80, 195, 0xC8C8C8, text(355));
            menu_panel_draw(0, 0);
            if (TextArea* area = g_focusedTextArea) {
                const int k = area->run();
                // The typed text is copied to the shared field on each change. showItems looks at
                // that field to decide whether OK can be selected in the next frame.
                if (area->changed) player_name_field_set(area->c_str());
                if (k == 13 && g_playerNameField[0]) confirm = true;
            }
            if (confirm) {
                // The trimmed name is written back to the field, because the new cup takes its
                // name and its player's name from there, and is also saved as the guest name for
                // the next time.
                const std::string name = trimmed(g_playerNameField);
                player_name_field_set(name.c_str());
                if (g_settings) {
                    g_settings->setGuestName(name.c_str());
                    g_settings->commit();
                }
                g_playerChosen = true;
                goToState(MENU_CUP_START_SUMMARY);
            }
        }
        drawPointerLast();
    }

    void exit() override {
        delete g_focusedTextArea;
        g_focusedTextArea = nullptr;
        menu_screen_exit();
        menu_panel_delete(0);
    }

private:
    // Outside the cups no cup is current: a single game after a cup is no cup race.
    void leaveCups() {
        g_currentCup = nullptr;
        goToState(MENU_SINGLE_PLAYER);
    }
    bool nameEntry() const { return data[0] != 0; }
    void setNameEntry(bool on) { data[0] = on ? 1 : 0; }
    // Exactly one side is visible: the three cup choices, or OK. While typing, OK can be seen but
    // not selected until the name field holds a character. Back is left alone as it serves both
    // modes.
    void showItems(menu* m) {
        for (int i = ITEM_NEW; i <= ITEM_EXISTING; ++i)
            m->get_item(i)->visible = nameEntry() ? 0 : 1;
        m->get_item(ITEM_OK)->visible = nameEntry() ? 1 : 0;
        m->get_item(ITEM_OK)->selectable = nameEntry() && g_playerNameField[0] ? 1 : 0;
    }
};

// ---- 38: the saved cups ----

constexpr int BOTTOM_BACK = 0, BOTTOM_LOAD = 1, BOTTOM_DELETE = 2;

// The data of a table row is its Cup pointer, so the chosen row gives directly the cup that is
// loaded or deleted.
class CupExistingState : public MenuScreen {
public:
    CupExistingState() : MenuScreen(MENU_CUP_LOAD_EXISTING) {}
    ~CupExistingState() override { exit(); }

    void enter() override {
        // The order matters: the saved cups are synced before they are listed, and the panel at
        // the end takes its rectangle from g_cupTable, so the table has to exist by then.
        cup_sync_saved_cups();
        cup_existing_table_build();
        cup_bottom_menu_create(PALE);
        cup_bottom_menu_add(30, text(498), PALE);
        cup_bottom_menu_add(30, text(499), PALE);
        // No row has been picked yet, so both actions wait for execute to find a chosen one.
        g_cupBottomMenu->disable_item(BOTTOM_LOAD);
        g_cupBottomMenu->disable_item(BOTTOM_DELETE);
        menu_background_enter("name");
        cup_table_panel();
    }

    void drawOwnTransition() override { cup_title_slot(this, text(487)); }

    void execute() override {
        menu_background_draw();
        menu_panel_draw(0, 0);
        cup_draw_title(text(487), PALE, false);
        TableView* t = g_cupTable;
        bool rowClicked = false;
        if (t) {
            t->updateAll();
            rowClicked = t->firstColumn() && t->firstColumn()->clicked() == 1;
            t->draw();
        }
        const int clicked = cup_bottom_menu_draw(true);
        // Read after updateAll, so a row clicked in this frame already counts.
        auto* chosen = t ? static_cast<Cup*>(t->chosenRowData()) : nullptr;
        // A click that leaves no row chosen disables both items again. With neither a click nor a
        // chosen row they stay as they are.
        if (rowClicked || chosen) {
            if (chosen) {
                g_cupBottomMenu->enable_item(BOTTOM_LOAD);
                g_cupBottomMenu->enable_item(BOTTOM_DELETE);
            } else {
                g_cupBottomMenu->disable_item(BOTTOM_LOAD);
                g_cupBottomMenu->disable_item(BOTTOM_DELETE);
            }
        }
        if (clicked == BOTTOM_LOAD) {
            load(chosen);
        } else if (clicked == BOTTOM_DELETE && chosen) {
            char second[260];
            std::snprintf(second, sizeof second, "(%s)", chosen->name);
            menu_set_question_texts(text(500), second, nullptr, nullptr, nullptr);
            question_mode = QUESTION_OK_CANCEL;
            // The deletion happens in the callback. Both answers return to this screen, whose
            // enter rebuilds the table without the deleted cup.
            question_callback = cup_delete_answer;
            question_callback_arg = chosen;
            question_ok_state = MENU_CUP_LOAD_EXISTING;
            question_cancel_state = MENU_CUP_LOAD_EXISTING;
            goToState(MENU_QUESTION);
        } else if (clicked == BOTTOM_BACK || menu_escape_pressed()) {
            goToState(MENU_CUP_MAIN_AND_QUEST_NAME);
        }
        drawPointerLast();
    }

    void exit() override { cup_table_exit(); }

private:
    void load(Cup* chosen) {
        // Keeps the scroll position before the state change, since the table is freed when the
        // screen exits.
        if (g_cupTable && g_cupTable->firstColumn())
            g_cupTableFirstRow = g_cupTable->firstColumn()->firstRow;
        if (!chosen) {
            goToState(MENU_CUP_MAIN_AND_QUEST_NAME);
            return;
        }
        // A guest's cup, owner 0, chosen while a profile is active needs consent to go on as a
        // guest. On OK the callback replaces question_ok_state with the state that resumes the
        // cup. Cancel keeps the return to this list.
        if (g_currentCampaignPlayer && chosen->ownerProfileId() == 0) {
            menu_set_question_texts(text(501), nullptr, nullptr, nullptr, nullptr);
            question_mode = QUESTION_OK_CANCEL;
            question_callback = cup_play_as_guest_answer;
            question_callback_arg = chosen;
            question_ok_state = MENU_CUP_LOAD_EXISTING;
            question_cancel_state = MENU_CUP_LOAD_EXISTING;
            question_timeout = 0;
            goToState(MENU_QUESTION);
            return;
        }
        g_currentCup = chosen;
        goToState(cup_resume_state());
    }
};

// ---- 39: the set-up of a new cup ----

constexpr int SETUP_TYPE = 0, SETUP_LENGTH0 = 1, SETUP_EASY = 7, SETUP_HARD = 9, SETUP_BACK = 10,
              SETUP_RULES = 11, SETUP_START = 12;

bool hard_open() {
    return g_settings && g_settings->hardCupOpened;
}

// The first call adds the item and so must come before all other items, which gives it index 0.
// Later calls replace it in place to keep the other indexes, and set the position by hand because
// a name of another width needs a new x to stay centred.
void set_type_item(menu* m, int32_t type) {
    fontitem* item = item_of(g_isoFont, cup_type_name(type), GOLD, WHITE, WHITE, MENUITEM_NORMAL);
    const int32_t x = (screen_w() - item->width()) / 2;
    if (m->item_count() == 0) {
        m->add_item_at(x, 150, item);
        return;
    }
    m->replace_item(SETUP_TYPE, item);
    item->x = x;
    item->y = 150;
}

// Adds a row of items centred at y, 14 pixels apart.
void add_centred_row(menu* m, const std::vector<fontitem*>& items, int32_t y) {
    int32_t total = 0;
    for (fontitem* f : items)
        total += f->width();
    // Gaps lie only between items. Widths of 60, 80 and 70 make 210 + 28 = 238; on an 800 pixel
    // screen the row starts at 281, the items stand at 281, 355 and 449, and the last ends at 519,
    // leaving 281 on both sides.
    total += 14 * (static_cast<int32_t>(items.size()) - 1);
    int32_t x = (screen_w() - total) / 2;
    for (fontitem* f : items) {
        m->add_item_at(x, y, f);
        x += f->width() + 14;
    }
}

// Changes only what is seen. The items stay in the menu, so the indexes behind them and the choice
// made in the group are kept.
void show_difficulty(menu* m, bool shown) {
    for (int i = SETUP_EASY; i <= SETUP_HARD; ++i)
        m->get_item(i)->visible = shown ? 1 : 0;
}

void show_lengths(menu* m, bool shown) {
    for (int i = 0; i < 6; ++i)
        m->get_item(SETUP_LENGTH0 + i)->visible = shown ? 1 : 0;
}

// The menu itself holds the choices until Start: the lengths are the items with id 0, the
// difficulties those with id 1, and the chosen item of a group is the one that is not selectable.
// Its disabled colour is therefore the highlight CHOSEN.
class CupSetupState : public MenuScreen {
public:
    CupSetupState() : MenuScreen(MENU_CUP_START_SUMMARY) {}
    ~CupSetupState() override { exit(); }

    void enter() override {
        g_cupTypePopup = new PopupBox();
        g_cupTypePopup->init();
        g_cupTypePopup->messageFont = g_largeFont;
        g_cupTypePopup->buttonFont = g_largeFont;
        g_cupTypePopup->choiceFont = g_isoFont;
        // The type starts from the standard one on every entry, also after a question sent the
        // player back here.
        g_cupTypeChoice = g_teamCupRequested ? CUP_TYPE_TEAM_STANDARD : CUP_TYPE_STANDARD;
        cup_rules_text_build(g_cupTypeChoice, false);
        g_cupRulesShown = 0;
        menu_background_enter("name");
        menu* m = new menu();
        m->advanceByHeight = false;
        set_type_item(m, g_cupTypeChoice);
        std::vector<fontitem*> row;
        for (int i = 0; i < 6; ++i) {
            fontitem* f = item_of(g_isoFont, text(370 + i), GOLD, CHOSEN, WHITE, MENUITEM_NORMAL);
            f->id = 0;
            if (i == g_cupLengthChoice) f->selectable = 0;
            row.push_back(f);
        }
        add_centred_row(m, row, 230);
        // The hardest open difficulty is preselected: index 2 once the hard cup is open, else
        // index 1. An earlier choice is not kept.
        g_cupDifficultyChoice = hard_open() ? 2 : 1;
        row.clear();
        const int32_t ids[3] = {490, 492, 494};
        for (int i = 0; i < 3; ++i) {
            fontitem* f;
            // A locked third difficulty is a grey label with id 2, outside group 1, so it cannot
            // become the group's choice. It still takes its place in the row, which keeps
            // SETUP_HARD and the later indexes right.
            if (i == 2 && !hard_open()) {
                f = item_of(g_isoFont, text(ids[i]), GOLD, 0x646464, CHOSEN, MENUITEM_LABEL);
                f->id = 2;
            } else {
                f = item_of(g_isoFont, text(ids[i]), GOLD, CHOSEN, WHITE, MENUITEM_NORMAL);
                f->id = 1;
                if (i == g_cupDifficultyChoice) f->selectable = 0;
            }
            row.push_back(f);
        }
        add_centred_row(m, row, 312);
        if (g_teamCupRequested) show_difficulty(m, false);
        const int32_t left = static_cast<int32_t>(0.05 * screen_w());
        const int32_t bottom = static_cast<int32_t>(0.87 * screen_h());
        fontitem* back = item_of(g_largeFont, text(488), PALE, DIM, CHOSEN, MENUITEM_NORMAL);
        m->add_item_at(left, bottom, back);
        // On a wide screen the rules are in view anyway, so the item is hidden. It is still added,
        // as SETUP_START counts on it.
        fontitem* rules = item_of(g_largeFont, text(571), PALE, DIM, CHOSEN,
                                  wide() ? MENUITEM_HIDDEN : MENUITEM_NORMAL);
        const int32_t rulesX = left + back->width() + 40;
        m->add_item_at(rulesX, bottom, rules);
        m->add_item_at(rulesX + rules->width() + 60, bottom,
                       item_of(g_largeFont, text(514), PALE, DIM, CHOSEN, MENUITEM_NORMAL));
        g_currentMenu = m;
        int32_t widest = 0;
        for (int32_t id : {511, 512, 513})
            if (g_largeFont) widest = std::max(widest, g_largeFont->text_width(text(id)));
        // The panel is as wide as the widest heading plus 160, limited to the screen. On a wide
        // screen it also has to hold the rules: it reaches from 90 to 90 + 535 = 625, and the
        // rules box from 450 to 620.
        int32_t width = std::min(screen_w(), widest + 160);
        int32_t height = 285;
        if (wide()) {
            width += 50;
            height = 535;
        }
        menu_panel_create((screen_w() - width) / 2, 90, width, height, 0, 0, 0, 0, 0.3);
    }

    void execute() override {
        drawScreenBase();
        menu* m = g_currentMenu;
        if (!m) return;
        draw_text_at(g_smallFont, 101, 29, PALE, text(g_teamCupRequested ? 481 : 480));
        draw_centred(g_largeFont, 100, PALE, text(511));
        if (g_cupTypeChoice != CUP_TYPE_PERAJARVI) draw_centred(g_largeFont, 180, PALE, text(512));
        if (g_cupTypeChoice == CUP_TYPE_STANDARD) {
            draw_centred(g_largeFont, 260, PALE, text(513));
            // The note of text 555 stands under the first difficulty, and also when the group has
            // no choice.
            const int32_t chosen = m->chosen_index_in_group(1);
            if (chosen != 1 && chosen != 2) draw_centred(g_isoFont, 380, 0xE1E1E1, text(555));
        }
        // Taken before the clicks are handled. A list opened in this frame is thus first polled in
        // the next one, and the menu under an open list gets no input.
        const bool listOpen = g_cupTypePopup && g_cupTypePopup->shown;
        // Set when a click or Escape closes the rules, so that the same click does not also press
        // the menu item under it.
        bool closedNow = false;
        if (!listOpen && !g_cupRulesShown) m->update();
        m->draw(0, 0);
        if (g_cupRulesText && (wide() || g_cupRulesShown)) g_cupRulesText->draw();
        if (g_cupRulesShown && !wide()) {
            if (ui_left_click() || menu_escape_pressed()) {
                g_cupRulesShown = 0;
                closedNow = true;
            }
        }
        if (!listOpen && !g_cupRulesShown && !closedNow && m->clicked() == 1) {
            switch (m->hovered) {
            case SETUP_TYPE:
                openTypeList();
                break;
            case SETUP_BACK:
                g_lakeScreenKept = 0;
                goToState(MENU_CUP_MAIN_AND_QUEST_NAME);
                break;
            case SETUP_RULES:
                g_cupRulesShown = 1;
                break;
            case SETUP_START:
                // Both choices are stored before cup_setup_start, which reads them to look for a
                // similar cup. A group without a choice gives a negative index, which becomes 0.
                g_cupLengthChoice = std::max(0, m->chosen_index_in_group(0));
                g_cupDifficultyChoice = std::max(0, m->chosen_index_in_group(1));
                goToState(cup_setup_start());
                break;
            default:
                break;
            }
        }
        if (listOpen) pollTypeList(m);
        // Tests the popup again instead of using listOpen, because the list may have opened or
        // closed just above. While it is open the key queue is not touched here.
        if (!g_cupTypePopup || !g_cupTypePopup->shown) {
            const int key = key_queue_pop();
            if (key == 27) {
                g_setupComplete = 0;
                goToState(MENU_CUP_MAIN_AND_QUEST_NAME);
            } else if (key != 0) {
                key_queue_push_front(key);
            }
        }
        drawPointerLast();
    }

    // Frees the popup and the rules and nulls their pointers, so the second call from the
    // destructor finds nothing left to delete.
    void exit() override {
        delete g_cupTypePopup;
        g_cupTypePopup = nullptr;
        cup_rules_text_free();
        menu_panel_delete(0);
        menu_screen_exit();
    }

private:
    void openTypeList() {
        types_ = cup_offered_types(g_teamCupRequested != 0);
        names_.clear();
        int32_t chosen = 0;
        for (size_t i = 0; i < types_.size(); ++i) {
            names_.push_back(cup_type_name(types_[i]));
            // Finds the row of the current type so the list opens on it. If the type were not
            // among the offered ones, row 0 would be preselected.
            if (types_[i] == g_cupTypeChoice) chosen = static_cast<int32_t>(i);
        }
        // The pointers are taken only after names_ is full, since a growing vector moves its
        // strings and would leave earlier pointers dangling.
        std::vector<const char*> choices;
        for (const std::string& n : names_)
            choices.push_back(n.c_str());
        g_cupTypePopup->setText("", choices.data(), types_.data(),
                                static_cast<int32_t>(types_.size()), chosen, true);
        g_cupTypePopup->shown = true;
        g_cupTypePopup->firstFrame = true;
    }

    void pollTypeList(menu* m) {
        int32_t index = -1, value = 0;
        const int result = g_cupTypePopup->draw(&index, &value);
        // 13 accepts the row and 27 cancels. On accept, value is the cup type from types_, not the
        // row number. The menu item, the rules and the visible rows all depend on the type and are
        // renewed together; difficulties show only for a standard cup without teams, and lengths
        // for every type but CUP_TYPE_PERAJARVI.
        if (result == 13) {
            g_cupTypeChoice = value;
            set_type_item(m, value);
            g_cupTypePopup->shown = false;
            cup_rules_text_build(value, false);
            show_difficulty(m, value == CUP_TYPE_STANDARD && !g_teamCupRequested);
            show_lengths(m, value != CUP_TYPE_PERAJARVI);
        } else if (result == 27) {
            g_cupTypePopup->shown = false;
        }
    }

    // Members rather than locals, so the names and type numbers handed to the popup live on while
    // the list is open over several frames.
    std::vector<int32_t> types_;
    std::vector<std::string> names_;
};

// ---- 40: randomizing ----

CupLakeSource menu_lake_source() {
    CupLakeSource source;
    source.filter = filter_lake_list;
    return source;
}

// Generation is spread over the frames: enter makes an empty cup with the chosen settings, each
// execute does one step and draws the bar, and at 100 finish adds the players and saves the cup.
class CupRandomizingState : public MenuScreen {
public:
    CupRandomizingState() : MenuScreen(MENU_CUP_RANDOMIZING) {}
    ~CupRandomizingState() override { exit(); }

    void enter() override {
        menu_background_enter("name");
        bar_.start();
        done_ = false;
        auto* cup = new Cup();
        g_currentCup = cup;
        if (g_teamCupRequested && g_teamInfo) {
            // The cup gets its own copy of the team set-up by writing it to bytes and reading
            // these back. Length, type, difficulty and team flag are set afterwards, so the
            // choices of this set-up win over the values in the copy.
            const std::vector<uint8_t> blob = g_teamInfo->serialize(false, 1, 1);
            int32_t size = static_cast<int32_t>(blob.size());
            cup->deserialize(blob.data(), &size);
            cup->raceLength = cup_length_minutes();
            cup->cupType = g_cupTypeChoice;
            cup->difficulty = 1;
            cup->teamFlag = 1;
            // Player ids of a team set start at 1: its own player is the
            // human one (else the lowest id), not a player of id 0.
            if (CupPlayer* own = team_setup_own_player(g_teamInfo))
                std::snprintf(cup->name, sizeof cup->name, "%s", own->name);
        } else {
            std::snprintf(cup->name, sizeof cup->name, "%s", g_playerNameField);
            cup->raceLength = cup_length_minutes();
            cup->cupType = g_cupTypeChoice;
            // Only the standard type uses the difficulty choice. Every other type gets 1, even if
            // a choice was left in the hidden row.
            cup->difficulty = g_cupTypeChoice == CUP_TYPE_STANDARD
                                  ? cup_difficulty_from_choice(g_cupDifficultyChoice)
                                  : 1;
        }
    }

    void drawOwnTransition() override { cup_title_slot(this, text(487)); }

    void execute() override {
        Cup* cup = g_currentCup;
        // Once done, or without a cup, no further generation step is made and the bar simply runs
        // on towards its end.
        const int32_t p = done_ || !cup ? 100 : cup_generation_step(menu_lake_source());
        const int32_t shown = bar_.step(p);
        if (p >= 100 && !done_ && cup) {
            // Set before finish, so a further frame drawn while the state changes cannot add the
            // players or save the cup a second time.
            done_ = true;
            finish(cup);
            goToState(MENU_CUP_RACE_LIST);
        }
        menu_background_draw();
        const int32_t W = screen_w(), H = screen_h();
        const int32_t barY = static_cast<int32_t>(0.47 * H);
        draw_progress_bar(W / 2 - W / 8, barY - 12, W / 4, 25, shown / 100.0, 53087);
        if (g_largeFont) {
            const char* t = text(515);
            const int32_t x = (W - g_largeFont->text_width(t)) / 2;
            draw_text_at(g_largeFont, x, barY - 80, PALE, t);
            // A second copy one pixel right and up, in the colour just set, makes the strokes look
            // thicker.
            g_largeFont->draw_text(x + 1, barY - 81, t);
        }
        drawPointerLast();
    }

    // The running timer holds a pointer to a field of bar_. It has to be removed before this
    // object goes, which the destructor ensures by calling exit while the members still exist.
    void exit() override {
        menu_screen_exit();
        bar_.stop();
    }

private:
    // A team cup already has its players from the set-up, so only its own player is tied to the
    // profile. A single cup first gets the human player and then the generated ones. A team cup
    // without an own player skips the lures, prizes and race counts but is saved all the same.
    void finish(Cup* cup) {
        const int32_t owner = profile_id();
        if (g_teamCupRequested && cup->isTeamCup()) {
            if (CupPlayer* own = team_setup_own_player(cup)) {
                own->owner = owner;
                cup_unlock_all_lures();
                cup_award_race_prizes();
                cup_set_race_count_all();
            }
        } else {
            const int32_t voice = 0;
            cup->addPlayer(g_playerNameField, 1, true, 5, owner, voice);
            cup->syncProfilePlayer();
            cup->generatePlayers();
            cup_unlock_all_lures();
            cup_award_race_prizes();
        }
        if (g_settings) {
            g_settings->addCup(cup);
            g_settings->commit();
        }
    }

    CupRandomizingBar bar_;
    bool done_ = false;
};

// 37 is in the table and never entered.
class CupLoadPlayerState : public State {};

} // namespace

// ---- shared decisions ----

int32_t cup_length_minutes() {
    if (g_cupLengthChoice < 0 || g_cupLengthChoice >= 6) return 10;
    return LENGTH_MINUTES[g_cupLengthChoice];
}

// Passes 1 and 2 through and turns everything else, including -1 for no choice, into 0.
int32_t cup_difficulty_from_choice(int32_t choice) {
    return choice == 1 || choice == 2 ? choice : 0;
}

// The standard type comes first, which is the one the set-up starts with, then the unlocked types
// in rising order, and CUP_TYPE_PERAJARVI last. A guest has no challenge and so gets just the
// first and the last. The number of an unlocked prize is used directly as the cup type.
std::vector<int32_t> cup_offered_types(bool teamCup) {
    std::vector<int32_t> types = {teamCup ? CUP_TYPE_TEAM_STANDARD : CUP_TYPE_STANDARD};
    const ChallengeGame* challenge =
        g_currentCampaignPlayer ? g_currentCampaignPlayer->challenge : nullptr;
    for (int32_t type = 1; type <= 11; ++type)
        if (challenge && challenge->isPrizeUnlocked(CUP_TYPE_PRIZE_KIND, type))
            types.push_back(type);
    types.push_back(CUP_TYPE_PERAJARVI);
    return types;
}

// Returns the first saved cup that agrees in owner, team flag, length, type and difficulty, or
// null. The type is not a parameter but comes from g_cupTypeChoice, so that has to be set first.
// The returned cup stays in the settings' list and must not be deleted by the caller.
Cup* cup_find_similar(int32_t owner, int32_t minutes, int32_t difficulty, bool team) {
    if (!g_settings) return nullptr;
    for (int32_t i = 0; i < g_settings->cups.count; ++i) {
        auto* cup = static_cast<Cup*>(g_settings->cups.itemAt(i));
        if (!cup || cup->keepsRefusedBlob()) continue;
        if (cup->ownerProfileId() != owner) continue;
        // All guests share owner 0, so their cups are told apart by name, ignoring case.
        if (owner == 0 && strcasecmp(cup->name, g_playerNameField) != 0) continue;
        if (cup->isTeamCup() != team || cup->raceLength != minutes ||
            cup->cupType != g_cupTypeChoice || cup->difficulty != difficulty)
            continue;
        return cup;
    }
    return nullptr;
}

// Returns the state to go to. Without a similar cup generation starts at once; a similar one that
// is finished is deleted and replaced by a new one; for an unfinished one the player is asked, and
// a yes makes cup_similar_continue_answer lead on to its race list.
int32_t cup_setup_start() {
    Cup* similar = cup_find_similar(profile_id(), cup_length_minutes(),
                                    cup_difficulty_from_choice(g_cupDifficultyChoice),
                                    g_teamCupRequested != 0);
    if (!similar) return MENU_CUP_RANDOMIZING;
    if (similar->raceCount() > 0 && similar->countFinishedRaces() >= similar->raceCount()) {
        cup_delete_saved(similar);
        return MENU_CUP_RANDOMIZING;
    }
    menu_set_question_texts(text(502), text(503), nullptr, nullptr, nullptr);
    question_mode = QUESTION_YES_NO;
    question_callback = cup_similar_continue_answer;
    question_callback_arg = similar;
    question_ok_state = MENU_CUP_START_SUMMARY;
    question_cancel_state = MENU_CUP_START_SUMMARY;
    question_timeout = 0;
    return MENU_QUESTION;
}

// Besides choosing the state it prepares g_game for the results screens. A finished cup shows its
// final results, a last race with prizes still to pick shows those, and anything else opens the
// race list.
int32_t cup_resume_state() {
    Cup* cup = g_currentCup;
    if (!cup) return MENU_CUP_MAIN_AND_QUEST_NAME;
    const int32_t finished = cup->countFinishedRaces();
    // The test for more than 0 races keeps a cup without races from counting as finished, as 0 >=
    // 0 would hold.
    if (cup->raceCount() > 0 && finished >= cup->raceCount()) {
        g_resultsReturnState = MENU_CUP_RACE_LIST;
        g_cupResultsReview = 1;
        delete g_game;
        g_game = cup->createRaceGame(cup->raceCount() - 1, true);
        return MENU_RESULTS_CUP_FINISHED;
    }
    // Takes the finished races to be the first ones of the list: with 3 finished, the last one has
    // index 2.
    CupRace* last = finished > 0 ? cup->race(finished - 1) : nullptr;
    if (!last || last->prizesHandedOut) return MENU_CUP_RACE_LIST;
    // The last race's results are scored again to find the local player's prizes.
    Game* game = cup->createRaceGame(finished - 1, true);
    int32_t prizes = 0;
    if (game) {
        game->computeStandings(false, cup->isTeamCup());
        // Only the first local player in the standings counts, even when that player has no place.
        // A place of 0 leaves prizes at 0.
        for (int32_t i = 0; i < game->standings.count; ++i) {
            auto* p = static_cast<Player*>(game->standings.itemAt(i));
            if (!p->isLocal()) continue;
            if (p->place > 0)
                prizes = last->collectPrizesFor(nullptr, p->place, p->biggestFish != 0,
                                                p->mostSpecies != 0);
            break;
        }
    }
    // Here the game passes to g_game, after the old one is deleted. On the other path it stays
    // local and is deleted below.
    if (prizes > 0) {
        g_resultsReturnState = MENU_CUP_RACE_LIST;
        g_cupResultsReview = 1;
        delete g_game;
        g_game = game;
        return MENU_RESULTS_OWN_PRIZES;
    }
    // Nothing to pick: the prizes count as handed out and the next race's are drawn.
    delete game;
    // Marks the race as dealt with and saves that, so the next resume goes straight to the race
    // list and does not draw prizes again.
    last->prizesHandedOut = 1;
    cup_award_race_prizes();
    cup->changed = 1;
    commit();
    return MENU_CUP_RACE_LIST;
}

// The shared pointers are cleared before the cup is removed, so none of them is left pointing into
// it. The selected entry and race are dropped whichever cup they belong to.
void cup_delete_saved(Cup* cup) {
    if (!cup || !g_settings) return;
    if (g_currentCup == cup) g_currentCup = nullptr;
    if (g_selectedCupEntry) g_selectedCupEntry = nullptr;
    g_selectedCupRace = nullptr;
    g_settings->removeCup(cup);
    g_settings->commit();
}

int cup_delete_answer(int answer, void* cup) {
    if (answer != 1 || !cup) return 0;
    cup_delete_saved(static_cast<Cup*>(cup));
    return 0;
}

// Runs when the question is answered; any answer but 1 changes nothing. g_currentCup is set first
// because cup_resume_state works on it, and its result replaces the state that OK leads to.
int cup_play_as_guest_answer(int answer, void* cup) {
    if (answer != 1 || !cup) return 0;
    g_currentCup = static_cast<Cup*>(cup);
    question_ok_state = cup_resume_state();
    CampaignManager* manager = g_settings ? g_settings->campaignManager : nullptr;
    if (manager) {
        // The active profile is looked up before its id is cleared; afterwards it could no longer
        // be found and marked for saving.
        if (manager->findPlayerById(manager->activeId)) manager->dirty = 1;
        manager->activeId = -1;
        manager->savedCurrentId = -1;
    }
    g_currentCampaignPlayer = nullptr;
    return 0;
}

int cup_similar_continue_answer(int answer, void* cup) {
    if (answer != 1 || !cup) return 0;
    g_currentCup = static_cast<Cup*>(cup);
    question_ok_state = MENU_CUP_RACE_LIST;
    question_cancel_state = MENU_CUP_RACE_LIST;
    return 0;
}

// Creates the text area on the first call and later only moves and refills it, so a change of type
// can call it again. The rules of a type are text 573 + type, below a heading line with its name.
void cup_rules_text_build(int32_t type, bool centred) {
    if (!g_cupRulesText) {
        auto* area = new TextArea();
        area->fnt = g_isoFont;
        area->width = 400;
        area->height = 170;
        area->wordWrap = true;
        area->active = false;
        area->popupEnabled = false;
        area->keyboardOnTap = false;
        g_cupRulesText = area;
    }
    TextArea* area = g_cupRulesText;
    // In the set-up of a wide screen the box has a fixed place under the choices. Otherwise it
    // stands in the middle: on 800 x 600 at x 200, y 215.
    if (wide() && !centred) {
        area->x = (screen_w() - 400) / 2;
        area->y = 450;
    } else {
        area->x = (screen_w() - 400) / 2;
        area->y = (screen_h() - 170) / 2;
    }
    char rules[1200];
    std::snprintf(rules, sizeof rules, "%s: %s\n\n%s", text(571), cup_type_name(type),
                  text(573 + type));
    // The first font, largest first, in which the rules fit the box.
    for (font* f : {g_isoFont, g_mainFont, g_smallFont}) {
        if (!f) continue;
        area->fnt = f;
        area->setText(rules, false);
        area->wrapLines();
        if (area->lineCount() * (f->line_height() + f->lineSpacing) <= area->height) break;
    }
    if (!area->fnt) area->setText(rules, false);
    // Shown over the race list, the rules stand in a box of their own.
    area->frameBox = centred;
}

void cup_rules_text_free() {
    delete g_cupRulesText;
    g_cupRulesText = nullptr;
}

// Starts a timer that moves timed from 0 to 100 over 4000, independent of the real progress. An
// earlier timer is stopped first, since two would write to the same field.
void CupRandomizingBar::start() {
    stop();
    retimed = false;
    timed = 0;
    if (g_gameTimer) timer = g_gameTimer->add(0, 100, 4000, &timed, TIMER_KEEP);
}

// The bar shows the mean of real progress and timer, so it moves between steps too: p 20 and timed
// 10 show 15. From p 20 on, the timer is adjusted once to the measured pace.
int32_t CupRandomizingBar::step(int32_t p) {
    const int32_t shown = (p + timed) / 2;
    if (!retimed && p >= 20) {
        retimed = true;
        const int32_t s = timed;
        if (s != 0 && g_gameTimer) {
            g_gameTimer->remove(timer);
            // s * 40 is the time passed, as 100 stands for 4000. With s 10 and p 20 that is 400
            // for 20 %, so the other 80 % get 400 * 80 / 20 = 1600, and the timer goes on from 20.
            // With p at least 20 the division cannot be by zero.
            timer = g_gameTimer->add(p, 100, s * 40 * (100 - p) / p, &timed, TIMER_KEEP);
        }
    }
    return shown;
}

// A timer of 0 means none is running, so repeated calls do nothing more.
void CupRandomizingBar::stop() {
    if (timer && g_gameTimer) g_gameTimer->remove(timer);
    timer = 0;
}

// Any id not listed gives the randomizing screen, so the caller should pass only the ids of these
// screens.
State* cup_start_screens_create(int32_t id) {
    switch (id) {
    case MENU_CUP_MAIN_AND_QUEST_NAME:
        return new CupMainState();
    case MENU_CUP_LOAD_PLAYER:
        return new CupLoadPlayerState();
    case MENU_CUP_LOAD_EXISTING:
        return new CupExistingState();
    case MENU_CUP_START_SUMMARY:
        return new CupSetupState();
    default:
        return new CupRandomizingState();
    }
}
