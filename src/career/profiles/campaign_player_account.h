#pragma once
// The online account a profile speaks for in the service requests: its
// e-mail, password piece, the server values of its sign-in, its id, nick
// and trusted level. The values are secrets: copies never reach a log.

#include "career/profiles/campaign_player.h"
#include "online/account_requests.h"

inline OnlineAccount campaign_player_account(const CampaignPlayer& p) {
    OnlineAccount a;
    a.mail = p.mail;
    a.piece = p.accountPassword;
    a.session = p.signInTexts[0];
    a.s = p.signInTexts[1];
    a.c = p.signInTexts[2];
    a.clientId = p.randomId;
    a.nick = p.nick;
    a.trusted = p.trusted;
    return a;
}
