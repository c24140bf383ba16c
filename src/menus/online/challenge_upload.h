#pragma once
// The challenge screens' upload of a profile's challenge progress: each try
// takes the profile's account and progress afresh, and each reply's values
// come back into the same profile (and no other).

class ChallengeUpdater;

// The updater of a profile (null without one); the challenge screens start it.
ChallengeUpdater* challenge_upload_make(void* profile);
// Puts challenge_upload_make in g_challengeUpdaterFactory.
void challenge_upload_install();
// Starts the upload of the current profile when it has an account e-mail
// and a records address is set; false (nothing started) otherwise.
bool challenge_upload_start();
