/*
 * Runs the records browser: the lake index, the table of species and race lengths, the top list,
 * one record's details and the picture screens. Each screen builds its content on entry, so a
 * choice reaches the next one through the records_view globals, which are set before the state
 * change and partly reset on the way back. The index creates the menu with the Back item, the
 * deeper screens borrow it, and it is deleted when the index is left for good. If a merged
 * database is waiting then, a question decides whether it replaces the records or is dropped. The
 * collecting functions at the end supply the table rows.
 */
#include "menus/records/records_screens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "career/profiles/campaign_player.h"
#include "core/charset.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "menus/records/records_tables.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "records/record_entry.h"
#include "records/records.h"
#include "records/records_lists.h"
#include "records/viewer/record_scene.h"
#include "render/font.h"
#include "render/surface_mixer.h"
#include "sound/sound_pump.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"
#include "ui/widgets/table_view.h"

// A negative id stands for all lakes, which is also how the collecting functions read it.
int32_t records_view_lake_id = -1;
std::string records_view_lake_label;
// The clicked index row: a fish entry selects its species, a race entry its length, for the top
// list that follows.
Entry* records_view_index_entry = nullptr;
int32_t records_view_index_scroll = 0;
// Filled by the top list screen and kept while a record is open, because the detail screen takes
// the rank and the previous and next record from it.
List records_view_top_list;
Entry* records_view_item_entry = nullptr;
int32_t records_view_top_scroll = 0;
// Created and deleted by the index screen; the others only draw it and read its clicks, and must
// cope with null.
menu* records_index_menu = nullptr;
std::string records_web_page_url;

namespace {

// These are positions in the menu, so buildMenu has to add the items in just this order.
constexpr int ITEM_BACK = 0, ITEM_LINK = 1, ITEM_IMPORT = 2;
constexpr uint32_t BLUE = 0x00309C;
constexpr uint32_t PALE = 0xCEE8FF;
constexpr uint32_t ORANGE = 0xDCA032;
constexpr uint32_t LINK_HOVER = 0x6464FF;
constexpr uint32_t NEW_COUNT = 0xFF6400;

int32_t screen_w() {
    return settings_screen_width();
}
int32_t screen_h() {
    return settings_screen_height();
}
const char* text(int id) {
    const char* t = get_text(id);
    // Never null, so the result can go into a std::string or a %s unchecked.
    return t ? t : "";
}

// A running network game must be updated every frame, also while its player browses records, so
// each screen here calls this.
void step_network() {
    if (g_gameClient) g_gameClient->update();
    if (g_gameServer) g_gameServer->update();
}

// The index's title asks to check imported records while they wait.
void draw_title(bool index = false) {
    if (!g_largeFont) return;
    g_largeFont->set_color(0, 48, 156);
    g_largeFont->draw_text(45, 17, text(index && records_merged_waiting() ? 1085 : 1083));
}

void draw_lake_label() {
    if (!g_largeFont) return;
    g_largeFont->set_color(220, 160, 50);
    g_largeFont->draw_text(270, 17, records_view_lake_label.c_str());
}

// The Back item: its place at the bottom left follows the screen size.
void draw_back() {
    if (!records_index_menu) return;
    records_index_menu->update();
    records_index_menu->draw(0, 0);
}

// The item of records_index_menu clicked this frame (either button), -1 none.
int index_menu_click() {
    if (!records_index_menu || records_index_menu->clicked() == 0) return -1;
    return records_index_menu->hovered;
}

bool back_clicked() {
    return index_menu_click() == ITEM_BACK;
}

void table_panel(TableView* t) {
    // Takes its place and size from the finished table, so the table has to be built first.
    if (!t) return;
    menu_panel_create(t->x, t->y, t->tableWidth, t->listHeight, 206, 239, 255, 0, 0.6);
}

// A table row clicked with either button: its user data, or none.
bool row_clicked(TableView* t, void** data) {
    if (!t || !t->firstColumn()) return false;
    scroll_menu* column = t->firstColumn();
    // A click anywhere counts only while the pointer is over a row of the first column's list; the
    // highlight test below then rules out rows that do not react.
    if (!ui_any_click() || column->hovered < 0) return false;
    menuitem* item = column->get_item(column->hovered);
    if (!item || !item->is_highlighted()) return false;
    *data = item->userData;
    return true;
}

bool network_running() {
    return g_gameClient || g_gameServer;
}

// The nick of a signed-in profile, converted to Latin-1 and URL-encoded; empty
// otherwise or when the encoding does not fit.
std::string web_nick(std::string* shownName) {
    MenuProfile profile;
    if (!g_menuServiceHooks.currentProfile || !g_menuServiceHooks.currentProfile(&profile) ||
        profile.accountState != 11 || !profile.name)
        return std::string();
    // The conversion works in place, so it gets a copy; the profile's own spelling is handed back
    // separately for display.
    char latin[300];
    std::snprintf(latin, sizeof latin, "%s", profile.name);
    charset_game_to_latin1(latin);
    char encoded[300];
    if (!url_encode(latin, std::strlen(latin), encoded, sizeof encoded)) return std::string();
    *shownName = profile.name;
    return encoded;
}

// Leaving screen 25: everything of the index goes.
void tear_down_index() {
    // The pointer is cleared as well, because a null menu tells the next entry of the index to
    // build a new one.
    delete records_index_menu;
    records_index_menu = nullptr;
    record_scene_leave_index();
}

// Breaks the question at spaces into lines of at most 80 percent of the screen width, for example
// 1024 pixels on a screen 1280 wide. A word joins the line if the two fit together, otherwise it
// starts the next line.
void ask_about_merged() {
    font* f = g_mediumFont;
    std::string lines[QUESTION_LINES];
    const char* source = text(1086);
    std::string line;
    int n = 0;
    const int32_t room = static_cast<int32_t>(0.8 * screen_w());
    const char* p = source;
    while (*p && n < QUESTION_LINES) {
        const char* end = std::strchr(p, ' ');
        const std::string word = end ? std::string(p, end) : std::string(p);
        const std::string tried = line.empty() ? word : line + " " + word;
        // An empty line takes its word whatever the width, so a single word wider than the room
        // gets a line of its own instead of leaving an empty one before it.
        if (!line.empty() && f && f->text_width(tried.c_str()) > room) {
            lines[n++] = line;
            line = word;
        } else {
            line = tried;
        }
        p = end ? end + 1 : p + std::strlen(p);
    }
    if (n < QUESTION_LINES) lines[n++] = line;
    menu_set_question_texts(lines[0].c_str(), lines[1].c_str(), lines[2].c_str(), lines[3].c_str(),
                            lines[4].c_str());
    if (f) question_font = f;
    question_mode = QUESTION_YES_NO;
    question_timeout = -1;
    question_callback = records_merged_answer;
    question_callback_arg = nullptr;
    question_ok_state = MENU_IMPORT_EXPORT;
    question_cancel_state = -1;
}

// Common base of the records screens, with one guarded way to change state and one way to read
// Esc.
class RecordsScreen : public MenuScreen {
public:
    explicit RecordsScreen(int32_t id) : MenuScreen(id) {}

protected:
    void go(int32_t id) {
        // The first change asked for wins; later ones, and any asked for outside the running
        // phase, are ignored.
        if (phase == PHASE_RUNNING && nextState < 0) goToState(id);
    }
    // Esc taken from the key queue; other keys go back.
    static bool esc_pressed() {
        const int key = key_queue_pop();
        if (key == 27) return true;
        // A key that is not Esc goes back to the front of the queue, so whoever reads next still
        // gets it.
        if (key != 0) key_queue_push_front(key);
        return false;
    }
};

// ---- 25: the records index ----

class RecordsIndexState : public RecordsScreen {
public:
    RecordsIndexState() : RecordsScreen(MENU_RECORDS_INDEX) {}
    ~RecordsIndexState() override { exit(); }

    void enter() override {
        menu_background_enter("records");
        record_scene_create();
        record_scene_reset();
        build_lake_table();
        table_panel(records_lake_table);
        // A menu that is still there means a return from a deeper screen: only the items hidden on
        // the way out are shown again, under the conditions they were built with.
        if (records_index_menu) {
            if (!linkHidden_) records_index_menu->show_item(ITEM_LINK);
            if (!records_merged_waiting() && !network_running())
                records_index_menu->show_item(ITEM_IMPORT);
            return;
        }
        buildMenu();
    }

    void execute() override {
        step_network();
        const bool shared = record_share_update();
        if (shared) record_share_strip();
        menu_background_draw();
        menu_panel_draw(0, 0);
        program_draw_save_failure_warning();
        draw_title(true);
        if (records_lake_table) {
            records_lake_table->updateAll();
            records_lake_table->draw();
        }
        draw_back();
        // Read after draw_back, whose update settles what is hovered and clicked this frame.
        const int clickedItem = index_menu_click();
        bool back = clickedItem == ITEM_BACK;
        // In a network game the way back leads to the waiting room of the client or the host, not
        // to the main menu.
        const int32_t way = g_gameClient   ? MENU_LAN_CLIENT_WAITING_GAME
                            : g_gameServer ? MENU_LAN_SERVER_SELECT_PLAYERS
                                           : MENU_MAIN;
        record_strip_run(!shared);
        int32_t next = -1;
        // While a picture of the strip is enlarged, Back and the table rows do not react.
        if (record_strip_any_enlarged()) {
            back = false;
        } else {
            void* data = nullptr;
            if (row_clicked(records_lake_table, &data)) {
                // The user data of a lake row is the lake's id itself, not a pointer. The value -1
                // marks the row for all lakes; other negative values do nothing.
                const auto id = static_cast<int32_t>(reinterpret_cast<intptr_t>(data));
                // Remembered so that the lake table can open at the same row on return.
                records_view_lake_scroll = records_lake_table->firstColumn()->firstRow;
                if (id >= 0) {
                    Records* r = active_records();
                    LakeEntry* lake = r ? r->findLake(id) : nullptr;
                    records_view_lake_label = lake ? lake->name.substr(0, 199) : "";
                    records_view_lake_id = id;
                    hideLinks();
                    next = MENU_RECORDS_LAKE_INDEX;
                } else if (id == -1) {
                    records_view_lake_label = text(1089);
                    records_view_lake_id = -1;
                    hideLinks();
                    next = MENU_RECORDS_ALL_INDEX;
                }
            }
        }
        bool leaving = back;
        int32_t leaveTo = way;
        // No click is -1 and Back is 0, so only the link and the import item get past this test.
        if (clickedItem > ITEM_BACK) {
            const int hovered = clickedItem;
            // While merged records wait, this position holds the count label, which opens nothing.
            if (hovered == ITEM_LINK && !records_merged_waiting() &&
                !records_web_page_url.empty()) {
                sound_pump_thread_start();
                open_in_browser(records_web_page_url.c_str());
                sound_pump_thread_stop();
            } else if (hovered == ITEM_IMPORT) {
                leaving = true;
                leaveTo = MENU_IMPORT_EXPORT;
            }
        }
        // Esc is tested last because the test takes the key from the queue; when something else
        // was already chosen, the key stays there.
        if (next < 0 && !leaving && esc_pressed()) leaving = true;
        // The same condition as in go, needed before the teardown: otherwise the menu would be
        // deleted although the state change is then refused.
        if (leaving && phase == PHASE_RUNNING && nextState < 0) {
            tear_down_index();
            // The question comes before any destination, the import screen included; its answer
            // decides where to go on.
            if (records_merged_waiting()) {
                ask_about_merged();
                next = MENU_QUESTION;
            } else {
                next = leaveTo;
            }
        }
        if (next >= 0) go(next);
        drawPointerLast();
    }

    // The menu is not freed here, because the deeper screens still need its Back item; only
    // tear_down_index deletes it.
    void exit() override {
        menu_panel_delete(0);
        records_tables_free_lake();
        menu_screen_exit();
    }

protected:
    void drawOwnTransition() override {
        if (g_menuBackgroundMixer) {
            menu_state_render_background(this);
            drawPointerLast();
            return;
        }
        // Without a background mixer the frame is put together by hand from the picture, the title
        // and the menu.
        menu_background_draw();
        draw_title(true);
        if (records_index_menu) records_index_menu->draw(0, 0);
    }

private:
    void hideLinks() {
        // The items are hidden, not removed, so the positions in the menu stay valid and the
        // deeper screens show Back alone.
        if (!records_index_menu) return;
        records_index_menu->hide_item(ITEM_LINK);
        records_index_menu->hide_item(ITEM_IMPORT);
    }

    // Places the link and import items around the lake table, so build_lake_table must have run;
    // without a table the fallback measures below are used.
    void buildMenu() {
        const int32_t H = screen_h();
        records_index_menu = new menu();
        records_index_menu->advanceByHeight = false;
        auto* back = new fontitem(g_mediumFont, BLUE, PALE, ORANGE, MENUITEM_NORMAL, text(1088));
        back->outlined = 1; // on the picture's spruces and snow
        records_index_menu->add_item_at(33, H - 60, back);
        std::string shownName;
        const std::string nick = web_nick(&shownName);
        records_web_page_url = records_web_address(nick.c_str());
        TableView* t = records_lake_table;
        const int32_t tx = t ? t->x : 0, ty = t ? t->y : 0, tw = t ? t->tableWidth : 400,
                      th = t ? t->listHeight : 0;
        fontitem* item1;
        linkHidden_ = false;
        if (records_merged_waiting()) {
            Records* r = active_records();
            // Counts new fish and new races together; without a database the label shows 0.
            const int32_t n = r ? records_count_new_entries(&r->fish, -1, -1, -1) +
                                      records_count_new_entries(&r->races, -1, -1, -1)
                                : 0;
            char line[300];
            std::snprintf(line, sizeof line, "%s (%d)", text(1087), n);
            // One colour for all three item states keeps the label from looking clickable. It
            // still fills the link's position, so the import item stays at index 2.
            item1 =
                new fontitem(g_smallFont, NEW_COUNT, NEW_COUNT, NEW_COUNT, MENUITEM_LABEL, line);
        } else {
            std::string line = text(1084);
            // The label shows the name as the profile spells it, while the address carries the
            // encoded nick.
            if (!shownName.empty()) line += " (" + shownName + ")";
            item1 =
                new fontitem(g_smallFont, ORANGE, BLUE, LINK_HOVER, MENUITEM_NORMAL, line.c_str());
            // Without a service host there is no page to open.
            linkHidden_ = records_web_page_url.empty();
        }
        records_index_menu->add_item_at(tx + 10, ty + th + 10, item1);
        if (linkHidden_) records_index_menu->hide_item(ITEM_LINK);
        auto* item2 =
            new fontitem(g_smallFont, 0x969696, BLUE, LINK_HOVER, MENUITEM_NORMAL, text(1124));
        // Right-aligned ten pixels inside the table's edge. With a table at x 40, 560 wide, and an
        // item 90 wide, x is 40 + 560 - 10 - 90 = 500, so the item ends at 590.
        records_index_menu->add_item_at(tx + tw - 10 - item2->width(), ty / 2 - 10, item2);
        if (records_merged_waiting() || network_running())
            records_index_menu->hide_item(ITEM_IMPORT);
    }

    bool linkHidden_ = false;
};

// ---- 26, 27, 30, 31: the tables ----

class RecordsTableState : public RecordsScreen {
public:
    // One class serves four states, told apart by two questions: one lake or all lakes, and the
    // index of species and lengths or the top list of one index row.
    explicit RecordsTableState(int32_t id) : RecordsScreen(id) {}
    ~RecordsTableState() override { exit(); }

    bool lakeScreen() const {
        return stateId == MENU_RECORDS_LAKE_INDEX || stateId == MENU_RECORDS_LAKE_FISH;
    }
    bool topScreen() const {
        return stateId == MENU_RECORDS_ALL_FISH || stateId == MENU_RECORDS_LAKE_FISH;
    }

    void enter() override {
        menu_background_enter("records");
        const int32_t lake = lakeScreen() ? records_view_lake_id : -1;
        if (topScreen()) {
            // Collecting appends, so without this a return from a record would list everything
            // twice.
            records_view_top_list.clear();
            records_collect_top(records_view_index_entry, lake, &records_view_top_list);
            build_record_table(&records_view_top_list, true, records_view_top_scroll,
                               lakeScreen() ? 1 : 0, false);
        } else {
            List rows;
            records_collect_index(lake, &rows);
            build_record_table(&rows, false, records_view_index_scroll, lakeScreen() ? 1 : 0,
                               lakeScreen());
            // The list is needed only while the table is built; the rows carry their entries as
            // user data from then on.
            rows.clear();
        }
        table_panel(records_view_table);
    }

    void execute() override {
        step_network();
        menu_background_draw();
        menu_panel_draw(0, 0);
        program_draw_save_failure_warning();
        draw_title();
        if (topScreen())
            drawSubtitle();
        else
            draw_lake_label();
        if (records_view_table) {
            records_view_table->updateAll();
            records_view_table->draw();
        }
        draw_back();
        int32_t next = -1;
        void* data = nullptr;
        // A row without an entry behind it can be clicked but leads nowhere.
        if (row_clicked(records_view_table, &data) && data) {
            auto* e = static_cast<Entry*>(data);
            const int32_t first = records_view_table->firstColumn()->firstRow;
            if (!topScreen()) {
                records_view_index_entry = e;
                // Kept so that the index opens at the same place when the player comes back from
                // the top list.
                records_view_index_scroll = first;
                next = lakeScreen() ? MENU_RECORDS_LAKE_FISH : MENU_RECORDS_ALL_FISH;
            } else if (e->typeTag() != ENTRY_TAG_TEAM_RACE) {
                // A team competition is listed but has no detail screen.
                records_view_item_entry = e;
                records_view_top_scroll = first;
                next = lakeScreen() ? MENU_RECORDS_LAKE_ITEM : MENU_RECORDS_ALL_ITEM;
            }
        }
        // Reached only when no row was chosen, so a row click wins and an Esc pressed in the same
        // frame stays in the queue.
        if (next < 0 && (back_clicked() || esc_pressed())) {
            if (topScreen()) {
                // Going back forgets the position, so the next top list starts at its first row;
                // opening a record keeps it for the return.
                records_view_top_scroll = 0;
                records_view_top_list.clear();
                next = lakeScreen() ? MENU_RECORDS_LAKE_INDEX : MENU_RECORDS_ALL_INDEX;
            } else {
                records_view_index_scroll = 0;
                next = MENU_RECORDS_INDEX;
            }
        }
        if (next >= 0) go(next);
        drawPointerLast();
    }

    // Frees the table but leaves records_view_top_list filled, since the detail screen walks
    // through it.
    void exit() override {
        menu_panel_delete(0);
        records_tables_free_record();
        menu_screen_exit();
    }

private:
    void drawSubtitle() {
        Entry* e = records_view_index_entry;
        if (!e) return;
        char line[400];
        if (auto* f = dynamic_cast<FishEntry*>(e))
            std::snprintf(line, sizeof line, "%s (%s)", records_view_lake_label.c_str(),
                          records_species_name(f->species));
        else {
            // The key of a race is its length, shown divided by 60 with the rest dropped: 180
            // gives 3.
            const int32_t length = e->intKey();
            std::snprintf(line, sizeof line, "%s (%d %s)", records_view_lake_label.c_str(),
                          length / 60, text(1445));
        }
        font* f = g_largeFont;
        if (!f) return;
        // A line of 366 pixels or more in the large font is drawn in the medium one, if that is
        // loaded.
        if (f->text_width(line) >= 366 && g_mediumFont) f = g_mediumFont;
        f->set_color(220, 160, 50);
        const int32_t left = lakeScreen() ? 235 : 300;
        f->draw_text(left + (640 - left - f->text_width(line)) / 2, 17, line);
    }
};

// ---- 28, 32: one record ----

class RecordsItemState : public RecordsScreen {
public:
    // Shows one entry of records_view_top_list. Moving to another record enters this same state
    // again with a new entry, so all details are built in enter alone.
    explicit RecordsItemState(int32_t id) : RecordsScreen(id) {}
    ~RecordsItemState() override { exit(); }

    int32_t backState() const {
        return stateId == MENU_RECORDS_LAKE_ITEM ? MENU_RECORDS_LAKE_FISH : MENU_RECORDS_ALL_FISH;
    }

    void enter() override {
        menu_background_enter("records");
        position_ = records_view_top_list.indexOf(records_view_item_entry);
        // Positions count from 0 and ranks from 1, so the first entry of the list has rank 1.
        const int32_t rank = position_ + 1;
        // Stays null for a race, and that switches off the map, the picture work and the sharing
        // in execute.
        fish_ = dynamic_cast<FishEntry*>(records_view_item_entry);
        if (fish_) {
            build_fish_detail(rank);
            record_map_load(fish_);
            record_item_prepare(fish_);
        } else if (dynamic_cast<RaceEntry*>(records_view_item_entry)) {
            build_competition_detail(rank);
        }
    }

    void execute() override {
        const int32_t W = screen_w();
        const bool shared = record_share_update();
        if (shared && fish_) record_share_item(fish_);
        step_network();
        menu_background_draw();
        program_draw_save_failure_warning();
        draw_title();
        draw_lake_label();
        // The labels are tested on behalf of all three menus, so the three have to be built and
        // freed together.
        if (record_detail_labels) {
            record_detail_labels->update();
            record_detail_values->update();
            record_detail_buttons->update();
            record_detail_labels->draw(0, 0);
            record_detail_values->draw(0, 0);
            record_detail_buttons->draw(600, 22);
        }
        draw_back();
        const bool back = back_clicked();
        int button = -1, click = 0;
        if (record_detail_buttons) {
            click = record_detail_buttons->clicked();
            button = record_detail_buttons->hovered;
        }
        // From a width of 1280 the map is always shown. On narrower screens the third button
        // switches it, and a left click away from the buttons closes it.
        if (W >= 1280) {
            record_map_shown = true;
        } else if (click != 0 && button == 2) {
            // The button does not switch the map while the main picture is enlarged beyond level
            // 100.
            if (!record_picture_main || record_picture_main->enlargeLevel <= 100)
                record_map_shown = !record_map_shown;
        } else if (ui_left_click() &&
                   (!record_detail_buttons || record_detail_buttons->item_under_mouse() < 0)) {
            record_map_shown = false;
        }
        if (fish_) {
            if (record_map_shown) record_map_draw(fish_);
            record_item_run(!shared);
        }
        int32_t move = 0; // -1 previous, 1 next, -2 first, 2 last
        // Four keys move through the list; any other goes back into the queue, where the Esc test
        // below finds it.
        const int key = key_queue_pop();
        if (key == 1033)
            move = -1;
        else if (key == 1034)
            move = 1;
        else if (key == 1036)
            move = -2;
        else if (key == 1035)
            move = 2;
        else if (key != 0)
            key_queue_push_front(key);
        // Read after the keys, so a button click overrides a key pressed in the same frame.
        if (click != 0 && button == 0) move = -1;
        if (click != 0 && button == 1) move = 1;
        int32_t next = -1;
        if (back || esc_pressed()) {
            // Only leaving the record closes the map and resets the scene; a move to another
            // record keeps the map as it is.
            record_map_shown = false;
            record_scene_reset();
            next = backState();
        }
        drawPointerLast();
        if (next < 0 && move != 0) {
            const int32_t n = records_view_top_list.count, p = position_;
            // Stays -1 when there is nowhere to go. With 5 records and position 4, next and last
            // change nothing, previous gives 3 and first gives 0.
            int32_t to = -1;
            if (move == -1 && p >= 1) to = p - 1;
            if (move == 1 && p < n - 1) to = p + 1;
            if (move == -2 && p >= 1) to = 0;
            if (move == 2 && p < n - 1) to = n - 1;
            if (to >= 0) {
                records_view_item_entry = static_cast<Entry*>(records_view_top_list.itemAt(to));
                // Going to its own id makes the screen leave and enter again, which rebuilds the
                // details for the new entry.
                next = stateId;
            }
        }
        if (next >= 0) go(next);
    }

    void exit() override {
        records_tables_free_detail();
        menu_screen_exit();
    }

private:
    // Index of the shown entry in records_view_top_list, counted from 0.
    int32_t position_ = -1;
    FishEntry* fish_ = nullptr;
};

// ---- 29, 33: the picture screens ----

class RecordsPictureState : public RecordsScreen {
public:
    // Draws only the title, the lake label and Back, and returns to the matching detail screen.
    explicit RecordsPictureState(int32_t id) : RecordsScreen(id) {}
    ~RecordsPictureState() override { exit(); }

    void enter() override { menu_background_enter("records"); }

    void execute() override {
        step_network();
        menu_background_draw();
        draw_title();
        draw_lake_label();
        draw_back();
        if (back_clicked() || esc_pressed())
            go(stateId == MENU_RECORDS_ALL_PICTURE ? MENU_RECORDS_ALL_ITEM
                                                   : MENU_RECORDS_LAKE_ITEM);
        drawPointerLast();
    }

    void exit() override {
        if (stateId == MENU_RECORDS_ALL_PICTURE) records_tables_free_detail();
        menu_screen_exit();
    }
};

} // namespace

// Answer to the question about merged records: 1 makes the merged database the player's own and
// saves it, anything else deletes it. Both ways lead on to the import screen.
int records_merged_answer(int answer, void*) {
    if (answer == 1 && merged_records) {
        // The merged database waited under a file of its own: accepted, it
        // takes the place of the records file.
        const std::string ownPath = records_db && records_db != merged_records
                                        ? records_db->filePath
                                        : static_path("/records.dat");
        // Both pointers may name the same database, and deleting it then would destroy the one
        // about to be kept. The old path was copied above because it goes with the old object.
        if (records_db != merged_records) delete records_db;
        records_db = merged_records;
        // From here records_db alone owns the database.
        merged_records = nullptr;
        // Has to come before the save, which would otherwise write to the merged database's
        // separate file.
        records_db->setFilePath(ownPath.c_str());
        records_db->modified = 1;
        // A failed save keeps the records in memory with the warning showing;
        // the next save tries again.
        const bool saved = records_db->save(0) == 0;
        menu_set_question_texts(text(saved ? 147 : 152), "", nullptr, nullptr, nullptr);
        question_mode = QUESTION_OK;
        // The same dialog now shows the outcome as an OK notice; without a callback its OK does
        // not come back into this function.
        question_callback = nullptr;
        question_reask = true;
    } else {
        delete merged_records;
        merged_records = nullptr;
    }
    question_ok_state = MENU_IMPORT_EXPORT;
    question_cancel_state = -1;
    question_timeout = -1;
    return 0;
}

// Prefers the secure host and falls back to the plain one. With neither the result is empty, which
// hides the link on the index. The nick is inserted as it is, so it must already be URL-encoded;
// null counts as empty.
std::string records_web_address(const char* nick) {
    if (!g_settings) return std::string();
    const ServiceAddresses& s = g_settings->services;
    char out[512];
    if (s.secureRecordsHost[0])
        std::snprintf(out, sizeof out, "https://%s/provetrki2/DO_zodavar/DO_zodavar.php?nick=%s",
                      s.secureRecordsHost, nick ? nick : "");
    else if (s.serviceHost.text && s.serviceHost.length > 0)
        std::snprintf(out, sizeof out, "http://%s/provetrki2/DO_zodavar/DO_zodavar.php?nick=%s",
                      s.serviceHost.text, nick ? nick : "");
    else
        return std::string();
    return out;
}

// Collects the rows of an index: one fish per species sorted by name, then one race per length in
// ascending order. Pike of 2, 5 and 7 kg with races of 180 and 60 give the 7 kg pike, then 60,
// then 180. Rows are appended, so the caller passes an empty list.
void records_collect_index(int32_t lakeId, List* out) {
    Records* r = active_records();
    if (!r) return;
    List fish, races;
    // For all lakes only fish and single races are gathered; the team races join in for one lake
    // only.
    if (lakeId < 0) {
        records_append_entries(&r->fish, &fish);
        records_append_entries(&r->races, &races);
    } else {
        List all;
        records_append_entries(&r->fish, &all);
        records_append_entries(&r->races, &all);
        records_append_entries(&r->teamRaces, &all);
        // The lake filter runs once over everything, and the two copies made from the result are
        // then narrowed to fish and to races.
        records_filter_entries(&all, RECORDS_FILTER_LAKE_ID, lakeId);
        records_append_entries(&all, &fish);
        records_append_entries(&all, &races);
        all.clear();
        records_filter_entries(&fish, RECORDS_FILTER_FISH, 0);
        records_filter_entries(&races, RECORDS_FILTER_RACES, 0);
    }
    // Thinned out before sorting, so only the rows that will be shown are put in order.
    records_filter_entries(&fish, RECORDS_FILTER_HEAVIEST_PER_SPECIES, 0);
    fish.sortByName();
    records_filter_entries(&races, RECORDS_FILTER_BEST_PER_LENGTH, 0);
    // An empty list would give the sort an upper bound of -1.
    if (races.count > 1) races.quickSortByKeyAscending(0, races.count - 1);
    records_append_entries(&fish, out);
    records_append_entries(&races, out);
    fish.clear();
    races.clear();
}

// Collects the best entries that match one index row: the same species for a fish, the same length
// for a race. They come heaviest first and no more than RECORDS_BEST_LIST of them. The caller
// clears the list beforehand.
void records_collect_top(Entry* indexEntry, int32_t lakeId, List* out) {
    Records* r = active_records();
    if (!r || !indexEntry) return;
    std::vector<std::pair<Entry*, int32_t>> rows;
    // The test is a plain function pointer, so the functions passed in cannot capture anything and
    // receive the index entry as their second argument.
    const auto take = [&](List* list, bool (*keep)(Entry*, Entry*)) {
        for (int32_t i = 0; i < list->count; ++i) {
            auto* e = static_cast<Entry*>(list->itemAt(i));
            // A negative lake id lets entries of every lake through.
            if (lakeId >= 0 && e->lakeId() != lakeId) continue;
            if (keep(e, indexEntry)) rows.emplace_back(e, records_entry_weight(e));
        }
    };
    if (auto* f = dynamic_cast<FishEntry*>(indexEntry)) {
        (void)f;
        take(&r->fish, [](Entry* e, Entry* index) {
            auto* a = dynamic_cast<FishEntry*>(e);
            // The plain cast of the index entry holds because this branch is taken only after it
            // proved to be a fish.
            return a && a->species == static_cast<FishEntry*>(index)->species;
        });
    } else {
        // Single and team races of the same length compete in one list.
        const auto same_length = [](Entry* e, Entry* index) {
            return (e->typeTag() == ENTRY_TAG_RACE || e->typeTag() == ENTRY_TAG_TEAM_RACE) &&
                   e->intKey() == index->intKey();
        };
        take(&r->races, same_length);
        // Taken after the single races; as the sort is stable, a team race of equal weight stays
        // behind a single one.
        take(&r->teamRaces, same_length);
    }
    // The weights are sorted beside the entries: the entries themselves are
    // not written.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // Cut only after the sort, so that it is the lightest entries that drop out.
    if (rows.size() > static_cast<size_t>(RECORDS_BEST_LIST)) rows.resize(RECORDS_BEST_LIST);
    for (auto& row : rows)
        out->append(row.first);
}

// Makes a new screen object for a records state. Any id not named here gets the picture screen, so
// only records ids should be passed in.
State* records_screens_create(int32_t id) {
    switch (id) {
    case MENU_RECORDS_INDEX:
        return new RecordsIndexState();
    case MENU_RECORDS_ALL_INDEX:
    case MENU_RECORDS_ALL_FISH:
    case MENU_RECORDS_LAKE_INDEX:
    case MENU_RECORDS_LAKE_FISH:
        return new RecordsTableState(id);
    case MENU_RECORDS_ALL_ITEM:
    case MENU_RECORDS_LAKE_ITEM:
        return new RecordsItemState(id);
    default:
        return new RecordsPictureState(id);
    }
}
