// Play statistics through the play log's events: off by default nothing is
// read, written or sent; lines lacking N, D or V are dropped; same-day
// records merge; at most 200 stay; an upload removes its records only on
// "HTTP/1.1 200", and a 500 keeps them for the next one. Counts and seconds
// stop at INT32_MAX, whether read, summed or counted over a very long run.
#include "online/play_stats.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../net/net_test_support.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "service_double.h"

namespace {

class PlayStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_settings;
        g_settings = &settings;
        folder = ::testing::TempDir() + "/pv2_stats_" + std::to_string(::getpid());
        std::filesystem::create_directories(folder);
        stats_reset();
        stats_set_folder(folder);
    }
    void TearDown() override {
        stats_reset();
        g_statsEnabled = 0;
        g_settings = saved;
        std::filesystem::remove_all(folder);
    }
    void writeFile(const std::vector<std::string>& lines) {
        std::ofstream out(folder + "/stats.txt");
        for (const std::string& l : lines)
            out << l << "\r\n";
    }
    std::vector<std::string> fileLines() {
        std::ifstream in(folder + "/stats.txt");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
        return lines;
    }
    void useService(const ServiceDouble& service) {
        ASSERT_GT(service.port, 0);
        std::snprintf(settings.services.netStatsHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
        settings.services.netStatsPort = service.port;
    }

    Settings* saved = nullptr;
    Settings settings;
    std::string folder;
};

} // namespace

TEST_F(PlayStatsTest, OffByDefaultNothingIsReadWrittenOrSent) {
    ServiceDouble service;
    useService(service);
    EXPECT_EQ(g_statsEnabled, 0);
    writeFile({"N=3&D=01022026&V=1.9.3&I=1/10"});
    for (int32_t event : {0, 6, 2, 10, 4, 1})
        stats_event(event);
    EXPECT_TRUE(stats_records().empty());
    EXPECT_EQ(fileLines(), std::vector<std::string>{"N=3&D=01022026&V=1.9.3&I=1/10"});
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(PlayStatsTest, LinesReadAsTheirFieldsSay) {
    struct Case {
        const char* line;
        bool counts;
        int32_t number, kind, count, seconds;
    };
    const Case cases[] = {
        {"N=7&D=01022026&V=1.9.3&P=2/30", true, 7, 1, 2, 30},
        {"N=7&D=01022026&V=1.9.3&M=4/0", true, 7, 4, 4, 0},
        {"xxN=8&D=01022026&V=1.9.3&C=1/5", true, 8, 3, 1, 5},
        {"N=7&D=01022026&I=2/30", false, 7, 0, 2, 30},
        {"D=01022026&V=1.9.3", false, 0, 0, 0, 0},
        {"N=3022222222222&D=01022026&V=1.9.3&I=2/30", false, 0, 0, 2, 30},
        {"N=-1&D=01022026&V=1.9.3&I=2/30", false, 0, 0, 2, 30},
        {"", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        StatsRecord r;
        EXPECT_EQ(r.parse(c.line), c.counts) << c.line;
        EXPECT_EQ(r.number, c.number) << c.line;
        EXPECT_EQ(r.counts[c.kind], c.count) << c.line;
        EXPECT_EQ(r.seconds[c.kind], c.seconds) << c.line;
        if (c.counts) EXPECT_EQ(r.line(), std::string(c.line).substr(c.line[0] == 'x' ? 2 : 0));
    }
    StatsRecord noSeconds;
    EXPECT_TRUE(noSeconds.parse("N=7&D=01022026&V=1.9.3&M=4"));
    EXPECT_EQ(noSeconds.counts[4], 4);
    EXPECT_EQ(noSeconds.seconds[4], 0);
    StatsRecord shortDate;
    EXPECT_TRUE(shortDate.parse("N=1&D=0102026&V=1.9.3"));
    EXPECT_STREQ(shortDate.date, "");
    // Eight bytes with a zero among them are no date: the line written back
    // would carry a shorter one.
    StatsRecord zeroInDate;
    EXPECT_TRUE(zeroInDate.parse(std::string("N=1&D=0220=\0\0\0&V=1.9.3", 22)));
    EXPECT_STREQ(zeroInDate.date, "");
}

TEST_F(PlayStatsTest, SameDayRecordsMergeAndOnlyTheNewest200Stay) {
    g_statsEnabled = 1;
    std::vector<std::string> lines = {"N=1&D=01022026&V=1.9.3&I=1/10",
                                      "N=2&D=01022026&V=1.9.3&I=2/5&G=1/60",
                                      "N=3&D=01022026&V=1.9.2&I=1/1"};
    writeFile(lines);
    stats_event(STATS_START);
    stats_event(STATS_EXIT);
    std::vector<std::string> written = fileLines();
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[0], "N=2&D=01022026&V=1.9.3&I=3/15&G=1/60");
    EXPECT_EQ(written[1], "N=3&D=01022026&V=1.9.2&I=1/1");

    stats_reset();
    stats_set_folder(folder);
    lines.clear();
    for (int n = 0; n < 250; ++n) {
        char line[64];
        std::snprintf(line, sizeof line, "N=%d&D=%02d%02d%d&V=1.9.3&P=1/9", n, n % 28 + 1,
                      n / 28 + 1, 2000 + n);
        lines.push_back(line);
    }
    writeFile(lines);
    stats_event(STATS_START);
    stats_event(STATS_EXIT);
    written = fileLines();
    ASSERT_EQ(written.size(), 200u);
    // The run's own record is the newest; the oldest kept is number 51.
    EXPECT_EQ(written.front().rfind("N=51&", 0), 0u) << written.front();
    EXPECT_EQ(written.back().rfind("N=250&", 0), 0u) << written.back();
}

TEST_F(PlayStatsTest, AnUploadRemovesItsRecordsOnlyOnA200) {
    g_statsEnabled = 1;
    const std::vector<std::string> lines = {"N=1&D=01022026&V=1.9.3&I=1/10",
                                            "N=2&D=02022026&V=1.9.3&G=1/60"};
    {
        ServiceDouble service("error500");
        useService(service);
        writeFile(lines);
        stats_event(STATS_START);
        stats_wait_upload();
        ASSERT_EQ(service.count("stats"), 1u);
        const std::string sent = service.requests()[0];
        EXPECT_NE(
            sent.find("stats N=1&D=01022026&V=1.9.3&U=0&I=1/10|N=2&D=02022026&V=1.9.3&U=0&G=1/60|"),
            std::string::npos)
            << sent;
        stats_event(STATS_EXIT);
        std::vector<std::string> kept = fileLines();
        ASSERT_GE(kept.size(), 2u);
        EXPECT_EQ(kept[0], lines[0]);
        EXPECT_EQ(kept[1], lines[1]);
    }
    stats_reset();
    stats_set_folder(folder);
    {
        ServiceDouble service;
        useService(service);
        writeFile(lines);
        stats_event(STATS_START);
        stats_wait_upload();
        EXPECT_EQ(service.count("stats"), 1u);
        EXPECT_TRUE(stats_records().empty());
        EXPECT_TRUE(fileLines().empty());
        // A game begins and ends: each closes a record and uploads it.
        stats_event(STATS_KIND_FIRST + 1);
        stats_wait_upload();
        stats_event(STATS_BACK_TO_MENUS);
        stats_wait_upload();
        EXPECT_EQ(service.count("stats"), 3u);
    }
}

TEST_F(PlayStatsTest, CountsAndSecondsStopAtTheTopInsteadOfWrapping) {
    struct Case {
        const char* counts;
        int32_t count, seconds;
    };
    const Case cases[] = {
        {"I=2147483647/2147483647", INT32_MAX, INT32_MAX},
        {"I=2147483648/4294967297", INT32_MAX, INT32_MAX},
        {"I=99999999999999999999999/1", INT32_MAX, 1},
        {"I=-3/-4", 0, 0},
        {"I=5/-2147483649", 5, 0},
    };
    for (const Case& c : cases) {
        const std::string line = std::string("N=1&D=01022026&V=1.9.3&") + c.counts;
        StatsRecord r;
        ASSERT_TRUE(r.parse(line)) << line;
        EXPECT_EQ(r.counts[0], c.count) << line;
        EXPECT_EQ(r.seconds[0], c.seconds) << line;
    }

    // A run that stays 50 days in the menus (past the 32-bit millisecond
    // tick) and then plays one 70-year game, merged into today's full line.
    char today[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::snprintf(today, sizeof today, "%02d%02d%d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900);
    writeFile({std::string("N=4&D=") + today + "&V=1.9.3&P=2147483648/-20"});
    g_statsEnabled = 1;
    platform::clock_set_manual(true, platform::clock_now_us());
    constexpr int64_t DAY_US = 86400LL * 1000000;
    stats_event(STATS_START);
    platform::clock_advance_us(50 * DAY_US);
    stats_event(STATS_KIND_FIRST);
    platform::clock_advance_us(70 * 365 * DAY_US);
    stats_event(STATS_EXIT);
    platform::clock_set_manual(false);
    const std::vector<std::string> written = fileLines();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0],
              std::string("N=6&D=") + today + "&V=1.9.3&I=1/4320000&P=2147483647/2147483647");
}
