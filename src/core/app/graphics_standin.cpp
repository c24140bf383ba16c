#include "core/app/graphics_standin.h"

#include "core/debug_log.h"
#include "render/font_standin.h"
#include "render/sprite_standin.h"
#include "ui/menu_standin.h"

sprite* g_pointerSprite = nullptr;
font* g_mainFont = nullptr;

int init_graph() {
    debug_log_line("at init_graph");
    create_menu_states();
    if (!g_pointerSprite) g_pointerSprite = new sprite();
    if (!g_mainFont) g_mainFont = new font();
    debug_log_line("Init graph done.");
    return 0;
}

void release_graph() {
    free_menu_states();
    delete g_pointerSprite;
    g_pointerSprite = nullptr;
    delete g_mainFont;
    g_mainFont = nullptr;
}
