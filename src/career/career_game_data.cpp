#include "career/career_game_data.h"

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/game_data.h"

namespace {

// Saved cups and team-info sets are written in the full form with version-10 bags.
constexpr int kFullFormBags = 1;

const GameDataCareer kCareer = {
    [] { return new Cup(); },
    [](Cup* cup) { delete cup; },
    [](Cup* cup, const void* blob, int32_t* size) { return cup->deserialize(blob, size); },
    [](const Cup* cup, int version) { return cup->serialize(false, version, kFullFormBags); },
    // Every cup is written as version 1, which carries the names-converted
    // flag: a version-0 cup would have its names converted again at each
    // load. Version 0 is still read.
    [](const Cup*) { return 1; },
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
    [] { return new ChallengeGame(); },
    [](ChallengeGame* challenge) {
        if (g_shownChallengeGame == challenge) g_shownChallengeGame = nullptr;
        delete challenge;
    },
};

} // namespace

void career_register_game_data() {
    game_data_register_career(&kCareer);
}
