#pragma once
// The player edit screen (66) and its rules that tests read.

#include <cstdint>
#include <string>
#include <vector>

class CampaignPlayer;
class ChallengeGame;
class State;

// True while the menu music plays at full level (the screens that duck it
// for a speech sample clear it).
extern bool menu_music_full;

// The clothes value after one step (direction 1 or -1): 0 random, 1 to 45
// without 26 and 34, 46 to 69 only with their outfit prize won.
int32_t player_edit_clothes_step(int32_t value, int direction, const ChallengeGame* challenge);
// The table's rows as "label|value|row id".
std::vector<std::string> player_edit_row_texts(const CampaignPlayer& player);

State* player_edit_create(int32_t id);
