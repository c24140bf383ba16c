/*
 * Carries out the current campaign player's account traffic: registration, sign-in and the
 * advertisement pictures that may follow. The start functions compose a request in the shared
 * g_httpClient and g_httpRequest and return the menu state to go to; the answer comes back through
 * the reader stored in the request. campaign_net_account_reply moves the login state kept in the
 * profile forward and may compose a second request or start the pictures, which continue the same
 * wait through requestAgain. campaign_net_request_prepare has to run before an account request is
 * composed, as it sets the target, the reader and the texts.
 */
#include "menus/online/campaign_net.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "career/challenge/challenge_game.h"
#include "career/profiles/campaign_player.h"
#include "career/profiles/campaign_player_account.h"
#include "core/atomic_file.h"
#include "core/charset.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "menus/campaign/campaign_shared.h"
#include "menus/frontend/question_dialog.h"
#include "online/account_requests.h"
#include "online/http_client.h"
#include "online/http_request.h"
#include "ui/states/menu_states.h"

// Read only when the second request of a nick change is composed, so it must be set before the
// sign-in starts and kept until the first reply has come.
std::string g_campaignNewNick;
// Where a notice or question raised by a reply leads afterwards. It is set when the request
// starts, because the reader is not told which screen began it.
int32_t g_campaignNoticeReturnState = MENU_CAMPAIGN_PLAYER_EDIT;
// The e-mail that the pending account-change question is about; the answer takes it and clears it.
// Empty means that the account is given up.
std::string g_campaignKeptMail;

namespace {

constexpr int32_t TEXT_UNREACHABLE = 978, TEXT_TRY_AGAIN = 979, TEXT_CONNECTING = 980,
                  TEXT_CREATING = 981, TEXT_RECORDS_TITLE = 982, TEXT_ACTIVATION_SENT = 987,
                  TEXT_CHECK_JUNK = 988, TEXT_NICK_CHANGED = 989, TEXT_RECORDS_HOST = 990,
                  TEXT_SIGN_IN_EXISTING = 1007;
constexpr int32_t REGISTER_TIMEOUT_S = 62;
constexpr int32_t ADVERT_DONE = 4;
// The longest picture reply taken, its header included.
constexpr int64_t ADVERT_REPLY_LIMIT = 4 * 1024 * 1024;

// The state before a "for now" failure (3 or 12), restored by the next reply.
int32_t g_rememberedLoginState = LOGIN_NONE;
// 0 before the first picture, 1 to 3 while that picture is being handled, ADVERT_DONE when no
// download is under way.
int32_t g_advertStage = ADVERT_DONE;

int language() {
    return g_textTable ? g_textTable->language : 0;
}

// A notice of one OK button that goes on to the notice-return state.
void notice(const char* title, const char* text) {
    menu_set_question_texts(title, text, nullptr, nullptr, nullptr);
    question_mode = QUESTION_OK;
    // Cleared so that the callback of an earlier question does not run on this notice's OK.
    question_callback = nullptr;
    question_ok_state = question_cancel_state = g_campaignNoticeReturnState;
}

// The second request of a sign-in, by its purpose.
void compose_second(CampaignPlayer& p, AccountNext next) {
    if (!campaign_net_request_prepare()) return;
    // Read from the profile afresh: campaign_net_account_reply has by now written the first
    // reply's session, s and c into it.
    const OnlineAccount a = campaign_player_account(p);
    HttpClient& client = *g_httpClient;
    switch (next) {
    case ACCOUNT_NEXT_SECOND_LOGIN: {
        OnlineProgress progress;
        if (p.challenge) {
            // If the medals do not pack, the grades are not tried, and the plain login below goes
            // out without any progress.
            progress.packed = p.challenge->packMedalBits(progress.medals) &&
                              p.challenge->packGradeBits(progress.grades);
            progress.syncValue = p.challenge->syncValue;
            progress.ownerMail = p.challenge->ownerLogin;
        }
        if (!progress.packed) {
            account_request_login(client, a);
            break;
        }
        // Another account's progress is not sent as this one's.
        const bool foreign = !progress.ownerMail.empty() && progress.ownerMail != p.mail;
        account_request_login_ext2(client, a, foreign ? 0 : ACCOUNT_PROGRESS_WORDS, progress);
        break;
    }
    case ACCOUNT_NEXT_NICK:
        account_request_nick(client, a, g_campaignNewNick.c_str());
        break;
    case ACCOUNT_NEXT_TRUSTED:
        account_request_trusted(client, a);
        break;
    default:
        account_request_login(client, a);
        break;
    }
    g_httpRequest.requestAgain = true;
}

// What a reply whose "check" matched brings into the profile.
void take_checked(CampaignPlayer& p, const AccountReply& r) {
    if (p.challenge) {
        // True when the owner is about to change. It must be worked out before setOwnerMail
        // overwrites the old one.
        const bool owner = p.challenge->ownerLogin != p.mail;
        p.challenge->setOwnerMail(p.mail.c_str());
        // Both results are stored before they are tested: calling the two inside the || below
        // would skip the grades whenever the medals had changed.
        const bool medals = p.challenge->applyMedalBits(r.medals);
        const bool grades = p.challenge->applyGradeBits(r.grades);
        if (owner || medals || grades || r.change != 0) {
            // The sync value goes back to 0, and the settings are saved, only when the owner,
            // medals or grades changed or the reply reports a change.
            p.challenge->setSyncValue(0);
            if (g_settings) g_settings->commit();
        }
    }
    // Copied even when the profile has no challenge game; the picture addresses h_a1 to h_a3 used
    // by the downloads come from here.
    ServerAccountInfo info;
    info.valid = r.block.valid;
    info.h_m = r.block.h_m;
    info.h_f = r.block.h_f;
    info.h_t = r.block.h_t;
    info.h_a1 = r.block.h_a1;
    info.h_a2 = r.block.h_a2;
    info.h_a3 = r.block.h_a3;
    info.h_ed = r.block.h_ed;
    p.setServerAccountInfo(info);
}

// The service's refusal in its own words: a known e-mail at registration
// asks whether to sign in with it, anything else is a notice.
void show_refusal(CampaignPlayer& p, const AccountReply& r) {
    // Without an error text the request keeps its own failure notice and failure state.
    if (r.errorText.empty()) return;
    if (p.accountState == LOGIN_REGISTER_SENT && r.errorCode == 3) {
        menu_set_question_texts(r.errorText.c_str(), get_text(TEXT_SIGN_IN_EXISTING), nullptr,
                                nullptr, nullptr);
        question_mode = QUESTION_YES_NO;
        question_callback = campaign_sign_in_existing_answer;
        // The question keeps a bare pointer to the profile, so the profile must outlive the
        // answer.
        question_callback_arg = &p;
        question_ok_state = question_cancel_state = g_campaignNoticeReturnState;
    } else {
        notice(get_text(TEXT_RECORDS_TITLE), r.errorText.c_str());
    }
    // The question replaces the general failure notice; the failed request then leads to the texts
    // set above.
    g_httpRequest.failureNotice = false;
    g_httpRequest.failureState = MENU_QUESTION;
}

// A "200 OK" reply's body when it is whole; false for anything else.
bool whole_picture(const std::string& reply, std::string* body) {
    // A 1.0 server's "200 OK" is as good as a 1.1 one's.
    if (reply.rfind("HTTP/1.1 200 OK", 0) != 0 && reply.rfind("HTTP/1.0 200 OK", 0) != 0)
        return false;
    // The first empty line ends the header; what follows it is the picture.
    const size_t end = reply.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    *body = reply.substr(end + 4);
    if (body->empty()) return false;
    std::string length;
    // Only the header is searched, so bytes of the picture cannot pass for a length. A reply
    // without the field is accepted with whatever non-empty body it has.
    if (http_reply_search(reply.substr(0, end), "Content-Length:", &length)) {
        char* stop = nullptr;
        const long long expected = std::strtoll(length.c_str(), &stop, 10);
        // No digits, a negative number or a different size refuses the reply: an announced 5000
        // with 4990 bytes received is a broken transfer and must not be saved, since a file that
        // exists is not fetched again.
        if (stop == length.c_str() || expected < 0 ||
            static_cast<unsigned long long>(expected) != body->size())
            return false;
    }
    return true;
}

// "http://host[:port]/path" into the request block; false for any other form.
bool aim_at(const std::string& address) {
    const std::string scheme = "http://";
    if (address.rfind(scheme, 0) != 0) return false;
    const size_t slash = address.find('/', scheme.size());
    // Without a slash the whole rest is the host.
    std::string host = address.substr(
        scheme.size(), slash == std::string::npos ? std::string::npos : slash - scheme.size());
    int32_t port = 80;
    // "host:8080" has its colon at 4, which gives port 8080 and cuts the name to "host". Text that
    // is no number gives 0 and is refused below.
    const size_t colon = host.find(':');
    if (colon != std::string::npos) {
        port = static_cast<int32_t>(std::strtol(host.c_str() + colon + 1, nullptr, 10));
        host.resize(colon);
    }
    // The checks come before the first assignment, so a refused address leaves the shared request
    // as it was.
    if (host.empty() || port <= 0 || port > 65535) return false;
    g_httpRequest.host = host;
    g_httpRequest.port = port;
    // The whole address is kept as the path, not just the part after the host.
    g_httpRequest.path = address;
    return true;
}

// Any stage other than 1 or 2 gives the third address, so callers have to keep to 1 to 3.
const std::string& advert_address(const CampaignPlayer& p, int32_t stage) {
    return stage == 1 ? p.account.h_a1 : stage == 2 ? p.account.h_a2 : p.account.h_a3;
}

// A stage outside 1 to 3 gives an empty path, which both callers take as no file to look for or
// write.
std::string advert_path(const CampaignPlayer& p, int32_t stage) {
    std::string paths[3];
    p.advertPicturePaths(&paths[0], &paths[1], &paths[2]);
    return stage >= 1 && stage <= 3 ? paths[stage - 1] : std::string();
}

} // namespace

bool campaign_net_requests_available() {
    return g_settings && g_settings->services.netRecordsHost[0] && g_httpClient;
}

// Points the shared request at the account service. account_request_prepare fills in the client's
// target first, and the request then copies it. False means that no request may be composed.
bool campaign_net_request_prepare() {
    if (!campaign_net_requests_available()) return false;
    if (!account_request_prepare(*g_httpClient)) return false;
    HttpRequest& r = g_httpRequest;
    r.host = g_httpClient->host;
    r.port = g_httpClient->port;
    r.path = g_httpClient->path;
    r.method = HTTP_POST;
    r.waitText = get_text(TEXT_CONNECTING);
    r.reader = campaign_net_account_reply;
    r.readerArgument = nullptr;
    // Puts the usual limit back after a picture download, which raises it.
    r.replyLimit = HTTP_REPLY_LIMIT;
    http_wait_set_result_texts(true, get_text(TEXT_UNREACHABLE), get_text(TEXT_TRY_AGAIN));
    return true;
}

bool campaign_net_request_register() {
    CampaignPlayer* p = g_currentCampaignPlayer;
    if (!p || !campaign_net_request_prepare()) return false;
    // These settings must follow the preparation, which has just written the general connecting
    // text.
    g_httpRequest.waitText = get_text(TEXT_CREATING);
    g_httpRequest.timeoutSeconds = REGISTER_TIMEOUT_S;
    g_httpRequest.cancelAfterCountdown = true;
    account_request_register(*g_httpClient, campaign_player_account(*p), language());
    return true;
}

namespace {

// The registration's plain-HTTP notice is shown once a run.
bool g_plainRegistrationNoticeShown = false;
// Kept for the question's callback, which is handed only the answer.
int32_t g_registrationReturnState = MENU_CAMPAIGN_PLAYER_EDIT;

// The account service's address is http:// (no TLS): the e-mail and the
// password piece of a registration go in the clear.
bool registration_over_plain_http() {
    // A client of its own takes the address, so the check leaves the shared one untouched.
    HttpClient probe;
    if (!account_request_prepare(probe)) return false;
    return strncasecmp(probe.path.c_str(), "http://", 7) == 0;
}

// Returns the waiting screen's state, or returnState unchanged when no request could be made. The
// profile is marked as sent only once the request has been composed.
int32_t send_registration(int32_t returnState) {
    CampaignPlayer* p = g_currentCampaignPlayer;
    if (!p || !campaign_net_request_register()) return returnState;
    p->accountState = LOGIN_REGISTER_SENT;
    p->dirty = 1;
    // Success and failure both lead back to the caller's screen unless the reply has something to
    // show; then it puts MENU_QUESTION in their place.
    g_httpRequest.successState = g_httpRequest.failureState = returnState;
    g_campaignNoticeReturnState = returnState;
    return MENU_HTTP_CONNECT;
}

int plain_registration_answer(int answer, void*) {
    // Replaces the return state set by campaign_net_start_register with the one send_registration
    // gives. Any other answer leaves it alone and nothing is sent.
    if (answer == 1) question_ok_state = send_registration(g_registrationReturnState);
    return 0;
}

// The notice's lines in the game's character set.
void set_plain_registration_texts() {
    const bool finnish = g_textTable && g_textTable->language == LANG_FINNISH;
    // Writable copies are needed because the character set conversion changes the text in place.
    char lines[3][160];
    std::snprintf(lines[0], sizeof lines[0], "%s",
                  finnish ? "Rekister\xf6inti l\xe4hett\xe4\xe4 s\xe4hk\xf6postiosoitteen ja "
                            "salasanan"
                          : "Registration sends your e-mail address and password");
    std::snprintf(lines[1], sizeof lines[1], "%s",
                  finnish ? "salaamattomana (HTTP) verkkoenn\xe4tyspalveluun."
                          : "unencrypted (plain HTTP) to the network records service.");
    std::snprintf(lines[2], sizeof lines[2], "%s",
                  finnish ? "\xc4l\xe4 k\xe4yt\xe4 salasanaa, jota k\xe4yt\xe4t muualla."
                          : "Do not use a password you use anywhere else.");
    for (char* line : lines)
        charset_latin1_to_game(line);
    menu_set_question_texts(get_text(TEXT_RECORDS_TITLE), lines[0], lines[1], lines[2], nullptr);
}

} // namespace

// Lets the notice appear again at the next run's first registration.
void campaign_net_end_run() {
    g_plainRegistrationNoticeShown = false;
}

int32_t campaign_net_start_register(int32_t returnState) {
    if (!campaign_net_requests_available()) return returnState;
    if (!g_plainRegistrationNoticeShown && registration_over_plain_http()) {
        // Set when the notice is put up, not when it is accepted, so a later registration in the
        // same run is sent without asking again.
        g_plainRegistrationNoticeShown = true;
        debug_log_line("Account registration goes over plain HTTP: notice shown");
        set_plain_registration_texts();
        question_mode = QUESTION_OK_CANCEL;
        question_callback = plain_registration_answer;
        question_callback_arg = nullptr;
        g_registrationReturnState = returnState;
        question_ok_state = question_cancel_state = returnState;
        return MENU_QUESTION;
    }
    return send_registration(returnState);
}

// Sends the first of the sign-in's requests. The purpose stored in the profile is what the reply
// later uses to choose the second one.
bool campaign_net_request_login_init(int32_t purpose) {
    CampaignPlayer* p = g_currentCampaignPlayer;
    if (!p || !campaign_net_request_prepare()) return false;
    p->signInPurpose = purpose;
    p->accountState = LOGIN_INIT_SENT;
    p->dirty = 1;
    account_request_login_init(*g_httpClient, campaign_player_account(*p));
    return true;
}

int32_t campaign_net_start_login(int32_t failureState, int32_t nextState) {
    // When no request can be made the menus go straight on to nextState, not to failureState, so
    // playing does not depend on the service.
    if (!campaign_net_request_login_init(LOGIN_TARGET_LOGIN)) return nextState;
    g_httpRequest.successState = nextState;
    g_httpRequest.failureState = failureState;
    g_campaignNoticeReturnState = failureState;
    return MENU_HTTP_CONNECT;
}

int campaign_net_account_reply(void*, const char* reply, int32_t length) {
    CampaignPlayer* p = g_currentCampaignPlayer;
    if (!p) return 0;
    // A null or empty reply is read as an empty text rather than skipped, so the login state below
    // is still updated after a failed connection.
    const std::string text = reply && length > 0 ? std::string(reply, length) : std::string();
    const AccountReply r = account_reply_read(text, p->randomId, language());

    // c, s, session, nick and key count as they come.
    OnlineAccount a = campaign_player_account(*p);
    account_take_values(r, &a);
    p->signInTexts[0] = a.session;
    p->signInTexts[1] = a.s;
    p->signInTexts[2] = a.c;
    if (r.hasNick && a.nick != p->nick) {
        p->setNick(a.nick.c_str());
        p->dirty = 1;
    }
    if (r.hasKey) p->accountNumber = static_cast<uint32_t>(r.key);
    if (r.checkMatched)
        take_checked(*p, r);
    else if (r.checkSeen)
        debug_log_line("Code NOT OK!");
    // Has to run before the login state moves on, as it tests for LOGIN_REGISTER_SENT to recognise
    // a refused registration.
    if (!r.ok) show_refusal(*p, r);

    AccountLogin login;
    login.state = p->accountState;
    login.target = p->signInPurpose;
    login.remembered = g_rememberedLoginState;
    const bool later = login.state == LOGIN_REGISTER_LATER || login.state == LOGIN_LATER;
    // The state this reply answers, taken before account_login_advance rewrites it. With
    // LOGIN_LATER in the profile and LOGIN_REGISTER_SENT remembered, it is LOGIN_REGISTER_SENT, so
    // a good reply still shows the activation notice.
    const int32_t from = later ? g_rememberedLoginState : login.state;
    const AccountNext next = account_login_advance(login, r);
    g_rememberedLoginState = login.remembered;
    p->accountState = login.state;
    p->dirty = 1;

    // A second request postpones the notices and pictures below until its own reply comes through
    // this same function.
    if (next != ACCOUNT_NEXT_NONE) {
        compose_second(*p, next);
    } else if (r.ok && from >= LOGIN_TARGET_LOGIN && from <= 10) {
        p->trusted = r.trusted;
        if (g_settings) g_settings->commit();
        if (from == LOGIN_TARGET_NICK || from == LOGIN_TARGET_TRUSTED) {
            notice(get_text(from == LOGIN_TARGET_NICK ? TEXT_NICK_CHANGED : TEXT_RECORDS_HOST),
                   nullptr);
            g_campaignNoticeReturnState = MENU_CAMPAIGN_PLAYER_EDIT;
            // notice() has already copied the older return state into both, so they are set again
            // here.
            question_ok_state = question_cancel_state = MENU_CAMPAIGN_PLAYER_EDIT;
            g_httpRequest.successState = MENU_QUESTION;
        } else if (!p->account.h_a3.empty()) {
            // Reached only when the profile has a third picture address. The finished sign-in's
            // request is then reused for the pictures.
            campaign_net_advert_start();
        }
    } else if (r.ok && from == LOGIN_REGISTER_SENT) {
        if (g_settings) g_settings->commit();
        g_campaignNoticeReturnState = MENU_CAMPAIGN_PLAYER_EDIT;
        // The return state is set just above because notice() copies it.
        notice(get_text(TEXT_ACTIVATION_SENT), get_text(TEXT_CHECK_JUNK));
        g_httpRequest.successState = MENU_QUESTION;
    }
    return r.ok ? 1 : 0;
}

void campaign_net_advert_start() {
    g_advertStage = 0;
    campaign_net_advert_next();
}

int32_t campaign_net_advert_stage() {
    return g_advertStage;
}

// Moves on from the current stage and returns either with a request composed or with ADVERT_DONE.
// From stage 0, with picture 1 on disk and picture 2 missing, the first pass goes to stage 1 and
// continues, and the second stops at stage 2 with its request ready.
void campaign_net_advert_next() {
    CampaignPlayer* p = g_currentCampaignPlayer;
    if (!p) {
        g_advertStage = ADVERT_DONE;
        return;
    }
    // The first missing picture from the current stage on.
    for (;;) {
        if (g_advertStage >= 3) {
            g_advertStage = ADVERT_DONE;
            return;
        }
        const int32_t stage = g_advertStage + 1;
        const std::string path = advert_path(*p, stage);
        g_advertStage = stage;
        // The first pictures are fetched only when missing; the third ends
        // the downloads once it is there.
        if (!path.empty() && file_exists(path.c_str())) {
            if (stage == 3) {
                g_advertStage = ADVERT_DONE;
                return;
            }
            continue;
        }
        // A picture without a path or a usable address is passed over; after the third the check
        // at the top of the loop ends the downloads.
        if (path.empty() || !aim_at(advert_address(*p, stage))) continue;
        HttpRequest& r = g_httpRequest;
        if (g_httpClient) {
            // The account request's parameters must not be sent along with the picture's GET.
            g_httpClient->clearParams();
            g_httpClient->method = HTTP_GET;
        }
        r.method = HTTP_GET;
        r.reader = campaign_net_advert_reply;
        r.readerArgument = nullptr;
        r.replyLimit = ADVERT_REPLY_LIMIT;
        r.requestAgain = true;
        return;
    }
}

// Returns 1 on every path, so a picture that fails does not turn the completed sign-in into a
// failure.
int campaign_net_advert_reply(void*, const char* reply, int32_t length) {
    CampaignPlayer* p = g_currentCampaignPlayer;
    if (!p || !reply || length <= 0) {
        g_advertStage = ADVERT_DONE;
        return 1;
    }
    std::string body;
    // The stage still names the picture that was asked for, so the path must be taken before
    // campaign_net_advert_next moves it on.
    const std::string path = advert_path(*p, g_advertStage);
    if (!path.empty() && whole_picture(std::string(reply, length), &body)) {
        if (atomic_write_file(path.c_str(), body.data(), body.size()) != 0)
            debug_log_line("Advertisement picture could not be saved.");
    } else {
        debug_log_line("Advertisement picture refused.");
    }
    // Goes on after a refused or unsaved picture too. As the stage only rises, that picture is not
    // asked for again in this round.
    campaign_net_advert_next();
    return 1;
}

int campaign_net_account_change_answer(int answer, void*) {
    const std::string mail = g_campaignKeptMail;
    // Cleared before the answer is looked at, so a declined question leaves no e-mail behind for
    // the next one.
    g_campaignKeptMail.clear();
    CampaignPlayer* p = g_currentCampaignPlayer;
    if (answer != 1 || !p) return 0;
    // Rebuilds the challenge game and saves the settings; a profile without one is left alone.
    auto reset_progress = [p] {
        if (!p->challenge) return;
        p->challenge->rebuild();
        p->challenge->setChangedMarks(true);
        if (g_settings) g_settings->commit();
    };
    if (mail.empty()) {
        reset_progress();
        p->accountState = ACCOUNT_NONE;
    } else {
        // Progress that already belongs to the entered e-mail is kept; with another owner it
        // starts over, so it is not carried into the new account.
        if (!p->challenge || mail != p->challenge->ownerLogin) reset_progress();
        p->setMail(mail.c_str());
        p->accountState = ACCOUNT_KNOWN;
    }
    p->dirty = 1;
    if (g_settings) g_settings->commit();
    return 0;
}

// The answer to the question from show_refusal, which passes the profile as the argument. Only
// answer 1 changes anything: the account becomes known and the password given for the refused
// registration is cleared.
int campaign_sign_in_existing_answer(int answer, void* profile) {
    auto* p = static_cast<CampaignPlayer*>(profile);
    if (answer != 1 || !p) return 0;
    p->accountState = ACCOUNT_KNOWN;
    p->setPassword("");
    p->dirty = 1;
    if (g_settings) g_settings->commit();
    return 0;
}
