/*
 * Installs a factory that allocates an idle updater tied to the given profile; nothing here
 * deletes it.
 */
#include "online/challenge_updater_standin.h"

ChallengeUpdater* g_challengeUpdater = nullptr;

namespace {
ChallengeUpdater* make_standin(void* profile) {
    if (!profile) return nullptr;
    auto* u = new ChallengeUpdater();
    u->owner = profile;
    return u;
}
} // namespace

ChallengeUpdater* (*g_challengeUpdaterFactory)(void* profile) = make_standin;
