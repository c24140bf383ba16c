#include "career/career_state_standin.h"

int32_t campaign_player_career_state(const CampaignPlayer*) {
    return 0;
}

bool equipment_loader_running() {
    return false;
}
