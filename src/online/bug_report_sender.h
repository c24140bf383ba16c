#pragma once
// The bug-report upload: the report file goes to the report service in
// chunks, a small first one that opens a report (the service answers with
// its number, 1 to 1000) and larger ones under that number. The bug-report
// screen steps it once a frame and shows its outcome. With no report
// service address set nothing is sent and the upload fails at once.

#include <cstdint>
#include <string>

#include "online/http_client.h"

// Sender states.
constexpr int32_t BUG_REPORT_IDLE = 0;
constexpr int32_t BUG_REPORT_SEND_CHUNK = 1;
constexpr int32_t BUG_REPORT_CONNECTING = 2;
constexpr int32_t BUG_REPORT_AWAITING = 3;
constexpr int32_t BUG_REPORT_DONE = 4;
constexpr int32_t BUG_REPORT_FAILED = 5;

constexpr int32_t BUG_REPORT_FIRST_CHUNK = 1024;
constexpr int32_t BUG_REPORT_CHUNK = 20480;
// Longer report files are not sent at all.
constexpr int64_t BUG_REPORT_FILE_LIMIT = 16 * 1024 * 1024;
extern const char BUG_REPORT_TARGET[]; // "/provetrki2/VT_report/VT_report.php"

class BugReportSender {
public:
    BugReportSender();
    virtual ~BugReportSender() = default;
    BugReportSender(const BugReportSender&) = delete;
    BugReportSender& operator=(const BugReportSender&) = delete;

    // Starts an upload of the whole file under the sender's name; false
    // (state failed) when the file is empty, missing or too long. Only when
    // idle, done or failed.
    virtual bool start(const char* filePath, const char* name);
    // One step of the upload, once a frame.
    virtual void step();
    // Reads a chunk's reply: the report id (1..1000), or -1 with the status
    // text set.
    int32_t readReply(const std::string& reply);
    // Composes the request of the chunk at the current offset and advances
    // the offset; false when there is no address or nothing to read.
    bool composeChunk();

    std::string filePath;
    int32_t fileSize = 0;
    int32_t bytesSent = 0;
    int32_t reportId = 0;
    std::string statusText; // the last error
    std::string name;
    HttpClient client;
    int32_t state = BUG_REPORT_IDLE;
    std::string infoText; // the service's thank-you text of the last reply
};

// Makes the sender the bug-report screen uses; tests put their own here.
extern BugReportSender* (*g_bugReportSenderFactory)();
BugReportSender* bug_report_sender_create();
