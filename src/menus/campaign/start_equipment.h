#pragma once
// The start equipment screen (68), its loader thread and the prize sheets.

#include <cstdint>

class BaitPanel;
class LurePanel;
class State;
class TackleBox;
class ThreadTask;
class menu;

extern menu* equipment_menu;
extern ThreadTask* equipment_loader;
extern TackleBox* equipment_tackle_box;
extern LurePanel* equipment_lure_panel;
extern BaitPanel* equipment_bait_panel;

// The 14 prize sheets; the task's progress runs to 50 as they load.
void campaign_prize_sprites_load(ThreadTask* task);
void campaign_prize_sprites_free();
int32_t equipment_rod_row_y();
int32_t equipment_drill_row_y();
// The rods, the lure and bait of each set-up, and the drills (items 0..13);
// the task's progress runs from `from` to `to` in 14 steps.
void equipment_menu_build(ThreadTask* task, double from, double to);
void equipment_menu_free();
// A new tackle box holding what the current profile owns.
TackleBox* campaign_profile_tackle_box();
int32_t equipment_loader_body(ThreadTask* task);
// True while the loader runs; the graphics release waits on it.
bool equipment_loader_running();
// Whether the lure (true) or bait panel is open.
bool equipment_panel_open(bool lure);

State* start_equipment_create(int32_t id);
