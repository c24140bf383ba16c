/*
 * Runs the screen where season, time of day, length and lake are chosen, and supplies the helpers
 * that filter the lake list, load a lake's preview and send the set-up to the host. The choices
 * are held in globals, so they outlast the screen; while hosting, enter() first takes over the
 * host's values and later changes go back through host_push_race_setup. g_lakeScreenKept ties
 * visits together: it is set before leaving for a sub-screen, makes exit() spare the scroll list,
 * and is cleared again by the next enter().
 */
#include "menus/frontend/lake_select.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/data_file.h"
#include "core/folders.h"
#include "core/input.h"
#include "core/list.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "lake/lake_file.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/lake_list_menu.h"
#include "menus/hosting/host_setup_screens.h"
#include "menus/menus_register.h"
#include "netplay/game_server.h"
#include "render/font.h"
#include "render/pcx.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"

const SeasonDate SEASON_DATES[SEASON_COUNT] = {{15, 1}, {15, 3}, {15, 5}};
const double LOCAL_START_HOURS[TIME_OF_DAY_COUNT] = {7.3, 9.2, 12.1, 14.2, 18.3};
// Indexed by g_lengthIndex. The entries of 5400 and more, indices 4 and 5, turn a start at time
// index 1 into index 0.
const int32_t LENGTH_SECONDS[LENGTH_COUNT] = {600, 900, 1800, 3600, 5400, 7200};

namespace {

// The two prize lakes, in the game character set.
const char* const PRIZE_LAKES[2] = {"Ven\x84inlampi", "Matojoki"};

bool is_network_game() {
    return g_gameServer != nullptr;
}

// Compares just the first characters and ignores the case of ASCII letters, so a display name with
// something after the lake's name matches too.
bool name_begins(const char* displayName, const char* name) {
    return strncasecmp(displayName, name, std::strlen(name)) == 0;
}

// Positions in the order enter() adds the items: seasons 0 to 2, times 3 to 6, lengths 7 to 12,
// then Back, Info and Start. An option added to a group shifts the numbers after it.
constexpr int ITEM_SEASON = 0, ITEM_TIME = 3, ITEM_LENGTH = 7, ITEM_BACK = 13, ITEM_INFO = 14,
              ITEM_START = 15;
// The lake list's width and 76 pixels.
constexpr int32_t LIST_PANEL_WIDTH = 300 + 76;
// The lake list's panel stands this far right of the screen's left margin.
constexpr int32_t LIST_PANEL_OFFSET = 335;
constexpr uint32_t RADIO_NORMAL = 0x826A23, RADIO_CHOSEN = 0xFFFF9C, RADIO_HOVER = 0xFFFFFF;

} // namespace

// Appends to out the entries that may be played now. Both lists then point to the same entries, so
// out must be emptied with clear() and not free its items. A null list does nothing.
void filter_lake_list(List* source, List* out) {
    if (!source || !out) return;
    for (int32_t i = 0; i < source->count; ++i) {
        auto* entry = static_cast<LakeListEntry*>(source->itemAt(i));
        if (!entry) continue;
        bool offered = true;
        const CampaignPlayer* profile = g_currentCampaignPlayer;
        // k is also the prize number asked of the challenge, so the order of PRIZE_LAKES matters.
        // A lake that matches neither name stays offered.
        for (int32_t k = 0; k < 2; ++k)
            if (name_begins(entry->displayName, PRIZE_LAKES[k]))
                // A prize lake of the challenge: only the profile that won it.
                offered = !is_network_game() && profile && profile->challenge &&
                          profile->challenge->isPrizeUnlocked(PRIZE_LAKE, k);
        // A host offers only the lakes every player in the game has.
        if (offered && g_gameServer && !g_gameServer->playersHaveLake(entry)) offered = false;
        if (offered) out->append(entry);
    }
}

pcx* menu_decode_lake_preview(const std::vector<uint8_t>& entry, int status) {
    // A block with a wrong checksum is still decoded; any other status but DATAFILE_OK gives no
    // picture.
    if (status != DATAFILE_OK && status != DATAFILE_BAD_CHECKSUM) return nullptr;
    return lake_picture_decode(entry.data(), entry.size(), "dummy.pcx");
}

// Reads the named block of the lake file, decodes it and hands the picture to SurfaceHandler under
// its own name. The caller gives the result back with SurfaceHandler::release and must be ready
// for null.
TextureWrapper* menu_load_lake_preview(const char* lakePath, const char* entryName) {
    if (!lakePath || !entryName) return nullptr;
    // Starts as not found, so that a read that leaves the status alone counts as a failure.
    int status = DATAFILE_NOT_FOUND;
    const std::vector<uint8_t> entry = lake_file_read_block(lakePath, entryName, &status);
    // A name of its own per lake, so that the cache never hands back another
    // lake's preview.
    const std::string name = std::string("preview:") + lakePath + ":" + entryName;
    return SurfaceHandler::adopt(name.c_str(), menu_decode_lake_preview(entry, status));
}

// Does nothing unless a game is hosted, so the screens call it after a change without asking. The
// lake is looked up by g_lastChosenLakeName, which must therefore be set before the call; without
// a match nothing is sent.
void host_push_race_setup() {
    if (!g_gameServer) return;
    // Values out of range are replaced in the globals themselves, so the tables indexed by them
    // stay within bounds afterwards.
    if (g_lengthIndex < 0 || g_lengthIndex >= LENGTH_COUNT) g_lengthIndex = 0;
    if (g_timeOfDayIndex < 0 || g_timeOfDayIndex >= TIME_OF_DAY_COUNT) g_timeOfDayIndex = 1;
    if (g_seasonIndex < 0 || g_seasonIndex >= SEASON_COUNT) g_seasonIndex = 0;
    const LakeListEntry* entry = lake_list_find(g_lastChosenLakeName);
    if (!entry) return;
    // The time sent is the one adjusted for the length; g_timeOfDayIndex itself keeps the player's
    // choice.
    g_gameServer->setRaceFromMenus(entry, g_seasonIndex, time_of_day_for_length(), g_lengthIndex,
                                   g_gameType, g_startPlaceIndex);
}

// Moves a start at time index 1 to index 0 when the game is long: length index 4, 5400 seconds,
// gives 0, while index 3, 3600 seconds, leaves 1. Other times pass unchanged.
int32_t time_of_day_for_length() {
    if (g_timeOfDayIndex == 1 && g_lengthIndex > 0 && g_lengthIndex < LENGTH_COUNT &&
        LENGTH_SECONDS[g_lengthIndex] >= 5400)
        return 0;
    return g_timeOfDayIndex;
}

// Turns a place in the row of times into a time index. The row has no item for index 0, so the
// first item is index 1 and the fourth is 4, night. The first item with length index 5 gives 0 by
// the rule of time_of_day_for_length.
int32_t time_index_for_choice(int32_t chosen, int32_t lengthIndex) {
    const int32_t index = chosen + 1;
    if (index == 1 && lengthIndex > 0 && lengthIndex < LENGTH_COUNT &&
        LENGTH_SECONDS[lengthIndex] >= 5400)
        return 0;
    return index;
}

namespace {

// filtered_ is the screen's own list, but its entries, and so chosen_, belong to g_lakeList. The
// scroll list lives in globals because it can outlast a visit.
class LakeSelectState : public MenuScreen {
public:
    LakeSelectState() : MenuScreen(MENU_SELECT_LAKE) {}
    ~LakeSelectState() override {
        exit();
        // The menus end: no screen comes back to a list kept for the way
        // back, and its rows hold the fonts and lake entries that go now.
        g_lakeScreenKept = 0;
        menu_scroll_list_free();
    }

    void enter() override {
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        menu_background_enter("name");
        // Filtered anew on every visit, as the offer depends on the current profile and on the
        // players in the hosted game.
        filtered_ = new List();
        filter_lake_list(&g_lakeList, filtered_);
        // A host's set-up starts from what the host holds.
        if (GameServer* host = g_gameServer) {
            // A host index of -1 means not set, and the local choice stays.
            if (host->seasonIndex != -1) g_seasonIndex = host->seasonIndex;
            if (host->startTimeIndex != -1) g_timeOfDayIndex = host->startTimeIndex;
            if (host->lengthIndex != -1) g_lengthIndex = host->lengthIndex;
        }
        if (g_seasonIndex < 0 || g_seasonIndex >= SEASON_COUNT) g_seasonIndex = 0;
        // Index 0 comes from a long game and has no item of its own, so it shows as index 1. The
        // subtraction that picks the chosen time item below relies on this.
        if (g_timeOfDayIndex == 0) g_timeOfDayIndex = 1;
        if (g_lengthIndex < 0 || g_lengthIndex >= LENGTH_COUNT) g_lengthIndex = 0;

        menu* m = new menu();
        m->advanceByHeight = false;
        m->advanceByWidth = true;
        m->stepX = 14;
        m->stepY = 0; // each row on one line

        // The group is stored as the item's id, by which chosen_index_in_group later finds the
        // choice. On an 800 screen a row starts at 25, and an item that would pass 355 moves down;
        // the first item of a row stays even if it is too wide.
        auto radio = [&](int32_t group, int32_t textId) {
            fontitem* item = new fontitem(g_isoFont, RADIO_NORMAL, RADIO_CHOSEN, RADIO_HOVER,
                                          MENUITEM_NORMAL, get_text(textId));
            item->id = group;
            // A row that would run under the lake list goes on below.
            if (m->runX > W / 32 && m->runX + item->width() > W / 32 + 330) {
                m->runX = W / 32;
                m->runY += item->height() + 5;
            }
            m->add_item(item);
            return item;
        };
        m->runX = W / 32;
        m->runY = H / 3;
        for (int i = 0; i < SEASON_COUNT; ++i)
            radio(0, 360 + i);
        m->runX = W / 32;
        m->runY = static_cast<int32_t>(0.54 * H);
        for (int i = 0; i < 4; ++i)
            radio(1, 363 + i);
        m->runX = W / 32;
        m->runY = static_cast<int32_t>(0.75 * H);
        const bool twoRows = g_settings && g_settings->Language >= 2;
        for (int i = 0; i < LENGTH_COUNT; ++i) {
            if (twoRows && i == 4) {
                m->runX = W / 32;
                m->runY = static_cast<int32_t>(0.75 * H) + 25;
            }
            fontitem* item = radio(2, 370 + i);
            // In practice the lengths are hidden but still added, so that Back, Info and Start
            // keep their positions.
            if (g_gameType == 0) item->visible = 0;
        }
        // Among the options a disabled item is the chosen one, so these three calls mark the
        // current choices.
        m->disable_item(ITEM_SEASON + g_seasonIndex);
        m->disable_item(ITEM_TIME + (g_timeOfDayIndex - 1));
        m->disable_item(ITEM_LENGTH + g_lengthIndex);
        m->runX = W / 32;
        m->runY = static_cast<int32_t>(0.9 * H);
        m->stepX = static_cast<int32_t>(0.05 * W);
        m->add_item(menu_text_item(g_largeFont, 376, MENUITEM_NORMAL));
        m->add_item(menu_text_item(g_largeFont, 377, MENUITEM_NORMAL));
        m->add_item(menu_text_item(g_largeFont, g_gameType ? 378 : 379, MENUITEM_NORMAL));
        // Info and Start are disabled in the plain sense: they wait for enableStart, once a lake
        // is chosen.
        m->disable_item(ITEM_INFO);
        m->disable_item(ITEM_START);
        // The options and the bottom row lie on the picture's snow and
        // spruces: outlined, so they read on either.
        for (int i = 0; i <= ITEM_START; ++i)
            if (auto* item = dynamic_cast<fontitem*>(m->get_item(i))) item->outlined = 1;
        chatItem_ =
            host_setup_chat_item(m, static_cast<int32_t>(0.65 * W), static_cast<int32_t>(0.9 * H));
        host_setup_screen_enter(MENU_SELECT_LAKE);
        // Has to come before enableStart below, which works on g_currentMenu.
        g_currentMenu = m;

        // The list is built afresh unless a sub-screen returns to a kept one; the start place then
        // begins at 0 again.
        if (!g_lakeScreenKept || !g_lakeListMenu) {
            g_startPlaceIndex = 0;
            // Writes the host's lake into g_lastChosenLakeName, so it must precede the search by
            // that name.
            if (g_gameServer) takeHostRaceLake();
            const LakeListEntry* last = lake_list_find_last_chosen(filtered_);
            // A lake without night games is dropped at night, and its name is cleared too, so that
            // host_push_race_setup cannot send it.
            if (g_timeOfDayIndex == 4 && last && !last->allowsNight()) last = nullptr;
            if (!last) g_lastChosenLakeName[0] = 0;
            chosen_ = last;
            lake_list_menu_build(filtered_, last, g_timeOfDayIndex == 4);
        } else {
            // A host whose race was dropped meanwhile has no lake chosen.
            const bool hostWithoutLake = g_gameServer && !g_gameServer->raceRecord();
            // The kept rows still show their choice; only chosen_ has to be found again, since it
            // belongs to the new state of this visit.
            chosen_ = hostWithoutLake ? nullptr : lake_list_find_last_chosen(filtered_);
        }
        if (chosen_) {
            enableStart();
            loadPreview(g_selectedLakePath);
        }
        // Used up here: from now on exit() frees the list unless a click on the way to a
        // sub-screen sets the flag again.
        g_lakeScreenKept = 0;
        if (g_lakeListMenu)
            menu_panel_create(W / 32 + LIST_PANEL_OFFSET, 25, LIST_PANEL_WIDTH, listPanelHeight(H),
                              255, 255, 255, 0, 0.25);
    }

    void execute() override {
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        drawScreenBase();
        if (g_largeFont) {
            g_largeFont->set_color(206, 232, 255);
            // With H 600 the step is 123, which puts the four headings at 25, 148, 271 and 394.
            const int32_t step = static_cast<int32_t>(0.20625 * H);
            g_largeFont->draw_text(W / 32, H / 24, get_text(356));
            g_largeFont->draw_text(W / 32, H / 24 + step, get_text(357));
            g_largeFont->draw_text(W / 32, H / 24 + 2 * step, get_text(358));
            if (g_gameType != 0) g_largeFont->draw_text(W / 32, H / 24 + 3 * step, get_text(359));
        }
        if (g_isoFont && chosen_) {
            // A name too long for the room left of the lake list is cut with
            // dots, so it never runs over the list's rows.
            const std::string name = lake_list_fit_name(
                g_isoFont, lake_shown_name(g_lastChosenLakeName), LIST_PANEL_OFFSET - 10);
            g_isoFont->set_color(255, 255, 156);
            g_isoFont->draw_text(W / 32, H / 24 + H / 12, name.c_str());
        }
        menu* m = g_currentMenu;
        if (!m) return;
        host_setup_screen_step(m, chatItem_);
        m->update();
        m->draw(0, 0);
        int32_t next = -1;
        if (g_lakeListMenu) {
            g_lakeListMenu->update();
            g_lakeListMenu->draw(W / 32 + 350, 40);
            if (g_lakeListMenu->clicked() == 1) chooseRow(g_lakeListMenu->hovered);
            // On a wide screen the preview follows the row under the mouse and falls back to the
            // chosen lake.
            if (W >= 1280) {
                const int row = g_lakeListMenu->item_under_mouse();
                menuitem* item = row >= 0 ? g_lakeListMenu->get_item(row) : nullptr;
                const LakeListEntry* shown =
                    item ? static_cast<const LakeListEntry*>(item->userData) : chosen_;
                // May run every frame, since loadPreview returns at once while the path stays the
                // same.
                if (shown) loadPreview(lakes_path((std::string("/") + shown->fileName).c_str()));
            }
        }
        if (m->clicked() == 1) next = menuClick(m, m->hovered);
        if (next < 0 && phase == PHASE_RUNNING && menu_escape_pressed()) next = back();
        // The host's start countdown takes the hosting player back to the
        // lobby.
        if (next < 0 && g_gameServer && g_gameServer->countdownRuns() &&
            g_gameServer->countdownSeconds > 0)
            next = back();
        if (W >= 1280 && preview_) drawPreview(W, H);
        if (next >= 0) goToState(next);
        drawPointerLast();
    }

    void exit() override {
        if (filtered_) {
            // clear() drops the pointers without freeing the entries, which g_lakeList still
            // holds.
            filtered_->clear();
            delete filtered_;
            filtered_ = nullptr;
        }
        // Freeing a kept list here would leave the lake screen without its rows on the way back.
        if (!g_lakeScreenKept) menu_scroll_list_free();
        host_setup_screen_exit();
        releasePreview();
        menu_panel_delete(0);
        menu_screen_exit();
    }

private:
    // Beside the list; while hosting, the chat has that place, and the
    // preview shows over the chat pane only while the pointer is over the
    // lake list's panel.
    void drawPreview(int32_t W, int32_t H) {
        const int32_t pw = preview_->width(), ph = preview_->height();
        int32_t cx = W * 3 / 4, cy = H / 2;
        if (g_gameServer) {
            const int32_t left = W / 32 + LIST_PANEL_OFFSET, top = 25;
            if (g_pointerX < left || g_pointerX >= left + LIST_PANEL_WIDTH || g_pointerY < top ||
                g_pointerY >= top + listPanelHeight(H))
                return;
            const MenuChatLayout l = menu_chat_layout_for_state(MENU_SELECT_LAKE);
            cx = l.x + l.paneWidth / 2;
            cy = l.paneY + l.paneHeight / 2;
        }
        // The preview is drawn in its own size with its middle on cx, cy: 200 wide around 960
        // starts at 860.
        preview_->draw(0, 0, pw, ph, cx - pw / 2, cy - ph / 2, pw, ph);
    }
    static int32_t listPanelHeight(int32_t H) { return static_cast<int32_t>(H * 0.83); }

    // The host's race lake is the chosen one, none without a race.
    static void takeHostRaceLake() {
        // Needs g_gameServer to be set; enter() tests it before the call.
        const CupRace* race = g_gameServer->raceRecord();
        if (!race) {
            g_lastChosenLakeName[0] = 0;
            return;
        }
        std::snprintf(g_lastChosenLakeName, sizeof g_lastChosenLakeName, "%s",
                      race->lakeDisplayName);
        g_selectedLakePath = lakes_path(race->lakeFileName);
    }

    void enableStart() {
        if (!g_currentMenu) return;
        // Info stays disabled when the lake info state has not been built, as there would be no
        // screen to go to.
        if (menu_state_built(MENU_LAKE_INFO)) g_currentMenu->enable_item(ITEM_INFO);
        g_currentMenu->enable_item(ITEM_START);
    }

    void chooseRow(int row) {
        menuitem* item = row >= 0 && g_lakeListMenu ? g_lakeListMenu->get_item(row) : nullptr;
        if (!item || !item->userData) return;
        chosen_ = static_cast<const LakeListEntry*>(item->userData);
        g_selectedLakePath = lakes_path((std::string("/") + chosen_->fileName).c_str());
        std::snprintf(g_lastChosenLakeName, sizeof g_lastChosenLakeName, "%s",
                      chosen_->displayName);
        g_startPlaceIndex = 0;
        // Practice, type 0, is kept. Another type falls back to 1 if the new lake does not offer
        // it, and the range is tested first because the type indexes gameTypes.
        if (g_gameType != 0 &&
            (g_gameType < 0 || g_gameType >= GAME_TYPE_COUNT || !chosen_->gameTypes[g_gameType]))
            g_gameType = 1;
        enableStart();
        // Comes last, so that the host gets the new lake, start place and corrected type together.
        host_push_race_setup();
    }

    int32_t back() {
        g_setupComplete = 0;
        g_lakeScreenKept = 0;
        return g_selectBackState;
    }

    int32_t menuClick(menu* m, int item) {
        if (item == ITEM_BACK) return back();
        if (item == chatItem_ && chatItem_ >= 0) {
            g_lakeScreenKept = 1;
            return host_setup_open_chat(MENU_SELECT_LAKE);
        }
        if (item == ITEM_INFO && chosen_) {
            // The list and the choices are kept for the way back.
            g_lakeScreenKept = 1;
            g_lakeInfoReturnState = MENU_SELECT_LAKE;
            return MENU_LAKE_INFO;
        }
        if (item == ITEM_START && chosen_) {
            g_lakeScreenKept = 0;
            // The set-up is final here, so the adjusted time goes into the global itself: index 1
            // with 5400 seconds is stored as 0.
            g_timeOfDayIndex = time_of_day_for_length();
            g_setupComplete = 1;
            // A competition goes on to the game-type screen, which handles the start places
            // itself. Practice skips it and asks for a start place only when the lake has at least
            // two.
            if (g_gameType != 0) {
                g_lakeScreenKept = 1;
                return MENU_SELECT_GAME_TYPE;
            }
            if (lake_file_count_start_areas(g_selectedLakePath.c_str()) < 2)
                return g_selectReturnState;
            g_lakeScreenKept = 1;
            g_startPlaceBackState = MENU_SELECT_LAKE;
            return MENU_SELECT_START_PLACE;
        }
        if (item >= ITEM_SEASON && item < ITEM_BACK) {
            const int32_t oldTime = g_timeOfDayIndex;
            // By now the update has moved the choice to the clicked item. The index counts within
            // the group, so the third length gives 2 and not its menu position 9.
            const int32_t season = m->chosen_index_in_group(0);
            const int32_t time = m->chosen_index_in_group(1);
            const int32_t length = m->chosen_index_in_group(2);
            if (season >= 0) g_seasonIndex = season;
            // Stored before the time, which is worked out from the new length.
            if (length >= 0) g_lengthIndex = length;
            if (time >= 0) g_timeOfDayIndex = time_index_for_choice(time, g_lengthIndex);
            const bool night = g_timeOfDayIndex == 4, wasNight = oldTime == 4;
            if (g_gameType != 0) {
                // Keeps the type playable after a change between day and night: types 24 and 25
                // stay in both, another day type becomes 11 at night, and 11 or 12 becomes 1 by
                // day.
                if (night && g_gameType != 11 && g_gameType != 12 && g_gameType != 24 &&
                    g_gameType != 25)
                    g_gameType = 11;
                if (!night && (g_gameType == 11 || g_gameType == 12)) g_gameType = 1;
            }
            host_push_race_setup();
            // Night lists fewer lakes than day may, so crossing over frees the list and enters
            // this same state again, where enter() builds the rows anew.
            if (night != wasNight) {
                if (night && chosen_ && !chosen_->allowsNight()) g_lastChosenLakeName[0] = 0;
                menu_scroll_list_free();
                return MENU_SELECT_LAKE;
            }
        }
        return -1;
    }

    void loadPreview(const std::string& path) {
        // The path is remembered even when no picture could be loaded, so a failed load is not
        // repeated every frame.
        if (path == previewPath_) return;
        releasePreview();
        // Set after releasePreview, which clears it.
        previewPath_ = path;
        preview_ = menu_load_lake_preview(path.c_str(), "VISUAL_MAP");
    }
    void releasePreview() {
        if (preview_) SurfaceHandler::release(preview_);
        preview_ = nullptr;
        previewPath_.clear();
    }

    List* filtered_ = nullptr;
    const LakeListEntry* chosen_ = nullptr;
    // Position of the chat item in the menu as host_setup_chat_item returned it; a negative value
    // matches no click.
    int chatItem_ = -1;
    TextureWrapper* preview_ = nullptr;
    std::string previewPath_;
};

} // namespace

State* lake_select_create(int32_t id) {
    (void)id;
    return new LakeSelectState();
}
