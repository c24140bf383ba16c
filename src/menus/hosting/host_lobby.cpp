/*
 * Creates the game host with its local entries and builds the two tables that split the players
 * into those in the game and those outside it. The host is published to the update thread under
 * g_updateLock, then given its lakes, the hosting player and three bot templates before the lobby
 * opens. The tables are never edited in place: each build saves the scroll position and marked
 * record number, frees both tables and makes them anew from the host's entries. Rows hold borrowed
 * entry pointers that may outlive their entries, so the mark is carried over by record number.
 */
#include "menus/hosting/host_lobby.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/app_locks.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/text_table.h"
#include "core/update_ticks.h"
#include "core/version.h"
#include "host/game_client_info.h"
#include "lake/lake_file.h"
#include "menus/frontend/lake_select.h"
#include "menus/lobby/lobby_tables.h"
#include "netplay/game_server.h"
#include "render/font.h"
#include "ui/states/menu_services.h"
#include "ui/states/menu_states.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/table_view.h"

int32_t g_hostLobbyReturnState = -1;
int32_t g_hostChatReturnState = MENU_LAN_SERVER_SELECT_PLAYERS;
GameClientInfo* g_hostChosenClient = nullptr;
int32_t g_hostChosenRecord = 0;
uint8_t g_hostFirstFrame = 0;
uint8_t g_hostSecondQuestion = 0;
List g_hostLakes;
TableView* g_hostAvailableTable = nullptr;
TableView* g_hostSelectedTable = nullptr;

namespace {

constexpr int32_t HOST_DEFAULT_CLOTHES = 14;
// The panels behind the two tables; 1 and 2 are the wide screens' chat.
constexpr int32_t HOST_TABLE_PANEL_SLOT = 3;
// Text 220: the clothes colour was changed for the network game.
constexpr int32_t TEXT_CLOTHES_CHANGED = 220;

// A colour the network game shows: one of the plain ones or a made one.
bool network_clothes(int32_t colour) {
    // Refuses 52 to 99 and everything above 2000: a profile colour of 60 is replaced by
    // HOST_DEFAULT_CLOTHES, while 51 and 100 pass.
    return (colour >= 100 && colour <= 2000) || colour <= 51;
}

// Levels 2 and 4 have their own names; any other level, such as the third template's 7, gets text
// 320.
int32_t bot_name_text(int32_t level) {
    return level == 2 ? 322 : level == 4 ? 321 : 320;
}

// The three templates of levels 2, 4 and 7 get one, two and three stars. The trailing space
// separates them from the name.
const char* bot_stars(int32_t level) {
    return level <= 3 ? "* " : level <= 6 ? "** " : "*** ";
}

// Kept across rebuilds: each table's first row shown and marked entry.
struct TableMemory {
    int32_t firstRow = 0;
    // 0 means that no entry was marked.
    int32_t markedRecord = 0;
};
TableMemory g_availableMemory, g_selectedMemory;

// The host frees a removed entry on its next update, while a table built
// before may still hold it: only an entry the host still has is read.
bool host_has_entry(const GameClientInfo* entry) {
    // Only addresses are compared; entry is never dereferenced, so a pointer to a freed entry may
    // be passed in.
    if (!entry || !g_gameServer) return false;
    for (int32_t slot = 1; slot < HOST_CLIENT_SLOTS; ++slot)
        if (g_gameServer->client(slot) == entry) return true;
    for (const auto& c : g_gameServer->localEntries())
        if (c.get() == entry) return true;
    return false;
}

void remember(TableView* table, TableMemory* memory) {
    // Without a table the memory stays as it was, so position and mark also survive a time when
    // the tables were freed.
    if (!table) return;
    memory->firstRow = table->firstColumn() ? table->firstColumn()->firstRow : 0;
    GameClientInfo* marked = host_lobby_marked(table);
    // The record number is read only after the host is known to still have the entry.
    memory->markedRecord = host_has_entry(marked) ? marked->recordNumber : 0;
}

TableView* build_table(const std::vector<GameClientInfo*>& rows, const TableMemory& memory,
                       bool right, const std::string& heading) {
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    // From 1280 pixels on, both tables keep to the left 700: each is 212 wide in its column, the
    // margin is 35, and the right table ends at 665. Narrower screens use their whole width.
    const int32_t reference = W >= 1280 ? 700 : W;
    const int32_t width = static_cast<int32_t>(0.30303 * reference);
    auto* t = new TableView(1, false, 0, memory.firstRow, true);
    t->radioRows = true;
    t->columnWidths[0] = width;
    t->columnFonts[0] = g_mainFont;
    t->shortenWithDot[0] = true;
    for (int c = 0; c < TABLE_COLUMNS; ++c)
        t->hoverColour[c] = 0xFFFFFF;
    t->updateColumnPositions();
    t->listHeight = H / 2;
    const int32_t margin = reference / 20;
    t->x = right ? reference - margin - t->tableWidth : margin;
    t->y = (H - t->listHeight) / 2;
    t->setHeaderText(0, heading.c_str());
    int marked = -1;
    for (GameClientInfo* entry : rows) {
        const std::string text = host_lobby_row_text(entry);
        const char* texts[TABLE_COLUMNS] = {text.c_str()};
        t->addRow(entry, texts, true);
        // The row just added is the last item of the column. The cast gives null for an item
        // without a text colour of its own, which is then left alone.
        if (auto* cell = dynamic_cast<fontitem*>(
                t->firstColumn()->get_item(t->firstColumn()->item_count() - 1)))
            cell->normalColour = host_lobby_row_colour(entry);
        // Found again by number, since the entry's position may have changed with the sorting.
        if (memory.markedRecord && entry->recordNumber == memory.markedRecord)
            marked = t->rowCount - 1;
    }
    t->createControls(false);
    if (marked >= 0) t->setMarkedRow(marked);
    return t;
}

// Higher keys first; with the stable sort, equal keys keep the order in which they were collected.
bool by_key(GameClientInfo* a, GameClientInfo* b) {
    return a->intKey() > b->intKey();
}

} // namespace

bool host_lobby_from_pause() {
    return g_hostLobbyReturnState == MENU_PAUSE;
}

GameServer* host_lobby_create_host() {
    // An existing host is returned untouched, so the first-frame flags below are set only when one
    // is really made.
    if (g_gameServer) return g_gameServer;
    g_hostFirstFrame = 1;
    g_hostSecondQuestion = 0;
    auto* host = new GameServer(true, true);
    {
        // The update thread must not see the tick switched on without the host pointer, so both
        // change under its lock.
        std::lock_guard<std::recursive_mutex> hold(g_updateLock);
        g_gameServer = host;
        g_tickServer = 1;
    }
    host->start();

    // Whatever road led here, the host has its lakes: a list not read yet
    // is read now.
    if (g_lakeList.count == 0) lake_list_scan(&g_lakeList, LAKE_LIST_SCAN_SPAN, nullptr);
    // Emptied first, since the filter fills it from the program's list. The items stay owned by
    // that list.
    g_hostLakes.clear();
    filter_lake_list(&g_lakeList, &g_hostLakes);
    host->setHostLakes(g_hostLakes);
    if (g_startOptions.helloText[0]) host->setHelloText(g_startOptions.helloText);

    // Has to come before the name field is used for the player's entry and profile.
    player_name_fill_default();
    GameClientInfo* me = host->addLocalPlayer(CLIENT_KIND_HOST, g_playerNameField, 10, false, "");
    HostProfileSource source;
    source.name = g_playerNameField;
    int32_t colour = HOST_DEFAULT_CLOTHES;
    if (CampaignPlayer* profile = g_currentCampaignPlayer) {
        me->setTeam(profile->teamName);
        me->setNationality(profile->nationality);
        source.onlineState = profile->accountState;
        source.accountLogin = profile->nick;
        colour = profile->cupPlayer ? profile->cupPlayer->clothes : HOST_DEFAULT_CLOTHES;
        // A stored 0 is replaced by a random colour before the check, so it never counts as a
        // valid choice itself.
        if (colour == 0) colour = 1 + random_int(22);
        if (!network_clothes(colour)) {
            colour = HOST_DEFAULT_CLOTHES;
            host->postNotice(get_text(TEXT_CLOTHES_CHANGED));
        }
    }
    me->copyHostProfile(source);
    me->clothesColour = colour;
    me->setAddress(get_text(333));
    me->setVersion(PV_VERSION_TEXT);
    me->lastPingRoundTrip = 0;
    // The hosting player's entry gets names and versions like any client's, so findLake() and the
    // info screen's comparison work from it.
    for (int32_t i = 0; i < g_hostLakes.count; ++i)
        if (auto* lake = static_cast<LakeListEntry*>(g_hostLakes.itemAt(i)))
            me->lakes.push_back({lake->displayName, lake->version});

    // These levels must stay in step with bot_name_text() and bot_stars().
    for (int32_t level : {2, 4, 7})
        host->addLocalPlayer(CLIENT_KIND_BOT, get_text(bot_name_text(level)), level, false, "");
    // The lobby opens once the host's own entries are in place, and the scripts run after that.
    host->openLobby();
    host->runAutoscript();
    host->runAutohostIni();
    return host;
}

std::string host_lobby_row_text(GameClientInfo* entry) {
    if (!entry) return "";
    if (entry->kind == CLIENT_KIND_BOT) {
        const std::string name = get_text(bot_name_text(entry->level));
        // A bot in the game shows its stars and own name; a template outside shows the name of its
        // level.
        return entry->inGame ? bot_stars(entry->level) + std::string(entry->displayName())
                             : name.substr(0, 50);
    }
    return entry->displayName();
}

uint32_t host_lobby_row_colour(const GameClientInfo* entry) {
    if (!entry) return 0xFFFF9C;
    if (entry->kind == CLIENT_KIND_HOST) return 0xFFCF00;
    if (entry->kind == CLIENT_KIND_BOT) return 0x00FF00;
    return 0xFFFF9C;
}

void host_lobby_tables_build() {
    // Must run before the tables are freed, since position and mark are read from them.
    remember(g_hostAvailableTable, &g_availableMemory);
    remember(g_hostSelectedTable, &g_selectedMemory);
    host_lobby_tables_free();
    GameServer* host = g_gameServer;
    if (!host) return;
    std::vector<GameClientInfo*> available, selected;
    // Remote clients are collected first and local entries after them, which decides the order
    // among equal keys.
    for (int32_t slot = 1; slot < HOST_CLIENT_SLOTS; ++slot)
        if (GameClientInfo* c = host->client(slot)) (c->inGame ? selected : available).push_back(c);
    for (const auto& c : host->localEntries())
        if (c->kind != CLIENT_KIND_WEB_ADMIN) (c->inGame ? selected : available).push_back(c.get());
    std::stable_sort(available.begin(), available.end(), by_key);
    std::stable_sort(selected.begin(), selected.end(), by_key);
    char heading[240];
    // The count includes the hosting player and bots when they are in the game: five selected of
    // at most eight reads "(5/8)" after the title.
    std::snprintf(heading, sizeof heading, "%s (%d/%d)", get_text(309),
                  static_cast<int>(selected.size()), static_cast<int>(host_max_players()));
    g_hostAvailableTable = build_table(available, g_availableMemory, false, get_text(308));
    g_hostSelectedTable = build_table(selected, g_selectedMemory, true, heading);
    int32_t slot = HOST_TABLE_PANEL_SLOT;
    for (TableView* t : {g_hostAvailableTable, g_hostSelectedTable})
        menu_panel_create(t->x, t->y, t->tableWidth, t->listHeight + t->headerHeight, 150, 150, 150,
                          slot++, 0.7);
}

void host_lobby_tables_draw() {
    // The panels go first so that the tables lie on top of them.
    for (int32_t slot = HOST_TABLE_PANEL_SLOT; slot < HOST_TABLE_PANEL_SLOT + 2; ++slot)
        menu_panel_draw(slot, 0);
    for (TableView* t : {g_hostAvailableTable, g_hostSelectedTable}) {
        if (!t) continue;
        t->updateAll();
        t->draw();
    }
}

void host_lobby_tables_free() {
    menu_panel_delete(HOST_TABLE_PANEL_SLOT);
    menu_panel_delete(HOST_TABLE_PANEL_SLOT + 1);
    delete g_hostAvailableTable;
    g_hostAvailableTable = nullptr;
    delete g_hostSelectedTable;
    g_hostSelectedTable = nullptr;
}

// The result may point to an entry the host has already removed; check it with the host before
// reading it.
GameClientInfo* host_lobby_marked(TableView* table) {
    return table ? static_cast<GameClientInfo*>(table->chosenRowData()) : nullptr;
}

bool host_lobby_players_have_race_lake(GameServer* host) {
    const CupRace* race = host ? host->raceRecord() : nullptr;
    GameClientInfo* me = host ? host->getHostPlayer() : nullptr;
    // The lake is matched by display name. The hosting player's own copy is checked first, and a
    // missing record, player or lake gives false.
    if (!race || !me || !me->findLake(race->lakeDisplayName, nullptr)) return false;
    const LakeListEntry* entry = lake_list_find(race->lakeDisplayName);
    return entry && host->playersHaveLake(entry);
}

void host_lobby_info_panel_draw() {
    if (!g_gameInfoPanel) return;
    g_gameInfoPanel->draw(static_cast<int32_t>(0.45 * settings_screen_width()) - 150, 15);
}
