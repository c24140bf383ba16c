#pragma once
// Stand-in for what the lake map reads of the in-game view and camera,
// replaced by the in-game view's issue: the followed participant, the
// spectator camera mode, the map drag state, the reachable view bounds and
// the focus of a human's walk.

#include <cstdint>

class human;

// An index into the game's join-order participants, -1 the own view, 0xFFFF
// nobody.
extern int32_t g_followedPlayerIndex;
// 0 bird view, 1 automatic spectator, 2 land view.
extern int32_t g_spectatorCameraMode;
// 0 idle, 1 dragging the view rectangle, 2 and 3 released.
extern int32_t g_mapDragState;

// The lake area the view can be moved over around the followed (or own)
// human, in absolute lake units; without widening by the view.
void reachable_view_bounds(int32_t* minX, int32_t* maxX, int32_t* minY, int32_t* maxY,
                           bool widenByView);
// The walk target of the human (or of the followed one); with preferOrder
// a computer fisherman's target ordered by its captain; else the start
// area's centre, or (0, 0) without a game or lake.
void get_view_focus_position(int32_t* x, int32_t* y, human* who, bool preferOrder);
