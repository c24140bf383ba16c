#pragma once
// The in-game action menu: what a left click on each of the HUD bar's
// eleven items does on the lake (drilling, the drill change at the start
// area, the ice-hole view, the flashlight, the two maps, the view mode) and
// the bar's sub-menu of items 2 to 10.

// Runs the clicked item's action. True when the input step ends here.
bool run_bar_action(int item);

void open_bar_submenu();
void close_bar_submenu();
void set_observer_bar_items(bool spectating);
void toggle_flashlight();
// Entering the ice-hole view: the sub-menu opens when closed and the bite
// item shows as well.
void prepare_bar_for_hole_view();

// A lake map (the lake map or the depth map) is shown.
bool lake_map_shown();
// Hides both maps and ends a map drag.
void close_lake_maps();
