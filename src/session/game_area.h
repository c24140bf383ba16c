#pragma once
// The areas of an area game as the game keeps and sends them: the body of
// PLAN_SEGMENTS_MSG, the host's sender and the test of the active area.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lake/game_area.h"

class List;

// The body of PLAN_SEGMENTS_MSG from offset 12 of the frame: int32 k, then k
// records. Writing puts the areas of a List (GameArea) into out.
void plan_segments_write(const List& areas, std::vector<uint8_t>* out);
// Reads a body into out (new GameAreas, appended). The records are read
// while 104 bytes remain, at most k of them; a short last record ends the
// reading and the records before it are kept. The number read; -1 when the
// body has no count or a negative one (nothing appended).
int32_t plan_segments_read(const uint8_t* body, size_t size, List* out);
// Deletes the GameAreas of a list and empties it.
void game_area_list_free(List* areas);

// The host's sender of the areas: to one client (index) or, with -1, to every
// player in the game. Nothing is sent until the host is there.
struct GameAreaNet {
    void (*sendPlanSegments)(int32_t client, const uint8_t* body, size_t size) = nullptr;
};
extern GameAreaNet g_gameAreaNet;
// Writes the game's areas and hands them to the host's sender, if any.
void game_areas_send(const List& areas, int32_t client);

// Whether the point lies in the current area of the current game; false
// when there is none.
bool game_point_in_active_area(int32_t x, int32_t z);
