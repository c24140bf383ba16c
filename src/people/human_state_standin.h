#pragma once
// Stand-in for the humans' animation states until the real humans replace
// it: what the lake asks of a person near a hole. The stand-in's humans
// always stand still (state 0).

#include <cstdint>

class human;

// The human's animation state: 0..5 standing, walking and sitting quietly,
// 30 and 31 fishing; others mean the human is busy (drilling, landing).
int32_t human_animation_state(const human* person);
