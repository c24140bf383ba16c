#pragma once
// Stand-in for the bug-report upload, replaced when the report service is
// built: an upload fails at once, so nothing leaves this machine.

#include <cstdint>
#include <string>

// Sender states.
constexpr int32_t BUG_REPORT_IDLE = 0;
constexpr int32_t BUG_REPORT_SEND_CHUNK = 1;
constexpr int32_t BUG_REPORT_CONNECTING = 2;
constexpr int32_t BUG_REPORT_AWAITING = 3;
constexpr int32_t BUG_REPORT_DONE = 4;
constexpr int32_t BUG_REPORT_FAILED = 5;

class BugReportSender {
public:
    virtual ~BugReportSender() = default;
    // Starts an upload of the file under the sender's name; false (state
    // failed) when it cannot start.
    virtual bool start(const char* filePath, const char* name);
    // One step of the upload, once a frame.
    virtual void step() {}

    int32_t state = BUG_REPORT_IDLE;
    int32_t fileSize = 0;
    int32_t bytesSent = 0;
    std::string statusText; // the last error
    std::string infoText;   // the service's thank-you text of the last reply
};

// Makes the sender the bug-report screen uses; tests put their own here.
extern BugReportSender* (*g_bugReportSenderFactory)();
BugReportSender* bug_report_sender_create();
