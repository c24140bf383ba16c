/*
 * Builds, steps and frees the pieces the campaign screens have in common: a button row, a turning
 * figure, a profile table and a text entry box. Each piece lives in a global pointer where null
 * means not built; the menu and table builders do nothing while theirs is set, so a piece has to
 * be freed before it can be built differently. The figure is a menu item at a fixed index, placed
 * beside the table, so the table and the row come first. Picking or deleting a profile goes
 * through the campaign manager and ends in a settings commit.
 */
#include "menus/campaign/campaign_shared.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/app_locks.h"
#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "menus/frontend/question_dialog.h"
#include "people/human_appearance.h"
#include "render/camera.h"
#include "render/font.h"
#include "render/hier_anim_registry.h"
#include "render/hier_obj.h"
#include "render/surface_handler.h"
#include "sound/sound_system.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_placeholder_state.h"
#include "ui/states/menu_services.h"
#include "ui/text/text_area.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/objitem.h"
#include "ui/widgets/scroll_menu.h"
#include "ui/widgets/table_view.h"

menu* campaign_menu = nullptr;
TableView* campaign_table = nullptr;
TextBox* campaign_text_box = nullptr;
Hier_obj* campaign_figure = nullptr;
camera* campaign_figure_camera = nullptr;
int32_t campaign_table_first_row = 0;
// Not owned: campaign_delete_profile_answer clears it, like campaign_password_clear_profile,
// before the profile goes.
CampaignPlayer* campaign_password_profile = nullptr;
int32_t campaign_password_failures = 0;
CampaignPlayer* campaign_password_clear_profile = nullptr;

namespace {

constexpr uint32_t ROW_TEXT = 0xCEE8FF, ROW_MARKED = 0xFFFF9C, ROW_HOVER = 0xFF7878;
// Model file of the loaded figure, empty when there is none; it decides whether a new appearance
// needs another Hier_obj.
std::string g_figureModel;

int32_t screen_w() {
    return settings_screen_width();
}
int32_t screen_h() {
    return settings_screen_height();
}

void table_colours(TableView* t) {
    for (int c = 0; c < TABLE_COLUMNS; ++c) {
        t->textColour[c] = ROW_TEXT;
        t->markedColour[c] = ROW_MARKED;
        t->hoverColour[c] = ROW_HOVER;
        t->columnFonts[c] = g_isoFont;
    }
}

// The name cut from its end until it fits the width in the iso font.
std::string cut_to_width(std::string text, int32_t width) {
    while (!text.empty() && g_isoFont && g_isoFont->text_width(text.c_str()) > width)
        text.pop_back();
    return text;
}

int32_t figure_angle_now() {
    // One full turn takes 10000 units of game time: at 12500 the remainder 2500 gives 90 degrees.
    return static_cast<int32_t>((g_gameTime.load() % 10000) * 360 / 10000);
}

void set_figure_angles(objitem* item) {
    item->angles[0] = static_cast<float>(figure_angle_now());
    item->angles[1] = 120;
    item->angles[2] = 0;
    std::copy(item->angles, item->angles + 3, item->restAngles);
}

} // namespace

std::string campaign_trimmed(const char* text) {
    std::string s = text ? text : "";
    // Null, empty and blank-only input all give an empty string; spaces inside the text stay, so "
    // a b " becomes "a b".
    const size_t a = s.find_first_not_of(" \r\n\t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \r\n\t") - a + 1);
}

// ---- the button row ----

void campaign_menu_create(bool withBack) {
    if (campaign_menu) return;
    campaign_menu = new menu();
    // The row grows sideways from 5 percent of the width and 87 percent of the height; at 1024 x
    // 768 it starts at 51, 668.
    campaign_menu->advanceByHeight = false;
    campaign_menu->advanceByWidth = true;
    campaign_menu->stepY = 0;
    campaign_menu->stepX = 0;
    campaign_menu->runX = static_cast<int32_t>(0.05 * screen_w());
    campaign_menu->runY = static_cast<int32_t>(0.87 * screen_h());
    // This text takes index 0, which lets a figure added next land at index 1 and its mark at 2,
    // the places campaign_figure_item_set and campaign_menu_step look in.
    if (withBack) campaign_menu_add_text(0, get_text(1088));
}

void campaign_menu_add_text(int32_t gap, const char* text) {
    if (!campaign_menu) return;
    campaign_menu->runX += gap;
    campaign_menu->add_item(
        new fontitem(g_largeFont, 0xCEE8FF, 0x969696, 0xFFFF9C, MENUITEM_NORMAL, text));
}

// Returns the index of the clicked item, or -1. With update false the row is still drawn and
// tested for a click, but not updated.
int campaign_menu_step(bool update) {
    menu* m = campaign_menu;
    if (!m) return -1;
    if (m->item_count() >= 2)
        if (auto* figure = dynamic_cast<objitem*>(m->get_item(1))) set_figure_angles(figure);
    if (update) m->update();
    if (g_largeFont) g_largeFont->begin_shadow();
    m->draw(0, 0);
    m->draw(1, -1);
    if (g_largeFont) g_largeFont->end_shadow();
    return m->clicked() ? m->hovered : -1;
}

// ---- the figure ----

void campaign_figure_free() {
    if (campaign_figure) {
        // The lock covers both steps, and unregistering comes first so that the animation registry
        // is not left with a deleted figure.
        std::lock_guard<std::recursive_mutex> hold(g_objectLock);
        hier_anim_unregister(campaign_figure);
        delete campaign_figure;
    }
    campaign_figure = nullptr;
    delete campaign_figure_camera;
    campaign_figure_camera = nullptr;
    g_figureModel.clear();
}

void campaign_figure_load(int32_t appearance) {
    const char* model = human_model_file(appearance);
    // Appearances that share a model file keep the loaded figure and change just its texture,
    // accessory and shape.
    if (campaign_figure && g_figureModel != model) campaign_figure_free();
    if (!campaign_figure) {
        std::lock_guard<std::recursive_mutex> hold(g_objectLock);
        campaign_figure = new Hier_obj(model);
        campaign_figure->set_light_levels(0.7, 0.3);
        campaign_figure->set_detail_level(1);
        campaign_figure->set_render_ready(true);
        hier_anim_register(campaign_figure);
        campaign_figure->show();
        g_figureModel = model;
    }
    // campaign_figure_free drops camera and figure together, so a new figure finds no camera here
    // and gets its own.
    if (!campaign_figure_camera) {
        campaign_figure_camera = new camera();
        campaign_figure_camera->set_projection(screen_w(), screen_h(), 800);
        campaign_figure->set_camera(campaign_figure_camera);
    }
    char* texture = human_texture_file(appearance);
    if (texture) {
        TextureWrapper* surface = SurfaceHandler::load_any(texture);
        if (surface) {
            campaign_figure->set_texture(0, surface);
            SurfaceHandler::release(surface);
        }
    }
    delete[] texture;
    if (appearance > 56) {
        const int32_t kind = human_accessory_index(appearance);
        Hier_part* part = campaign_figure->parts[HUMAN_ACCESSORY_PART];
        float scale = 1.0f;
        const char* accessory = human_accessory_model_file(kind, &scale);
        // Kind 0 hides the part; another kind loads its model into the same part and shows it
        // again, as an earlier appearance may have hidden it.
        if (kind == 0 && part) {
            part->hidden = 1;
        } else if (accessory) {
            campaign_figure->load_part_model(scale, HUMAN_ACCESSORY_PART, accessory);
            if (part) part->hidden = 0;
            if (const char* t = human_accessory_texture_file(kind)) {
                TextureWrapper* surface = SurfaceHandler::load_any(t);
                if (surface) {
                    campaign_figure->set_texture(2, surface);
                    SurfaceHandler::release(surface);
                }
            }
        }
    }
    human_apply_body_shape(campaign_figure, appearance);
}

void campaign_figure_item_set(int32_t appearance) {
    if (!campaign_menu) return;
    int32_t ax = 0, ay = 0;
    if (campaign_table) {
        // Centres the figure between the table's right edge and the screen's: width 1024 and a
        // table from 312 to 712 give 868. Without a table it lands at 0, 0.
        ax = (screen_w() + campaign_table->x + campaign_table->tableWidth) / 2;
        ay = campaign_table->y / 2;
    }
    campaign_figure_load(appearance);
    debug_log_text_int("Human CAM:", campaign_figure ? campaign_figure->partCount : 0);
    // The load may have replaced the Hier_obj, so the item is made anew each time instead of being
    // kept.
    auto* item = new objitem(campaign_figure, screen_w() < 1280 ? 3500 : 2500, MENUITEM_NORMAL);
    set_figure_angles(item);
    menu* m = campaign_menu;
    if (m->item_count() >= 2 && m->get_item(1)) {
        m->replace_item(1, item);
    } else {
        m->add_item_at(ax, ay, item);
        auto* mark = new fontitem(g_smallFont, 0xFFFF9C, 0xFFFF9C, 0xFFFF9C, MENUITEM_LABEL, "?");
        m->add_item_at(ax - mark->width() / 2, ay - mark->height() / 2, mark);
    }
    const bool shown = appearance == 0;
    menuitem* mark = m->get_item(2);
    // The question mark shows for appearance 0 alone; the layout is marked stale just when that
    // changes.
    if (mark && (mark->visible != 0) != shown) {
        if (shown)
            m->show_item(2);
        else
            m->hide_item(2);
        m->layoutValid = false;
    }
}

// ---- tables ----

void campaign_table_free() {
    delete campaign_table;
    campaign_table = nullptr;
}

std::string campaign_profile_row_text(const CampaignPlayer& p) {
    std::string text = p.name;
    if (p.teamName[0]) text += std::string(" [") + p.teamName + "]";
    if (p.nationality[0]) text += std::string(" [") + p.nationality + "]";
    if (p.hasPlayerPassword()) text += std::string(" (") + get_text(595) + ")";
    // The end goes first when the row is too wide, so the password note is lost before the name;
    // 390 stays within the 400 column.
    return cut_to_width(text, 390);
}

void campaign_profile_table_build() {
    if (campaign_table) return;
    auto* t = new TableView(1, false, 0, campaign_table_first_row, true);
    t->radioRows = true;
    t->columnWidths[0] = 400;
    table_colours(t);
    t->updateColumnPositions();
    t->listHeight = 240;
    t->x = (screen_w() - t->tableWidth) / 2;
    t->y = (screen_h() - 240) / 2;
    t->setHeaderText(0, get_text(594));
    const char* guest[TABLE_COLUMNS] = {get_text(352)};
    // Row 0 is the guest with null data, so profile i sits in row i + 1 and marked 0 means the
    // guest.
    t->addRow(nullptr, guest, false);
    int marked = 0;
    CampaignManager* profiles = g_settings ? g_settings->campaignManager : nullptr;
    if (profiles)
        for (size_t i = 0; i < profiles->players.size(); ++i) {
            CampaignPlayer* p = profiles->players[i];
            const std::string row = campaign_profile_row_text(*p);
            const char* texts[TABLE_COLUMNS] = {row.c_str()};
            t->addRow(p, texts, false);
            if (p == g_currentCampaignPlayer) marked = static_cast<int>(i) + 1;
        }
    t->setMarkedRow(marked);
    t->createControls(false);
    campaign_table = t;
}

void campaign_profile_choice_table_build(bool createFirst, bool centred, bool chooseRows) {
    if (campaign_table) return;
    CampaignManager* profiles = g_settings ? g_settings->campaignManager : nullptr;
    int current = -1;
    if (profiles)
        for (size_t i = 0; i < profiles->players.size(); ++i)
            if (profiles->players[i] == g_currentCampaignPlayer) current = static_cast<int>(i);
    // Leaves rows above the current profile in view: index 7 starts the table at row 3, while
    // index 2 or no current profile starts it at 0.
    campaign_table_first_row = std::max(current - 4, 0);
    auto* t = new TableView(1, false, 0, campaign_table_first_row, false);
    t->radioRows = chooseRows;
    t->columnWidths[0] = 200;
    table_colours(t);
    t->updateColumnPositions();
    t->listHeight = 185;
    const int32_t W = screen_w();
    // Off centre, the table's middle lies at x 410 on screens under 1280 wide, otherwise at 65
    // percent of the width, 1248 of 1920.
    t->x = centred ? (W - t->tableWidth) / 2
                   : (W < 1280 ? 410 : static_cast<int32_t>(0.65 * W)) - t->tableWidth / 2;
    t->y = (screen_h() - 185) / 2 + 50;
    const char* first[TABLE_COLUMNS] = {get_text(createFirst ? 588 : 352)};
    t->addRow(nullptr, first, false);
    if (profiles)
        for (CampaignPlayer* p : profiles->players) {
            const std::string row = cut_to_width(p->name, 190);
            const char* texts[TABLE_COLUMNS] = {row.c_str()};
            t->addRow(p, texts, false);
        }
    t->createControls(false);
    campaign_table = t;
}

void campaign_table_panel() {
    if (!campaign_table) return;
    // The panel takes its size from the table, so the table has to be built first; the header adds
    // its height when shown.
    menu_panel_create(campaign_table->x, campaign_table->y, campaign_table->tableWidth,
                      campaign_table->listHeight +
                          (campaign_table->headersShown ? campaign_table->headerHeight : 0),
                      150, 150, 150, 0, 0.7);
}

// ---- fonts, sound, the current profile ----

void campaign_fonts_shadow_on() {
    for (font* f : {g_isoFont, g_largeFont, g_smallFont}) {
        if (!f) continue;
        // Saved before the shadow fields change, so the stored state is the one from before this
        // call.
        font_state_save(f);
        f->shadowOn = 1;
        f->shadowOffsetX = -2;
        f->shadowOffsetY = 2;
    }
}

void apply_profile_sound_settings() {
    if (!g_settings || !g_soundSystem) return;
    // SoundVolume is a percentage: 70 gives 0.7 and anything above 100 is held at 1.0.
    g_soundSystem->masterVolume = std::clamp(g_settings->SoundVolume / 100.0, 0.0, 1.0);
    g_soundSystem->applyVolumes();
    if (g_settings->MusicEnabled) {
        // An instance above 0 is music already started, which is paused and resumed; otherwise a
        // new one is played and its number kept.
        if (g_menuMusicInstance > 0)
            g_soundSystem->resumeInstance(g_menuMusicInstance);
        else
            g_menuMusicInstance =
                g_soundSystem->play(menu_music_choice(), true, 0, false, 0.75, 0.0);
    } else if (g_menuMusicInstance > 0) {
        g_soundSystem->pauseInstance(g_menuMusicInstance);
    }
}

void campaign_select_player(CampaignPlayer* player) {
    if (g_settings && g_settings->campaignManager)
        g_settings->campaignManager->selectPlayer(player);
    else
        g_currentCampaignPlayer = player;
    // Comes after the selection, so that the sound follows the settings as the selection leaves
    // them; the commit is last.
    apply_profile_sound_settings();
    if (g_settings) g_settings->commit();
}

void campaign_select_none() {
    campaign_select_player(nullptr);
}

int campaign_delete_profile_answer(int answer, void* profile) {
    if (answer != 1 || !profile || !g_settings || !g_settings->campaignManager) return 0;
    auto* p = static_cast<CampaignPlayer*>(profile);
    // These pointers would dangle once the profile is deleted, so they are compared and cleared
    // while p is still valid.
    if (campaign_password_profile == p) campaign_password_profile = nullptr;
    if (campaign_password_clear_profile == p) campaign_password_clear_profile = nullptr;
    g_settings->campaignManager->deletePlayer(p->id);
    g_settings->commit();
    question_timeout = -1;
    question_cancel_state = -1;
    question_ok_state = 65;
    campaign_select_none();
    return 0;
}

// Clears nothing itself: a yes just sets the state the question goes on to.
int campaign_clear_password_answer(int answer, void*) {
    if (answer != 1) return 0;
    question_timeout = -1;
    question_cancel_state = -1;
    question_ok_state = MENU_CAMPAIGN_PASSWORD_CLEAR;
    return 0;
}

// ---- the entry box ----

void campaign_text_box_renew() {
    delete campaign_text_box;
    campaign_text_box = new TextBox(screen_w(), screen_h());
    campaign_text_box->active = false;
    campaign_text_box->password = false;
    campaign_text_box->showPassword = false;
}

void campaign_entry_open(const char* caption, const char* text, int32_t maxLength, bool masked,
                         int32_t wrapWidth) {
    // The box is reused between entries, so caption, limit, masking and text are all set afresh on
    // each opening.
    if (!campaign_text_box) campaign_text_box_renew();
    TextBox* box = campaign_text_box;
    box->boxWidth = screen_w() / 2;
    box->boxX = (screen_w() - box->boxWidth) / 2;
    box->initBox();
    box->setCaption(caption);
    box->maxLength = maxLength;
    box->password = masked;
    box->showPassword = false;
    box->active = true;
    box->layoutText(wrapWidth);
    box->setBoxText(text ? text : "");
    box->createButtons(nullptr, nullptr);
    g_focusedTextArea = box;
}

bool campaign_entry_open_now() {
    return campaign_text_box && campaign_text_box->active;
}

void campaign_entry_close() {
    if (!campaign_text_box) return;
    campaign_text_box->active = false;
    if (g_focusedTextArea == campaign_text_box) g_focusedTextArea = nullptr;
}

// Returns 13 (Enter) or 27 (Esc) when the box reports one of them and 0 otherwise, also when no
// box is open. It does not call campaign_entry_close itself.
int campaign_entry_step() {
    if (!campaign_entry_open_now()) return 0;
    const int key = campaign_text_box->run();
    // The box puts Esc back; it is this frame's key, not the screen's.
    if (g_keyQueue.count > 0 && g_keyQueue.keys[0] == 27) key_queue_pop();
    if (key == 13 || key == 27) return key;
    return 0;
}

// ---- backgrounds and drawing ----

void campaign_background_enter(const char* name) {
    menu_background_enter(name);
}

void campaign_draw_doubled(font* f, int32_t x, int32_t y, const char* text, const uint8_t rgb[3]) {
    if (!f || !text) return;
    f->begin_shadow();
    f->set_color(rgb[0], rgb[1], rgb[2]);
    f->draw_text(x, y, text);
    f->draw_text(x + 1, y - 1, text);
    f->end_shadow();
}

void campaign_screen_free() {
    menu_panel_delete(0);
    campaign_table_free();
    campaign_figure_free();
    delete campaign_menu;
    campaign_menu = nullptr;
    // Closing comes before the delete so that g_focusedTextArea is not left pointing at the freed
    // box.
    campaign_entry_close();
    delete campaign_text_box;
    campaign_text_box = nullptr;
    menu_screen_exit();
}
