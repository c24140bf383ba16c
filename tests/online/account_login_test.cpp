// Account requests against the service double on loopback: a login is
// login_init then the second request chosen by the target, and the login
// state follows each reply (error codes, a wrong check, silence), with the
// state before a "for now" failure restored by the next reply; registration,
// nick change and the trusted request reach the service as it asks.
#include "online/account_requests.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../net/net_test_support.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "online/http_client.h"
#include "service_double.h"

namespace {

const char MAIL[] = "pilkki@example.org";
const char PIECE[] = "pala";

// Each test gets its own Settings and account. An account changed by one step, such as a new nick
// or session, carries over to the next login of the same test.
class AccountLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_settings;
        // The global is pointed at the fixture's own settings, so the host and port that
        // useService() writes vanish with the fixture. TearDown() puts the old pointer back.
        g_settings = &settings;
        text_table_create();
        account.mail = MAIL;
        account.piece = PIECE;
        account.clientId = "AbCdEfGhI";
        account.nick = "Ahven";
    }
    void TearDown() override {
        text_table_free();
        g_settings = saved;
    }
    // Each ServiceDouble has its own port, so this has to be called again whenever a test makes a
    // new one, and before account_request_prepare().
    void useService(const ServiceDouble& service) {
        ASSERT_GT(service.port, 0);
        std::snprintf(settings.services.netRecordsHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
        settings.services.netRecordsPort = service.port;
    }
    // One exchange of the composed request; the reply read.
    AccountReply exchange(HttpClient& client) {
        client.connect();
        bool sent = false;
        wait_until(
            [&] {
                // The condition is polled many times, so the flag keeps the request from being
                // sent twice while the client stays connected.
                if (!sent && client.state() == NET_STATE_CONNECTED) {
                    client.send(true);
                    sent = true;
                }
                // The client falls back to NET_STATE_NONE when the exchange is over. The
                // timedOut() half is what ends the wait when the service stays silent.
                return client.state() == NET_STATE_NONE || client.timedOut();
            },
            4000);
        // The client id is passed in because the reply's check digest is computed over it as well
        // as over the values.
        return account_reply_read(client.takeReply(), account.clientId, 1);
    }
    // login_init and, when asked, the second request; the final state.
    void login(AccountLogin& state, const char* newNick = "Hauki") {
        // One client serves both requests, so account_request_prepare() is run again before the
        // second is composed.
        HttpClient client;
        ASSERT_TRUE(account_request_prepare(client));
        account_request_login_init(client, account);
        // The state is set before the reply is judged, because account_login_advance() works from
        // the state it finds. An unanswered login_init therefore leaves LOGIN_INIT_SENT in
        // "remembered".
        state.state = LOGIN_INIT_SENT;
        AccountReply r = exchange(client);
        // The second request is composed from the account, and the password digest uses the
        // account's s and c, so the first reply's values must be taken before it is built.
        account_take_values(r, &account);
        const AccountNext next = account_login_advance(state, r);
        // A login that stops at login_init, as in the "silent" case, returns here and leaves
        // lastReply as it was.
        if (next == ACCOUNT_NEXT_NONE) return;
        ASSERT_TRUE(account_request_prepare(client));
        if (next == ACCOUNT_NEXT_SECOND_LOGIN) account_request_login(client, account);
        if (next == ACCOUNT_NEXT_NICK) account_request_nick(client, account, newNick);
        if (next == ACCOUNT_NEXT_TRUSTED) account_request_trusted(client, account);
        r = exchange(client);
        account_take_values(r, &account);
        lastReply = r;
        account_login_advance(state, r);
    }
    // Arguments that make the service double know one account, as mail, piece and nick joined by
    // commas. They match what SetUp() puts in the account.
    static std::vector<std::string> known() {
        return {"--account", std::string(MAIL) + "," + PIECE + ",Ahven"};
    }

    Settings* saved = nullptr;
    Settings settings;
    OnlineAccount account;
    AccountReply lastReply;
};

} // namespace

// The "remembered" column tells how far a login got. With "error1" login_init succeeds and the
// second request fails, so LOGIN_TARGET_LOGIN is kept; with "silent" the first request already
// fails. "badcheck" still signs in, because a mismatched check drops the covered values but not
// the login.
TEST_F(AccountLoginTest, TheLoginStateFollowsEachReply) {
    struct Case {
        const char* mode;
        int32_t state, remembered;
    };
    const Case cases[] = {
        {"ok", LOGIN_SIGNED_IN, LOGIN_NONE},          {"badcheck", LOGIN_SIGNED_IN, LOGIN_NONE},
        {"error1", LOGIN_LATER, LOGIN_TARGET_LOGIN},  {"error2", LOGIN_LATER, LOGIN_TARGET_LOGIN},
        {"error3", LOGIN_LATER, LOGIN_TARGET_LOGIN},  {"error7", LOGIN_REFUSED, LOGIN_NONE},
        {"error8", LOGIN_WRONG_PASSWORD, LOGIN_NONE}, {"error9", LOGIN_REFUSED, LOGIN_NONE},
        {"silent", LOGIN_LATER, LOGIN_INIT_SENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ServiceDouble service(c.mode, 1.0, known());
        useService(service);
        AccountLogin state;
        login(state);
        EXPECT_EQ(state.state, c.state);
        EXPECT_EQ(state.remembered, c.remembered);
    }
    // A wrong piece is refused by the service's own digest check.
    ServiceDouble service("ok", 1.0, known());
    useService(service);
    // The double still knows the account under PIECE, so the digests differ and the outcome is the
    // same state as for error code 8.
    account.piece = "väärä";
    AccountLogin state;
    login(state);
    EXPECT_EQ(state.state, LOGIN_WRONG_PASSWORD);
}

TEST_F(AccountLoginTest, AForNowFailureIsUndoneByTheNextReply) {
    AccountLogin state;
    state.state = LOGIN_TARGET_LOGIN;
    AccountReply later;
    // Code 2 is also what account_reply_read() gives for an empty reply, so this stands for a
    // silent service too.
    later.errorCode = 2;
    account_login_advance(state, later);
    EXPECT_EQ(state.state, LOGIN_LATER);
    AccountReply ok;
    ok.ok = true;
    account_login_advance(state, ok);
    EXPECT_EQ(state.state, LOGIN_SIGNED_IN);

    // The same code 2 leads to a different waiting state here, because the request under way was a
    // registration. Code 3 is then judged as a registration reply and is final, while in a login
    // it means LOGIN_LATER.
    state.state = LOGIN_REGISTER_SENT;
    account_login_advance(state, later);
    EXPECT_EQ(state.state, LOGIN_REGISTER_LATER);
    AccountReply exists;
    exists.errorCode = 3;
    account_login_advance(state, exists);
    EXPECT_EQ(state.state, LOGIN_REGISTER_FAILED);
}

TEST_F(AccountLoginTest, RegistrationNickChangeAndTrustedRequestReachTheService) {
    // This double starts without a known account. The registration below creates it, so the nick
    // and trusted logins depend on running after it.
    ServiceDouble service;
    useService(service);
    HttpClient client;
    ASSERT_TRUE(account_request_prepare(client));
    account_request_register(client, account, 1);
    AccountLogin state;
    state.state = LOGIN_REGISTER_SENT;
    account_login_advance(state, exchange(client));
    EXPECT_EQ(state.state, LOGIN_REGISTERED);
    // The same e-mail again: code 3, the account exists.
    ASSERT_TRUE(account_request_prepare(client));
    account_request_register(client, account, 1);
    const AccountReply again = exchange(client);
    EXPECT_EQ(again.errorCode, 3);
    ASSERT_EQ(service.count("reg"), 2u);
    EXPECT_NE(service.requests()[0].find("lang=en"), std::string::npos);

    AccountLogin nick;
    // The target does not change login_init; it decides which request account_login_advance() asks
    // for next.
    nick.target = LOGIN_TARGET_NICK;
    login(nick, "Hauki");
    EXPECT_EQ(nick.state, LOGIN_SIGNED_IN);
    EXPECT_EQ(account.nick, "Hauki");

    AccountLogin trusted;
    trusted.target = LOGIN_TARGET_TRUSTED;
    login(trusted);
    EXPECT_EQ(trusted.state, LOGIN_SIGNED_IN);
    EXPECT_EQ(lastReply.trusted, 1);
    // The double is shared by the whole test, so a count of one shows that neither login sent the
    // other's request.
    EXPECT_EQ(service.count("nick"), 1u);
    EXPECT_EQ(service.count("trusted"), 1u);
}
