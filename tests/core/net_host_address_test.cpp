/*
 * Checks how lines of the form "key = value" fill a ServiceAddresses, first from text in memory
 * and then from a file in the installation's data folder. Reading works on top of existing values:
 * services that the text does not name keep theirs, while the proxy settings start again from
 * their defaults. A missing file changes nothing. The file tests point global state (installation
 * folder, path cache, log path) at a temporary folder and reset it afterwards. The last test makes
 * sure that login data stays out of the log.
 */
#include "core/net_host_address.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/debug_log.h"
#include "core/file_utils.h"
#include "temp_home.h"

namespace {

namespace fs = std::filesystem;

// start is a copy, so the caller's values stay as they were and can be compared with the result.
ServiceAddresses read_text(const std::string& text, ServiceAddresses start = {}) {
    net_host_address_read_text(text.data(), text.size(), &start);
    return start;
}

TEST(NetHostAddress, BuiltInAddressesAreEmptySoNothingIsContacted) {
    ServiceAddresses a;
    for (const char* host : {a.netHost, a.netRecordsHost, a.netReportHost, a.netHost2,
                             a.secureNetHost, a.secureRecordsHost, a.netProxy, a.serviceHost.text})
        EXPECT_STREQ(host, "");
    // The port has a default even without a proxy host, so an empty host, not the port, marks that
    // no proxy is set.
    EXPECT_EQ(a.netProxyPort, 80);
}

TEST(NetHostAddress, LinesSetTheirKeys) {
    struct Case {
        const char* what;
        std::string text;
        std::string netHost;
        // 80 is the default port, so a case that expects 80 shows that no port line was accepted.
        // Valid ports end at 65535; 0 and 70000 are both ignored.
        int32_t netHostPort;
        std::string netRecordsPage;
    };
    // Longer than the 199 characters that a value may keep, so the cut is visible.
    const std::string longValue(300, 'v');
    // Two limits meet in the over-long cases. A line keeps 499 characters: after the 17 of
    // "NetRecordsPage = " that leaves 482 p, which the value limit then cuts to 199. In the line
    // of 520 # signs the key starts behind the limit and is dropped with the rest. The zero byte
    // case passes its length, 24, because a plain literal would end at the zero.
    const Case cases[] = {
        {"spaces around the equals sign", "NetHost = services.example.test\n",
         "services.example.test", 80, ""},
        {"no spaces", "NetHost=h\nNetRecordsPage=/rec\n", "h", 80, "/rec"},
        {"keys in any case", "nethost = h\nNETRECORDSPAGE = p\n", "h", 80, "p"},
        {"CRLF and bare CR line ends", "NetHost = a\r\nNetHostPort = 8080\rNetRecordsPage = b\r\n",
         "a", 8080, "b"},
        {"line without equals sign is ignored", "NetHost services.example.test\n", "", 80, ""},
        {"unknown key is ignored", "NetHostName = x\n", "", 80, ""},
        {"later line wins", "NetHost = one\nNetHost = two\n", "two", 80, ""},
        {"value cut to 199 characters", "NetHost = " + longValue + "\n", longValue.substr(0, 199),
         80, ""},
        {"port that is not a number is ignored", "NetHostPort = eighty\n", "", 80, ""},
        {"port out of range is ignored", "NetHostPort = 70000\nNetHostPort = 0\n", "", 80, ""},
        {"port with trailing text is ignored", "NetHostPort = 81x\n", "", 80, ""},
        {"tail of an over-long line is not a line", std::string(520, '#') + "NetHost=evil\n", "",
         80, ""},
        {"over-long line keeps its first 499 characters",
         "NetRecordsPage = " + std::string(600, 'p') + "\nNetHost = after\n", "after", 80,
         std::string(199, 'p')},
        {"last line without line end", "NetHost = last", "last", 80, ""},
        {"empty text", "", "", 80, ""},
        {"embedded zero byte ends the line's text", std::string("NetHost = a\0NetHost = b\n", 24),
         "a", 80, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServiceAddresses a = read_text(c.text);
        EXPECT_EQ(a.netHost, c.netHost);
        EXPECT_EQ(a.netHostPort, c.netHostPort);
        EXPECT_EQ(a.netRecordsPage, c.netRecordsPage);
    }
}

TEST(NetHostAddress, EveryKeyReachesItsField) {
    // Each key gets a different value, so two keys that were swapped or wrote to the same field
    // would be noticed.
    ServiceAddresses a = read_text("NetHost = h1\nNetHostPort = 1001\nNetHostPage = p1\n"
                                   "NetRecordsPage = p2\nNetRecordsPort = 1002\n"
                                   "NetReportHost = h3\nNetReportPage = p3\nNetReportPort = 1003\n"
                                   "NetProxy = proxy\nNetProxyPort = 3128\nNetProxyUser = user\n"
                                   "NetProxyPassword = secret\n");
    EXPECT_STREQ(a.netHost, "h1");
    EXPECT_EQ(a.netHostPort, 1001);
    EXPECT_STREQ(a.netHostPage, "p1");
    EXPECT_STREQ(a.netRecordsPage, "p2");
    EXPECT_EQ(a.netRecordsPort, 1002);
    EXPECT_STREQ(a.netReportHost, "h3");
    EXPECT_STREQ(a.netReportPage, "p3");
    EXPECT_EQ(a.netReportPort, 1003);
    EXPECT_STREQ(a.netProxy, "proxy");
    EXPECT_EQ(a.netProxyPort, 3128);
    EXPECT_STREQ(a.netProxyUser, "user");
    EXPECT_STREQ(a.netProxyPassword, "secret");
    EXPECT_STREQ(a.netRecordsHost, ""); // the records host has no key of its own
}

TEST(NetHostAddress, FileWithOnlyAProxyResetsTheProxyAndKeepsTheServices) {
    // Services and proxy both start with values that differ from the defaults, so a kept field and
    // a reset one can be told apart.
    ServiceAddresses start;
    std::strcpy(start.netHost, "list.example.test");
    start.netHostPort = 8080;
    std::strcpy(start.netRecordsHost, "records.example.test");
    std::strcpy(start.netReportHost, "report.example.test");
    std::strcpy(start.netProxyUser, "old user");
    std::strcpy(start.netProxyPassword, "old password");
    start.netProxyPort = 3128;

    ServiceAddresses a = read_text("NetProxy = proxy.example.test\n", start);
    EXPECT_STREQ(a.netHost, "list.example.test");
    EXPECT_EQ(a.netHostPort, 8080);
    EXPECT_STREQ(a.netRecordsHost, "records.example.test");
    EXPECT_STREQ(a.netReportHost, "report.example.test");
    EXPECT_STREQ(a.netProxy, "proxy.example.test");
    // Back from 3128 to the default, although the text gives no port. User name and password are
    // emptied too, so an old login is not paired with the new proxy.
    EXPECT_EQ(a.netProxyPort, 80);
    EXPECT_STREQ(a.netProxyUser, "");
    EXPECT_STREQ(a.netProxyPassword, "");
}

class NetHostAddressFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Created before the folder is set, so the lookup has a real directory to search.
        fs::create_directories(home.path + "/install/data");
        set_installation_folder((home.path + "/install").c_str());
        // Each test has its own temporary home, so a path remembered from an earlier test would
        // point to the wrong folder.
        content_path_cache_clear();
        g_logPath = home.path + "/debug.log";
    }
    void TearDown() override {
        g_logPath.clear();
        // Undone here because home is destroyed after TearDown and the global setting would
        // otherwise still name its folder.
        set_installation_folder(nullptr);
        content_path_cache_clear();
    }
    TempHome home;
};

TEST_F(NetHostAddressFileTest, MissingFileChangesNothing) {
    ServiceAddresses a;
    std::strcpy(a.netProxy, "kept");
    a.netProxyPort = 3128;
    // The proxy reset belongs to a file that was found. With no file the call returns false and
    // even the proxy fields stay.
    EXPECT_FALSE(net_host_address_read_file(NET_HOST_ADDRESS_FILE, &a));
    EXPECT_STREQ(a.netProxy, "kept");
    EXPECT_EQ(a.netProxyPort, 3128);
}

TEST_F(NetHostAddressFileTest, FileInTheInstallationDataFolderIsFoundWhateverItsCase) {
    // The name on disk differs in case from the usual spelling, which matters on a file system
    // that tells upper and lower case apart.
    write_file_bytes(home.path + "/install/data/nethostaddress.DAT",
                     "NetHost = list.example.test\r\nNetHostPort = 8081\r\n");
    ServiceAddresses a;
    ASSERT_TRUE(net_host_address_read_file(NET_HOST_ADDRESS_FILE, &a));
    EXPECT_STREQ(a.netHost, "list.example.test");
    EXPECT_EQ(a.netHostPort, 8081);
}

TEST_F(NetHostAddressFileTest, ProxyPasswordNeverReachesTheDebugLog) {
    const std::string password = "pa55-Word_only_here";
    write_file_bytes(home.path + "/install/data/NetHostAddress.dat",
                     "NetProxy = proxy.example.test\nNetProxyUser = someone\nNetProxyPassword = " +
                         password + "\nnetproxypassword=" + password + "2\n");
    ServiceAddresses a;
    ASSERT_TRUE(net_host_address_read_file(NET_HOST_ADDRESS_FILE, &a));
    // The second line is spelled in lower case and wins. This proves that it was read as a
    // password line, so its absence from the log means something.
    EXPECT_EQ(std::string(a.netProxyPassword), password + "2");

    const std::string log = read_file_bytes(g_logPath);
    EXPECT_NE(log.find("NetHostAddress.dat -> NetProxy = proxy.example.test\r\n"),
              std::string::npos);
    // For this key the log line ends after the name, with no equals sign and no value.
    EXPECT_NE(log.find("NetHostAddress.dat -> NetProxyPassword\r\n"), std::string::npos);
    // The second value begins with the first, so this one search covers both lines.
    EXPECT_EQ(log.find(password), std::string::npos);
    EXPECT_EQ(log.find("someone"), std::string::npos);
}

} // namespace
