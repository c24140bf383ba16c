// Fuzzes the profile block of game.dat ("GAMEDATA_CAMP"): the manager's
// walk over its profile blobs, each profile with its cup participant and
// settings copy. The challenge saves inside the profiles are left out (each
// blob's challenge word is cleared before reading), as reading one builds
// the whole ladder each time: fuzz_game_data reads whole files with them. Besides crashes it traps
// on broken promises: a reported size past the input, a loaded text longer than its field, an
// account state other than 0, 1 or 5, or a block that does not read back
// after a save.
#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/byte_reader.h"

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

// The block with every profile blob's challenge word (offset 8) cleared and
// version 3 (which always carries one) read as 2, walking the blobs by their
// own sizes as the manager does.
std::vector<uint8_t> without_challenge_saves(const uint8_t* data, size_t size) {
    std::vector<uint8_t> block(data, data + size);
    size_t at = 24;
    while (at + 12 <= block.size()) {
        std::memset(block.data() + at + 8, 0, 4);
        if (load_le32(block.data() + at + 4) == 3) store_le32(block.data() + at + 4, 2);
        const uint32_t blob = load_le32(block.data() + at);
        if (blob < 12 || blob > block.size() - at) break;
        at += blob;
    }
    return block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    if (!input || size > (1 << 20)) return 0;
    const std::vector<uint8_t> block = without_challenge_saves(input, size);
    const uint8_t* data = block.data();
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
