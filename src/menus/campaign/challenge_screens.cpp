/*
 * Runs the five challenge menu screens: the list of level groups, the carousel of a group's
 * levels, the result after a game, the prize display and the list of won prizes. The screens hand
 * over through globals: the chosen group and level, the prize view and the state to return to
 * after a prize. challenge_screens_open picks the challenge data and creates the updater, the star
 * timer and the shared models, so it must run before star items are built; challenge_screens_close
 * undoes this on leaving the ladder. A screen builds its menu and tables in enter, works and draws
 * in execute, and drops its objects in exit.
 */
#include "menus/campaign/challenge_screens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/charset.h"
#include "core/folders.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/list.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "lake/lake_file.h"
#include "menus/campaign/campaign_shared.h"
#include "menus/campaign/drag_scroller.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/lake_select.h"
#include "menus/frontend/question_dialog.h"
#include "online/challenge_updater.h"
#include "people/human_appearance.h"
#include "render/font.h"
#include "render/obj_3d.h"
#include "render/primitives_2d.h"
#include "render/sprite.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/objitem.h"
#include "ui/widgets/pie_indicator.h"
#include "ui/widgets/scroll_menu.h"
#include "ui/widgets/table_view.h"
#include "ui/widgets/ui_colour.h"

// Set when an unlocked row of the level list is clicked, then read by the carousel and the result
// screen. It points into the challenge data and is not owned here; challenge_screens_close sets it
// back to null.
ChallengeLevelGroup* g_challengeGroup = nullptr;
// Where the prize screen goes when no further prize is due. Whoever sends the player to that
// screen has to set it first, together with challenge_prize_screen_setup.
int32_t g_prizeReturnState = MENU_CHALLENGE_LEVELS;
// Game time at which challenge_level_prepare_game last succeeded. The result screen subtracts it
// from the current time to get the minutes played.
uint32_t g_challengeStartStamp = 0;
ChallengePrizeView g_prizeView;

namespace {

constexpr const char* STAR_WON = "gfx\\obj/misc/star1.obj";
constexpr const char* STAR_OPEN = "gfx\\obj/misc/star1_dis.obj";
constexpr const char* STAR_OPEN_RESULT = "gfx\\obj/misc/star1_dis2.obj";
constexpr const char* ARROW = "gfx\\obj/misc/arrow_g.obj";
constexpr const char* DOT_CURRENT = "gfx\\spr/slider/tiny_f.spr";
constexpr const char* DOT_OTHER = "gfx\\spr/slider/tiny_p.spr";
constexpr const char* CUP_PICTURE = "gfx\\txt/misc/pocal.pcx";
// Limits both the pages and the dots of the carousel; levels of a group beyond the thirteenth get
// neither.
constexpr int32_t MAX_PAGES = 13;

// The four models are shared by the items of several screens and outlive the single screen. Scale
// is stored in the model itself, so a change made for one screen stays until another screen sets
// its own.
obj_3d* g_starWon = nullptr;
obj_3d* g_starOpen = nullptr;
obj_3d* g_starOpenResult = nullptr;
obj_3d* g_arrow = nullptr;
CampaignPlayer* g_updaterOwner = nullptr;
TimerHandle g_starSpinTimer = 0;
// This and the next two are borrowed pointers to what is on display, read by the query functions
// at the end. The screen that sets them must clear them in exit, before or together with deleting
// what they point to.
TableView* g_shownTable = nullptr;
std::vector<menu*> g_shownPages;
const int32_t* g_shownOffset = nullptr;
// Angle in degrees that the spin timer swings between -20 and 20. The list and the carousel copy
// it into their star items while drawing, so the stars move in step.
int32_t g_starSpin = 0;

int32_t W() {
    return settings_screen_width();
}
int32_t H() {
    return settings_screen_height();
}
// Splits the layouts into two families: from 1280 pixels of width up, the larger fonts, spacings
// and model scales apply.
bool wide() {
    return W() >= 1280;
}

// The result of building the render data is kept in the model as a 0 or 1 flag. The caller owns
// the model; challenge_screens_close deletes the four made this way.
obj_3d* load_model(const char* path) {
    auto* m = new obj_3d(path);
    m->renderDataPresent = m->build_render_data() ? 1 : 0;
    return m;
}

// A picture loaded as the menu backgrounds are.
TextureWrapper* load_picture(const char* path) {
    return SurfaceHandler::load(path, nullptr, 0, 0, 16, 1, 1, 0);
}

// A null model is skipped, so scaling before the models are loaded has no effect and is not made
// up for later.
void set_model_scale(obj_3d* m, float s) {
    if (!m) return;
    m->scaleX = m->scaleY = m->scaleZ = s;
    m->scaleFlag = 1;
}

// Sets the three star models to one common size. On a wide screen a factor of 1 gives 0.06, and
// the factor 4 of the result screen gives 0.24; on a narrow one the same factors give 0.04 and
// 0.16. A screen that shows stars calls this in enter, because the models still carry the size of
// the screen before.
void challenge_set_star_scale(float s) {
    const float k = s * (wide() ? 0.06f : 0.04f);
    for (obj_3d* m : {g_starWon, g_starOpen, g_starOpenResult})
        set_model_scale(m, k);
}

ChallengeGame* shown() {
    return g_shownChallengeGame;
}

// The profile's challenge state, else the spare one of the settings.
ChallengeGame* due_state() {
    if (g_currentCampaignPlayer && g_currentCampaignPlayer->challenge)
        return g_currentCampaignPlayer->challenge;
    return g_settings ? g_settings->challengeTemplate : nullptr;
}

// Called at the start of execute in the five screens, so that the updater moves on a step per
// frame whichever of them is open. There may be no updater, as its factory is optional.
void step_updater() {
    if (g_challengeUpdater) g_challengeUpdater->step();
}

fontitem* text_item(font* f, const char* text, int type = MENUITEM_NORMAL) {
    return new fontitem(f, MENU_TEXT_NORMAL, MENU_TEXT_DISABLED, MENU_TEXT_CHOSEN, type, text);
}

objitem* star_item(obj_3d* model, int32_t depth = 0) {
    auto* item = new objitem(model, depth, MENUITEM_LABEL);
    return item;
}

int32_t grades_achieved(const ChallengeLevel& level) {
    int32_t n = 0;
    for (const ChallengeGoalSet& s : level.goalSets)
        n += s.achieved ? 1 : 0;
    return n;
}

// Compares by pointer. A null group or a level that is not in the group gives 0, so the carousel
// then opens on its first page.
int32_t group_index_of(const ChallengeLevel* level, const ChallengeLevelGroup* group) {
    if (!group) return 0;
    for (size_t i = 0; i < group->levels.size(); ++i)
        if (group->levels[i] == level) return static_cast<int32_t>(i);
    return 0;
}

// Takes the last unlocked level in list order, even if a locked one stands before it. With levels
// unlocked, unlocked, locked it gives the second. When none is unlocked it falls back to the first
// level, and to null for a null or empty group.
ChallengeLevel* last_unlocked(const ChallengeLevelGroup* group) {
    ChallengeLevel* last = nullptr;
    if (group)
        for (ChallengeLevel* l : group->levels)
            if (l->unlocked) last = l;
    return last ? last : (group && !group->levels.empty() ? group->levels[0] : nullptr);
}

// An empty name counts like a missing profile: both give the text 1117.
const char* profile_name() {
    return g_currentCampaignPlayer && g_currentCampaignPlayer->name[0]
               ? g_currentCampaignPlayer->name
               : get_text(1117);
}

// Draws a picture, scaled down to fit a height when taller.
void draw_picture(TextureWrapper* t, int32_t x, int32_t y, int32_t maxHeight, bool centreX) {
    if (!t) return;
    int32_t w = t->width(), h = t->height();
    if (maxHeight > 0 && h > maxHeight) {
        // The width is worked out before h is overwritten, since it needs the old height, and it
        // multiplies before dividing to keep precision. A picture of 800 x 600 with a limit of 300
        // becomes 400 x 300. Smaller pictures are not enlarged, and a limit of 0 turns the scaling
        // off.
        w = w * maxHeight / h;
        h = maxHeight;
    }
    // Uses the scaled width, so it has to follow the fitting above. The x passed in is ignored in
    // this case.
    if (centreX) x = (W() - w) / 2;
    t->draw(0, 0, t->width(), t->height(), x, y, w, h);
}

// Wraps the text to the width, cuts it into lines and centres these one by one, which a single
// draw call on the wrapped text would not do. Null font, null text or a failed wrap draws nothing.
void draw_wrapped_centred(font* f, const char* text, int32_t width, int32_t cx, int32_t cy,
                          const uint8_t rgb[3]) {
    if (!f || !text) return;
    char* wrapped = f->wrap_copy(text, static_cast<int32_t>(std::strlen(text)) + 64, width);
    if (!wrapped) return;
    f->set_color(rgb[0], rgb[1], rgb[2]);
    // Each line centred on cx; the block centred on cy.
    std::vector<std::string> lines;
    // Splits at the newlines that the wrapping or the text itself put in. Empty lines are kept and
    // count towards the height, so blank lines in a text keep their space.
    for (char* p = wrapped;;) {
        char* nl = std::strchr(p, '\n');
        lines.emplace_back(p, nl ? static_cast<size_t>(nl - p) : std::strlen(p));
        if (!nl) break;
        p = nl + 1;
    }
    // The wrapped copy belongs to the caller and is freed with free, not delete. The lines were
    // copied into strings above, so they outlive it.
    std::free(wrapped);
    const int32_t line = f->line_height();
    // Half the height of the block goes above cy: three lines of 20 pixels around 100 start at 70,
    // 90 and 110.
    int32_t y = cy - static_cast<int32_t>(lines.size()) * line / 2;
    for (const std::string& l : lines) {
        f->draw_text(cx - f->text_width(l.c_str()) / 2, y, l.c_str());
        y += line;
    }
}

void draw_panel(int32_t x, int32_t y, int32_t w, int32_t h) {
    fill_rect_2d(x, y, x + w, y + h, ui_rgb565(0x969696), 0.0f, 0.3f);
}

// Base of the five screens. enterCommon switches the font shadows on and exitCommon restores the
// font state, so a derived screen has to call them as a pair or the fonts stay changed for other
// menus.
class ChallengeScreen : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

protected:
    void enterCommon(const char* picture) {
        campaign_fonts_shadow_on();
        menu_background_enter(picture);
    }
    void exitCommon() {
        font_state_restore_all();
        menu_screen_exit();
    }
    // Esc from the key queue.
    static bool escape() { return menu_escape_pressed() != 0; }
};

// ---- 77 ----

class LevelsState : public ChallengeScreen {
public:
    LevelsState() : ChallengeScreen(MENU_CHALLENGE_LEVELS) {}
    // The destructor runs exit again even if the screen was already left. That is why exit sets
    // its pointers to null after deleting: the second run then finds nothing more to delete. The
    // other screens here follow the same pattern.
    ~LevelsState() override { exit(); }

    void enter() override {
        enterCommon("challenge");
        // Must come before the scaling and before the first star item, since both need the loaded
        // models.
        challenge_screens_open();
        challenge_set_star_scale(1.0f);
        ChallengeGame* game = shown();
        menu* m = new menu();
        m->advanceByHeight = false;
        // Has to be the first item added: execute fetches item 0 to swing this star.
        m->add_item_at(W() - 20, 20, star_item(g_starWon));
        // Medals won out of three per level; with 7 medals and 20 levels the text is "7 / 60".
        char count[40];
        std::snprintf(count, sizeof count, "%d / %d", game ? game->countMedals() : 0,
                      game ? game->levelCount() * 3 : 0);
        auto* counter =
            new fontitem(g_largeFont, 0xE6E6E6, 0xFFFFFF, 0x9696FF, MENUITEM_LABEL, count);
        // The counter grows to the left. Its right edge stays 40 pixels from the screen edge,
        // clear of the star placed at 20.
        m->add_item_at(W() - counter->width() - 40, 7, counter);
        auto* title = text_item(g_largeFont, get_text(653), MENUITEM_LABEL);
        title->disabledColour = MENU_TEXT_NORMAL;
        m->add_item_at((W() - title->width()) / 2, static_cast<int32_t>(0.05 * H()), title);
        auto* name = text_item(g_largeFont, profile_name(), MENUITEM_LABEL);
        name->disabledColour = MENU_TEXT_NORMAL;
        m->add_item_at((W() - name->width()) / 2, static_cast<int32_t>(0.05 * H()) + 45, name);
        backItem_ =
            m->add_item_at(static_cast<int32_t>(0.05 * W()), static_cast<int32_t>(0.87 * H()),
                           text_item(g_largeFont, get_text(661)));
        auto* prizes = text_item(g_largeFont, get_text(672));
        prizesItem_ = m->add_item_at(W() - static_cast<int32_t>(0.05 * W()) - prizes->width(),
                                     static_cast<int32_t>(0.87 * H()), prizes);
        // Passing null asks for the number of unlocked prizes without collecting them. With none
        // won, the way to the prize list is hidden.
        if (challenge_collect_unlocked_prizes(nullptr) == 0) m->hide_item(prizesItem_);
        g_currentMenu = m;

        table_ = new TableView(4, false, 0, 0, false);
        // Group name, percentage, stars and the star model. The columns add up to 450 pixels on a
        // narrow screen and 600 on a wide one.
        const int32_t narrowW[4] = {280, 80, 70, 20}, wideW[4] = {350, 120, 90, 40};
        for (int c = 0; c < 4; ++c) {
            table_->columnWidths[c] = wide() ? wideW[c] : narrowW[c];
            table_->textColour[c] = 0xCEE8FF;
            table_->markedColour[c] = 0xFFFF9C;
            table_->hoverColour[c] = 0xFFFF9C;
            table_->columnFonts[c] = wide() ? g_largeFont : g_isoFont;
        }
        table_->gridShown = false;
        table_->updateColumnPositions();
        table_->listHeight = wide() ? 270 : 165;
        // The table is centred by its finished width, so the column widths and
        // updateColumnPositions come first.
        table_->x = (W() - table_->tableWidth) / 2;
        // The middle of the list lies at 40 % of the height: at 1000 pixels and a list height of
        // 270 the table starts at 400 - 135 = 265.
        table_->y = static_cast<int32_t>(0.4 * H()) - table_->listHeight / 2;
        // The spacing call on the next line names no table, so the current one is set before it.
        g_currentTableView = table_;
        table_view_set_row_spacing(12);
        lakesInstalled_ = challenge_all_lakes_installed();
        newMarker_ = false;
        if (game)
            for (size_t i = 0; i < game->groups.size(); ++i) {
                ChallengeLevelGroup* g = game->groups[i];
                // The percentage and stars start as empty strings, so a locked group shows just
                // its number and name.
                char first[200], percent[20] = "", stars[20] = "";
                std::snprintf(first, sizeof first, "%d. %s", static_cast<int>(i) + 1,
                              get_text(g->nameTextId));
                if (g->unlocked) {
                    std::snprintf(percent, sizeof percent, "%d %%", g->completionPercent());
                    std::snprintf(stars, sizeof stars, "%d/%d", g->stars(),
                                  static_cast<int>(g->levels.size()) * 3);
                }
                const char* texts[TABLE_COLUMNS] = {first, percent, stars, ""};
                // The group is stored with the row and comes back as userData of the clicked item
                // in execute.
                table_->addRow(g, texts, false);
                // A row is added for locked groups too, so the row number and the index of the
                // group are the same.
                const int row = static_cast<int>(i);
                if (g->unlocked) {
                    scroll_menu* col = table_->columns[3];
                    auto* star = star_item(g_starWon);
                    // The empty text in the last column is exchanged for a turning star. Locked
                    // rows keep their text item, which is why execute tests the type of the items
                    // in this column before turning them.
                    col->replace_item(row, star);
                    star->selectable = 0;
                    star->topMargin = wide() ? 25 : 12;
                    // The first unlocked group without a star gets the label drawn by
                    // draw_new_label. The test on newMarker_ keeps later groups of the same kind
                    // from taking it over.
                    if (g->stars() == 0 && !newMarker_) {
                        newMarker_ = true;
                        newRow_ = row;
                    }
                } else {
                    table_->markRow(row);
                }
            }
        table_->createControls(false);
        g_shownTable = table_;
        // The panel reaches 20 pixels beyond the table on the four sides, hence 40 more in width
        // and height. execute draws it and exit deletes it as slot 0.
        menu_panel_create(table_->x - 20, table_->y - 20, table_->tableWidth + 40,
                          table_->listHeight + 40, 150, 150, 150, 0, 0.7);
    }

    void execute() override {
        step_updater();
        g_selectBackState = MENU_SINGLE_PLAYER;
        // Decided once in enter. Without the lakes the list is not drawn at all: the player gets
        // the message 664, and its OK leads to the single player menu.
        if (!lakesInstalled_) {
            menu_ask(664, -1, -1, QUESTION_OK, MENU_SINGLE_PLAYER, -1);
            goToState(MENU_QUESTION);
            return;
        }
        drawScreenBase();
        menu_panel_draw(0, 0);
        menu* m = g_currentMenu;
        if (m) {
            if (auto* s = dynamic_cast<objitem*>(m->get_item(0)))
                s->angles[0] = s->restAngles[0] = static_cast<float>(g_starSpin);
            m->update();
            m->draw(0, 0);
        }
        table_->updateAll();
        // Done after the update and before the draw, so the cells show this frame's angle. Text
        // items of locked rows fail the cast and are passed over.
        for (menuitem* item : table_->columns[3]->items)
            if (auto* s = dynamic_cast<objitem*>(item))
                s->angles[0] = s->restAngles[0] = static_cast<float>(g_starSpin);
        table_->draw();
        if (newMarker_) draw_new_label();
        // A threshold of zero or less means there is no line to show below the table.
        const int32_t threshold = challenge_next_star_threshold();
        if (threshold > 0 && g_isoFont) {
            char text[300];
            std::snprintf(text, sizeof text, "%s %d%s", get_text(665), threshold, get_text(666));
            const uint8_t white[3] = {255, 255, 255};
            // Starts 3 pixels below the panel, which ends 20 pixels under the list. The text is
            // centred one line height further down, so a text of two lines begins exactly at top.
            const int32_t top = table_->y + table_->listHeight + 23;
            draw_wrapped_centred(g_isoFont, text, table_->tableWidth, W() / 2,
                                 top + g_isoFont->line_height(), white);
        }
        scroll_menu* rows = table_->firstColumn();
        if (rows && rows->clicked() && rows->hovered >= 0) {
            menuitem* item = rows->get_item(rows->hovered);
            auto* g = item ? static_cast<ChallengeLevelGroup*>(item->userData) : nullptr;
            // Rows of locked groups can be clicked but do nothing.
            if (g && g->unlocked) {
                // The group and the level are set before the change of state because the carousel
                // reads both in its enter. Opening on the last unlocked level brings the player to
                // where the ladder goes on.
                g_challengeGroup = g;
                g_currentChallengeLevel = last_unlocked(g);
                goToState(MENU_CHALLENGE_MAIN);
                drawPointerLast();
                return;
            }
        }
        const int click = m ? m->clicked() : 0;
        if (click && m->hovered == prizesItem_) {
            goToState(MENU_CHALLENGE_PRIZE_LIST);
        } else if ((click && m->hovered == backItem_) || escape()) {
            // The shared objects are closed here and not in exit, because exit also runs on the
            // way to the carousel and the prize list, and the carousel still needs the models, the
            // chosen group and the level.
            challenge_screens_close();
            goToState(MENU_SINGLE_PLAYER);
        }
        drawPointerLast();
    }

    void exit() override {
        menu_panel_delete(0);
        // The globals are cleared only while they still point to this table, so a table that
        // another screen has put there since is left alone.
        if (g_currentTableView == table_) g_currentTableView = nullptr;
        if (g_shownTable == table_) g_shownTable = nullptr;
        delete table_;
        table_ = nullptr;
        exitCommon();
    }

private:
    // Draws the text 668 behind the name of the marked row. A row that was not drawn, for example
    // one scrolled out of view, has no position to hang it on and is skipped.
    void draw_new_label() {
        scroll_menu* rows = table_->firstColumn();
        menuitem* item = rows ? rows->get_item(newRow_) : nullptr;
        font* f = g_isoFont;
        if (!item || !f || !item->drawn) return;
        const int32_t x = item->absX + item->width() + (wide() ? 16 : 12);
        const int32_t y = item->absY + (wide() ? 19 : 8) - f->line_height() / 2 - 6;
        const double t = g_gameTime.load();
        // Only the green part pulses, between 180 and 230 with a period of 3000 units of game
        // time: at 750 the sine is 1 and gives 205 - 25 = 180, at 2250 it gives 230.
        f->set_color(255, static_cast<uint8_t>(205 - 25 * std::sin(2 * M_PI * t / 3000)), 0);
        f->draw_text(x, y, get_text(668));
    }

    TableView* table_ = nullptr;
    int backItem_ = -1, prizesItem_ = -1;
    bool lakesInstalled_ = true;
    bool newMarker_ = false;
    int newRow_ = 0;
};

// ---- 78 ----

class CarouselState : public ChallengeScreen {
public:
    CarouselState() : ChallengeScreen(MENU_CHALLENGE_MAIN) {}
    ~CarouselState() override { exit(); }

    void enter() override {
        ChallengeLevelGroup* group = g_challengeGroup;
        const int32_t size = wide() ? W() / 15 : 80;
        pie_ = new PieIndicator(size, size, 0, nullptr);
        // The indicator shows the group's completion and is kept within 0 to 100; without a group
        // it is 0.
        pie_->value = std::clamp(group ? group->completionPercent() : 0, 0, 100);
        scroller_ = new DragScroller(900);
        challenge_set_star_scale(2.0f);
        enterCommon("challenge");
        menu* m = new menu();
        m->advanceByHeight = false;
        m->add_item_at(10, 10, text_item(g_largeFont, get_text(653), MENUITEM_LABEL));
        auto* name =
            text_item(g_largeFont, group ? get_text(group->nameTextId) : "", MENUITEM_LABEL);
        m->add_item_at((W() - name->width()) / 2, static_cast<int32_t>(0.08 * H()), name);
        // The page rectangle has to be known before the arrows, the dots and the pages are built,
        // as they are placed from it. At a width of 1920 the page is 1152 wide and starts at 384.
        if (W() >= 1920) {
            pageW_ = static_cast<int32_t>(0.6 * W());
            pageH_ = static_cast<int32_t>(0.55 * H());
            pageY_ = static_cast<int32_t>(0.27 * H());
        } else if (W() >= 1280) {
            pageW_ = static_cast<int32_t>(0.7 * W());
            pageH_ = static_cast<int32_t>(0.65 * H());
            pageY_ = static_cast<int32_t>(0.22 * H());
        } else {
            pageW_ = static_cast<int32_t>(0.8 * W());
            pageH_ = static_cast<int32_t>(0.55 * H());
            pageY_ = static_cast<int32_t>(0.27 * H());
        }
        pageX_ = (W() - pageW_) / 2;
        const int32_t outside = wide() ? 35 : 20;
        set_model_scale(g_arrow, wide() ? 0.16f : 0.08f);
        // The arrow model points right as it stands; a half turn in the
        // ground plane points it left. (A tilt does not turn a flat arrow
        // round, so the right arrow keeps the model's own direction.)
        auto* right = new objitem(g_arrow, 0, MENUITEM_NORMAL);
        auto* left = new objitem(g_arrow, 0, MENUITEM_NORMAL);
        left->angles[0] = left->restAngles[0] = 180;
        rightArrow_ = m->add_item_at(pageX_ + pageW_ + outside, pageY_ + pageH_ / 2, right);
        leftArrow_ = m->add_item_at(pageX_ - outside, pageY_ + pageH_ / 2, left);
        // The arrows start hidden; execute shows them once a page stands centred and has a
        // neighbour on that side.
        m->hide_item(rightArrow_);
        m->hide_item(leftArrow_);
        back_ = m->add_item_at(static_cast<int32_t>(0.05 * W()), static_cast<int32_t>(0.87 * H()),
                               text_item(g_largeFont, get_text(661)));
        const int32_t levels = group ? static_cast<int32_t>(group->levels.size()) : 0;
        pages_.clear();
        const int32_t dotY = pageY_ + pageH_ + (wide() ? 50 : 20);
        // The dots are 20 pixels apart and centred as a row: with five levels they run from 40
        // pixels left of the middle to 40 right of it, before the shift of 4 pixels for the
        // sprite.
        const int32_t dotsLeft = W() / 2 - (std::min(levels, MAX_PAGES) - 1) * 10;
        for (int32_t i = 0; i < levels && i < MAX_PAGES; ++i) {
            pages_.push_back(build_page(group, i, levels));
            auto* dot =
                new spritem(DOT_OTHER, DOT_CURRENT, DOT_OTHER, DOT_CURRENT, MENUITEM_NORMAL);
            // Held at frame 4 rather than animated, in every state.
            if (dot->states[0] && dot->states[0]->frames > 3) dot->set_state_frames(4, 4, 4, 4);
            // Filled in step with pages_, so an index into dots_ is also the number of the page
            // that the dot leads to.
            dots_.push_back(m->add_item_at(dotsLeft + i * 20 - 4, dotY, dot));
        }
        g_currentMenu = m;
        // Opens on the current level without a slide: the third level (index 2) at a width of 1920
        // gives -3840.
        offset_ = -group_index_of(g_currentChallengeLevel, group) * W();
        g_shownPages.clear();
        for (Page& p : pages_)
            g_shownPages.push_back(p.items);
        g_shownOffset = &offset_;
        snap_ = 0;
        lastLevel_ = g_currentChallengeLevel;
    }

    void execute() override {
        step_updater();
        g_selectBackState = MENU_CHALLENGE_LEVELS;
        drawScreenBase();
        menu* m = g_currentMenu;
        ChallengeLevelGroup* group = g_challengeGroup;
        // Without a group there are no pages to work with, so the screen goes straight back to the
        // list.
        if (!m || !group) {
            goToState(MENU_CHALLENGE_LEVELS);
            return;
        }
        const int32_t levels = static_cast<int32_t>(pages_.size());
        m->update();
        showPageDots(m, nearestPage());
        m->draw(0, 0);
        scroller_->stepX();
        scroller_->stepY();
        draw_pie();

        // A press that begins on a page button waits for its release.
        if (ui_left_pressed()) pressOnButton_ = page_button_under_pointer();
        if (pressOnButton_ && ui_left_click()) {
            // Drops the movement gathered while the button was held, which would otherwise move
            // the page after the release.
            scroller_->reset();
            pressOnButton_ = false;
        }
        const bool pressed = ui_left_down();
        if (!pressOnButton_ && inside_page(g_pointerX, g_pointerY) && scroller_->x.pixels != 0) {
            // A running snap also writes offset_ and would work against the hand, so it is taken
            // away first.
            stop_snap();
            offset_ += scroller_->x.pixels;
        }
        // The pixels are used up in this frame, even when the drag was ignored; left standing they
        // would be added again.
        scroller_->x.pixels = 0;
        // Keeps the view between the last page and the first: five pages at a width of 1920 allow
        // -7680 to 0.
        offset_ = std::clamp(offset_, -(levels - 1) * W(), 0);

        const int nearest = nearestPage();
        // True only when the nearest page stands exactly in place. Page buttons, arrows and the
        // back item are obeyed just in this position, so a click during a slide does not act on
        // the wrong page.
        const bool centred = levels > 0 && W() * nearest + offset_ == 0;

        int pageClick = -1, pageItem = -1;
        for (int i = 0; i < levels; ++i) {
            const int32_t at = W() * i + offset_;
            // Pages a full screen width or more away are outside the view. At most two remain, the
            // one leaving and the one coming in.
            if (std::abs(at) >= W()) continue;
            Page& p = pages_[static_cast<size_t>(i)];
            draw_panel(pageX_ + at, pageY_, pageW_, pageH_);
            draw_page_text(p, pageX_ + at);
            for (menuitem* item : p.items->items)
                if (auto* s = dynamic_cast<objitem*>(item))
                    s->angles[0] = s->restAngles[0] = static_cast<float>(g_starSpin);
            p.items->update();
            p.items->draw(pageX_ + at, pageY_);
            if (p.items->clicked() && i == nearest && centred) {
                // The click is only noted here and carried out after the loop, since page_click
                // changes the text and the buttons of a page.
                pageClick = i;
                pageItem = p.items->hovered;
            }
        }
        if (pageClick >= 0) page_click(pageClick, pageItem);

        ChallengeLevel* level = group->levels[static_cast<size_t>(nearest)];
        // Only the description of an unlocked level can be copied. This comes before the test for
        // Esc because both read the key queue, and the copying puts a key that is not its own
        // back.
        if (level->unlocked)
            challenge_copy_text_on_ctrl_c(pages_[static_cast<size_t>(nearest)].text.c_str());
        // The current level follows the page nearest the middle, already during a slide. When the
        // pointer is not held, the scroller is stopped at this change, so a throw carries on to
        // the next page and not through the whole row.
        if (level != g_currentChallengeLevel) {
            g_currentChallengeLevel = level;
            if (!pressed) scroller_->reset();
        }
        // Once the pointer is up, the throw has run out and no snap is active, a page left between
        // two places slides to the nearest one in 200 ms.
        if (!pressed && scroller_->x.velocity == 0 && !snapping() && !centred)
            start_move(-nearest * W(), 200);

        if (centred) {
            if (nearest > 0)
                m->show_item(leftArrow_);
            else
                m->hide_item(leftArrow_);
            if (nearest < levels - 1)
                m->show_item(rightArrow_);
            else
                m->hide_item(rightArrow_);
        } else {
            m->hide_item(leftArrow_);
            m->hide_item(rightArrow_);
        }
        const int click = m->clicked();
        if (click) {
            const int item = m->hovered;
            for (size_t i = 0; i < dots_.size(); ++i)
                if (item == dots_[i]) {
                    stop_snap();
                    start_move(-static_cast<int32_t>(i) * W(), 400);
                    scroller_->reset();
                }
            if (centred && item == leftArrow_) {
                // Since the page is centred, one screen width leads exactly to the neighbour. The
                // arrows are hidden at the ends of the row, so the target stays within the limits.
                start_move(offset_ + W(), 400);
                scroller_->reset();
            }
            if (centred && item == rightArrow_) {
                start_move(offset_ - W(), 400);
                scroller_->reset();
            }
            if (item == back_ && centred) goToState(MENU_CHALLENGE_LEVELS);
        }
        // Esc works during a slide too, unlike the back item.
        if (escape()) goToState(MENU_CHALLENGE_LEVELS);
        drawPointerLast();
    }

    void exit() override {
        delete pie_;
        pie_ = nullptr;
        // The timer writes to offset_ of this object, so it must be removed before the object
        // goes.
        stop_snap();
        delete scroller_;
        scroller_ = nullptr;
        for (Page& p : pages_)
            delete p.items;
        pages_.clear();
        // These entries point to the menus deleted above; emptied, challenge_page_menu returns
        // null from here on.
        g_shownPages.clear();
        g_shownOffset = nullptr;
        dots_.clear();
        exitCommon();
    }

private:
    int32_t offset_ = 0;
    // One level of the group with its own menu, drawn relative to the page. ok, start and info are
    // item numbers in that menu, and text is what show_page last chose.
    struct Page {
        menu* items = nullptr;
        std::string text;
        bool intro = true;
        int ok = -1, start = -1, info = -1;
        ChallengeLevel* level = nullptr;
    };

    // Builds the menu of one level from the page rectangle, then lets show_page decide which text
    // and buttons are seen.
    Page build_page(ChallengeLevelGroup* group, int32_t i, int32_t levels) {
        Page p;
        p.level = group->levels[static_cast<size_t>(i)];
        p.items = new menu();
        p.items->advanceByHeight = false;
        char title[200];
        std::snprintf(title, sizeof title, "%s %d/%d", get_text(655), i + 1, levels);
        p.items->add_item_at(pageW_ / 20, pageH_ / 20,
                             text_item(g_largeFont, title, MENUITEM_LABEL));
        // Puts a button at the bottom of the page, with its edges at 5 % and 95 %. On a page 1152
        // wide, a right-hand text of 100 pixels starts at 1094 - 100 = 994.
        auto place = [&](const char* text, bool right) {
            fontitem* it = text_item(g_largeFont, text);
            const int32_t x = right ? pageW_ * 95 / 100 - it->width() : pageW_ / 20;
            return p.items->add_item_at(x, pageH_ * 95 / 100 - it->height(), it);
        };
        // ok and start take the same corner, so they must not be visible together; show_page swaps
        // them.
        p.ok = place(get_text(658), true);
        p.start = place(get_text(659), true);
        p.info = place(get_text(660), false);
        // The three are hidden first because show_page leaves the buttons of a locked level as
        // they are.
        for (int k : {p.ok, p.start, p.info})
            p.items->hide_item(k);
        const int32_t apart = wide() ? 70 : 46;
        for (int g = 0; g < 3; ++g)
            p.items->add_item_at(pageW_ - 40 - (2 - g) * apart, 40,
                                 star_item(p.level->goalSets[g].achieved ? g_starWon : g_starOpen));
        // A level without a star opens on its introduction. Once a goal has been achieved, the
        // page opens directly on the goals with the start button.
        show_page(p, !p.level->unlocked || grades_achieved(*p.level) == 0);
        return p;
    }

    // Switches a page between introduction and goals. The introduction has ok, which leads to the
    // goals; the goals have start and info, and info leads back. A locked level gets the text 663
    // and no button.
    void show_page(Page& p, bool intro) {
        p.intro = intro;
        if (!p.level->unlocked) {
            p.text = get_text(663);
            return;
        }
        if (intro) {
            p.text = get_text(p.level->introTextId);
            p.items->show_item(p.ok);
            p.items->hide_item(p.start);
            p.items->hide_item(p.info);
        } else {
            p.text = challenge_level_describe(*p.level);
            p.items->hide_item(p.ok);
            p.items->show_item(p.start);
            p.items->show_item(p.info);
        }
    }

    // Wraps the page's current text anew in each draw, so a change by show_page appears without
    // further work. The copy is given 200 characters of room for the wrapping and is freed after
    // drawing.
    void draw_page_text(const Page& p, int32_t x) {
        font* f = g_isoFont;
        if (!f) return;
        const int32_t width = static_cast<int32_t>((wide() ? 0.9 : 0.92) * pageW_);
        char* wrapped =
            f->wrap_copy(p.text.c_str(), static_cast<int32_t>(p.text.size()) + 200, width);
        if (!wrapped) return;
        f->set_color(CAMPAIGN_TEXT_RGB[0], CAMPAIGN_TEXT_RGB[1], CAMPAIGN_TEXT_RGB[2]);
        f->draw_text(x + pageW_ / 20, pageY_ + pageH_ / 4, wrapped);
        std::free(wrapped);
    }

    void page_click(int i, int item) {
        Page& p = pages_[static_cast<size_t>(i)];
        if (item == p.start && p.level->unlocked) {
            // If the level cannot be prepared, nothing happens and the carousel stays open.
            if (challenge_level_prepare_game(p.level)) goToState(MENU_LOADING_LAKE);
        } else if (item == p.ok) {
            show_page(p, false);
        } else if (item == p.info) {
            show_page(p, true);
        }
    }

    bool page_button_under_pointer() {
        for (Page& p : pages_)
            for (int k : {p.ok, p.start, p.info}) {
                menuitem* it = p.items->get_item(k);
                // Hidden buttons are left out; otherwise the one of ok and start that is not shown
                // would also catch the press.
                if (it && it->visible && it->selectable && it->hit_test()) return true;
            }
        return false;
    }

    bool inside_page(int32_t x, int32_t y) const {
        return x >= pageX_ && x < pageX_ + pageW_ && y >= pageY_ && y < pageY_ + pageH_;
    }

    void draw_pie() {
        if (!pie_) return;
        const int32_t rim = wide() ? 12 : 10;
        const int32_t size = pie_->width;
        const int32_t x = W() - size - rim - 10, y = 10 + rim / 2;
        // A larger indicator at value 0 is drawn first and serves as the rim: 6 pixels more in
        // size and 3 up and to the left leave 3 pixels showing around the real one.
        PieIndicator full(size + 6, size + 6, 0, nullptr);
        full.value = 0;
        full.draw(x - 3, y - 3);
        pie_->draw(x, y);
        if (g_isoFont) {
            char text[20];
            std::snprintf(text, sizeof text, "%d %%", static_cast<int>(pie_->value));
            g_isoFont->set_color(255, 255, 255);
            g_isoFont->draw_text(x + (size - g_isoFont->text_width(text)) / 2,
                                 y + (size - g_isoFont->line_height()) / 2, text);
        }
    }

    // The page whose centre lies nearest the middle of the screen.
    int nearestPage() const {
        const int levels = static_cast<int>(pages_.size());
        int nearest = 0;
        for (int i = 0; i < levels; ++i)
            if (std::abs(W() * i + offset_) < std::abs(W() * nearest + offset_)) nearest = i;
        return nearest;
    }
    // The current page's dot in its own sprite, the others in theirs, each
    // held at frame 4 when the sprite has more than 3 frames.
    void showPageDots(menu* m, int current) {
        for (size_t i = 0; i < dots_.size(); ++i) {
            auto* dot = static_cast<spritem*>(m->get_item(dots_[i]));
            if (!dot) continue;
            sprite* shownDot = static_cast<int>(i) == current ? dot->states[1] : dot->states[0];
            dot->current = shownDot;
            dot->fixedFrame = shownDot && shownDot->frames > 3 ? 4 : -1;
        }
    }

    // snap_ keeps its handle after the slide has ended, so a handle alone does not mean that a
    // slide is running; the timer is asked as well.
    bool snapping() { return snap_ && g_realTimer && !g_realTimer->isFinished(snap_); }
    void stop_snap() {
        if (snap_ && g_realTimer) g_realTimer->remove(snap_);
        snap_ = 0;
    }
    // Slides offset_ to the target in the given time. The old slide is removed first, as two
    // timers would otherwise write the same value. Without a timer the page jumps to its place at
    // once.
    void start_move(int32_t target, int32_t ms) {
        stop_snap();
        if (!g_realTimer) {
            offset_ = target;
            return;
        }
        snap_ = g_realTimer->add(offset_, target, ms, &offset_, TIMER_CURVE_LINEAR | TIMER_KEEP);
    }

    PieIndicator* pie_ = nullptr;
    DragScroller* scroller_ = nullptr;
    TimerHandle snap_ = 0;
    std::vector<Page> pages_;
    std::vector<int> dots_;
    int leftArrow_ = -1, rightArrow_ = -1, back_ = -1;
    int32_t pageX_ = 0, pageY_ = 0, pageW_ = 0, pageH_ = 0;
    bool pressOnButton_ = false;
    ChallengeLevel* lastLevel_ = nullptr;
};

// ---- 79 ----

class ResultState : public ChallengeScreen {
public:
    ResultState() : ChallengeScreen(MENU_CHALLENGE_RESULT) {}
    ~ResultState() override { exit(); }

    void enter() override {
        enterCommon("challenge2");
        challenge_set_star_scale(4.0f);
        ChallengeLevel* level = g_currentChallengeLevel;
        ChallengeGame* game = shown();
        if (game) {
            // Whole minutes since the level was prepared; 150000 units of game time give 2, and
            // the rest is dropped. Under one minute the value and the change mark stay untouched,
            // but the settings are committed all the same.
            const int32_t minutes =
                static_cast<int32_t>((g_gameTime.load() - g_challengeStartStamp) / 60000);
            if (minutes > 0) {
                game->setSyncValue(game->syncValue + minutes);
                game->setChangedMarks(true);
            }
            if (g_settings) g_settings->commit();
        }
        menu* m = new menu();
        m->advanceByHeight = false;
        starsBefore_ = 0;
        starsNow_ = level ? grades_achieved(*level) : 0;
        bronzeBefore_ = false;
        if (level) {
            for (uint8_t a : level->previousAchieved)
                starsBefore_ += a ? 1 : 0;
            bronzeBefore_ = level->previousAchieved[0] != 0;
            // A lower class is the better placing, so smaller than before means improved.
            const bool better = challenge_placing_class(level->bestPlacing) <
                                challenge_placing_class(level->previousBestPlacing);
            // An improvement, either more stars or a better class of placing, starts the updater
            // again. In state 0, 6 or 7 it is set back to 1 with its retries cleared; in another
            // state it is left to go on with what it is doing.
            if ((starsNow_ > starsBefore_ || better) && g_challengeUpdater) {
                g_challengeUpdater->step();
                const int32_t s = g_challengeUpdater->state;
                if (s == 0 || s == 6 || s == 7) {
                    g_challengeUpdater->retries = 0;
                    g_challengeUpdater->state = 1;
                }
            }
        }
        const int32_t apart = wide() ? 140 : 92;
        const int32_t starY = 25 + static_cast<int32_t>(0.1 * H());
        for (int g = 0; g < 3; ++g) {
            const bool won = level && level->goalSets[g].achieved;
            stars_[g] = m->add_item_at(W() / 2 + (g - 1) * apart, starY,
                                       star_item(won ? g_starWon : g_starOpenResult));
        }
        ChallengeLevelGroup* group = group_of(level);
        if (level && level->goalSets[0].achieved && group) {
            // With the first goal achieved the unlocks are worked out from the inside out: the
            // level, then its group, then the groups of the game. This has to precede the
            // completion test and the message, and also the choice of the next level in execute.
            level->unlocked = 1;
            group->updateUnlocks();
            if (game) game->updateGroupUnlocks();
        }
        groupComplete_ = group && group->completionPercent() >= 100;
        message_ = challenge_result_text(bronzeBefore_, level && level->goalSets[0].achieved,
                                         starsBefore_, starsNow_, groupComplete_);
        auto* more = text_item(g_largeFont, get_text(711));
        more_ = m->add_item_at(static_cast<int32_t>((wide() ? 0.2 : 0.1) * W()),
                               static_cast<int32_t>((wide() ? 0.8 : 0.9) * H()), more);
        // A further try is offered only after the messages 704, 706 and 707, where the first goal
        // is achieved but stars are still open. With three stars, or without the first goal, the
        // item is hidden.
        if (starsNow_ == 3 || (message_ != 704 && message_ != 706 && message_ != 707))
            m->hide_item(more_);
        auto* cont = text_item(g_largeFont, get_text(662));
        continue_ = m->add_item_at(static_cast<int32_t>(0.8 * W()) - cont->width(),
                                   static_cast<int32_t>(0.8 * H()), cont);
        g_currentMenu = m;
        // The stars shrink from ten times their size to normal and the right one arrives first,
        // after 500 ms. Without a real-time timer zoom_ and turn_ keep their defaults, so the
        // stars stand still at normal size.
        const int32_t times[3] = {900, 700, 500};
        for (int g = 0; g < 3; ++g)
            zoomTimers_[g] =
                g_realTimer ? g_realTimer->add(1000, 100, times[g], &zoom_[g], TIMER_KEEP) : 0;
        turnTimer_ = g_realTimer
                         ? g_realTimer->add(430, 0, 1500, &turn_, TIMER_CURVE_SINE_OUT | TIMER_KEEP)
                         : 0;
    }

    void execute() override {
        step_updater();
        drawScreenBase();
        menu* m = g_currentMenu;
        if (!m) return;
        for (int g = 0; g < 3; ++g) {
            auto* s = static_cast<objitem*>(m->get_item(stars_[g]));
            // zoom_ is in percent: 1000 gives a factor of 10, 100 gives 1.
            s->scaleFactor = zoom_[g] * 0.01f;
            if (g < starsNow_) {
                s->angles[0] = s->restAngles[0] = 0;
                s->angles[1] = s->restAngles[1] = 10;
                s->angles[2] = s->restAngles[2] = static_cast<float>(turn_);
            }
        }
        m->update();
        m->draw(0, 0);
        const uint8_t white[3] = {255, 255, 255};
        draw_wrapped_centred(g_largeFont, get_text(message_), static_cast<int32_t>(0.7 * W()),
                             W() / 2, H() / 2, white);
        const int click = m->clicked();
        const bool esc = escape();
        if (click && m->hovered == more_) {
            // Another try at the same level; if it cannot be prepared, the result stays on screen.
            if (challenge_level_prepare_game(g_currentChallengeLevel)) goToState(MENU_LOADING_LAKE);
        } else if ((click && m->hovered >= 0) || esc) {
            ChallengeLevel* level = g_currentChallengeLevel;
            ChallengeLevelGroup* group = group_of(level);
            int32_t next = MENU_CHALLENGE_MAIN;
            // The way on changes only when the first goal was achieved for the first time. A
            // completed group then leads to the list of groups; otherwise the carousel opens on
            // the last unlocked level, which the unlocking in enter may just have moved on. In
            // other cases it reopens on the same level.
            if (level && level->goalSets[0].achieved && !bronzeBefore_) {
                if (groupComplete_)
                    next = MENU_CHALLENGE_LEVELS;
                else
                    g_currentChallengeLevel = last_unlocked(group);
            }
            // A due prize is put in between: the place just chosen is stored as the return state
            // and the prize screen comes first.
            if (ChallengeGame* due = due_state())
                if (ChallengePrize* prize = due->nextPrizeToShow()) {
                    g_prizeReturnState = next;
                    challenge_prize_screen_setup(*prize);
                    next = MENU_CHALLENGE_PRIZE;
                }
            goToState(next);
        }
        drawPointerLast();
    }

    void exit() override {
        // The timers write into members of this object, so they are removed before it can go away.
        for (TimerHandle& t : zoomTimers_) {
            if (t && g_realTimer) g_realTimer->remove(t);
            t = 0;
        }
        if (turnTimer_ && g_realTimer) g_realTimer->remove(turnTimer_);
        turnTimer_ = 0;
        exitCommon();
    }

private:
    // The group chosen in the list has precedence. When none is set, the group is searched for by
    // its level, and null means that the shown game does not contain it.
    static ChallengeLevelGroup* group_of(const ChallengeLevel* level) {
        if (g_challengeGroup) return g_challengeGroup;
        if (ChallengeGame* game = shown())
            for (ChallengeLevelGroup* g : game->groups)
                for (ChallengeLevel* l : g->levels)
                    if (l == level) return g;
        return nullptr;
    }

    int stars_[3] = {-1, -1, -1};
    int more_ = -1, continue_ = -1;
    int32_t zoom_[3] = {100, 100, 100};
    int32_t turn_ = 0;
    TimerHandle zoomTimers_[3] = {};
    TimerHandle turnTimer_ = 0;
    int32_t starsBefore_ = 0, starsNow_ = 0;
    bool bronzeBefore_ = false, groupComplete_ = false;
    int32_t message_ = 710;
};

// ---- 80 ----

class PrizeState : public ChallengeScreen {
public:
    PrizeState() : ChallengeScreen(MENU_CHALLENGE_PRIZE) {}
    ~PrizeState() override { exit(); }

    void enter() override {
        // The screen can be reached without passing the level list, through
        // challenge_next_state_via_prize, so it makes sure itself that the models are loaded and
        // the shown game is set.
        challenge_screens_open();
        enterCommon("challenge2");
        challenge_set_star_scale(4.0f);
        build();
        // Both timers run from 0 to 360 and start over, which gives an unbroken turn: 10 seconds
        // for the stars, 6 for the figure.
        starTimer_ = g_realTimer
                         ? g_realTimer->add(0, 360, 10000, &starTurn_, TIMER_KEEP | TIMER_RESTART)
                         : 0;
        figureTimer_ =
            g_realTimer ? g_realTimer->add(0, 360, 6000, &figureTurn_, TIMER_KEEP | TIMER_RESTART)
                        : 0;
    }

    void execute() override {
        step_updater();
        drawScreenBase();
        menu* m = g_currentMenu;
        if (!m) return;
        font* f = W() >= 1920 ? g_smallFont : (wide() ? g_largeFont : g_isoFont);
        const uint8_t white[3] = {255, 255, 255};
        draw_wrapped_centred(f, g_prizeView.announcement.c_str(), static_cast<int32_t>(0.65 * W()),
                             W() / 2, static_cast<int32_t>(0.2 * H()), white);
        for (int s : stars_)
            if (auto* star = dynamic_cast<objitem*>(m->get_item(s))) {
                star->angles[1] = star->restAngles[1] = 10;
                star->angles[2] = star->restAngles[2] = static_cast<float>(starTurn_);
            }
        if (figure_ >= 0)
            if (auto* fig = dynamic_cast<objitem*>(m->get_item(figure_))) {
                fig->angles[0] = fig->restAngles[0] = static_cast<float>(figureTurn_);
                fig->angles[1] = fig->restAngles[1] = 135;
                fig->angles[2] = fig->restAngles[2] = 0;
            }
        // Drawn before the menu, so the items lie over the picture. Prizes without a picture leave
        // picture_ null and nothing is drawn.
        draw_picture(picture_, 0, static_cast<int32_t>(0.4 * H()), static_cast<int32_t>(0.4 * H()),
                     true);
        m->update();
        m->draw(0, 0);
        // Runs before the test for Esc below; keys other than its own go back to the queue and can
        // still be read there.
        challenge_copy_text_on_ctrl_c(g_prizeView.announcement.c_str());
        const int click = m->clicked();
        if ((click && m->hovered == continue_) || escape()) {
            ChallengeGame* game = shown();
            ChallengePrize* due = game ? game->nextPrizeToShow() : nullptr;
            // Nothing is due, for example when an already shown prize was opened from the prize
            // list: simply go back.
            if (!due) {
                goToState(g_prizeReturnState);
            } else {
                // The change mark is set only when the prize goes from not shown to shown. Setting
                // shown must come before asking for the next prize, so that this one does not come
                // up again.
                if (!due->shown) due->changed = 1;
                due->shown = 1;
                // Several prizes are gone through without leaving the state: the view is filled,
                // the old picture and figure are freed and the menu is built anew. The settings
                // are committed once, after the last one.
                if (ChallengePrize* next = game->nextPrizeToShow()) {
                    challenge_prize_screen_setup(*next);
                    free_view();
                    build();
                } else {
                    if (g_settings) g_settings->commit();
                    goToState(g_prizeReturnState);
                }
            }
        }
        drawPointerLast();
    }

    void exit() override {
        for (TimerHandle* t : {&starTimer_, &figureTimer_}) {
            if (*t && g_realTimer) g_realTimer->remove(*t);
            *t = 0;
        }
        free_view();
        exitCommon();
    }

private:
    // Builds the menu from g_prizeView, which must be filled beforehand. It runs in enter and
    // again for each further prize.
    void build() {
        menu* m = new menu();
        m->advanceByHeight = false;
        const int32_t starY = 40 + static_cast<int32_t>(0.2 * H());
        stars_[0] = m->add_item_at(static_cast<int32_t>(0.1 * W()), starY, star_item(g_starWon));
        stars_[1] = m->add_item_at(static_cast<int32_t>(0.9 * W()), starY, star_item(g_starWon));
        figure_ = -1;
        // A negative appearance means that the prize has no figure. A lake map has precedence over
        // a picture file, so at most one of the two is loaded.
        if (g_prizeView.appearance >= 0) {
            campaign_figure_load(g_prizeView.appearance);
            const int32_t depth = W() >= 1920 ? 1500 : (wide() ? 2500 : 3500);
            figure_ = m->add_item_at(W() / 2, 40 + H() / 2,
                                     new objitem(campaign_figure, depth, MENUITEM_LABEL));
        }
        if (!g_prizeView.lakeFile.empty())
            picture_ = menu_load_lake_preview(
                lakes_path(("/" + g_prizeView.lakeFile).c_str()).c_str(), "VISUAL_MAP");
        else if (!g_prizeView.picture.empty())
            picture_ = load_picture(g_prizeView.picture.c_str());
        auto* cont = text_item(g_largeFont, get_text(662));
        continue_ = m->add_item_at(static_cast<int32_t>(0.8 * W()) - cont->width(),
                                   static_cast<int32_t>(0.8 * H()), cont);
        // The menu of the previous prize is replaced here, as no exit lies between two prizes.
        // Deleting null is allowed, so the first call needs no test.
        delete g_currentMenu;
        g_currentMenu = m;
    }

    // Frees the figure and the picture, but the current menu may still hold an item with that
    // figure. No drawing of the menu may therefore come between this and the next build.
    void free_view() {
        campaign_figure_free();
        if (picture_) SurfaceHandler::release(picture_);
        picture_ = nullptr;
    }

    int stars_[2] = {-1, -1};
    int figure_ = -1, continue_ = -1;
    TextureWrapper* picture_ = nullptr;
    TimerHandle starTimer_ = 0, figureTimer_ = 0;
    int32_t starTurn_ = 0, figureTurn_ = 0;
};

// ---- 81 ----

class PrizeListState : public ChallengeScreen {
public:
    PrizeListState() : ChallengeScreen(MENU_CHALLENGE_PRIZE_LIST) {}
    ~PrizeListState() override { exit(); }

    void enter() override {
        // Owned by the screen until exit releases it; execute copes with a picture that could not
        // be loaded.
        cup_ = load_picture(CUP_PICTURE);
        enterCommon("challenge");
        menu* m = new menu();
        m->advanceByHeight = false;
        auto* title = text_item(g_largeFont, get_text(673), MENUITEM_LABEL);
        m->add_item_at((W() - title->width()) / 2, static_cast<int32_t>(0.05 * H()), title);
        auto* name = text_item(g_largeFont, profile_name(), MENUITEM_LABEL);
        m->add_item_at((W() - name->width()) / 2, static_cast<int32_t>(0.05 * H()) + 45, name);
        back_ = m->add_item_at(static_cast<int32_t>(0.05 * W()), static_cast<int32_t>(0.87 * H()),
                               text_item(g_largeFont, get_text(661)));
        g_currentMenu = m;
        table_ = new TableView(2, false, 0, 0, false);
        table_->columnWidths[0] = wide() ? 400 : 300;
        table_->columnWidths[1] = wide() ? 460 : 280;
        for (int c = 0; c < 2; ++c) {
            table_->textColour[c] = 0xCEE8FF;
            table_->markedColour[c] = 0xFFFF9C;
            table_->hoverColour[c] = 0xFFFF9C;
            table_->columnFonts[c] = wide() ? g_largeFont : g_isoFont;
        }
        table_->gridShown = false;
        table_->updateColumnPositions();
        table_->listHeight = H() / 2;
        table_->x = (W() - table_->tableWidth) / 2;
        table_->y = static_cast<int32_t>(0.3 * H());
        g_currentTableView = table_;
        table_view_set_row_spacing(3);
        std::vector<ChallengePrize*> prizes;
        // Fills the list with the unlocked prizes, the same call that the level list uses with
        // null for counting.
        challenge_collect_unlocked_prizes(&prizes);
        for (ChallengePrize* p : prizes) {
            char need[300], what[300];
            p->formatRequirement(need, sizeof need);
            p->formatName(what, sizeof what);
            const char* texts[TABLE_COLUMNS] = {need, what};
            // The row carries the prize itself, which execute takes back from userData when the
            // row is clicked.
            table_->addRow(p, texts, false);
        }
        table_->createControls(false);
        g_shownTable = table_;
        const int32_t extra = wide() ? 10 : 0;
        menu_panel_create(table_->x - extra, table_->y, table_->tableWidth + extra,
                          table_->listHeight, 150, 150, 150, 0, 0.7);
    }

    void execute() override {
        step_updater();
        g_selectBackState = MENU_CHALLENGE_LEVELS;
        drawScreenBase();
        menu_panel_draw(0, 0);
        if (cup_) {
            const int32_t full = wide() ? 1 : 0;
            // Full size on a wide screen, six tenths otherwise: a width of 200 becomes 120. The
            // picture sits in the upper right corner, 20 or 10 pixels from the edges.
            const int32_t w = full ? cup_->width() : cup_->width() * 6 / 10;
            const int32_t h = full ? cup_->height() : cup_->height() * 6 / 10;
            const int32_t edge = full ? 20 : 10;
            cup_->draw(0, 0, cup_->width(), cup_->height(), W() - w - edge, edge, w, h);
        }
        menu* m = g_currentMenu;
        m->update();
        m->draw(0, 0);
        table_->updateAll();
        table_->draw();
        scroll_menu* rows = table_->firstColumn();
        if (rows && rows->clicked() && rows->hovered >= 0) {
            menuitem* item = rows->get_item(rows->hovered);
            if (auto* p = item ? static_cast<ChallengePrize*>(item->userData) : nullptr) {
                // Set before the change of state so that the prize screen comes back to this list
                // and not to the place of an earlier visit.
                g_prizeReturnState = MENU_CHALLENGE_PRIZE_LIST;
                challenge_prize_screen_setup(*p);
                goToState(MENU_CHALLENGE_PRIZE);
            }
        }
        if ((m->clicked() && m->hovered == back_) || escape()) goToState(MENU_CHALLENGE_LEVELS);
        drawPointerLast();
    }

    void exit() override {
        if (cup_) SurfaceHandler::release(cup_);
        cup_ = nullptr;
        menu_panel_delete(0);
        if (g_currentTableView == table_) g_currentTableView = nullptr;
        if (g_shownTable == table_) g_shownTable = nullptr;
        delete table_;
        table_ = nullptr;
        exitCommon();
    }

private:
    TextureWrapper* cup_ = nullptr;
    TableView* table_ = nullptr;
    int back_ = -1;
};

} // namespace

// May be called again while the screens are open, as on each return to the level list. The updater
// and the spin timer are renewed then, while models already loaded are kept.
void challenge_screens_open() {
    g_shownChallengeGame = due_state();
    // Replaced on each call, because an updater belongs to the profile it was made for and the
    // current profile may have changed. Without a factory there is none.
    delete g_challengeUpdater;
    g_challengeUpdater = nullptr;
    g_updaterOwner = g_currentCampaignPlayer;
    if (g_challengeUpdaterFactory) g_challengeUpdater = g_challengeUpdaterFactory(g_updaterOwner);
    // The old timer has to go first; it writes to the same g_starSpin as the new one.
    if (g_starSpinTimer && g_gameTimer) g_gameTimer->remove(g_starSpinTimer);
    g_starSpinTimer = g_gameTimer ? g_gameTimer->add(-20, 20, 6300, &g_starSpin,
                                                     TIMER_CURVE_PULSE | TIMER_KEEP | TIMER_RESTART)
                                  : 0;
    if (!g_starWon) g_starWon = load_model(STAR_WON);
    if (!g_starOpen) g_starOpen = load_model(STAR_OPEN);
    if (!g_starOpenResult) g_starOpenResult = load_model(STAR_OPEN_RESULT);
    if (!g_arrow) g_arrow = load_model(ARROW);
}

// Ends the visit to the challenge screens. The pointers are set to null as well, which makes
// challenge_screens_open load the models again and allows a second close.
void challenge_screens_close() {
    delete g_challengeUpdater;
    g_challengeUpdater = nullptr;
    g_updaterOwner = nullptr;
    for (obj_3d** m : {&g_starWon, &g_starOpen, &g_starOpenResult, &g_arrow}) {
        delete *m;
        *m = nullptr;
    }
    if (g_starSpinTimer && g_gameTimer) g_gameTimer->remove(g_starSpinTimer);
    g_starSpinTimer = 0;
    // The level's race stays the level's: no cup is current outside the ladder.
    if (g_currentChallengeLevel && g_currentCup == g_currentChallengeLevel->race)
        g_currentCup = nullptr;
    // Cleared after the cup test above, which still needs the current level.
    g_shownChallengeGame = nullptr;
    g_challengeGroup = nullptr;
    g_currentChallengeLevel = nullptr;
}

// For callers that are about to change to state next: a due prize is prepared and shown first,
// with next stored as the return state. Without one, next comes back unchanged and nothing is
// touched.
int32_t challenge_next_state_via_prize(int32_t next) {
    ChallengeGame* game = due_state();
    ChallengePrize* prize = game ? game->nextPrizeToShow() : nullptr;
    if (!prize) return next;
    g_prizeReturnState = next;
    challenge_prize_screen_setup(*prize);
    return MENU_CHALLENGE_PRIZE;
}

void challenge_prize_screen_setup(const ChallengePrize& prize) {
    // Starts from an empty view. The prize screen decides by the filled fields what to show, so a
    // figure or a picture left from the previous prize would appear again.
    g_prizeView = ChallengePrizeView();
    g_prizeView.announcement = get_text(prize.announcementTextId);
    switch (prize.kind) {
    case PRIZE_OUTFIT: {
        g_prizeView.personModel = human_model_file(prize.index);
        char* texture = human_texture_file(prize.index);
        // The name may be null. It is copied into the string before the array, which belongs to
        // this function, is deleted.
        if (texture) g_prizeView.outfitTexture = texture;
        delete[] texture;
        g_prizeView.appearance = prize.index;
        break;
    }
    case PRIZE_LAKE: {
        // The lake's name in the game character set.
        const char* utf8 = prize.index == 0 ? "Ven\xc3\xa4inlampi" : "Matojoki";
        std::string name;
        for (const char* p = utf8; *p;) {
            uint32_t c = static_cast<uint8_t>(*p++);
            // Puts a two-byte UTF-8 sequence together: C3 A4 gives (3 << 6) | 0x24 = 0xE4, the
            // letter ä. Longer sequences are not handled, and the two names do not contain them.
            if (c >= 0xC0 && *p) c = ((c & 0x1F) << 6) | (static_cast<uint8_t>(*p++) & 0x3F);
            name += static_cast<char>(charset_unicode_char_to_game(c));
        }
        // The list has a head and a tail node without a lake, so the walk starts behind the one
        // and stops at the other.
        for (ListNode* node = g_lakeList.head ? g_lakeList.head->next : nullptr;
             node && node != g_lakeList.tail; node = node->next) {
            auto* e = static_cast<LakeListEntry*>(node->item);
            // Compares only the length of the name, so a display name with something added still
            // matches, and the first match counts. If the lake is not in the list, lakeFile stays
            // empty and the prize is shown without a map.
            if (e && std::strncmp(e->displayName, name.c_str(), name.size()) == 0) {
                g_prizeView.lakeFile = e->fileName;
                break;
            }
        }
        break;
    }
    case PRIZE_CUP:
        g_prizeView.picture = CUP_PICTURE;
        break;
    default:
        break;
    }
}

// Takes one key from the queue and treats it as a copy command if it is the control character 3
// and Ctrl is down. Returns true only when the text went to the clipboard.
bool challenge_copy_text_on_ctrl_c(const char* text) {
    if (g_keyQueue.count == 0) return false;
    const int key = key_queue_pop();
    if (key == 3 && ui_ctrl_down()) {
        std::string out;
        for (const char* p = text ? text : ""; *p; ++p) {
            // The clipboard text gets line ends of CR and LF, so "a\nb" becomes "a\r\nb". A null
            // text is copied as an empty one.
            if (*p == '\n') out += '\r';
            out += *p;
        }
        clipboard_put_text(out.c_str());
        return true;
    }
    // The key goes back to the front, in its old place, so that a following test for Esc in the
    // same frame still finds it.
    key_queue_push_front(key);
    return false;
}

// Makes the text of a level page: the lake, then the three goals under their numbers, with the
// text 657 between the first and the second. Without a race the lake line is empty, and a text
// longer than the buffer is cut.
std::string challenge_level_describe(const ChallengeLevel& level) {
    const CupRace* race = level.race ? level.race->race(0) : nullptr;
    char text[10240];
    std::snprintf(text, sizeof text, "%s\n\n%s 1: %s\n%s\n%s 2: %s\n%s 3: %s",
                  race ? lake_shown_name(race->lakeDisplayName).c_str() : "", get_text(656),
                  level.goalSets[0].text(), get_text(657), get_text(656), level.goalSets[1].text(),
                  get_text(656), level.goalSets[2].text());
    return text;
}

// Makes the level ready to load and returns false if it has no race or its lake cannot be
// resolved. The current cup, the lake path and the start time are set only after these checks, so
// a failed call leaves them as they were. Callers go to the loading state only on true.
bool challenge_level_prepare_game(ChallengeLevel* level) {
    if (!level || !level->race || !level->resolveLake()) return false;
    Cup* cup = level->race;
    CupRace* race = cup->race(0);
    if (!race) return false;
    g_currentCup = cup;
    // The cup stays with the level between attempts, so the player is added only when missing; a
    // second try would otherwise add another. Without a profile the id is -1.
    if (!cup->findHumanPlayer()) {
        cup->addPlayer(g_playerNameField, 1, true, 5,
                       g_currentCampaignPlayer ? g_currentCampaignPlayer->id : -1, -1);
        cup->syncProfilePlayer();
    }
    // Follows the adding of the player, so that the tackle reaches that player as well.
    level->applyTackleToPlayers();
    level->beginAttempt();
    g_selectedLakePath = lakes_path((std::string("/") + race->lakeFileName).c_str());
    std::snprintf(g_lastChosenLakeName, sizeof g_lastChosenLakeName, "%s", race->lakeDisplayName);
    // Start of the time that the result screen turns into minutes.
    g_challengeStartStamp = g_gameTime.load();
    return true;
}

// Chooses the text number from the state before and after. Without the first goal it is 710;
// achieved for the first time, 704, or 705 if that completes the group. After that the stars
// decide: from 1 to 2 gives 707, from 2 to 3 gives 708, no gain gives 706, or 709 when all three
// were already there.
int32_t challenge_result_text(bool bronzeBefore, bool bronzeNow, int32_t starsBefore,
                              int32_t starsNow, bool groupComplete) {
    if (!bronzeNow) return 710;
    if (!bronzeBefore) return groupComplete ? 705 : 704;
    if (starsNow <= starsBefore) return starsNow == 3 ? 709 : 706;
    return starsNow == 3 ? 708 : 707;
}

// The table of the level list or the prize list, whichever is open, and null otherwise. It stays
// owned by its screen and is gone after that screen's exit.
TableView* challenge_screen_table() {
    return g_shownTable;
}

// Menu of carousel page i, or null for an index out of range and whenever the carousel is not
// open.
menu* challenge_page_menu(int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(g_shownPages.size())
               ? g_shownPages[static_cast<size_t>(i)]
               : nullptr;
}

// Gives 0 when no carousel is open, which is also the value for its first page.
int32_t challenge_carousel_offset() {
    return g_shownOffset ? *g_shownOffset : 0;
}

// Creates the screen for a state number. The prize list stands in the default branch, so an id not
// named above also gives that screen and not null.
State* challenge_screens_create(int32_t id) {
    switch (id) {
    case MENU_CHALLENGE_LEVELS:
        return new LevelsState();
    case MENU_CHALLENGE_MAIN:
        return new CarouselState();
    case MENU_CHALLENGE_RESULT:
        return new ResultState();
    case MENU_CHALLENGE_PRIZE:
        return new PrizeState();
    default:
        return new PrizeListState();
    }
}
