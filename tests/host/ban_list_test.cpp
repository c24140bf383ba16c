// ban.dat and the countdowns of the ban and mute lists.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/timer.h"
#include "host/ban_list.h"
#include "host/host_secret.h"
#include "net/net_constants.h"

namespace {

struct Folder {
    Folder() {
        // mkdtemp writes the folder's real name over the X's, so the pattern has to be a local
        // array and not a literal.
        char pattern[] = "/tmp/pv2_ban_XXXXXX";
        if (mkdtemp(pattern)) path = pattern;
    }
    ~Folder() {
        // With an error code remove_all reports a failed removal there instead of throwing out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

TEST(BanFile, RoundTripKeepsEveryFieldAndStripsControlBytes) {
    Timer timer;
    Folder folder;
    BanList list;
    // Left in, the line break would give the file a second Name line; without it the name reads
    // back as "EvilName = x".
    list.add("10.1.2.3", 150, "Evil\nName = x", "abcdef", 0xCAFEBABE, &timer);
    list.add("10.1.2.4", 0, "Gone", "", 7, &timer);
    const std::string path = folder.path + "/ban.dat";
    ASSERT_EQ(list.save(path), 0);

    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    EXPECT_EQ(text.rfind("[Pro Vetrki 2 banned addresses]\n\nName = EvilName = x\n", 0), 0u)
        << text;
    // A running ban is saved with one minute added, 150 as 151, and load takes the figure as it
    // stands. An entry at 0 is saved as 0.
    EXPECT_NE(text.find("Minutes = 151\n"), std::string::npos);
    char id1[40];
    // The machine number is stored XORed with the mask, and the same XOR on loading gives it back.
    std::snprintf(id1, sizeof id1, "id1 = %u\n", 0xCAFEBABEu ^ NET_BAN_FILE_MASK);
    EXPECT_NE(text.find(id1), std::string::npos);
    EXPECT_EQ(text.find("0xCAFEBABE"), std::string::npos);
    EXPECT_NE(text.find("Minutes = 0\n"), std::string::npos);

    BanList back;
    ASSERT_TRUE(back.load(path, &timer));
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_STREQ(back.entries[0]->address, "10.1.2.3");
    EXPECT_STREQ(back.entries[0]->name, "EvilName = x");
    EXPECT_STREQ(back.entries[0]->account, "abcdef");
    EXPECT_EQ(back.entries[0]->machineId, 0xCAFEBABEu);
    EXPECT_EQ(back.entries[0]->minutesLeft, 151);
    // The entry without minutes is gone at the first expiry, then saved away.
    EXPECT_TRUE(back.expireOneBan());
    ASSERT_EQ(back.entries.size(), 1u);
    EXPECT_STREQ(back.entries[0]->address, "10.1.2.3");
}

TEST(BanFile, EntriesMissingAPartAreDropped) {
    Timer timer;
    BanList list;
    // The first block has all its parts, but id1 comes after id2, and it is dropped. The second
    // has no address and does not inherit the one above it. The third shows that keys match
    // whatever their case.
    list.readFileText("[Pro Vetrki 2 banned addresses]\n\n"
                      "Name = late\nAddress = 1.2.3.4\nMinutes = 5\nid2 = \nid1 = 1\n\n"
                      "Name = noaddress\nMinutes = 5\nid1 = 1\nid2 = x\n\n"
                      "name = good\naddress = 1.2.3.5\nminutes = 9\nID1 = 3\nid2 = acc\n\n"
                      "garbage line\n= empty key\n",
                      &timer);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_STREQ(list.entries[0]->name, "good");
    EXPECT_EQ(list.entries[0]->machineId, 3u ^ NET_BAN_FILE_MASK);
}

TEST(BanFile, AnUnreadableFileIsNotRead) {
    Folder folder;
    BanList list;
    // Added so that the empty list below proves a failed load clears old entries.
    list.add("1.2.3.4", 5, "x", "", 0, nullptr);
    EXPECT_FALSE(list.load(folder.path + "/missing.dat"));
    EXPECT_TRUE(list.entries.empty());
    EXPECT_FALSE(list.load(folder.path));
}

TEST(BanCountdown, StepsOfAnHourDownToZero) {
    Timer timer;
    BanList list;
    BanEntry* e = list.add("10.0.0.1", 150, "x", "", 0, &timer);
    uint32_t now = 0;
    auto advance = [&](uint32_t ms) {
        now += ms;
        timer.update(now);
    };
    // Each hour that runs out takes 60 from minutesLeft, 150 to 90 to 30, and the call returns
    // true only when an entry is removed. The extra millisecond puts the clock past the end of the
    // step.
    advance(60 * 60000 + 1);
    EXPECT_FALSE(list.expireOneBan());
    EXPECT_EQ(e->minutesLeft, 90);
    advance(60 * 60000 + 1);
    EXPECT_FALSE(list.expireOneBan());
    EXPECT_EQ(e->minutesLeft, 30);
    EXPECT_NE(list.fileText().find("Minutes = 31"), std::string::npos);
    // 29 of the last 30 minutes leave the ban in place; the next advance ends 1 ms past the 30.
    advance(29 * 60000);
    EXPECT_FALSE(list.expireOneBan());
    advance(60000 + 1);
    EXPECT_TRUE(list.expireOneBan());
    EXPECT_TRUE(list.entries.empty());
}

TEST(BanMatching, AddressAccountAndMachineByLevel) {
    BanList list;
    list.add("10.0.0.1", 60, "x", "acc", 77, nullptr);
    EXPECT_NE(list.find("10.0.0.1", "", 0, false), nullptr);
    EXPECT_NE(list.find("10.0.0.2", "acc", 0, false), nullptr);
    // The machine number counts only when the last argument is true; address and account count
    // without it.
    EXPECT_EQ(list.find("10.0.0.2", "", 77, false), nullptr);
    EXPECT_NE(list.find("10.0.0.2", "", 77, true), nullptr);
    EXPECT_EQ(list.find("10.0.0.2", "", 0, true), nullptr);
    EXPECT_EQ(list.find("10.0.0.2", "other", 78, true), nullptr);
}

TEST(HostSecret, ComparesWholeTexts) {
    // A null given text equals an empty stored one, and a prefix fails whichever side is the
    // shorter.
    struct Case {
        const char* given;
        const char* stored;
        bool equal;
    } cases[] = {{"avanto", "avanto", true},
                 {"Avanto", "avanto", false},
                 {"avant", "avanto", false},
                 {"avantoo", "avanto", false},
                 {"", "", true},
                 {nullptr, "", true},
                 {"x", nullptr, false}};
    for (const Case& c : cases)
        EXPECT_EQ(host_secret_equal(c.given, c.stored), c.equal)
            << (c.given ? c.given : "null") << " " << (c.stored ? c.stored : "null");
}

TEST(HostSecret, FifthWrongGuessFromOneAddressTrips) {
    GuessCounter guesses;
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(guesses.fail("1.1.1.1", 1000u * static_cast<uint32_t>(i)));
    EXPECT_FALSE(guesses.fail("2.2.2.2", 5000));
    EXPECT_TRUE(guesses.fail("1.1.1.1", 6000));
    EXPECT_EQ(guesses.count("1.1.1.1"), 0);
    // Quiet for long, an address starts again.
    for (int i = 0; i < 4; ++i)
        guesses.fail("3.3.3.3", 0);
    // This would be the fifth guess, but the earlier ones are past the forget time, so counting
    // restarts at 1.
    EXPECT_FALSE(guesses.fail("3.3.3.3", HOST_GUESS_FORGET_MS + 1));
    EXPECT_EQ(guesses.count("3.3.3.3"), 1);
}

} // namespace
