// The host's records reports against the service double on loopback: the
// host signs in, one "rec" per participant carries its fish and race
// records under digests the service verifies, and the replies' improvements
// come back into each report; refusals stay with their report, codes 1 and
// 2 are tried three times, a failed sign-in fails every report. The
// improvements block travels whole or not at all, and its panel text.
#include "online/rec_updater.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <cstdio>
#include <string>

#include "../net/net_test_support.h"
#include "core/byte_reader.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "online/net_records_improvements.h"
#include "service_double.h"

namespace {

const char HOST_MAIL[] = "isanta@example.org";
const char HOST_PIECE[] = "isannan-pala";

class RecUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_settings;
        g_settings = &settings;
        text_table_create();
        host.mail = HOST_MAIL;
        host.piece = HOST_PIECE;
    }
    void TearDown() override {
        text_table_free();
        g_settings = saved;
    }
    void useService(const ServiceDouble& service) {
        ASSERT_GT(service.port, 0) << "python3 could not start the service double";
        std::snprintf(settings.services.netRecordsHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
        settings.services.netRecordsPort = service.port;
    }
    static std::vector<std::string> accounts() {
        return {"--account", std::string(HOST_MAIL) + "," + HOST_PIECE + ",Isanta",
                "--account", "pelaaja1@example.org,pala1,Yksi,arvo1",
                "--account", "pelaaja2@example.org,pala2,Kaksi,arvo2"};
    }
    static RecordReport participant(int n, std::initializer_list<std::pair<int, int>> fish,
                                    bool race) {
        RecordReport r;
        r.owner = reinterpret_cast<const void*>(static_cast<intptr_t>(n));
        // The digests the player's client registered with, over the
        // server value s of its own sign-in.
        r.mail = account_sha1_hex("pelaaja" + std::to_string(n) + "@example.org");
        r.piece = account_sha1_hex("pala" + std::to_string(n) + "arvo" + std::to_string(n));
        r.name = "Pelaaja " + std::to_string(n);
        r.team = "Kalamiehet";
        r.nation = "FIN";
        for (const auto& [species, weight] : fish) {
            RecordFishFacts f;
            f.species = species;
            f.weight = weight;
            r.fishRecords.push_back(record_fish_record(f));
        }
        r.race = race;
        if (race) {
            RecordRaceFacts facts;
            facts.minutes = 30;
            facts.totalWeight = 2500;
            r.raceRecord = record_race_record(facts);
        }
        return r;
    }
    static bool run(RecUpdater& u, int limitMs = 8000) {
        return wait_until(
            [&] {
                u.step();
                return u.state == REC_UPDATE_DONE || u.state == REC_UPDATE_LOGIN_FAILED;
            },
            limitMs);
    }

    Settings* saved = nullptr;
    Settings settings;
    OnlineAccount host;
};

TEST_F(RecUpdaterTest, EachParticipantsReportBringsBackItsImprovements) {
    ServiceDouble service("ok", 1.0, accounts());
    useService(service);
    RecUpdater u;
    u.queuePlayer(participant(1, {{5, 1530}, {12, 800}}, true));
    u.queuePlayer(participant(2, {}, false));
    u.start(host, "Haapolahti", "v1.25");
    ASSERT_TRUE(run(u));
    EXPECT_EQ(u.state, REC_UPDATE_DONE);
    EXPECT_FALSE(u.hasPendingReports());
    EXPECT_EQ(service.count("login_init"), 1u);
    EXPECT_EQ(service.count("rec"), 2u);
    EXPECT_FALSE(u.host.session.empty()) << "the sign-in's values came back";

    const NetRecordsImprovements* first = u.findImprovements(u.queue[0].owner);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->fish.size(), 2u);
    EXPECT_EQ(first->fish[0].subject, 5);
    EXPECT_EQ(first->fish[0].newValue, 1530);
    EXPECT_EQ(first->fish[1].subject, 12);
    EXPECT_EQ(first->fish[1].newRank, 2) << "fish parameters numbered without gaps";
    ASSERT_EQ(first->totals.size(), 1u) << "the total of six numbers is left out";
    EXPECT_EQ(first->totals[0].subject, 30);
    EXPECT_EQ(first->totals[0].newValue, 2500);
    ASSERT_EQ(first->ranks.size(), 1u);
    EXPECT_EQ(first->ranks[0].second, 3);
    const NetRecordsImprovements* second = u.findImprovements(u.queue[1].owner);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->fish.empty()) << "no fish, no fish parameters";
    EXPECT_EQ(u.findImprovements(nullptr), nullptr);
    // Nothing of the secrets reaches the request log in the clear.
    for (const std::string& line : service.requests()) {
        EXPECT_EQ(line.find(HOST_PIECE), std::string::npos) << line;
        EXPECT_EQ(line.find("pala1"), std::string::npos) << line;
    }
}

TEST_F(RecUpdaterTest, RefusalsStayWithTheirReportAndCodesOneAndTwoAreTriedThrice) {
    struct Case {
        const char* mode;
        int32_t status;
        size_t reports; // rec requests sent for one participant
    } cases[] = {{"error7", 7, 1},   {"error8", 8, 1},   {"error10", 10, 1},
                 {"error11", 11, 1}, {"error12", 12, 1}, {"error1", 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ServiceDouble service(c.mode, 1.0, accounts());
        useService(service);
        RecUpdater u;
        u.queuePlayer(participant(1, {{5, 900}}, false));
        u.start(host, "Haapolahti", "v1.25");
        ASSERT_TRUE(run(u));
        EXPECT_EQ(u.state, REC_UPDATE_DONE);
        EXPECT_EQ(u.queue[0].status, c.status);
        EXPECT_EQ(service.count("rec"), c.reports);
        EXPECT_TRUE(u.hasPendingReports());
        EXPECT_EQ(u.statusText, std::string("Refused ") + (c.mode + 5));
    }
}

TEST_F(RecUpdaterTest, AFailedSignInFailsEveryReport) {
    ServiceDouble service("initerror7", 1.0, accounts());
    useService(service);
    RecUpdater u;
    u.queuePlayer(participant(1, {{5, 900}}, false));
    u.queuePlayer(participant(2, {{6, 300}}, false));
    u.start(host, "Haapolahti", "v1.25");
    ASSERT_TRUE(run(u));
    EXPECT_EQ(u.state, REC_UPDATE_LOGIN_FAILED);
    EXPECT_EQ(service.count("rec"), 0u);
    for (const RecordReport& r : u.queue)
        EXPECT_EQ(r.status, 7);
}

// A records service that answers a report with tens of thousands of
// improvements: the report keeps what the panel can show, so the message to
// the player stays small.
TEST_F(RecUpdaterTest, AFloodOfImprovementsIsCutToWhatThePanelShows) {
    ServiceDouble service("ok", 1.0, [] {
        std::vector<std::string> args = accounts();
        args.insert(args.end(), {"--improvements", "9000"});
        return args;
    }());
    useService(service);
    RecUpdater u;
    u.queuePlayer(participant(1, {{5, 1530}}, true));
    u.start(host, "Haapolahti", "v1.25");
    ASSERT_TRUE(run(u, 20000));
    const NetRecordsImprovements* got = u.findImprovements(u.queue[0].owner);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->fish.size(), RECORD_IMPROVEMENT_FISH_LIMIT);
    EXPECT_EQ(got->fish[0].subject, 5) << "the first ones are kept";
    EXPECT_EQ(got->totals.size(), RECORD_IMPROVEMENT_TOTAL_LIMIT);
    EXPECT_EQ(got->ranks.size(), RECORD_IMPROVEMENT_RANK_LIMIT);
    const std::vector<uint8_t> block = got->buildMessage();
    EXPECT_LT(block.size(), 5000u);
    NetRecordsImprovements back;
    EXPECT_TRUE(back.readMessage(block.data(), static_cast<int64_t>(block.size())));
    std::vector<std::string> lines;
    back.formatPanel(&lines, "Haapolahti");
    EXPECT_LT(lines.size(), 1000u);
}

// Closing the updater while a report waits on a silent service takes well
// under a second.
TEST_F(RecUpdaterTest, ClosingMidReportDoesNotWaitForASilentService) {
    ServiceDouble service("ok", 1.0, accounts());
    ServiceDouble silent("never");
    useService(service);
    ASSERT_GT(silent.port, 0);
    auto u = std::make_unique<RecUpdater>();
    u->queuePlayer(participant(1, {{5, 1530}}, false));
    u->start(host, "Haapolahti", "v1.25");
    ASSERT_TRUE(wait_until([&] {
        u->step();
        return u->state == REC_UPDATE_REPORT;
    }));
    settings.services.netRecordsPort = silent.port;
    ASSERT_TRUE(wait_until([&] {
        u->step();
        return u->state == REC_UPDATE_REPORT_AWAITING && silent.count("rec") == 1;
    }));
    const auto start = std::chrono::steady_clock::now();
    u.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

TEST(RecordReports, FishAndRaceRecordsHaveTheirLayout) {
    RecordFishFacts f;
    f.species = 12;
    f.weight = 1530;
    f.lureCategory = 2;
    f.lureIndex = 5;
    f.x = -1;
    f.count = 3;
    f.totalWeight = 2400;
    f.ageMs = 65000;
    f.day = 7;
    f.monthIndex = 3; // January
    f.hour = 9.5;
    const std::vector<uint8_t> fish = record_fish_record(f);
    ASSERT_EQ(fish.size(), 38u + 12u);
    EXPECT_EQ(fish[0], 12);
    EXPECT_EQ(load_le32(&fish[1]), 1530u);
    EXPECT_EQ(fish[5], 2 * 16 + 5);
    EXPECT_EQ(load_le32(&fish[14]), 0xFFFFFFFFu);
    EXPECT_EQ(load_le32(&fish[26]), 3u);
    EXPECT_EQ(load_le32(&fish[30]), 2400u);
    EXPECT_EQ(load_le32(&fish[34]), 65000u);
    EXPECT_EQ(std::string(fish.begin() + 38, fish.end()), "07.01. 09:30");

    RecordRaceFacts r;
    r.minutes = 90;
    r.day = 30;
    r.monthIndex = 0; // October
    r.startHour = 22.25;
    r.endHour = 1.0; // past midnight
    const std::vector<uint8_t> race = record_race_record(r);
    ASSERT_EQ(race.size(), 21u + 24u);
    EXPECT_EQ(race[0] | race[1] << 8, 90);
    EXPECT_EQ(std::string(race.begin() + 21, race.end()), "30.10. 22:1531.10. 01:00");
}

TEST(NetRecordsImprovementsBlock, TravelsWholeOrNotAtAll) {
    NetRecordsImprovements a;
    a.fish.push_back({0, 1, 12, 0, 1530, 0, 4});
    a.totals.push_back({1, 0, 300, 900, 2500, 7, 3});
    a.ranks.push_back({1, -2, 3});
    a.headerValue = 9;
    const std::vector<uint8_t> block = a.buildMessage();
    ASSERT_EQ(block.size(), 24u + 19u + 20u + 9u);
    NetRecordsImprovements b;
    size_t consumed = 0;
    ASSERT_TRUE(b.readMessage(block.data(), static_cast<int64_t>(block.size()), &consumed));
    EXPECT_EQ(consumed, block.size());
    ASSERT_EQ(b.fish.size(), 1u);
    EXPECT_EQ(b.fish[0].newValue, 1530);
    ASSERT_EQ(b.totals.size(), 1u);
    EXPECT_EQ(b.totals[0].subject, 300);
    EXPECT_EQ(b.ranks[0].first, -2);
    EXPECT_EQ(b.headerValue, 9);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int64_t available;
    };
    std::vector<uint8_t> version1 = block, promises = block;
    version1[4] = 1;
    promises[10] = 2; // two fish entries in a block sized for one
    const std::vector<Case> refused = {
        {"version 1", version1, static_cast<int64_t>(version1.size())},
        {"counts beyond the size", promises, static_cast<int64_t>(promises.size())},
        {"shorter than its size", block, static_cast<int64_t>(block.size()) - 1},
        {"below the header", block, 1},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        NetRecordsImprovements r = a;
        EXPECT_FALSE(r.readMessage(c.bytes.data(), c.available, &consumed));
        EXPECT_EQ(consumed, 0u);
        EXPECT_TRUE(r.empty()) << "cleared first";
    }
}

class ImprovementsPanel : public ::testing::Test {
protected:
    void SetUp() override {
        text_table_create();
        g_textTable->language = LANG_ENGLISH;
    }
    void TearDown() override { text_table_free(); }
    static const char* species(int32_t n) { return n == 12 ? "Perch" : "Pike"; }
};

TEST_F(ImprovementsPanel, ShowsEachScopesFishAndTotals) {
    NetRecordsImprovements a;
    RecordImprovement e;
    ASSERT_TRUE(record_improvement_parse("0, 1, 12, 0, 1530, 0, 4", &e));
    a.fish.push_back(e);
    a.fish.push_back({0, 0, 12, 1400, 1530, 9, 8});
    a.fish.push_back({0, 0, 3, 0, 700, 0, 2}); // all lakes only: not shown
    a.totals.push_back({2, 1, 30, 900, 2500, 7, 3});
    std::vector<std::string> lines;
    a.formatPanel(&lines, "Haapolahti", species);
    const std::vector<std::string> expected = {
        get_text(991),
        "",
        get_text(993),
        "----------------------------------",
        "Perch (Haapolahti):",
        std::string("1530 g - ") + get_text(998) + " 4.",
        std::string("Perch (") + get_text(997) + "):",
        std::string("1530 g (1400 g) - ") + get_text(998) + " 8. (9.)",
        "",
        "",
        get_text(995),
        "----------------------------------",
        std::string(get_text(996)) + ", 30 " + get_text(1445) + " (Haapolahti):",
        std::string("2500 g (900 g) - ") + get_text(998) + " 3. (7.)",
        "",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ImprovementsPanel, NoImprovementSaysSoWithTheLake) {
    NetRecordsImprovements none;
    RecordImprovement ignored;
    EXPECT_FALSE(record_improvement_parse("0,1,2,3,4,5", &ignored)) << "six numbers";
    EXPECT_FALSE(record_improvement_parse("0,1,2,3,4,5,x", &ignored));
    std::vector<std::string> lines;
    none.formatPanel(&lines, "Haapolahti");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(get_text(992)) + " (Haapolahti)");
    EXPECT_EQ(lines[1], "");
}

} // namespace
