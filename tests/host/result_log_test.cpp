// The result logs: the day's text and JSON files of a competition, the
// results text, pruning by keep-days and the PIN holders' query.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../core/temp_home.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/settings.h"
#include "host/web/play_log_file.h"
#include "host/web/result_log.h"

namespace {

// Builds one sample competition, sends it through the text writer, the JSON writer and the results
// text, and checks the output, partly byte for byte. The fixture points the settings global at its
// own Settings and has play_log_set_paths set the log folder before a writer runs. Times are
// handed in, so a test chooses the day file it fills. Pruning and the queries then work on the
// files those writers left.
ResultCompetition two_fishermen() {
    ResultCompetition c;
    c.lake = "Pitk\x84j\x84rvi"; // game-set ä
    c.gameDay = 7;
    c.gameMonth = 3;
    c.startHour = 9.5; // 09:30 on the ice
    // Seconds here, minutes in the log: 900 / 60 gives Length=15.
    c.lengthSeconds = 900;
    c.gameType = 1;
    c.gameTypeName = "Normal";
    // One more than the species count, so that species numbers from 1 to RESULT_LOG_SPECIES index
    // directly; the same number picks the bag entry.
    c.speciesNames.assign(RESULT_LOG_SPECIES + 1, "");
    c.speciesNames[1] = "Ahven";
    c.speciesNames[2] = "Hauki";
    ResultParticipant a;
    a.name = "Matti \"the\" \\Ice";
    a.team = "Kalaveikot";
    a.nation = "FIN";
    a.result = 1500;
    a.local = true;
    a.holdsBiggest = true;
    a.biggestSpecies = 2;
    // Count, total weight and heaviest fish in grams. The totals 500 + 1000 make up the result of
    // 1500, and the 1000 of bag[2] is the weight shown for the biggest fish.
    a.bag[1] = {3, 500, 250};
    a.bag[2] = {1, 1000, 1000};
    ResultParticipant b;
    // The control byte tells the outputs apart: dropped in the text file, escaped in JSON, kept as
    // it is in the results text.
    b.name = "Bot\x01Line";
    b.computer = true;
    b.disqualified = true;
    b.result = 0;
    c.participants = {a, b};
    return c;
}

struct ResultLogTest : ::testing::Test {
    void SetUp() override {
        saved = g_settings;
        g_settings = &settings;
        settings.PlayLogFile = 1;
        play_log_set_paths();
    }
    void TearDown() override {
        // The globals outlive the fixture and its settings member, so the old pointer is put back
        // and both paths are emptied.
        g_settings = saved;
        g_resultLogsFolder[0] = 0;
        g_playLogPath.clear();
    }
    std::string dayFile(const char* name) { return static_path("/resultlogs") + "/" + name; }
    bool jsonParses(const std::string& path) {
        // Python exits with 0 only if the file parses. Latin-1 has a character for every byte, so
        // 0xE4 cannot fail the decoding. The path stands in single quotes and must not contain
        // one.
        const std::string command =
            "python3 -c 'import json,sys; json.load(open(sys.argv[1], encoding=\"latin-1\"))' '" +
            path + "'";
        return std::system(command.c_str()) == 0;
    }
    TempHome home;
    Settings settings;
    Settings* saved = nullptr;
};

TEST_F(ResultLogTest, TheTextDayFileHasTheCompetitionLineByLine) {
    resultlog_write_txt(two_fishermen(), ResultLogTime{5, 2, 2026, 23, 59});
    const std::string bytes = read_file_bytes(dayFile("resultlog_2026_02_05.txt"));
    EXPECT_EQ(bytes, "[LAN SERVER Competition]\r\n"
                     "Lake=Pitk\xE4j\xE4rvi\r\n"
                     "Time=05022026;23:59\r\n"
                     // The start time's minutes are the fraction of the hour times 100.
                     "VirtualTime=0703;09:50\r\n"
                     "Length=15\r\n"
                     "GameType=1;Normal\r\n"
                     "Position=1;1500;Matti \"the\" \\Ice\r\n"
                     "Team=Kalaveikot\r\n"
                     "Nationality=FIN\r\n"
                     "Fish=Ahven;3;500;250\r\n"
                     "Fish=Hauki;1;1000;1000\r\n"
                     "Position=disq;0;BotLine [COMPUTER]\r\n"
                     "Biggest=Hauki;1000;Matti \"the\" \\Ice\r\n"
                     "\r\n");
}

TEST_F(ResultLogTest, TheJsonDayFileStaysWholeAcrossCompetitionsAndDays) {
    const ResultCompetition c = two_fishermen();
    resultlog_write_json(c, ResultLogTime{5, 2, 2026, 23, 59});
    resultlog_write_json(c, ResultLogTime{5, 2, 2026, 23, 59});
    resultlog_write_json(c, ResultLogTime{6, 2, 2026, 0, 1});
    const std::string first = dayFile("resultlog_2026_02_05.json");
    const std::string bytes = read_file_bytes(first);
    EXPECT_TRUE(jsonParses(first)) << bytes;
    EXPECT_TRUE(jsonParses(dayFile("resultlog_2026_02_06.json")));
    // After two writes the closing pair is still at the very end, so the second competition went
    // in before it, behind the comma checked next.
    EXPECT_EQ(bytes.rfind("]}"), bytes.size() - 2);
    EXPECT_NE(bytes.find("\t}\r\n\t,\r\n\t{\r\n"), std::string::npos);
    // Control bytes of a name are escaped, quotes and backslashes too.
    EXPECT_NE(bytes.find("\"Name\": \"Bot\\u0001Line [COMPUTER]\""), std::string::npos);
    EXPECT_NE(bytes.find("\"Name\": \"Matti \\\"the\\\" \\\\Ice\""), std::string::npos);
    // The biggest fish's keys keep their colons.
    EXPECT_NE(bytes.find("\"Weight:\": 1000"), std::string::npos);
    EXPECT_NE(bytes.find("\"VirtualTime\": \"0703;09:50\""), std::string::npos);
    EXPECT_EQ(resultlog_count_days(), 2);
}

TEST_F(ResultLogTest, ADayFileWithoutItsEndTakesNoMoreCompetitions) {
    const std::string path = dayFile("resultlog_2026_02_05.json");
    // Cut inside a string, with no ]} to insert before, so the file must stay byte for byte the
    // same.
    write_file_bytes(path, "{ \"Competition\": [\r\n\t{\r\n\t\"Type\": \"cut short");
    resultlog_write_json(two_fishermen(), ResultLogTime{5, 2, 2026, 12, 0});
    EXPECT_EQ(read_file_bytes(path), "{ \"Competition\": [\r\n\t{\r\n\t\"Type\": \"cut short");
}

TEST_F(ResultLogTest, ResultsTextListsPlacesCatchesAndTheBiggestFish) {
    const std::string text = results_text_build(two_fishermen());
    EXPECT_NE(text.find("      *1. [Kalaveikot] Matti \"the\" \\Ice [FIN]  1500 g \n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("       2. Bot\x01Line  0 g (disq)\n"), std::string::npos);
    // "Omat kalat" (own fish) heads the local player's catch, and the text keeps the game set's
    // 0x84 for ä.
    EXPECT_NE(text.find("     Omat kalat:\n     Ahven   Lukum\x84\x84r\x84: 3   Yhteispaino: 500   "
                        "(Suurin: 250 g)\n"),
              std::string::npos);
    EXPECT_NE(text.find("     Isoin kala:\n     Matti \"the\" \\Ice  Hauki  1000 g\n"),
              std::string::npos);
    // The disqualified one's bag is not listed.
    EXPECT_EQ(text.find("     Bot\x01Line:\n"), std::string::npos);
}

TEST_F(ResultLogTest, PruningKeepsTheNewestDaysOfEachKind) {
    for (int day = 1; day <= 5; ++day) {
        resultlog_write_txt(two_fishermen(), ResultLogTime{day, 3, 2026, 12, 0});
        resultlog_write_json(two_fishermen(), ResultLogTime{day, 3, 2026, 12, 0});
    }
    // The limit holds for each kind: of ten files, days 3 to 5 stay as text and as JSON.
    resultlog_prune(3);
    EXPECT_EQ(resultlog_list_files(false).size(), 3u);
    ASSERT_EQ(resultlog_list_files(true).size(), 3u);
    // The list runs from oldest to newest, so day 3 comes first.
    EXPECT_NE(resultlog_list_files(true).front().find("resultlog_2026_03_03.json"),
              std::string::npos);
    resultlog_prune(1);
    ASSERT_EQ(resultlog_list_files(false).size(), 1u);
    EXPECT_NE(resultlog_list_files(false).front().find("2026_03_05"), std::string::npos);
    EXPECT_EQ(resultlog_count_days(), 1);
}

TEST_F(ResultLogTest, QueriesByPinCountAndBeginTime) {
    // Three competitions on two days.
    resultlog_write_json(two_fishermen(), ResultLogTime{1, 3, 2026, 10, 0});
    resultlog_write_json(two_fishermen(), ResultLogTime{1, 3, 2026, 11, 0});
    resultlog_write_json(two_fishermen(), ResultLogTime{2, 3, 2026, 9, 0});
    resultlog_write_txt(two_fishermen(), ResultLogTime{2, 3, 2026, 9, 0});
    int32_t error = -1;
    struct Case {
        const char* pin;
        bool json;
        int32_t count;
        const char* since;
        int32_t error;
        int32_t competitions; // "Type" lines in the answer, -1 not counted
    };
    // With an empty PIN in the settings the query is off, whatever PIN is given.
    settings.setResultLogPin("");
    EXPECT_EQ(resultlog_query("x", true, 5, "", &error),
              "Result log is not enabled, use /resultlog [PIN] to enable it.");
    EXPECT_EQ(error, RESULT_QUERY_DISABLED);
    settings.setResultLogPin("k4la");
    // The PIN's case matters, and the bad time has seven date digits instead of eight. From
    // 01032026;10:30 the 11:00 and the next day's 09:00 remain, giving 2; from 02032026;09:00 none
    // does, since a competition at the begin time itself is left out.
    const Case cases[] = {
        {"", true, 5, "", RESULT_QUERY_WRONG_PIN, -1},
        {"K4LA", true, 5, "", RESULT_QUERY_WRONG_PIN, -1},
        {"k4la", true, 5, "0103026;10:00", RESULT_QUERY_BAD_TIME, -1},
        {"k4la", true, 1, "", RESULT_QUERY_OK, 1},
        {"k4la", true, 2, "", RESULT_QUERY_OK, 2},
        {"k4la", true, 100, "", RESULT_QUERY_OK, 3},
        {"k4la", true, 5, "01032026;10:30", RESULT_QUERY_OK, 2},
        {"k4la", true, 5, "02032026;09:00", RESULT_QUERY_OK, 0},
        {"k4la", false, 5, "", RESULT_QUERY_OK, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pin) + " " + c.since + " " + std::to_string(c.count));
        const std::string answer = resultlog_query(c.pin, c.json, c.count, c.since, &error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(answer.find('\r'), std::string::npos);
        if (c.competitions < 0) continue;
        size_t found = 0;
        // Matches the end of a type such as [LAN SERVER Competition]; the JSON's opening key has a
        // quote after the word and is not counted.
        for (size_t at = answer.find("Competition]"); at != std::string::npos;
             at = answer.find("Competition]", at + 1))
            ++found;
        EXPECT_EQ(found, static_cast<size_t>(c.competitions)) << answer;
        if (c.json) {
            EXPECT_EQ(answer.rfind("{ \"Competition\": [\n", 0), 0u);
            EXPECT_EQ(answer.substr(answer.size() - 2), "]}");
            const std::string path = home.path + "/answer.json";
            write_file_bytes(path, answer);
            EXPECT_TRUE(jsonParses(path)) << answer;
        }
    }
    // Text without a match is a sentence, while JSON stays a valid empty list, as the case with 0
    // competitions shows.
    EXPECT_EQ(resultlog_query("k4la", false, 5, "03032026;00:00", &error), "No competitions.");
}

} // namespace
