#pragma once
// The current profile's online account through the waiting screen (state
// 71): sign-in (login_init, then login_ext2, login, nick or trusted by the
// sign-in purpose), registration, the reply reader that moves the profile's
// account state and shows the service's notices, the advertisement picture
// downloads after a sign-in, and the answers of the account questions.
// Nothing is sent while no records address is set (the default): a sign-in
// then goes straight on as without a login. The profile's password piece,
// session and server values never reach a log.

#include <cstdint>
#include <string>

// Whether account requests can be sent (a records address is set).
bool campaign_net_requests_available();

// The shared request block and client aimed at the records service, with
// the waiting text 980, the reply reader and the failure notice 978/979;
// false (nothing prepared) without a records address.
bool campaign_net_request_prepare();
// The registration of the current profile (nick, e-mail and piece in plain,
// as the service asks); the caller sets account state 2 and goes to 71.
bool campaign_net_request_register();
// The registration from the account screen, on the way back to
// returnState: the first one of a run over plain HTTP is preceded by a
// notice that says so, whose OK sends it (Cancel sends nothing). Sets
// account state 2 when sent. The state to go to: 71, the notice (35), or
// returnState when nothing can be sent.
int32_t campaign_net_start_register(int32_t returnState);
// At shutdown: a program started again in the same process tells its first
// registration about plain HTTP again.
void campaign_net_end_run();
// Sets the current profile's sign-in purpose (7 sign-in, 8 nick change, 9
// records-host application) and account state 6, and prepares login_init.
bool campaign_net_request_login_init(int32_t purpose);
// The sign-in of the current profile on the way to nextState: the state to
// go to now (71 while requests can be sent, else nextState itself). The
// wait screen's failure state and the notices' return state are
// failureState.
int32_t campaign_net_start_login(int32_t failureState, int32_t nextState);

// The nick the nick-change request sends.
extern std::string g_campaignNewNick;
// Where the notices of a reply go on to (the screen that asked).
extern int32_t g_campaignNoticeReturnState;

// The reply reader of every account request (HttpReplyReader).
int campaign_net_account_reply(void* argument, const char* reply, int32_t length);

// The advertisement pictures of the current profile's account block: the
// next missing one is prepared as a download in the request block; stage 4
// when none is left. The stage (0..4) starts over with campaign_net_advert_start.
void campaign_net_advert_start();
void campaign_net_advert_next();
int32_t campaign_net_advert_stage();
// The reader of a picture download: a whole "HTTP/1.1 200 OK" reply is
// written over the stage's local file (a reply shorter than its
// Content-Length is refused); then the next download. Always 1.
int campaign_net_advert_reply(void* argument, const char* reply, int32_t length);

// The e-mail the account-change question's answer applies ("" for none).
extern std::string g_campaignKeptMail;
// The account-change question's answer (QuestionCallback): on yes an e-mail
// that differs from the challenge progress's owner resets the progress and
// becomes the profile's with account state 5; an empty one resets the
// progress and sets account state 0. The kept e-mail is cleared either way.
int campaign_net_account_change_answer(int answer, void* argument);
// The answer to "sign in with the existing account?" after a registration
// found the e-mail known: yes gives account state 5 with the account
// password cleared.
int campaign_sign_in_existing_answer(int answer, void* profile);
