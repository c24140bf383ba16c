/*
 * Lets the player choose a host in three menu states: by typed address and port, from the saved
 * hosts, or from the fetched public list. Each way ends in join_store_host(), which puts address,
 * port and hidden flag into g_settings; the address and public screens then go on to
 * join_connect_target(), while the saved list returns to the screen before it. An empty
 * g_joinAddress tells the address screen to read the settings again, so the lists clear it after
 * storing a host. The public screen shares g_hostListTable, g_fetchedHostList and g_chosenHost
 * with the player list, and g_keepHostTable carries them over that visit.
 */
#include "menus/lobby/host_select_screens.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/charset.h"
#include "core/input.h"
#include "core/network_game_row.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "lake/lake_file.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/lobby/lobby_tables.h"
#include "menus/lobby/network_session.h"
#include "menus/online/host_list_menu_requests.h"
#include "netplay/game_client.h"
#include "online/host_list_requests.h"
#include "online/http_request.h"
#include "online/network_game_info.h"
#include "render/font.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/text/text_area.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"
#include "ui/widgets/table_view.h"

// The text of the address field, kept between visits; while it is empty, SelectHostState::enter()
// fills it from the settings.
std::string g_joinAddress;
std::string g_joinHostName;
// True while the address screen shows g_joinHostName in place of an address that is to stay
// hidden. The port item is hidden then too.
bool g_joinHostNameShown = false;
TextBox* g_portEntryBox = nullptr;
// Scroll position of the public table, saved by exit() so that a table built on a later visit
// starts at the same row.
int32_t g_publicTableFirstRow = 0;
bool g_keepHostTable = false;
// Not owned here: it points to an entry of the fetched list and has to be cleared when that list
// is.
NetworkGameInfo* g_chosenHost = nullptr;
std::string g_publicListHeading;
bool g_joinHostListsRecords = false;

namespace {

constexpr uint32_t DISABLED = 0x8C8C8C;

int32_t W() {
    return settings_screen_width();
}
int32_t H() {
    return settings_screen_height();
}
bool wide() {
    // Only the width decides: from 1280 pixels on, the screens use the wide layout for margins,
    // button gaps and the number of description lines.
    return W() >= 1280;
}

fontitem* screen_item(font* f, const char* text, int type) {
    return new fontitem(f, LOBBY_PALE, DISABLED, LOBBY_CHOSEN, type, text);
}

void draw_in(font* f, uint32_t rgb, int32_t x, int32_t y, const char* text) {
    if (!f) return;
    f->set_color(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                 static_cast<uint8_t>(rgb));
    f->draw_text(x, y, text);
}

void draw_heading(const std::string& heading) {
    font* f = lobby_heading_font();
    if (!f) return;
    f->begin_shadow_default();
    draw_in(f, LOBBY_PALE, 45, 17, heading.c_str());
    f->end_shadow();
}

void draw_table_with_shadow(TableView* t) {
    if (!t) return;
    t->updateAll();
    font* f = lobby_menu_font();
    // The menu font is shared, so its shadow flag is saved, set for the table and restored;
    // otherwise later text in that font would gain a shadow.
    const uint8_t shadow = f ? f->shadowOn : 0;
    if (f) f->shadowOn = 1;
    t->draw();
    if (f) f->shadowOn = shadow;
}

int32_t table_bottom(TableView* t) {
    return t->y + t->listHeight;
}

int32_t chosen_row(TableView* t) {
    // Returns -1 both when no row is chosen and when there is no table or column, so callers need
    // only test the sign.
    return t && t->firstColumn() ? t->firstColumn()->chosen_index_in_group(0) : -1;
}

// The row of interest: the one under the pointer (once the pointer has
// been seen), else the chosen row.
void* host_of_interest(TableView* t) {
    if (!t) return nullptr;
    void* hovered = g_pointerUnseen ? nullptr : t->hoveredRowData();
    return hovered ? hovered : t->chosenRowData();
}

// A table's first column reported a click (left or right) over a row.
bool first_column_clicked(TableView* t) {
    scroll_menu* c = t ? t->firstColumn() : nullptr;
    return c && c->hovered >= 0 && c->clicked() != 0;
}

void set_selectable(menu* m, int index, bool on) {
    if (!m) return;
    if (on)
        m->enable_item(index);
    else
        m->disable_item(index);
}

void draw_host_lines(void* data, bool isPublic, TableView* t) {
    font* f = lobby_small_font();
    if (!data || !f) return;
    const int32_t step = f->line_height() + 4;
    // The public list gives more lines, so on a narrow screen they start 5 pixels below the table;
    // on a wide one they start at 5 + 15 = 20, as for saved hosts.
    int32_t y = table_bottom(t) + (isPublic ? 5 + (wide() ? 15 : 0) : 20);
    // Data of either list is read through NetworkGameRow first and public data through
    // NetworkGameInfo later, so the shared fields must lie at the start of both.
    auto* row = static_cast<NetworkGameRow*>(data);
    char line[600];
    std::snprintf(line, sizeof line, "%s: %s", get_text(253),
                  lobby_clean_text(row->hostName, 49).c_str());
    draw_in(f, LOBBY_PALE, t->x, y, line);
    y += step;
    // A hidden address is left out together with its port, and the following lines move up because
    // y advances only when a line is drawn.
    if (!row->addressHidden) {
        std::snprintf(line, sizeof line, "%s: %s (%d)", get_text(254),
                      lobby_clean_text(row->address, 254).c_str(), row->port);
        draw_in(f, LOBBY_PALE, t->x, y, line);
        y += step;
    }
    if (!isPublic) return;
    auto* info = static_cast<NetworkGameInfo*>(data);
    if (info->time > 0 || info->duration > 0) {
        std::snprintf(line, sizeof line, "%s: %d/%d %s", get_text(270), info->time, info->duration,
                      get_text(1445));
        draw_in(f, LOBBY_PALE, t->x, y, line);
        y += step;
    }
    const std::string description =
        lobby_clean_text(host_description(*info, g_settings ? g_settings->Language : 1).c_str(),
                         NETWORK_GAME_DESCRIPTION_LENGTH);
    if (description.empty()) return;
    std::snprintf(line, sizeof line, "%s: ", get_text(271));
    draw_in(f, LOBBY_PALE, t->x, y, line);
    const int32_t labelWidth = std::max(f->text_width(line), 0);
    // The description starts right of its label and keeps the table's margin on both sides: with a
    // width of 1280, a margin of 40 and a label of 100 pixels, 1280 - 80 - 100 = 1100 remain.
    const int32_t room = W() - 2 * t->x - labelWidth;
    char wrapped[400];
    std::snprintf(wrapped, sizeof wrapped, "%s", description.c_str());
    // Wrapping edits the text in place, hence the local copy, which holds at most 399 characters.
    // The loop below then cuts it at the line breaks.
    f->word_wrap(wrapped, static_cast<int32_t>(sizeof wrapped), room, 0, nullptr);
    const int maxLines = wide() ? 4 : 2;
    int lines = 0;
    // Ends at the end of the text or at the line limit, whichever comes first; further lines are
    // dropped. Setting start to null after a piece without a break marks the last one.
    for (char* start = wrapped; start && *start && lines < maxLines; ++lines) {
        char* end = std::strchr(start, '\n');
        if (end) *end = 0;
        draw_in(f, LOBBY_PALE, t->x + labelWidth, y, start);
        y += step;
        start = end ? end + 1 : nullptr;
    }
}

// ---- state 49: select host

constexpr int ITEM_BACK = 1, ITEM_OK = 2, ITEM_ADDRESS_LIST = 3, ITEM_PUBLIC = 4, ITEM_PORT = 5,
              ITEM_HOST_NAME = 6;

class SelectHostState : public MenuScreen {
public:
    SelectHostState() : MenuScreen(MENU_LAN_CLIENT_SELECT_HOST) {}
    ~SelectHostState() override { exit(); }

    void enter() override {
        // A client left from an earlier attempt is deleted before another host can be chosen.
        if (g_gameClient) delete_game_client_now();
        menu_background_enter("name");
        const int32_t x0 = join_x0(), y0 = join_y0();
        menu_panel_create(x0, y0, 530, 35, 255, 255, 255, 0, 0.25);
        font* mf = lobby_menu_font();
        // The settings are read only when no typed text is kept. A hidden address with a name is
        // shown by that name; a hidden one without a name could not be shown at all, so the
        // settings fall back to the loopback address and port 4500, no longer hidden.
        if (g_joinAddress.empty() && g_settings) {
            const char* name = nullptr;
            const bool hidden = g_settings->isServerAddressHidden(&name);
            g_joinHostNameShown = hidden && name;
            g_joinHostName = name ? lobby_clean_text(name, 49) : "";
            if (hidden && !name) {
                std::snprintf(g_settings->ServerName, sizeof g_settings->ServerName, "127.0.0.1");
                g_settings->ServerTargetPort = 4500;
                g_settings->serverNameHidden = 0;
                g_settings->settingsChanged = 1;
            }
            g_joinAddress = lobby_clean_text(g_settings->ServerName, 199);
            while (!g_joinAddress.empty() && mf && mf->text_width(g_joinAddress.c_str()) > 500)
                g_joinAddress.pop_back();
        }

        // Frees whatever area still has the focus. exit() clears the pointer for its own area, so
        // that area is not deleted twice.
        delete g_focusedTextArea;
        area_ = new TextArea();
        area_->fnt = mf;
        area_->width = 500;
        area_->height = 35;
        area_->maxLength = 280;
        area_->textScale = 0.65f;
        area_->textColour[0] = 206;
        area_->textColour[1] = 232;
        area_->textColour[2] = 255;
        area_->x = x0 + 10;
        area_->y = y0 - 6;
        area_->enterInsertsBreak = false;
        area_->setText(g_joinAddress.c_str(), true);
        g_focusedTextArea = area_;

        menu* m = new menu();
        m->advanceByHeight = false;
        // The items are added in the order of the ITEM_ constants, with this label as index 0; a
        // new item in between would shift the indices that execute() tests.
        m->add_item_at(50, 0, screen_item(lobby_heading_font(), get_text(178), MENUITEM_LABEL));
        const int32_t rowY = H() - 100;
        const int back = m->add_item_at(50, rowY, screen_item(mf, get_text(196), MENUITEM_NORMAL));
        int32_t x = 50 + m->get_item(back)->width() + 50;
        const int ok = m->add_item_at(x, rowY, screen_item(mf, get_text(197), MENUITEM_NORMAL));
        x += m->get_item(ok)->width() + 150;
        const int list = m->add_item_at(x, rowY, screen_item(mf, get_text(249), MENUITEM_NORMAL));
        // A narrow screen has no room for a fourth button in the row, so it goes 40 pixels above
        // the address list button.
        if (wide())
            m->add_item_at(x + m->get_item(list)->width() + 50, rowY,
                           screen_item(mf, get_text(250), MENUITEM_NORMAL));
        else
            m->add_item_at(x, rowY - 40, screen_item(mf, get_text(250), MENUITEM_NORMAL));
        // The menu is drawn with an offset of 50 and 30, which these positions allow for: y0 + 30
        // lands on y0 + 60, level with the port caption, and x0 - 40 below lands on x0 + 10, where
        // the text area begins.
        m->add_item_at(x0 + port_label_width() - 40, y0 + 30,
                       screen_item(mf, port_text().c_str(),
                                   g_joinHostNameShown ? MENUITEM_HIDDEN : MENUITEM_NORMAL));
        m->add_item_at(x0 - 40, y0 - 36,
                       screen_item(mf, g_joinHostNameShown ? g_joinHostName.c_str() : "",
                                   g_joinHostNameShown ? MENUITEM_NORMAL : MENUITEM_HIDDEN));
        g_currentMenu = m;

        delete g_portEntryBox;
        // The box is made closed at once, since execute() returns early without one; openPortBox()
        // only fills and shows it.
        g_portEntryBox = new TextBox(W(), H());
        g_portEntryBox->shown = false;
    }

    void execute() override {
        drawScreenBase();
        menu* m = g_currentMenu;
        TextBox* box = g_portEntryBox;
        if (!m || !box) return;
        // Read once per frame, before anything can open or close the box. A box opened by a click
        // first runs on the next frame, and an Escape that closes it does not also leave the
        // screen in the same frame.
        const bool boxOpen = box->shown;
        const int32_t x0 = join_x0(), y0 = join_y0();
        set_selectable(m, ITEM_OK, !join_trimmed(g_joinAddress).empty());
        // While the box is open the menu underneath is drawn but not updated, and its clicks are
        // ignored.
        if (!boxOpen) m->update();
        m->draw(50, 30);
        // The second pass, one pixel to the right and one up, makes the lettering bolder.
        m->draw(51, 29);
        bool connect = false;
        if (!boxOpen && m->clicked() == 1 && nextState < 0) {
            switch (m->hovered) {
            case ITEM_BACK:
                goToState(MENU_LAN_CLIENT_SELECT_TYPE);
                break;
            case ITEM_OK:
                connect = true;
                break;
            case ITEM_ADDRESS_LIST:
                goToState(MENU_LAN_CLIENT_HOST_LIST);
                break;
            case ITEM_PUBLIC:
                goToState(host_list_request(HOST_LIST_KIND_CLIENT)
                              ? MENU_HTTP_CONNECT
                              : MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
                break;
            case ITEM_PORT:
                openPortBox();
                break;
            case ITEM_HOST_NAME:
                // A click on the host name gives up the hidden host and returns to typing: the
                // field is emptied and the port item takes the place of the name. Items are
                // hidden, not removed, so the indices stay valid.
                g_joinAddress.clear();
                if (area_) area_->setText("", true);
                g_joinHostName.clear();
                g_joinHostNameShown = false;
                m->hide_item(ITEM_HOST_NAME);
                m->show_item(ITEM_PORT);
                break;
            default:
                break;
            }
        }
        if (!boxOpen && nextState < 0 && menu_escape_pressed())
            goToState(MENU_LAN_CLIENT_SELECT_TYPE);

        font* mf = lobby_menu_font();
        draw_in(mf, 0xC8C8C8, x0, y0 - 60, get_text(g_joinHostNameShown ? 191 : 189));
        if (!g_joinHostNameShown) draw_in(mf, 0xC8C8C8, x0, y0 + 60, get_text(190));
        menu_panel_draw(0, 0);
        if (mf) mf->set_color(206, 232, 255);

        if (area_) {
            if (boxOpen) {
                area_->draw();
            } else if (!g_joinHostNameShown) {
                const int key = area_->run();
                if (area_->changed) g_joinAddress = area_->text;
                if (key == 13 && !join_trimmed(g_joinAddress).empty()) connect = true;
            }
        }
        // The OK button and the Enter key meet here. The test of nextState drops the request if
        // another choice was made earlier in the frame.
        if (connect && nextState < 0) {
            g_joinAddress = join_trimmed(g_joinAddress);
            // Port 0 tells join_store_host() to keep the port already in the settings.
            join_store_host(g_joinAddress.c_str(), g_joinHostNameShown, 0);
            // A typed address or a saved host: the favourite of that address
            // and port says whether it is a known records host.
            const NetworkGameRow* saved =
                g_settings ? g_settings->findFavouriteAt(g_settings->ServerName,
                                                         g_settings->ServerTargetPort)
                           : nullptr;
            // Must follow join_store_host(), which resets this flag; the search above also relies
            // on the address it has just stored.
            g_joinHostListsRecords = saved && saved->recordsHost;
            goToState(join_connect_target());
        }
        // Uses the value read at the start of the frame, so the click that opened the box is not
        // followed by a run of it in the same frame.
        if (boxOpen) runPortBox(m);
        drawPointerLast();
    }

    void exit() override {
        if (area_ && g_focusedTextArea == area_) g_focusedTextArea = nullptr;
        delete area_;
        area_ = nullptr;
        delete g_portEntryBox;
        g_portEntryBox = nullptr;
        menu_panel_delete(0);
        menu_screen_exit();
    }

private:
    static std::string port_text() {
        char text[16];
        std::snprintf(text, sizeof text, "%d", g_settings ? g_settings->ServerTargetPort : 4500);
        return text;
    }
    static int32_t port_label_width() {
        font* f = lobby_menu_font();
        return f ? std::max(f->text_width(get_text(190)), 0) : 0;
    }
    void openPortBox() {
        TextBox* box = g_portEntryBox;
        box->initBox();
        char caption[200];
        std::snprintf(caption, sizeof caption, "%s\n(%s %d)", get_text(190), get_text(192), 4500);
        box->setCaption(caption);
        // Five digits hold any valid port, but also numbers up to 99999, so runPortBox() still
        // checks the range.
        box->maxLength = 5;
        box->setBoxText(port_text().c_str());
        box->layoutText(100);
        box->shown = true;
        // The box takes the keyboard focus from the address area; runPortBox() gives it back when
        // the box closes.
        g_focusedTextArea = box;
    }
    void runPortBox(menu* m) {
        TextBox* box = g_portEntryBox;
        const int key = box->run();
        // Enter (13) and Escape (27) close the box; with any other result it stays open for the
        // next frame. Only Enter goes on to read the number.
        if (key != 13 && key != 27) return;
        box->shown = false;
        g_focusedTextArea = area_;
        if (key != 13 || !g_settings) return;
        // atoi() gives 0 for text without a leading number, so an empty or wordy entry leaves the
        // port unchanged, like the same port typed again.
        const int32_t port = std::atoi(box->text.c_str());
        if (port == 0 || port == g_settings->ServerTargetPort) return;
        // A port is 1..65535; anything else stays as it was.
        if (port < 1 || port > 65535) return;
        g_settings->ServerTargetPort = port;
        g_settings->settingsChanged = 1;
        g_joinAddress.clear();
        // The item's text was fixed when it was made, so a new port needs a new item; replacing it
        // at the same index keeps ITEM_PORT valid.
        m->replace_item(ITEM_PORT,
                        screen_item(lobby_menu_font(), port_text().c_str(), MENUITEM_NORMAL));
    }

    TextArea* area_ = nullptr;
};

// ---- state 50: saved hosts

constexpr int SAVED_OK = 1, SAVED_REMOVE = 2;

void grey_panel_over_table(TableView* t) {
    // The panel takes the table's size at this moment, so a rebuilt table needs its panel deleted
    // and created again.
    if (t) menu_panel_create(t->x, t->y, t->tableWidth, t->listHeight, 150, 150, 150, 0, 0.7);
}

// Shared by the two host lists: it draws their screen during a transition. With a background mixer
// the menu state renders itself; otherwise background, heading and buttons are drawn here without
// the table. Each list supplies its own heading().
class ListScreenBase : public MenuScreen {
public:
    explicit ListScreenBase(int32_t id) : MenuScreen(id) {}

protected:
    void drawOwnTransition() override {
        if (g_menuBackgroundMixer) {
            menu_state_render_background(this);
            drawPointerLast();
            return;
        }
        menu_background_draw();
        draw_heading(heading());
        if (g_lobbyButtonRow) {
            g_lobbyButtonRow->draw(33, H() - 60);
        }
    }
    virtual std::string heading() const = 0;
};

class SavedHostsState : public ListScreenBase {
public:
    SavedHostsState() : ListScreenBase(MENU_LAN_CLIENT_HOST_LIST) {}
    ~SavedHostsState() override { exit(); }

    void enter() override {
        host_table_build_saved(0);
        // The back button is index 0, so the two added next match SAVED_OK and SAVED_REMOVE.
        lobby_buttons_create_with_back(LOBBY_GREY);
        lobby_buttons_add(30, get_text(197), LOBBY_PALE, LOBBY_GREY);
        lobby_buttons_add(150, get_text(256), LOBBY_PALE, LOBBY_GREY);
        // A new table has no chosen row, so both buttons wait until execute() sees a click on one.
        set_buttons(false);
        menu_background_enter("name");
        grey_panel_over_table(g_hostListTable);
    }

    void execute() override {
        drawScreenBase();
        draw_heading(heading());
        TableView* t = g_hostListTable;
        draw_table_with_shadow(t);
        const int button = lobby_buttons_draw(0);
        auto* row = static_cast<NetworkGameRow*>(host_of_interest(t));
        draw_host_lines(row, false, t);
        if (first_column_clicked(t)) set_buttons(chosen_row(t) >= 0);
        if (nextState >= 0) {
            drawPointerLast();
            return;
        }
        if (button == SAVED_OK && row) {
            join_store_host(row->address, row->addressHidden != 0, row->port);
            // Clearing the typed text makes the address screen load the host just stored instead
            // of showing the old entry.
            g_joinAddress.clear();
            goToState(lobby_back_target());
        } else if (button == SAVED_REMOVE && row && g_settings && t) {
            g_settings->removeFavouriteNetworkGame(row);
            // Scroll position and chosen row are read before the table is freed and given to the
            // new one. Marking the same index selects the host that moved up into the gap: after
            // removing row 2, the former row 3 is marked.
            const int32_t first = t->firstColumn()->firstRow;
            const int32_t chosen = chosen_row(t);
            host_table_free();
            menu_panel_delete(0);
            host_table_build_saved(first);
            if (g_hostListTable) g_hostListTable->setMarkedRow(chosen);
            grey_panel_over_table(g_hostListTable);
            set_buttons(chosen_row(g_hostListTable) >= 0);
            g_settings->commit();
            g_joinAddress.clear();
        } else if (menu_escape_pressed() || button == 0) {
            goToState(lobby_back_target());
        }
        drawPointerLast();
    }

    void exit() override {
        menu_panel_delete(0);
        menu_screen_exit();
        host_table_free();
        lobby_buttons_free();
    }

protected:
    std::string heading() const override { return get_text(249); }

private:
    static void set_buttons(bool on) {
        set_selectable(g_lobbyButtonRow, SAVED_OK, on);
        set_selectable(g_lobbyButtonRow, SAVED_REMOVE, on);
    }
};

// ---- state 51: public hosts

constexpr int PUBLIC_CANCEL = 0, PUBLIC_JOIN = 1, PUBLIC_REFRESH = 2, PUBLIC_PLAYERS = 3,
              PUBLIC_HELP = 4;

class PublicHostsState : public ListScreenBase {
public:
    PublicHostsState() : ListScreenBase(MENU_LAN_CLIENT_PUBLIC_HOST_LIST) {}
    ~PublicHostsState() override { exit(); }

    void enter() override {
        bool local = false;
        if (g_joinLocalGame && !g_joinInternetGame) {
            g_publicListHeading = get_text(262);
            local = true;
        } else if (!g_joinLocalGame && g_joinInternetGame) {
            g_publicListHeading = get_text(261);
        } else {
            // Reached with both flags set or with neither, so the heading then names no single
            // kind of game.
            g_publicListHeading = get_text(260);
        }
        const bool empty = g_fetchedHostList.empty();
        // A table kept during a visit to the player list is used again with its chosen row;
        // otherwise a new one is built at the remembered row.
        if (!g_hostListTable) host_table_build_public(g_publicTableFirstRow);
        // The permission to keep the table holds for one departure; showPlayers() has to set it
        // again.
        g_keepHostTable = false;
        if (!g_lobbyButtonRow) {
            lobby_buttons_new();
            const int32_t ids[] = {273, 274, 275, 276};
            const int32_t language = g_settings ? g_settings->Language : 1;
            int32_t g = 30;
            // Narrow screens use one gap for all four buttons, chosen by language: 20 for language
            // 2, 10 for language 3, otherwise 30. The button above then gets 10 - 15 = -5 for
            // language 3.
            if (!wide()) g = language == 2 ? 20 : language == 3 ? 10 : 30;
            const int32_t wideGaps[] = {30, 50, 150, 50};
            // The texts are added in the order of PUBLIC_CANCEL to PUBLIC_PLAYERS, and the button
            // above follows as PUBLIC_HELP, so this order must match the constants.
            for (int i = 0; i < 4; ++i)
                lobby_buttons_add(wide() ? wideGaps[i] : g, get_text(ids[i]), LOBBY_PALE,
                                  LOBBY_GREY);
            lobby_buttons_add_above(wide() ? 30 : (language == 3 ? g - 15 : g), get_text(277));
        }
        // The buttons are new even when the table was kept. With a chosen row they stay
        // selectable, as they were when the player list was opened.
        if (chosen_row(g_hostListTable) < 0) {
            set_selectable(g_lobbyButtonRow, PUBLIC_JOIN, false);
            set_selectable(g_lobbyButtonRow, PUBLIC_PLAYERS, false);
        }
        // Help is offered only for a local search that found nothing. Otherwise its item is
        // hidden, which leaves the other indices alone.
        helpShown_ = local && empty;
        if (!helpShown_) g_lobbyButtonRow->hide_item(PUBLIC_HELP);
        menu_background_enter("name");
        grey_panel_over_table(g_hostListTable);
    }

    void execute() override {
        drawScreenBase();
        draw_heading(g_publicListHeading);
        TableView* t = g_hostListTable;
        draw_table_with_shadow(t);
        const int button = lobby_buttons_draw(0);
        auto* row = static_cast<NetworkGameInfo*>(host_of_interest(t));
        if (row) {
            draw_host_lines(row, true, t);
        } else if (!helpShown_ && t) {
            const std::string info = lobby_clean_text(g_hostListInfo.c_str(), 199);
            draw_in(lobby_small_font(), 0x64FF64, t->x, table_bottom(t) + 20, info.c_str());
        }
        if (first_column_clicked(t)) {
            auto* chosen = static_cast<NetworkGameInfo*>(t->chosenRowData());
            set_selectable(g_lobbyButtonRow, PUBLIC_JOIN, chosen != nullptr);
            // Kept apart from row, which may be the host under the pointer: the player list opens
            // for the host that was clicked.
            g_chosenHost = chosen;
            // The player page is offered only by a host that has http set and asks for no
            // password.
            set_selectable(g_lobbyButtonRow, PUBLIC_PLAYERS,
                           chosen && chosen->http != 0 && chosen->password == 0);
        }
        if (nextState >= 0) {
            drawPointerLast();
            return;
        }
        switch (button) {
        case PUBLIC_JOIN:
            if (row) {
                join_store_host(row->address, row->addressHidden != 0, row->port);
                // Has to come after join_store_host(), which sets the flag to false.
                g_joinHostListsRecords = row->records != 0;
                g_joinAddress.clear();
                goToState(join_connect_target());
            } else {
                goToState(lobby_back_target());
            }
            break;
        case PUBLIC_REFRESH:
            goToState(host_list_request(HOST_LIST_KIND_CLIENT) ? MENU_HTTP_CONNECT
                                                               : MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
            // When there is nothing to wait for, the target is this very state; setting nextState
            // back to -1 withdraws the change and the screen stays as it is.
            if (nextState == MENU_LAN_CLIENT_PUBLIC_HOST_LIST) nextState = -1;
            break;
        case PUBLIC_PLAYERS:
            if (g_chosenHost) showPlayers();
            break;
        case PUBLIC_HELP:
            // The request is made before the help text, because that screen is told to go on to
            // MENU_HTTP_CONNECT.
            host_list_request(HOST_LIST_KIND_CLIENT);
            info_link_screen_set_texts(2, MENU_HTTP_CONNECT);
            goToState(MENU_INFO_TEXT_WITH_LINK);
            break;
        default:
            if (menu_escape_pressed() || button == PUBLIC_CANCEL) {
                goToState(lobby_back_target());
            } else if (g_keyQueue.count > 0) {
                findByKey(key_queue_pop());
            } else if (t) {
                const int header = t->headerUnderMouse();
                if (header >= 0 && header != g_hostTableSortColumn) {
                    g_hostTableSortColumn = header;
                    rebuild(0, -1);
                }
            }
            break;
        }
        drawPointerLast();
    }

    void exit() override {
        menu_panel_delete(0);
        menu_screen_exit();
        // The position has to be read before the table is freed below. If exit() runs again
        // without a table, the saved value stays.
        if (g_hostListTable && g_hostListTable->firstColumn())
            g_publicTableFirstRow = g_hostListTable->firstColumn()->firstRow;
        if (!g_keepHostTable) {
            // The pointer leads into the list cleared below, so it is reset with it. When the
            // player list comes next, all three survive.
            g_chosenHost = nullptr;
            host_table_free();
            fetched_host_list_clear();
        }
        lobby_buttons_free();
    }

protected:
    std::string heading() const override { return g_publicListHeading; }

private:
    // Replaces table and panel together. A mark of -1 leaves the new table without a marked row.
    void rebuild(int32_t firstRow, int32_t mark) {
        host_table_free();
        menu_panel_delete(0);
        host_table_build_public(firstRow);
        if (mark >= 0 && g_hostListTable) g_hostListTable->setMarkedRow(mark);
        grey_panel_over_table(g_hostListTable);
    }
    void findByKey(int key) {
        if (key <= 0 || key >= 1000) return;
        // The result serves both as table row and as index into g_fetchedHostList, so the two must
        // have the same order. The found host becomes the first visible row and the chosen one.
        const int32_t row = public_table_find(chosen_row(g_hostListTable), key);
        if (row < 0) return;
        rebuild(row, row);
        g_chosenHost = g_fetchedHostList[static_cast<size_t>(row)];
        set_selectable(g_lobbyButtonRow, PUBLIC_JOIN, true);
        set_selectable(g_lobbyButtonRow, PUBLIC_PLAYERS,
                       g_chosenHost->http != 0 && g_chosenHost->password == 0);
    }
    void showPlayers() {
        // Must be set before leaving: the request's reader gets this host as its argument, and
        // exit() would otherwise clear the list that holds it.
        g_keepHostTable = true;
        NetworkGameInfo* host = g_chosenHost;
        HttpRequest& r = g_httpRequest;
        if (g_httpClient) g_httpClient->clearParams();
        r.host = host->address;
        r.port = host->port;
        char path[400];
        std::snprintf(path, sizeof path, "http://%s:%d/players",
                      lobby_clean_text(host->address, 254).c_str(), host->port);
        r.path = path;
        r.method = HTTP_GET;
        r.replyLimit = HTTP_REPLY_LIMIT;
        r.waitText = get_text(259);
        // A good reply opens the player list; a failure returns to this screen, which finds its
        // table still there.
        r.successState = MENU_LAN_CLIENT_HOST_PLAYER_LIST;
        r.failureState = MENU_LAN_CLIENT_PUBLIC_HOST_LIST;
        r.reader = host_player_page_reply;
        r.readerArgument = host;
        http_wait_set_result_texts(false, nullptr, nullptr);
        goToState(MENU_HTTP_CONNECT);
    }

    bool helpShown_ = false;
};

} // namespace

int32_t join_x0() {
    // Left edge of the input field on the address and password screens. Both ask for it again on
    // each frame, so text and panel agree only while the result stays the same.
    return wide() ? 100 : 40;
}

int32_t join_y0() {
    // On a wide screen the field is a third of the way down, 300 for a height of 900; otherwise it
    // is 30 pixels above the middle, 270 for a height of 600.
    return wide() ? H() / 3 : H() / 2 - 30;
}

std::string join_trimmed(const std::string& text) {
    const size_t a = text.find_first_not_of(" \r\n\t");
    // Blank text has to return here, since the positions below would be npos. For two spaces,
    // "abc" and a space, a is 2 and b is 4, so 4 - 2 + 1 = 3 characters remain.
    if (a == std::string::npos) return "";
    const size_t b = text.find_last_not_of(" \r\n\t");
    return text.substr(a, b - a + 1);
}

void join_store_host(const char* address, bool hidden, int32_t port) {
    // Reset even without settings, so a flag from an earlier host cannot outlive it; a caller that
    // knows better sets it after this call.
    g_joinHostListsRecords = false;
    if (!g_settings) return;
    // The address must not point into ServerName itself, as snprintf() may not copy between
    // overlapping buffers. A null address is stored as empty text, and a long one is cut.
    std::snprintf(g_settings->ServerName, sizeof g_settings->ServerName, "%s",
                  address ? address : "");
    g_settings->serverNameHidden = hidden ? 1 : 0;
    if (port > 0) g_settings->ServerTargetPort = port;
    g_settings->settingsChanged = 1;
    g_settings->commit();
}

int32_t join_connect_target() {
    // Callers go to the id returned here rather than straight to the connecting state, so the
    // check is applied to both ways of joining.
    return menu_via_lake_check(MENU_LAN_CLIENT_CONNECTING);
}

int32_t public_table_find(int32_t chosenRow, int ch) {
    const int32_t n = static_cast<int32_t>(g_fetchedHostList.size());
    if (n == 0 || ch <= 0 || ch > 255) return -1;
    char typed[2] = {static_cast<char>(ch), 0};
    // The key and the first letter of each name pass through the same conversions, so that they
    // compare equal whatever their case.
    charset_latin1_to_game(typed);
    charset_upper_finnish(typed);
    const int wanted = std::toupper(static_cast<unsigned char>(typed[0]));
    for (int32_t step = 1; step <= n; ++step) {
        // Starts after the chosen row and wraps around: with 5 rows and row 3 chosen it tries 4,
        // 0, 1, 2 and 3. Repeating a key thus steps through the matches, and a lone match is found
        // again. Without a chosen row it starts at 0.
        const int32_t row = ((chosenRow < 0 ? -1 : chosenRow) + step) % n;
        const char* name = g_fetchedHostList[static_cast<size_t>(row)]->hostName;
        if (!name || !name[0]) continue;
        char first[2] = {name[0], 0};
        charset_latin1_to_game(first);
        charset_upper_finnish(first);
        if (std::toupper(static_cast<unsigned char>(first[0])) == wanted) return row;
    }
    return -1;
}

std::string host_description(const NetworkGameInfo& row, int32_t language) {
    // Guards the index, as the language comes from the settings: a value outside 0 to 3 is read as
    // 1. If that text is empty, the first one that is not is used, in whatever language.
    if (language < 0 || language > 3) language = 1;
    if (!row.descriptions[language].empty()) return row.descriptions[language];
    for (const std::string& d : row.descriptions)
        if (!d.empty()) return d;
    return "";
}

State* host_select_screens_create(int32_t id) {
    switch (id) {
    case MENU_LAN_CLIENT_SELECT_HOST:
        return new SelectHostState();
    case MENU_LAN_CLIENT_HOST_LIST:
        return new SavedHostsState();
    // Any other id ends up at the public list, so a new state needs its own case.
    default:
        return new PublicHostsState();
    }
}
