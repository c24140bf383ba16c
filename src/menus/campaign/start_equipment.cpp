// The start equipment screen (68): the current profile's four rods with the
// lure and bait of each, and its initial rod and drill. A loader thread
// reads the prize sheets, builds the equipment menu, the profile's tackle
// box and the hole view's tackle panels while a progress bar shows.
#include "menus/campaign/start_equipment.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "icewin/ice_win.h"
#include "icewin/tackle_panels.h"
#include "menus/campaign/campaign_shared.h"
#include "menus/frontend/frontend_globals.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "people/network_relay.h"
#include "render/font.h"
#include "render/sprite.h"
#include "render/sprite_registry.h"
#include "tackle/tackle_box.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

// Lets a player change the rods, lures, baits and drill a campaign profile starts with, by
// clicking a grid of items and picking from pop-up panels. Entering first settles the
// participant's tackle, then starts a loader that fills the sheets, menu, tackle box and panel
// pointers held in these globals. Until the loader is done, execute draws only a progress bar and
// leaves those globals alone. After that a click goes through item_clicked, which changes the
// profile at once or opens a panel, and panels_step stores the panel's choice and rebuilds the
// menu. Leaving waits for the loader before freeing what it built.
menu* equipment_menu = nullptr;
ThreadTask* equipment_loader = nullptr;
TackleBox* equipment_tackle_box = nullptr;
LurePanel* equipment_lure_panel = nullptr;
BaitPanel* equipment_bait_panel = nullptr;

namespace {

// The order matters twice: kSheetFiles lists its paths in the same order, and the menu finds a
// lure group's sheets by arithmetic. Group 2, for example, gives LUR0 + 4 = LUR2 and LUR0_ACT + 4
// = LUR2_ACT, so normal and highlighted lure sheets must keep alternating.
enum Sheet {
    LUR0,
    LUR0_ACT,
    LUR1,
    LUR1_ACT,
    LUR2,
    LUR2_ACT,
    ROD,
    ROD_ACT,
    ROD_DIS,
    BAIT,
    BAIT_ACT,
    DRILL,
    DRILL_ACT,
    DRILL_DIS,
    SHEET_COUNT
};
const char* const kSheetFiles[SHEET_COUNT] = {
    "gfx\\spr/prize/lur0.spr",      "gfx\\spr/prize/lur0_act.spr",  "gfx\\spr/prize/lur1.spr",
    "gfx\\spr/prize/lur1_act.spr",  "gfx\\spr/prize/lur2.spr",      "gfx\\spr/prize/lur2_act.spr",
    "gfx\\spr/prize/h_rod.spr",     "gfx\\spr/prize/h_rod_act.spr", "gfx\\spr/prize/h_rod_dis.spr",
    "gfx\\spr/prize/bait.spr",      "gfx\\spr/prize/bait_act.spr",  "gfx\\spr/prize/drill.spr",
    "gfx\\spr/prize/drill_act.spr", "gfx\\spr/prize/drill_dis.spr"};
// Filled by campaign_prize_sprites_load, null while not loaded. The menu's items are built from
// these sheets, so the menu is freed before them.
sprite* g_sheets[SHEET_COUNT] = {};

// At most one is true: the menu takes no clicks while a panel is open, so a second panel cannot be
// opened from it.
bool g_lurePanelOpen = false, g_baitPanelOpen = false;
// Zero-based copies of the profile's initial rod and drill, used to place the captions and to
// notice a click on the item already chosen.
int32_t g_chosenRod = 0, g_chosenDrill = 0;

int32_t W() {
    return settings_screen_width();
}
int32_t H() {
    return settings_screen_height();
}

// A null task is accepted because the same work also runs without a thread, and when the menu is
// rebuilt after an edit.
void set_progress(ThreadTask* task, double value) {
    if (task) task->progress = value;
}

int32_t scaled_w(const sprite* s) {
    return s ? static_cast<int32_t>(std::lround(s->width * s->scaleX)) : 0;
}
int32_t scaled_h(const sprite* s) {
    return s ? static_cast<int32_t>(std::lround(s->height * s->scaleY)) : 0;
}

CupPlayer* profile_looks() {
    return g_currentCampaignPlayer ? g_currentCampaignPlayer->cupPlayer : nullptr;
}

// The same frame number is set for the four states, so states differ only by the sheet they draw
// from. The highlighted sheet is passed for two of them. Callers count frames from 1.
spritem* sheet_item(Sheet normal, Sheet highlighted, Sheet disabled, int32_t frame, int type) {
    auto* item = spritem::spritem_from_sprites(g_sheets[normal], g_sheets[highlighted],
                                               g_sheets[disabled], g_sheets[highlighted], type);
    item->set_state_frames(frame, frame, frame, frame);
    return item;
}

} // namespace

int32_t equipment_rod_row_y() {
    return g_settings ? static_cast<int32_t>(0.22 * H()) : 0;
}

// The two parts are truncated separately, so the result can be a pixel less than truncating their
// sum: a height of 768 gives 168 + 345 = 513, not 514. Without settings the row is 0.
int32_t equipment_drill_row_y() {
    return g_settings ? static_cast<int32_t>(0.22 * H()) + static_cast<int32_t>(0.45 * H()) : 0;
}

// Sheets already loaded are kept, so calling this again only fills gaps. Progress climbs from
// about 3.6 after the first sheet to exactly 50 after the last, the first half of the loader's
// bar.
void campaign_prize_sprites_load(ThreadTask* task) {
    for (int i = 0; i < SHEET_COUNT; ++i) {
        if (!g_sheets[i]) {
            g_sheets[i] = new sprite();
            g_sheets[i]->load(kSheetFiles[i], true);
        }
        set_progress(task, i < SHEET_COUNT - 1 ? (i + 1) * 50.0 / SHEET_COUNT : 50.0);
    }
}

void campaign_prize_sprites_free() {
    for (sprite*& s : g_sheets) {
        delete s;
        s = nullptr;
    }
}

void equipment_menu_free() {
    delete equipment_menu;
    equipment_menu = nullptr;
}

// Builds the items in a fixed order that item_clicked decodes by index: 0 to 3 are rods, 4 to 11
// alternate lure and bait for each rod, 12 and 13 are drills. Adding, dropping or reordering an
// item means changing that decoding too. Without a current profile it returns early and leaves the
// existing menu in place. The sheets must be loaded first.
void equipment_menu_build(ThreadTask* task, double from, double to) {
    CampaignPlayer* p = g_currentCampaignPlayer;
    CupPlayer* c = profile_looks();
    if (!p || !c) return;
    equipment_menu_free();
    auto* m = new menu();
    m->advanceByHeight = false;
    // Fourteen is the number of items added: 4 rods, 4 lures, 4 baits and 2 drills. From 50 to 70
    // each adds about 1.43.
    const double step = (to - from) / 14.0;
    double at = from;
    auto tick = [&] {
        at += step;
        set_progress(task, at);
    };
    const int32_t rodY = equipment_rod_row_y();
    for (int i = 0; i < 4; ++i) {
        // A rod the profile lacks is still added, as a label, so that the indexes of later items
        // do not shift.
        spritem* rod =
            sheet_item(ROD, ROD_ACT, ROD_DIS, i + 1, c->rods[i] ? MENUITEM_NORMAL : MENUITEM_LABEL);
        // Centred on its column, its top on the row, so the set-up below
        // starts at the row plus the rod's height.
        const int32_t w = scaled_w(g_sheets[ROD]);
        m->add_item_at((i + 1) * (W() / 5) - w / 2, rodY, rod);
        tick();
    }
    const int32_t rodW = scaled_w(g_sheets[ROD]), rodH = scaled_h(g_sheets[ROD]);
    for (int k = 0; k < 4; ++k) {
        int32_t group = -1, index = -1, bait = -1;
        p->getRodSlot(k, &group, &index, &bait);
        // Limits the set-up to 3 groups of 16 lures before the group is turned into a sheet and
        // the index into a frame. Anything outside is shown as frame 11 of the bait sheet.
        const bool empty = group < 0 || group > 2 || index < 0 || index > 15;
        spritem* lure =
            empty ? sheet_item(BAIT, BAIT_ACT, BAIT, 11, MENUITEM_NORMAL)
                  : sheet_item(static_cast<Sheet>(LUR0 + group * 2),
                               static_cast<Sheet>(LUR0_ACT + group * 2),
                               static_cast<Sheet>(LUR0 + group * 2), index + 1, MENUITEM_NORMAL);
        // The lure starts at the rod's left edge, not at the column's centre. On a width of 1024
        // the columns are 204 apart, so the second rod and its lure both start at 408 minus half
        // the rod's width.
        const int32_t lx = (k + 1) * (W() / 5) - rodW / 2, top = rodY + rodH;
        m->add_item_at(lx, top, lure);
        tick();
        const int32_t lureW = empty ? scaled_w(g_sheets[BAIT]) : scaled_w(g_sheets[LUR0]);
        // Baits 0 to 9 use frames 1 to 10; any other value uses frame 11.
        spritem* baitItem = sheet_item(BAIT, BAIT_ACT, BAIT, bait >= 0 && bait < 10 ? bait + 1 : 11,
                                       MENUITEM_NORMAL);
        const int index2 = m->add_item_at(lx + lureW - 2, top, baitItem);
        // A rod without bait has its bait item hidden instead of left out, which keeps the even
        // and odd index pattern intact.
        if (bait == -1 || bait == 10) m->hide_item(index2);
        tick();
    }
    const int32_t drillY = equipment_drill_row_y();
    for (int j = 0; j < 2; ++j) {
        spritem* drill = sheet_item(DRILL, DRILL_ACT, DRILL_DIS, j + 1,
                                    c->equipment[j] ? MENUITEM_NORMAL : MENUITEM_LABEL);
        const int32_t w = scaled_w(g_sheets[DRILL]);
        // On a width of 1024 the drills are centred at 146 + 68 = 214 and 292 + 68 = 360.
        // draw_titles repeats this formula for its caption.
        m->add_item_at((j + 1) * (W() / 7) + W() / 15 - w / 2, drillY, drill);
        tick();
    }
    // Published only when complete, so the global never points to a half-filled menu.
    equipment_menu = m;
}

// Returns a new box that the caller must delete. Without a current profile it is a plain box, not
// null.
TackleBox* campaign_profile_tackle_box() {
    auto* box = new TackleBox();
    CampaignPlayer* p = g_currentCampaignPlayer;
    CupPlayer* c = profile_looks();
    if (!p || !c) return box;
    // The profile keeps its lures as one flat row of 48 flags: group 2, lure 3 is entry 2 * 16 + 3
    // = 35.
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 16; ++i)
            if (Lure* l = box->lure(g, i)) l->available = c->lures[g * 16 + i] != 0;
    int32_t amounts[10];
    // The box gets no real counts: an entry of zero or more becomes 100, a negative one 0.
    for (int b = 0; b < 10; ++b)
        amounts[b] = c->baits[b] >= 0 ? 100 : 0;
    box->setBaitAmounts(amounts);
    for (int r = 0; r < 4; ++r)
        if (RodSlot* slot = box->rod(r)) slot->owned = c->rods[r] ? 1 : 0;
    for (int r = 0; r < 4; ++r) {
        if (!c->rods[r]) continue;
        // selectLure takes no rod, so the rod has to be made active first. Rods not owned are
        // skipped and keep the box's own set-up.
        box->setActiveRod(r);
        int32_t group = -1, index = -1, bait = -1;
        p->getRodSlot(r, &group, &index, &bait);
        if (group >= 0) box->selectLure(group, index, 0);
    }
    return box;
}

// Runs on the loader thread, or on the calling thread with a null task. The sheets come before the
// menu built from them, and the tackle box before the panels that are created on it.
int32_t equipment_loader_body(ThreadTask* task) {
    const uint32_t start = millisecond_clock();
    campaign_prize_sprites_load(task);
    set_progress(task, 50);
    equipment_menu_build(task, 50, 70);
    delete equipment_tackle_box;
    equipment_tackle_box = campaign_profile_tackle_box();
    set_progress(task, 70);
    if (g_iceWin) {
        g_iceWin->createTacklePanels(equipment_tackle_box, task, 70, 99);
        equipment_lure_panel = g_iceWin->lurePanel;
        equipment_bait_panel = g_iceWin->baitPanel;
    }
    const uint32_t passed = timer_clock_difference(start, millisecond_clock());
    // Keeps the bar up for at least 700 ms: work that took 250 ms sleeps for another 450.
    if (passed < 700) std::this_thread::sleep_for(std::chrono::milliseconds(700 - passed));
    set_progress(task, 100);
    return 0;
}

bool equipment_loader_running() {
    return equipment_loader && !equipment_loader->done;
}

namespace {

// The profile's cup participant takes the tackle of the game being played:
// the network game's participant of the same name, the current cup's, or
// the start tackle with every lure. True when the rod set-ups may be given
// start tackle (false where a network cup decides the tackle).
bool take_start_tackle(const CampaignPlayer* p, CupPlayer* looks) {
    // A network game is looked at before the current cup, so g_currentCup plays no part while a
    // server or client exists.
    if (g_gameServer || g_gameClient) {
        Cup* cup = g_gameServer ? (relay_host() ? relay_host()->cup : nullptr)
                                : (relay_client() ? relay_client()->cup : nullptr);
        const CupPlayer* same = cup ? cup->findPlayerByName(p->name) : nullptr;
        if (same) looks->copyTackleFrom(*same);
        // A host without that participant gives start tackle; a client
        // leaves its cup's tackle as it is.
        return g_gameServer ? same == nullptr : cup == nullptr;
    }
    if (g_currentCup) {
        if (const CupPlayer* same = g_currentCup->findPlayerByName(p->name))
            looks->copyTackleFrom(*same);
        // If the cup has no participant of that name, the profile keeps the tackle it had, and the
        // answer is still true.
        return true;
    }
    looks->giveStartTackle(true);
    return true;
}

// What is loaded lives in globals, not members, because the loader is a free function and other
// functions here read the same data. The destructor calls exit, so exit must tolerate running
// again after the screen was already left; it resets the pointers it frees for that reason.
class StartEquipmentState : public MenuScreen {
public:
    StartEquipmentState() : MenuScreen(MENU_CAMPAIGN_START_EQUIPMENT) {}
    ~StartEquipmentState() override { exit(); }

    void enter() override {
        g_lurePanelOpen = g_baitPanelOpen = false;
        campaign_menu_create(true);
        campaign_background_enter("name");
        CampaignPlayer* p = g_currentCampaignPlayer;
        // The tackle is copied before the rod slots are checked, and both happen before the loader
        // starts, since the loader reads the participant and the slots to build the menu and box.
        if (CupPlayer* c = profile_looks()) p->checkRodSlots(take_start_tackle(p, c));
        g_chosenRod = p ? p->initialRod : 0;
        g_chosenDrill = p ? p->initialDrill : 0;
        delete equipment_loader;
        equipment_loader = new ThreadTask(equipment_loader_body);
        if (equipment_loader->start() != 0) {
            // No thread to be had: the same work on this thread, so the
            // screen shows its items instead of a bar that never fills.
            delete equipment_loader;
            equipment_loader = nullptr;
            // This blocks until the work is finished, the 700 ms minimum included. With no loader
            // left, the next execute goes straight to the menu.
            equipment_loader_body(nullptr);
        }
    }

    void drawOwnTransition() override {
        if (g_menuBackgroundMixer) {
            menu_state_render_background(this);
            return;
        }
        menu_background_draw();
        draw_title();
    }

    void execute() override {
        // A network game goes on while the screen shows.
        if (g_gameClient) g_gameClient->update();
        if (g_gameServer) g_gameServer->update();
        drawScreenBase();
        draw_title();
        // Returning here keeps the main thread off the menu and panels while the loader may still
        // be writing them. The back button and Escape are not looked at either, and the sleep
        // limits the bar to about 20 redraws a second.
        if (equipment_loader && !equipment_loader->done) {
            draw_bar(equipment_loader->progress);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return;
        }
        delete equipment_loader;
        equipment_loader = nullptr;
        draw_titles();
        CampaignPlayer* p = g_currentCampaignPlayer;
        const bool panel = g_lurePanelOpen || g_baitPanelOpen;
        int clicked = -1;
        if (equipment_menu) {
            if (!panel) equipment_menu->update();
            equipment_menu->draw(0, 0);
            if (!panel && equipment_menu->clicked()) clicked = equipment_menu->hovered;
        }
        if (p && clicked >= 0) item_clicked(p, clicked);
        // Skipped in the frame of a click, so a panel opened by that click is first drawn, and
        // first able to answer, in the next frame.
        if (p && clicked < 0) panels_step(p);
        int back = campaign_menu_step(true);
        if (menu_escape_pressed()) back = 0;
        if (back == 0) {
            // Going back closes an open panel first; only with no panel open does it leave for the
            // settings menu.
            if (g_lurePanelOpen || g_baitPanelOpen)
                g_lurePanelOpen = g_baitPanelOpen = false;
            else
                goToState(MENU_SETTINGS);
        }
        drawPointerLast();
    }

    void exit() override {
        if (equipment_loader) {
            // Must come first: the thread writes the menu, sheets and tackle box that are freed
            // below.
            equipment_loader->waitDone(10, -1);
            delete equipment_loader;
            equipment_loader = nullptr;
        }
        equipment_menu_free();
        campaign_prize_sprites_free();
        if (equipment_tackle_box) {
            // The panels were created on this box, so g_iceWin is told to drop it before it is
            // deleted. The panels themselves are g_iceWin's and are not deleted here.
            if (g_iceWin) g_iceWin->forgetTackleBox(equipment_tackle_box);
            delete equipment_tackle_box;
            equipment_tackle_box = nullptr;
        }
        campaign_screen_free();
    }

private:
    static void draw_title() {
        if (!g_smallFont) return;
        g_smallFont->set_color(CAMPAIGN_TEXT_RGB[0], CAMPAIGN_TEXT_RGB[1], CAMPAIGN_TEXT_RGB[2]);
        g_smallFont->draw_text(45, 17, get_text(649));
    }

    // Takes progress from 0 to 100 and passes it on as a fraction. On a width of 1000 the bar is
    // 600 wide and starts at 200. It is three text lines high, so the text sits one line below its
    // top.
    static void draw_bar(double progress) {
        const int32_t line = g_isoFont ? g_isoFont->line_height() : 20;
        const int32_t w = static_cast<int32_t>(0.6 * W());
        const int32_t x = (W() - w) / 2, y = static_cast<int32_t>(0.3 * H());
        const auto h = static_cast<int32_t>(3 * line + 0.5);
        draw_progress_bar(x, y, w, h, progress / 100.0, 0x9598);
        if (g_isoFont) {
            g_isoFont->set_color(255, 255, 255);
            g_isoFont->draw_text((W() - g_isoFont->text_width(get_text(650))) / 2,
                                 y + (h - line) / 2, get_text(650));
        }
    }

    // Puts the captions 30 pixels above the chosen rod and drill. The column formulas must match
    // those in equipment_menu_build, or the captions drift away from their items.
    static void draw_titles() {
        if (!g_isoFont) return;
        g_isoFont->set_color(CAMPAIGN_TEXT_RGB[0], CAMPAIGN_TEXT_RGB[1], CAMPAIGN_TEXT_RGB[2]);
        const char* rod = get_text(651);
        const char* drill = get_text(652);
        g_isoFont->draw_text((g_chosenRod + 1) * (W() / 5) - g_isoFont->text_width(rod) / 2,
                             equipment_rod_row_y() - 30, rod);
        g_isoFont->draw_text((W() / 7) * (g_chosenDrill + 1) + W() / 15 -
                                 g_isoFont->text_width(drill) / 2,
                             equipment_drill_row_y() - 30, drill);
    }

    void item_clicked(CampaignPlayer* p, int index) {
        // Decodes the order of equipment_menu_build. Items 6 and 7, for example, are the lure and
        // bait of the second rod: (6 - 4) / 2 and (7 - 5) / 2 both give slot 1.
        if (index <= 3) {
            // Clicking the rod already chosen changes nothing, so the profile is not marked dirty
            // for it.
            if (index != g_chosenRod) {
                g_chosenRod = index;
                p->initialRod = index;
                p->dirty = 1;
            }
        } else if (index >= 12) {
            const int j = index - 12;
            if (j != g_chosenDrill) {
                g_chosenDrill = j;
                p->initialDrill = j;
                p->dirty = 1;
                // The players of a network game see the auger chosen.
                if (g_gameClient) {
                    g_gameClient->setStatus(j);
                } else if (g_gameServer) {
                    g_gameServer->setHostAugerChoice(j);
                }
            }
        } else if (index % 2 == 0) {
            if (g_lurePanelOpen || !equipment_lure_panel) return;
            g_editedRodSlot = (index - 4) / 2;
            g_lurePanelOpen = true;
            int32_t group = -1, lure = -1, bait = -1;
            p->getRodSlot(g_editedRodSlot, &group, &lure, &bait);
            // A rod without a lure leaves the panel on the tab it last showed.
            if (group >= 0) equipment_lure_panel->selectTab(group);
        } else {
            if (g_baitPanelOpen || !equipment_bait_panel) return;
            g_editedRodSlot = (index - 5) / 2;
            g_baitPanelOpen = true;
            int32_t group = -1, lure = -1, bait = -1;
            p->getRodSlot(g_editedRodSlot, &group, &lure, &bait);
            const bool none = group < 0 || group > 2 || lure < 0 || lure > 15;
            // Null stands for no lure, either because the rod's set-up is empty or out of range or
            // because there is no tackle box.
            equipment_bait_panel->updateButtons(
                none || !equipment_tackle_box ? nullptr : equipment_tackle_box->lure(group, lure));
        }
        if (g_settings) g_settings->commit();
    }

    void panels_step(CampaignPlayer* p) {
        int32_t group = -1, lure = -1, bait = -1;
        if (g_baitPanelOpen && equipment_bait_panel) {
            equipment_bait_panel->draw((W() - 250) / 2, (H() - 206) / 2);
            const int32_t r = equipment_bait_panel->result;
            // The result is read and cleared in the same frame, so one choice is acted on once and
            // not again when the panel is next opened.
            equipment_bait_panel->result = PANEL_NOTHING;
            if (r == BAIT_PANEL_CHOSEN) {
                // A set-up is stored as a whole, so the present group and lure are read back and
                // passed along with the new bait. The tackle box is not rebuilt here, because
                // campaign_profile_tackle_box does not use a rod's bait.
                p->getRodSlot(g_editedRodSlot, &group, &lure, &bait);
                set_current_player_rod_setup(group, lure, equipment_bait_panel->chosenBait());
                rebuild();
                g_baitPanelOpen = false;
            } else if (r == BAIT_PANEL_CLOSE) {
                g_baitPanelOpen = false;
            }
        }
        if (g_lurePanelOpen && equipment_lure_panel) {
            // Set before drawing so that the panel works on the rod being edited; building the box
            // leaves the last owned rod active.
            if (equipment_tackle_box) equipment_tackle_box->setActiveRod(g_editedRodSlot);
            equipment_lure_panel->draw((W() - 380) / 2, (H() - 240) / 2);
            const int32_t r = equipment_lure_panel->result;
            equipment_lure_panel->result = PANEL_NOTHING;
            if (r == LURE_PANEL_PUT_ON || r == LURE_PANEL_TO_ROD || r == LURE_PANEL_MIRRORED) {
                p->getRodSlot(g_editedRodSlot, &group, &lure, &bait);
                set_current_player_rod_setup(equipment_lure_panel->shownTab,
                                             equipment_lure_panel->chosenLure, bait);
                g_lurePanelOpen = false;
                rebuild();
                // The order matters: the old box is dropped by g_iceWin, then deleted, then
                // replaced, and both panels are refreshed with the new one so that neither keeps
                // the deleted box.
                if (g_iceWin) g_iceWin->forgetTackleBox(equipment_tackle_box);
                delete equipment_tackle_box;
                equipment_tackle_box = campaign_profile_tackle_box();
                equipment_lure_panel->refresh(equipment_tackle_box);
                if (equipment_bait_panel) equipment_bait_panel->refresh(equipment_tackle_box);
            } else if (r == LURE_PANEL_CLOSE) {
                g_lurePanelOpen = false;
            }
        }
    }

    // A changed set-up can need another sheet, frame or hidden bait, so the menu is built anew
    // instead of patched. The sheets are still loaded, and the zero range is harmless because
    // there is no task to report to.
    static void rebuild() {
        equipment_menu_free();
        equipment_menu_build(nullptr, 0, 0);
        if (g_settings) g_settings->commit();
    }
};

} // namespace

// Lets code outside this unit ask about the open flags, which are private to it: true asks for the
// lure panel, false for the bait panel.
bool equipment_panel_open(bool lure) {
    return lure ? g_lurePanelOpen : g_baitPanelOpen;
}

// Returns a new state that the caller owns. Nothing is loaded until enter runs.
State* start_equipment_create(int32_t id) {
    (void)id;
    return new StartEquipmentState();
}
