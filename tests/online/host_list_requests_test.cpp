// The network menus' requests of the web services: the list form by
// protocol, the locator's answer, the host rows of a list reply split into
// internet and local-network rows, a host's player page, the minimum
// version of the listing questions, and additional game data checked
// against its announced digest before it is stored (one fetched from the
// service double on loopback).
#include "online/host_list_requests.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../net/net_test_support.h"
#include "core/additional_game_data_file.h"
#include "core/net_host_address.h"
#include "core/sha1.h"
#include "online/http_client.h"
#include "online/network_game_info.h"
#include "service_double.h"

namespace {

// A file that cannot be opened reads as an empty string, so a comparison with expected contents
// fails without a separate check.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string sha1_of(const std::string& bytes) {
    SHA1 d;
    // Just a pointer is passed, so the digest ends at the first zero byte. The contents used in
    // these tests have none.
    return d.hexDigestOfText(bytes.c_str());
}

// The readers take the raw reply, status line and headers included, and look for the values after
// the blank line.
const std::string OK_HEAD = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";

// One client is used for all the forms, so each form has to replace the parameters of the one
// before rather than add to them.
TEST(HostListRequests, TheListFormFollowsTheServiceProtocol) {
    HttpClient c;
    host_list_form(&c, 0);
    // parameterText is filled when the request is built, so each check needs a buildRequest()
    // after the form is chosen.
    c.buildRequest(true);
    EXPECT_EQ(c.parameterText, "operation=list&ver=v1.9.3%20XP");
    EXPECT_EQ(c.method, HTTP_POST);
    host_list_form(&c, 1);
    c.buildRequest(true);
    EXPECT_EQ(c.parameterText, "mode=servers&tunn=Anonymous&slsn=Anonymous&print=print_r");
    host_list_form(&c, 7); // an unknown protocol leaves the form alone
    c.buildRequest(true);
    EXPECT_EQ(c.parameterText, "mode=servers&tunn=Anonymous&slsn=Anonymous&print=print_r");
    locator_request_prepare(&c);
    c.buildRequest(true);
    EXPECT_EQ(c.parameterText, "operation=host");
}

// Each refused body has one fault: a host with a path in it, a port of 0 or above 65535, protocol
// 2, or no page line. A single fault must keep the whole answer out, not just the bad field.
TEST(HostListRequests, OnlyAWholeSoundLocatorAnswerIsStored) {
    struct Case {
        const char* body;
        int stored;
    } cases[] = {
        {"host=lists.example.net\nport=8080\npage=/l.php\nprotocol=1\n", 1},
        {"host=10.1.2.3\nport=80\npage=/l.php\nprotocol=0\n", 1},
        {"host=evil.net/x?y\nport=80\npage=/l.php\nprotocol=0\n", 0},
        {"host=lists.example.net\nport=0\npage=/l.php\nprotocol=0\n", 0},
        {"host=lists.example.net\nport=70000\npage=/l.php\nprotocol=0\n", 0},
        {"host=lists.example.net\nport=80\npage=/l.php\nprotocol=2\n", 0},
        {"host=lists.example.net\nport=80\nprotocol=0\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        // A fresh structure for each case, so the checks of a refused answer can expect the host
        // to be still empty and not partly written.
        ServiceAddresses a;
        const std::string reply = OK_HEAD + c.body;
        EXPECT_EQ(locator_reply_store(reply.data(), static_cast<int32_t>(reply.size()), &a),
                  c.stored)
            << c.body;
        if (c.stored) {
            EXPECT_EQ(a.serviceLocated, 1);
            EXPECT_NE(std::string(c.body).find(std::string("host=") + a.netHost),
                      std::string::npos);
            EXPECT_NE(std::string(c.body).find("port=" + std::to_string(a.netHostPort)),
                      std::string::npos);
        } else {
            EXPECT_EQ(a.netHost[0], 0) << c.body;
            EXPECT_EQ(a.serviceLocated, 0);
        }
    }
    ServiceAddresses a;
    // A null reply of length 0 stands for a request that got no answer.
    EXPECT_EQ(locator_reply_store(nullptr, 0, &a), 0);
}

// A row starts at its "ip" or "ipd" line, the latter holding the address in Base64. The middle
// row's text does not decode to an address, so it must appear in neither list, and the rows around
// it must still be read.
TEST(HostListRequests, ListRowsSplitIntoInternetAndLocalNetworkGames) {
    const std::string reply = OK_HEAD + "status=ok\n"
                                        "info_en=Welcome\n"
                                        "info_fi=Tervetuloa\n"
                                        "ip=192.0.2.5\nport=7000\nhost=Internet host\nlocal=0\n"
                                        "ipd=bm90IGFuIGFkZHJlc3M=\nport=7001\nhost=Broken\n"
                                        "ipd=MTkyLjE2OC4xLjk=\nport=7002\nhost=Lan host\nlocal=1\n";
    const auto n = static_cast<int32_t>(reply.size());
    std::string error;
    // The third argument picks the internet rows (false) or the local-network rows (true), and the
    // fourth picks the language: 1 gives the English info line and 0 the Finnish one.
    ASSERT_TRUE(host_list_reply_read(reply.data(), n, false, 1, &error));
    ASSERT_EQ(g_fetchedHostList.size(), 1u);
    EXPECT_STREQ(g_fetchedHostList[0]->hostName, "Internet host");
    EXPECT_EQ(g_hostListInfo, "Welcome");

    // The same reply read again replaces the global list, so its size stays 1 instead of growing
    // to 2.
    ASSERT_TRUE(host_list_reply_read(reply.data(), n, true, 0, &error));
    ASSERT_EQ(g_fetchedHostList.size(), 1u) << "the undecodable row is dropped";
    EXPECT_STREQ(g_fetchedHostList[0]->hostName, "Lan host");
    EXPECT_STREQ(g_fetchedHostList[0]->address, "192.168.1.9");
    // The address came from an "ipd" line, and the row remembers that it is not to be shown
    // openly.
    EXPECT_EQ(g_fetchedHostList[0]->addressHidden, 1);
    EXPECT_EQ(g_hostListInfo, "Tervetuloa") << "Finnish wins over the English line before it";

    const std::string refused = OK_HEAD + "status=error\nerror_en: Host list is closed\n";
    EXPECT_FALSE(host_list_reply_read(refused.data(), static_cast<int32_t>(refused.size()), false,
                                      1, &error));
    EXPECT_EQ(error, "Host list is closed");
    // The words "status=ok" stand inside the value of another key here, so they must not pass for
    // the status line.
    const std::string hidden = OK_HEAD + "info=status=ok later\n";
    EXPECT_FALSE(
        host_list_reply_read(hidden.data(), static_cast<int32_t>(hidden.size()), false, 1, &error));
    EXPECT_FALSE(host_list_reply_read(nullptr, 0, false, 1, &error));
    // The list was filled by the second read above, so a failed read has to empty it rather than
    // leave old hosts on show.
    EXPECT_TRUE(g_fetchedHostList.empty());
    // The list is global and outlives the test.
    fetched_host_list_clear();
}

// The bracketed number and the space after it are cut from each line, and so is the carriage
// return. A line without a number keeps its place as an empty text, so the count of three still
// matches the lines.
TEST(HostListRequests, APlayerPageGivesTheNamesAfterTheirNumbers) {
    NetworkGameInfo row;
    const std::string page = OK_HEAD + "[1] Pekka\r\n[12] Liisa\nno number here\n";
    ASSERT_EQ(host_player_page_read(&row, page.data(), static_cast<int32_t>(page.size())),
              HOST_PAGE_READ);
    ASSERT_EQ(row.playerTexts.size(), 3u);
    EXPECT_EQ(row.playerTexts[0], "Pekka");
    EXPECT_EQ(row.playerTexts[1], "Liisa");
    EXPECT_EQ(row.playerTexts[2], "");
    // A reply with headers but no body is told apart from no reply at all, and it clears the three
    // names read before.
    EXPECT_EQ(host_player_page_read(&row, OK_HEAD.data(), static_cast<int32_t>(OK_HEAD.size())),
              HOST_PAGE_EMPTY);
    EXPECT_TRUE(row.playerTexts.empty());
    EXPECT_EQ(host_player_page_read(&row, nullptr, 0), HOST_PAGE_NO_REPLY);
}

TEST(HostListRequests, ListingQuestionsSetTheMinimumVersion) {
    struct Case {
        const char* current;
        bool ticked;
        const char* floor;
        const char* result;
    } cases[] = {
        {"", true, "1.7.2", "1.7.2"},      {"1.5.0", true, "1.7.2", "1.7.2"},
        {"1.9.0", true, "1.7.2", "1.9.0"}, {"1.7.2", false, "1.7.2", ""},
        {"1.9.0", false, "1.8.3", ""},     {"1.5.0", false, "1.7.2", "1.5.0"},
        {"1.8.0", true, "1.8.3", "1.8.3"}, {"", false, "1.8.3", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listing_min_version(c.current, c.ticked, c.floor), c.result)
            << c.current << " " << c.ticked << " " << c.floor;
}

// Each test works in a fresh folder of its own. The entry's file name is the announced one, while
// the temp path says where the copy is written, and the tests below set the two apart.
class AdditionalData : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the folder's final name over the X characters, so this has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/pv2_additional_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        entry.setFileName("lake_extra.dat");
        entry.setUrl("lake_extra.dat");
        entry.setTempPath((folder + "/lake_extra.dat").c_str());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Hands over the raw reply with its length and returns the result code. The entry must carry
    // the expected digest before this is called.
    int32_t store(const std::string& reply) {
        return additional_data_store(entry, reply.data(), static_cast<int32_t>(reply.size()));
    }
    std::string folder;
    AdditionalGameDataFile entry;
};

// A refused reply must leave the old copy untouched, so the checks have to be finished before the
// file is replaced.
TEST_F(AdditionalData, OnlyTheAnnouncedFileIsStoredAndReplacesAStaleCopy) {
    const std::string body = "new lake content";
    entry.setSha1(sha1_of(body).c_str());
    {
        // The inner scope closes the stream, so the text is on disk before the first read.
        std::ofstream stale(folder + "/lake_extra.dat");
        stale << "stale copy";
    }
    // The replies fail one by one on the status, an empty body, a length of 99 against 16 bytes,
    // one byte too many with no length given, and a body one byte over the limit.
    struct Case {
        std::string reply;
        int32_t result;
    } refused[] = {
        {"HTTP/1.1 404 Not Found\r\n\r\n" + body, ADDITIONAL_DATA_BAD_REPLY},
        {"HTTP/1.1 200 OK\r\n\r\n", ADDITIONAL_DATA_BAD_REPLY},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n" + body, ADDITIONAL_DATA_WRONG_LENGTH},
        {"HTTP/1.1 200 OK\r\n\r\n" + body + "x", ADDITIONAL_DATA_WRONG_SHA1},
        {"HTTP/1.1 200 OK\r\n\r\n" + std::string(ADDITIONAL_DATA_LIMIT + 1, 'x'),
         ADDITIONAL_DATA_TOO_LARGE},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(store(c.reply), c.result) << c.reply.substr(0, 60);
        EXPECT_EQ(read_all(folder + "/lake_extra.dat"), "stale copy");
    }
    // "new lake content" is 16 bytes, so the length and the digest both agree this time.
    EXPECT_EQ(store("HTTP/1.1 200 OK\r\nContent-Length: 16\r\n\r\n" + body),
              ADDITIONAL_DATA_STORED);
    EXPECT_EQ(read_all(folder + "/lake_extra.dat"), body);
    // Nothing but the file itself is left in the folder.
    size_t files = 0;
    // The bool adds 0 or 1. A leftover working file beside the stored one would make the total 2.
    for (const auto& e : std::filesystem::directory_iterator(folder))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

// The announced name is the installation's name of the file, as the
// loaders ask for it: a folder inside is fine, one outside is not; the copy
// itself only ever goes under a bare local name.
TEST_F(AdditionalData, NamesOutsideTheInstallationAreRefused) {
    const std::string body = "x";
    entry.setSha1(sha1_of(body).c_str());
    // These cover a parent folder, a leading slash or backslash, a drive letter, a leading dot, a
    // control byte and the empty name. "a..b" shows that two dots in a row are refused even inside
    // a plain name.
    for (const char* name : {"../settings.dat", "/etc/file.dat", "\\x.dat", "c:\\x.dat", ".hidden",
                             "a..b", "a\tb", ""}) {
        entry.setFileName(name);
        EXPECT_EQ(store("HTTP/1.1 200 OK\r\n\r\n" + body), ADDITIONAL_DATA_BAD_NAME) << name;
    }
    // Both kinds of slash are accepted within a name. The copy still goes to the temp path, as the
    // read below shows, and no gfx folder is needed.
    entry.setFileName("gfx\\3ds/human2_t.3ds");
    EXPECT_EQ(store("HTTP/1.1 200 OK\r\n\r\n" + body), ADDITIONAL_DATA_STORED);
    EXPECT_EQ(read_all(folder + "/lake_extra.dat"), body);
    // Removes the copy just stored, so that the last check can tell that the refused address wrote
    // nothing.
    std::filesystem::remove(folder + "/lake_extra.dat");
    entry.setFileName("lake_extra.dat");
    // The file name is acceptable here, which leaves the address as the one reason for the
    // refusal.
    entry.setFileName("ok.dat");
    entry.setUrl("../../etc/passwd");
    EXPECT_EQ(store("HTTP/1.1 200 OK\r\n\r\n" + body), ADDITIONAL_DATA_BAD_NAME);
    EXPECT_FALSE(std::filesystem::exists(folder + "/lake_extra.dat"));
}

TEST_F(AdditionalData, AddressesAndAFetchFromTheService) {
    // A bare name is completed with the given host and the data folder, while a full http address,
    // as further down, is used as it stands and the host argument is ignored.
    EXPECT_EQ(additional_data_address(entry, "records.example.net"),
              "http://records.example.net/provetrki2/AdditionalGameData/lake_extra.dat");
    ServiceDouble services;
    ASSERT_GT(services.port, 0);
    const std::string body(100000, 'k');
    {
        // The scope closes the file before the service is asked for it; otherwise part of the
        // 100,000 bytes could still be in the stream's buffer.
        std::ofstream served(services.folder() + "/lake_extra.dat", std::ios::binary);
        served << body;
    }
    entry.setUrl(("http://127.0.0.1/files/lake_extra.dat"));
    EXPECT_EQ(additional_data_address(entry, "ignored"), "http://127.0.0.1/files/lake_extra.dat");
    entry.setSha1(sha1_of(body).c_str());
    HttpClient c;
    c.host = "127.0.0.1";
    c.port = services.port;
    // The path is the full address, which names no port. Where the connection goes is decided by
    // host and port above, so the request still reaches the double.
    c.path = additional_data_address(entry, "");
    c.method = HTTP_POST;
    // The limit counts the raw reply, headers included, so it gets 4096 bytes on top of the
    // largest body allowed.
    c.connection.rawReplyLimit = ADDITIONAL_DATA_LIMIT + 4096;
    ASSERT_TRUE(c.connect());
    // send() has to wait for the connection, and the reply is taken once the client is back at
    // NET_STATE_NONE, when the exchange has ended.
    ASSERT_TRUE(wait_until([&] { return c.state() == NET_STATE_CONNECTED; }));
    c.send(true);
    ASSERT_TRUE(wait_until([&] { return c.state() == NET_STATE_NONE; }, 5000));
    // The fetched reply goes through the same checks as the handmade ones, so a body cut short on
    // the way would fail the digest.
    EXPECT_EQ(store(c.takeReply()), ADDITIONAL_DATA_STORED);
    EXPECT_EQ(read_all(folder + "/lake_extra.dat"), body);
}

} // namespace
