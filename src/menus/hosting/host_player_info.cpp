/*
 * Shows one client's address, version, ping, waiting time and lakes, and keeps them current while
 * the host goes on running. enter() builds the menu and the lake table; execute() then swaps only
 * the ping and waiting texts when their values move, and enters the screen anew when the client is
 * marked as changed. The client pointer belongs to the host, so after a lobby change it is looked
 * up again by g_hostChosenRecord before it is read. When the client is gone, the screen returns to
 * the lobby.
 */
#include "menus/hosting/host_player_info.h"

#include <cstdio>

#include "core/settings.h"
#include "core/text_table.h"
#include "host/game_client_info.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/hosting/host_lobby.h"
#include "netplay/game_server.h"
#include "render/font.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/table_view.h"

TableView* g_hostPlayerInfoTable = nullptr;

namespace {

// A ping that is not known, shown as "?".
constexpr uint32_t PING_UNKNOWN = 999999999;
// Positions in the order enter() adds the items: 0 name, 1 team, 2 "Back", 3 to 6 the labels, 7 to
// 10 the values. An item added in between shifts these numbers.
constexpr int ITEM_BACK = 2, ITEM_PING = 9, ITEM_WAIT = 10;
constexpr int32_t VALUES_X = 170, LABELS_X = 30;
constexpr int32_t PANEL_SLOT = 0;

int32_t minutes_waited(const GameClientInfo* c) {
    // Whole minutes, rounded down: 119 seconds give 1. The text therefore changes at most once a
    // minute.
    return c->secondsSinceJoin() / 60;
}

class HostPlayerInfoState : public MenuScreen {
public:
    HostPlayerInfoState() : MenuScreen(MENU_LAN_SERVER_PLAYER_INFO) {}
    ~HostPlayerInfoState() override { exit(); }

    void enter() override {
        menu_background_enter(host_lobby_from_pause() ? "pause" : "name");
        GameClientInfo* c = g_hostChosenClient;
        // m_ stays null here, and execute() takes that as the sign to go back to the lobby.
        if (!c) return;
        const int32_t H = settings_screen_height();
        auto* m = new menu();
        m->advanceByHeight = false;
        m->add_item_at(30, 30, menu_text_item_of(g_largeFont, c->displayName(), MENUITEM_LABEL));
        m->add_item_at(30, 68, menu_text_item_of(g_mainFont, c->team, MENUITEM_LABEL));
        m->add_item_at(70, H - 70, menu_text_item(g_largeFont, 196, MENUITEM_NORMAL));
        const int32_t top = H / 3;
        // The line step is the font's height plus 8, or 28 without a font. Labels and values share
        // it so that they line up.
        const int32_t line = (g_mainFont ? g_mainFont->line_height() : 20) + 8;
        for (int i = 0; i < 4; ++i)
            m->add_item_at(LABELS_X, top + i * line,
                           menu_text_item(g_mainFont, 327 + i, MENUITEM_LABEL));
        // The values on show are kept so that execute() can tell when a text needs replacing.
        shownPing_ = c->lastPingRoundTrip;
        shownMinutes_ = minutes_waited(c);
        const std::string values[4] = {c->address, c->version,
                                       host_player_info_ping_text(shownPing_),
                                       host_player_info_wait_text(c, shownMinutes_)};
        for (int i = 0; i < 4; ++i)
            m->add_item_at(VALUES_X, top + i * line,
                           menu_text_item_of(g_mainFont, values[i].c_str(), MENUITEM_LABEL));
        g_currentMenu = m;
        m_ = m;
        g_hostPlayerInfoTable = host_player_info_lakes_table(c);
        if (g_hostPlayerInfoTable)
            menu_panel_create(g_hostPlayerInfoTable->x, g_hostPlayerInfoTable->y,
                              g_hostPlayerInfoTable->tableWidth,
                              g_hostPlayerInfoTable->listHeight +
                                  g_hostPlayerInfoTable->headerHeight,
                              150, 150, 150, PANEL_SLOT, 0.7);
        // The page now shows the current state; a mark left set would make execute() enter the
        // screen again.
        c->changed = 0;
    }

    void execute() override {
        drawScreenBase();
        if (m_) {
            m_->update();
            m_->draw(0, 0);
        }
        if (g_hostPlayerInfoTable) {
            g_hostPlayerInfoTable->updateAll();
            g_hostPlayerInfoTable->draw();
        }
        GameServer* host = g_gameServer;
        // Checked before anything below reads the client or the menu.
        if (!host || !g_hostChosenClient || !m_) {
            goToState(MENU_LAN_SERVER_SELECT_PLAYERS);
            drawPointerLast();
            return;
        }
        host->update();
        // The flag is read but not cleared here, so the lookup repeats each frame while it is set.
        if (host->lobbyChanged) {
            g_hostChosenClient = host->findSelectedClient(g_hostChosenRecord);
            if (!g_hostChosenClient) {
                goToState(MENU_LAN_SERVER_SELECT_PLAYERS);
                drawPointerLast();
                return;
            }
        }
        GameClientInfo* c = g_hostChosenClient;
        // Without a mark only the two running values can differ, and they are replaced in place.
        if (!c->changed) {
            if (c->lastPingRoundTrip != shownPing_) {
                shownPing_ = c->lastPingRoundTrip;
                replaceValue(ITEM_PING, host_player_info_ping_text(shownPing_));
            }
            if (minutes_waited(c) != shownMinutes_) {
                shownMinutes_ = minutes_waited(c);
                replaceValue(ITEM_WAIT, host_player_info_wait_text(c, shownMinutes_));
            }
        } else if (c->gameState != 1) {
            // Going to the state already showing builds the whole page again with the new data.
            goToState(MENU_LAN_SERVER_PLAYER_INFO);
        }
        const bool back = m_->clicked() == 1 && m_->hovered == ITEM_BACK;
        if (back || menu_escape_pressed()) goToState(MENU_LAN_SERVER_SELECT_PLAYERS);
        drawPointerLast();
    }

    void exit() override {
        delete g_hostPlayerInfoTable;
        g_hostPlayerInfoTable = nullptr;
        menu_panel_delete(PANEL_SLOT);
        // The menu is also held by g_currentMenu and is not deleted here; m_ only drops its
        // reference.
        m_ = nullptr;
        menu_screen_exit();
    }

private:
    void replaceValue(int index, const std::string& text) {
        menuitem* old = m_->get_item(index);
        if (!old) return;
        // The position is copied before the replacement, after which the old item is not touched
        // again.
        const int32_t x = old->x, y = old->y;
        fontitem* item = menu_text_item_of(g_mainFont, text.c_str(), MENUITEM_LABEL);
        m_->replace_item(index, item);
        item->x = x;
        item->y = y;
    }

    menu* m_ = nullptr;
    uint32_t shownPing_ = PING_UNKNOWN;
    int32_t shownMinutes_ = 0;
};

} // namespace

std::string host_player_info_ping_text(uint32_t roundTrip) {
    return roundTrip == PING_UNKNOWN ? "?" : std::to_string(roundTrip);
}

std::string host_player_info_wait_text(const GameClientInfo* client, int32_t minutes) {
    // Only a client outside the game is waiting; one in the game shows "-".
    if (!client || client->inGame) return "-";
    return std::to_string(minutes) + " " + get_text(1445);
}

std::string host_player_info_version_text(bool has, double clientVersion, double hostVersion) {
    if (!has) return "(-)";
    // Differences below 0.001 count as equal, which absorbs rounding in the doubles. Client 1.1
    // against host 1.2 gives "1.1(<)", the other way round "1.2(>)".
    const char* mark = hostVersion - clientVersion >= 0.001   ? "(<)"
                       : clientVersion - hostVersion >= 0.001 ? "(>)"
                                                              : "";
    char text[40];
    // Two significant digits: 1.26 is shown as 1.3. The mark still comes from the full values.
    std::snprintf(text, sizeof text, "%.2g%s", clientVersion, mark);
    return text;
}

// Lists the hosting player's lakes, not the client's, so a lake that only the client has does not
// appear. The caller owns the table; null comes back without a client or hosting player.
TableView* host_player_info_lakes_table(GameClientInfo* client) {
    GameServer* host = g_gameServer;
    GameClientInfo* me = host ? host->getHostPlayer() : nullptr;
    if (!client || !me) return nullptr;
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    auto* t = new TableView(2, false, 0, 0, true);
    t->columnWidths[0] = static_cast<int32_t>(0.2857 * W);
    t->columnWidths[1] = W / 8;
    for (int c = 0; c < 2; ++c) {
        t->columnFonts[c] = g_mainFont;
        t->textColour[c] = 0xFFFF9C;
        t->shortenWithDot[c] = true;
    }
    t->updateColumnPositions();
    t->listHeight = H / 3;
    t->x = W - W / 20 - t->tableWidth;
    // Centred in height, then 50 pixels lower: on a 720 high screen the list is 240 high and
    // starts at 290.
    t->y = (H - t->listHeight) / 2 + 50;
    t->setHeaderText(0, get_text(331));
    t->setHeaderText(1, get_text(332));
    for (const ClientLake& lake : me->lakes) {
        // Stays 0 when the client lacks the lake; has then selects "(-)", so the 0 is never shown.
        double version = 0.0;
        const bool has = client->findLake(lake.name.c_str(), &version);
        const std::string versionText = host_player_info_version_text(has, version, lake.version);
        const char* texts[TABLE_COLUMNS] = {lake.name.c_str(), versionText.c_str()};
        // The rows carry no data because nothing on this screen is chosen by clicking a lake.
        t->addRow(nullptr, texts, true);
    }
    t->createControls(false);
    return t;
}

State* host_player_info_create(int32_t id) {
    (void)id;
    return new HostPlayerInfoState();
}
