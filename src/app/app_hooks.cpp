// The program level wires the layers together: it hands its own services down
// (core/program_hooks.h) and fills the core services' registrations with the
// pieces their owners keep. The game and the tests link the whole app
// library, so this runs before main.

#include <algorithm>
#include <string>

#include "app/app_lifecycle.h"
#include "app/file_task_registry.h"
#include "app/graphics_startup.h"
#include "app/main_window.h"
#include "app/startup_loader.h"
#include "app/update_thread.h"
#include "career/career_game_data.h"
#include "career/challenge/challenge_game.h"
#include "career/cups/cup_links.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/folders.h"
#include "core/game_clock.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "host/web/play_log_file.h"
#include "icewin/external_controller.h"
#include "icewin/ice_win.h"
#include "lake/fish_species.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "lake/weather.h"
#include "menus/frontend/lake_select.h"
#include "menus/online/additional_data_downloads.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "people/challenge_bags.h"
#include "people/cup_bags.h"
#include "people/human_appearance.h"
#include "people/network_relay.h"
#include "records/race_results_source.h"
#include "records/records_merge.h"
#include "records/viewer/record_scene.h"
#include "session/cup_race_game.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_chat_link.h"
#include "session/records_source.h"
#include "sound/sound_emitters.h"
#include "ui/states/menu_services.h"
#include "ui/text/text_area.h"

namespace {

bool fill_program_hooks() {
    g_startUpdateThreadHook = start_update_thread;
    g_stopUpdateThreadHook = stop_update_thread;
    g_programShutdownHook = app_shutdown;
    g_drawPointerHook = draw_pointer;
    g_startupLoadingProgressHook = startup_loading_progress;
    g_drawSaveFailureWarningHook = draw_save_failure_warning;
    g_freeGameSessionHook = free_game_session;
    // The start screen makes the controller when none exists yet.
    g_controllerStatusTextHook = [] { return ExternalController::instance()->statusTextId(); };
    g_fileTaskRegisterHook = file_task_register;
    g_fileTaskUnregisterHook = file_task_unregister;
    g_programDisplayHooks.applyDisplayMode = apply_display_mode;
    g_programDisplayHooks.toggleFullscreen = toggle_fullscreen;
    g_programDisplayHooks.placeWindowOnMonitor = place_window_on_monitor;
    g_programDisplayHooks.applyAlwaysOnTop = apply_always_on_top;
    g_programDisplayHooks.selectFontsForResolution = select_fonts_for_resolution;
    return true;
}

// The owners' pieces of the core services: the texts, the career's blocks of
// game.dat, the host's chat-log conversion, the menus' player-name field and
// the lake builder.
bool fill_core_registrations() {
    g_textTableFiller = [](TextTable* table) { return table->fillTexts(); };
    career_register_game_data();
    g_chatLogConvertHook = chatlog_convert_to_utf8;
    g_menuTextEntrySource = g_playerNameField;
    g_lakeBuildBody = lake_build_task;
    return true;
}

// The game host's side of the HUD chat: the HUD takes the lines of the
// host's chat queue, and what the hosting player types goes out as his chat
// line (a command runs, anything else reaches every client).
class HostChatLink : public HudChatLink {
public:
    bool takeLine(ChatLine* out) override {
        return g_gameServer && g_gameServer->popOldestChatLine(out);
    }
    void sendLine(const std::string& text) override {
        if (g_gameServer && !text.empty()) g_gameServer->sendHostChat(text);
    }
    bool takeClearRequest() override {
        return g_gameServer && g_gameServer->takeChatQueueCleared();
    }
    bool postNotice(const char* text) override {
        if (!g_gameServer || !text || playing()) return false;
        g_gameServer->sendPublicChat("", text, false, nullptr);
        return true;
    }
    bool playing() override { return g_gameServer && g_gameServer->gamePhase() == 3; }
};

// The seams through which lower layers reach the ones above them: the
// network level behind the people's relays, the game and its HUD behind the
// people, the session behind the records, the career and the HUD behind
// the menu services.

// A record picture's fish from the hole view's cache, taken on the main
// thread: the cached model of the species (its slot stamped), else a new one
// for the weight. Without the hole view there is no fish.
Hier_obj* record_fish_model(int32_t species, int32_t weight, float scale[3]) {
    if (!g_iceWin || !fish_species_valid(species)) return nullptr;
    double exact[3];
    fish_size_class_for_weight(species, weight, exact);
    for (int i = 0; i < 3; ++i)
        scale[i] = static_cast<float>(exact[i]);
    for (FishModelSlot& slot : g_iceWin->fishSlots)
        if (slot.species == species && slot.model) {
            slot.lastUse = g_gameTime.load();
            return slot.model;
        }
    return g_iceWin->fishModelForWeight(weight, species);
}

// The catch date's calendar month as the season's month index (October 0 to
// May 7); the daylight of other months is a full day's.
double record_daylight(int32_t month, int32_t day, double hour) {
    const int32_t index = month >= 10 && month <= 12 ? month - 10
                          : month >= 1 && month <= 5 ? month + 2
                                                     : -1;
    if (index < 0) return 1.0;
    return daylight_level(index, day, hour);
}

std::string record_lake_file(const char* lakeName) {
    const LakeListEntry* entry = lake_list_find(lakeName);
    if (!entry) return std::string();
    return lakes_path((std::string("/") + entry->fileName).c_str());
}

bool record_map_info_of(const char* path, int32_t info[8]) {
    VisualMapInfo v;
    if (!lake_file_visual_map_info(path, &v)) return false;
    const int32_t values[8] = {v.mapX,      v.mapY,      v.mapWidth,  v.mapHeight,
                               v.worldXMin, v.worldYMin, v.worldXMax, v.worldYMax};
    std::copy(values, values + 8, info);
    return true;
}

bool fill_layer_seams() {
    netplay_fill_hooks();
    g_soundEmitterNet.isClient = []() { return g_gameClient != nullptr; };
    // The download screens fetch what the game client's host announced.
    g_clientDataFilesChanged = [](GameClient* client, bool gone) {
        if (gone) {
            if (g_additionalDataSource.entries == &client->dataFiles)
                g_additionalDataSource = AdditionalDataSource{};
            return;
        }
        if (client != g_gameClient) return;
        g_additionalDataSource.entries = &client->dataFiles;
        g_additionalDataSource.sendDownloadFailed = [](int32_t value) {
            if (g_gameClient) g_gameClient->sendDownloadFailed(value);
        };
        additional_data_reset();
    };
    g_currentPeopleGame = []() -> PeopleGame* { return g_game; };
    g_peopleHudSource = []() -> PeopleHud* { return g_hud; };
    g_cupBagOps = people_cup_bag_ops();
    g_challengeBagOps = people_challenge_bag_ops();
    g_challengeShowNotice = [](const char* text) {
        if (g_hud) g_hud->showNotice(text);
    };
    g_cupRaceGames.create = cup_create_race_game;
    g_cupRaceGames.standings = cup_race_standings;
    g_cupRandomVoice = human_random_voice;
    g_recordsGameSource.raceSource = records_race_source;
    g_recordsGameSource.currentLakeName = records_current_lake_name;
    g_recordsLocalProfiles = []() {
        std::vector<RecordsLocalProfile> out;
        if (!g_settings || !g_settings->campaignManager) return out;
        for (const CampaignPlayer* p : g_settings->campaignManager->players) {
            const int32_t s = p->accountState;
            const bool known =
                s == ACCOUNT_KNOWN || s == ACCOUNT_SIGNED_IN || s == ACCOUNT_SIGN_IN_AGAIN;
            out.push_back({p->id, p->name, known ? p->mail : std::string()});
        }
        return out;
    };
    g_recordsGameSource.localProfileExists = [](int32_t profileId) {
        return !g_settings || !g_settings->campaignManager ||
               g_settings->campaignManager->findPlayerById(profileId) != nullptr;
    };
    g_recordFishSource.model = record_fish_model;
    g_recordSceneHooks.speciesName = [](int32_t species) -> const char* {
        return fish_species_valid(species) ? get_text(g_fishSpecies[species].textId) : "";
    };
    g_recordSceneHooks.daylight = record_daylight;
    g_recordSceneHooks.lakeFilePath = record_lake_file;
    g_recordSceneHooks.readMapInfo = record_map_info_of;
    g_recordSceneHooks.loadMapPicture = [](const char* path) {
        return menu_load_lake_preview(path, "VISUAL_MAP");
    };
    g_menuServiceHooks.currentProfile = [](MenuProfile* out) {
        const CampaignPlayer* player = g_currentCampaignPlayer;
        if (!player) return false;
        out->name = player->name;
        out->accountState = player->accountState;
        out->trusted = player->recordsHost && player->trusted == 1;
        return true;
    };
    g_menuServiceHooks.setHudChatRects = [](const MenuChatLayout& l) {
        if (!g_hud) return;
        g_hud->setChatPaneRect(l.paneWidth, l.paneHeight - 1, l.x + 3, l.paneY + 1, l.x - 12, 8,
                               l.paneMode, 0.92);
        // Up to three lines (two breaks inserted by the wrap), typed in
        // yellow; the pane's bar in the menus' greys.
        g_hud->setChatInputRect(l.x, l.inputY, l.inputWidth, 3, false, 0xE6E664, 0x4D4D4D,
                                g_hud->chatResultsValue);
        g_hud->setChatBarColours(0x969696, 0x505050);
    };
    g_menuServiceHooks.runHudChat = [] {
        if (!g_hud) return;
        g_hud->updateChat();
        if (!g_gameClient && !g_gameServer) return;
        if (g_hud->chatMode != 3)
            g_hud->chatPaneView->draw(g_hud->chatPaneView->homeX, g_hud->chatPaneView->homeY);
        g_hud->chatInputField->draw();
    };
    // The client's chat: the lines it received, and typed lines to the
    // host; the host's is HostChatLink.
    struct ClientChatLink : HudChatLink {
        bool takeLine(ChatLine* out) override {
            return g_gameClient && g_gameClient->popChatLine(out);
        }
        void sendLine(const std::string& text) override {
            if (g_gameClient) g_gameClient->sendChat(text.c_str());
        }
    };
    static ClientChatLink clientChat;
    g_hudChatLinks.client = []() -> HudChatLink* { return g_gameClient ? &clientChat : nullptr; };
    g_hudChatLinks.host = []() -> HudChatLink* {
        static HostChatLink link;
        return g_gameServer ? &link : nullptr;
    };
    return true;
}

[[maybe_unused]] const bool g_programHooksFilled = fill_program_hooks();
[[maybe_unused]] const bool g_coreRegistrationsFilled = fill_core_registrations();
[[maybe_unused]] const bool g_layerSeamsFilled = fill_layer_seams();

} // namespace
