#include "career/career_game_data.h"

#include "career/campaign_manager_standin.h"
#include "career/campaign_player_standin.h"
#include "career/cup_standin.h"
#include "core/game_data.h"

namespace {

// Saved cups and team-info sets are written in the full form with version-10 bags.
constexpr int kFullFormBags = 1;

const GameDataCareer kCareer = {
    [] { return new Cup(); },
    [](Cup* cup) { delete cup; },
    [](Cup* cup, const void* blob, int32_t* size) { return cup->deserialize(blob, size); },
    [](const Cup* cup, int version) { return cup->serialize(false, version, kFullFormBags); },
    [](const Cup* cup) { return (cup->cupType != 0 || cup->teamFlag) ? 1 : 0; },
    [](Cup* cup) {
        if (!cup->namesConverted) cup->convertNamesToGameCharset();
    },
    [](Cup* cup) {
        cup->clearPlayers();
        cup->clearRaces();
    },
    [](const Cup* cup) { return cup->changed != 0; },
    [](Cup* cup, bool changed) { cup->changed = changed ? 1 : 0; },
    [] { return g_teamInfo; },

    [] { return new CampaignManager(); },
    [](CampaignManager* campaign) { delete campaign; },
    [](const CampaignManager* campaign) { return campaign->needsSave(); },
    [](const CampaignManager* campaign) { return campaign->profileCount(); },
    [](CampaignManager* campaign) { return campaign->serialize(); },
    [](CampaignManager* campaign, const void* block, int32_t* available) {
        return campaign->deserialize(block, available);
    },
    [](CampaignManager* campaign) { campaign->dirty = 0; },
    [](CampaignManager* campaign) { return campaign->findPlayerById(campaign->activeId); },
    [](CampaignPlayer* player, const void* blob, int32_t size) {
        player->setSettingsCopy(blob, size);
    },
};

} // namespace

void career_register_game_data() {
    game_data_register_career(&kCareer);
}
