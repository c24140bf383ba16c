// A game.dat of 40 profiles and 40 cups, damaged in each way a disk or a cut
// save damages it, read by the real program start: the game holds what the
// earlier generation beside it held, tells the player once on the start
// road, and its next save writes back everything it read.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "career/career_game_data.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/byte_reader.h"
#include "core/damaged_data.h"
#include "core/data_file.h"
#include "core/game_data.h"
#include "core/text_table.h"
#include "menus/frontend/question_dialog.h"
#include "program_road.h"
#include "render/font.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr int kProfiles = 40;
constexpr int kCups = 40;

struct Entry {
    std::string name;
    Bytes data;
    size_t dataAt = 0; // offset of the data in the file
};

// The entries of a data file in file order, read by hand so that a damaged
// one still shows where it lies.
std::vector<Entry> entries_of(const Bytes& file) {
    std::vector<Entry> out;
    size_t at = DATAFILE_HEADER_SIZE;
    while (at + 1 < file.size() && file[at] == '<') {
        const size_t close = std::find(file.begin() + at, file.end(), '>') - file.begin();
        if (close + 5 > file.size()) break;
        Entry e;
        e.name.assign(file.begin() + at + 1, file.begin() + close);
        const uint32_t length = load_le32(file.data() + close + 1);
        e.dataAt = close + 5;
        if (e.dataAt + length + 4 > file.size()) break;
        e.data.assign(file.begin() + e.dataAt, file.begin() + e.dataAt + length);
        out.push_back(e);
        at = e.dataAt + length + 4;
    }
    return out;
}

const Entry* find_entry(const std::vector<Entry>& entries, const std::string& name) {
    for (const Entry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

Bytes file_bytes(const std::string& path) {
    const std::string text = read_file_bytes(path);
    return Bytes(text.begin(), text.end());
}

void put_file(const std::string& path, const Bytes& bytes) {
    write_file_bytes(path, std::string(bytes.begin(), bytes.end()));
}

// The same file with the profile block replaced by one of a newer program.
Bytes with_newer_profile_block(const std::vector<Entry>& entries, const std::string& path) {
    ByteWriter block;
    block.i32(40);
    block.i32(2); // a version this program does not know
    for (int i = 0; i < 8; ++i)
        block.i32(i * 77);
    DataFile out;
    EXPECT_EQ(out.create(path.c_str()), 0);
    for (const Entry& e : entries) {
        const Bytes& data = e.name == GAMEDATA_CAMP_NAME ? block.data() : e.data;
        EXPECT_EQ(out.writeEntry(e.name.c_str(), data.data(), static_cast<int32_t>(data.size())),
                  0);
    }
    EXPECT_EQ(out.finish(), 0);
    return file_bytes(path);
}

std::vector<std::string> kept_copies(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("game.dat.damaged-", 0) == 0)
            found.push_back(e.path().string());
    return found;
}

std::string without_blanks(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](unsigned char c) { return std::isspace(c) != 0; }),
               text.end());
    return text;
}

struct Damage {
    const char* name;
    // The damaged game.dat made of the sound one (the path is game.dat's own).
    Bytes (*make)(const Bytes& sound, const std::string& path);
    // The outcome lines of the notice (text ids and the parts they name).
    std::vector<std::pair<int32_t, std::vector<int32_t>>> lines;
    bool newerBlock;
};

Bytes flip_in(const Bytes& sound, const char* entry) {
    Bytes damaged = sound;
    const Entry* e = find_entry(entries_of(sound), entry);
    EXPECT_NE(e, nullptr) << entry;
    if (e) damaged[e->dataAt + e->data.size() * 3 / 4] ^= 0x10;
    return damaged;
}

const Damage kDamages[] = {
    {"profiles",
     [](const Bytes& s, const std::string&) { return flip_in(s, GAMEDATA_CAMP_NAME); },
     {{1504, {1511}}},
     false},
    {"cups",
     [](const Bytes& s, const std::string&) { return flip_in(s, GAMEDATA_CUPS_NAME); },
     {{1504, {1512}}},
     false},
    {"team_information",
     [](const Bytes& s, const std::string&) { return flip_in(s, GAMEDATA_TEAMINFO_NAME); },
     {{1504, {1513}}},
     false},
    {"truncated",
     [](const Bytes& s, const std::string&) {
         const Entry* camp = find_entry(entries_of(s), GAMEDATA_CAMP_NAME);
         return Bytes(s.begin(), s.begin() + (camp ? camp->dataAt + camp->data.size() / 2 : 0));
     },
     {{1504, {1511, 1513}}},
     false},
    {"empty",
     [](const Bytes&, const std::string&) { return Bytes{}; },
     {{1504, {1511, 1512, 1513}}},
     false},
    {"newer_profile_block",
     [](const Bytes& s, const std::string& path) {
         return with_newer_profile_block(entries_of(s), path);
     },
     {{1506, {1511}}},
     true},
};

class DamagedGameDataRoad : public ProgramRoad, public ::testing::WithParamInterface<Damage> {
protected:
    std::string folder() const { return home.root() + "/static"; }
    std::string gameDat() const { return folder() + "/game.dat"; }

    // 40 profiles and 40 cups saved by the game's own writers: game.dat and
    // its earlier generation.
    Bytes save_sound_game_data() {
        fs::create_directories(folder());
        career_register_game_data();
        GameData data;
        data.gameDataFile = gameDat();
        data.gameDataTempFile = folder() + "/~game.dat";
        data.gameDataBackupFile = folder() + "/game.dat.bak";
        for (int i = 0; i < kProfiles; ++i) {
            CampaignPlayer* p = data.campaignManager->createPlayer();
            p->setName(("Angler " + std::to_string(i)).c_str());
        }
        for (int i = 0; i < kCups; ++i) {
            Cup* cup = new Cup();
            std::snprintf(cup->name, sizeof cup->name, "Cup %d", i);
            for (int k = 0; k < 6; ++k)
                cup->addPlayer(("Racer " + std::to_string(i * 10 + k)).c_str(), 1, k == 0, 5, 0, 0);
            data.addCup(cup);
        }
        EXPECT_TRUE(data.saveGameData());
        EXPECT_TRUE(read_file_bytes(folder() + "/game.dat.bak") == read_file_bytes(gameDat()));
        return file_bytes(gameDat());
    }

    std::string notice_shown() const {
        std::string text;
        for (const std::string& line : question_texts)
            text += line + "\n";
        return text;
    }
};

TEST_P(DamagedGameDataRoad, TheStartTakesBackWhatTheEarlierCopyHeldAndTellsThePlayerOnce) {
    const Damage& d = GetParam();
    const Bytes sound = save_sound_game_data();
    ASSERT_EQ(entries_of(sound).size(), 3u);
    const Bytes damaged = d.make(sound, gameDat());
    put_file(gameDat(), damaged);

    start_program();
    if (HasFatalFailure()) return;
    frame();
    key(27);
    run_until(MENU_QUESTION);
    if (HasFatalFailure()) return;
    const std::vector<std::string> copies = kept_copies(folder());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(file_bytes(copies[0]) == damaged);

    // The notice in the player's language: the file, what became of each
    // part and where the damaged copy is.
    const std::string shown = notice_shown();
    EXPECT_EQ(question_texts[0], get_text(1502));
    std::string expected = get_text(1502) + std::string(get_text(1503)) + "game.dat.";
    for (const auto& [line, parts] : d.lines) {
        std::string names;
        for (int32_t part : parts)
            names += (names.empty() ? "" : ", ") + std::string(get_text(part));
        expected += get_text(line) + names + ".";
    }
    expected += get_text(1509) + copies[0];
    EXPECT_EQ(without_blanks(shown), without_blanks(expected)) << shown;
    frames(3);
    picture(std::string("damaged_game_data_") + d.name + ".png");
    // The OK button stands below the notice's last line, however many lines
    // it has (lines are 5 pixels apart below a 10-pixel margin).
    menu* buttons = question_dialog_buttons();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(g_isoFont, nullptr);
    int32_t used = 0;
    for (int32_t i = 0; i < QUESTION_LINES; ++i)
        if (!question_texts[i].empty()) used = i + 1;
    EXPECT_GE(buttons->get_item(0)->y, 10 + used * (g_isoFont->line_height() + 5))
        << used << " lines";

    // OK goes on along the start road; the notice does not come again.
    key(13);
    run_until(MENU_LICENSE_AGREEMENT);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(damaged_data_notes().empty());

    ASSERT_NE(g_settings, nullptr);
    EXPECT_EQ(g_settings->cups.count, kCups);
    CampaignManager* profiles = g_settings->campaignManager;
    ASSERT_NE(profiles, nullptr);
    if (d.newerBlock) {
        EXPECT_TRUE(profiles->players.empty());
        EXPECT_TRUE(g_settings->heldProfileBlock ==
                    find_entry(entries_of(damaged), GAMEDATA_CAMP_NAME)->data);
    } else {
        ASSERT_EQ(profiles->players.size(), static_cast<size_t>(kProfiles));
        for (int i = 0; i < kProfiles; ++i)
            EXPECT_STREQ(profiles->players[i]->name, ("Angler " + std::to_string(i)).c_str());
    }

    // A later save, and the one of closing: every entry it read goes back as
    // it was (the profiles' challenge saves are scrambled anew at each save,
    // so those are read back by the next start below), the newer program's
    // block included, and the earlier generation follows.
    EXPECT_TRUE(g_settings->saveGameData());
    EXPECT_EQ(close_window(), 0);
    const std::vector<Entry> before = entries_of(d.newerBlock ? damaged : sound);
    const std::vector<Entry> after = entries_of(file_bytes(gameDat()));
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        if (after[i].name != GAMEDATA_CAMP_NAME || d.newerBlock)
            EXPECT_TRUE(after[i].data == before[i].data) << after[i].name;
    }
    EXPECT_EQ(datafile_verify_checksum(gameDat().c_str()), 0);
    EXPECT_TRUE(read_file_bytes(folder() + "/game.dat.bak") == read_file_bytes(gameDat()));
    EXPECT_EQ(kept_copies(folder()).size(), 1u);

    // The next start finds nothing new to tell.
    start_program();
    if (HasFatalFailure()) return;
    frame();
    key(27);
    for (int i = 0; i < 400 && !running(MENU_LICENSE_AGREEMENT); ++i) {
        ASSERT_NE(current(), MENU_QUESTION) << notice_shown();
        frame();
    }
    EXPECT_TRUE(running(MENU_LICENSE_AGREEMENT));
    EXPECT_EQ(g_settings->cups.count, kCups);
    ASSERT_EQ(g_settings->campaignManager->players.size(), d.newerBlock ? 0u : size_t{kProfiles});
    for (size_t i = 0; i < g_settings->campaignManager->players.size(); ++i)
        EXPECT_STREQ(g_settings->campaignManager->players[i]->name,
                     ("Angler " + std::to_string(i)).c_str());
    EXPECT_EQ(kept_copies(folder()).size(), 1u);
}

// A damaged settings.dat and records.dat: one notice page each, in turn,
// then the start road goes on; the next start tells nothing again.
class DamagedFilesRoad : public ProgramRoad {};

TEST_F(DamagedFilesRoad, EachDamagedFileIsToldOfOnceInTurn) {
    const std::string folder = home.root() + "/static";
    fs::create_directories(folder);
    write_file_bytes(folder + "/settings.dat",
                     std::string("SoundVolume = 3\r\n\0\0\x01binary", 24));
    std::string records = "Pro Vetrki datafile v002\n";
    records.resize(DATAFILE_HEADER_SIZE - 1, ' ');
    records += "\n<RECORDS>";
    records += std::string(40, '\x11');
    write_file_bytes(folder + "/records.dat", records);

    start_program();
    if (HasFatalFailure()) return;
    frame();
    key(27);
    std::vector<std::string> told;
    for (int page = 0; page < 2; ++page) {
        run_until(MENU_QUESTION);
        if (HasFatalFailure()) return;
        EXPECT_EQ(question_texts[0], get_text(1502));
        told.push_back(question_texts[1]);
        key(13);
        frames(3);
    }
    run_until(MENU_LICENSE_AGREEMENT);
    if (HasFatalFailure()) return;
    auto told_of = [&](const char* file, int32_t outcome, int32_t part) {
        const std::string line =
            std::string(get_text(1503)) + file + "." + get_text(outcome) + get_text(part) + ".";
        return std::find_if(told.begin(), told.end(), [&](const std::string& t) {
                   return without_blanks(t).rfind(without_blanks(line), 0) == 0 ||
                          without_blanks(line).rfind(without_blanks(t), 0) == 0;
               }) != told.end();
    };
    EXPECT_TRUE(told_of("settings.dat", 1508, 1515)) << ::testing::PrintToString(told);
    EXPECT_TRUE(told_of("records.dat", 1519, 1516)) << ::testing::PrintToString(told);
    EXPECT_EQ(close_window(), 0);

    start_program();
    if (HasFatalFailure()) return;
    frame();
    key(27);
    for (int i = 0; i < 400 && !running(MENU_LICENSE_AGREEMENT); ++i) {
        ASSERT_NE(current(), MENU_QUESTION) << question_texts[1];
        frame();
    }
    EXPECT_TRUE(running(MENU_LICENSE_AGREEMENT));
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedGameDataRoad, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
