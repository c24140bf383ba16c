// Player profiles and their store: the blob and its older forms, the
// manager block with damaged and newer profiles, account states, the rod
// slots, the account rights, the passwords in the secret store and the
// profile password's digest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../core/temp_home.h"
#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/byte_reader.h"
#include "core/debug_log.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/sha1.h"

namespace {

namespace fs = std::filesystem;

// Checks that profiles survive being saved and loaded, and that damaged or newer ones are handled
// without losing data. The fixture points g_settings at a Settings whose secret folder is an empty
// temporary one, so passwords stored by serialize() land there and deserialize() finds them again.
// Tests get their input from filled(), from hand_blob() for byte layouts of chosen versions, and
// from camp(), which wraps blobs into a manager block. The size passed to deserialize() is the
// number of bytes at hand and must be set before each call. The restart test stands apart from the
// fixture and loads one home folder with two Settings in turn.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes whatever draws from this generator repeat from run to run.
        pv_srand(38);
        // The test's name is part of the folder name, so tests run in parallel processes do not
        // share a store.
        folder =
            fs::temp_directory_path() /
            ("pv2_profiles_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run can leave files behind, and a test that expects the folder to be empty
        // would then fail.
        fs::remove_all(folder);
        fs::create_directories(folder);
        settings = new Settings();
        settings->secretFolder = folder.string();
        oldSettings = g_settings;
        g_settings = settings;
    }
    void TearDown() override {
        // The old pointer goes back before the delete, so g_settings does not point at freed
        // settings.
        g_settings = oldSettings;
        delete settings;
        // Tests make a local or a manager's player current; the pointer must not outlive it into
        // the next test.
        g_currentCampaignPlayer = nullptr;
        fs::remove_all(folder);
    }

    CampaignPlayer* filled(int32_t id) {
        auto* p = new CampaignPlayer();
        p->id = id;
        p->setName("Ahti");
        p->setTeamName("Jigs");
        p->setNationality("FIN");
        p->setMail("ahti@example.org");
        p->setNick("ahti");
        p->setPassword("account-pass");
        p->setTeamPassword("team-pass");
        p->setPlayerPassword("open sesame");
        // This value does not come back unchanged: 11 is stored as 5, which the round trip checks.
        p->accountState = 11;
        p->rods[2] = {1, 4, 7};
        p->initialRod = 2;
        p->initialDrill = 1;
        p->cupPlayer->clothes = 12;
        p->cupPlayer->voice = 2;
        p->reserved[1] = 99;
        const uint8_t copy[3] = {1, 2, 3};
        p->setSettingsCopy(copy, 3);
        // One achieved goal set on one level is what countMedals() must report as 1 after loading.
        p->challenge->levelAt(0)->goalSets[0].achieved = 1;
        return p;
    }

    fs::path folder;
    Settings* settings = nullptr;
    Settings* oldSettings = nullptr;
};

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ProfileTest, ABlobRoundTripsAndKeepsPasswordsOutOfIt) {
    CampaignPlayer* p = filled(7);
    const std::vector<uint8_t> blob = p->serialize();
    // Serializing counts as saving, so it clears the dirty mark.
    EXPECT_EQ(p->dirty, 0);
    const std::string bytes(blob.begin(), blob.end());
    for (const char* secret : {"account-pass", "team-pass", "open sesame", "ahti@example.org"})
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    // The store's own files must not show the passwords in plain text either.
    for (const auto& entry : fs::directory_iterator(folder))
        for (const char* secret : {"account-pass", "team-pass"})
            EXPECT_EQ(file_text(entry.path()).find(secret), std::string::npos);

    CampaignPlayer q(false);
    int32_t size = static_cast<int32_t>(blob.size());
    int32_t version = 0;
    ASSERT_TRUE(q.deserialize(blob.data(), &size, &version));
    EXPECT_EQ(size, static_cast<int32_t>(blob.size()));
    EXPECT_EQ(version, 2);
    EXPECT_EQ(q.id, 7);
    EXPECT_STREQ(q.name, "Ahti");
    EXPECT_STREQ(q.teamName, "Jigs");
    EXPECT_STREQ(q.nationality, "FIN");
    EXPECT_EQ(q.mail, "ahti@example.org");
    EXPECT_EQ(q.nick, "ahti");
    // The blob does not hold the two account passwords in plain text; they return through the
    // store, so g_settings must still point at the folder p was serialized with.
    EXPECT_EQ(q.accountPassword, "account-pass");
    EXPECT_EQ(q.teamPassword, "team-pass");
    EXPECT_TRUE(q.checkPlayerPassword("open sesame"));
    EXPECT_EQ(q.accountState, 5) << "signed in is stored as known";
    EXPECT_EQ(q.rods[2].group, 1);
    EXPECT_EQ(q.rods[2].bait, 7);
    EXPECT_EQ(q.initialRod, 2);
    EXPECT_EQ(q.initialDrill, 1);
    EXPECT_EQ(q.cupPlayer->clothes, 12);
    EXPECT_EQ(q.cupPlayer->voice, 2);
    EXPECT_EQ(q.reserved[1], 99);
    EXPECT_EQ(q.settingsCopy, (std::vector<uint8_t>{1, 2, 3}));
    ASSERT_NE(q.challenge, nullptr);
    EXPECT_EQ(q.challenge->countMedals(), 1);
    // Loading must not look like an edit, or an untouched profile would count as unsaved.
    EXPECT_EQ(q.dirty, 0);
    EXPECT_FALSE(q.challenge->hasUnsavedChanges());

    // Emptied passwords leave the store.
    q.setPassword("");
    q.setTeamPassword("");
    // The emptied passwords are only taken out of the store for good once the profile is
    // serialized; the folder must then be empty, including what p wrote under the same id 7.
    q.serialize();
    EXPECT_TRUE(fs::is_empty(folder));
    delete p;
}

// A blob written field by field, for the older versions and bad texts.
std::vector<uint8_t> hand_blob(int32_t version, const std::vector<std::string>& texts,
                               int32_t state, bool challenge) {
    ByteWriter w;
    // Placeholder for the total length, which is known only at the end.
    w.u32(0);
    w.i32(version);
    w.i32(challenge ? 1 : 0);
    w.i32(0);
    w.i32(3);
    w.i32(0);
    // Four rod slots of group, index and bait make 4 x 3 = 12 values; -1 marks an empty slot.
    for (int i = 0; i < 12; ++i)
        w.i32(-1);
    w.i32(1);
    w.i32(0);
    for (const std::string& t : texts) {
        // Each text has a one-byte length in front and no terminator, so an empty text is a single
        // 0 byte and 255 is the longest that can be written.
        w.u8(static_cast<uint8_t>(t.size()));
        w.bytes(t.data(), t.size()); // masks do not matter for lengths
    }
    // Version 1 has no account state byte, so the state argument is ignored for it.
    if (version >= 2) w.u8(static_cast<uint8_t>(state));
    CupPlayer cup;
    const std::vector<uint8_t> c = cup.serializeAs(false, 1);
    w.bytes(c.data(), c.size());
    w.i32(0);
    w.i32(0);
    w.i32(0);
    // The length counts the whole blob, its own four bytes included.
    store_le32(w.data().data(), static_cast<uint32_t>(w.size()));
    return w.data();
}

TEST_F(ProfileTest, OlderVersionsAndAccountStatesLoadAsStored) {
    CampaignPlayer v1(false);
    // Version 1 carries five texts where version 2 has eight; mail and nick are not among them and
    // stay empty.
    std::vector<uint8_t> blob = hand_blob(1, {"a", "", "", "", ""}, 0, false);
    int32_t size = static_cast<int32_t>(blob.size());
    ASSERT_TRUE(v1.deserialize(blob.data(), &size, nullptr));
    EXPECT_EQ(v1.accountState, 0);
    EXPECT_TRUE(v1.mail.empty());
    EXPECT_TRUE(v1.nick.empty());

    // Pairs of stored and loaded state. 3 and 4 fall back to 1, 11 and 14 to 5, and values from
    // beyond the known range, such as 15 and 200, to 0.
    const int32_t states[][2] = {{0, 0},  {1, 1},  {3, 1},  {4, 1},  {5, 5},
                                 {11, 5}, {14, 5}, {15, 0}, {200, 0}};
    for (const auto& s : states) {
        SCOPED_TRACE(s[0]);
        blob = hand_blob(2, std::vector<std::string>(8), s[0], false);
        CampaignPlayer p(false);
        size = static_cast<int32_t>(blob.size());
        ASSERT_TRUE(p.deserialize(blob.data(), &size, nullptr));
        EXPECT_EQ(p.accountState, s[1]);
    }

    // Version 3 reads as version 2 with challenge data; a damaged one is
    // rebuilt fresh.
    blob = hand_blob(3, std::vector<std::string>(8), 0, false);
    CampaignPlayer v3(false);
    size = static_cast<int32_t>(blob.size());
    ASSERT_TRUE(v3.deserialize(blob.data(), &size, nullptr));
    ASSERT_NE(v3.challenge, nullptr);
    // The blob holds no challenge data, so these levels come from the fresh rebuild.
    EXPECT_EQ(v3.challenge->levelCount(), 59);

    blob = hand_blob(4, std::vector<std::string>(8), 0, false);
    CampaignPlayer v4(false);
    size = static_cast<int32_t>(blob.size());
    int32_t version = 0;
    // A newer version is refused, but its number is still reported.
    EXPECT_FALSE(v4.deserialize(blob.data(), &size, &version));
    EXPECT_EQ(version, 4);
}

TEST_F(ProfileTest, TextsLongerThanTheirFieldAreRefused) {
    // The longest length accepted for each text, in blob order. For the fourth, 49 characters load
    // and 50 are refused. All limits plus one still fit the one-byte length.
    const size_t fields[8] = {199, 199, 199, 49, 19, 199, 49, 49};
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE(f);
        std::vector<std::string> texts(8);
        texts[f] = std::string(fields[f], 'x');
        std::vector<uint8_t> blob = hand_blob(2, texts, 0, false);
        CampaignPlayer fits(false);
        int32_t size = static_cast<int32_t>(blob.size());
        EXPECT_TRUE(fits.deserialize(blob.data(), &size, nullptr));
        texts[f] += 'x';
        blob = hand_blob(2, texts, 0, false);
        CampaignPlayer over(false);
        size = static_cast<int32_t>(blob.size());
        EXPECT_FALSE(over.deserialize(blob.data(), &size, nullptr));
    }
}

// Builds a manager block: six 32-bit header values, 24 bytes, then the blobs end to end. A count
// of 0 or more replaces the true number, so the header can promise more profiles than follow.
std::vector<uint8_t> camp(int32_t currentId, const std::vector<std::vector<uint8_t>>& blobs,
                          int32_t count = -1) {
    ByteWriter w;
    w.u32(0);
    w.i32(1);
    w.i32(0);
    w.i32(0);
    w.i32(currentId);
    w.i32(count < 0 ? static_cast<int32_t>(blobs.size()) : count);
    for (const auto& b : blobs)
        w.bytes(b.data(), b.size());
    store_le32(w.data().data(), static_cast<uint32_t>(w.size()));
    return w.data();
}

TEST_F(ProfileTest, TheManagerKeepsProfilesItCannotReadInTheirPlaces) {
    CampaignPlayer* a = filled(1);
    CampaignPlayer* b = filled(2);
    b->setName("Bertta");
    const std::vector<uint8_t> blobA = a->serialize();
    const std::vector<uint8_t> blobB = b->serialize();
    std::vector<uint8_t> newer = hand_blob(4, std::vector<std::string>(8), 0, false);
    const std::vector<uint8_t> block = camp(2, {blobA, newer, blobB});

    CampaignManager m;
    int32_t n = static_cast<int32_t>(block.size());
    ASSERT_TRUE(m.deserialize(block.data(), &n));
    // The unread blob takes no place in players, so Bertta is at index 1 although her blob is
    // third; profileCount() still counts all three.
    ASSERT_EQ(m.players.size(), 2u);
    EXPECT_STREQ(m.players[1]->name, "Bertta");
    EXPECT_EQ(m.savedCurrentId, 2);
    EXPECT_EQ(m.profileCount(), 3);
    // Written back with the unread blob in its place.
    const std::vector<uint8_t> again = m.serialize();
    ASSERT_EQ(again.size(), block.size());
    // The newer blob must start after the 24-byte header and the first blob. The size check above
    // keeps this comparison inside the buffer.
    EXPECT_TRUE(std::equal(newer.begin(), newer.end(), again.begin() + 24 + blobA.size()));

    // A size of 0 ends the walk: the rest is kept as it is.
    std::vector<uint8_t> zero(12, 0);
    // The header promises five profiles, but after the first come only 12 zero bytes, whose length
    // field reads 0 and gives no step to a next blob.
    const std::vector<uint8_t> stuck = camp(1, {blobA, zero}, 5);
    CampaignManager z;
    n = static_cast<int32_t>(stuck.size());
    ASSERT_TRUE(z.deserialize(stuck.data(), &n));
    EXPECT_EQ(z.players.size(), 1u);
    EXPECT_EQ(z.serialize().size(), stuck.size());
    delete a;
    delete b;
}

TEST_F(ProfileTest, LoadedLooksDropWhatIsNotTheirs) {
    // Voice 5 is kept only with the prize and otherwise becomes 0; clothes 26 and 34 become 0
    // while 3 stays. The goal set that filled() achieves on one level is not enough for the prize.
    struct Case {
        int32_t voice, clothes;
        bool prize;
        int32_t voiceAfter, clothesAfter;
    } cases[] = {
        {5, 3, false, 0, 3},
        {5, 3, true, 5, 3},
        {4, 26, false, 4, 0},
        {1, 34, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.voice << "/" << c.clothes);
        CampaignPlayer* p = filled(4);
        p->cupPlayer->voice = c.voice;
        p->cupPlayer->clothes = c.clothes;
        // The prize case achieves the first goal set of every level in the first three groups.
        if (c.prize)
            for (int32_t g = 0; g < 3; ++g)
                for (ChallengeLevel* l : p->challenge->groups[g]->levels)
                    l->goalSets[0].achieved = 1;
        const std::vector<uint8_t> block = camp(4, {p->serialize()});
        CampaignManager m;
        int32_t n = static_cast<int32_t>(block.size());
        ASSERT_TRUE(m.deserialize(block.data(), &n));
        ASSERT_EQ(m.players.size(), 1u);
        EXPECT_EQ(m.players[0]->cupPlayer->voice, c.voiceAfter);
        EXPECT_EQ(m.players[0]->cupPlayer->clothes, c.clothesAfter);
        delete p;
    }
}

TEST_F(ProfileTest, RodSlotsSwapOrEmptyAndOutOfRangeSlotsAreEmpty) {
    CampaignPlayer p;
    p.cupPlayer->giveStartTackle(true);
    // Owning every rod lets checkRodSlots() find one for slot 1, which the swap below needs.
    for (int32_t& r : p.cupPlayer->rods)
        r = 1;
    g_currentCampaignPlayer = &p;
    p.checkRodSlots(false);
    // A copy, because the swap changes the slot itself.
    const CampaignPlayer::RodLure before1 = p.rods[1];
    ASSERT_GE(before1.group, 0);
    // Slot 0 takes the lure slot 1 has: the two swap.
    g_editedRodSlot = 0;
    const CampaignPlayer::RodLure before0 = p.rods[0];
    // Works on the current player and the edited slot, so both globals must be set before this
    // call.
    set_current_player_rod_setup(before1.group, before1.index, before1.bait);
    EXPECT_EQ(p.rods[0].group, before1.group);
    EXPECT_EQ(p.rods[0].index, before1.index);
    EXPECT_EQ(p.rods[1].group, before0.group);
    EXPECT_EQ(p.rods[1].index, before0.index);
    // After the swap no other slot may still hold the setup of slot 0.
    for (int32_t r = 1; r < 4; ++r)
        EXPECT_FALSE(p.rods[r].group == p.rods[0].group && p.rods[r].index == p.rods[0].index);
    // A rod not owned loses its slot.
    p.cupPlayer->rods[3] = 0;
    p.checkRodSlots(false);
    EXPECT_EQ(p.rods[3].group, -1);
    // Starting from 0 shows that the call really writes -1 into all three.
    int32_t g = 0, i = 0, b = 0;
    p.getRodSlot(4, &g, &i, &b);
    EXPECT_EQ(g, -1);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(b, -1);
    // Outputs that are not wanted may be null.
    p.getRodSlot(0, nullptr, &i, nullptr);
    EXPECT_EQ(i, p.rods[0].index);
    // TearDown does not reset this global, so the test does it.
    g_editedRodSlot = -1;
}

TEST_F(ProfileTest, FeatureWordsCountOnlyWhileTheAccountValuesAreValid) {
    // Words are split at semicolons, trimmed of blanks and compared whole, ignoring case. So "
    // HIDEIP " counts, while "hide ip" and "fastbot" do not, and nothing counts when valid is 0.
    struct Case {
        const char* words;
        bool valid, hide, fast;
    } cases[] = {
        {" HIDEIP ;other", true, true, false},      {"IpHide", true, true, false},
        {"x;\tFastBotChat\r\n", true, false, true}, {"hideip", false, false, false},
        {"hide ip;fastbot", true, false, false},    {"", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        CampaignPlayer p(false);
        p.account.valid = c.valid ? 1 : 0;
        p.account.h_ed = c.words;
        EXPECT_EQ(p.hasHideIpRight(), c.hide);
        EXPECT_EQ(p.hasFastBotChatRight(), c.fast);
    }
}

TEST_F(ProfileTest, AdvertPicturesGetALocalPathOnlyForPlainNames) {
    CampaignPlayer p(false);
    // The last part of the address becomes the local name behind AD_GFX_. The other two end in
    // dots or in percent escapes rather than a plain file name, so they give an empty path.
    p.account.h_a1 = "http://ads.example/pics/ad_1.png";
    p.account.h_a2 = "http://ads.example/../..";
    p.account.h_a3 = "http://ads.example/a%2F..%2Fb";
    std::string one, two, three;
    p.advertPicturePaths(&one, &two, &three);
    EXPECT_NE(one.find("AD_GFX_ad_1.png"), std::string::npos);
    EXPECT_TRUE(two.empty());
    EXPECT_TRUE(three.empty());
}

TEST_F(ProfileTest, FindingByNameAndLoginAndDeletingTheCurrentProfile) {
    CampaignManager m;
    CampaignPlayer* a = filled(1);
    // Both profiles have the same mail, so the account state decides which one a login digest
    // finds: state 0 is passed over and 12 is matched.
    a->accountState = 0;
    CampaignPlayer* b = filled(2);
    b->setName("Bertta");
    b->accountState = 12;
    m.addPlayer(a);
    m.addPlayer(b);
    SHA1 sha;
    const std::string digest = sha.hexDigestOfText("ahti@example.org");
    EXPECT_EQ(m.findPlayerByNameAndLogin("Ahti", ""), a);
    EXPECT_EQ(m.findPlayerByNameAndLogin("", digest.c_str()), b) << "only a known account";
    // Name and login must fit the same profile: one has the name, the other the known account.
    EXPECT_EQ(m.findPlayerByNameAndLogin("Ahti", digest.c_str()), nullptr);
    EXPECT_EQ(m.findPlayerByNameAndLogin("", "0000"), nullptr);

    m.selectPlayer(b);
    EXPECT_EQ(g_currentCampaignPlayer, b);
    EXPECT_EQ(m.savedCurrentId, 2);
    m.deletePlayer(2);
    // Deleting the current profile also clears the saved id, the active id and the global pointer,
    // so none refers to a profile that is gone.
    EXPECT_EQ(m.savedCurrentId, -1);
    EXPECT_EQ(m.activeId, -1);
    EXPECT_EQ(g_currentCampaignPlayer, nullptr);
    EXPECT_EQ(m.players.size(), 1u);
}

TEST_F(ProfileTest, ProfilePasswordsAreSaltedDigests) {
    CampaignPlayer p(false);
    // A profile without a password accepts the empty one; once a password is set, the empty one is
    // refused.
    EXPECT_TRUE(p.checkPlayerPassword(""));
    p.setPlayerPassword("Secret");
    EXPECT_TRUE(p.hasPlayerPassword());
    EXPECT_EQ(p.passwordDigest.find("Secret"), std::string::npos);
    EXPECT_TRUE(p.checkPlayerPassword("Secret"));
    EXPECT_FALSE(p.checkPlayerPassword("secret")) << "case counts";
    EXPECT_FALSE(p.checkPlayerPassword(""));
    const std::string first = p.passwordDigest;
    p.setPlayerPassword("Secret");
    EXPECT_NE(p.passwordDigest, first) << "a new salt each time";
    EXPECT_TRUE(p.checkPlayerPassword("Secret"));
    p.setPlayerPassword("");
    EXPECT_FALSE(p.hasPlayerPassword());
    EXPECT_TRUE(p.checkPlayerPassword(""));
}

// The settings read game.dat while they are made, before g_settings points
// at them: the profiles must still find their passwords in the store.
TEST(ProfileRestart, TheAccountPasswordIsThereWhenTheGameStartsAgain) {
    TempHome home;
    std::filesystem::create_directories(home.root() + "/static");
    Settings* const before = g_settings;
    {
        Settings first;
        // Passwords reach the store through g_settings, so it must point here before the profile
        // is made and committed.
        g_settings = &first;
        CampaignPlayer* p = first.campaignManager->createPlayer();
        p->setName("Ahti");
        p->setMail("ahti@example.org");
        p->setPassword("account-pass");
        ASSERT_TRUE(first.commit());
        // Cleared before the first settings are destroyed, and left null so that the second are
        // made as at a real start.
        g_settings = nullptr;
    }
    // The profile is loaded inside this constructor while g_settings is still null, which is the
    // case under test; the old pointer returns only afterwards.
    Settings second;
    g_settings = before;
    ASSERT_EQ(second.campaignManager->players.size(), 1u);
    EXPECT_EQ(second.campaignManager->players[0]->accountPassword, "account-pass");
    // There is no fixture here to clear the pointer before the second settings and their players
    // go away.
    g_currentCampaignPlayer = nullptr;
}

} // namespace
