// The bug-report upload against the service double on loopback: the file
// goes in chunks of 1,024 bytes, then 20,480, then the rest, the later ones
// under the id the first reply gave, and arrives whole; replies without an
// id from 1 to 1000 and a silent service fail the upload.
#include "online/bug_report_sender.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../net/net_test_support.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "service_double.h"

namespace {

// The fixture keeps the paths of the report files for removal and the bytes of the latest one for
// comparison with what the service stored.
class BugReportSenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_settings;
        g_settings = &settings;
        text_table_create();
    }
    void TearDown() override {
        text_table_free();
        g_settings = saved;
        for (const std::string& p : files)
            std::remove(p.c_str());
    }
    // Must run before sender.start(), so that the upload goes to the double's port on loopback.
    void useService(const ServiceDouble& service) {
        ASSERT_GT(service.port, 0) << "python3 could not start the service double";
        std::snprintf(settings.services.netReportHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
        settings.services.netReportPort = service.port;
    }
    // A report file of that many bytes of every value.
    std::string reportFile(size_t size) {
        std::string bytes(size, '\0');
        // Seven is odd, so each block of 256 bytes holds each byte value once, and n / 256 shifts
        // the pattern by one per block: byte 0 is 0 and byte 256 is 1. A chunk that is lost,
        // repeated or out of place therefore changes the contents.
        for (size_t n = 0; n < size; ++n)
            bytes[n] = static_cast<char>((n * 7 + n / 256) & 0xFF);
        const std::string path =
            ::testing::TempDir() + "/pv2_bug_report_" + std::to_string(size) + ".log";
        // The unnamed stream closes at the end of the statement, so the file is complete on disk
        // before the sender opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        files.push_back(path);
        contents = bytes;
        return path;
    }
    // True means only that the upload ended within five seconds, in success or failure, so callers
    // check the state themselves.
    static bool run(BugReportSender& sender) {
        return wait_until(
            [&] {
                sender.step();
                return sender.state == BUG_REPORT_DONE || sender.state == BUG_REPORT_FAILED;
            },
            5000);
    }
    static std::string field(const std::string& line, const std::string& key) {
        const size_t at = line.find(key + "=");
        // A missing key gives a text of its own, which keeps it apart from a key with an empty
        // value.
        if (at == std::string::npos) return "<none>";
        const size_t from = at + key.size() + 1;
        // For the last field find() returns npos, and the huge length that results is cut by
        // substr() to the end of the line.
        return line.substr(from, line.find('&', from) - from);
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    Settings* saved = nullptr;
    Settings settings;
    std::vector<std::string> files;
    std::string contents;
};

} // namespace

// The "report" value is 1 for the first chunk, 2 for a middle one and 3 for the last, while a file
// that fits in one chunk sends just 1. For 30,000 bytes the rest is 30000 - 1024 - 20480 = 8496.
// The sizes 1024 and 1025 stand on either side of the first chunk's limit.
TEST_F(BugReportSenderTest, AFileGoesInChunksUnderTheFirstRepliesIdAndArrivesWhole) {
    struct Case {
        size_t size;
        std::vector<std::string> reports; // "report" of each chunk
        std::vector<size_t> chunkSizes;
    };
    const Case cases[] = {
        {1000, {"1"}, {1000}},
        {1024, {"1"}, {1024}},
        {1025, {"1", "3"}, {1024, 1}},
        {30000, {"1", "2", "3"}, {1024, 20480, 8496}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ServiceDouble service;
        useService(service);
        BugReportSender sender;
        // The name holds the byte 0x84, which has to go out as %e4 in the request: the name is
        // converted before it is escaped.
        ASSERT_TRUE(sender.start(reportFile(c.size).c_str(), "Pilkkij\x84"));
        EXPECT_EQ(sender.fileSize, static_cast<int32_t>(c.size));
        ASSERT_TRUE(run(sender));
        EXPECT_EQ(sender.state, BUG_REPORT_DONE) << sender.statusText;
        EXPECT_EQ(sender.reportId, 1);
        EXPECT_EQ(sender.infoText, "Kiitos");
        const std::vector<std::string> lines = service.requests();
        ASSERT_EQ(lines.size(), c.reports.size());
        for (size_t n = 0; n < lines.size(); ++n) {
            EXPECT_EQ(field(lines[n], "report"), c.reports[n]);
            // The first chunk has no id yet and sends 0; the ones after it carry the id from the
            // first reply.
            EXPECT_EQ(field(lines[n], "id"), n == 0 ? "0" : "1");
            EXPECT_EQ(field(lines[n], "ver"), "v1.9.3%20XP");
            EXPECT_EQ(field(lines[n], "name"), "Pilkkij%e4");
            // Length of padded Base64: each started group of three bytes becomes four characters.
            // 1024 bytes give 342 groups and 1368 characters, a single byte gives 4.
            EXPECT_EQ(field(lines[n], "data").size(), (c.chunkSizes[n] + 2) / 3 * 4);
        }
        // The last chunk is one byte here, which Base64 writes as two characters and two padding
        // signs.
        if (c.size == 1025) EXPECT_EQ(field(lines[1], "data").substr(2), "==");
        EXPECT_EQ(read(service.folder() + "/report_1.bin"), contents);
    }
}

// 5000 bytes need more than one chunk, so a single request at the service shows that the upload
// stopped at the first reply. A null status asks for text 298, which the silent service must give.
TEST_F(BugReportSenderTest, RepliesWithoutAValidIdAndSilenceFailTheUpload) {
    struct Case {
        const char* mode;
        size_t requests;
        const char* status;
    };
    const Case cases[] = {
        {"noid", 1, ""}, {"badid", 1, ""}, {"silent", 1, nullptr}, // text 298
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ServiceDouble service(c.mode);
        useService(service);
        BugReportSender sender;
        ASSERT_TRUE(sender.start(reportFile(5000).c_str(), "Vieras"));
        ASSERT_TRUE(run(sender));
        EXPECT_EQ(sender.state, BUG_REPORT_FAILED);
        EXPECT_EQ(service.requests().size(), c.requests);
        if (!c.status) EXPECT_EQ(sender.statusText, get_text(298));
    }
}

TEST_F(BugReportSenderTest, AnUnreachableServiceFailsAndARetryStartsTheWholeFileAnew) {
    ServiceDouble service;
    useService(service);
    settings.services.netReportPort = 1; // nothing listens there
    BugReportSender sender;
    ASSERT_TRUE(sender.start(reportFile(3000).c_str(), "Vieras"));
    ASSERT_TRUE(run(sender));
    EXPECT_EQ(sender.state, BUG_REPORT_FAILED);
    // A failed connection has its own text, 299, while a service that connects but stays silent
    // gives 298.
    EXPECT_EQ(sender.statusText, get_text(299));

    settings.services.netReportPort = service.port;
    // The same sender is started again without a new object, so start() itself has to clear the
    // progress and the old status text. The file is reused as written, so "contents" still
    // describes it.
    ASSERT_TRUE(sender.start(files.back().c_str(), "Vieras"));
    EXPECT_EQ(sender.bytesSent, 0);
    EXPECT_TRUE(sender.statusText.empty());
    ASSERT_TRUE(run(sender));
    EXPECT_EQ(sender.state, BUG_REPORT_DONE);
    EXPECT_EQ(read(service.folder() + "/report_1.bin"), contents);
}

TEST_F(BugReportSenderTest, AnEmptyOrMissingFileDoesNotStart) {
    BugReportSender sender;
    // An existing file of zero bytes is refused just like a missing one, and start() leaves the
    // state at failed, so code that watches the state sees the end as well.
    EXPECT_FALSE(sender.start(reportFile(0).c_str(), "Vieras"));
    EXPECT_EQ(sender.state, BUG_REPORT_FAILED);
    EXPECT_FALSE(sender.start("/tmp/pv2_no_such_bug_report.log", "Vieras"));
    EXPECT_EQ(sender.state, BUG_REPORT_FAILED);
}
