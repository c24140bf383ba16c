/*
 * Ties the shared challenge updater to one player profile. Before a try, one callback copies the
 * account and the packed progress out of the profile; after a reply, the other writes the results
 * back into it. Both first check that the owner is still the current profile, so a profile that
 * was switched away is neither read nor changed. Starting an upload replaces the single global
 * updater.
 */
#include "menus/online/challenge_upload.h"

#include <cstdint>

#include "career/challenge/challenge_game.h"
#include "career/profiles/campaign_player.h"
#include "career/profiles/campaign_player_account.h"
#include "core/settings.h"
#include "online/challenge_updater.h"

namespace {

// The updater's profile while it is still the current one; replies for a
// profile that has gone out of use are dropped.
CampaignPlayer* owner_of(ChallengeUpdater& u) {
    // The owner is compared as a bare pointer and not followed until it matches, so a profile
    // deleted meanwhile is not touched.
    return u.owner && u.owner == g_currentCampaignPlayer ? g_currentCampaignPlayer : nullptr;
}

void take_values(ChallengeUpdater& u) {
    CampaignPlayer* p = owner_of(u);
    if (!p) {
        // Blanked so that the previous try's account does not stay in the updater.
        u.account = OnlineAccount();
        return;
    }
    u.account = campaign_player_account(*p);
    const OnlineAccount& account = u.account;
    OnlineProgress& progress = u.progress;
    progress = OnlineProgress();
    if (p->challenge) {
        // Counts as packed only when both medals and grades pack; if the medals fail, the grades
        // are not tried.
        progress.packed = p->challenge->packMedalBits(progress.medals) &&
                          p->challenge->packGradeBits(progress.grades);
        progress.syncValue = p->challenge->syncValue;
        progress.ownerMail = p->challenge->ownerLogin;
    }
    // Another account's progress is not sent as this one's.
    if (!progress.ownerMail.empty() && progress.ownerMail != account.mail) progress.packed = false;
}

void take_reply(ChallengeUpdater& u) {
    CampaignPlayer* p = owner_of(u);
    if (!p) return;
    // The session texts are stored even when the reply was not applied; everything after the next
    // check needs an applied one.
    p->signInTexts[0] = u.account.session;
    p->signInTexts[1] = u.account.s;
    p->signInTexts[2] = u.account.c;
    if (!u.applied) return;
    if (p->challenge) {
        p->challenge->setOwnerMail(u.progress.ownerMail.c_str());
        if (u.commitWanted) p->challenge->setSyncValue(0);
    }
    ServerAccountInfo info;
    info.valid = u.block.valid;
    info.h_m = u.block.h_m;
    info.h_f = u.block.h_f;
    info.h_t = u.block.h_t;
    info.h_a1 = u.block.h_a1;
    info.h_a2 = u.block.h_a2;
    info.h_a3 = u.block.h_a3;
    info.h_ed = u.block.h_ed;
    p->setServerAccountInfo(info);
    p->dirty = 1;
    if (u.commitWanted && g_settings) g_settings->commit();
}

} // namespace

ChallengeUpdater* challenge_upload_make(void* profile) {
    if (!profile) return nullptr;
    auto* u = new ChallengeUpdater(OnlineAccount(), OnlineProgress());
    u->owner = profile;
    u->onStart = take_values;
    u->onReply = take_reply;
    return u;
}

void challenge_upload_install() {
    g_challengeUpdaterFactory = challenge_upload_make;
}

bool challenge_upload_start() {
    CampaignPlayer* p = g_currentCampaignPlayer;
    if (!p || p->mail.empty() || !g_settings || !g_settings->services.netRecordsHost[0])
        return false;
    // The old updater goes first, because its global pointer is overwritten next.
    challenge_updater_free();
    g_challengeUpdater = challenge_upload_make(p);
    g_challengeUpdater->state = CHALLENGE_UPDATE_START;
    return true;
}
