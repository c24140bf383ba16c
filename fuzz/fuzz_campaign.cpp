// Fuzzes the profile block of game.dat ("GAMEDATA_CAMP"): the manager's
// walk over its profile blobs, each profile with its cup participant,
// settings copy and challenge save. Besides crashes it traps on broken
// promises: a reported size past the input, a loaded text longer than its
// field, an account state other than 0, 1 or 5, a challenge state that is
// not the whole ladder, or a block that does not read back after a save.
#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void check_profile(const CampaignPlayer* p) {
    if (std::strlen(p->name) >= PROFILE_NAME_FIELD) __builtin_trap();
    if (std::strlen(p->teamName) >= PROFILE_TEAM_FIELD) __builtin_trap();
    if (std::strlen(p->nationality) >= PROFILE_NATIONALITY_FIELD) __builtin_trap();
    if (p->mail.size() >= PROFILE_MAIL_FIELD || p->nick.size() >= PROFILE_NICK_FIELD ||
        p->accountPassword.size() >= PROFILE_PASSWORD_FIELD ||
        p->teamPassword.size() >= PROFILE_PASSWORD_FIELD ||
        p->passwordDigest.size() >= PROFILE_DIGEST_FIELD)
        __builtin_trap();
    if (p->accountState != 0 && p->accountState != 1 && p->accountState != 5) __builtin_trap();
    if (!p->cupPlayer) __builtin_trap();
    if (p->challenge && (p->challenge->levelCount() != CHALLENGE_LEVEL_COUNT ||
                         p->challenge->prizes.size() != CHALLENGE_PRIZE_COUNT))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!data || size > (1 << 20)) return 0;
    CampaignManager manager;
    int32_t n = static_cast<int32_t>(size);
    const bool read = manager.deserialize(data, &n);
    if (n < 0 || n > static_cast<int32_t>(size)) __builtin_trap();
    if (!read) return 0;
    for (const CampaignPlayer* p : manager.players)
        check_profile(p);
    const std::vector<uint8_t> once = manager.serialize();
    CampaignManager again;
    int32_t againSize = static_cast<int32_t>(once.size());
    if (!again.deserialize(once.data(), &againSize)) __builtin_trap();
    if (again.profileCount() != manager.profileCount()) __builtin_trap();
    if (again.players.size() != manager.players.size()) __builtin_trap();
    return 0;
}
