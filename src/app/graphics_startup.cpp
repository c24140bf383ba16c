#include "app/graphics_startup.h"

#include "menus/menus_register.h"

#include <chrono>
#include <climits>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/app_lifecycle.h"
#include "app/startup_loader.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/timer.h"
#include "icewin/ice_win.h"
#include "lake/lake.h"
#include "menus/campaign/start_equipment.h"
#include "menus/frontend/start_screens.h"
#include "menus/menus_register.h"
#include "net/tcp_client.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "netplay/records_exchange.h"
#include "people/human.h"
#include "people/human_list.h"
#include "platform/window.h"
#include "records/records.h"
#include "records/viewer/record_scene.h"
#include "render/camera.h"
#include "render/font.h"
#include "render/sprite.h"
#include "render/surface_handler.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/in_game_camera.h"
#include "session/in_game_view.h"
#include "session/lake_content_load.h"
#include "session/participants.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_states.h"
#include "ui/text/screen_keyboard.h"

sprite* g_pointerSprite = nullptr;
sprite* g_gogSprite = nullptr;
camera* g_camera = nullptr;
sprite* g_fontSprites[FONT_SPRITE_SLOTS] = {};
font* g_largeFonts[FONT_SIZES] = {};
font* g_isoFonts[FONT_SIZES] = {};
font* g_smallFonts[FONT_SIZES] = {};

namespace {

constexpr const char* FONTS2_FOLDER = "gfx\\spr/fonts2/";
constexpr const char* FONTS_FOLDER = "gfx\\spr/fonts/";

// A layout value the table leaves as the font is created.
constexpr int KEEP = INT_MIN;
constexpr float KEEP_SCALE = -1.0f;

// Layout words of the sized fonts: none, size 2, size 3.
enum LayoutWords { NO_LAYOUT, SIZE2_LAYOUT, SIZE3_LAYOUT };

// One font of the start-up table. A font whose file is null shares the
// glyph sprite of the entry before it.
struct FontEntry {
    font** target;
    int spriteSlot;
    const char* file;
    int kind;
    float scale;
    int letterSpacing, topOffset, extraHeight;
    int8_t shadowX, shadowY;
    LayoutWords layout;
};

// clang-format off
const FontEntry FONT_TABLE[] = {
    {&g_mainFont,      0, "fnt.spr",       FONT_KIND_CYRILLIC, KEEP_SCALE, KEEP, KEEP, KEEP, -1, 1, NO_LAYOUT},
    {&g_isoFont,       1, "fnt_iso.spr",   FONT_KIND_CYRILLIC, 1.0f,       0, KEEP, KEEP,    -2, 2, NO_LAYOUT},
    {&g_fontW1,        2, "fnt_w1.spr",    FONT_KIND_LATIN,    KEEP_SCALE, KEEP, KEEP, KEEP, -1, 1, NO_LAYOUT},
    {&g_fontW2,        3, "fnt_w2.spr",    FONT_KIND_LATIN,    KEEP_SCALE, KEEP, KEEP, KEEP, -1, 1, NO_LAYOUT},
    {&g_largeFonts[0], 4, "fnt_large.spr", FONT_KIND_CYRILLIC, 0.5f,       2, 22, 0,         -1, 1, NO_LAYOUT},
    {&g_largeFonts[1], 4, nullptr,         FONT_KIND_CYRILLIC, 0.43f,      2, 32, 0,         -1, 1, SIZE2_LAYOUT},
    {&g_largeFonts[2], 4, nullptr,         FONT_KIND_CYRILLIC, 0.3f,       3, 10, 0,         -2, 2, SIZE3_LAYOUT},
    {&g_isoFonts[0],   5, "fnt_iso.spr",   FONT_KIND_CYRILLIC, 1.0f,       1, 11, 0,         -1, 1, NO_LAYOUT},
    {&g_isoFonts[1],   5, nullptr,         FONT_KIND_CYRILLIC, 0.86f,      1, 16, 0,         -1, 1, SIZE2_LAYOUT},
    {&g_isoFonts[2],   5, nullptr,         FONT_KIND_CYRILLIC, 0.6f,       1, 6, 0,          -2, 2, SIZE3_LAYOUT},
    {&g_smallFonts[0], 6, "fnt_small.spr", FONT_KIND_CYRILLIC, 1.62f,      1, 3, 1,          -1, 1, NO_LAYOUT},
    {&g_smallFonts[1], 6, nullptr,         FONT_KIND_CYRILLIC, 1.45f,      0, 5, 2,          -1, 1, SIZE2_LAYOUT},
    {&g_smallFonts[2], 6, nullptr,         FONT_KIND_CYRILLIC, 1.0f,       0, 0, 0,          -2, 2, SIZE3_LAYOUT},
    {&g_fontW5b,       7, "fnt_w5b.spr",   FONT_KIND_LATIN,    KEEP_SCALE, 0, KEEP, KEEP,    -1, 1, NO_LAYOUT},
    {&g_digitFont,     8, "fnt_dg.spr",    FONT_KIND_DIGITS,   KEEP_SCALE, KEEP, KEEP, KEEP, -1, 1, NO_LAYOUT},
    {&g_fontLg1,       9, "fnt_lg1.spr",   FONT_KIND_CYRILLIC, KEEP_SCALE, 1, KEEP, KEEP,    -1, 0, NO_LAYOUT},
    {&g_fontLg1b,     10, "fnt_lg1b.spr",  FONT_KIND_CYRILLIC, KEEP_SCALE, 1, KEEP, KEEP,    -1, 1, NO_LAYOUT},
};
// clang-format on

constexpr int32_t SIZE2_LAYOUT_WORDS[4] = {0, 0, 8, 4};
constexpr int32_t SIZE3_LAYOUT_WORDS[4] = {0, 0, 1, 3};

// How long an exiting network client may take to leave the host's list.
constexpr auto CLIENT_UNREGISTER_WAIT = std::chrono::milliseconds(1000);
constexpr int CLIENT_UNREGISTER_STEP_MS = 10;
constexpr int LOADER_POLL_MS = 100;
constexpr int32_t CLIENT_REGISTERED = 2;

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Sets up one font of the table on its sprite; the set-up's result.
int create_font(const FontEntry& entry, const std::string& folder) {
    sprite*& glyphs = g_fontSprites[entry.spriteSlot];
    if (entry.file && !glyphs) glyphs = new sprite((folder + entry.file).c_str(), false);

    font* f = new font();
    *entry.target = f;
    int result = f->set_up(glyphs, entry.kind);
    if (entry.scale != KEEP_SCALE) f->set_scale(entry.scale);
    if (entry.letterSpacing != KEEP) f->letterSpacing = entry.letterSpacing;
    if (entry.topOffset != KEEP) f->topOffset = entry.topOffset;
    if (entry.extraHeight != KEEP) f->extraHeight = entry.extraHeight;
    const int32_t* words = entry.layout == SIZE2_LAYOUT   ? SIZE2_LAYOUT_WORDS
                           : entry.layout == SIZE3_LAYOUT ? SIZE3_LAYOUT_WORDS
                                                          : nullptr;
    if (words)
        for (int i = 0; i < 4; ++i)
            f->layout[i] = words[i];
    f->shadowOn = 1;
    f->shadowColour[0] = f->shadowColour[1] = f->shadowColour[2] = 0;
    f->shadowOffsetX = entry.shadowX;
    f->shadowOffsetY = entry.shadowY;
    return result;
}

void create_fonts() {
    const std::string folder = font_folder();
    // The glyph sprites are read and their sheets composed side by side (a
    // loader's work, which any thread may do); the fonts are then set up on
    // them in the table's order, where a failed one shows its box.
    std::vector<std::thread> readers;
    for (const FontEntry& entry : FONT_TABLE) {
        sprite*& glyphs = g_fontSprites[entry.spriteSlot];
        if (!entry.file || glyphs) continue;
        glyphs = new sprite();
        auto read = [glyphs, path = folder + entry.file] {
            glyphs->load(path.c_str(), false);
            if (glyphs->frames > 0 && !glyphs->sheetsReady)
                glyphs->build_sheets(glyphs->width, glyphs->height, glyphs->frames, true);
        };
        try {
            readers.emplace_back(read);
        } catch (const std::system_error&) {
            read(); // no thread to be had: read here
        }
    }
    for (std::thread& reader : readers)
        reader.join();
    for (const FontEntry& entry : FONT_TABLE) {
        int result = create_font(entry, folder);
        // Every font's set-up shows the missing-file box itself, once for
        // the run; the main font must never fail without one.
        if (result == -1 && entry.target == &g_mainFont && !g_quitNow) fatal_missing_file_box();
    }
}

void free_fonts() {
    for (const FontEntry& entry : FONT_TABLE) {
        delete *entry.target;
        *entry.target = nullptr;
    }
    g_largeFont = g_mediumFont = g_smallFont = nullptr;
    for (sprite*& glyphs : g_fontSprites) {
        if (glyphs) glyphs->destroy();
        glyphs = nullptr;
    }
}

// Sends a registered client off the host's list and waits a bounded time.
void unregister_game_client() {
    if (g_gameClient->connectionState != CLIENT_REGISTERED) return;
    g_gameClient->unregister();
    // Real time: the game clock may stand still at exit.
    auto end = std::chrono::steady_clock::now() + CLIENT_UNREGISTER_WAIT;
    while (g_gameClient->connectionState == CLIENT_REGISTERED &&
           std::chrono::steady_clock::now() < end) {
        g_gameClient->update();
        sleep_ms(CLIENT_UNREGISTER_STEP_MS);
    }
}

} // namespace

void draw_pointer() {
    if (!g_pointerUnseen && g_pointerInside && g_pointerSprite)
        g_pointerSprite->draw(g_pointerX, g_pointerY);
}

const char* font_folder() {
    std::string probe = std::string(FONTS2_FOLDER) + "fnt.spr";
    return file_exists(probe.c_str()) ? FONTS2_FOLDER : FONTS_FOLDER;
}

int init_graph() {
    debug_log_line("at init_graph");
    // Read on a loader thread while the fonts and the first frames are made.
    start_picture_preload();
    tcp_closed_clients_create();
    menus_register_states();
    menu_states_create();

    if (!g_pointerSprite) g_pointerSprite = new sprite("gfx\\spr/nuoli.spr", true);
    if (!g_gogSprite) g_gogSprite = new sprite("gfx\\spr/gog.spr", true);
    if (!g_camera) g_camera = new camera();

    g_lake = nullptr;
    g_ownHuman = nullptr;
    g_currentCampaignPlayer = nullptr;
    g_iceWin = nullptr;
    for (sprite*& glyphs : g_fontSprites)
        glyphs = nullptr;
    g_inGameViewConstant = IN_GAME_VIEW_CONSTANT;

    create_fonts();
    select_fonts_for_resolution();
    select_keyboard_font();

    if (!records_db) records_db = new Records();
    debug_log_line("Init graph done.");
    return 0;
}

void select_fonts_for_resolution() {
    int width = settings_screen_width();
    bool details1 = g_settings && g_settings->Details3D == 1;
    g_largeFont = g_largeFonts[0];
    g_mediumFont = g_largeFonts[1];
    if (width >= 1920)
        g_smallFont = g_smallFonts[2];
    else if (width < 1280)
        g_smallFont = details1 ? g_smallFonts[2] : g_largeFonts[2];
    else
        g_smallFont = g_largeFonts[2];

    if (!g_largeFont) g_largeFont = g_smallFonts[0];
    if (!g_mediumFont) g_mediumFont = g_smallFonts[1];
    if (!g_smallFont) g_smallFont = g_smallFonts[2];
}

void free_game_session() {
    if (g_gameServer) {
        g_gameServer->linkedGame = nullptr;
        g_gameServer->linkedLake = nullptr;
    }
    if (g_gameClient) {
        g_gameClient->linkedGame = nullptr;
        g_gameClient->linkedLake = nullptr;
    }
    // Nothing that outlives the game keeps a link to its lake, game or
    // humans.
    if (g_iceWin) {
        g_iceWin->attachHuman(nullptr);
        g_iceWin->attachLake(nullptr);
        g_iceWin->gameLink = nullptr;
    }
    if (g_hud && g_hud->game == g_game) g_hud->game = nullptr;
    g_ownHuman = nullptr;
    delete g_game;
    g_game = nullptr;
    if (g_humanList) g_humanList->clear();
    delete g_lake;
    g_lake = nullptr;
    for (TimerHandle& handle : g_viewTimerHandles) {
        if (handle && g_gameTimer) g_gameTimer->remove(handle);
        handle = 0;
    }
}

void release_graph() {
    while (g_startupLoadingState == STARTUP_LOADING_RUNNING) {
        // A box the loader asks for is shown by this thread.
        platform::message_box_serve_pending();
        startup_loading_progress();
    }
    g_startupLoadingState = STARTUP_LOADING_NOT_STARTED;

    stop_own_human_task();
    record_scene_free();
    while (g_lakeLoadTask || g_participantsTask) {
        load_lake_content(nullptr, 30);
        sleep_ms(LOADER_POLL_MS);
    }
    free_prepared_human();
    while (equipment_loader_running())
        sleep_ms(LOADER_POLL_MS);
    lake_list_free_items();

    if (g_gameServer) {
        g_gameServer->closeGame();
        delete g_gameServer;
        g_gameServer = nullptr;
    }
    if (g_gameClient) {
        unregister_game_client();
        delete g_gameClient;
        g_gameClient = nullptr;
    }
    // An exchange still running ends with the program; its merge job is
    // waited for.
    records_exchange_release();
    tcp_closed_clients_release();

    if (g_menuBackground) {
        SurfaceHandler::release(g_menuBackground);
        g_menuBackground = nullptr;
    }
    menu_states_free();

    if (merged_records == records_db) merged_records = nullptr;
    delete records_db;
    records_db = nullptr;

    free_game_session();

    delete_in_game_view();
    dump_texture_state();

    delete g_pointerSprite;
    g_pointerSprite = nullptr;
    delete g_gogSprite;
    g_gogSprite = nullptr;
    delete g_camera;
    g_camera = nullptr;

    delete g_hud;
    g_hud = nullptr;
    free_hud_bar();
    delete g_game;
    g_game = nullptr;
    dump_texture_state();
    delete g_teamInfo;
    g_teamInfo = nullptr;

    screen_keyboard_hide_now();
    screen_keyboard_free_sprites();
    screen_keyboard_free_keys();
    screen_keyboard_free_glyphs();

    free_fonts();

    delete g_iceWin;
    g_iceWin = nullptr;

    // What the last lake kept for a load of it again is not left behind.
    lake_kept_work_free();
    debug_log_line("Surface Handler remaining items:");
    dump_texture_state();
    SurfaceHandler::free_all();
    dump_texture_state();
}
