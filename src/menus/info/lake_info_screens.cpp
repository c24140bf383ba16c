/*
 * Shows the chosen lake in two menu states, one with name, description and, if loaded, the depth
 * map, the other with the map on its own. On entry a screen builds its bottom row into
 * g_currentMenu and loads what it will draw; execute() then draws a frame, steps the network, runs
 * the menu and turns a click or Esc into the next state. The map lives in one pointer used by both
 * screens, loaded on demand and released by exitScreen(). The description is a private heap copy
 * that the first screen frees itself.
 */
#include "menus/info/lake_info_screens.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/settings.h"
#include "core/text_table.h"
#include "lake/lake_file.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/lake_select.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "render/font.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

// A null description counts as an empty text, and without a font nothing can be measured or
// wrapped, so the text is copied as it is. The plain copy is null when malloc fails, which is why
// execute() tests text_ before drawing.
char* lake_info_shown_text(const char* description, int32_t language, font* f, int32_t screenRoom) {
    const char* text = description ? description : "";
    const bool cyrillic = language == LANG_RUSSIAN || language == LANG_UKRAINIAN;
    // A description without breaks of its own would run off the screen.
    const bool tooWide = screenRoom > 0 && f && f->text_width(text) > screenRoom;
    if (!f || (!cyrillic && !tooWide)) {
        const size_t n = std::strlen(text);
        auto* copy = static_cast<char*>(std::malloc(n + 1));
        if (copy) std::memcpy(copy, text, n + 1);
        return copy;
    }
    // Every break the wrap makes takes at most one byte of its own, and no
    // text has more breaks than bytes.
    const int32_t room = static_cast<int32_t>(std::strlen(text)) + 1;
    // A text that is not Cyrillic gets here only with tooWide set, so screenRoom is above 0
    // whenever it is used as the width.
    return f->wrap_copy(text, room, cyrillic ? 1000 : screenRoom);
}

namespace {

// These are the positions in which enter() adds the items. ITEM_DEPTH exists only on the first
// screen and only when no depth map is loaded.
constexpr int ITEM_BACK = 0, ITEM_DEPTH = 1;

int32_t screen_w() {
    return settings_screen_width();
}
int32_t screen_h() {
    return settings_screen_height();
}
// The left margin of name, text and menu: 64 pixels at a width of 1280, 96 at 1920, and a fixed 80
// below 1280.
int32_t text_x() {
    return screen_w() >= 1280 ? static_cast<int32_t>(0.05 * screen_w()) : 80;
}
int32_t current_language() {
    return g_settings ? g_settings->Language : LANG_FINNISH;
}

void run_network_frames() {
    if (g_gameServer) g_gameServer->update();
    if (g_gameClient) g_gameClient->update();
}

// Null means not loaded. load_depth_map() keeps a map that is already there, so the pointer must
// be cleared on release or the next lake would show the old map.
TextureWrapper* g_lakeDepthMap = nullptr;

void load_depth_map() {
    if (g_lakeDepthMap) return;
    g_lakeDepthMap = menu_load_lake_preview(g_selectedLakePath.c_str(), lake_block::VISUAL_DEPTH);
}
void release_depth_map() {
    if (g_lakeDepthMap) SurfaceHandler::release(g_lakeDepthMap);
    g_lakeDepthMap = nullptr;
}

// The bottom row lies on the picture's snow and spruces: outlined.
void outline_items(menu* m) {
    for (int i = 0; i < m->item_count(); ++i)
        if (auto* item = dynamic_cast<fontitem*>(m->get_item(i))) item->outlined = 1;
}

void draw_lake_name(font* f) {
    if (!f) return;
    f->set_color(206, 232, 255);
    f->draw_text(text_x(), 15, lake_shown_name(g_lastChosenLakeName).c_str());
}

// The common part of both screens: the background, the lake name and the
// menu, drawn while the screen fades in without a cross-fade.
class LakeInfoBase : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

protected:
    // With a background mixer the shared rendering does the drawing. Otherwise the menu is drawn
    // here without being updated, so this branch takes no clicks.
    void drawOwnTransition() override {
        if (g_menuBackgroundMixer) {
            menu_state_render_background(this);
            drawPointerLast();
            return;
        }
        menu_background_draw();
        draw_lake_name(g_largeFont);
        if (g_currentMenu) g_currentMenu->draw(0, 0);
    }

    void exitScreen() {
        release_depth_map();
        menu_screen_exit();
    }

    // Updates and draws the menu (its items stand at the bottom); the clicked item or -1.
    int menuStep() {
        menu* m = g_currentMenu;
        if (!m) return -1;
        m->update();
        m->draw(0, 0);
        return m->clicked() == 1 ? m->hovered : -1;
    }
};

class LakeInfoState : public LakeInfoBase {
public:
    LakeInfoState() : LakeInfoBase(MENU_LAKE_INFO) {}
    // Inside a destructor the virtual call resolves to this class's own exit(), so text and map
    // are given back even if the state is deleted without being left first.
    ~LakeInfoState() override { exit(); }

    void enter() override {
        menu_background_enter("name");
        // The map has to be loaded before the menu and the text are made: its presence decides
        // whether the depth item is added, and its width decides how much room the text has.
        if (screen_w() >= 1280) load_depth_map();
        menu* m = new menu();
        m->advanceByHeight = false;
        m->advanceByWidth = true;
        m->stepX = 50;
        m->stepY = 0;
        m->runX = text_x();
        m->runY = static_cast<int32_t>(0.9 * screen_h());
        m->add_item(menu_text_item(g_largeFont, 382, MENUITEM_NORMAL));
        // The item also appears on a wide screen when loading gave no map.
        if (!g_lakeDepthMap) m->add_item(menu_text_item(g_largeFont, 383, MENUITEM_NORMAL));
        outline_items(m);
        g_currentMenu = m;
        std::free(text_);
        text_ = nullptr;
        const int32_t language = current_language();
        // When the texts can't be read, text_ stays null and the screen shows no description.
        if (lake_info_read_texts(language))
            text_ = lake_info_shown_text(g_lakeDescription, language, textFont(), textRoom());
    }

    void execute() override {
        drawScreenBase();
        run_network_frames();
        const int32_t W = screen_w(), H = screen_h();
        if (g_lakeDepthMap) {
            const int32_t w = g_lakeDepthMap->width(), h = g_lakeDepthMap->height();
            // The map is centred on three quarters of the width: on a 1920 pixel screen a map 600
            // wide starts at 1440 - 300 = 1140.
            g_lakeDepthMap->draw(0, 0, w, h, W * 3 / 4 - w / 2, H / 2 - h / 2, w, h);
        }
        font* nameFont = W >= 1920 ? g_smallFont : g_largeFont;
        if (nameFont) {
            nameFont->begin_shadow_default();
            draw_lake_name(nameFont);
            nameFont->end_shadow();
        }
        if (font* f = textFont(); f && text_) {
            f->begin_shadow_default();
            f->set_color(255, 255, 156);
            f->draw_text(text_x(), 90, text_);
            f->end_shadow();
        }
        // A value of -1 means stay. A clicked item wins over Esc, which counts only while the
        // phase is running.
        int32_t next = -1;
        const int item = menuStep();
        if (item == ITEM_BACK) next = g_lakeInfoReturnState;
        if (item == ITEM_DEPTH) next = MENU_LAKE_INFO_DEPTH;
        if (next < 0 && phase == PHASE_RUNNING && menu_escape_pressed())
            next = g_lakeInfoReturnState;
        if (next >= 0) goToState(next);
        drawPointerLast();
    }

    void exit() override {
        std::free(text_);
        text_ = nullptr;
        exitScreen();
    }

private:
    // From the text's left edge to the depth map, or to the screen's right edge.
    static int32_t textRoom() {
        // With a width of 1920 and a map 600 wide the right limit is 1440 - 300 - 20 = 1120, which
        // leaves 1120 - 96 = 1024 pixels. The lower bound of 100 keeps the result positive, since
        // lake_info_shown_text() takes 0 or less as no limit.
        const int32_t W = screen_w();
        const int32_t right =
            g_lakeDepthMap ? W * 3 / 4 - g_lakeDepthMap->width() / 2 - 20 : W - 20;
        return std::max(right - text_x(), 100);
    }

    static font* textFont() {
        font* f = screen_w() >= 1920 ? g_largeFont : g_isoFont;
        return f ? f : g_mainFont;
    }

    // Owned by the screen and allocated with malloc, so it goes back through std::free, not
    // delete.
    char* text_ = nullptr;
};

class LakeDepthState : public LakeInfoBase {
public:
    LakeDepthState() : LakeInfoBase(MENU_LAKE_INFO_DEPTH) {}
    ~LakeDepthState() override { exit(); }

    void enter() override {
        menu_background_enter("name");
        menu* m = new menu();
        m->advanceByHeight = false;
        m->advanceByWidth = true;
        m->stepX = 14;
        m->stepY = 0;
        m->runX = text_x();
        m->runY = static_cast<int32_t>(0.9 * screen_h());
        m->add_item(menu_text_item(g_largeFont, 382, MENUITEM_NORMAL));
        outline_items(m);
        g_currentMenu = m;
        load_depth_map();
    }

    void execute() override {
        drawScreenBase();
        run_network_frames();
        const int32_t H = screen_h();
        if (g_lakeDepthMap) {
            const int32_t w = g_lakeDepthMap->width(), h = g_lakeDepthMap->height();
            // Centres the map with some room kept for name and menu, and never starts it above the
            // screen. With H 1024, a map 600 high gives half 157 and y 214; one 1100 high gives
            // half -93 and y 0.
            const int32_t half = (H - h - 110) / 2;
            const int32_t y = half < -57 ? 0 : half + 57;
            g_lakeDepthMap->draw(0, 0, w, h, text_x(), y, w, h);
        }
        draw_lake_name(g_largeFont);
        if (!g_lakeDepthMap && g_isoFont) {
            g_isoFont->set_color(255, 255, 156);
            g_isoFont->draw_text(text_x(), 100, get_text(384));
        }
        int32_t next = -1;
        if (menuStep() == ITEM_BACK) next = MENU_LAKE_INFO;
        if (next < 0 && phase == PHASE_RUNNING && menu_escape_pressed()) next = MENU_LAKE_INFO;
        if (next >= 0) goToState(next);
        drawPointerLast();
    }

    void exit() override { exitScreen(); }
};

} // namespace

// Any id other than the depth state's gives the description screen.
State* lake_info_screens_create(int32_t id) {
    if (id == MENU_LAKE_INFO_DEPTH) return new LakeDepthState();
    return new LakeInfoState();
}
