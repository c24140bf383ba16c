#pragma once
// Stand-in for a profile's career state, replaced by the real player profiles.

#include <cstdint>

class CampaignPlayer;

// The career state in which late fish are noted for the network records.
constexpr int32_t CAREER_STATE_NETWORK_RECORDS = 11;

// The profile's career state.
int32_t campaign_player_career_state(const CampaignPlayer* player);

// True while the campaign equipment loader thread runs; the stand-in never
// starts one.
bool equipment_loader_running();
