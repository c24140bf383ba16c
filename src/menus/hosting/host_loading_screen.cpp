/*
 * Takes a hosted race from the lobby to the ice while the remote players load. enter() sets the
 * game up from the host's race record, and each execute() frame then advances the lake loading,
 * runs the host's update, rebuilds the progress table if a player changed and draws the screen. At
 * 100 % startStep() links the lake to the host and waits, frame by frame, for the clients before
 * it starts the race. The remove question is a detour: reentry_ makes exit() keep the world frozen
 * and enter() skip the set-up, so loading goes on where it stood.
 */
#include "menus/hosting/host_loading_screen.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "career/cups/cup.h"
#include "core/app_locks.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "core/game_clock.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "host/game_client_info.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "menus/frontend/question_dialog.h"
#include "menus/hosting/host_lobby.h"
#include "menus/hosting/host_player_select.h"
#include "netplay/game_server.h"
#include "people/human_list.h"
#include "platform/d3d/direct3d.h"
#include "render/display_device.h"
#include "render/font.h"
#include "render/hier_anim_registry.h"
#include "render/texture_wrapper.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/lake_content_load.h"
#include "sound/sound_system.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_placeholder_state.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/table_view.h"

// Owned by the screen. Whoever deletes it must also null it, because host_loading_table_build()
// does nothing while it is set.
TableView* g_hostLoadingTable = nullptr;

namespace {

constexpr int32_t TABLE_PANEL_SLOT = 0;
constexpr int32_t REMOVE_QUESTION_TEXT = 335;

// The remove question's answer: only when nothing changed in the lobby
// while the question showed (the row might name another player by now).
int remove_player_answer(int answer, void* client) {
    GameServer* host = g_gameServer;
    // client is a plain pointer taken from a table row. askRemove() cleared lobbyChanged when it
    // asked, so a set flag here means the pointer may be out of date and the answer is dropped.
    if (answer == 1 && host && client && !host->lobbyChanged)
        host->removeClient(static_cast<GameClientInfo*>(client));
    return 0;
}

// Higher keys come first. The strict comparison makes equal keys count as ties, which the sort
// requires.
bool by_key(GameClientInfo* a, GameClientInfo* b) {
    return a->intKey() > b->intKey();
}

// The players the loading waits for: remote players in the game.
std::vector<GameClientInfo*> remote_players(GameServer* host) {
    // The pointers are borrowed from the host and good for the current step only; callers fetch a
    // new list each time.
    std::vector<GameClientInfo*> out;
    for (int32_t slot = 1; slot < HOST_CLIENT_SLOTS; ++slot)
        if (GameClientInfo* c = host->client(slot))
            if (c->inGame) out.push_back(c);
    // Ties keep their slot order, so rows do not jump between rebuilds: keys 3, 7, 3 in slots 1,
    // 2, 3 come out as slots 2, 1, 3.
    std::stable_sort(out.begin(), out.end(), by_key);
    return out;
}

// The two flags have opposite senses: paused is 1 while frozen, enabled is 0. The registry's flag
// is written under g_objectLock.
void freeze_world(bool on) {
    if (g_hierAnimRegistry) {
        std::lock_guard<std::recursive_mutex> lock(g_objectLock);
        g_hierAnimRegistry->paused = on ? 1 : 0;
    }
    if (g_humanList) g_humanList->enabled = on ? 0 : 1;
}

// execute() repeats this with true on each frame, so anything that changes these values during
// loading lasts until the next frame at most. exit() undoes it, except on the way to the question.
void freeze_clock(bool on) {
    g_fixedStepMode = on ? 1 : 0;
    g_fixedStepMs = 0;
    if (g_gameTimer) g_gameTimer->enabled = on ? 0 : 1;
}

// The second pass, one pixel right and one up, thickens the letters. A text 100 pixels wide around
// centre 400 is drawn at x 350 and again at 351.
void draw_centred_twice(font* f, const char* text, int32_t centre, int32_t y) {
    if (!f || !text) return;
    const int32_t x = centre - f->text_width(text) / 2;
    f->draw_text(x, y, text);
    f->draw_text(x + 1, y - 1, text);
}

class HostLoadingScreen : public MenuScreen {
public:
    HostLoadingScreen() : MenuScreen(MENU_LAN_SERVER_LOADING_LAKE) {}
    // In a destructor the call binds to this class's own exit(). The table pointer is nulled
    // there, so a second run does not delete it twice.
    ~HostLoadingScreen() override { exit(); }

    void enter() override {
        GameServer* host = g_gameServer;
        if (!host) return;
        host_lobby_leave(host);
        // Back from the remove question: the game and whatever is loaded so far stay, and only the
        // table, background and picture are made again.
        if (reentry_) {
            reentry_ = false;
            // The time in the question does not count toward the watchdog.
            for (GameClientInfo* c : remote_players(host))
                c->startLoadingWatchdog();
        } else {
            setUp(host);
        }
        menu_background_enter("load");
        advert_ = menu_load_advert_picture(&advertW_, &advertH_);
        host_loading_table_build(0);
        host->markLobbyChanged();
        // Cleared after the table is built, so the first execute() does not rebuild it for a
        // change it already shows.
        host->lobbyChanged = 0;
        if (TableView* t = g_hostLoadingTable)
            menu_panel_create(t->x, t->y, t->tableWidth, t->listHeight + t->headerHeight, 150, 150,
                              150, TABLE_PANEL_SLOT, 0.7);
    }

    void execute() override {
        GameServer* host = g_gameServer;
        // g_game is null when setUp() found no cup or the cup made no game; the player then
        // returns to the lobby.
        if (!host || !g_game) {
            goToState(MENU_LAN_SERVER_SELECT_PLAYERS);
            return;
        }
        freeze_clock(true);
        // Once linked_ is set the lake content is complete and attached, so the loader is not
        // called again.
        const int progress =
            linked_ ? 100 : load_lake_content(g_game, g_game->startHour < 18 ? 30 : -80);
        // Runs before the flags are read, so a change it brings is shown in the same frame.
        host->update();
        bool changed = false;
        if (host->lobbyChanged) {
            host->lobbyChanged = 0;
            changed = true;
        }
        if (changed || host->anyPlayerChanged()) {
            // The scroll position must be read before the old table goes; the new one starts at
            // the same row.
            const int32_t first = g_hostLoadingTable && g_hostLoadingTable->firstColumn()
                                      ? g_hostLoadingTable->firstColumn()->firstRow
                                      : 0;
            delete g_hostLoadingTable;
            g_hostLoadingTable = nullptr;
            host_loading_table_build(first);
        }
        if (progress < 100) {
            host->allClientsInState(2);
        } else if (startStep(host)) {
            return;
        }

        // Background and panel go first, the table over them, and the pointer last so that nothing
        // covers it.
        draw(progress);
        dropOneStuckLoader(host);
        if (g_hostLoadingTable) {
            g_hostLoadingTable->updateAll();
            g_hostLoadingTable->draw();
        }
        drawTexts();
        // Follows updateAll(), so the click is read from the table as updated in this frame.
        askRemove();
        program_draw_save_failure_warning();
        drawPointerLast();
    }

    void exit() override {
        // On the way to the question the world and clock stay frozen and the textures stay loaded,
        // since the same loading continues afterwards.
        if (!reentry_) {
            freeze_world(false);
            freeze_clock(false);
            hud_layout_chat();
            if (g_direct3D) g_direct3D->EvictManagedTextures();
        }
        menu_free_advert_picture();
        advert_ = nullptr;
        delete g_hostLoadingTable;
        g_hostLoadingTable = nullptr;
        menu_panel_delete(TABLE_PANEL_SLOT);
        menu_screen_exit();
    }

private:
    void setUp(GameServer* host) {
        const CupRace* race = host->raceRecord();
        // Without a race record the lake path and name chosen last stay in force.
        if (race) {
            g_selectedLakePath = lakes_path((std::string("/") + race->lakeFileName).c_str());
            std::snprintf(g_lastChosenLakeName, sizeof g_lastChosenLakeName, "%s",
                          race->lakeDisplayName);
        }
        host->setGamePhase(1);
        if (race) host->recentLakes.emplace_back(race->lakeDisplayName);
        host->refreshLobby(0);
        host->sendResetGame();
        // The lobby's refresh makes the set-up anew: it is taken after it.
        Cup* cup = host->gameSetup();
        delete g_game;
        // The number of finished races is also the index of the next one: after two races, index 2
        // picks the third.
        const int32_t raceIndex = cup ? cup->countFinishedRaces() : 0;
        g_game = cup ? cup->createRaceGame(raceIndex, false) : nullptr;
        if (g_game) {
            std::snprintf(g_game->lakeName, sizeof g_game->lakeName, "%s", g_lastChosenLakeName);
            // The weather the set-up keeps for the race, as every client
            // starts from it too; the host's queue then goes to them.
            const CupRace* setUpRace = cup->race(raceIndex);
            g_game->scheduleWeather(setUpRace ? &setUpRace->weather : nullptr, !setUpRace, true);
        }
        playlog_competition_started(cup);
        hud_start_game();
        freeze_world(true);
        if (g_soundSystem && g_menuMusicInstance > 0)
            g_soundSystem->fadeTo(g_menuMusicInstance, 2000, 0.0);
        // A new set-up must pass through all the start steps again.
        linked_ = false;
        positionsSent_ = false;
    }

    // The steps at 100 %; true when the competition started.
    bool startStep(GameServer* host) {
        // Done once, on the first frame at 100 %. The lake is attached before the host is given
        // the lake and game pointers.
        if (!linked_) {
            game_attach_lake();
            hud_show_game_heading();
            host->linkedLake = g_lake;
            host->linkedGame = g_game;
            host->setGamePhase(2);
            host->refreshHumanIndexes();
            linked_ = true;
        }
        // Nothing blocks here: until all clients report state 2 the method returns false, and the
        // next frame asks again. positionsSent_ keeps the birds and positions from being sent
        // twice.
        if (!positionsSent_ && host->allClientsInState(2)) {
            for (GameClientInfo* c : remote_players(host)) {
                host->sendBirdsTo(c);
                if (g_game->gameType == 28 || g_game->gameType == 29) host->sendPlanSegmentsTo(c);
            }
            host->sendInitPositionsAll();
            positionsSent_ = true;
        }
        // The second wait, now for state 5. The start goes out to the clients before the local
        // game resumes.
        if (!positionsSent_ || !host->allClientsInState(5)) return false;
        host->setGamePhase(3);
        host->startGameAll();
        game_resume();
        goToState(MENU_PLAY);
        return true;
    }

    void draw(int32_t progress) {
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        menu_background_draw();
        if (advert_)
            advert_->draw(0, 0, advertW_, advertH_, W - advertW_, H - advertH_, advertW_, advertH_);
        menu_panel_draw(TABLE_PANEL_SLOT, 0);
        // Wide screens move the centre right: at 1280 it is 768 and the bar runs from 448 to 1088;
        // at 1024 it is 512 and the bar runs from 256 to 768. drawTexts() uses the same centre, so
        // change both together.
        const int32_t c = W >= 1280 ? static_cast<int32_t>(0.6 * W) : W / 2;
        draw_progress_bar(c - W / 4, static_cast<int32_t>(0.24 * H), W / 2, 25, progress / 100.0,
                          0x0652);
    }

    void drawTexts() {
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        const int32_t c = W >= 1280 ? static_cast<int32_t>(0.6 * W) : W / 2;
        if (g_largeFont) {
            g_largeFont->set_color(255, 255, 156);
            draw_centred_twice(g_largeFont, g_lastChosenLakeName, c,
                               static_cast<int32_t>(0.08 * H));
        }
        if (g_mainFont) {
            g_mainFont->set_color(50, 50, 200);
            draw_centred_twice(g_mainFont, get_text(1072), c, static_cast<int32_t>(0.36 * H));
        }
    }

    // At most one player a frame whose loading has stood for over a minute.
    void dropOneStuckLoader(GameServer* host) {
        for (GameClientInfo* c : remote_players(host)) {
            if (!c->isLoadingStuck()) continue;
            // Logged before the drop, while the entry is still the host's.
            host_log_stuck_loader(c);
            host->dropClient(c);
            // The list was taken before the drop, so the loop ends here and the next frame starts
            // from a fresh one.
            return;
        }
    }

    void askRemove() {
        // A state change already requested in this frame takes precedence over the question.
        if (nextState >= 0 || !g_hostLoadingTable || !g_hostLoadingTable->firstColumn()) return;
        scroll_menu* rows = g_hostLoadingTable->firstColumn();
        if (rows->clicked() != 1 || rows->hovered < 0) return;
        menuitem* item = rows->get_item(rows->hovered);
        // The row's user data is the client that host_loading_table_build() gave to addRow().
        auto* client = item ? static_cast<GameClientInfo*>(item->userData) : nullptr;
        if (!client) return;
        char name[120];
        std::snprintf(name, sizeof name, "%s?", client->displayName());
        menu_set_question_texts(get_text(REMOVE_QUESTION_TEXT), name, nullptr, nullptr, nullptr);
        question_mode = QUESTION_YES_NO;
        question_callback = remove_player_answer;
        question_callback_arg = client;
        question_ok_state = MENU_LAN_SERVER_LOADING_LAKE;
        // From here on the flag records only what changes while the question shows, which
        // remove_player_answer() relies on.
        if (g_gameServer) g_gameServer->lobbyChanged = 0;
        // Must be set before the screen is left, because exit() reads it.
        reentry_ = true;
        goToState(MENU_QUESTION);
    }

    bool reentry_ = false;
    bool linked_ = false;
    bool positionsSent_ = false;
    // Borrowed: it is released through menu_free_advert_picture(), not deleted here.
    TextureWrapper* advert_ = nullptr;
    int32_t advertW_ = 0, advertH_ = 0;
};

} // namespace

std::string host_loading_row_percent(const GameClientInfo* client) {
    char text[16];
    // Gives "47 %" for 47. Even the longest int needs only 14 of the 16 bytes, terminator
    // included.
    std::snprintf(text, sizeof text, "%d %%",
                  client ? static_cast<int>(client->loadingPercent) : 0);
    return text;
}

void host_loading_table_build(int32_t firstRow) {
    GameServer* host = g_gameServer;
    if (g_hostLoadingTable || !host) return;
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    const bool wide = W >= 1280;
    auto* t = new TableView(2, false, 0, firstRow, true);
    t->columnWidths[0] = wide ? W / 5 : static_cast<int32_t>(W / 3.3);
    t->columnWidths[1] = wide ? W / 10 : W / 5;
    for (int c = 0; c < 2; ++c) {
        t->columnFonts[c] = g_mainFont;
        t->textColour[c] = 0xFFFF9C;
    }
    t->shortenWithDot[0] = true;
    t->updateColumnPositions();
    t->y = static_cast<int32_t>((W >= 1920 ? 0.45 : 0.5) * H);
    int32_t margin = 22;
    // Leaves room for the picture below the table, counting at most 150 pixels of it: a height of
    // 90 gives 112, a height of 300 gives 172.
    if (wide) margin = std::min(g_advertPicture.height + 22, 172);
    // Low screens still get a list 40 pixels high.
    t->listHeight = std::max(H - margin - t->y - t->headerHeight, 40);
    t->x = W - t->tableWidth - W / 20;
    t->setHeaderText(0, get_text(245));
    t->setHeaderText(1, get_text(334));
    for (GameClientInfo* c : remote_players(host)) {
        std::string name = std::string(c->displayName()).substr(0, 99);
        const std::string percent = host_loading_row_percent(c);
        const char* texts[TABLE_COLUMNS] = {name.c_str(), percent.c_str()};
        t->addRow(c, texts, true);
        // The row now shows the current state; a mark left set would make execute() rebuild the
        // table on the next frame too.
        c->changed = 0;
    }
    // Local players have no row here, but their marks are cleared as well so that they do not
    // cause rebuilds.
    for (const auto& local : host->localEntries())
        if (local->inGame) local->changed = 0;
    t->createControls(false);
    g_hostLoadingTable = t;
}

State* host_loading_screen_create(int32_t id) {
    (void)id;
    return new HostLoadingScreen();
}
