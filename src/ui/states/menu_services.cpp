/*
 * Collects the services menu screens share: the music choice, hint and header drawing, the player
 * name field, coloured panels, saved font states and the advertisement picture. Panels live in a
 * fixed table of slots, and the chat functions build on it: menu_panels_layout_for_state computes
 * a layout, creates two panels and remembers both, and the chat drawing then uses what was
 * remembered. Profile and chat work goes through g_menuServiceHooks, whose entries may be empty
 * and are tested before each call.
 */
#include "ui/states/menu_services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/file_utils.h"
#include "core/folders.h"
#include "core/input.h"
#include "core/list.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/system.h"
#include "core/text_table.h"
#include "render/font.h"
#include "render/primitives_2d.h"
#include "render/surface_handler.h"
#include "render/surface_mixer.h"
#include "render/texture_wrapper.h"
#include "ui/states/menu_background.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/scroll_menu.h"

char g_playerNameField[PLAYER_NAME_FIELD_SIZE] = {};
bool g_playerChosen = false;
InfoLinkTexts g_infoLinkTexts;
AdvertPicture g_advertPicture;
std::string g_selectedLakePath;
char g_lastChosenLakeName[100] = {};
MenuServiceHooks g_menuServiceHooks;

namespace {

// A slot is in use exactly when its mixer is set. The table owns the mixer, and menu_panel_delete
// is where it is freed.
struct Panel {
    SurfaceMixer* mixer = nullptr;
    int32_t x = 0, y = 0, width = 0, height = 0;
};
Panel g_panels[MENU_PANEL_SLOTS];

// The font is only pointed to, so it has to stay alive until font_state_restore_all has run.
struct SavedFontState {
    int32_t shadowX, shadowY;
    bool shadowOn;
    font* f;
};
std::vector<SavedFontState> g_fontStates;

int32_t language() {
    return g_settings ? g_settings->Language : 1;
}

bool valid_slot(int32_t slot) {
    return slot >= 0 && slot < MENU_PANEL_SLOTS;
}

} // namespace

int32_t menu_music_choice() {
    static const int32_t kTracks[3] = {90, 93, 94};
    const int32_t track = g_settings ? g_settings->SoundTrack : 0;
    if (track >= 1 && track <= 3) return kTracks[track - 1];
    if (track != 0) return kTracks[0];
    // A 30-bit draw from two 15-bit ones.
    const double r = ((static_cast<uint32_t>(pv_rand()) << 15) | static_cast<uint32_t>(pv_rand())) /
                     1073741824.0;
    // With two 15-bit draws r stays below 1, so r * 3 gives 0, 1 or 2; the min keeps the index
    // inside the table in any case. For r = 0.5 the product 1.5 is cut to 1, which is track 93.
    return kTracks[std::min(static_cast<int>(r * 3), 2)];
}

void draw_hint_text(int32_t x, int32_t y, const char* text) {
    if (!g_mainFont) return;
    // The green steps 25 times a second: smooth to the eye, and the menu is
    // drawn again only as often.
    const uint32_t at = ui_game_time() / 40 * 40;
    const double t = static_cast<double>(at % 3000) / 3000.0;
    // Green swings around 205 by at most 25, so it stays within 180..230 over a period of 3000. At
    // time 1019 the step above gives 1000, t is 1/3, the sine about 0.866, and green becomes 205 +
    // 21 = 226.
    const int green = 205 + static_cast<int>(25 * std::sin(2 * 3.14159265358979323846 * t));
    g_mainFont->set_color(255, static_cast<uint8_t>(green), 0);
    g_mainFont->begin_shadow();
    g_mainFont->draw_text(x + 5, y + 10, text ? text : get_text(46));
    g_mainFont->end_shadow();
}

// Only type 2 fills in texts here. For another type the texts already set stay as they are and
// just the return state changes.
void info_link_screen_set_texts(int32_t type, int32_t returnState) {
    if (type == 2) {
        g_infoLinkTexts.titleText = 1495;
        g_infoLinkTexts.bodyText = 1496;
        g_infoLinkTexts.backText = 1497;
        g_infoLinkTexts.linkTexts[0].clear();
        g_infoLinkTexts.linkTexts[1].clear();
        g_infoLinkTexts.linkMode = 1;
    }
    g_infoLinkTexts.returnState = returnState;
}

// Language 1, missing settings and unknown values all end in the default branch.
const char* terms_of_use_page_path() {
    switch (language()) {
    case 0:
        return "\\license_fi.html";
    case 2:
        return "\\license_ru.html";
    case 3:
        return "\\license_ua.html";
    default:
        return "\\license_en.html";
    }
}

std::string open_release_notes() {
    const char* name = "ReadMe_VT_releaseNotes.rtf";
    switch (language()) {
    case 0:
        name = "Lueminut_VT_ReleaseNotes.rtf";
        break;
    case 2:
        name = "ReadMe_VT_ReleaseNotes_RU.rtf";
        break;
    case 3:
        name = "ReadMe_VT_ReleaseNotes_UA.rtf";
        break;
    default:
        break;
    }
    // The plain name, relative to the working directory, is tried before the installer folder, and
    // the first file that exists is opened and returned. An empty string means neither was found.
    for (const std::string& path : {std::string(name), std::string("__installer\\") + name}) {
        if (!file_exists(path.c_str())) continue;
        open_in_browser(path.c_str());
        return path;
    }
    return {};
}

double progress_bar_fraction(double fraction) {
    // NaN or a fraction outside 0..1 would draw outside the bar.
    if (!(fraction >= 0.0)) return 0.0;
    // 1.7 becomes 1, and 0.25 passes through unchanged.
    return fraction > 1.0 ? 1.0 : fraction;
}

void draw_progress_bar(int32_t x, int32_t y, int32_t w, int32_t h, double fraction,
                       uint16_t colour565) {
    fraction = progress_bar_fraction(fraction);
    // For w = 200 and a fraction of 0.25 filled is 50: the black frame around the filled part ends
    // at x + 50 and the colour at x + 49, so the frame stays visible.
    const int32_t filled = static_cast<int32_t>(w * fraction);
    draw_rect_outline(x, y, x + w, y + h, 0x632C);
    draw_rect_outline(x - 1, y - 1, x + w + 1, y + h + 1, 0x0000);
    draw_rect_outline(x - 1, y - 1, x + filled, y + h + 1, 0x0000);
    if (filled > 0)
        fill_rect_2d(x + 1, y + 1, x + 1 + static_cast<int32_t>(w * fraction - 2), y + h - 1,
                     colour565, 0.0f, 1.0f);
}

// On false the name field and g_playerChosen are untouched, so a caller can go on with another
// source for the name.
bool use_campaign_player_name() {
    MenuProfile profile;
    if (!g_menuServiceHooks.currentProfile || !g_menuServiceHooks.currentProfile(&profile))
        return false;
    char name[200];
    std::strncpy(name, profile.name, 199);
    // strncpy writes no terminator when the source fills all 199 places.
    name[199] = 0;
    player_name_field_set(name);
    g_playerChosen = true;
    return true;
}

void player_name_fill_default() {
    // A name already in the field is kept; the default is only for an empty one.
    if (g_playerNameField[0]) return;
    // The host name from the start options wins over the guest name in the settings.
    std::string name = g_startOptions.hostPlayerName[0] ? g_startOptions.hostPlayerName
                       : g_settings                     ? g_settings->GuestName
                                                        : "";
    const char* blanks = " \r\n\t";
    const size_t first = name.find_first_not_of(blanks);
    name = first == std::string::npos ? std::string() : name.substr(first);
    // For a string left empty find_last_not_of returns npos, and npos + 1 wraps to 0, so the erase
    // is harmless. "Ann  " has its last letter at 2 and is cut from 3.
    name.erase(name.find_last_not_of(blanks) + 1);
    if (name.empty() && g_startOptions.autoHost) name = "Game Host";
    // Characters are dropped from the end until the name is at most 305 wide in the large font.
    // Without that font the width can't be measured and the name stays whole.
    if (g_largeFont)
        while (!name.empty() && g_largeFont->text_width(name.c_str()) > 305)
            name.pop_back();
    player_name_field_set(name.c_str());
}

void draw_campaign_player_header() {
    MenuProfile player;
    if (!g_menuServiceHooks.currentProfile || !g_menuServiceHooks.currentProfile(&player) ||
        !g_isoFont)
        return;
    g_isoFont->set_color(255, 255, 156);
    g_isoFont->begin_shadow();
    // Centred on x = 110: a name 100 wide starts at 60.
    g_isoFont->draw_text(110 - g_isoFont->text_width(player.name) / 2, 10, player.name);
    g_isoFont->end_shadow();
    if (player.accountState != 11 || !g_mainFont) return;
    const char* status = get_text(player.trusted ? 632 : 631);
    g_mainFont->set_color(255, 255, 156);
    g_mainFont->begin_shadow();
    // The name is drawn at y = 10, so its height plus 18 leaves 8 between the two lines.
    g_mainFont->draw_text(110 - g_mainFont->text_width(status) / 2,
                          g_isoFont->text_height(player.name) + 18, status);
    g_mainFont->end_shadow();
}

int menu_escape_pressed() {
    if (g_keyQueue.count == 0) return 0;
    const int key = key_queue_pop();
    if (key == 27) return 1;
    // A key other than Escape goes back to the front, so the next reader gets the keys in their
    // old order. Only the front key is looked at: an Escape behind another key is seen once that
    // key has been taken.
    key_queue_push_front(key);
    return 0;
}

// ---- panels ----

void menu_panel_create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t red,
                       int32_t green, int32_t blue, int32_t slot, double level) {
    if (!valid_slot(slot)) return;
    // The slot's earlier panel is freed first, since overwriting its pointer would leak the mixer.
    menu_panel_delete(slot);
    Panel& p = g_panels[slot];
    p.x = x;
    p.y = y;
    p.width = width;
    p.height = height;
    p.mixer = SurfaceMixer::fromColor(red, green, blue, width, height, level);
    p.mixer->setLevel(level);
}

// xOffset moves this one drawing only; the stored position stays, so a caller can slide a panel by
// passing a new offset each time.
void menu_panel_draw(int32_t slot, int32_t xOffset) {
    if (!valid_slot(slot) || !g_panels[slot].mixer) return;
    const Panel& p = g_panels[slot];
    p.mixer->draw(p.x + xOffset, p.y, MIXER_LAYERS_ALL, false);
    draw_rect_outline(p.x + xOffset, p.y, p.x + xOffset + p.width, p.y + p.height, 0x0000);
}

void menu_panel_set_level(int32_t slot, double level) {
    if (valid_slot(slot) && g_panels[slot].mixer) g_panels[slot].mixer->setLevel(level);
}

void menu_panel_delete(int32_t slot) {
    if (!valid_slot(slot)) return;
    delete g_panels[slot].mixer;
    // Resetting the whole entry clears the mixer pointer too, so deleting an empty slot or the
    // same slot twice does nothing.
    g_panels[slot] = Panel();
}

void menu_panels_free() {
    for (int32_t slot = 0; slot < MENU_PANEL_SLOTS; ++slot)
        menu_panel_delete(slot);
}

bool menu_panel_exists(int32_t slot) {
    return valid_slot(slot) && g_panels[slot].mixer != nullptr;
}

// ---- chat panels ----

namespace {
// -1 stands for no panel. valid_slot refuses it, so drawing or freeing the chat panels before a
// layout was made has no effect.
int32_t g_chatPanelSlots[2] = {-1, -1};
MenuChatLayout g_chatLayout;
} // namespace

// Computes only, without touching panels or the stored layout. On 1280x720 the default branch
// gives x = 85, a width of 1110, a pane from y = 102 with height 432, and the input line at 539.
MenuChatLayout menu_chat_layout_for_state(int32_t stateId) {
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    MenuChatLayout l;
    l.paneY = H / 7;
    l.paneHeight = static_cast<int32_t>(0.6 * H);
    l.inputHeight = 40;
    switch (stateId) {
    case 8:
    case 9:
    case 45: // as the other set-up screens: the start-place map stays clear
    case 59:
        // The left 700 pixels stay free and the pane takes the middle 80 percent of the rest: at
        // width 1280 that is 464 wide from x = 758.
        l.x = static_cast<int32_t>(0.1 * (W - 700) + 700);
        l.paneWidth = l.inputWidth = static_cast<int32_t>(0.8 * (W - 700));
        l.paneMode = 4;
        break;
    case 17:
    case 18:
        // The same split over the right half of the screen: at width 1280 the pane is 512 wide
        // from x = 704.
        l.x = static_cast<int32_t>(0.1 * (W - W / 2) + W / 2);
        l.paneWidth = l.inputWidth = static_cast<int32_t>(0.8 * (W - W / 2));
        l.paneMode = 4;
        break;
    case 57:
        l.x = static_cast<int32_t>(0.05 * W);
        l.paneWidth = static_cast<int32_t>(0.5 * W);
        // Below 1280 the input line is wider than the pane, running to a twentieth of the width
        // from the right edge: at 1024 it is 922 against 512.
        l.inputWidth = W >= 1280 ? l.paneWidth : W - l.x - W / 20;
        l.paneY = static_cast<int32_t>(0.2631578947368421 * H);
        l.paneHeight = static_cast<int32_t>(0.5263157894736842 * H);
        l.inputY = l.paneY + l.paneHeight + 10;
        l.inputHeight = 35;
        l.grey = 50;
        l.level = 0.4;
        l.paneMode = 4;
        // Returns here because the common line after the switch would replace this state's gap of
        // 10 above the input line with 5.
        return l;
    default:
        l.x = W / 15;
        l.paneWidth = l.inputWidth = W - 2 * (W / 15);
        l.paneMode = stateId == 61 ? 1 : 0;
        break;
    }
    l.inputY = l.paneY + 5 + l.paneHeight;
    return l;
}

void menu_panels_layout_for_state(int32_t stateId, int32_t slotA, int32_t slotB) {
    const MenuChatLayout l = menu_chat_layout_for_state(stateId);
    g_chatLayout = l;
    if (g_menuServiceHooks.setHudChatRects) g_menuServiceHooks.setHudChatRects(l);
    menu_panel_create(l.x, l.paneY, l.paneWidth, l.paneHeight, l.grey, l.grey, l.grey, slotA,
                      l.level);
    menu_panel_create(l.x, l.inputY, l.inputWidth, l.inputHeight, l.grey, l.grey, l.grey, slotB,
                      l.level);
    // Remembered for menu_chat_panels_draw and menu_panels_free_extra. The same slots again
    // replace their panels, but with other slots the earlier pair is no longer tracked here, so
    // free it first.
    g_chatPanelSlots[0] = slotA;
    g_chatPanelSlots[1] = slotB;
}

void menu_chat_panels_draw() {
    for (int32_t slot : g_chatPanelSlots)
        menu_panel_draw(slot, 0);
}

void menu_draw_chat_panel(bool withTitle) {
    if (withTitle && g_largeFont) {
        const char* title = get_text(319);
        const int32_t ty = g_chatLayout.paneY - g_largeFont->line_height() - 10;
        g_largeFont->set_color(140, 140, 140);
        g_largeFont->draw_text(g_chatLayout.x, ty, title);
        // The second pass, one pixel right and up, thickens the letters.
        g_largeFont->draw_text(g_chatLayout.x + 1, ty - 1, title);
    }
    if (g_menuServiceHooks.runHudChat) g_menuServiceHooks.runHudChat();
}

void menu_panels_free_extra() {
    // Taken by reference so that the -1 reaches the array and a second call finds nothing to
    // delete.
    for (int32_t& slot : g_chatPanelSlots) {
        menu_panel_delete(slot);
        slot = -1;
    }
}

// ---- font states ----

void font_state_save(font* f) {
    if (!f) return;
    g_fontStates.push_back({f->shadowOffsetX, f->shadowOffsetY, f->shadowOn != 0, f});
}

void font_state_restore_all() {
    // Goes from newest to oldest, so a font saved twice ends with its first state: with offsets
    // saved as 2 and then 5, 5 is set first and 2 last.
    for (auto it = g_fontStates.rbegin(); it != g_fontStates.rend(); ++it) {
        it->f->shadowOffsetX = static_cast<int8_t>(it->shadowX);
        it->f->shadowOffsetY = static_cast<int8_t>(it->shadowY);
        it->f->shadowOn = it->shadowOn ? 1 : 0;
    }
    g_fontStates.clear();
}

int font_state_saved_count() {
    return static_cast<int>(g_fontStates.size());
}

// ---- advertisement picture ----

void menu_free_advert_picture() {
    if (g_advertPicture.surface) SurfaceHandler::release(g_advertPicture.surface);
    g_advertPicture.surface = nullptr;
    g_advertPicture.width = g_advertPicture.height = 0;
}

// The picture stays owned by g_advertPicture, and the one returned before is released by this
// call, so callers must not keep or release it. If loading fails the result is null and both sizes
// are 0.
TextureWrapper* menu_load_advert_picture(int32_t* width, int32_t* height) {
    menu_free_advert_picture();
    static const char* const kBuiltIn[2] = {"sarvelo_net", "vt_mobile"};
    g_advertPicture.path = menu_picture_path(kBuiltIn[g_advertPicture.nextIndex]);
    // Flips between 0 and 1 before the load, so after a failure the next call tries the other
    // picture.
    g_advertPicture.nextIndex = 1 - g_advertPicture.nextIndex;
    g_advertPicture.surface =
        SurfaceHandler::load(g_advertPicture.path.c_str(), nullptr, 0, 0, 16, 1, 1, 0);
    if (g_advertPicture.surface) {
        g_advertPicture.width = g_advertPicture.surface->width();
        g_advertPicture.height = g_advertPicture.surface->height();
    }
    if (width) *width = g_advertPicture.width;
    if (height) *height = g_advertPicture.height;
    return g_advertPicture.surface;
}

// Sets the name field and its length byte.
void player_name_field_set(const char* name) {
    std::strncpy(g_playerNameField, name, PLAYER_NAME_FIELD_SIZE - 2);
    g_playerNameField[PLAYER_NAME_FIELD_SIZE - 2] = 0;
    g_playerNameField[PLAYER_NAME_FIELD_SIZE - 1] = 0;
    const size_t length = std::strlen(g_playerNameField);
    // The length byte sits right behind the terminator: "Anna" fills 0..3, the terminator is at 4
    // and the value 4 at 5. Cutting the text to the field size minus 2 keeps room for both.
    g_playerNameField[length + 1] = static_cast<char>(length);
}
