// The challenge upload against the service double on loopback: login_init
// brings fresh server values, login_ext2 carries the medal and grade words
// under a password digest the service verifies; an unreachable service is
// tried three times, a refused second request fails with the service's
// text, and destroying the upload mid-way waits for its reply.
#include "online/challenge_updater.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "../net/net_test_support.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "service_double.h"

namespace {

const char MAIL[] = "pilkki@example.org";
const char PIECE[] = "salainen-pala";

// The fixture holds an account and a set of progress words with recognisable values. Tests either
// start the global upload or build a local one and put it in CHALLENGE_UPDATE_START themselves.
class ChallengeUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_settings;
        g_settings = &settings;
        text_table_create();
        account.mail = MAIL;
        account.piece = PIECE;
        account.clientId = "AbCdEfGhI";
        progress.packed = true;
        for (int n = 0; n < ACCOUNT_PROGRESS_WORDS; ++n) {
            // The top bit is set, so a word written as a signed number would show up as negative.
            // Both arrays hold a different value in each place, which lets a request be checked
            // for the order of its words.
            progress.medals[n] = 0x80000000u + n;
            progress.grades[n] = 1000u * n + 7;
        }
        progress.syncValue = 42;
    }
    void TearDown() override {
        // The upload goes first, while the text table and the settings still stand, because
        // destroying one in progress carries on until its reply is in.
        challenge_updater_free();
        text_table_free();
        g_settings = saved;
    }
    void useService(const ServiceDouble& service) {
        ASSERT_GT(service.port, 0) << "python3 could not start the service double";
        std::snprintf(settings.services.netRecordsHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
        settings.services.netRecordsPort = service.port;
    }
    static std::vector<std::string> known() {
        return {"--account", std::string(MAIL) + "," + PIECE + ",Ahven"};
    }
    // Drives the upload by calling step() until it ends. The limit has to leave room for three
    // tries and the waits between them.
    static bool run(ChallengeUpdater& u, int limitMs = 6000) {
        return wait_until(
            [&] {
                u.step();
                return u.state == CHALLENGE_UPDATE_DONE || u.state == CHALLENGE_UPDATE_FAILED;
            },
            limitMs);
    }
    static std::string field(const std::string& line, const std::string& key) {
        // The leading "&" makes the match start at a whole key, so a short one such as "t" or "c"
        // is not found at the end of a longer name. The two added below skip the "&" and the "=".
        const size_t at = line.find("&" + key + "=");
        if (at == std::string::npos) return "<none>";
        const size_t from = at + key.size() + 2;
        return line.substr(from, line.find('&', from) - from);
    }

    Settings* saved = nullptr;
    Settings settings;
    OnlineAccount account;
    OnlineProgress progress;
};

} // namespace

TEST_F(ChallengeUpdaterTest, TheProgressReachesTheServiceUnderAVerifiedDigest) {
    ServiceDouble service("ok", 1.0, known());
    useService(service);
    ChallengeUpdater* u = challenge_updater_start(account, progress);
    // The started upload is also the global one, which is why the test does not delete it;
    // TearDown() frees it.
    ASSERT_EQ(u, g_challengeUpdater);
    ASSERT_TRUE(run(*u));
    ASSERT_EQ(u->state, CHALLENGE_UPDATE_DONE) << u->statusText;
    const std::vector<std::string> lines = service.requests();
    ASSERT_EQ(lines.size(), 2u);
    // rfind() with position 0 can match only at the start, so this tests the prefix without
    // searching the line.
    EXPECT_EQ(lines[0].rfind("login_init ", 0), 0u);
    ASSERT_EQ(lines[1].rfind("login_ext2 ", 0), 0u);
    // Group 1 word 1 first, group 5 word 2 last, medals before grades.
    EXPECT_EQ(field(lines[1], "S1_1"), std::to_string(0x80000000u));
    // Each group has two words, so S5_2 is index (5 - 1) * 2 + 1 = 9. In the same way P3_1 below
    // is index 4, and 1000 * 4 + 7 = 4007.
    EXPECT_EQ(field(lines[1], "S5_2"), std::to_string(0x80000009u));
    EXPECT_EQ(field(lines[1], "P3_1"), "4007");
    EXPECT_EQ(field(lines[1], "t"), "42");
    EXPECT_EQ(field(lines[1], "c"), "AbCdEfGhI");
    // The reply's values took effect: the service's words, the block, the
    // owner, and the sync value reset for the new owner.
    EXPECT_TRUE(u->applied);
    EXPECT_EQ(u->progress.ownerMail, MAIL);
    EXPECT_EQ(u->progress.syncValue, 0);
    EXPECT_TRUE(u->commitWanted);
    EXPECT_EQ(u->block.valid, 1);
    EXPECT_EQ(u->block.h_m, 3);
    EXPECT_EQ(u->block.h_t, "Hei\nkalastaja");
    EXPECT_EQ(u->account.session.size(), 16u);
    EXPECT_EQ(u->account.nick, "Ahven");
    // The piece never went out, nor the server values s and c.
    for (const std::string& line : lines) {
        // The lines hold whole requests, so this covers each parameter. For s and c the "=" in
        // front limits the search to values.
        EXPECT_EQ(line.find(PIECE), std::string::npos);
        EXPECT_EQ(line.find("=" + u->account.s), std::string::npos) << line;
        EXPECT_EQ(line.find("=" + u->account.c), std::string::npos) << line;
    }
}

TEST_F(ChallengeUpdaterTest, AWrongPieceOrAnAlteredCheckIsRefused) {
    {
        ServiceDouble service("ok", 1.0, known());
        useService(service);
        // Only the client's copy changes; the double still knows PIECE, so its digest does not
        // match and its own refusal text comes back.
        account.piece = "väärä";
        ChallengeUpdater u(account, progress);
        u.state = CHALLENGE_UPDATE_START;
        ASSERT_TRUE(run(u));
        EXPECT_EQ(u.state, CHALLENGE_UPDATE_FAILED);
        EXPECT_EQ(u.statusText, "Wrong password");
    }
    {
        ServiceDouble service("badcheck", 1.0, known());
        useService(service);
        account.piece = PIECE;
        ChallengeUpdater u(account, progress);
        u.state = CHALLENGE_UPDATE_START;
        ASSERT_TRUE(run(u));
        // The service accepted the words, so the upload counts as done although its reply fails
        // the check. What the check covers is then left alone: no owner, the sync value still 42
        // and no valid block.
        EXPECT_EQ(u.state, CHALLENGE_UPDATE_DONE) << u.statusText;
        EXPECT_FALSE(u.applied);
        EXPECT_TRUE(u.progress.ownerMail.empty());
        EXPECT_EQ(u.progress.syncValue, 42);
        EXPECT_EQ(u.block.valid, 0);
    }
}

// An unreachable service gets no request and ends with text 978. "initerror2" shows three
// login_init requests, none followed by login_ext2. "error9" passes login_init and is refused at
// login_ext2, which is not tried again.
TEST_F(ChallengeUpdaterTest, FailuresAreTriedThreeTimesAndARefusedSecondRequestEndsIt) {
    struct Case {
        const char* mode;
        bool reachable;
        size_t inits, sends;
        const char* status; // null: text 978
    };
    const Case cases[] = {
        {"ok", false, 0, 0, nullptr},
        {"initerror2", true, 3, 0, "Try later"},
        {"error9", true, 1, 1, "Refused 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ServiceDouble service(c.mode, 1.0, known());
        useService(service);
        // Overrides the port that useService() has just set, so the connection fails although the
        // double is running.
        if (!c.reachable) settings.services.netRecordsPort = 1;
        ChallengeUpdater u(account, progress);
        u.state = CHALLENGE_UPDATE_START;
        const auto begin = std::chrono::steady_clock::now();
        ASSERT_TRUE(run(u));
        const auto took = std::chrono::steady_clock::now() - begin;
        EXPECT_EQ(u.state, CHALLENGE_UPDATE_FAILED);
        EXPECT_EQ(u.statusText, c.status ? std::string(c.status) : std::string(get_text(978)));
        EXPECT_EQ(service.count("login_init"), c.inits);
        EXPECT_EQ(service.count("login_ext2"), c.sends);
        // No second request means that the failure came at login_init or before it, where the
        // retries apply. Three tries have two waits between them, together at least two seconds.
        if (c.sends == 0) {
            EXPECT_EQ(u.retries, 3);
            EXPECT_GE(took, std::chrono::milliseconds(2000));
        }
    }
}

// useService() is left out on purpose here, so the settings keep their default address. The first
// step fails at once, without retries and without opening a connection.
TEST_F(ChallengeUpdaterTest, WithoutARecordsAddressNothingIsSent) {
    ChallengeUpdater u(account, progress);
    u.state = CHALLENGE_UPDATE_START;
    u.step();
    EXPECT_EQ(u.state, CHALLENGE_UPDATE_FAILED);
    EXPECT_EQ(u.client.state(), NET_STATE_NONE);
}

TEST_F(ChallengeUpdaterTest, DestroyingDuringTheSecondRequestWaitsForItsReply) {
    ServiceDouble service("ok", 1.0, known());
    useService(service);
    // The callback captures nothing, so the count has to live outside it. A static keeps its value
    // when the test is repeated in one process, hence the reset below.
    static int replies;
    replies = 0;
    auto* u = new ChallengeUpdater(account, progress);
    u->onReply = [](ChallengeUpdater&) { ++replies; };
    u->state = CHALLENGE_UPDATE_START;
    // Stops after the first reply has been handled and while the second request is still
    // connecting, so the destructor has the sending and the waiting left to do.
    ASSERT_TRUE(wait_until(
        [&] {
            u->step();
            return u->state == CHALLENGE_UPDATE_SEND_CONNECTING;
        },
        3000));
    delete u;
    // One reply came before the delete and one during it. The destructor must call onReply while
    // the object is still usable.
    EXPECT_EQ(replies, 2);
    EXPECT_EQ(service.count("login_ext2"), 1u);
}
