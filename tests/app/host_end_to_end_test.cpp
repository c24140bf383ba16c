// A whole hosted competition on the real program without a window: an
// automatic host on a generated lake, two scripted players joining over
// loopback, walking, chatting and fishing, the web administrator stopping
// the game over HTTP, and the results read back from the host's web site,
// play log and day files before SIGTERM ends it. The hosting player and both
// players are signed in to their accounts at the records service double, so
// the end of the game reports each player's catch there and hands each its
// own answer.

#include <gtest/gtest.h>

#include <signal.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../online/service_double.h"
#include "app_test_home.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/atomic_file.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/list.h"
#include "core/settings.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "online/account_requests.h"
#include "platform/secret.h"
#include "program_process.h"
#include "session/game.h"
#include "tackle/tackle_box.h"

namespace {

const char* const LAKE_FILE = "Haukilahti";
// "/lake" with a length sets up a normal competition.
constexpr int32_t COMPETITION_TYPE = 1;
const char* const ADMIN_PASSWORD = "Ahti-Admin7";
const char* const HOST_PASSWORD = "Vesi-Host8";
const char* const PIN = "4711";

// The accounts at the records service: the hosting player's, a trusted
// records host, and the two players', each with the server value of its own
// earlier sign-in.
struct Account {
    const char* name;
    const char* mail;
    const char* piece;
    const char* s;
};
const Account HOST_ACCOUNT{"Host", "isanta@example.org", "Isannan-pala-91", ""};
const Account PLAYER_ACCOUNTS[] = {
    {"PyAhven", "ahven@example.org", "ahvenen-pala", "ahvenen-arvo"},
    {"PyKiiski", "kiiski@example.org", "kiisken-pala", "kiisken-arvo"}};

// The digests a signed-in player's client gives a records host.
std::string login_digest(const Account& a) {
    return account_sha1_hex(std::string(a.piece) + a.s);
}

// The installation of the test: the built program and its content, with
// data\NetHostAddress.dat of its own that points the services' locator and
// every service port at the double on loopback.
std::string install_with_services(const std::string& folder, int servicePort) {
    namespace fs = std::filesystem;
    const fs::path game = PV2_GAME_DIR;
    fs::create_directories(folder + "/data");
    for (const auto& e : fs::directory_iterator(game)) {
        const std::string name = e.path().filename().string();
        if (name == "provetrki2")
            fs::copy_file(e.path(), folder + "/" + name);
        else if (name != "data")
            fs::create_symlink(e.path(), folder + "/" + name);
    }
    if (fs::is_directory(game / "data"))
        for (const auto& e : fs::directory_iterator(game / "data"))
            if (strcasecmp(e.path().filename().c_str(), "NetHostAddress.dat") != 0)
                fs::create_symlink(e.path(), folder + "/data/" + e.path().filename().string());
    const std::string port = std::to_string(servicePort);
    write_file_bytes(folder + "/data/NetHostAddress.dat",
                     "NetLocatorAddress=127.0.0.1\r\nNetLocatorPort=" + port +
                         "\r\nNetRecordsPort=" + port + "\r\nNetHostPort=" + port +
                         "\r\nNetReportPort=" + port + "\r\n");
    return folder;
}

// The hosting player's profile in game.dat as the game keeps it: its
// account known with the password piece in the secret store, so that the
// automatic host signs in when it starts.
void save_host_profile() {
    Settings settings;
    Settings* before = g_settings;
    g_settings = &settings;
    CampaignPlayer* p = settings.campaignManager->createPlayer();
    p->setName(HOST_ACCOUNT.name);
    p->setMail(HOST_ACCOUNT.mail);
    p->setPassword(HOST_ACCOUNT.piece);
    p->accountState = ACCOUNT_KNOWN;
    p->dirty = 1;
    EXPECT_TRUE(settings.commit());
    g_settings = before;
    g_currentCampaignPlayer = nullptr;
}

std::string json_text(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// What the scripted players need to know of the installed content, read
// through the game's own lake readers: the lakes with their versions (the
// challenge answer lists them), and for the competition's lake where its
// fish live, how well they take each lure on each line, and the pull samples of
// the bite curves (a reported catch must fall where the curve pulls).
std::string peer_knowledge(std::string* lakeName) {
    std::string lakes;
    List list;
    lake_list_scan(&list, LAKE_LIST_SCAN_SPAN, nullptr);
    for (int32_t i = 0; i < list.count; ++i) {
        auto* entry = static_cast<LakeListEntry*>(list.itemAt(i));
        char version[32];
        std::snprintf(version, sizeof version, "%.4f", entry->version);
        lakes += std::string(lakes.empty() ? "" : ",") + "[" + json_text(entry->displayName) + "," +
                 version + "]";
        delete entry;
    }
    list.clear();

    const std::string lakePath = std::string(PV2_GAME_DIR) + "/lakes/" + LAKE_FILE + ".ves";
    auto lk = std::make_unique<lake>(lakePath.c_str(), nullptr, nullptr, nullptr, 0);
    *lakeName = lk->display_name();
    std::string spots;
    for (const auto& p : lk->fish.populations) {
        // The host's bite query for this spot, as its handler fills it, for
        // every lure and line the fish here may take.
        std::string lures;
        for (int32_t id = 0; id < LURE_COUNT; ++id) {
            const Lure* lure = lk->referenceTackle.lures[id];
            if (!lure) continue;
            LureTraits traits;
            lure_traits_of(*lure, &traits);
            for (int32_t line : {10, 20, 30, 40}) {
                TackleSetup setup;
                setup.lure = &traits;
                setup.lureId = id;
                setup.x = p->x;
                setup.y = p->y;
                setup.depth = p->depth;
                setup.lineClass = line;
                BiteResult result;
                const double chance = lk->fish.bite_chance_near(setup, &result);
                if (chance > 0.0) {
                    char entry[64];
                    std::snprintf(entry, sizeof entry, "%s[%d,%d,%.6f]", lures.empty() ? "" : ",",
                                  id, line, chance);
                    lures += entry;
                }
            }
        }
        if (lures.empty()) continue;
        char spot[128];
        std::snprintf(spot, sizeof spot, "%s{\"x\":%d,\"y\":%d,\"depth\":%d,\"lures\":[",
                      spots.empty() ? "" : ",", p->x, p->y, p->depth);
        spots += spot + lures + "]}";
    }
    std::string curves;
    for (int32_t n = 0; n < BITE_CURVE_SLOTS; ++n) {
        curves += std::string(n ? "," : "") + "[";
        for (int32_t s = 0; s < BITE_CURVE_SAMPLES; ++s)
            curves += (s ? "," : "") + std::to_string(lk->fish.biteCurves[n].pullAt(s));
        curves += "]";
    }
    // The species that count in the competition.
    std::string scoring;
    Game game;
    game.setGameType(COMPETITION_TYPE, 0, 1);
    for (int32_t s = 1; s < GAME_SPECIES_SLOTS; ++s)
        if (game.scoring.scores(s)) scoring += (scoring.empty() ? "" : ",") + std::to_string(s);
    return "{\"lakes\":[" + lakes + "],\"spots\":[" + spots + "],\"curves\":[" + curves +
           "],\"scoring\":[" + scoring + "]";
}

class HostEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        set_installation_folder(PV2_GAME_DIR);
        content_path_cache_clear();
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        set_installation_folder(nullptr);
        content_path_cache_clear();
    }
    std::string log() const { return read_file_bytes(home.logPath()); }

    AppTestHome home;
    pid_t pid = -1;
};

double seconds_now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The value of the players' "EVENT <name> <value>" line, or -1.
double event_value(const std::string& out, const std::string& name) {
    const size_t at = out.find("EVENT " + name + " ");
    return at == std::string::npos ? -1.0 : std::atof(out.c_str() + at + 7 + name.size());
}

// One player's entry of a results JSON text: from its name to the end of
// its object.
std::string player_block(const std::string& json, const std::string& name) {
    const size_t at = json.find(name);
    if (at == std::string::npos) return std::string();
    size_t end = at, depth = 0;
    for (; end < json.size(); ++end) {
        if (json[end] == '[' || json[end] == '{') ++depth;
        if (json[end] == ']' || json[end] == '}') {
            if (depth == 0) break;
            --depth;
        }
    }
    return json.substr(at, end - at);
}

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(HostEndToEnd, TwoPlayersFishACompetitionThatTheWebAdminStops) {
    if (std::system("python3 -c 'import socket, json, http.client' > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is missing: the scripted players cannot run";
    const int port = free_loopback_port();
    ASSERT_GT(port, 0);

    std::vector<std::string> accounts = {"--trusted", HOST_ACCOUNT.mail, "--account",
                                         std::string(HOST_ACCOUNT.mail) + "," + HOST_ACCOUNT.piece +
                                             "," + HOST_ACCOUNT.name};
    for (const Account& a : PLAYER_ACCOUNTS) {
        accounts.push_back("--account");
        accounts.push_back(std::string(a.mail) + "," + a.piece + "," + a.name + "," + a.s);
    }
    ServiceDouble service("ok", 1.0, accounts);
    ASSERT_GT(service.port, 0) << "python3 could not start the service double";
    const std::string install = install_with_services(home.path + "/install", service.port);

    // The data root: the hosting player's profile, settings, the PIN in the
    // secret store, autohost.ini.
    const std::string staticFolder = static_path();
    std::filesystem::create_directories(staticFolder);
    save_host_profile();
    write_file_bytes(staticFolder + "/settings.dat",
                     "Language = EN\r\nServerPort = " + std::to_string(port) +
                         "\r\nHostHttpPage = Yes\r\nAutomaticHost = Yes\r\n"
                         "AutomaticHostWaitTime = 5\r\nPlayLogFile = Yes\r\nResultLogPIN = " +
                         SETTINGS_PROTECTED_MARK + "\r\n");
    ASSERT_TRUE(platform::secret_store(staticFolder, SECRET_RESULT_LOG_PIN, PIN));
    std::string lakeName;
    const std::string knowledge = peer_knowledge(&lakeName);
    ASSERT_FALSE(lakeName.empty());
    write_file_bytes(staticFolder + "/autohost.ini",
                     "/lake " + lakeName + ",2,1,1\r\n/players 8\r\n");
    const std::string resultsPath = home.path + "/results.json";
    std::string peer_accounts;
    for (const Account& a : PLAYER_ACCOUNTS)
        peer_accounts += std::string(peer_accounts.empty() ? "" : ",") + json_text(a.name) + ":[" +
                         json_text(account_sha1_hex(a.mail)) + "," + json_text(login_digest(a)) +
                         "]";
    const std::string peerFile = home.path + "/peer.json";
    write_file_bytes(peerFile, knowledge + ",\"admin\":" + json_text(ADMIN_PASSWORD) + ",\"pin\":" +
                                   json_text(PIN) + ",\"results\":" + json_text(resultsPath) +
                                   ",\"accounts\":{" + peer_accounts + "}}");

    // The passwords come through the environment, as on a shared server.
    pid = spawn_program(home.path, {"-host_no_window", "-nopublic", "-playername", "Host"},
                        home.path + "/stderr",
                        {std::string("PV2_ADMIN_PASSWORD=") + ADMIN_PASSWORD,
                         std::string("PV2_HOST_PASSWORD=") + HOST_PASSWORD},
                        install);
    ASSERT_GT(pid, 0);
    const std::string listening = "Host listening on port " + std::to_string(port);
    ASSERT_TRUE(wait_seconds_until([&] { return log().find(listening) != std::string::npos; }, 30))
        << log() << ::testing::PrintToString(service.requests());
    const double listeningAt = seconds_now();

    // The players' whole road; they say on stdout where they are.
    // The road waits in real time for a bite (up to some 45 s) and for the
    // walk back to the start area; a loaded machine stretches both.
    const std::string peer = "timeout 180 python3 " PV2_SOURCE_DIR "/tests/net/peer/host_peer.py " +
                             std::to_string(port) +
                             " " PV2_SOURCE_DIR "/src/net/net_constants.h --competition " +
                             peerFile + " > " + home.path + "/peer.out 2>&1";
    const int peerStatus = std::system(peer.c_str());
    const std::string peerOut = read_file_bytes(home.path + "/peer.out");
    EXPECT_EQ(peerStatus, 0) << peerOut << log();

    // The automatic host counted its wait down before it reset the game.
    EXPECT_GE(event_value(peerOut, "reset") - listeningAt, 3.0) << peerOut;
    const int weight = static_cast<int>(event_value(peerOut, "caught"));
    ASSERT_GT(weight, 0) << peerOut;
    const std::string grams = std::to_string(weight);

    std::string text = log();
    // The catch was taken once, its replay refused; the walks came with the
    // walker's own human.
    EXPECT_EQ(count_of(text, "Catch reported again, refused: PyAhven"), 1) << peerOut;
    EXPECT_EQ(text.find("wrong human id"), std::string::npos);

    // The results as the web site gives them with the PIN: the one fish
    // counts for PyAhven, who came back to the start area in time.
    const std::string results = read_file_bytes(resultsPath);
    EXPECT_NE(results.find("\"Lake\": \"" + lakeName + "\""), std::string::npos) << results;
    EXPECT_NE(results.find("\"GameType\": " + std::to_string(COMPETITION_TYPE) + ","),
              std::string::npos)
        << results;
    const std::string ahven = player_block(results, "\"Name\": \"PyAhven\"");
    EXPECT_NE(ahven.find("\"Placing\": \"1\""), std::string::npos) << results;
    EXPECT_NE(ahven.find("\"Result\": " + grams + ","), std::string::npos) << results;
    EXPECT_EQ(count_of(ahven, "\"Weight\""), 1) << results;
    EXPECT_NE(ahven.find("\"Count\": 1,"), std::string::npos) << results;
    EXPECT_NE(player_block(results, "\"Name\": \"PyKiiski\"").find("\"Result\": 0"),
              std::string::npos)
        << results;

    // The play log and the day files hold the same competition.
    const std::string playlog = read_file_bytes(staticFolder + "/playlog.txt");
    EXPECT_NE(playlog.find("New LAN SERVER competition started: " + lakeName), std::string::npos)
        << playlog;
    EXPECT_NE(playlog.find("1. PyAhven  " + grams + " g"), std::string::npos) << playlog;
    std::vector<std::string> names;
    if (std::filesystem::is_directory(staticFolder + "/resultlogs"))
        for (const auto& f : std::filesystem::directory_iterator(staticFolder + "/resultlogs"))
            names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u) << "a .json and a .txt of today";
    const std::string dayJson = read_file_bytes(staticFolder + "/resultlogs/" + names[0]);
    const std::string dayText = read_file_bytes(staticFolder + "/resultlogs/" + names[1]);
    EXPECT_NE(player_block(dayJson, "\"Name\": \"PyAhven\"").find("\"Result\": " + grams + ","),
              std::string::npos)
        << dayJson;
    EXPECT_NE(dayText.find("Lake=" + lakeName + "\r\n"), std::string::npos) << dayText;
    EXPECT_NE(dayText.find("Position=1;" + grams + ";PyAhven\r\n"), std::string::npos) << dayText;

    // The hosting player signed in at the start; the end of the game sent
    // one report for each player, named by the digests its client gave, and
    // each player got its own answer: taken, with its caught fish for A.
    EXPECT_NE(text.find("ServiceLocator (selected)  1"), std::string::npos) << text;
    EXPECT_EQ(service.count("login_init"), 2u) << "the start's and the reports' sign-in";
    for (const Account& a : PLAYER_ACCOUNTS) {
        SCOPED_TRACE(a.name);
        int reports = 0;
        for (const std::string& line : service.requests())
            if (line.rfind("rec ", 0) == 0 &&
                line.find("player_mail=" + account_sha1_hex(a.mail)) != std::string::npos)
                ++reports;
        EXPECT_EQ(reports, 1);
    }
    EXPECT_NE(peerOut.find("EVENT records_PyAhven 0 " + grams + "\n"), std::string::npos)
        << peerOut;
    EXPECT_NE(peerOut.find("EVENT records_PyKiiski 0 \n"), std::string::npos) << peerOut;

    // The hosting player's password and the session the service gave it lie
    // in no file of the data folder but the secret store, nor in any log;
    // nor does a player's login digest, which stands in for its password.
    std::string session;
    for (const std::string& line : service.requests()) {
        const size_t at = line.find("session=");
        if (line.rfind("rec ", 0) == 0 && at != std::string::npos)
            session = line.substr(at + 8, line.find('&', at) - at - 8);
    }
    ASSERT_FALSE(session.empty());
    std::vector<std::string> secrets = {HOST_ACCOUNT.piece, session};
    for (const Account& a : PLAYER_ACCOUNTS)
        secrets.push_back(login_digest(a));
    int files = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(home.path)) {
        const std::string path = f.path().string();
        if (!f.is_regular_file() || f.is_symlink() || path.rfind(install, 0) == 0 ||
            path == home.path + "/peer.json" || path == home.path + "/peer.out")
            continue;
        if (f.path().parent_path() == staticFolder && f.path().extension() == ".secret")
            continue; // the secret store
        ++files;
        const std::string bytes = read_file_bytes(path);
        for (const std::string& secret : secrets)
            EXPECT_EQ(bytes.find(secret), std::string::npos) << path;
    }
    EXPECT_GT(files, 5) << "game.dat, settings.dat, the logs and the results at least";

    kill(pid, SIGTERM);
    EXPECT_EQ(wait_program_exit(pid, 30), 0);
    pid = -1;
    EXPECT_NE(log().find("Application closed succesfully.\r\n"), std::string::npos);
    for (const auto& f : std::filesystem::recursive_directory_iterator(home.root()))
        EXPECT_FALSE(is_atomic_temp_name(f.path().string())) << f.path();
}

} // namespace
