#include "online/challenge_updater_standin.h"

ChallengeUpdater* g_challengeUpdater = nullptr;
