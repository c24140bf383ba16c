// The end of a hosted competition against the records service double on
// loopback: the host, its hosting player a signed-in trusted records host,
// reports every signed-in participant's catch through its own update while
// the results screen polls the progress; each player gets its own
// improvements in NET_RECORDS_IMPROVEMENTS_MSG and the host's HUD lists the
// host player's. With the services off nothing goes and nothing waits;
// refusals and a failed sign-in end the reports with the right notices.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "../lake/lake_life_env.h"
#include "../online/service_double.h"
#include "career/profiles/campaign_player.h"
#include "core/file_utils.h"
#include "core/game_clock.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "host_game_fixture.h"
#include "host_test_support.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "online/account_requests.h"
#include "online/net_records_improvements.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/pussi.h"
#include "platform/window.h"
#include "render/hier_anim_registry.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/message_pane.h"
#include "session/participants.h"
#include "session/player.h"

namespace {

struct Account {
    const char* name;
    const char* mail;
    const char* piece;
    const char* s; // the server value of the player's own sign-in
};
const Account HOST{"Isanta", "isanta@example.org", "isannan-pala", ""};
const Account AINO{"Aino", "aino@example.org", "ainon-pala", "ainon-arvo"};
const Account BEATA{"Beata", "beata@example.org", "beatan-pala", "beatan-arvo"};

std::vector<std::string> service_accounts() {
    std::vector<std::string> out;
    for (const Account* a : {&HOST, &AINO, &BEATA}) {
        out.push_back("--account");
        out.push_back(std::string(a->mail) + "," + a->piece + "," + a->name +
                      (a->s[0] ? std::string(",") + a->s : std::string()));
    }
    return out;
}

// One NET_RECORDS_IMPROVEMENTS_MSG as a player reads it.
struct Received {
    int16_t value = 0, scale = 0;
    NetRecordsImprovements block;
    bool blockRead = false;
};

// How the reports of one mode of the service end.
struct Ending {
    const char* mode;
    int32_t result;     // of the progress poll at the end
    int32_t status;     // of each player's report
    const char* notice; // the host's own
    bool someFailed;    // the note that some players' reports did not go
    size_t logins, reports;
};

class HostRecords : public ::testing::Test {
protected:
    void SetUp() override {
        set_installation_folder(PV2_GAME_DIR);
        content_path_cache_clear();
        platform::message_box_set_answer(platform::IDOK);
        hier_anim_registry_create();
        text_table_create();
        g_textTable->language = LANG_ENGLISH;

        profile.setName(HOST.name);
        profile.setMail(HOST.mail);
        profile.accountPassword = HOST.piece;
        profile.accountState = ACCOUNT_SIGNED_IN;
        profile.trusted = 1; // a trusted records host
        g_currentCampaignPlayer = &profile;

        host = std::make_unique<TestHost>(world.log.folder);
        g_gameServer = host.get();
        ASSERT_TRUE(host->startAndWait());
        host->addLocalPlayer(CLIENT_KIND_HOST, HOST.name, 0, true, "");
        host->setHostLakes(lakes.list);
        ASSERT_TRUE(joinSignedIn(a, AINO));
        ASSERT_TRUE(joinSignedIn(b, BEATA));
        ASSERT_TRUE(host->moveWaitingPlayersIn(0, 0));

        host_game_begin(*host, true, "Haukilahti");
        if (HasFatalFailure()) return;
        g_game->hud = hud = new GameHud();
    }
    void TearDown() override {
        host_game_unlink(*host);
        host.reset();
        g_gameServer = nullptr;
        g_currentCampaignPlayer = nullptr;
        if (g_game) g_game->hud = nullptr;
        delete hud;
        host_game_end();
        text_table_free();
        platform::message_box_take_shown();
        platform::message_box_set_answer(0);
        set_installation_folder(nullptr);
        content_path_cache_clear();
    }

    // Registers as a signed-in player's client does for a host listed with
    // network records: the account's digests ride in the request.
    bool joinSignedIn(HostPeer& p, const Account& account) {
        p.lakes = lakes.claimed();
        if (!p.connect(host->port())) return false;
        RegisterRequest r = p.request(account.name);
        r.online = 1;
        std::snprintf(r.mailDigest, sizeof r.mailDigest, "%s",
                      account_sha1_hex(account.mail).c_str());
        std::snprintf(r.loginDigest, sizeof r.loginDigest, "%s",
                      account_sha1_hex(std::string(account.piece) + account.s).c_str());
        if (p.registerAs(*host, r) != REGISTER_OK || !p.answerChallenge(*host)) return false;
        return wait_until([&] {
            host->update();
            return p.accepted(*host);
        });
    }
    void useService(const ServiceDouble& service) {
        ASSERT_GT(service.port, 0) << "python3 could not start the service double";
        std::snprintf(world.settings.services.netRecordsHost, SERVICE_TEXT_SIZE, "127.0.0.1");
        world.settings.services.netRecordsPort = service.port;
    }
    Player* participant(const char* name) { return g_game->findPlayerByName(name); }
    // A landed fish in the participant's bag, as the catch handler adds it.
    void land(const char* name, int32_t species, int32_t weight) {
        Player* p = participant(name);
        ASSERT_NE(p, nullptr) << name;
        ASSERT_EQ(p->catchBag()->add_entry(species, weight, 3, 12, CatchPosition{4100, 5200, 350},
                                           1, 4, -1, -1, 1, 7, g_gameTime.load(), 0, true, -1, -1,
                                           -1, -1, -1, 10.5),
                  0);
    }

    // What the results screen does: the phase back to the lobby and the
    // reports queued, then the progress polled every frame (the host
    // stepping meanwhile) until it is done, then the host's result. The
    // fractions seen on the way.
    std::vector<float> runResultsScreen(int32_t* result, int limitMs = 9000) {
        host->setGamePhase(0);
        host->queueRecordReports();
        std::vector<float> fractions;
        *result = -1;
        wait_until(
            [&] {
                host->update();
                float f = -1.0f;
                *result = host->getRecordReportProgress(&f);
                fractions.push_back(f);
                return *result != 0;
            },
            limitMs);
        host->announceHostRecordResult();
        return fractions;
    }
    // Every NET_RECORDS_IMPROVEMENTS_MSG that reached the peer so far.
    std::vector<Received> received(HostPeer& p) {
        std::vector<Received> out;
        wait_until(
            [&] {
                p.stepHost(*host);
                p.drain();
                return false;
            },
            300);
        for (const std::vector<uint8_t>& m : p.inbox) {
            if (payload_id(m) != NET_RECORDS_IMPROVEMENTS_MSG || m.size() < 12) continue;
            Received r;
            r.value = static_cast<int16_t>(m[8] | m[9] << 8);
            r.scale = static_cast<int16_t>(m[10] | m[11] << 8);
            r.blockRead = r.block.readMessage(m.data() + 12, static_cast<int64_t>(m.size() - 12));
            out.push_back(r);
        }
        return out;
    }
    // The one improvements block (value and scale -1) among the messages.
    static const Received* resultBlock(const std::vector<Received>& all) {
        const Received* found = nullptr;
        for (const Received& r : all)
            if (r.value == -1 && r.scale == -1) {
                EXPECT_EQ(found, nullptr) << "a second improvements block";
                found = &r;
            }
        return found;
    }
    std::vector<std::string> chatPane() {
        std::vector<std::string> out;
        for (const auto& line : hud->chatPaneView->lines)
            out.push_back(line->text);
        return out;
    }
    // Each mode's reports run to their end.
    void expectEndings(std::initializer_list<Ending> cases);
    static bool contains(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    HostWorld world;
    CampaignPlayer profile{false};
    std::unique_ptr<TestHost> host;
    HostPeer a, b;
    HostLakeList lakes;
    GameHud* hud = nullptr;
};

TEST_F(HostRecords, EachSignedInPlayersCatchIsReportedAndItsImprovementsReachThatPlayer) {
    ServiceDouble service("ok", 1.0, service_accounts());
    useService(service);
    land(HOST.name, 12, 640);
    land(AINO.name, 5, 1530);
    land(AINO.name, 5, 900); // the heavier perch of the two is the one reported
    land(AINO.name, 12, 410);
    land(BEATA.name, 21, 2750);
    participant(AINO.name)->qualified = 1; // Aino ended her own game: her race goes too

    int32_t result = -1;
    const std::vector<float> fractions = runResultsScreen(&result);
    EXPECT_EQ(result, 2) << world.log.text();
    EXPECT_EQ(service.count("login_init"), 1u);
    EXPECT_EQ(service.count("rec"), 3u) << "the host player and both players";
    ASSERT_FALSE(fractions.empty());
    EXPECT_LT(fractions.front(), 1.0f) << "the first poll finds the reports under way";
    EXPECT_FLOAT_EQ(fractions.back(), 1.0f);
    for (size_t i = 1; i < fractions.size(); ++i)
        EXPECT_GE(fractions[i], fractions[i - 1]);

    struct Expect {
        HostPeer* peer;
        std::vector<std::pair<int32_t, int32_t>> fish; // species, new value
        size_t totals;
    };
    const Expect expects[] = {{&a, {{5, 1530}, {12, 410}}, 1}, {&b, {{21, 2750}}, 0}};
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.peer == &a ? "Aino" : "Beata");
        const std::vector<Received> got = received(*e.peer);
        // The progress: 0 at the start, 100 at the end, nothing after 100.
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got.front().value, 0);
        EXPECT_EQ(got.front().scale, 100);
        EXPECT_TRUE(got.front().blockRead) << "a progress report carries an empty block";
        const Received* block = resultBlock(got);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(got[got.size() - 2].value, 100) << "the last report before the block is 100 %";
        ASSERT_TRUE(block->blockRead);
        EXPECT_EQ(block->block.headerValue, 0) << "the report was taken";
        ASSERT_EQ(block->block.fish.size(), e.fish.size());
        for (size_t i = 0; i < e.fish.size(); ++i) {
            EXPECT_EQ(block->block.fish[i].subject, e.fish[i].first);
            EXPECT_EQ(block->block.fish[i].newValue, e.fish[i].second);
        }
        ASSERT_EQ(block->block.totals.size(), e.totals);
        if (e.totals) {
            EXPECT_EQ(block->block.totals[0].subject, 10) << "the race's minutes";
            EXPECT_EQ(block->block.totals[0].newValue, 1530 + 900 + 410);
        }
    }

    // The hosting player's own improvements in the host's HUD.
    const NetRecordsImprovements* own = host->getHostImprovements();
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->fish.size(), 1u);
    EXPECT_EQ(own->fish[0].newValue, 640);
    const std::vector<std::string> pane = chatPane();
    EXPECT_TRUE(contains(pane, "Changes in network records:")) << ::testing::PrintToString(pane);
    EXPECT_TRUE(contains(pane, "(Haukilahti):"));
    EXPECT_TRUE(contains(pane, "640 g - rank 1."));
    EXPECT_FALSE(host->hasLine("did not succeed")) << "every report went";
    // The service's fresh values went back into the hosting player's profile.
    EXPECT_FALSE(profile.signInTexts[0].empty());
    // Neither a password nor a piece reached the service in the clear.
    for (const std::string& line : service.requests())
        for (const Account* acc : {&HOST, &AINO, &BEATA})
            EXPECT_EQ(line.find(acc->piece), std::string::npos) << line;
    // The host's logs and data folder hold no player's login digest (it
    // stands in for the password) and not the host's session.
    std::vector<std::string> secrets = {profile.signInTexts[0]};
    for (const Account* acc : {&AINO, &BEATA})
        secrets.push_back(account_sha1_hex(std::string(acc->piece) + acc->s));
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(world.log.folder)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (const std::string& secret : secrets)
            EXPECT_EQ(text.find(secret), std::string::npos) << entry.path();
    }
    EXPECT_GT(files, 0) << "debug.log at least";
}

TEST_F(HostRecords, WithTheServicesOffOrTheHostNotSignedInNothingGoesAndNothingWaits) {
    struct Case {
        const char* what;
        bool address;
        int32_t hostState;
        int32_t trusted;
    } cases[] = {{"no records address", false, ACCOUNT_SIGNED_IN, 1},
                 {"the hosting player not signed in", true, ACCOUNT_KNOWN, 1},
                 {"the hosting player not a trusted records host", true, ACCOUNT_SIGNED_IN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServiceDouble service("ok", 1.0, service_accounts());
        if (c.address)
            useService(service);
        else
            world.settings.services.netRecordsHost[0] = 0;
        profile.accountState = c.hostState;
        profile.trusted = c.trusted;
        land(AINO.name, 5, 1530);
        host->setGamePhase(0);
        host->queueRecordReports();
        float fraction = 0.0f;
        EXPECT_EQ(host->getRecordReportProgress(&fraction), 2) << "done at the first poll";
        EXPECT_FLOAT_EQ(fraction, 1.0f);
        for (int i = 0; i < 20; ++i)
            host->update();
        host->announceHostRecordResult();
        EXPECT_EQ(service.requests().size(), 0u);
        EXPECT_EQ(host->getHostImprovements(), nullptr);
        EXPECT_EQ(resultBlock(received(a)), nullptr);
        EXPECT_FALSE(contains(chatPane(), "network records"));
    }
}

// The registration answer tells an accepted player whether its results go
// to the network records (the client warns a signed-in player when not); a
// refusal carries 1 whatever the host is.
TEST_F(HostRecords, TheRegistrationAnswerSaysWhetherTheHostReportsToTheRecords) {
    struct Case {
        const char* what;
        bool address;
        int32_t hostState, trusted;
        const char* name;
        uint32_t type, flag;
    } cases[] = {
        {"a trusted records host", true, ACCOUNT_SIGNED_IN, 1, "Cecilia", REGISTER_OK, 1},
        {"no records address", false, ACCOUNT_SIGNED_IN, 1, "Doris", REGISTER_OK, 0},
        {"the hosting player not signed in", true, ACCOUNT_KNOWN, 1, "Elina", REGISTER_OK, 0},
        {"not a trusted records host", true, ACCOUNT_SIGNED_IN, 0, "Fanni", REGISTER_OK, 0},
        {"a refused name", false, ACCOUNT_KNOWN, 0, AINO.name, REGISTER_NAME_IN_USE, 1},
    };
    int from = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::snprintf(world.settings.services.netRecordsHost, SERVICE_TEXT_SIZE, "%s",
                      c.address ? "127.0.0.1" : "");
        profile.accountState = c.hostState;
        profile.trusted = c.trusted;
        HostPeer p;
        ASSERT_TRUE(p.connect(host->port(), from++));
        p.send(register_request_write(p.request(c.name)), false, 0);
        std::vector<uint8_t> answer;
        ASSERT_TRUE(p.await(*host, REGISTER_RESP, &answer));
        RegisterResponse r;
        ASSERT_EQ(register_response_read(answer.data(), answer.size(), &r), MESSAGE_OK);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.flag, c.flag);
    }
}

void HostRecords::expectEndings(std::initializer_list<Ending> cases) {
    for (const Ending& c : cases) {
        SCOPED_TRACE(c.mode);
        ServiceDouble service(c.mode, 1.0, service_accounts());
        useService(service);
        land(AINO.name, 5, 1530);
        for (HostPeer* p : {&a, &b})
            p->inbox.clear();
        int32_t result = -1;
        runResultsScreen(&result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(service.count("login_init"), c.logins);
        EXPECT_EQ(service.count("rec"), c.reports);
        const std::vector<ChatLine> lines = host->lines();
        bool notice = false, someFailed = false;
        for (const ChatLine& l : lines) {
            notice = notice || l.text == std::string("Sending the results to network records "
                                                     "failed. ") +
                                             c.notice;
            someFailed = someFailed || l.text.find("did not succeed for some") != std::string::npos;
        }
        EXPECT_TRUE(notice) << world.log.text();
        EXPECT_EQ(someFailed, c.someFailed);
        for (HostPeer* p : {&a, &b}) {
            const std::vector<Received> got = received(*p);
            const Received* block = resultBlock(got);
            ASSERT_NE(block, nullptr);
            ASSERT_TRUE(block->blockRead);
            EXPECT_EQ(block->block.headerValue, c.status) << "the player learns why";
            EXPECT_TRUE(block->block.empty());
        }
    }
}

TEST_F(HostRecords, RefusedReportsEndWithTheirReasons) {
    expectEndings({
        {"error11", 2, 11, "Your account was not accepted by network records.", true, 1, 3},
        {"error12", 2, 12, "The lake is not in network records.", true, 1, 3},
    });
}

TEST_F(HostRecords, AFailedOrSilentSignInEndsEveryReportAfterThreeTries) {
    expectEndings({
        {"initerror7", 1, 7, "Game host was not accepted by network records", false, 3, 0},
        {"silent", 1, 2, "Network records did not reply.", false, 3, 0},
    });
}

} // namespace
