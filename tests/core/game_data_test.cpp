/*
 * Saves, damages and reloads game.dat, checking that cups, profiles and team sets survive. Helpers
 * build the file layer by layer: blobs go into entries, entries into a file with a checksum per
 * entry and one over the whole, so damage can be placed at a chosen layer. GameData writes through
 * a temporary file, then brings an earlier generation up to date; loading falls back to these
 * copies and keeps the damaged file aside. The tests mostly save with one object and load with
 * another that shares its paths but not its memory. The log, the notes for the player and
 * g_teamInfo are shared by the process, so they are emptied or reset between uses.
 */
#include "core/game_data.h"

#include "core/atomic_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "career/cups/cup.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/byte_reader.h"
#include "core/charset.h"
#include "core/damaged_data.h"
#include "core/data_file.h"
#include "core/debug_log.h"
#include "temp_home.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Entries = std::vector<std::pair<std::string, Bytes>>;

// A cup blob of our writers whose body stands for the text: the cup's name
// and one player per 90 characters of it. Version 0 or 1 in the full form;
// any other version is the full form with that version word.
Bytes cup_blob(int32_t version, const std::string& body) {
    Cup cup;
    // The name takes at most 60 characters, so the length of a blob is steered through the number
    // of players instead.
    std::snprintf(cup.name, sizeof cup.name, "%.60s", body.c_str());
    // A body of 3000 characters gives 34 players, the last one from the remaining 30 characters;
    // an empty body gives none.
    for (size_t at = 0; at < body.size(); at += 90)
        cup.addPlayer(body.substr(at, 90).c_str(), 1, at == 0, 5, 0, 0);
    if (version != 0) cup.cupType = 4;
    Bytes blob = cup.serialize(false, version == 0 ? 0 : 1, 1);
    // The version word follows the four-byte size word. It is stamped afterwards, so a version the
    // writer does not know, such as 5, still has a well-formed body behind it.
    store_le32(blob.data() + 4, static_cast<uint32_t>(version));
    return blob;
}

Cup* cup_from(const Bytes& blob) {
    Cup* cup = new Cup();
    // The size is passed by address and the call returns 0 on success.
    int32_t size = static_cast<int32_t>(blob.size());
    EXPECT_EQ(cup->deserialize(blob.data(), &size), 0);
    return cup;
}

Bytes blob_of(Cup* cup) {
    // An empty slot gives an empty blob, so a comparison fails with a message instead of reading
    // through null.
    return cup ? cup->serialize(false, 1, 1) : Bytes{};
}

// A profile-list block: header, then the profile blobs as opaque bytes.
Bytes camp_block(int32_t version, int32_t currentId, int32_t count, const std::string& profiles) {
    ByteWriter w;
    // The size word counts the 24 header bytes too: the seven bytes of "profile" give 31.
    w.i32(static_cast<int32_t>(24 + profiles.size()));
    w.i32(version);
    w.i32(0);
    w.i32(0);
    w.i32(currentId);
    w.i32(count);
    w.bytes(profiles.data(), profiles.size());
    return w.data();
}

Bytes cups_entry(int32_t count, const std::vector<Bytes>& blobs, bool trailer = true,
                 int32_t hardOpen = 0) {
    // The count is written as given and may disagree with the blobs, which the damage cases use.
    // The trailer is three words and 120 zero bytes, 132 in all, and its third word is the opened
    // flag.
    ByteWriter w;
    w.i32(count);
    for (const Bytes& b : blobs)
        w.bytes(b.data(), b.size());
    if (trailer) {
        w.i32(0);
        w.i32(1);
        w.i32(hardOpen);
        for (int i = 0; i < 120; ++i)
            w.u8(0);
    }
    return w.data();
}

Bytes teaminfo_entry(int32_t count, uint32_t mask, const std::vector<Bytes>& blobs) {
    // The header is 40 bytes: three words and 28 zeros. Bit n of the mask marks slot n as filled,
    // and the blobs follow in slot order without gaps, so mask 0x5 with two blobs means slots 0
    // and 2.
    ByteWriter w;
    w.i32(1);
    w.i32(count);
    w.u32(mask);
    for (int i = 0; i < 28; ++i)
        w.u8(0);
    for (const Bytes& b : blobs)
        w.bytes(b.data(), b.size());
    return w.data();
}

// A whole data file built byte by byte, so that any entry checksum can be
// wrong while the file checksum is right.
Bytes data_file_bytes(const Entries& entries, int badEntry = -1) {
    std::string header = "Pro Vetrki datafile v002\nMade by the game data tests\n";
    // Pads with spaces, or cuts, to one byte short of the fixed header size; the newline then
    // completes it.
    header.resize(DATAFILE_HEADER_SIZE - 1, ' ');
    header += "\n";
    ByteWriter w;
    w.bytes(header.data(), header.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [name, data] = entries[i];
        w.u8('<');
        w.bytes(name.data(), name.size());
        w.u8('>');
        w.i32(static_cast<int32_t>(data.size()));
        w.bytes(data.data(), data.size());
        uint32_t sum = datafile_checksum_kind2(data.data(), static_cast<int64_t>(data.size()));
        // Changing one bit makes the entry checksum certainly wrong. It happens before the file
        // checksum is taken, so that one covers the wrong value and still matches.
        if (static_cast<int>(i) == badEntry) sum ^= 1;
        w.u32(sum);
    }
    // Taken over everything written so far and appended last, so it does not cover itself.
    w.u32(datafile_checksum_kind2(w.data().data(), static_cast<int64_t>(w.size())));
    return w.data();
}

std::string text_of(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

Entries read_entries(const std::string& path) {
    Entries out;
    DataFile in;
    // A file that cannot be opened gives an empty list, just like one without entries.
    if (!in.openRead(path.c_str())) return out;
    for (;;) {
        char name[256];
        int status = 0;
        Bytes data = in.readNextEntry(name, sizeof name, &status);
        // The end of the file and a damaged entry both stop the reading, so a short list can mean
        // either; the tests compare the names or the whole list.
        if (status != DATAFILE_OK) break;
        out.emplace_back(name, std::move(data));
    }
    return out;
}

std::vector<std::string> names_of(const Entries& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.first);
    return names;
}

// Holds one GameData whose three paths lie in a temporary folder. Tests save through it and
// usually load through a second object pointed at the same files.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = home.path + "/static";
        fs::create_directories(folder);
        // Sends the log into the temporary home, where log() can read back what a load or save
        // reported.
        g_logPath = home.path + "/debug.log";
        data.gameDataFile = folder + "/game.dat";
        data.gameDataTempFile = folder + "/~game.dat";
        data.gameDataBackupFile = folder + "/game.dat.bak";
    }
    void TearDown() override {
        g_logPath.clear();
        // The fixture frees the global team set, so a test that deletes it early must also set it
        // to null, or it would be deleted twice here.
        delete g_teamInfo;
        g_teamInfo = nullptr;
    }
    std::string log() const { return read_file_bytes(g_logPath); }
    // Shares the file names alone; nothing held in memory passes from one object to the other.
    void pointAt(GameData& other) const {
        other.gameDataFile = data.gameDataFile;
        other.gameDataTempFile = data.gameDataTempFile;
        other.gameDataBackupFile = data.gameDataBackupFile;
    }
    // Three named profiles, two cups and a team set, saved: game.dat and its
    // earlier generation.
    void save_career() {
        // The three names, in this order, are what later tests expect from a complete career.
        for (const char* name : {"Aino", "Eero", "Oona"})
            data.campaignManager->createPlayer()->setName(name);
        data.addCup(cup_from(cup_blob(1, "first cup")));
        data.addCup(cup_from(cup_blob(1, "second cup")));
        data.teamInfoSlots.append(cup_from(cup_blob(1, "team set")));
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_TRUE(data.saveGameData());
    }
    std::vector<std::string> kept_copies() const {
        std::vector<std::string> found;
        // Matches the start of the name, whatever follows the prefix, and collects the contents,
        // since the tests care about the bytes kept. Folder order is not fixed, so the callers
        // expect at most one copy.
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind("game.dat.damaged-", 0) == 0)
                found.push_back(read_file_bytes(e.path().string()));
        return found;
    }

    // Declared before the data, so the temporary home exists when GameData is built and is removed
    // after it is destroyed.
    TempHome home;
    std::string folder;
    GameData data;
};

TEST_F(GameDataTest, EmptySaveHoldsCupsAndTeamInfoHeaderButNoCampaign) {
    ASSERT_TRUE(data.saveGameData());
    EXPECT_EQ(datafile_verify_checksum(data.gameDataFile.c_str()), 0);
    EXPECT_FALSE(file_is_there(data.gameDataTempFile));

    Entries entries = read_entries(data.gameDataFile);
    // Cups and team sets are written even when there are none, but a profile entry appears once
    // there is something to put in it.
    ASSERT_EQ(names_of(entries), (std::vector<std::string>{"GAMEDATA_CUPS", "GAMEDATA_TEAMINFO"}));
    // Count 0, then the trailer: version 0, the first hard-cup flag saved as 1, the second 0.
    EXPECT_EQ(entries[0].second, cups_entry(0, {}, true, 0));
    // The four bytes are the count; the 132-byte trailer follows directly, as there are no cups
    // between.
    EXPECT_EQ(entries[0].second.size(), 4u + GAMEDATA_CUPS_TRAILER_SIZE);
    EXPECT_EQ(entries[1].second, teaminfo_entry(0, 0, {}));
    EXPECT_EQ(entries[1].second.size(), size_t{GAMEDATA_TEAMINFO_HEADER_SIZE});
}

TEST_F(GameDataTest, SaveAndLoadRoundTripKeepsEveryBlobAndTheEntryOrder) {
    const Bytes cupA = cup_blob(1, "standard cup");
    // A long name body makes this cup far larger than its neighbour, so a wrong step from blob to
    // blob would show.
    const Bytes cupB = cup_blob(1, std::string(3000, 'b'));
    const Bytes teamA = cup_blob(1, "team set A");
    const Bytes teamB = cup_blob(1, "team set B");
    // The profile bytes are plain text and no real profiles; they must nevertheless come back
    // unchanged.
    const Bytes camp = camp_block(1, 77, 2, "two opaque profiles");

    data.addCup(cup_from(cupA));
    data.addCup(cup_from(cupB));
    data.teamInfoSlots.append(cup_from(teamA));
    // The gap in the middle must survive: three slots with two sets give the count 2 and the mask
    // 0x5.
    data.teamInfoSlots.append(nullptr);
    data.teamInfoSlots.append(cup_from(teamB));
    int32_t n = static_cast<int32_t>(camp.size());
    ASSERT_TRUE(data.campaignManager->deserialize(camp.data(), &n));
    data.hardCupOpened = 1;
    ASSERT_TRUE(data.isGameDataChanged());

    ASSERT_TRUE(data.saveGameData());
    EXPECT_FALSE(file_is_there(data.gameDataTempFile));
    // A successful save clears the changed marks, so the same cups do not ask to be saved again.
    for (int i = 0; i < data.cups.count; ++i)
        EXPECT_EQ(static_cast<Cup*>(data.cups.itemAt(i))->changed, 0);
    EXPECT_EQ(static_cast<Cup*>(data.teamInfoSlots.itemAt(0))->changed, 0);

    Entries entries = read_entries(data.gameDataFile);
    ASSERT_EQ(names_of(entries),
              (std::vector<std::string>{"GAMEDATA_CUPS", "GAMEDATA_CAMP", "GAMEDATA_TEAMINFO"}));
    EXPECT_EQ(entries[0].second, cups_entry(2, {cupA, cupB}, true, 1));
    EXPECT_EQ(entries[1].second, camp);
    EXPECT_EQ(entries[2].second, teaminfo_entry(2, 0x5, {teamA, teamB}));

    GameData loaded;
    pointAt(loaded);
    ASSERT_TRUE(loaded.loadGameData());
    ASSERT_EQ(loaded.cups.count, 2);
    EXPECT_EQ(blob_of(static_cast<Cup*>(loaded.cups.itemAt(0))), cupA);
    EXPECT_EQ(blob_of(static_cast<Cup*>(loaded.cups.itemAt(1))), cupB);
    // The number of slots comes from the highest marked bit: bit 2 gives three slots, the middle
    // one null.
    ASSERT_EQ(loaded.teamInfoSlots.count, 3);
    EXPECT_EQ(blob_of(static_cast<Cup*>(loaded.teamInfoSlots.itemAt(0))), teamA);
    EXPECT_EQ(loaded.teamInfoSlots.itemAt(1), nullptr);
    EXPECT_EQ(blob_of(static_cast<Cup*>(loaded.teamInfoSlots.itemAt(2))), teamB);
    EXPECT_EQ(loaded.campaignManager->serialize(), camp);
    // No profile with this id was read, so the number is held apart in order to be written back.
    EXPECT_EQ(loaded.campaignManager->savedCurrentId, 77);
    EXPECT_EQ(loaded.hardCupFlag, 1);
    EXPECT_EQ(loaded.hardCupOpened, 1);
    // Loaded cups are not changed; the names of each were converted once.
    EXPECT_EQ(static_cast<Cup*>(loaded.cups.itemAt(0))->changed, 0);
    EXPECT_EQ(static_cast<Cup*>(loaded.cups.itemAt(0))->namesConverted, 1);

    // Saving what was loaded writes the same file again.
    const std::string first = read_file_bytes(data.gameDataFile);
    // Loading and saving together must change nothing, or a file would drift a little with each
    // start of the game.
    ASSERT_TRUE(loaded.saveGameData());
    EXPECT_EQ(read_file_bytes(data.gameDataFile), first);
}

TEST_F(GameDataTest, AStandardCupOfVersionZeroIsConvertedOnceAndSavedAsVersionOne) {
    // A standard cup of an older save: version 0, names in Latin-1.
    Cup old;
    // The names go in as raw Latin-1 bytes, and the blob is written in version 0, the form that
    // calls for a conversion.
    old.addPlayer("J\xe4\xe4sk\xe4", 1, true, 5, 0, 0);
    const Bytes v0 = old.serialize(false, 0, 1);
    const Bytes entry = cups_entry(1, {v0});
    ASSERT_TRUE(data.loadCups(entry.data(), entry.size()));
    ASSERT_EQ(data.cups.count, 1);
    Cup* cup = static_cast<Cup*>(data.cups.itemAt(0));
    EXPECT_EQ(cup->namesConverted, 1);
    char converted[16] = "J\xe4\xe4sk\xe4";
    // The expected name is made with the conversion function itself, so the test does not spell
    // out the game's own character codes.
    charset_latin1_to_game(converted);
    EXPECT_STREQ(cup->players[0]->name, converted);

    // Saved as version 1 with the flag, it is not converted again.
    const Bytes saved = data.serializeCups();
    // Offset 8 is the version word of the first cup: four bytes of count, then four of the cup's
    // size.
    EXPECT_EQ(load_le32(saved.data() + 8), 1u);
    GameData again;
    ASSERT_TRUE(again.loadCups(saved.data(), saved.size()));
    // Still equal to the name converted once, which shows that the second load left it alone.
    EXPECT_STREQ(static_cast<Cup*>(again.cups.itemAt(0))->players[0]->name, converted);
    EXPECT_EQ(again.serializeCups(), saved);
}

TEST_F(GameDataTest, RefusedBlobsAreWrittenBackInTheirPlaces) {
    const Bytes good = cup_blob(1, "good cup");
    Bytes newer = cup_blob(1, "a cup of a newer program");
    // A version this program refuses, behind an otherwise well-formed blob.
    store_le32(newer.data() + 4, 11);
    const Bytes team = cup_blob(1, "team");
    const Bytes cups = cups_entry(2, {newer, good});
    ASSERT_TRUE(data.loadCups(cups.data(), cups.size()));
    ASSERT_EQ(data.cups.count, 2);
    // The unread cup stays in the list as a placeholder carrying its original bytes, so the good
    // cup keeps its place behind it.
    EXPECT_TRUE(static_cast<Cup*>(data.cups.itemAt(0))->keepsRefusedBlob());
    EXPECT_EQ(data.serializeCups(), cups);

    const Bytes teams = teaminfo_entry(2, 0x5, {team, newer});
    // Reports failure for a refused team set, unlike loadCups above, yet still fills the slots. A
    // caller must not take false to mean that nothing was loaded.
    EXPECT_FALSE(data.loadTeamInfoSlots(teams.data(), teams.size()));
    ASSERT_EQ(data.teamInfoSlots.count, 3);
    // The refused set occupies slot 2; a null here would drop its bit from the mask and its bytes
    // from the next save.
    ASSERT_NE(data.teamInfoSlots.itemAt(2), nullptr);
    EXPECT_EQ(data.serializeTeamInfoSlots(), teams);
}

TEST_F(GameDataTest, ADamagedFileIsKeptAsideAndALeftOverSaveReadInstead) {
    data.addCup(cup_from(cup_blob(1, "from the sound save")));
    ASSERT_TRUE(data.saveGameData());
    const std::string sound = read_file_bytes(data.gameDataFile);
    // Stands for a save that was finished in the temporary file but never moved into place.
    write_file_bytes(data.gameDataTempFile, sound);
    std::string damaged = sound;
    // One changed bit in the middle is enough to break the checksum while the size stays the same.
    damaged[damaged.size() / 2] ^= 0x20;
    write_file_bytes(data.gameDataFile, damaged);

    GameData loaded;
    pointAt(loaded);
    EXPECT_TRUE(loaded.loadGameData());
    EXPECT_EQ(loaded.cups.count, 1);
    std::vector<std::string> aside;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("game.dat.damaged-", 0) == 0)
            aside.push_back(read_file_bytes(e.path().string()));
    ASSERT_EQ(aside.size(), 1u);
    // The copy holds the damaged bytes and not the good ones that were read in their place.
    EXPECT_EQ(aside[0], damaged);
    // The next save replaces the damaged file; the copy stays.
    ASSERT_TRUE(loaded.saveGameData());
    EXPECT_EQ(read_file_bytes(data.gameDataFile), sound);
}

// Where each entry of the file lies: its name's offset and its data's.
struct EntryPlace {
    // Offsets count from the start of the file. The data begins behind the closing '>' and the
    // four-byte size, and the entry's checksum sits at dataAt + size.
    std::string name;
    size_t dataAt = 0, size = 0;
};

std::vector<EntryPlace> places_of(const std::string& file) {
    std::vector<EntryPlace> out;
    size_t at = DATAFILE_HEADER_SIZE;
    // Behind the last entry come the four bytes of the file checksum. Should they begin with '<'
    // by chance, a closing bracket could not have enough bytes behind it, so the walk still ends.
    while (at < file.size() && file[at] == '<') {
        const size_t close = file.find('>', at);
        // Five bytes are needed from the bracket on: the '>' itself and the size word.
        if (close == std::string::npos || close + 5 > file.size()) break;
        EntryPlace e{file.substr(at + 1, close - at - 1), close + 5,
                     load_le32(file.data() + close + 1)};
        out.push_back(e);
        // Steps over the data and its four-byte checksum to the next '<'.
        at = e.dataAt + e.size + 4;
    }
    return out;
}

std::vector<std::string> profile_names(GameData& d) {
    std::vector<std::string> names;
    // Keeps the order of the list, so a comparison also notices profiles that changed places.
    for (const CampaignPlayer* p : d.campaignManager->players)
        names.emplace_back(p->name);
    return names;
}

// Each way one start can find game.dat damaged: the entries that fail are
// taken from the earlier generation, the others from game.dat, the damage
// is kept aside once per content and noted for the player once, and the
// next save writes the whole career again.
TEST_F(GameDataTest, DamagedEntriesAreTakenFromTheEarlierGeneration) {
    save_career();
    const std::string sound = read_file_bytes(data.gameDataFile);
    // Compared as a plain truth value, so a failure does not print two binary files.
    ASSERT_TRUE(read_file_bytes(data.gameDataBackupFile) == sound);
    const std::vector<EntryPlace> places = places_of(sound);
    ASSERT_EQ(places.size(), 3u);
    // Flips one bit in the middle of the entry's data, which breaks that entry's checksum and the
    // file's but leaves the other entries valid.
    auto flipped = [&](int entry) {
        std::string s = sound;
        s[places[entry].dataAt + places[entry].size / 2] ^= 0x08;
        return s;
    };
    using P = GameDataPart;
    // A cut loses the entry it falls in and those behind it: cutting in the profiles leaves the
    // cups good and takes back profiles and team sets. Changing the last byte hits the file
    // checksum alone, so all three parts count as sound although damage is still found.
    struct Case {
        const char* name;
        std::string file;
        P cups, profiles, teams;
    } cases[] = {
        {"cups byte", flipped(0), P::TakenBack, P::Sound, P::Sound},
        {"profiles byte", flipped(1), P::Sound, P::TakenBack, P::Sound},
        {"team info byte", flipped(2), P::Sound, P::Sound, P::TakenBack},
        {"cut in the profiles", sound.substr(0, places[1].dataAt + places[1].size / 3), P::Sound,
         P::TakenBack, P::TakenBack},
        {"cut in the cups", sound.substr(0, places[0].dataAt + 9), P::TakenBack, P::TakenBack,
         P::TakenBack},
        {"empty", "", P::TakenBack, P::TakenBack, P::TakenBack},
        {"file checksum only", sound.substr(0, sound.size() - 1) + char(sound.back() ^ 1), P::Sound,
         P::Sound, P::Sound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies of earlier cases are cleared away, since exactly one is expected below.
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind("game.dat.damaged-", 0) == 0) fs::remove(e);
        write_file_bytes(data.gameDataFile, c.file);
        write_file_bytes(data.gameDataBackupFile, sound);
        // Empties the list of notes, so that the counts below belong to this case.
        damaged_data_take();
        // Two starts without a save between them: the first keeps the copy and leaves a note, the
        // second finds the same damage again and must do neither. Only the second one saves.
        for (int start = 0; start < 2; ++start) {
            GameData loaded;
            pointAt(loaded);
            EXPECT_TRUE(loaded.loadGameData());
            EXPECT_EQ(loaded.cups.count, 2);
            EXPECT_EQ(loaded.teamInfoSlots.count, 1);
            EXPECT_EQ(profile_names(loaded), (std::vector<std::string>{"Aino", "Eero", "Oona"}));
            EXPECT_TRUE(loaded.damage.found);
            EXPECT_EQ(loaded.damage.cups, c.cups);
            EXPECT_EQ(loaded.damage.profiles, c.profiles);
            EXPECT_EQ(loaded.damage.teams, c.teams);
            // One copy of the damaged content, however often it is found,
            // and one note for the player.
            const std::vector<std::string> copies = kept_copies();
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_TRUE(copies[0] == c.file) << copies[0].size() << " bytes kept";
            // Set on the second start, where the same content has already been reported.
            EXPECT_EQ(loaded.damage.reported, start == 1);
            EXPECT_EQ(damaged_data_take().size(), start == 0 ? 1u : 0u);
            if (start == 1) {
                EXPECT_TRUE(loaded.saveGameData());
                const std::string saved = read_file_bytes(data.gameDataFile);
                const std::vector<EntryPlace> now = places_of(saved);
                ASSERT_EQ(now.size(), places.size());
                // Cups and team sets byte for byte; the profiles' challenge
                // saves are scrambled anew at each save, so they are read back.
                for (size_t i = 0; i < now.size(); ++i)
                    if (now[i].name != "GAMEDATA_CAMP")
                        EXPECT_TRUE(saved.compare(now[i].dataAt, now[i].size, sound,
                                                  places[i].dataAt, places[i].size) == 0)
                            << now[i].name;
                // The earlier generation is renewed by the same save, so both files hold the
                // recovered career.
                EXPECT_TRUE(read_file_bytes(data.gameDataBackupFile) == saved);
                GameData reread;
                pointAt(reread);
                EXPECT_TRUE(reread.loadGameData());
                EXPECT_EQ(profile_names(reread),
                          (std::vector<std::string>{"Aino", "Eero", "Oona"}));
                // A load of the repaired file finds nothing wrong, so the player is not told
                // again.
                EXPECT_FALSE(reread.damage.found);
            }
        }
        write_file_bytes(data.gameDataFile, sound);
    }
}

// Without a sound earlier generation, the profiles and cups of a damaged
// entry that read are kept, and what did not read goes back as it was.
TEST_F(GameDataTest, WithoutAnEarlierCopyTheReadableProfilesOfADamagedEntryAreKept) {
    save_career();
    std::string file = read_file_bytes(data.gameDataFile);
    // Without this the damaged entry would be taken from the earlier generation, as in the test
    // above.
    fs::remove(data.gameDataBackupFile);
    // Index 1 is the profile entry, which is written between cups and team sets.
    const EntryPlace camp = places_of(file)[1];
    // The second profile's version word is damaged to one no program wrote.
    const size_t second = camp.dataAt + 24 + load_le32(file.data() + camp.dataAt + 24);
    const std::string before = file.substr(second, load_le32(file.data() + second));
    // The version follows the size word, so this is offset 4. One changed byte also makes the
    // entry checksum wrong, as nothing is recalculated.
    file[second + 4] = 9;
    write_file_bytes(data.gameDataFile, file);

    GameData loaded;
    pointAt(loaded);
    EXPECT_TRUE(loaded.loadGameData());
    // The size word of the middle profile is intact, so the reader can step over it and reach the
    // third.
    EXPECT_EQ(profile_names(loaded), (std::vector<std::string>{"Aino", "Oona"}));
    EXPECT_EQ(loaded.damage.profiles, GameDataPart::PartlyRead);
    // Damage in one entry must not cost the cups in another.
    EXPECT_EQ(loaded.cups.count, 2);
    EXPECT_NE(log().find("Settings::loadGameData -> damaged entry GAMEDATA_CAMP\r\n"),
              std::string::npos);
    EXPECT_TRUE(kept_copies() == std::vector<std::string>{file});
    const std::vector<DamagedDataNote> notes = damaged_data_take();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].parts, (std::vector<std::pair<DamagedPart, DamagedOutcome>>{
                                  {DamagedPart::Profiles, DamagedOutcome::PartlyRead}}));

    // The save keeps the unread profile's bytes where they were.
    ASSERT_TRUE(loaded.saveGameData());
    const std::string saved = read_file_bytes(data.gameDataFile);
    // The checksums are written anew, so the file counts as whole even though it carries a profile
    // that does not read.
    EXPECT_EQ(datafile_verify_checksum(data.gameDataFile.c_str()), 0);
    std::string damagedBlob = before;
    damagedBlob[4] = 9;
    EXPECT_NE(saved.find(damagedBlob), std::string::npos);
    // The same size as before: the unread profile is neither lost nor stored twice.
    EXPECT_EQ(saved.size(), file.size());
}

// A profile block of a newer program is kept and written back, until a
// profile of this program's own takes its place.
TEST_F(GameDataTest, ANewerProfileBlockIsWrittenBackUntilAProfileIsMadeHere) {
    // Version 2 is one above what this program writes, and the text behind the header stands for
    // profiles it cannot interpret.
    const Bytes newer = camp_block(2, 4, 3, "profiles of a newer program");
    write_file_bytes(data.gameDataFile,
                     text_of(data_file_bytes({{"GAMEDATA_CUPS", cups_entry(0, {})},
                                              {"GAMEDATA_CAMP", newer},
                                              {"GAMEDATA_TEAMINFO", teaminfo_entry(0, 0, {})}})));
    GameData loaded;
    pointAt(loaded);
    EXPECT_TRUE(loaded.loadGameData());
    EXPECT_TRUE(loaded.campaignManager->players.empty());
    // Kept differs from PartlyRead: no profile was read, and the whole block is held for the next
    // save.
    EXPECT_EQ(loaded.damage.profiles, GameDataPart::Kept);
    EXPECT_EQ(loaded.heldProfileBlock, newer);
    EXPECT_EQ(damaged_data_take().size(), 1u);
    loaded.gameDataChanged = 1;
    ASSERT_TRUE(loaded.saveGameData());
    EXPECT_EQ(read_entries(data.gameDataFile)[1].second, newer);

    // With a profile of its own the program has a block to write, and an entry can hold just one
    // of the two.
    loaded.campaignManager->createPlayer()->setName("Here");
    ASSERT_TRUE(loaded.saveGameData());
    GameData again;
    pointAt(again);
    EXPECT_TRUE(again.loadGameData());
    EXPECT_EQ(profile_names(again), std::vector<std::string>{"Here"});
    EXPECT_NE(log().find("Settings::saveGameData -> the unread profile block is replaced by this "
                         "program's profiles.\r\n"),
              std::string::npos);
}

// Saves killed at any moment, as a crash or a power cut kills them: game.dat
// and its earlier generation both read whole every time.
TEST_F(GameDataTest, SavesKilledAtAnyMomentLeaveBothGenerationsWhole) {
    // A complete save comes first, so both generations exist before the first process is killed.
    save_career();
    for (int run = 0; run < 24; ++run) {
        SCOPED_TRACE(run);
        // The child works on its own copy of the memory, so the parent's data stays as it was
        // whatever moment the child is stopped at.
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            for (;;)
                data.saveGameData();
        }
        // The delay grows from 500 microseconds in the first run to 10413 in the last, which
        // spreads the kills over different steps of a save.
        usleep(static_cast<useconds_t>(500 + run * 431));
        // SIGKILL cannot be caught, so no handler or destructor gets to tidy up, as in a real
        // crash.
        kill(saver, SIGKILL);
        int status = 0;
        // Once the child has been waited for, nothing writes to the files any more while they are
        // checked.
        ASSERT_EQ(waitpid(saver, &status, 0), saver);
        for (const std::string& path : {data.gameDataFile, data.gameDataBackupFile}) {
            GameData loaded;
            pointAt(loaded);
            // Loads the earlier generation as if it were the main file, so its own state is tested
            // and not a fallback to the other one.
            loaded.gameDataFile = path;
            EXPECT_TRUE(loaded.loadGameData()) << path;
            EXPECT_FALSE(loaded.damage.found) << path;
            EXPECT_EQ(loaded.cups.count, 2) << path;
            EXPECT_EQ(profile_names(loaded), (std::vector<std::string>{"Aino", "Eero", "Oona"}));
        }
        EXPECT_TRUE(kept_copies().empty());
    }
}

// The earlier generation follows only once game.dat is in place: when it
// cannot be written, game.dat is saved all the same and the older
// generation stays; the next save brings it up to date.
TEST_F(GameDataTest, TheEarlierGenerationIsWrittenOnlyAfterGameDataIsInPlace) {
    save_career();
    const std::string older = read_file_bytes(data.gameDataFile);
    data.addCup(cup_from(cup_blob(1, "third cup")));
    // The folders do not exist, so writing the copy fails for any user, whatever the access
    // rights.
    const std::string unwritable = folder + "/no/such/folder/game.dat.bak";
    data.gameDataBackupFile = unwritable;
    // The result speaks for game.dat alone; the failed copy is reported in the log.
    ASSERT_TRUE(data.saveGameData()); // game.dat itself is saved
    EXPECT_NE(log().find("The earlier copy of the game data could not be written: " + unwritable),
              std::string::npos);
    // The copy still lacks the third cup: a generation that could not be renewed is left whole,
    // not half written.
    EXPECT_TRUE(read_file_bytes(folder + "/game.dat.bak") == older);
    data.gameDataBackupFile = folder + "/game.dat.bak";
    ASSERT_TRUE(data.saveGameData());
    EXPECT_TRUE(read_file_bytes(data.gameDataBackupFile) == read_file_bytes(data.gameDataFile));
}

// game.dat as the game wrote it before cups were read (opaque cup blobs),
// and one of today's writers (every cup type played, team sets in slots 0
// and 2, made by tools/cup-seeds on a fixed seed): both load and save back
// byte for byte.
TEST_F(GameDataTest, SavedFilesOfOldAndNewWritersLoadAndSaveBackByteForByte) {
    const std::string older =
        read_file_bytes(PV2_SOURCE_DIR "/fuzz/corpus/game_data/valid_full.bin");
    // The first byte of this sample is not part of the data file and is cut off below, so there
    // has to be more than that one byte.
    ASSERT_GT(older.size(), 1u);
    const std::string golden = read_file_bytes(PV2_SOURCE_DIR "/tests/core/golden/game.dat");
    ASSERT_FALSE(golden.empty());
    // The order matters: the golden file comes last and stays on disk as game.dat for the checks
    // after the loop.
    for (const std::string& file : {older.substr(1), golden}) {
        write_file_bytes(data.gameDataFile, file);
        GameData loaded;
        pointAt(loaded);
        ASSERT_TRUE(loaded.loadGameData());
        const Entries before = read_entries(data.gameDataFile);
        ASSERT_TRUE(loaded.saveGameData());
        // The entries are compared before the raw bytes, so a failure shows which entry changed.
        EXPECT_EQ(read_entries(data.gameDataFile), before);
        EXPECT_EQ(read_file_bytes(data.gameDataFile), file);
    }
    GameData loaded;
    pointAt(loaded);
    ASSERT_TRUE(loaded.loadGameData());
    ASSERT_EQ(loaded.cups.count, CUP_TYPE_COUNT);
    // The cups lie in the order of their types, so the index doubles as the expected type.
    for (int32_t t = 0; t < CUP_TYPE_COUNT; ++t) {
        Cup* cup = static_cast<Cup*>(loaded.cups.itemAt(t));
        EXPECT_EQ(cup->cupType, t);
        // Had a type failed to load, its bytes would still be written back unchanged; this tells
        // reading a cup from merely carrying it.
        EXPECT_FALSE(cup->keepsRefusedBlob());
        EXPECT_EQ(cup->countFinishedRaces(), 2);
    }
    ASSERT_EQ(loaded.teamInfoSlots.count, 3);
    EXPECT_NE(loaded.teamInfoSlots.itemAt(0), nullptr);
    EXPECT_EQ(loaded.teamInfoSlots.itemAt(1), nullptr);
    EXPECT_EQ(static_cast<Cup*>(loaded.teamInfoSlots.itemAt(2))->players[3]->teamName,
              std::string("Siiat"));
    EXPECT_EQ(loaded.hardCupOpened, 1);
}

TEST_F(GameDataTest, TeamInfoMaskFiveWithTwoCupsFillsSlotsZeroAndTwo) {
    const Bytes a = cup_blob(1, "first");
    const Bytes b = cup_blob(1, "second");
    const Bytes entry = teaminfo_entry(2, 0x5, {a, b});
    ASSERT_TRUE(data.loadTeamInfoSlots(entry.data(), entry.size()));
    // The mask 0x5 is binary 101: the first blob goes to slot 0, slot 1 stays null and the second
    // blob goes to slot 2, not to the next free place.
    ASSERT_EQ(data.teamInfoSlots.count, 3);
    EXPECT_EQ(blob_of(static_cast<Cup*>(data.teamInfoSlots.itemAt(0))), a);
    EXPECT_EQ(data.teamInfoSlots.itemAt(1), nullptr);
    EXPECT_EQ(blob_of(static_cast<Cup*>(data.teamInfoSlots.itemAt(2))), b);
    EXPECT_EQ(data.serializeTeamInfoSlots(), entry);
}

TEST_F(GameDataTest, OnlyTheTemporaryFileIsMovedOverAndRead) {
    data.addCup(cup_from(cup_blob(0, "kept through an interrupted save")));
    ASSERT_TRUE(data.saveGameData());
    // Leaves the state of a save stopped just before its last step: a complete temporary file and
    // no game.dat.
    fs::rename(data.gameDataFile, data.gameDataTempFile);

    GameData loaded;
    pointAt(loaded);
    EXPECT_TRUE(loaded.loadGameData());
    EXPECT_EQ(loaded.cups.count, 1);
    EXPECT_TRUE(file_is_there(data.gameDataFile));
    // Moved and not copied, so the next start does not meet it again.
    EXPECT_FALSE(file_is_there(data.gameDataTempFile));

    // Beside a whole game.dat an older save's "~game.dat" has had its use.
    write_file_bytes(data.gameDataTempFile, "partial");
    GameData again;
    pointAt(again);
    EXPECT_TRUE(again.loadGameData());
    EXPECT_EQ(again.cups.count, 1);
    EXPECT_FALSE(file_is_there(data.gameDataTempFile));
    EXPECT_NE(log().find("Removed the temporary file of an interrupted save: " +
                         data.gameDataTempFile + "\r\n"),
              std::string::npos);
}

TEST_F(GameDataTest, DamagedFilesAreReadAsFarAsTheyAreSound) {
    const Bytes good = cup_blob(0, "good cup");
    const Bytes other = cup_blob(1, "other cup");
    const Bytes validCups = cups_entry(1, {good});
    const Bytes validTeams = teaminfo_entry(1, 0x1, {other});
    const Bytes validCamp = camp_block(1, 5, 1, "profile");
    const Bytes valid = data_file_bytes({{"GAMEDATA_CUPS", validCups},
                                         {"GAMEDATA_CAMP", validCamp},
                                         {"GAMEDATA_TEAMINFO", validTeams}});
    // Takes the bytes by value, so the shared valid file is not touched by a case that changes its
    // copy.
    auto with = [](Bytes b, const std::function<void(Bytes&)>& change) {
        change(b);
        return b;
    };
    Bytes overlong = good;
    // The size word claims 1048576 bytes, so a reader that trusts it would run far past the entry.
    store_le32(overlong.data(), 1u << 20); // claims more bytes than the entry holds

    struct Case {
        const char* name;
        bool present;
        Bytes file;
        bool result;
        int cups;
        int slots;
        // Each line must appear complete with its line ending. An empty list means that the log
        // must stay empty as well.
        std::vector<std::string> logged;
        int hardOpened;
    };
    // No earlier generation exists here, so the cases show what game.dat yields by itself. A wrong
    // count does little harm: -3 reads as no cups and 9 stops after the two present, and the
    // trailer is still read in both, giving the opened flag 1. Where a size runs past the entry,
    // the blobs before it are kept. Damage to one entry leaves the others readable, so the result
    // is still true.
    const Case cases[] = {
        {"missing file", false, {}, false, 0, 0, {"Settings::loadGameData -> no game data."}, 0},
        {"empty file", true, {}, false, 0, 0, {"Settings::loadGameData -> error in data!"}, 0},
        {"truncated",
         true,
         Bytes(valid.begin(), valid.begin() + valid.size() / 2),
         false,
         0,
         0,
         {"Settings::loadGameData -> error in data!"},
         0},
        // Every entry still proves itself by its own checksum.
        {"bad file checksum",
         true,
         with(valid, [](Bytes& b) { b.back() ^= 0x40; }),
         true,
         1,
         1,
         {"Settings::loadGameData -> error in data!"},
         0},
        {"changed data byte",
         true,
         with(valid, [](Bytes& b) { b[70] ^= 1; }),
         false,
         0,
         0,
         {"Settings::loadGameData -> error in data!"},
         0},
        {"unknown header",
         true,
         with(valid, [](Bytes& b) { b[0] = 'X'; }),
         false,
         0,
         0,
         {"Settings::loadGameData -> error in data!"},
         0},
        {"valid", true, valid, true, 1, 1, {}, 0},
        // Logged, and with no earlier copy the cups that read are kept.
        {"bad cups entry checksum",
         true,
         data_file_bytes({{"GAMEDATA_CUPS", validCups}, {"GAMEDATA_TEAMINFO", validTeams}}, 0),
         true,
         1,
         1,
         {"Settings::loadGameData -> damaged entry GAMEDATA_CUPS"},
         0},
        {"negative cup count",
         true,
         data_file_bytes({{"GAMEDATA_CUPS", cups_entry(-3, {}, true, 1)}}),
         true,
         0,
         0,
         {},
         1},
        {"count beyond the blobs stops at the trailer",
         true,
         data_file_bytes({{"GAMEDATA_CUPS", cups_entry(9, {good, other}, true, 1)}}),
         true,
         2,
         0,
         {},
         1},
        {"cup size past the entry end",
         true,
         data_file_bytes({{"GAMEDATA_CUPS", cups_entry(2, {good, overlong}, false)}}),
         true,
         1,
         0,
         {"Settings::loadGameData -> the rest of the cups could not be read, it is kept as it "
          "was."},
         0},
        {"cup of unknown version is kept in its place",
         true,
         data_file_bytes({{"GAMEDATA_CUPS", cups_entry(3, {good, cup_blob(5, "new"), other})}}),
         true,
         3,
         0,
         {},
         0},
        {"cups without trailer",
         true,
         data_file_bytes({{"GAMEDATA_CUPS", cups_entry(1, {good}, false)}}),
         true,
         1,
         0,
         {},
         0},
        {"team info shorter than its header",
         true,
         data_file_bytes({{"GAMEDATA_CUPS", validCups}, {"GAMEDATA_TEAMINFO", Bytes(39, 0)}}),
         true,
         1,
         0,
         {"Deserializing of team info cups!"},
         0},
        {"team info with more sets than marked slots",
         true,
         data_file_bytes({{"GAMEDATA_CUPS", validCups},
                          {"GAMEDATA_TEAMINFO", teaminfo_entry(2, 0x1, {other, good})}}),
         true,
         1,
         1,
         {"Deserializing of team info cups!"},
         0},
        {"team set size past the entry end",
         true,
         data_file_bytes({{"GAMEDATA_CUPS", validCups},
                          {"GAMEDATA_TEAMINFO", teaminfo_entry(2, 0x3, {other, overlong})}}),
         true,
         1,
         1,
         {"Deserializing of team info cups!"},
         0},
        {"bad team info entry checksum",
         true,
         data_file_bytes({{"GAMEDATA_CUPS", validCups}, {"GAMEDATA_TEAMINFO", validTeams}}, 1),
         true,
         1,
         1,
         {"Settings::loadGameData -> damaged entry GAMEDATA_TEAMINFO"},
         0},
        {"newer campaign block",
         true,
         data_file_bytes({{"GAMEDATA_CUPS", validCups},
                          {"GAMEDATA_CAMP", camp_block(2, 1, 0, "")},
                          {"GAMEDATA_TEAMINFO", validTeams}}),
         true,
         1,
         1,
         {"ERROR: Campaign manager saved with newer version", "Deserializing of campaign failed!"},
         0},
        {"campaign block longer than its entry",
         true,
         data_file_bytes({{"GAMEDATA_CUPS", validCups},
                          {"GAMEDATA_CAMP", with(validCamp, [](Bytes& b) { b[0] += 10; })}}),
         true,
         1,
         0,
         {"Deserializing of campaign failed!"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // The file, the log and the kept copies of the last case have to go, or they would answer
        // for this one. The error code lets missing files pass.
        fs::remove(data.gameDataFile, ec);
        fs::remove(g_logPath, ec);
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind("game.dat.damaged-", 0) == 0) fs::remove(e, ec);
        if (c.present) write_file_bytes(data.gameDataFile, text_of(c.file));
        GameData loaded;
        pointAt(loaded);
        EXPECT_EQ(loaded.loadGameData(), c.result);
        EXPECT_EQ(loaded.cups.count, c.cups);
        EXPECT_EQ(loaded.teamInfoSlots.count, c.slots);
        EXPECT_EQ(loaded.hardCupOpened, c.hardOpened);
        const std::string logged = log();
        for (const std::string& line : c.logged)
            EXPECT_NE(logged.find(line + "\r\n"), std::string::npos) << line;
        if (c.logged.empty()) {
            EXPECT_EQ(logged, "");
        }
        // A file failing its checksum, one with an entry failing its own, or
        // one whose profile block could not be read was kept aside before
        // anything else.
        bool keptAside = false;
        // The copy must equal the whole damaged file, so one that was cut or already repaired does
        // not count.
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind("game.dat.damaged-", 0) == 0)
                keptAside = read_file_bytes(e.path().string()) == text_of(c.file);
        const std::string name = c.name;
        // The expected outcome depends partly on the case's name: "entry checksum" or "campaign"
        // in it means that a copy is due although the file checksum is right. Renaming such a case
        // changes what is expected of it. Cups or team sets that merely fail to read do not cause
        // a copy.
        const bool damaged =
            c.present &&
            (c.file.size() < 8 || datafile_verify_checksum(data.gameDataFile.c_str()) != 0 ||
             name.find("entry checksum") != std::string::npos ||
             name.find("campaign") != std::string::npos);
        EXPECT_EQ(keptAside, damaged);
    }
}

// Ways a save can fail that stop root as well as any other user.
TEST_F(GameDataTest, FailedSaveKeepsTheOldFileAndTheChangedMarks) {
    data.addCup(cup_from(cup_blob(0, "old")));
    ASSERT_TRUE(data.saveGameData());
    // The reference for the whole test: no failing save below may change these bytes.
    const std::string oldBytes = read_file_bytes(data.gameDataFile);
    const std::string blocker = folder + "/not_a_folder";
    write_file_bytes(blocker, "a regular file");

    struct Case {
        const char* name;
        std::string target; // the file to replace, written through a temporary file next to it
        bool diskFull;      // writes past 1000 bytes fail
        size_t cupBytes;    // over 4 KiB the entry write fails, under it the final flush
    };
    const Case cases[] = {
        {"the folder is a regular file", blocker + "/game.dat", false, 100},
        {"target is a folder that cannot be replaced", folder + "/busy", false, 100},
        {"disk full while writing an entry", data.gameDataFile, true, 5000},
        {"disk full at the final flush", data.gameDataFile, true, 2000},
    };
    // The target of the second case is a folder with something in it, which a finished temporary
    // file cannot replace.
    fs::create_directories(folder + "/busy/inside");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData saver;
        saver.gameDataFile = c.target;
        // The body becomes players of up to 90 characters each: 100 bytes give 2 players, 2000
        // give 23 and 5000 give 56.
        Cup* cup = cup_from(cup_blob(0, std::string(c.cupBytes, 'n')));
        cup->changed = 1;
        saver.addCup(cup);
        // addCup has set this mark, so it is cleared to show that the failed save itself sets it
        // again.
        saver.gameDataChanged = 0;

        // A file-size limit makes the kernel refuse the bytes past it, as a
        // full disk would, for root too.
        struct rlimit old;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Without this the signal sent for passing the limit would end the test program; ignored,
        // it lets the write fail with an error instead.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (c.diskFull) {
            struct rlimit small = old;
            // Lowers the soft limit alone; an unprivileged process may raise it again up to the
            // hard one.
            small.rlim_cur = 1000;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        bool saved = saver.saveGameData();
        // Restored before the first check, because the limit holds for every file this process
        // writes, test reports included.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(saved);
        EXPECT_EQ(read_file_bytes(data.gameDataFile), oldBytes);
        // The cup keeps its mark, as its changes are still not on disk.
        EXPECT_EQ(cup->changed, 1);
        EXPECT_EQ(saver.gameDataChanged, 1);
        EXPECT_TRUE(saver.isGameDataChanged());
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_FALSE(is_atomic_temp_name(entry.path().string())) << entry.path();
    }
    EXPECT_TRUE(fs::is_directory(folder + "/busy/inside"));
}

TEST_F(GameDataTest, ProfileChangesAreSavedAgainAfterAFailedSave) {
    const Bytes camp = camp_block(1, 3, 1, "p");
    int32_t n = static_cast<int32_t>(camp.size());
    ASSERT_TRUE(data.campaignManager->deserialize(camp.data(), &n));
    // Marked by hand, as if a profile had been edited since the load.
    data.campaignManager->dirty = 1;
    // The folder is missing, so the save cannot even create its temporary file.
    data.gameDataFile = folder + "/missing/game.dat";
    EXPECT_FALSE(data.saveGameData());
    // The profiles still count as changed, so a later save tries again instead of losing the edit.
    EXPECT_TRUE(data.isGameDataChanged());
}

TEST_F(GameDataTest, StoreTeamInfoSlotCopiesTheTeamSetSavesAndKeepsAnEmptySlot) {
    const Bytes team = cup_blob(1, "the captains' teams");
    g_teamInfo = cup_from(team);
    // Starts from the usual state: no set stored and one empty slot to store into.
    data.ensureEmptyTeamInfoSlot();
    ASSERT_EQ(data.teamInfoSlots.count, 1);

    ASSERT_TRUE(data.storeTeamInfoSlot(0));
    // Filling the last empty slot appends a new one, so there is again a place for the next set.
    ASSERT_EQ(data.teamInfoSlots.count, 2);
    Cup* stored = static_cast<Cup*>(data.teamInfoSlots.itemAt(0));
    ASSERT_NE(stored, nullptr);
    // The slot holds a copy, so the global set can be changed or deleted without touching what is
    // stored.
    EXPECT_NE(stored, g_teamInfo);
    EXPECT_EQ(blob_of(stored), team);
    EXPECT_EQ(data.teamInfoSlots.itemAt(1), nullptr);
    EXPECT_EQ(stored->changed, 0); // saved
    Entries entries = read_entries(data.gameDataFile);
    ASSERT_EQ(entries.size(), 2u);
    // The empty slot at the end is neither counted nor marked: one set and the mask 0x1.
    EXPECT_EQ(entries[1].second, teaminfo_entry(1, 0x1, {team}));

    // Storing again replaces the set in the same slot.
    const Bytes changed = cup_blob(1, "changed teams");
    delete g_teamInfo;
    g_teamInfo = cup_from(changed);
    ASSERT_TRUE(data.storeTeamInfoSlot(0));
    // The same object is filled anew, so a pointer to the stored set stays valid when it is stored
    // again.
    EXPECT_EQ(static_cast<Cup*>(data.teamInfoSlots.itemAt(0)), stored);
    EXPECT_EQ(blob_of(stored), changed);
    EXPECT_EQ(data.teamInfoSlots.count, 2);

    // The slot numbers run from 0 to GAMEDATA_MAX_TEAMINFO_SLOTS - 1; both neighbours of that
    // range are refused.
    EXPECT_FALSE(data.storeTeamInfoSlot(-1));
    EXPECT_FALSE(data.storeTeamInfoSlot(GAMEDATA_MAX_TEAMINFO_SLOTS));
    delete g_teamInfo;
    g_teamInfo = nullptr;
    // The slot number is valid here, so the refusal comes from the missing team set.
    EXPECT_FALSE(data.storeTeamInfoSlot(1));
}

TEST_F(GameDataTest, EmptySlotIsKeptOnlyWhileEverySlotIsFilledAndFewerThanTen) {
    struct Case {
        const char* slots; // F filled, e empty
        int countAfter;
    };
    // Nine filled slots gain a tenth, but ten stay ten. "FeF" already has a gap, so nothing is
    // added although the last slot is filled.
    const Case cases[] = {
        {"", 1}, {"F", 2}, {"FFFFFFFFF", 10}, {"FFFFFFFFFF", 10}, {"FeF", 3}, {"e", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        GameData d;
        for (const char* p = c.slots; *p; ++p)
            d.teamInfoSlots.append(*p == 'F' ? cup_from(cup_blob(1, "x")) : nullptr);
        d.ensureEmptyTeamInfoSlot();
        // The second call must find the empty slot of the first and add no other.
        d.ensureEmptyTeamInfoSlot();
        EXPECT_EQ(d.teamInfoSlots.count, c.countAfter);
        // Where a slot was added, it must be the last one and empty, so existing sets keep their
        // numbers.
        if (c.countAfter > static_cast<int>(std::strlen(c.slots))) {
            EXPECT_EQ(d.teamInfoSlots.itemAt(c.countAfter - 1), nullptr);
        }
    }
}

TEST_F(GameDataTest, ChangedTestSeesTheMarkCupsSlotsAndProfiles) {
    GameData d;
    EXPECT_FALSE(d.isGameDataChanged());

    Cup* cup = cup_from(cup_blob(0, "c"));
    d.addCup(cup);
    EXPECT_EQ(d.gameDataChanged, 1);
    // Each source of change is switched on alone and off again, so a true answer comes from the
    // one being tested.
    d.gameDataChanged = 0;
    EXPECT_FALSE(d.isGameDataChanged());
    cup->changed = 1;
    EXPECT_TRUE(d.isGameDataChanged());
    cup->changed = 0;

    Cup* slot = cup_from(cup_blob(1, "s"));
    // A null slot comes first, so the test for changes has to step over it to reach the marked set
    // behind.
    d.teamInfoSlots.append(nullptr);
    d.teamInfoSlots.append(slot);
    EXPECT_FALSE(d.isGameDataChanged());
    slot->changed = 1;
    EXPECT_TRUE(d.isGameDataChanged());
    slot->changed = 0;

    d.campaignManager->dirty = 1;
    EXPECT_TRUE(d.isGameDataChanged());
    d.campaignManager->dirty = 0;

    d.removeCup(cup);
    EXPECT_EQ(d.cups.count, 0);
    // The removed cup can no longer carry a mark, so the removal itself must count as a change, or
    // the cup would return with the next load.
    EXPECT_TRUE(d.isGameDataChanged());
}

} // namespace
