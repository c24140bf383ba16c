/*
 * Runs the settings screen: a main menu of labels and links, an options menu of languages, display
 * mode and check boxes, a volume slider and a popup listing the display modes. The widgets live in
 * globals of this file, which the accessors at the end hand out. Each frame steps the network,
 * updates the menus unless the popup is open, draws, and then acts on clicks. Changes go straight
 * into g_settings and are committed on leaving by the back item or Escape. A new language or
 * display mode requests this same state again, because the layout is computed only on entry.
 */
#include "menus/settings/settings_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "career/profiles/campaign_player.h"
#include "core/folders.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "host/web/play_log_file.h"
#include "icewin/ice_win.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "menus/menus_register.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "platform/window.h"
#include "render/font.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "sound/sound_system.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_placeholder_state.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/text/screen_keyboard.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/popup_box.h"
#include "ui/widgets/slider.h"

// Indexes 0 to 4 share one text and 5 has its own; whatever remains, negative values included,
// falls to text 70.
const char* resolution_class_text(int32_t index) {
    if (index >= 0 && index <= 4) return get_text(71);
    if (index == 5) return get_text(72);
    return get_text(70);
}

// Lists the available modes from the fewest pixels to the most, with a blank row wherever the
// pixel count changes. Modes of equal pixel count keep their index order because the sort is
// stable. Nothing available gives an empty list.
std::vector<DisplayModeEntry> settings_display_mode_entries(const uint8_t available[7]) {
    std::vector<int32_t> offered;
    for (int32_t i = 0; i < RESOLUTION_COUNT; ++i)
        if (available[i]) offered.push_back(i);
    auto pixels = [](int32_t index) {
        int width = 0, height = 0;
        resolution_sizes(index, &width, &height, nullptr, nullptr);
        return int64_t{width} * height;
    };
    std::stable_sort(offered.begin(), offered.end(),
                     [&](int32_t a, int32_t b) { return pixels(a) < pixels(b); });
    std::vector<DisplayModeEntry> entries;
    for (size_t i = 0; i < offered.size(); ++i) {
        if (i > 0 && pixels(offered[i]) != pixels(offered[i - 1])) entries.push_back({"", 0});
        // The index goes into the bits above the low byte and the detail level 3 into the low
        // byte: index 2 becomes 2 * 256 + 3 = 515. changeDisplayMode takes the two apart again, so
        // both places must agree on the packing.
        entries.push_back({resolution_class_text(offered[i]), offered[i] * 256 + 3});
    }
    return entries;
}

namespace {

// The width of the language row: the four names, each followed by its gap.
int32_t language_row_width(font* f, const char* const names[4]) {
    int32_t width = 0;
    for (int c = 0; c < 4; ++c)
        width += f->text_width(names[c]) + 14;
    return width;
}

// Main menu items.
constexpr int ITEM_PLAY_LOG = 9, ITEM_CHAT_LOG = 10, ITEM_FOLDER = 11, ITEM_BACK = 12,
              ITEM_EQUIPMENT = 13;
// Options menu items.
constexpr int OPTION_DISPLAY = 4, OPTION_MUSIC = 5, OPTION_SNOW = 6, OPTION_NAMES = 7,
              OPTION_VIBRA = 8, OPTION_FULL_SCREEN = 9, OPTION_ON_TOP = 10, OPTION_PLAY_LOG = 11,
              OPTION_CHAT_LOG = 12;
constexpr int32_t LANGUAGE_GROUP = 1;
// The radio choices in their order and the language each sets.
constexpr int32_t LANGUAGE_OF_CHOICE[4] = {LANG_FINNISH, LANG_ENGLISH, LANG_UKRAINIAN,
                                           LANG_RUSSIAN};
// Runs parallel to LANGUAGE_OF_CHOICE: choice 2, Ukrainian, has text 57 and choice 3, Russian, has
// 56. Reordering one table without the other would put a name on the wrong language.
constexpr int32_t LANGUAGE_TEXT[4] = {54, 55, 57, 56};
constexpr int32_t MENU_START_EQUIPMENT = 68;
// Width of the volume bar and the knob's range, 0 to 120 pixels. Volumes are percentages, so build
// and sliderValue convert between the two scales.
constexpr int32_t VOLUME_TRAVEL = 120;

// These widgets exist only between the screen's enter and exit and are null otherwise. The helpers
// below therefore test them before use.
menu* g_optionsMenu = nullptr;
Slider* g_volumeSlider = nullptr;
PopupBox* g_displayPopup = nullptr;
// Where the menus and the slider stand, for the screen's drawing.
int32_t g_sliderX = 0, g_sliderY = 0;

// The full-screen switch as F11 and Alt+Enter leave it: windowed full screen.
bool full_screen_on() {
    return g_settings && g_settings->WindowedFullScreen;
}

// Points into the live settings, so a write through the result takes effect there directly. Null
// comes back without settings or for an option that is no switch; applySwitches dereferences
// without a test because it has checked the settings and passes only options listed here.
uint8_t* switch_of(int option) {
    if (!g_settings) return nullptr;
    switch (option) {
    case OPTION_MUSIC:
        return &g_settings->MusicEnabled;
    case OPTION_SNOW:
        return &g_settings->IceWindowSnowing;
    case OPTION_NAMES:
        return &g_settings->ShowAllNames;
    case OPTION_VIBRA:
        return &g_settings->Vibra;
    case OPTION_FULL_SCREEN:
        return &g_settings->WindowedFullScreen;
    case OPTION_ON_TOP:
        return &g_settings->AlwaysOnTop;
    case OPTION_PLAY_LOG:
        return &g_settings->PlayLogFile;
    case OPTION_CHAT_LOG:
        return &g_settings->ChatLogFile;
    default:
        return nullptr;
    }
}

// A missing menu, or an item that is no check box, reads as unchecked.
bool box_checked(int option) {
    auto* box = g_optionsMenu ? dynamic_cast<checkitem*>(g_optionsMenu->get_item(option)) : nullptr;
    return box && box->checked;
}

void set_box(int option, bool on) {
    auto* box = g_optionsMenu ? dynamic_cast<checkitem*>(g_optionsMenu->get_item(option)) : nullptr;
    if (box) box->checked = on;
}

// Cuts a label one character at a time until it fits, then adds " ..".
std::string fitted_label(const char* text, font* f, int32_t room) {
    std::string s = text ? text : "";
    if (!f || f->text_width(s.c_str()) <= room) return s;
    // The mark is measured together with the text, so the joined label fits. When not even one
    // character does, " .." is left alone.
    while (!s.empty() && f->text_width((s + " ..").c_str()) > room)
        s.pop_back();
    return s + " ..";
}

// Unlike fitted_label this ends in " ..." even when nothing was cut. Without settings it names
// resolution index 0.
std::string display_entry_text(font* f, int32_t room) {
    std::string s = resolution_class_text(g_settings ? g_settings->Resolution : 0);
    if (!f || f->text_width((s + " ...").c_str()) <= room) return s + " ...";
    while (!s.empty() && f->text_width((s + " ...").c_str()) > room)
        s.pop_back();
    return s + " ...";
}

void step_network() {
    if (g_gameClient) g_gameClient->update();
    if (g_gameServer) g_gameServer->update();
}

// Owns the popup, the options menu and the slider through the globals above. exit sets each of
// them to null, so the destructor's call to it after an earlier exit finds none of them left to
// delete.
class SettingsState : public MenuScreen {
public:
    SettingsState() : MenuScreen(MENU_SETTINGS) {}
    ~SettingsState() override { exit(); }

    void enter() override {
        g_displayPopup = new PopupBox();
        g_displayPopup->init();
        // The screen to return to decides the background, so g_nextAfterSettings has to be set
        // before this state is entered.
        menu_background_enter(g_nextAfterSettings == MENU_PAUSE ? "pause" : "name");
        build();
    }

    void execute() override {
        step_network();
        drawScreenBase();
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        Slider* s = g_volumeSlider;
        // Drawn ahead of the slider, so the knob lies on top of the bar. A knob at 60 reads as 50
        // percent and fills half of it.
        draw_progress_bar(g_sliderX, g_sliderY - 5, VOLUME_TRAVEL, 10,
                          s ? sliderValue() / 100.0 : 0.0, 25388);
        if (g_smallFont) {
            const char* title = get_text(47);
            g_smallFont->set_color(255, 255, 156);
            g_smallFont->draw_text((W - g_smallFont->text_width(title)) / 2,
                                   static_cast<int32_t>(0.03 * H), title);
        }
        if (g_currentCampaignPlayer && g_largeFont) {
            const char* name = g_currentCampaignPlayer->name;
            g_largeFont->set_color(255, 255, 156);
            g_largeFont->draw_text((W - g_largeFont->text_width(name)) / 2,
                                   static_cast<int32_t>(0.03 * H) + 38, name);
        }
        menu* m = g_currentMenu;
        // Read once for the whole frame. A popup opened by handleOptions further down is first
        // drawn in the next frame, so the click that opened it is not handed to it as a choice.
        const bool popupOpen = g_displayPopup && g_displayPopup->shown;
        if (!popupOpen) {
            if (m) m->update();
            if (g_optionsMenu) g_optionsMenu->update();
            g_currentSlider = s;
            slider_update();
        }
        if (m) m->draw(0, 0);
        if (g_optionsMenu) g_optionsMenu->draw(0, 0);
        // The slider functions take no argument and work on g_currentSlider. It is set again here
        // because the assignment above is skipped while the popup is open.
        g_currentSlider = s;
        slider_draw();
        // Runs after slider_update so that the number drawn and the level stored are those of this
        // frame's knob position.
        applyVolume();
        if (popupOpen) {
            runPopup();
        } else {
            handleOptions();
            handleMain(m);
            // A key is taken only while no state change is pending. Escape (27) leaves; any other
            // key goes back to the front of the queue, so its order is kept for whoever reads it
            // next.
            if (phase == PHASE_RUNNING && nextState < 0) {
                const int key = key_queue_pop();
                if (key == 27)
                    leave();
                else if (key != 0)
                    key_queue_push_front(key);
            }
        }
        drawPointerLast();
    }

    void exit() override {
        delete g_displayPopup;
        g_displayPopup = nullptr;
        delete g_optionsMenu;
        g_optionsMenu = nullptr;
        // The shared pointer is cleared before the slider is deleted, or it would go on pointing
        // at freed memory.
        if (g_currentSlider == g_volumeSlider) g_currentSlider = nullptr;
        delete g_volumeSlider;
        g_volumeSlider = nullptr;
        menu_screen_exit();
    }

private:
    // Items are numbered by the order in which they are added, and the ITEM_ and OPTION_ constants
    // rely on it. The main menu gets three labels (0..2), eight switch labels (3..10), the folder
    // link, back and equipment (11..13). The options menu gets four languages (0..3), the display
    // mode (4) and eight boxes (5..12). An item inserted in between shifts the numbers behind it,
    // so the constants must move too.
    void build() {
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        const bool wide = W >= 1280;
        font* iso = g_isoFont ? g_isoFont : g_mainFont;
        const int32_t x0 = static_cast<int32_t>(0.05 * W);
        // The player's name is drawn below the title, so the rows start 10 lower when there is
        // one: at a height of 480 that is 96 instead of 86.
        const int32_t y0 = static_cast<int32_t>(0.2 * H) - (g_currentCampaignPlayer ? 0 : 10);
        const int32_t step = wide ? 35 : 30;
        menu* m = new menu();
        m->advanceByHeight = false;
        m->set_hitbox_targets(0, 0);
        auto label = [&](int32_t textId, int type, const std::string& text) {
            return new fontitem(iso, 0xCEE8FF, 0xCEE8FF, 0xFFFF9C, type,
                                text.empty() ? get_text(textId) : text.c_str());
        };
        int32_t widest = 0;
        const int32_t firstIds[3] = {48, 52, 51};
        // The first rows stand 25 apart, or a line apart in a taller font.
        const int32_t firstStep = std::max(25, iso ? iso->line_height() : 0);
        for (int i = 0; i < 3; ++i) {
            fontitem* item = label(firstIds[i], MENUITEM_LABEL, "");
            widest = std::max(widest, item->width());
            m->add_item_at(x0, y0 + firstStep * i, item);
            // The option column stands where the labels of every language
            // leave it room, so that a language switch does not move it.
            for (int32_t language : LANGUAGE_OF_CHOICE) {
                const char* other =
                    g_textTable && iso ? g_textTable->getTextIn(language, firstIds[i]) : nullptr;
                if (other) widest = std::max(widest, iso->text_width(other));
            }
        }
        // At a width of 1280 x0 is 64, so labels 150 wide put the column at 234. At 800 the same
        // labels end at 190 and the minimum of 210 applies.
        const int32_t x1 = wide ? std::max(x0 + widest + 20, 230) : std::max(x0 + widest, 210);
        // Rows 3..10: the switches' labels beside their boxes; vibration takes no row.
        const int32_t labelIds[8] = {49, 50, 67, 68, 60, 61, 62, 63};
        int32_t y = y0 + 2 * firstStep + (H > 480 ? 45 : 30);
        int32_t rowY[8] = {};
        for (int i = 0; i < 8; ++i) {
            const int32_t item = 3 + i;
            // Item 6 is added although it is hidden, because the numbers after it depend on it. It
            // does not advance y, so rowY[3] and rowY[4] are the same.
            const bool hidden = item == 6;
            // These two labels are links: a click on the text opens the log file, while the box
            // beside it switches the logging.
            const bool selectable = item == ITEM_PLAY_LOG || item == ITEM_CHAT_LOG;
            const std::string text =
                wide ? std::string() : fitted_label(get_text(labelIds[i]), iso, W - x0 - 55);
            m->add_item_at(x0 + 40, y,
                           label(labelIds[i],
                                 hidden       ? MENUITEM_HIDDEN
                                 : selectable ? MENUITEM_NORMAL
                                              : MENUITEM_LABEL,
                                 text));
            rowY[i] = y;
            if (!hidden) y += step;
        }
        const int32_t lastLabelY = y - step;
        fontitem* folder = label(65, MENUITEM_NORMAL, "");
        const int32_t folderY = lastLabelY + step + (H <= 480 ? 2 : 20);
        m->add_item_at(x0, folderY, folder);
        // Below the folder link even where the rows reach far down.
        const int32_t backY = std::max(static_cast<int32_t>(0.87 * H), folderY + folder->height());
        m->add_item_at(x0, backY, menu_text_item(g_largeFont, 53, MENUITEM_NORMAL));
        fontitem* equipment =
            new fontitem(g_largeFont, 0xCEE8FF, 0xA0A0A0, 0xFFFF9C, MENUITEM_NORMAL, get_text(64));
        // Placed by the width of the back item, which therefore has to be in the menu already.
        m->add_item_at(x0 + m->get_item(ITEM_BACK)->width() + 200, backY, equipment);
        // Hidden without a campaign player or while a game exists. With a player and no game it
        // stays visible, but is disabled if the equipment state is not built.
        if (!g_currentCampaignPlayer || g_game)
            m->hide_item(ITEM_EQUIPMENT);
        else if (!menu_state_built(MENU_START_EQUIPMENT))
            m->disable_item(ITEM_EQUIPMENT);
        g_currentMenu = m;

        // The options: languages, the display mode, the check boxes.
        menu* o = new menu();
        o->advanceByHeight = false;
        // The controls stand close to each other and to the slider: their
        // hit boxes stay their own size.
        o->set_hitbox_targets(0, 0);
        const int32_t language = g_settings ? g_settings->Language : LANG_FINNISH;
        const char* names[4];
        for (int c = 0; c < 4; ++c) {
            // Each name is looked up in its own language, so the row reads the same whichever
            // language is in force.
            names[c] =
                g_textTable ? g_textTable->getTextIn(LANGUAGE_OF_CHOICE[c], LANGUAGE_TEXT[c]) : "";
            // The width measurement and the items below get an empty string instead of null.
            if (!names[c]) names[c] = "";
        }
        // Where the four names would run off the screen they take the
        // smaller main font, then start left of the other options right
        // after their own label, and only then take the small font.
        const int32_t languageLabelEnd = x0 + m->get_item(0)->width() + 10;
        const struct {
            font* f;
            int32_t x;
        } layouts[] = {{iso, x1},
                       {g_mainFont, x1},
                       {g_mainFont, languageLabelEnd},
                       {g_smallFont, languageLabelEnd}};
        font* languageFont = iso;
        int32_t x = x1;
        // The first layout that fits wins. With the column at 210 and names 450 wide the row would
        // end at 660, too far for a width of 640, so the next one is tried. If none fits, the last
        // one that has a font stays chosen.
        for (const auto& layout : layouts) {
            if (!layout.f) continue;
            languageFont = layout.f;
            x = layout.x;
            if (x + language_row_width(layout.f, names) <= W) break;
        }
        for (int c = 0; c < 4; ++c) {
            auto* item =
                new fontitem(languageFont, 0x826A23, 0xFFFFFF, 0xFFFFFF, MENUITEM_NORMAL, names[c]);
            item->id = LANGUAGE_GROUP;
            // The language in force is the one name that cannot be selected.
            if (LANGUAGE_OF_CHOICE[c] == language) item->selectable = 0;
            o->add_item_at(x, y0, item);
            x += item->width() + 14;
        }
        o->add_item_at(x1, y0 + firstStep,
                       new fontitem(iso, 0xB48841, 0xB48841, 0xFFFFFF, MENUITEM_NORMAL,
                                    display_entry_text(iso, W - x1 - 25).c_str()));
        for (int i = 0; i < 8; ++i) {
            const int option = OPTION_MUSIC + i;
            uint8_t* value = switch_of(option);
            auto* box = new checkitem(0, value && *value);
            o->add_item_at(x0, rowY[i], box);
            if (option == OPTION_VIBRA) {
                // Shares the next row's place: hidden and beyond clicks.
                box->selectable = 0;
                // The box was added just above, so the last index is its own.
                o->hide_item(o->item_count() - 1);
            }
        }
        g_optionsMenu = o;

        delete g_volumeSlider;
        g_volumeSlider = new Slider();
        g_volumeSlider->setKnobSprite("gfx\\spr/slider/tiny_p.spr");
        g_volumeSlider->xMin = 0;
        g_volumeSlider->xMax = VOLUME_TRAVEL;
        g_volumeSlider->xValueMin = 0;
        g_volumeSlider->xValueMax = 100;
        g_sliderX = x1;
        g_sliderY = y0 + 2 * firstStep + 11;
        g_volumeSlider->originX = g_sliderX;
        g_volumeSlider->originY = g_sliderY;
        const int32_t volume = g_settings ? std::clamp(g_settings->SoundVolume, 0, 100) : 100;
        // Adding 50 rounds to the nearest pixel: volume 33 puts the knob at 40, which sliderValue
        // turns back into 33. Every volume from 0 to 100 survives this round trip because the
        // travel is longer than the scale, so opening the screen does not change the stored level
        // by itself.
        g_volumeSlider->knobX = (volume * VOLUME_TRAVEL + 50) / 100;
        g_volumeSlider->showTooltip = false;
    }

    static int32_t sliderValue() {
        Slider* s = g_volumeSlider;
        if (!s) return 0;
        // Half the travel is added to round to the nearest percent: a knob at 75 gives (7500 + 60)
        // / 120 = 63.
        return std::clamp((s->knobX * 100 + VOLUME_TRAVEL / 2) / VOLUME_TRAVEL, 0, 100);
    }

    // The level is heard at once; settings.dat waits for the screen's end.
    void applyVolume() {
        const int32_t value = sliderValue();
        if (g_smallFont && g_isoFont) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", value);
            g_isoFont->set_color(255, 255, 156);
            g_isoFont->draw_text(g_sliderX + 140, g_sliderY - 10, text);
        }
        // Called every frame, so an unmoved slider has to end here; otherwise the settings would
        // be marked changed all the time.
        if (!g_settings || !g_volumeSlider || value == g_settings->SoundVolume) return;
        g_settings->SoundVolume = value;
        g_settings->settingsChanged = 1;
        if (g_soundSystem) {
            // The sound system gets the percentage as a factor from 0 to 1.
            g_soundSystem->masterVolume = std::clamp(value / 100.0, 0.0, 1.0);
            g_soundSystem->applyVolumes();
        }
    }

    // Drawing the popup also returns its outcome: 27 closes it without a change, 13 closes it and
    // applies the chosen value, and anything else leaves it open for the next frame.
    void runPopup() {
        int32_t index = -1, value = 0;
        const int result = g_displayPopup->draw(&index, &value);
        if (result == 27) g_displayPopup->shown = false;
        if (result != 13) return;
        g_displayPopup->shown = false;
        changeDisplayMode(value);
    }

    void openPopup() {
        if (!g_settings) return;
        const std::vector<DisplayModeEntry> entries =
            settings_display_mode_entries(g_settings->resolutionAvailable);
        // These pointers refer to the strings inside entries, so entries must stay unchanged until
        // setText has run.
        std::vector<const char*> texts;
        std::vector<int32_t> values;
        int32_t chosen = -1;
        // Packed like the entries, which all carry detail 3. With Details3D at another value no
        // row matches and chosen stays -1.
        const int32_t current = g_settings->Resolution * 256 + g_settings->Details3D;
        for (const DisplayModeEntry& e : entries) {
            // Blank rows have the value 0, which resolution 0 with detail 0 would equal; the test
            // for text keeps a separator from being marked.
            if (e.value == current && !e.text.empty()) chosen = static_cast<int32_t>(texts.size());
            texts.push_back(e.text.c_str());
            values.push_back(e.value);
        }
        g_displayPopup->setText("", texts.data(), values.data(), static_cast<int32_t>(texts.size()),
                                chosen, true);
        g_displayPopup->shown = true;
        g_displayPopup->firstFrame = true;
    }

    // Stores the new mode and carries it over to the window, fonts and game graphics at once. The
    // menus follow when the state is entered again. Choosing the mode already in force does
    // nothing, so the reloads are spared.
    void changeDisplayMode(int32_t value) {
        const int32_t index = (value >> 8) & 0xFF, detail = value & 0xFF;
        if (!g_settings || (index == g_settings->Resolution && detail == g_settings->Details3D))
            return;
        g_settings->Resolution = index;
        g_settings->Details3D = detail;
        // The limit is tested first because the availability table holds indexes 0 to 6. A mode
        // outside it, or one not available, turns both full-screen switches off before the display
        // mode is applied.
        if (index > 6 || !g_settings->resolutionAvailable[index]) {
            g_settings->FullScreen = 0;
            g_settings->WindowedFullScreen = 0;
        }
        g_settings->settingsChanged = 1;
        goToState(MENU_SETTINGS);
        // The pointer is cleared together with the release so that nothing draws the old
        // background afterwards.
        if (g_menuBackground) SurfaceHandler::release(g_menuBackground);
        g_menuBackground = nullptr;
        g_settings->updateScreenSize();
        program_apply_display_mode();
        program_place_window_on_monitor(platform::SWP_SHOWWINDOW);
        program_select_fonts_for_resolution();
        select_keyboard_font();
        // The ice window and the game's display are refreshed only where they exist; settings can
        // be opened without either.
        if (g_iceWin) g_iceWin->loadGraphics();
        if (g_hud) {
            g_hud->loadTopBarGraphics();
            g_hud->resetPanes();
        }
        hud_bar_place_icons(2);
        compute_hud_bar_positions();
    }

    void handleOptions() {
        menu* o = g_optionsMenu;
        const bool clicked = o && o->clicked() == 1 && o->hovered >= 0;
        if (!clicked) {
            // F11 and Alt+Enter change full screen outside the boxes.
            set_box(OPTION_FULL_SCREEN, full_screen_on());
            return;
        }
        const int item = o->hovered;
        if (item == OPTION_DISPLAY) {
            openPopup();
            return;
        }
        if (item < 4 && g_settings) {
            const int32_t language = LANGUAGE_OF_CHOICE[item];
            // Choosing the language already set does not restart the screen.
            if (language != g_settings->Language) {
                goToState(MENU_SETTINGS);
                g_settings->setLanguage(language);
                select_keyboard_font();
                if (g_hud) g_hud->resetPanes();
            }
        }
        applySwitches();
    }

    // The snowing and log switches follow their boxes; of the others only
    // the first that differs, in this order, is acted on per click.
    void applySwitches() {
        Settings* s = g_settings;
        if (!s) return;
        for (int option : {OPTION_SNOW, OPTION_PLAY_LOG, OPTION_CHAT_LOG}) {
            const uint8_t on = box_checked(option) ? 1 : 0;
            uint8_t* value = switch_of(option);
            // Compared before the write, so the settings are marked changed only by a real
            // difference.
            if (*value != on) s->settingsChanged = 1;
            *value = on;
        }
        // Runs on each click that gets this far while the chat log is on, not just on the one that
        // turns it on.
        if (s->ChatLogFile) chatlog_convert_to_utf8();
        const bool fromPause = g_nextAfterSettings == MENU_PAUSE;
        if (box_checked(OPTION_MUSIC) != (s->MusicEnabled != 0)) {
            s->MusicEnabled = box_checked(OPTION_MUSIC) ? 1 : 0;
            s->settingsChanged = 1;
            // Opened from the pause menu, the switch is only stored; the menu music is neither
            // started nor paused.
            if (!fromPause && g_soundSystem) {
                if (s->MusicEnabled) {
                    // Music that was paused goes on where it stopped. If no instance is left, a
                    // new one is started, and a result of 0 or less from play is kept as 0,
                    // meaning none.
                    if (g_menuMusicInstance > 0 && !g_soundSystem->isFinished(g_menuMusicInstance))
                        g_soundSystem->resumeInstance(g_menuMusicInstance);
                    else {
                        const int32_t id =
                            g_soundSystem->play(menu_music_choice(), true, 0, false, 0.75, 0.0);
                        g_menuMusicInstance = id > 0 ? id : 0;
                    }
                } else if (g_menuMusicInstance > 0) {
                    // Paused rather than stopped, so that switching the music on again can resume
                    // the same instance.
                    g_soundSystem->pauseInstance(g_menuMusicInstance);
                }
            }
            return;
        }
        for (int option : {OPTION_NAMES, OPTION_VIBRA}) {
            uint8_t* value = switch_of(option);
            if (box_checked(option) != (*value != 0)) {
                *value = box_checked(option) ? 1 : 0;
                s->settingsChanged = 1;
                return;
            }
        }
        if (box_checked(OPTION_ON_TOP) != (s->AlwaysOnTop != 0)) {
            s->AlwaysOnTop = box_checked(OPTION_ON_TOP) ? 1 : 0;
            s->settingsChanged = 1;
            program_apply_always_on_top(platform::SWP_SHOWWINDOW);
            return;
        }
        // The setting is not written here; the program's own toggle is called, and the box is set
        // from the resulting state in the next frame without a click.
        if (box_checked(OPTION_FULL_SCREEN) != full_screen_on()) program_toggle_fullscreen();
    }

    void handleMain(menu* m) {
        // handleOptions runs earlier in the same frame and may already have asked for a state
        // change; a click here must not replace that target.
        if (!m || m->clicked() != 1 || nextState >= 0) return;
        switch (m->hovered) {
        case ITEM_PLAY_LOG:
        case ITEM_CHAT_LOG: {
            const bool play = m->hovered == ITEM_PLAY_LOG;
            if (!open_log_file_with_system(play ? 1 : 0)) {
                // If the file cannot be opened a message is shown, text 74 for the play log and 73
                // for the chat log, and both ways out of it lead back to this screen.
                menu_ask(play ? 74 : 73, -1, -1, QUESTION_OK, MENU_SETTINGS, MENU_SETTINGS);
                goToState(MENU_QUESTION);
            }
            break;
        }
        case ITEM_FOLDER:
            open_in_browser(static_path("").c_str());
            break;
        case ITEM_BACK:
            leave();
            break;
        case ITEM_EQUIPMENT:
            goToState(MENU_START_EQUIPMENT);
            break;
        default:
            break;
        }
    }

    // The one place in this screen that commits the settings, shared by the back item and Escape.
    // Going to the question or equipment screen, or entering this one anew, leaves the changes in
    // memory and only marked.
    void leave() {
        if (g_settings) g_settings->commit();
        goToState(g_nextAfterSettings);
    }
};

} // namespace

menu* settings_main_menu() {
    // g_currentMenu is shared between screens, so the options menu serves as the sign that the
    // settings screen is the one that set it.
    return g_optionsMenu ? g_currentMenu : nullptr;
}
menu* settings_options_menu() {
    return g_optionsMenu;
}
Slider* settings_volume_slider() {
    return g_volumeSlider;
}
PopupBox* settings_popup() {
    return g_displayPopup;
}

// The id is ignored. The widgets do not exist until enter has run, so the accessors above still
// return null right after the creation of a first screen.
State* settings_screen_create(int32_t) {
    return new SettingsState();
}
