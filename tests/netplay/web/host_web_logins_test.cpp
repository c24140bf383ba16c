// Guessing the web site's logins over loopback: a few wrong ones block the
// guessing address for minutes, many addresses together cannot guess at
// speed either, the right password from another address still opens the
// page, and the web logins' count is not the game password's.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "web_test_support.h"

namespace {

const char ADMIN_PASSWORD[] = "Jaakairaus";
const char GAME_PASSWORD[] = "avanto";

struct WebLoginTest : ::testing::Test {
    void SetUp() override {
        world.settings.HostDailyRecords = 0;
        // The listening server's own limits on connections per address are
        // its own tests' matter; here the logins' limits alone answer.
        world.settings.HostAttackDetection = 0;
        ASSERT_TRUE(host.startAndWait());
        port = host.port();
        host.setAdminPassword(ADMIN_PASSWORD);
        host.setHostPassword("Isanta");
        platform::clock_set_manual(true, platform::clock_now_us());
    }
    void TearDown() override { platform::clock_set_manual(false); }
    std::string status(const std::string& target, const std::string& user,
                       const std::string& password, int from) {
        return web_get(host, port, target, basic_auth(user, password), from).status;
    }
    std::string admin(const std::string& password, int from) {
        return status("/admin.html", "admin", password, from);
    }
    // What a player from 127.0.0.<from> typing the game password is answered.
    int32_t join(int from, const char* password) {
        HostPeer peer;
        if (!peer.connect(port, from)) return -1;
        RegisterRequest r = peer.request("Pilkkija");
        std::snprintf(r.joinPassword, sizeof r.joinPassword, "%s", password);
        return peer.registerAs(host, r);
    }
    HostWorld world;
    WebHost host{world.log.folder};
    int port = 0;
};

const char OK[] = "HTTP/1.1 200 OK";
const char NOT_AUTHORIZED[] = "HTTP/1.1 401 Not authorized";
const char TOO_MANY[] = "HTTP/1.1 429 Too Many Requests";

TEST_F(WebLoginTest, FiveWrongLoginsBlockTheAddressForFiveMinutes) {
    // A browser's first request carries no credentials: no guess.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(web_get(host, port, "/admin.html", "", 3).status, NOT_AUTHORIZED);
    // The admin's and the host's login and the poll count together.
    const std::string guesses[][3] = {{"/admin.html", "admin", "guess0"},
                                      {"/admin.html", "host", "guess1"},
                                      {"/refresh.html?id=00000001", "admin", "guess2"},
                                      {"/admin.html", "admin", "guess3"},
                                      {"/admin.html", "nobody", "guess4"}};
    for (const auto& g : guesses)
        EXPECT_EQ(status(g[0], g[1], g[2], 3), NOT_AUTHORIZED) << g[2];
    EXPECT_TRUE(world.log.has("Too many wrong web logins, address blocked for 5 minutes: "
                              "127.0.0.3"));
    // Now even the right password is refused from there, but not elsewhere.
    EXPECT_EQ(admin(ADMIN_PASSWORD, 3), TOO_MANY);
    EXPECT_EQ(status("/admin.html", "host", "Isanta", 3), TOO_MANY);
    EXPECT_EQ(admin(ADMIN_PASSWORD, 4), OK);
    platform::clock_advance_us(299000 * 1000LL);
    EXPECT_EQ(admin(ADMIN_PASSWORD, 3), TOO_MANY);
    platform::clock_advance_us(1000 * 1000LL);
    EXPECT_EQ(admin(ADMIN_PASSWORD, 3), OK);
    // The right login forgot the count: four wrong ones do not block again.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(admin("again", 3), NOT_AUTHORIZED);
    EXPECT_EQ(admin(ADMIN_PASSWORD, 3), OK);
    // No password reaches the log.
    for (const char* secret : {"guess", ADMIN_PASSWORD, "Isanta", "again"})
        EXPECT_FALSE(world.log.has(secret)) << secret;
}

TEST_F(WebLoginTest, ManyAddressesCannotGuessAtSpeedButTheRightPasswordOpens) {
    // Twenty addresses with one wrong guess each: no address is at its
    // limit, but all of them together are.
    for (int from = 10; from < 30; ++from)
        EXPECT_EQ(admin("guess" + std::to_string(from), from), NOT_AUTHORIZED) << from;
    EXPECT_TRUE(world.log.has("Too many wrong web logins from many addresses, web logins "
                              "guarded for 5 minutes."));
    // An address that guessed wrong is no longer heard out, even when it is
    // right this time.
    EXPECT_EQ(admin(ADMIN_PASSWORD, 10), TOO_MANY);
    EXPECT_EQ(admin("guess", 11), TOO_MANY);
    // A new address has one guess: a wrong one blocks it at once.
    EXPECT_EQ(admin("guess40", 40), NOT_AUTHORIZED);
    EXPECT_TRUE(world.log.has("address blocked for 5 minutes: 127.0.0.40"));
    EXPECT_EQ(admin(ADMIN_PASSWORD, 40), TOO_MANY);
    // The admin from an address of his own still gets in, at once and
    // again, and so does the host.
    EXPECT_EQ(admin(ADMIN_PASSWORD, 41), OK);
    EXPECT_EQ(admin(ADMIN_PASSWORD, 41), OK);
    EXPECT_EQ(status("/admin.html", "host", "Isanta", 42), OK);
    // Five quiet minutes later the guard is off: four wrong guesses from a
    // new address are heard out again.
    platform::clock_advance_us(300000 * 1000LL);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(admin("late" + std::to_string(i), 50), NOT_AUTHORIZED) << i;
    EXPECT_EQ(admin(ADMIN_PASSWORD, 50), OK);
}

TEST_F(WebLoginTest, WebLoginsAndTheGamePasswordKeepTheirOwnCounts) {
    host.setGamePassword(GAME_PASSWORD);
    // Four wrong web logins, then a player at the same address mistypes the
    // game password four times: neither count reaches its limit.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(admin("guess" + std::to_string(i), 5), NOT_AUTHORIZED);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(join(5, "avant"), static_cast<int32_t>(REGISTER_WRONG_PASSWORD)) << i;
    EXPECT_EQ(join(5, GAME_PASSWORD), static_cast<int32_t>(REGISTER_OK));
    EXPECT_TRUE(host.bans().entries.empty());
    // A web guesser blocked at the site is not banned from the game.
    EXPECT_EQ(admin("guess4", 5), NOT_AUTHORIZED);
    EXPECT_EQ(admin(ADMIN_PASSWORD, 5), TOO_MANY);
    EXPECT_TRUE(host.bans().entries.empty());
    HostPeer player;
    ASSERT_TRUE(player.connect(port, 5));
    RegisterRequest r = player.request("Toinen");
    std::snprintf(r.joinPassword, sizeof r.joinPassword, "%s", GAME_PASSWORD);
    r.machineId = 0x777;
    EXPECT_EQ(player.registerAs(host, r), static_cast<int32_t>(REGISTER_OK));
}

} // namespace
