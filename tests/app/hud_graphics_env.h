#pragma once
// What the picture tests of the game screens share: the English text table,
// the settings and the game Timer before the graphics open, and the HUD,
// its bar, the game and the graphics freed after.

#include "app/graphics_startup.h"
#include "core/game_clock.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"

namespace hud_graphics_env {

inline void set_up() {
    text_table_create();
    g_textTable->language = LANG_ENGLISH;
    delete g_settings; // a display fixture's own
    g_settings = new Settings();
    g_gameTimer = new Timer();
}

inline void tear_down() {
    delete g_hud;
    g_hud = nullptr;
    free_hud_bar();
    delete g_game;
    g_game = nullptr;
    release_graph();
    delete g_gameTimer;
    g_gameTimer = nullptr;
    delete g_settings;
    g_settings = nullptr;
    text_table_free();
    g_gameTime = 0;
}

} // namespace hud_graphics_env
