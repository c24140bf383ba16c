#pragma once
// The screens of a cup under way (states 41 to 44): the race list, the cup's
// home screen; the standings; one player's or team's results race by race;
// and the start screen of the next race, which hands over to the loading.

#include <cstdint>
#include <string>

class State;

constexpr int32_t MENU_CUP_SCORE_TABLE = 42;
constexpr int32_t MENU_CUP_PLAYER_RESULTS = 43;
constexpr int32_t MENU_CUP_START_RACE = 44;

// The race start screen's heading for the race at the finished count.
std::string cup_race_heading();

State* cup_race_screens_create(int32_t id);
