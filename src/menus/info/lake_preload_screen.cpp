/*
 * Works through the lake list and loads one lake after another in eight variants, a slice of
 * loading per frame. execute() takes the keys, calls loadStep() while no next state is set, and
 * draws the progress. loadStep() takes a lake when lakePath_ is empty, makes a game when g_game is
 * null, advances the load, and at 100 percent frees the session and moves on to the next variant.
 * Game, lake list and clock are globals of the whole program, so enter() freezes the world and
 * exit() finishes a pending load before letting it run again.
 */
#include "menus/info/lake_preload_screen.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "core/app_locks.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "lake/weather.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/lake_select.h"
#include "menus/frontend/loading_pause.h"
#include "people/human_list.h"
#include "platform/d3d/direct3d.h"
#include "render/display_device.h"
#include "render/font.h"
#include "render/hier_anim_registry.h"
#include "render/render_state.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/lake_content_load.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/states/menu_states.h"

namespace {

// A variant is a number of three bits, hence eight of them: 1 is night, 2 is No32Pcx and 4 is
// snow. Variant 5 (4 + 1) is night with snow. A further bit would need this count doubled.
constexpr int32_t VARIANT_COUNT = 8;
constexpr int LIGHT_DAY = 30, LIGHT_NIGHT = -80;
constexpr int KEY_ESC = 27;

bool variant_night(int32_t v) {
    return (v & 1) != 0;
}
bool variant_no32_pictures(int32_t v) {
    return (v & 2) != 0;
}
bool variant_snow(int32_t v) {
    return (v & 4) != 0;
}

// The world stands still while a variant loads: animated models, people and
// the game clock.
void freeze_world(bool on) {
    // The registry's flag is changed under g_objectLock. The mutex is recursive, so a caller that
    // already holds it can call this.
    if (g_hierAnimRegistry) {
        std::lock_guard<std::recursive_mutex> lock(g_objectLock);
        g_hierAnimRegistry->paused = on ? 1 : 0;
    }
    if (g_humanList) g_humanList->enabled = on ? 0 : 1;
    // Fixed steps of 0 ms hold the clock still. Thawing goes back to the normal mode with the step
    // left at 0.
    g_fixedStepMode = on ? 1 : 0;
    g_fixedStepMs = 0;
    if (g_gameTimer) g_gameTimer->enabled = on ? 0 : 1;
}

// A text centred at y with a dark shadow one pixel right and down.
void draw_centred_shadowed(font* f, const char* text, int32_t y, int r, int g, int b) {
    if (!f || !text) return;
    const int32_t x = (settings_screen_width() - f->text_width(text)) / 2;
    // The shadow goes first so that the coloured text lies on top of it.
    f->set_color(0, 0, 0);
    f->draw_text(x + 1, y + 1, text);
    f->set_color(r, g, b);
    f->draw_text(x, y, text);
}

class LakePreloadState : public MenuScreen {
public:
    LakePreloadState() : MenuScreen(MENU_PRELOADING_LAKES) {}
    ~LakePreloadState() override { exit(); }

    void enter() override {
        entered_ = true;
        menu_background_enter("load");
        // The pointer must be null afterwards, because loadStep() takes a null g_game as the sign
        // to make the game of the next variant.
        delete g_game;
        g_game = nullptr;
        freeze_world(true);
        // The total is kept here because takeNextLake() shortens the list while the screen runs.
        lakeCount_ = g_lakeList.count;
        lakeNumber_ = 0;
        variant_ = 0;
        closing_ = false;
        lakePath_.clear();
        shownName_.clear();
        progress_ = 0;
    }

    void execute() override {
        drawScreenBase();
        takeKeys();
        // Once a next state is set no further step runs, so no new variant is begun while the
        // screen is being left.
        if (nextState < 0) loadStep();
        draw();
        drawPointerLast();
    }

    void exit() override {
        // Only a screen that ran has a load of its own to end.
        if (!entered_) return;
        entered_ = false;
        // A variant left half loaded is finished and freed with its game.
        while (g_lakeLoadTask || g_participantsTask)
            if (load_lake_content(g_game, light()) >= 100) break;
        if (g_game) program_free_game_session();
        // Frees the entries not reached, for instance after Esc. Those already taken were deleted
        // by takeNextLake().
        lake_list_free_items();
        freeze_world(false);
        if (g_direct3D) g_direct3D->EvictManagedTextures();
        menu_screen_exit();
    }

private:
    int light() const { return variant_night(variant_) ? LIGHT_NIGHT : LIGHT_DAY; }

    // Removes Esc presses from the head of the queue. The first other key goes back to the front
    // and ends the loop, so the order of keys is kept, and an Esc behind it is seen only once that
    // key has been taken.
    void takeKeys() {
        for (;;) {
            const int key = key_queue_pop();
            if (!key) return;
            if (key == KEY_ESC) {
                closing_ = true;
                continue;
            }
            key_queue_push_front(key);
            return;
        }
    }

    // The next lake of the list becomes the one loaded; false when none is left.
    bool takeNextLake() {
        auto* entry =
            static_cast<LakeListEntry*>(g_lakeList.count > 0 ? g_lakeList.itemAt(0) : nullptr);
        if (!entry) return false;
        lakePath_ = lakes_path((std::string("/") + entry->fileName).c_str());
        shownName_ = entry->displayName;
        std::snprintf(g_lastChosenLakeName, sizeof g_lastChosenLakeName, "%s", entry->displayName);
        // Name and path are copied before this point. The entry leaves the list before it is
        // deleted, so the list holds no pointer to freed memory.
        g_lakeList.removeAt(0);
        delete entry;
        return true;
    }

    // The game of one variant: a single game from the set-up choices, on
    // the default weather with this variant's snow.
    void makeGame() {
        // An index outside its table falls back to the first choice before it is handed to the
        // helpers below.
        if (g_lengthIndex < 0 || g_lengthIndex >= LENGTH_COUNT) g_lengthIndex = 0;
        if (g_timeOfDayIndex < 0 || g_timeOfDayIndex >= TIME_OF_DAY_COUNT) g_timeOfDayIndex = 0;
        if (g_seasonIndex < 0 || g_seasonIndex >= SEASON_COUNT) g_seasonIndex = 0;
        g_game = new Game();
        g_game->setGameType(1, 0, 1);
        g_game->setLength(loading_game_length(1, g_lengthIndex), 5, true);
        const double hour = loading_start_hour(g_timeOfDayIndex);
        g_game->startHour = g_game->hourOfDay = hour;
        int32_t day = 15, month = 5;
        loading_game_date(g_seasonIndex, random_int(7), &day, &month);
        g_game->seasonDay = day;
        g_game->seasonMonth = month;
        // A date outside months 0 to 7 or days 1 to 30 leaves the fish with the date they had.
        if (g_lake && month >= 0 && month <= 7 && day >= 1 && day <= 30) {
            g_lake->fish.month = month;
            g_lake->fish.day = day;
        }
        // The variant's weather is assigned after this call, so it is what remains in
        // g_game->weather when loading starts.
        g_game->scheduleWeather(nullptr, true, true);
        // The lake is built on the default weather; the snow variants load
        // the snowy scenery and the slippery ice.
        WeatherState weather;
        weather.setDefaults();
        weather.weatherFlag = variant_snow(variant_) ? 1 : 0;
        weather.precipitation = variant_snow(variant_) ? 1 : 0;
        g_game->weather = weather;
        const double level = daylight_level(month, day, hour);
        // Written this way the test also rejects a NaN, and g_lightLevel then keeps its value.
        if (level >= 0.0 && level <= 1.0) g_lightLevel = level;
        std::snprintf(g_game->lakeName, sizeof g_game->lakeName, "%s", shownName_.c_str());
        hud_start_game();
    }

    void loadStep() {
        // Repeated on every step, so the clock stands still whatever ran since the last frame.
        g_fixedStepMode = 1;
        g_fixedStepMs = 0;
        if (g_gameTimer) g_gameTimer->enabled = 0;
        if (lakePath_.empty()) {
            // With no lake left there is nothing to load: the program ends.
            if (!takeNextLake()) {
                goToState(MENU_END_SCREEN);
                return;
            }
        }
        if (!g_game) {
            g_selectedLakePath = lakePath_;
            makeGame();
        }
        progress_ = load_lake_content(g_game, light());
        if (progress_ < 100) return;
        // The line is written before variant_ moves on, and with closing false, so that it names
        // the variant just loaded even after Esc.
        debug_log_line(("Preloaded lake " + shownName_ + ": " +
                        lake_preload_status(lakeNumber_, lakeCount_, variant_, false))
                           .c_str());
        program_free_game_session();
        progress_ = 0;
        // After variant 7 the counter reaches 8, the lake is done and counting starts again at 0.
        const bool lakeDone = ++variant_ >= VARIANT_COUNT;
        if (lakeDone) variant_ = 0;
        // Esc is acted on only here, after a complete variant, so no load is cut off halfway by
        // it.
        if (closing_) {
            goToState(MENU_END_SCREEN);
            return;
        }
        if (!lakeDone) return;
        ++lakeNumber_;
        // The empty path makes the next step take a new lake from the list.
        lakePath_.clear();
        if (g_lakeList.count == 0) goToState(MENU_END_SCREEN);
    }

    void draw() {
        draw_centred_shadowed(g_smallFont, lake_shown_name(shownName_.c_str()).c_str(), 30, 255,
                              255, 156);
        draw_centred_shadowed(
            g_isoFont, lake_preload_status(lakeNumber_, lakeCount_, variant_, closing_).c_str(), 90,
            255, 255, 255);
        draw_progress_bar(184, 266, 335, 25, progress_ / 100.0, 1618);
        if (g_largeFont) {
            g_largeFont->set_color(0, 0, 0);
            g_largeFont->draw_text(251, 326, get_text(1072));
            g_largeFont->set_color(50, 50, 200);
            g_largeFont->draw_text(250, 325, get_text(1072));
        }
    }

    int32_t lakeCount_ = 0, lakeNumber_ = 0, variant_ = 0, progress_ = 0;
    bool closing_ = false;
    // Set by enter() and cleared by exit(), so the exit() in the destructor does nothing for a
    // screen that was never entered or was already left.
    bool entered_ = false;
    std::string lakePath_, shownName_;
};

} // namespace

std::string lake_preload_status(int32_t lakeNumber, int32_t lakeCount, int32_t variant,
                                bool closing) {
    char line[96];
    if (closing)
        std::snprintf(line, sizeof line, "%d/%d (closing..)", lakeNumber + 1, lakeCount);
    else
        std::snprintf(line, sizeof line,
                      variant_snow(variant) ? "%d/%d %s %s (snow)" : "%d/%d %s %s", lakeNumber + 1,
                      lakeCount, variant_night(variant) ? "Night" : "",
                      variant_no32_pictures(variant) ? "No32Pcx" : "");
    return line;
}

State* lake_preload_screen_create(int32_t) {
    return new LakePreloadState();
}
