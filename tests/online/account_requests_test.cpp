// The account reply reader: the "check" covers only what came before it,
// values are bounded to their fields and refused with control bytes, the
// trusted level and the error codes read as the service means them.
#include "online/account_requests.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char CLIENT[] = "AbCdEfGhI";

std::string reply(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
}

// The check of twenty words (s0 = medal, the rest 0) and the h_ values.
std::string check(uint32_t medal, const std::string& advert) {
    std::string covered = std::string(ACCOUNT_CHECK_WORD) + CLIENT + std::to_string(medal);
    for (int n = 1; n < 20; ++n)
        covered += "0";
    return account_sha1_hex(covered + advert);
}

} // namespace

TEST(AccountReply, TheCheckCoversOnlyTheValuesBeforeIt) {
    const std::string before =
        "status=ok\ns0=12\nh_m=4\nh_t=Hei\\maailma\ncheck=" + check(12, "4Hei\\maailma") + "\n";
    AccountReply r = account_reply_read(reply(before + "s1=99\nh_a3=http://x/c.jpg\n"), CLIENT, 1);
    EXPECT_TRUE(r.ok);
    ASSERT_TRUE(r.checkMatched);
    EXPECT_EQ(r.medals[0], 12u);
    EXPECT_EQ(r.medals[1], 0u);
    EXPECT_EQ(r.block.h_m, 4);
    EXPECT_EQ(r.block.h_t, "Hei\nmaailma");
    EXPECT_TRUE(r.block.h_a3.empty());

    // One value changed under the same check: nothing it covers is taken,
    // while the session still is.
    r = account_reply_read(reply("status=ok\nsession=abc\ns0=13\nh_m=4\nh_t=Hei\\maailma\ncheck=" +
                                 check(12, "4Hei\\maailma") + "\n"),
                           CLIENT, 1);
    EXPECT_TRUE(r.checkSeen);
    EXPECT_FALSE(r.checkMatched);
    EXPECT_EQ(r.medals[0], 0u);
    EXPECT_EQ(r.block.valid, 0);
    EXPECT_EQ(r.session, "abc");
}

TEST(AccountReply, ValuesAreBoundedAndControlBytesRefused) {
    struct Case {
        std::string body;
        bool session;
        bool nick;
    };
    const Case cases[] = {
        {"session=" + std::string(99, 'a') + "\nnick=" + std::string(49, 'n') + "\n", true, true},
        {"session=" + std::string(100, 'a') + "\nnick=" + std::string(50, 'n') + "\n", false,
         false},
        {"session=a\x01"
         "b\nnick=x\x7fy\n",
         false, false},
    };
    for (const Case& c : cases) {
        const AccountReply r = account_reply_read(reply(c.body), CLIENT, 1);
        EXPECT_EQ(r.hasSession, c.session) << c.body;
        EXPECT_EQ(r.hasNick, c.nick) << c.body;
        OnlineAccount account;
        account.session = "old";
        account_take_values(r, &account);
        EXPECT_EQ(account.session == "old", !c.session);
    }
}

TEST(AccountReply, TrustedLevelsAndErrorCodes) {
    struct Case {
        const char* body;
        int32_t trusted, errorCode;
        const char* errorText;
    };
    const Case cases[] = {
        {"status=ok\ntrusted=a\n", 2, 0, ""},
        {"status=ok\ntrusted=1\n", 1, 0, ""},
        {"status=ok\ntrusted=yes\n", 0, 0, ""},
        {"status=error\nerror_code:9\nerror_en: Banned\n", 0, 9, "Banned"},
        {"status=error\nerror_en: Later\n", 0, 1, "Later"},
        {"status=error\nerror_code:0\n", 0, 1, ""},
    };
    for (const Case& c : cases) {
        const AccountReply r = account_reply_read(reply(c.body), CLIENT, 1);
        EXPECT_EQ(r.trusted, c.trusted) << c.body;
        EXPECT_EQ(r.errorCode, c.errorCode) << c.body;
        EXPECT_EQ(r.errorText, c.errorText) << c.body;
    }
    const AccountReply none = account_reply_read("", CLIENT, 1);
    EXPECT_FALSE(none.replied);
    EXPECT_EQ(none.errorCode, 2);
}

TEST(AccountDigest, ThePasswordDigestIsNestedAndTheCompareIsExact) {
    OnlineAccount a;
    a.s = "S";
    a.c = "C";
    // An empty piece still gives a digest.
    EXPECT_EQ(account_password_digest(a), account_sha1_hex(account_sha1_hex("S") + "C"));
    EXPECT_EQ(account_sha1_hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_TRUE(account_equal_constant_time("abc", "abc"));
    EXPECT_FALSE(account_equal_constant_time("abc", "abd"));
    EXPECT_FALSE(account_equal_constant_time("abc", "abcd"));
    EXPECT_FALSE(account_equal_constant_time("", "a"));
}
